#pragma once

#include "platform/db/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

class QLineEdit;

namespace db
{
class Database;
}

namespace Tessar
{

// The number at the start of a text, as the system's number reading takes it: blanks,
// tabs and line ends are skipped, then a sign, digits, a decimal point and an exponent;
// reading stops at the first other character. "12abc" is 12, "abc" is 0.
double Val(const QString &texto);

// Waits the given seconds while the windows keep answering.
void Aguarda(double segundos);

// Accented letters (and "º", "ª", "²", "³") replaced by plain ones; any other character is
// kept. An empty, Null or unassigned value gives one blank, so the result is never empty.
QString DAC(const QVariant &texto);

// The text joined to itself count times; empty when count is below 1.
QString Repete(const QString &texto, std::int16_t vezes);

// The system's date conversion: day/month/year only. The date when the text is one.
std::optional<QDate> ConverteData(const QString &texto);
// True for a date value or a text that ConverteData accepts; otherwise shows
// "A data informada é inválida !" and answers false.
bool ValidaData(const QVariant &valor);

// Holidays recur every year: only the month and the day of the date count.
// The database is the data folder's "dados.mdb" unless one is given.
bool ExisteFeriado(const QDate &data);
bool ExisteFeriado(db::Database &banco, const QDate &data);

// Puts a box into its numeric mode: kind 0 money (CasasDecMoeda decimals), kind 1 quantity
// (CasasDecQtde decimals); any other kind keeps the decimals the box had.
void FormataNumerico(QLineEdit *caixa, std::int32_t tipo);

// A money value as a number literal for SQL text: two decimals and a point, no grouping
// ("1234.50", "-3.40"), whatever the regional settings.
QString ValorSQL(db::Currency valor);

// A code box's text in the format of as many zeros as digits ("00000000"): a whole number gets
// its leading zeros (5 gives "00000005"), an empty or blank text gives the empty text, and any
// other text stays as typed.
QString FormataCodigo(const QString &texto, int digitos);

// The larger, and the smaller, of two integers.
std::int32_t Maior(std::int32_t a, std::int32_t b);
std::int32_t Menor(std::int32_t a, std::int32_t b);

// Sends one key event (a Windows virtual-key code: 9 Tab, 13 Enter, ...) to the focused
// widget inside the program, as Enter-as-Tab needs; no key reaches the operating system.
// A key without a mapping, or no focused widget, is simply not delivered.
void EnviaTecla(std::int16_t tecla, bool pressionada);

// The operating system's own folder and its programs' folder, with one "/" at the end and
// their case kept; empty when the folder does not exist.
QString PastaWindows();
QString PastaSistema();

} // namespace Tessar
