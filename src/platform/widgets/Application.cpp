#include "platform/widgets/Application.h"

#include <QByteArray>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <stdexcept>

#include "platform/os/Os.h"
#include "platform/widgets/Trap.h"

namespace ui
{

namespace
{

// Qt's Portuguese catalogue of this version lacks the file dialog's kinds of entry ("Folder").
class TraducoesFaltantes : public QTranslator
{
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        static const QHash<QByteArray, QString> tipos = {
            {"Folder", QStringLiteral("Pasta")},         {"File Folder", QStringLiteral("Pasta")},
            {"Drive", QStringLiteral("Unidade")},        {"File", QStringLiteral("Arquivo")},
            {"%1 File", QStringLiteral("Arquivo %1")},   {"Alias", QStringLiteral("Atalho")},
            {"Shortcut", QStringLiteral("Atalho")},      {"Unknown", QStringLiteral("Desconhecido")},
        };
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        return tipos.value(QByteArray(sourceText));
    }
};

// Qt's dialogs write dates in the operating system's time locale, read once when the application
// starts: unless the user's session names one, the program's own (Portuguese) is that locale.
int &localeDasDatas(int &argc)
{
    if (qEnvironmentVariableIsEmpty("LC_ALL")) {
        const QByteArray tempo = qEnvironmentVariableIsEmpty("LC_TIME") ? qgetenv("LANG") : qgetenv("LC_TIME");
        if (!tempo.startsWith("pt")) qputenv("LC_TIME", "pt_BR.UTF-8");
    }
    return argc;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(localeDasDatas(argc), argv)
{
    // Every Qt dialog (files, printing, colours) speaks Portuguese, as the program does.
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(portugues);
    installTranslator(new TraducoesFaltantes(this));
    auto *qt = new QTranslator(this);
    if (qt->load(portugues, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qt);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    int answer = 0;
    try {
        return QApplication::notify(receiver, event);
    } catch (const os::ProgramEnded &) {
        throw;
    } catch (const std::exception &error) {
        answer = reportUnhandled(QStringLiteral("Aplicação"), error);
    } catch (...) {
        answer = reportUnhandled(QStringLiteral("Aplicação"), std::runtime_error("Erro desconhecido"));
    }
    if (answer == -1) os::endProgram(1);
    return false;
}

} // namespace ui
