/*
 * Maintenance actions for the user: compacting the database files of a folder, changing the
 * computer's date with the system's date command, and showing the support and company texts. The
 * helpers that touch a database or run a process return result values and show nothing; the public
 * actions turn those results into message boxes. The test for open files and the process runner
 * are handed to the constructor, with working defaults for either one left empty. The date dialog
 * only collects a date and passes it to alteraData(), which does the validation, the call and the
 * reporting.
 */
#include "platform/utilities/Utilitarios.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <unistd.h>

#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/os/Os.h"
#include "platform/widgets/MessageBox.h"

namespace utilities
{

namespace
{

const QString kCompactTitle = QStringLiteral("Compactação de Dados");
const QString kDateTitle = QStringLiteral("Alterar Data do Sistema");
const QString kOpenFiles = QStringLiteral("Os arquivos de dados estão abertos no momento.\r"
                                          "Feche todas as janelas do sistema e tente novamente.");

// InUse is kept apart from Failed because the user can cure it by closing windows: the caller
// shows it as information, a failure as critical. Both stop the run.
enum class Outcome { Done, InUse, Failed };

// A default Step means success, so reorganize() can end with an empty pair of braces.
struct Step {
    Outcome outcome = Outcome::Done;
    QString message;
};

// Integrity check, then VACUUM, on a connection of the database layer (its functions and
// collations registered, so indexes built on them can be checked and rebuilt).
Step reorganize(const QString &path)
{
    // The native form is for the messages only; the file is opened by the path as given.
    const QString name = QDir::toNativeSeparators(path);
    try {
        db::Database database = db::Database::open(path);
        auto inUse = [](const db::EngineError &e) {
            return e.number() == db::err::FileInUse || e.number() == db::err::CannotLock;
        };
        QStringList problems;
        // The check and the rebuild each have their own handler, so that the message names the
        // stage that failed. Without them these errors would reach the outer handler, whose text
        // speaks of opening the file.
        try {
            problems = database.integrityProblems();
        } catch (const db::EngineError &e) {
            if (inUse(e)) return {Outcome::InUse, kOpenFiles};
            return {Outcome::Failed,
                    QStringLiteral("Não foi possível verificar o banco de dados %1:\n%2").arg(name, e.description())};
        }
        // An empty list means that the check passed. Of a longer one the message carries at most
        // the first three entries, so a badly damaged file cannot fill the screen.
        if (!problems.isEmpty()) {
            // A damaged file is left as it is: rebuilding it could drop what can still be read.
            return {Outcome::Failed,
                    QStringLiteral("O banco de dados %1 está danificado e não foi reorganizado.\n%2")
                        .arg(name, problems.mid(0, 3).join(QLatin1Char('\n')))};
        }
        try {
            // VACUUM rewrites the whole file and needs the database to itself, so a connection
            // opened elsewhere in the meantime can make it fail although the check above went
            // through. It also cannot run inside a transaction.
            database.execute(QStringLiteral("VACUUM"));
        } catch (const db::EngineError &e) {
            if (inUse(e)) return {Outcome::InUse, kOpenFiles};
            return {Outcome::Failed, QStringLiteral("Não foi possível reorganizar o banco de dados %1:\n%2")
                                         .arg(name, e.description())};
        }
        // Closed while still inside the try, so an engine error raised here would also come back
        // as a Step.
        database.close();
        return {};
    } catch (const db::EngineError &e) {
        switch (e.number()) {
        case db::err::Generic:
        case db::err::Corrupt:
        case db::err::FileInUse:
        case db::err::CannotLock:
            return {Outcome::InUse, kOpenFiles};
        default:
            return {
                Outcome::Failed,
                QStringLiteral("Não foi possível abrir o banco de dados %1:\n%2").arg(name, e.description())};
        }
    }
}

// The default runner. It blocks the calling thread while it waits, so the window does not respond
// until the program ends or a wait runs out.
Utilitarios::RunResult runProcess(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    Utilitarios::RunResult r;
    // A program that cannot be started within 5 seconds returns here, before started is set;
    // callers must test that field before the exit code.
    if (!process.waitForStarted(5000)) return r;
    r.started = true;
    process.waitForFinished(30000);
    // A crashed program has no meaningful exit code; -1 lets the caller's test for non-zero cover
    // that case too.
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Error output goes first, so that the reason leads when the caller shows this text.
    r.output =
        QString::fromLocal8Bit(process.readAllStandardError() + process.readAllStandardOutput()).trimmed();
    return r;
}

// The buttons belong to the dialog, but the returned layout has no owner until the caller adds it
// to the dialog's layout.
QHBoxLayout *buttonRow(QDialog *dialog, bool withCancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *ok = new QPushButton(QStringLiteral("&OK"), dialog);
    ok->setObjectName("cmdOk");
    // The default button answers the Enter key.
    ok->setDefault(true);
    row->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    if (withCancel) {
        auto *cancel = new QPushButton(QStringLiteral("&Cancelar"), dialog);
        cancel->setObjectName("cmdCancelar");
        row->addWidget(cancel);
        QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    return row;
}

} // namespace

// An empty function object throws when called, so the defaults are filled in here and the methods
// can call both members without a test.
Utilitarios::Utilitarios(OpenCheck isOpen, Runner runner)
    : m_isOpen(std::move(isOpen)), m_runner(std::move(runner))
{
    if (!m_isOpen) m_isOpen = [](const QString &path) { return db::Database::isOpen(path); };
    if (!m_runner) m_runner = runProcess;
}

// Works in two passes over the same sorted list: first the test for files in use, then the
// rebuild. The second pass stops at the first file that does not succeed; files rebuilt before it
// stay rebuilt.
void Utilitarios::ReorganizaBanco(const QString &pastaDados)
{
    const QDir dir(pastaDados);
    // A QDir built from an empty path means the current directory, so a blank folder must yield an
    // empty list; otherwise the .mdb files of the working directory would be compacted.
    const QStringList names = pastaDados.trimmed().isEmpty()
                                  ? QStringList()
                                  : dir.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        ui::msgBox(QStringLiteral("Nenhum banco de dados foi encontrado na pasta %1.")
                       .arg(QDir::toNativeSeparators(pastaDados)),
                   ui::Buttons::Ok, ui::Icon::Exclamation, kCompactTitle, 1, m_parent);
        return;
    }
    // Every file is checked before any is touched, so either all are reorganised or none.
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        if (m_isOpen(path) || db::Database::isLockedElsewhere(path)) {
            ui::msgBox(kOpenFiles, ui::Buttons::Ok, ui::Icon::Information, kCompactTitle, 1, m_parent);
            return;
        }
    }
    for (const QString &name : names) {
        const Step step = reorganize(dir.filePath(name));
        // Still possible after the first pass, since a file can be opened by someone between the
        // test and its turn.
        if (step.outcome == Outcome::InUse) {
            ui::msgBox(step.message, ui::Buttons::Ok, ui::Icon::Information, kCompactTitle, 1, m_parent);
            return;
        }
        if (step.outcome == Outcome::Failed) {
            ui::msgBox(step.message, ui::Buttons::Ok, ui::Icon::Critical, kCompactTitle, 1, m_parent);
            return;
        }
    }
    // Reached only when every file in the list was rebuilt.
    ui::msgBox(QStringLiteral("Reorganização do banco de dados concluída com sucesso."), ui::Buttons::Ok,
               ui::Icon::Information, kCompactTitle, 1, m_parent);
}

