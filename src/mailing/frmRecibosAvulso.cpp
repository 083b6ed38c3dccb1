#include "mailing/frmRecibosAvulso.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/os/Os.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/Grade.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Tessar.h"
#include "mailing/FonteAberta.h"
#include "mailing/Localizar.h"
#include "mailing/Recibos.h"
#include "mailing/frmRecibos.h"

namespace
{

struct Coluna {
    const char *campo;
    const char *legenda;
    int largura; // twips
};
// The grid's columns; the table's other columns are not shown.
const Coluna Colunas[] = {
    {"CÓDIGO", "Código", 780},
    {"NOME", "Recebemos de", 3600},
    {"DATA", "Data", 1320},
    {"ASSINANTE", "Assinante", 2505},
};

} // namespace

frmRecibosAvulso::frmRecibosAvulso(QWidget *parent)
    : mailing::JanelaLista(QStringLiteral("frmRecibosAvulso"), QStringLiteral("Arquivo de Recibos Avulsos"),
                           QStringLiteral("&Visualizar"), parent)
{
    ui::installEnterAsTab(this);
    connect(m_cmdNovo, &QPushButton::clicked, this, &frmRecibosAvulso::cmdNovo_Click);
    connect(m_cmdAlterar, &QPushButton::clicked, this, &frmRecibosAvulso::cmdAlterar_Click);
    connect(m_cmdExcluir, &QPushButton::clicked, this, &frmRecibosAvulso::cmdExcluir_Click);
    connect(m_cmdLista, &QPushButton::clicked, this, &frmRecibosAvulso::cmdLista_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &frmRecibosAvulso::cmdFechar_Click);
    connect(m_txtLoc, &QLineEdit::textChanged, this, &frmRecibosAvulso::txtLoc_Change);
}

void frmRecibosAvulso::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        abreLista(QStringLiteral("RECIBOS_AVULSO"));
        m_colunaAtual = std::max(0, m_Data1->fieldIndex(QStringLiteral("NOME")));
        AtzGrid();
        mostraAtual();
    });
}

void frmRecibosAvulso::AtzGrid()
{
    QStringList legendas;
    for (int i = 0; i < m_modelo->columnCount(); ++i)
        legendas << QString();
    for (int i = 0; i < m_modelo->columnCount(); ++i)
        m_DBGrid1->setColumnHidden(i, true);
    for (const Coluna &c : Colunas) {
        const int i = m_Data1->fieldIndex(QString::fromUtf8(c.campo));
        if (i < 0) continue;
        legendas[i] = QString::fromUtf8(c.legenda);
        m_DBGrid1->setColumnHidden(i, false);
        m_DBGrid1->setColumnWidth(i, ui::twipsToPixels(c.largura));
    }
    m_modelo->setCaptions(legendas);
}

void frmRecibosAvulso::releLista()
{
    m_Data1->requery();
    m_modelo->refresh();
    mostraAtual();
}

bool frmRecibosAvulso::guarda()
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

bool frmRecibosAvulso::editaNoDialogo()
{
    frmRecibos dialogo(this);
    dialogo.exec();
    return Tessar::Recibo.Modo != QLatin1String("CANCEL");
}

void frmRecibosAvulso::gravaLinha(bool novo)
{
    const Tessar::RegistroRecibo &r = Tessar::Recibo;
    const mailing::Extensos extensos = mailing::PorExtenso(r.Valor, r.Data);
    // A row the engine refused is not left pending: nothing of it is written.
    try {
        m_Data1->setValue(QStringLiteral("CÓDIGO"), novo ? mailing::FormataCodigo(r.Codigo) : r.Codigo);
        m_Data1->setValue(QStringLiteral("NOME"), r.Nome);
        m_Data1->setValue(QStringLiteral("VALOR"), r.Valor.toDouble());
        m_Data1->setValue(QStringLiteral("DATA"), r.Data);
        m_Data1->setValue(QStringLiteral("ASSINANTE"), r.Assinante);
        m_Data1->setValue(QStringLiteral("REFERENTE"), r.Referente);
        m_Data1->setValue(QStringLiteral("EXT_VALOR"), extensos.valor);
        m_Data1->setValue(QStringLiteral("EXT_MES"), extensos.mes);
        m_Data1->update();
    } catch (...) {
        m_Data1->cancelUpdate();
        throw;
    }
}

