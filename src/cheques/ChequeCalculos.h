#pragma once

#include "platform/db/Currency.h"
#include "shell/services/Caixas.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

// The calculations of the cheque entry face: real due date, interest ("deságio"), IOF,
// net value and the rate worked back from a typed net value. They read the texts of the
// entry boxes and answer the texts to write back, so the window only moves texts.
namespace cheques
{

using Tessar::TesteFeriado;

// A step that could not run to its end; the window reports it under
// "frmChequesRecebidos - " + rotina() and writes only the texts answered before it.
class ErroCalculo : public std::runtime_error
{
  public:
    ErroCalculo(const QString &rotina, const QString &descricao);
    const QString &rotina() const { return m_rotina; }
    const QString &descricao() const { return m_descricao; }

  private:
    QString m_rotina;
    QString m_descricao;
};

using Tessar::MsgVencimentoAnterior;
inline const QString MsgPrazoZero =
    QStringLiteral("Não é possível calcular a taxa: o vencimento real é igual à data base.");

// --- Values of the boxes --------------------------------------------------------------

using Tessar::caixaVazia;
using Tessar::formataDuplo;
using Tessar::formataMoeda;
using Tessar::leData;
using Tessar::leInteiro16;
using Tessar::multiplicaMoeda;
using Tessar::RolaDiaUtil;
using Tessar::textoData;
using Tessar::textoSimplesMoeda;
// A double as text with up to 15 significant digits and a decimal comma: "3,2".
QString textoDuplo(double valor);

// --- Real due date --------------------------------------------------------------------

// What the due-date box's focus loss does (txtVencimento_LostFocus).
struct VencimentoReal {
    enum class Situacao {
        Vazio,            // empty due-date box: nothing happens
        DataInvalida,     // no date: the date check's message, focus back to txtVencimento
        AnteriorDataBase, // MsgVencimentoAnterior, focus back; only the due-date box is rewritten
        Calculado,
    };
    Situacao situacao = Situacao::Vazio;
    QString vencimento;     // txtVencimento rewritten "dd/mm/yyyy" (AnteriorDataBase, Calculado)
    QString vencimentoReal; // txtVencimentoReal (Calculado)
    QString legenda;        // lblVencimentoReal: "Vencimento Real: dd/mm/yyyy" (Calculado)
};
VencimentoReal CalculaVencimentoReal(const QString &vencimento, const QString &dataBase,
                                     const TesteFeriado &ehFeriado);

// --- Interest, IOF and net ------------------------------------------------------------

// The texts of the entry boxes the calculations read.
struct CaixasCalculo {
    QString dataBase;       // txtDataBase
    QString vencimentoReal; // txtVencimentoReal (hidden)
    QString dMais;          // txtDMais
    QString valorFace;      // txtValorFace
    QString taxa;           // txtTaxa
    QString despesa;        // txtDespesa
    QString desagio;        // txtDeságio
    QString iof;            // txtIof
    QString liquido;        // txtLíquido
};

// The interest on a value (Calcula_Juros).
struct Juros {
    std::optional<double> valor;      // empty: the rate, real due date or base date is missing
    std::optional<QString> prazo;     // the new caption of txtPrazo; empty: it keeps its text
    std::optional<ErroCalculo> falha; // a box that does not convert (rotina "Calcula_Juros")
};
Juros Calcula_Juros(db::Currency valor, const CaixasCalculo &caixas, const TesteFeriado &ehFeriado);

// What a step answers: the new text of each box it wrote, in the order it wrote them.
struct Calculo {
    std::optional<QString> dMais, taxa, desagio, iof, liquido, prazo;
    // The step stopped here; the texts above were written before it failed.
    std::optional<ErroCalculo> falha;
    // A message for the user (information icon, window caption); nothing was changed.
    QString aviso;
};
// The boxes after the window has written a step's answer into them.
void aplica(CaixasCalculo &caixas, const Calculo &calculo);

// Recalculation (Calc_Desagio): deságio, IOF and net from the face value, rate, dates, D+ and
// expenses. Nothing is answered when the face, the real due date or the base date is missing.
Calculo Calc_Desagio(const CaixasCalculo &caixas, db::Currency taxaIof, const TesteFeriado &ehFeriado);

// A net value typed into txtLíquido (txtLíquido_LostFocus): the monthly rate worked back from
// it, unless the marker file "lumeveiculos.cfg" exists; then the recalculation, and the net box
// back to the typed value.
Calculo TaxaDoLiquido(const CaixasCalculo &caixas, bool existeLumeveiculos, db::Currency taxaIof,
                      const TesteFeriado &ehFeriado);

} // namespace cheques