// The date and time form one argument with a space inside: 5 March 2024 at 14:07:09 gives "-s" and
// "2024-03-05 14:07:09". QProcess passes the list without a shell, so no quotes are needed, and
// the year-first order cannot be misread as day or month.
QStringList Utilitarios::dateArguments(const QDate &date, const QTime &time)
{
    return {QStringLiteral("-s"), date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                                      time.toString(QStringLiteral("HH:mm:ss"))};
}

// Returns true only when the tool ran and exited with 0. Each way out has already shown its
// message, so callers need not report anything.
bool Utilitarios::alteraData(const QDate &date)
{
    // An invalid QDate formats as an empty string, which would leave only the time in the tool's
    // argument.
    if (!date.isValid()) {
        ui::msgBox(QStringLiteral("Data inválida."), ui::Buttons::Ok, ui::Icon::Exclamation, kDateTitle, 1,
                   m_parent);
        return false;
    }
    // Searches the PATH and returns an empty string when nothing is found.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("date"));
    if (tool.isEmpty()) {
        ui::msgBox(
            QStringLiteral("A data do sistema não foi alterada: o utilitário \"date\" não foi encontrado."),
            ui::Buttons::Ok, ui::Icon::Critical, kDateTitle, 1, m_parent);
        return false;
    }
    // "date -s" with the date alone would also set the clock to midnight: the time of day goes with it.
    const RunResult r = m_runner(tool, dateArguments(date, QTime::currentTime()));
    if (!r.started) {
        ui::msgBox(
            QStringLiteral("A data do sistema não foi alterada: não foi possível executar %1.").arg(tool),
            ui::Buttons::Ok, ui::Icon::Critical, kDateTitle, 1, m_parent);
        return false;
    }
    if (r.exitCode != 0) {
        // Setting the clock normally takes root, so for another user a failure is put down to
        // permission whatever the tool printed. This does not depend on the language of the tool's
        // messages; the text test adds the case of root being refused, as can happen in a
        // container.
        const bool denied =
            ::geteuid() != 0 || r.output.contains(QStringLiteral("not permitted"), Qt::CaseInsensitive);
        const QString text =
            denied ? QStringLiteral(
                         "A data do sistema não foi alterada: o usuário não tem permissão para alterar o "
                         "relógio do computador.\nPeça ao administrador do computador para alterar a data.")
                   : QStringLiteral("A data do sistema não foi alterada.\n%1").arg(r.output);
        ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Exclamation, kDateTitle, 1, m_parent);
        return false;
    }
    ui::msgBox(
        QStringLiteral("Data do sistema alterada para %1.").arg(date.toString(QStringLiteral("dd/MM/yyyy"))),
        ui::Buttons::Ok, ui::Icon::Information, kDateTitle, 1, m_parent);
    return true;
}

