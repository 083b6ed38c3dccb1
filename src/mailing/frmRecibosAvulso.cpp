/*
 * Supplies the receipt-specific steps of the list window that mailing::JanelaLista provides. An
 * entry starts with preparaNovo() or preparaAlteracao() filling the shared Tessar::Recibo, goes
 * through the dialog in editaNoDialogo(), and ends with escreveCampos() copying the record into
 * the current row of m_Data1. For a change, achaAlterada() has to make the right row current
 * before the fields are written. The remaining methods answer for the checks, searching, deleting
 * and printing.
 */
#include "mailing/frmRecibosAvulso.h"

#include <QTableView>

#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/os/Os.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/Grade.h"
#include "shell/services/Tessar.h"
#include "mailing/FonteAberta.h"
#include "mailing/Localizar.h"
#include "mailing/Recibos.h"
#include "mailing/frmRecibos.h"

namespace
{

// The grid's columns; the table's other columns are not shown.
const ui::ColunaGrade Colunas[] = {
    {"CÓDIGO", "Código", 780},
    {"NOME", "Recebemos de", 3600},
    {"DATA", "Data", 1320},
    {"ASSINANTE", "Assinante", 2505},
};

} // namespace

frmRecibosAvulso::frmRecibosAvulso(QWidget *parent)
    : mailing::JanelaLista({QStringLiteral("frmRecibosAvulso"), QStringLiteral("Arquivo de Recibos Avulsos"),
                            QStringLiteral("&Visualizar"), QStringLiteral("RECIBOS_AVULSO"),
                            QStringLiteral("rbo001.rpt"), true},
                           parent)
{
    ui::installEnterAsTab(this);
}

void frmRecibosAvulso::AtzGrid()
{
    // A negative index, when the column is not found, becomes 0, so the first column is taken
    // instead.
    m_colunaAtual = std::max(0, m_Data1->fieldIndex(QStringLiteral("NOME")));
    m_DBGrid1->mostraSomente(Colunas);
}

// The action is ignored: every one that is checked needs a current receipt. The empty register is
// tested first, because it has no current row either and would otherwise ask the user to select
// something that does not exist.
bool frmRecibosAvulso::guarda(Acao)
{
    mailing::Aberta(m_Data1);
    QString mensagem;
    if (m_Data1->recordCount() == 0)
        mensagem = QStringLiteral("Não há recibos cadastrados!");
    else if (!haLinhaAtual())
        mensagem = QStringLiteral("Selecione um recibo!");
    if (mensagem.isEmpty()) return true;
    ui::msgBox(mensagem, ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle(), 1, this);
    return false;
}

bool frmRecibosAvulso::preparaNovo()
{
    // Asked just to learn whether a code is left; the value is dropped, and frmRecibos::carrega()
    // obtains the one it shows.
    if (!mailing::ProximoCodigoRecibo(m_banco)) {
        ui::msgBox(mailing::MsgSemCodigoRecibo, ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle(), 1, this);
        return false;
    }
    // Clears what the previous entry left in the shared record, including a "CANCEL" in Modo, so
    // the dialog opens with empty text boxes and today's date.
    Tessar::Recibo = {};
    Tessar::Recibo.Valor = db::Currency();
    Tessar::Recibo.Data = os::today();
    Tessar::Recibo.Modo = QStringLiteral("NOVO");
    return true;
}

void frmRecibosAvulso::preparaAlteracao()
{
    Tessar::RegistroRecibo &r = Tessar::Recibo;
    r.Codigo = m_Data1->value(QStringLiteral("CÓDIGO")).toString();
    r.Data = m_Data1->value(QStringLiteral("DATA")).toDate();
    r.Assinante = m_Data1->value(QStringLiteral("ASSINANTE")).toString();
    r.Nome = m_Data1->value(QStringLiteral("NOME")).toString();
    r.Referente = m_Data1->value(QStringLiteral("REFERENTE")).toString();
    // A row without an amount is opened as zero.
    r.Valor = m_Data1->currency(QStringLiteral("VALOR")).value_or(db::Currency());
    r.Modo = QStringLiteral("ALTER");
}

bool frmRecibosAvulso::editaNoDialogo()
{
    frmRecibos dialogo(this);
    dialogo.exec();
    // Modo decides, not the result of exec(): a save leaves "NOVO" or "ALTER" in place.
    return Tessar::Recibo.Modo != QLatin1String("CANCEL");
}

bool frmRecibosAvulso::achaAlterada()
{
    // By now the code is the one frmRecibos wrote back, in the form FormataCodigo() gives it, and
    // that form is compared with the column.
    if (m_Data1->findFirst(QStringLiteral("CÓDIGO = ?"), {Tessar::Recibo.Codigo})) return true;
    ui::msgBox(QStringLiteral("Erro ao localizar o registro!"), ui::Buttons::Ok, ui::Icon::Critical, windowTitle(), 1,
               this);
    return false;
}

void frmRecibosAvulso::escreveCampos(bool novo)
{
    const Tessar::RegistroRecibo &r = Tessar::Recibo;
    // The words are worked out from the same Valor and Data that are stored below, on changes as
    // well as on new rows, so they cannot lag behind the figures. The method just sets fields;
    // storing the row is left to its caller.
    const mailing::Extensos extensos = mailing::PorExtenso(r.Valor, r.Data);
    m_Data1->setValue(QStringLiteral("CÓDIGO"), novo ? mailing::FormataCodigo(r.Codigo) : r.Codigo);
    m_Data1->setValue(QStringLiteral("NOME"), r.Nome);
    m_Data1->setValue(QStringLiteral("VALOR"), r.Valor.toDouble());
    m_Data1->setValue(QStringLiteral("DATA"), r.Data);
    m_Data1->setValue(QStringLiteral("ASSINANTE"), r.Assinante);
    m_Data1->setValue(QStringLiteral("REFERENTE"), r.Referente);
    m_Data1->setValue(QStringLiteral("EXT_VALOR"), extensos.valor);
    m_Data1->setValue(QStringLiteral("EXT_MES"), extensos.mes);
}

QString frmRecibosAvulso::perguntaExclusao() const
{
    return QStringLiteral("Tem certeza que deseja remover o recibo selecionado?");
}

void frmRecibosAvulso::aposExclusao(int posicao)
{
    // The row that followed takes the place; after the last row none is current.
    if (posicao < m_Data1->recordCount()) {
        m_Data1->move(posicao);
    } else {
        m_Data1->moveLast();
        m_Data1->moveNext();
    }
}

std::optional<mailing::Criterio> frmRecibosAvulso::criterioBusca(const QString &digitado) const
{
    return mailing::Recibo(digitado);
}

QString frmRecibosAvulso::formulaRelatorio() const
{
    // Limits the report to the current row's code, so a row must be current; guarda() sees to that
    // before printing.
    return mailing::FormulaRecibo(mailing::FormataCodigo(m_Data1->value(QStringLiteral("CÓDIGO")).toString()));
}

void frmRecibosAvulso::cmdFechar_Click()
{
    // The qualified call runs the base class's version; an unqualified one would call this
    // override again without end.
    trata(QStringLiteral("cmdFechar_Click"), [&] { JanelaLista::cmdFechar_Click(); });
}
