#include "mailing/frmTabelas.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/os/Os.h"
#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"
#include "mailing/Localizar.h"
#include "mailing/TabelaFeriados.h"
#include "mailing/frmTabelaInserir.h"

frmTabelas::frmTabelas(QWidget *parent) : ui::Janela(QStringLiteral("frmTabelas"), parent)
{
    setWindowTitle(QStringLiteral("Tabela de Feriados"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    resize(ui::twipsToPixels(9120), ui::twipsToPixels(5865));

    auto *quadroGrade = new QGroupBox(this);
    m_DBGrid1 = new QTableView(quadroGrade);
    m_DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_DBGrid1->setWordWrap(false);
    m_DBGrid1->setTabKeyNavigation(false);
    m_DBGrid1->horizontalHeader()->hide(); // the list has no header row
    m_DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_DBGrid1->verticalHeader()->setDefaultSectionSize(m_DBGrid1->fontMetrics().height() + 6);
    m_modelo = new db::RecordsetModel(nullptr, this);
    m_DBGrid1->setModel(m_modelo);
    connect(m_DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (!m_sincronizando && atual.isValid()) m_modelo->setCurrentRow(atual.row());
            });
    connect(m_DBGrid1, &QTableView::doubleClicked, this, &frmTabelas::cmdAlterar_Click);
    (new QVBoxLayout(quadroGrade))->addWidget(m_DBGrid1);

    m_cmdNovo = new QPushButton(QStringLiteral("&Novo"), this);
    m_cmdNovo->setObjectName(QStringLiteral("cmdNovo"));
    m_cmdAlterar = new QPushButton(QStringLiteral("&Alterar"), this);
    m_cmdAlterar->setObjectName(QStringLiteral("cmdAlterar"));
    m_cmdExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    m_cmdExcluir->setObjectName(QStringLiteral("cmdExcluir"));
    m_cmdLista = new QPushButton(QStringLiteral("&Listagem"), this);
    m_cmdLista->setObjectName(QStringLiteral("cmdLista"));
    m_cmdFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    auto *quadroLoc = new QGroupBox(this);
    auto *lblLoc = new QLabel(QStringLiteral("F4 - &Localizar"), quadroLoc);
    lblLoc->setObjectName(QStringLiteral("Label2"));
    m_txtLoc = new QLineEdit(quadroLoc);
    m_txtLoc->setObjectName(QStringLiteral("txtLoc"));
    m_txtLoc->setMaxLength(50);
    m_txtLoc->setFont(QFont(QStringLiteral("Verdana"), 8));
    lblLoc->setBuddy(m_txtLoc);
    auto *vLoc = new QVBoxLayout(quadroLoc);
    vLoc->addWidget(lblLoc);
    vLoc->addWidget(m_txtLoc);

    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {m_cmdNovo, m_cmdAlterar, m_cmdExcluir, m_cmdLista}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addWidget(quadroLoc, 1);
    m_cmdFechar->setAutoDefault(false);
    botoes->addWidget(m_cmdFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(quadroGrade, 1);
    layout->addLayout(botoes);

    setBotaoCancelar(m_cmdFechar);
    ui::installKeyPreview(this, [this](QKeyEvent *tecla) { return Form_KeyDown(tecla); });
    connect(m_cmdNovo, &QPushButton::clicked, this, &frmTabelas::cmdNovo_Click);
    connect(m_cmdAlterar, &QPushButton::clicked, this, &frmTabelas::cmdAlterar_Click);
    connect(m_cmdExcluir, &QPushButton::clicked, this, &frmTabelas::cmdExcluir_Click);
    connect(m_cmdLista, &QPushButton::clicked, this, &frmTabelas::cmdLista_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &frmTabelas::cmdFechar_Click);
    connect(m_txtLoc, &QLineEdit::textChanged, this, &frmTabelas::txtLoc_Change);
}

frmTabelas::~frmTabelas()
{
    m_modelo->setRecordset(nullptr);
}

void frmTabelas::showEvent(QShowEvent *event)
{
    if (!event->spontaneous() && !m_carregado) {
        m_carregado = true;
        Form_Load();
    }
    ui::Janela::showEvent(event);
}

void frmTabelas::Form_Load()
{
    ui::Ampulheta ampulheta;
    trata(QStringLiteral("Form_Load"), [&] {
        m_banco = db::Database::open(Tessar::ArquivoDados());
        m_Data1 = std::make_unique<db::Recordset>(m_banco, QStringLiteral("Feriados"));
        m_modelo->setRecordset(m_Data1.get());
        AtzGrid();
        mostraAtual();
    });
}

void frmTabelas::AtzGrid()
{
    trata(QStringLiteral("AtzGrid"), [&] {
        if (m_modelo->columnCount() < 2) return;
        m_modelo->setCaptions({QStringLiteral("Data"), QStringLiteral("Motivo")});
        m_DBGrid1->setColumnWidth(0, ui::twipsToPixels(1300));
        m_DBGrid1->setColumnWidth(1, ui::twipsToPixels(5400));
    });
}

void frmTabelas::mostraAtual()
{
    const int linha = m_Data1 ? m_Data1->absolutePosition() : -1;
    m_sincronizando = true;
    if (linha >= 0) {
        const QModelIndex i = m_modelo->index(linha, std::max(0, m_DBGrid1->currentIndex().column()));
        m_DBGrid1->setCurrentIndex(i);
        m_DBGrid1->scrollTo(i);
    } else {
        m_DBGrid1->setCurrentIndex({});
    }
    m_sincronizando = false;
}

bool frmTabelas::haLinhaAtual() const
{
    return m_Data1 && !m_Data1->bof() && !m_Data1->eof() && !m_Data1->isDeleted();
}

bool frmTabelas::Form_KeyDown(QKeyEvent *tecla)
{
    if (tecla->modifiers() & ~Qt::KeypadModifier) return false;
    void (frmTabelas::*acao)() = nullptr;
    switch (tecla->key()) {
    case Qt::Key_Insert:
        acao = &frmTabelas::cmdNovo_Click;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        acao = &frmTabelas::cmdAlterar_Click;
        break;
    case Qt::Key_Delete:
        acao = &frmTabelas::cmdExcluir_Click;
        break;
    default:
        return false;
    }
    trata(QStringLiteral("Form_KeyDown"), [&] { (this->*acao)(); });
    return true;
}

bool frmTabelas::editaNoDialogo()
{
    frmTabelaInserir dialogo(this);
    dialogo.exec();
    return Tessar::Feriado.Data != Tessar::FeriadoCancelado;
}

void frmTabelas::gravaLinha()
{
    // A row the engine refused is not left pending: nothing of it is written.
    try {
        const std::optional<QDate> data = Tessar::ConverteData(Tessar::Feriado.Data);
        m_Data1->setValue(QStringLiteral("DATA"), data ? QVariant(*data) : QVariant());
        m_Data1->setValue(QStringLiteral("MOTIVO"), Tessar::Feriado.Motivo);
        m_Data1->update();
    } catch (...) {
        m_Data1->cancelUpdate();
        throw;
    }
    m_modelo->refresh();
}

void frmTabelas::cmdNovo_Click()
{
    trata(QStringLiteral("cmdNovo_Click"), [&] {
        Tessar::Feriado = {};
        if (!editaNoDialogo()) return;
        // The new row shows at the end of the list; the row current before stays current.
        const bool haviaAtual = haLinhaAtual();
        const db::Recordset::Bookmark antes = haviaAtual ? m_Data1->bookmark() : db::Recordset::Bookmark();
        m_Data1->addNew();
        gravaLinha();
        if (haviaAtual)
            m_Data1->setBookmark(antes);
        else
            m_Data1->moveFirst();
        mostraAtual();
    });
}

void frmTabelas::cmdAlterar_Click()
{
    trata(QStringLiteral("cmdAlterar_Click"), [&] {
        if (!haLinhaAtual()) return;
        Tessar::Feriado.Data = m_Data1->value(QStringLiteral("DATA")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
        Tessar::Feriado.Motivo = m_Data1->value(QStringLiteral("MOTIVO")).toString();
        if (!editaNoDialogo()) return;
        m_Data1->edit();
        gravaLinha();
        mostraAtual();
    });
}

void frmTabelas::cmdExcluir_Click()
{
    trata(QStringLiteral("cmdExcluir_Click"), [&] {
        if (!haLinhaAtual()) return;
        const QString pergunta = feriados::PerguntaExclusao(m_Data1->value(QStringLiteral("DATA")).toDate(),
                                                            m_Data1->value(QStringLiteral("MOTIVO")).toString());
        if (ui::msgBox(pergunta, ui::Buttons::YesNo, ui::Icon::Question, windowTitle(), 1, this) != ui::Answer::Yes)
            return;
        m_Data1->deleteCurrent();
        m_Data1->requery();
        m_modelo->refresh();
        AtzGrid();
        mostraAtual();
    });
}

void frmTabelas::cmdLista_Click()
{
    trata(QStringLiteral("cmdLista_Click"), [&] {
        m_Report.setReportFileName(os::pathNoCase(Tessar::PastaDados, QStringLiteral("feriados.rpt")));
        m_Report.setWindowState(report::WindowMaximized);
        m_Report.setWindowTitle(QStringLiteral("Tabela de Feriados"));
        m_Report.setParentWidget(this);
        m_Report.setAction(report::RunToWindow);
    });
}

void frmTabelas::cmdFechar_Click()
{
    QDialog::reject();
}

void frmTabelas::txtLoc_Change()
{
    trata(QStringLiteral("txtLoc_Change"), [&] {
        const auto criterio = localizar::Feriado(m_txtLoc->text());
        if (!criterio || !m_Data1) return;
        // A search that finds nothing leaves the current row where it was.
        if (m_Data1->findFirst(criterio->condicao, criterio->parametros)) mostraAtual();
    });
}
