#pragma once

#include <QString>

#include <functional>

namespace Tessar
{

// CPF check digits. The text may carry its "." and "-"; they are removed and the caller's
// text is rewritten without them. A character that is not a digit counts as 0.
bool ValidaCPF(QString &texto);

// CNPJ check digits (14 digits) or the check digit of a company's 8-digit base number.
// "." "-" and "/" are removed and the caller's text is rewritten without them.
bool ValidaCNPJ(QString &texto);

// Whether a CPF/CNPJ box holds every digit of the kind (11 or 14) and nothing but digits and the
// mask's punctuation: an untyped mask position ("123.456.___-__") or a stray letter would count as
// a 0 in the check digits and let a partly typed number pass.
bool DocumentoCompleto(const QString &documento, bool cnpj);
// DocumentoCompleto, and the right check digits.
bool DocumentoValido(const QString &documento, bool cnpj);

// Key filter of a data-entry box: the key to keep, or 0 to drop it. Enter and Backspace
// always pass. Kinds (compared exactly): "N" digits, "M" money (a "." becomes ","),
// "D" date, "H" time, "CPF", "CEP", "CGC", "TEL"; any other kind lets no key through.
char16_t FiltraTecla(char16_t tecla, const QString &tipo);
// The same filter bound to one kind, for ui::Janela::filtraTeclas.
std::function<char16_t(char16_t)> FiltroTecla(const QString &tipo);

} // namespace Tessar