void Utilitarios::AlteraDataSistema()
{
    QDialog dialog(m_parent);
    dialog.setWindowTitle(kDateTitle);
    auto *layout = new QVBoxLayout(&dialog);
    auto *form = new QFormLayout;
    auto *edit = new QDateEdit(QDate::currentDate(), &dialog);
    edit->setObjectName("dtData");
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    // The editor keeps the date within these limits, so what it returns is a valid date for
    // alteraData().
    edit->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
    form->addRow(QStringLiteral("&Nova data:"), edit);
    layout->addLayout(form);
    layout->addLayout(buttonRow(&dialog, true));
    if (dialog.exec() != QDialog::Accepted) return;
    // The dialog is a local object that owns the editor, so the date is read before this method
    // returns. The result can be dropped because alteraData() has told the user the outcome.
    alteraData(edit->date());
}

QString Utilitarios::supportText()
{
    return QStringLiteral(
        "Em caso de dúvida ou problema, entre em contato com o suporte técnico da Talvo, fabricante deste "
        "sistema.\n\n"
        "Tenha em mãos a versão do sistema (menu Ajuda, \"Sobre este software...\") e a descrição do que "
        "aconteceu. "
        "Quando o sistema tiver registrado um erro, envie também o arquivo \"erros.log\" da pasta de dados.");
}

QString Utilitarios::aboutText()
{
    return QStringLiteral(
        "Talvo\n\nA Talvo desenvolve e mantém este sistema de controle de cheques pré-datados, "
        "usado por empresas que recebem, descontam e cobram cheques de seus clientes.");
}

// Blocks until the user closes the window. With only an OK button there is no choice to return, so
// the result of exec() is not used.
void Utilitarios::showText(const QString &title, const QString &text)
{
    QDialog dialog(m_parent);
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(text, &dialog);
    label->setObjectName("lblTexto");
    // Wrapping breaks the long paragraphs to the window's width, and the minimum width keeps the
    // label from becoming a narrow column. The label detects the format itself, so the line breaks
    // in a text hold only while it does not look like HTML.
    label->setWordWrap(true);
    label->setMinimumWidth(360);
    layout->addWidget(label);
    layout->addLayout(buttonRow(&dialog, false));
    dialog.exec();
}

void Utilitarios::ComoObterSuporte()
{
    showText(QStringLiteral("Como Obter Suporte"), supportText());
}

void Utilitarios::SobreEmpresa()
{
    showText(QStringLiteral("Sobre a Talvo"), aboutText());
}

} // namespace utilities
