#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

// The "F4 - Localizar" searches of the holiday and receipt lists: a condition for the record
// set's find-first, with the typed text bound as a literal pattern (an apostrophe, "*" or "%" is
// just a character) and matched without regard to case.
namespace mailing
{

struct Criterio {
    QString condicao;
    QVariantList parametros;
};

// The holiday list: a text starting with a digit finds the first date whose "dd/mm/yyyy" begins
// with it; any other text the first reason holding it anywhere. Nothing for an empty text.
std::optional<Criterio> Feriado(const QString &digitado);

// The receipt list: the first payer whose name begins with the text (an empty text: the first
// row with a payer).
Criterio Recibo(const QString &digitado);

} // namespace mailing
