#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The rules of the holiday entry dialog and the holiday table, apart from their windows.
namespace mailing
{

// The date box's leaving step: a text that names a date is rewritten "dd/mm/yyyy" (day, month,
// four-digit year); any other text stays as it is.
QString FormataData(const QString &texto);

// The first check of the save that fails, in order: the reason (empty; blanks pass), the date
// (empty), the date (no valid date).
struct FalhaFeriado {
    enum Campo { Motivo, Data } campo;
    QString mensagem;
};
std::optional<FalhaFeriado> ConfereFeriado(const QString &data, const QString &motivo);

// The delete question: "Excluir dd/mm/yyyy REASON ?".
QString PerguntaExclusao(const QDate &data, const QString &motivo);

} // namespace mailing