void frmRecibosAvulso::cmdNovo_Click()
{
    trata(QStringLiteral("cmdNovo_Click"), [&] {
        mailing::Aberta(m_Data1);
        if (!mailing::ProximoCodigoRecibo(m_banco)) {
            ui::msgBox(mailing::MsgSemCodigoRecibo, ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle(), 1, this);
            return;
        }
        Tessar::Recibo = {};
        Tessar::Recibo.Valor = db::Currency();
        Tessar::Recibo.Data = os::today();
        Tessar::Recibo.Modo = QStringLiteral("NOVO");
        if (editaNoDialogo()) {
            m_Data1->addNew();
            gravaLinha(true);
        }
        releLista();
    });
}

void frmRecibosAvulso::cmdAlterar_Click()
{
    trata(QStringLiteral("cmdAlterar_Click"), [&] {
        if (!guarda()) return;
        Tessar::RegistroRecibo &r = Tessar::Recibo;
        r.Codigo = m_Data1->value(QStringLiteral("CÓDIGO")).toString();
        r.Data = m_Data1->value(QStringLiteral("DATA")).toDate();
        r.Assinante = m_Data1->value(QStringLiteral("ASSINANTE")).toString();
        r.Nome = m_Data1->value(QStringLiteral("NOME")).toString();
        r.Referente = m_Data1->value(QStringLiteral("REFERENTE")).toString();
        r.Valor = m_Data1->currency(QStringLiteral("VALOR")).value_or(db::Currency());
        r.Modo = QStringLiteral("ALTER");
        if (editaNoDialogo()) {
            if (!m_Data1->findFirst(QStringLiteral("CÓDIGO = ?"), {r.Codigo})) {
                ui::msgBox(QStringLiteral("Erro ao localizar o registro!"), ui::Buttons::Ok, ui::Icon::Critical,
                           windowTitle(), 1, this);
                return;
            }
            m_Data1->edit();
            gravaLinha(false);
        }
        releLista();
    });
}

void frmRecibosAvulso::cmdExcluir_Click()
{
    trata(QStringLiteral("cmdExcluir_Click"), [&] {
        if (!guarda()) return;
        if (ui::msgBox(QStringLiteral("Tem certeza que deseja remover o recibo selecionado?"), ui::Buttons::YesNo,
                       ui::Icon::Question, windowTitle(), 1, this) != ui::Answer::Yes)
            return;
        // The row that followed takes the place; after the last row none is current.
        const int posicao = m_Data1->absolutePosition();
        m_Data1->deleteCurrent();
        m_Data1->requery();
        m_modelo->refresh();
        if (posicao < m_Data1->recordCount()) {
            m_Data1->move(posicao);
        } else {
            m_Data1->moveLast();
            m_Data1->moveNext();
        }
        mostraAtual();
    });
}

void frmRecibosAvulso::cmdLista_Click()
{
    trata(QStringLiteral("cmdLista_Click"), [&] {
        if (!guarda()) return;
        m_Report.setWindowState(report::WindowMaximized);
        m_Report.setWindowTitle(windowTitle());
        m_Report.setReportFileName(os::pathNoCase(Tessar::PastaDados, QStringLiteral("rbo001.rpt")));
        m_Report.setSelectionFormula(
            mailing::FormulaRecibo(mailing::FormataCodigo(m_Data1->value(QStringLiteral("CÓDIGO")).toString())));
        m_Report.setParentWidget(this);
        m_Report.setAction(report::RunToWindow);
    });
}

void frmRecibosAvulso::cmdFechar_Click()
{
    trata(QStringLiteral("cmdFechar_Click"), [&] { QDialog::reject(); });
}

void frmRecibosAvulso::txtLoc_Change()
{
    trata(QStringLiteral("txtLoc_Change"), [&] {
        if (!m_Data1) return;
        const mailing::Criterio criterio = mailing::Recibo(m_txtLoc->text());
        // A search that finds nothing leaves the current row where it was.
        if (m_Data1->findFirst(criterio.condicao, criterio.parametros)) mostraAtual();
    });
}
