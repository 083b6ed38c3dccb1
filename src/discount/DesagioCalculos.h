#pragma once

#include "platform/db/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace db
{
class Database;
}

// The discount of open cheques in one batch: the interest at a monthly rate over the term plus
// D+, written into the marked cheques, and their settlement at the value after discount. The
// real due date is taken as stored (no roll), and no IOF or expenses enter.
namespace discount
{

inline const QString TituloDesagio = QStringLiteral("Deságio de Cheques");

inline const QString SqlListaDesagio = QStringLiteral(
    "Select Cheques_Recebidos.Desagio, Cheques_Recebidos.Valor, Cheques_Recebidos.VrDesagio, "
    "Cheques_Recebidos.Prazo, Cheques_Recebidos.Desconto, Cheques_Recebidos.CPMF, Cheques_Recebidos.Responsavel, "
    "Clientes.Nome, Cheques_Recebidos.CPF, Cheques_Recebidos.Sacado, Cheques_Recebidos.Banco, "
    "Cheques_Recebidos.Agencia, Cheques_Recebidos.Conta, Cheques_Recebidos.Cheque, Cheques_Recebidos.DtBase, "
    "Cheques_Recebidos.Vencimento, Cheques_Recebidos.Venc_Real, Cheques_Recebidos.Status, "
    "Cheques_Recebidos.Observacao, Cheques_Recebidos.Codigo From Cheques_Recebidos INNER JOIN Clientes ON "
    "Cheques_Recebidos.Responsavel = Clientes.Codigo Where Cheques_Recebidos.Status='AB'");
inline const QString OrdemListaDesagio = QStringLiteral(" Order by Cheques_Recebidos.Codigo");
inline const QString SqlTotalDesagio =
    QStringLiteral("Select Sum(VrDesagio) as Total From CHEQUES_RECEBIDOS Where DESAGIO='*' And STATUS='AB'");
inline const QString FormulaDesagio =
    QStringLiteral("{CHEQUES_RECEBIDOS.DESAGIO}='*' AND {CHEQUES_RECEBIDOS.STATUS}='AB'");

// The configuration saved from the panel: the rate box's text without its percent sign, and D+. The rate stays unset until the first save.
struct ConfigDesagio {
    std::optional<QString> taxa;
    int dMais = 0;
    // Marking needs a rate or a D+ (the toggle's "Informe a configuração do deságio!").
    bool informada() const { return (taxa && !taxa->isEmpty()) || dMais != 0; }
};

// The save of the panel. The rate is taken first; a D+ that is no 16-bit whole number then raises
// Tessar::ErroExecucao and D+ keeps its previous value.
void GravaConfig(ConfigDesagio &config, const QString &textoTaxa, const QString &textoDias);
// The rate box as it shows a typed rate: "2,50%"; nullopt when the text is no number.
std::optional<QString> TextoTaxaMensal(const QString &texto);

// The rate as a number (percent a month); an empty rate is 0. A text that is no number raises
// Tessar::ErroExecucao.
double TaxaMensal(const ConfigDesagio &config);

// A date column's value; nullopt for Null.
std::optional<QDate> DataOuNada(const QVariant &valor);

// Calcula_Juros: ((real due date - base date) + D+) x ((rate / 100) / 30 x face); 0 without either date.
double JurosDesagio(db::Currency valor, const std::optional<QDate> &base, const std::optional<QDate> &real,
                    double taxa, int dMais);

// What marking writes into a cheque.
struct Marca {
    db::Currency desconto;  // DESCONTO: the interest
    db::Currency vrDesagio; // VRDESAGIO: face value less interest
    std::optional<int> prazo; // PRAZO: term plus D+; Null without either date
};
Marca CalculaMarca(db::Currency valor, double juros, const std::optional<QDate> &base,
                   const std::optional<QDate> &real, int dMais);

// Writes the mark into the open cheque with that code; false when no open cheque has it.
bool MarcaCheque(db::Database &banco, int codigo, const Marca &marca);
// Takes the mark and its values off the open cheque with that code; false when there is none.
bool DesmarcaCheque(db::Database &banco, int codigo);

// Marks every listed cheque not yet marked, in list order and in one transaction, each with its
// own interest. Answers how many were marked.
int MarcaTodos(db::Database &banco, double taxa, int dMais);

// Settles every listed marked open cheque at its value after discount with the rate of the
// moment, in one transaction: all of them or, on an error, none. Answers how many.
int ConfirmaDesagio(db::Database &banco, double taxa);

// lblTotal: "R$ 0,00" when nothing is marked, else the sum without the currency sign.
QString LegendaTotalDesagio(const QVariant &total);

} // namespace discount
