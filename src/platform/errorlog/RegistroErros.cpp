#include "platform/errorlog/RegistroErros.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include "platform/os/Os.h"
#include "platform/widgets/MessageBox.h"

namespace errorlog
{

namespace
{

// A field's own line breaks become indented lines, so every block keeps one field per label.
QString field(const QString &label, const QString &value)
{
    QString v = value;
    v.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    v.replace(QLatin1Char('\n'), QStringLiteral("\n                "));
    return QStringLiteral("%1%2\n").arg(label, -16).arg(v);
}

} // namespace

QString RegistroErros::logPath(const QString &pastaDados)
{
    const QString folder = pastaDados.trimmed().isEmpty() ? os::programFolder() : pastaDados;
    return QDir(folder).filePath(QStringLiteral("erros.log"));
}

QString RegistroErros::formatBlock(const QString &programa, const QString &usuario, const QString &erro,
                                   const QString &pastaDados, const QString &hora, const QString &contexto)
{
    return QStringLiteral("----------------------------------------------------------------------\n") +
           field(QStringLiteral("Data e hora:"), hora) + field(QStringLiteral("Usuário:"), usuario) +
           field(QStringLiteral("Local:"), contexto) + field(QStringLiteral("Erro:"), erro) +
           field(QStringLiteral("Programa:"), programa) +
           field(QStringLiteral("Pasta de dados:"), QDir::toNativeSeparators(pastaDados));
}

bool RegistroErros::append(const QString &path, const QString &block)
{
    // Unbuffered append: the whole block goes to the end of the file in one write, so two
    // copies of the program logging at once never interleave their lines.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
    const QByteArray bytes = block.toUtf8();
    const bool ok = file.write(bytes) == bytes.size();
    ::fsync(file.handle());
    return ok;
}

int RegistroErros::Registra(const QString &programa, const QString &usuario, const QString &erro,
                            const QString &pastaDados, const QString &hora, const QString &contexto)
{
    const QString path = logPath(pastaDados);
    const bool logged = append(path, formatBlock(programa, usuario, erro, pastaDados, hora, contexto));
    const QString where = logged ? QStringLiteral("O erro foi registrado no arquivo %1.")
                                 : QStringLiteral("Não foi possível registrar o erro no arquivo %1.");
    const QString text =
        QStringLiteral("Ocorreu um erro inesperado no sistema.\n\nLocal: %1\nErro: %2\n\n%3\n\n"
                       "Deseja finalizar o sistema?")
            .arg(contexto, erro, where.arg(QDir::toNativeSeparators(path)));
    // "Não" is the default: going on keeps the user's open windows, and every write of the
    // system is already all or nothing.
    const ui::Answer answer = ui::msgBox(text, ui::Buttons::YesNo, ui::Icon::Critical,
                                         QStringLiteral("Erro Inesperado"), 2, m_parent);
    return answer == ui::Answer::Yes ? -1 : 0;
}

} // namespace errorlog
