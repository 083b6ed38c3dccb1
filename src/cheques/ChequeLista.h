#pragma once

#include "shell/services/Tessar.h"

#include <QString>
#include <QVariantList>

// The cheque list of the register: its query, its total, the report selection formula
// and the filter caption, built from the filter record, the status tab and the order.
namespace cheques
{

// StatusAba of the tab "Todos": two backslashes, no status condition.
inline const QString TodosStatus = QStringLiteral("\\\\");

// The order option chosen under "Ordem:".
enum class OrdemLista {
    Clientes,   // "&Clientes": the cheque's own code, the order of entry
    Cheque,     // "Nº C&heque"
    Valor,      // "&Valor"
    Vencimento, // "&Vencimento"
    Nenhuma,    // no option selected: as "&Vencimento"
};

// The start of every list query: the 16 columns of the grid, cheques joined with their client.
QString SqlBaseLista();

// What AtivaFiltro builds in one run.
struct Lista {
    QString sqlLista;      // record source of dtCheque
    QString whereLista;    // WhereLista: the filter's WHERE clause, or empty
    QString formulaLista;  // FormulaLista: the report selection formula, or empty
    QString sqlTotal;      // the total's query; its column "Total" is the sum of VALOR
    QString legendaFiltro; // lblFiltro
};

// Filter record, pressed tab (a status code or TodosStatus) and order option to the list.
// User-typed texts reach the SQL through db::quote and the formula with doubled apostrophes;
// the drawer text is matched literally.
Lista AtivaFiltro(const Tessar::RegistroFiltro &filtro, const QString &statusAba, OrdemLista ordem);

// A text to match as itself inside a LIKE pattern ("*", "?", "#" and "[" lose their meaning).
QString escapaLike(const QString &texto);

// The incremental search "Localizar Cheque nº": a condition for the list's findFirst with its
// bound value, matching the first cheque whose number begins with the text taken literally.
struct Condicao {
    QString sql;
    QVariantList parametros;
};
Condicao CondicaoLocalizarCheque(const QString &texto);

// "R$ 1.234,50" for the total's value ("R$ 0,00" for Null).
QString legendaTotal(const QVariant &total);

} // namespace cheques
