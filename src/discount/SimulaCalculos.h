#pragma once

#include "platform/db/Currency.h"
#include "shell/services/Caixas.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace db
{
class Database;
}

// The calculations of the simulation's entry face: real due date, term, interest ("deságio"),
// IOF and net value of a hypothetical cheque, from the texts of its boxes; and the row of SIMULA
// that a save writes from them. The simulation counts D+ as calendar days added to the term and
// subtracts no expenses: net = face - interest - IOF.
namespace discount
{

using Tessar::TesteFeriado;

inline const QString TituloSimula = QStringLiteral("Simulação :: Cálculo Rápido de Deságio");

// The texts of the entry boxes (frame frEditCheque).
struct CaixasSimula {
    QString dataBase;       // txtDataBase
    QString vencimento;     // txtVencimento
    QString vencimentoReal; // txtVencimentoReal
    QString prazo;          // txtPrazo
    QString dMais;          // txtD
    QString valorFace;      // txtValorFace
    QString taxa;           // txtTaxa
    QString desagio;        // txtDeságio
    QString iof;            // txtIof
    QString liquido;        // txtLíquido
};

// --- Rates at load ----------------------------------------------------------------------

// Adds the empty configuration row when CONFIG has none, then takes IOF and DMAIS into
// Tessar::IOF and Tessar::DMais where they hold a value.
void CarregaTaxas(db::Database &banco);

// --- Checks of the boxes as they lose the focus -------------------------------------------

// txtDataBase_LostFocus: the message to show (focus back to the box), or empty for a date.
QString ChecaDataBase(const QString &dataBase);

// txtValorFace_LostFocus.
enum class ValorFace {
    Vazio,       // "Informe um valor !", focus back
    Invalido,    // "Informe um valor válido !", focus back
    VaiDataBase, // no message, the focus goes to txtDataBase
    Calcula,     // Calc_Desagio
};
ValorFace ChecaValorFace(const QString &valorFace, const QString &dataBase);

// --- The due-date step (txtVencimento_LostFocus) --------------------------------------------

struct PassoVencimento {
    enum class Situacao {
        Vazio,            // empty due-date box: nothing happens
        DataInvalida,     // the date check's message, focus back to txtVencimento
        AnteriorDataBase, // Tessar::MsgVencimentoAnterior, focus back; nothing else changes
        Calculado,        // the boxes below are written, then Calc_Desagio runs
    };
    Situacao situacao = Situacao::Vazio;
    QString vencimento;     // txtVencimento rewritten "dd/mm/yyyy" (AnteriorDataBase, Calculado)
    QString vencimentoReal; // txtVencimentoReal (Calculado)
};
PassoVencimento CalculaVencimento(const CaixasSimula &caixas, const TesteFeriado &ehFeriado);

// txtVencimentoReal_Change: the term in days as plain text, or nullopt when the box keeps its text.
std::optional<QString> Prazo(const QString &vencimentoReal, const QString &dataBase);

// --- Interest, IOF and net (Calcula_Juros, Calc_Desagio) ----------------------------------

// D+ as the interest counts it: the box read as a number, rounded to a whole number, halves to
// even; nullopt when the box holds no number.
std::optional<int> DiasDMais(const QString &dMais);

// N x ((rate / 30) x face), N = (real due date rolled once more - base date) + D+; nullopt when
// the rate, either date or D+ is missing or is no number.
std::optional<double> Calcula_Juros(db::Currency face, const CaixasSimula &caixas, const TesteFeriado &ehFeriado);

// The new texts of the result boxes; a box without a text keeps what it shows.
struct ResultadoSimula {
    std::optional<QString> desagio, iof, liquido;
};
ResultadoSimula Calc_Desagio(const CaixasSimula &caixas, db::Currency taxaIof, const TesteFeriado &ehFeriado);

// --- The row of SIMULA --------------------------------------------------------------------

inline const QString SqlListaSimula = QStringLiteral(
    "Select dtbase,vencimento,venc_real,valor,vrdesagio,iof,liquido,taxa,prazo,prazod,id from simula");
inline const QString OrdemListaSimula = QStringLiteral(" Order by venc_real,liquido");
inline const QString SqlTotalSimula = QStringLiteral("select sum(valor) as total from simula");

// What a save writes; an empty box leaves its column as it was (Null in a new row).
struct LinhaSimula {
    std::optional<QDate> dtBase, vencimento, vencReal;
    std::optional<db::Currency> valor, vrDesagio, liquido, iof;
    std::optional<double> taxa;
    std::optional<int> prazoD;
    int prazo = 0;
};

// The checks of a save and the row it writes. novo: the save of a new row, which also refuses a
// face value of 0 or less. aviso holds the message when the row cannot be saved, and campo the
// object name of the box that gets the focus after it.
struct Gravacao {
    std::optional<LinhaSimula> linha;
    QString aviso;
    QString campo;
};
Gravacao MontaLinha(const CaixasSimula &caixas, bool novo);

// Adds the row with the highest ID plus one, in one transaction; answers the new ID.
int InsereSimula(db::Database &banco, const LinhaSimula &linha);
// Writes the row's columns into the row with that ID.
void AlteraSimula(db::Database &banco, int id, const LinhaSimula &linha);

// The boxes of a stored row opened for alteration, read by column name.
CaixasSimula CaixasDaLinha(const std::function<QVariant(const QString &coluna)> &valor);

// lblTotal for the sum of the face values.
QString LegendaTotal(const QVariant &total);

} // namespace discount
