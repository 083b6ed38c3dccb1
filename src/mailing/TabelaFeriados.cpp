/*
 * Formats and checks holiday entries from the values passed in, with no state and no database.
 * Tessar::ConverteData decides what counts as a date both when the box is rewritten and when the
 * entry is checked, so the two steps agree.
 */
#include "mailing/TabelaFeriados.h"

#include "shell/services/Rotinas.h"

namespace mailing
{

QString FormataData(const QString &texto)
{
    const std::optional<QDate> data = Tessar::ConverteData(texto);
    return data ? data->toString(QStringLiteral("dd/MM/yyyy")) : texto;
}

std::optional<FalhaFeriado> ConfereFeriado(const QString &data, const QString &motivo)
{
    if (motivo.isEmpty()) return FalhaFeriado{FalhaFeriado::Motivo, QStringLiteral("Informe o motivo do feriado !")};
    if (data.trimmed().isEmpty()) return FalhaFeriado{FalhaFeriado::Data, QStringLiteral("Informe uma data !")};
    // Blank text has already left with its own message, so this one is for text that does not
    // convert.
    if (!Tessar::ConverteData(data)) return FalhaFeriado{FalhaFeriado::Data, QStringLiteral("Informe uma data válida !")};
    return std::nullopt;
}

QString PerguntaExclusao(const QDate &data, const QString &motivo)
{
    return QStringLiteral("Excluir ") + data.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + motivo +
           QStringLiteral(" ?");
}

} // namespace mailing
