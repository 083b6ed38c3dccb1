/*
 * Turns an exception into a number, a description and an entry of the error log. NumeroErro and
 * DescricaoErro recognise the database engine's errors and the program's own ErroExecucao, and
 * TrataErro builds its log text from both. A corrupt database takes a path of its own: the user is
 * offered a repair and the program ends. InstalaTrataErro has to run before ui::trap can report
 * through TrataErro.
 */
#include "TrataErro.h"

#include <QGuiApplication>
#include <QLocale>

#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/Maintenance.h"
#include "platform/errorlog/RegistroErros.h"
#include "platform/os/Os.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"
#include "shell/services/Tessar.h"

namespace Tessar
{

namespace
{
// Errors that carry no number of their own are reported as the run time's "invalid call".
constexpr int kErroGenerico = 5;
} // namespace

// The base class keeps the text as UTF-8 for what(), while m_descricao keeps the QString itself,
// so descricao() needs no conversion back.
ErroExecucao::ErroExecucao(int numero, const QString &descricao)
    : std::runtime_error(descricao.toStdString()), m_numero(numero), m_descricao(descricao)
{
}

int NumeroErro(const std::exception &erro)
{
    // The run-time type decides, because callers pass a plain std::exception reference: an
    // ErroExecucao built with 13 gives 13, a bare std::runtime_error gives 5.
    if (auto *e = dynamic_cast<const db::EngineError *>(&erro)) return e->number();
    if (auto *e = dynamic_cast<const ErroExecucao *>(&erro)) return e->numero();
    return kErroGenerico;
}

QString DescricaoErro(const std::exception &erro)
{
    if (auto *e = dynamic_cast<const db::EngineError *>(&erro)) return e->description();
    if (auto *e = dynamic_cast<const ErroExecucao *>(&erro)) return e->descricao();
    return QString::fromUtf8(erro.what());
}

int TrataErro(const QString &contexto, const std::exception &erro)
{
    // Each setOverrideCursor pushes onto a stack, so one restore could leave an hourglass showing.
    // The loop empties the stack before a message box can appear.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();

    const int numero = NumeroErro(erro);
    if (numero == db::err::NotDatabase) {
        const ui::Answer r =
            ui::msgBox(QStringLiteral("Há um banco de dados corrompido.\nDeseja que o sistema "
                                      "tente recuperá-lo ?"),
                       ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Erro de Dados"));
        if (r == ui::Answer::Yes) {
            // The path comes from the error itself: a description may hold apostrophes of its own.
            auto *e = dynamic_cast<const db::EngineError *>(&erro);
            const QString caminho = e ? e->path() : QString();
            // The program's own connection would hold the file: every handle on it is let go
            // first (the windows keep theirs, invalid, until the program ends below).
            if (!caminho.isEmpty()) db::Database::closeShared(caminho);
            // An error that carries no path skips the repair call and goes on with a
            // default-constructed result.
            const db::RepairResult result =
                caminho.isEmpty() ? db::RepairResult{} : db::repairDatabase(caminho);
            if (result.repaired) {
                ui::msgBox(QStringLiteral("Banco de Dados ") + caminho +
                               QStringLiteral(
                                   " foi reparado com sucesso !\nInicie o sistema Talvo Depovia novamente."),
                           ui::Buttons::Ok, ui::Icon::Information,
                           QStringLiteral("Banco de Dados Recuperado"));
            } else {
                ui::msgBox(QStringLiteral("Não foi possível recuperar o banco de dados ") + caminho +
                               QStringLiteral(".\nO arquivo original foi preservado.") +
                               (result.message.isEmpty() ? QString() : QStringLiteral("\n") + result.message),
                           ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Erro de Dados"));
            }
        }
        // Reached after Yes and No alike, whether or not the repair worked.
        os::endProgram(0);
    }

    // Gives, for example, "13 Tipos incompatíveis". The log's own answer becomes the answer of
    // TrataErro.
    const QString texto = QString::number(numero) + QLatin1Char(' ') + DescricaoErro(erro);
    const QString hora = QLocale().toString(os::now(), QLocale::ShortFormat);
    return errorlog::RegistroErros().Registra(os::executableName(), NomeUsuario, texto, PastaDados, hora,
                                              contexto);
}

void InstalaTrataErro()
{
    ui::setErrorReporter(
        [](const QString &contexto, const std::exception &erro) { return TrataErro(contexto, erro); });
}

} // namespace Tessar
