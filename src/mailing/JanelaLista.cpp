#include "mailing/JanelaLista.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Grade.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Tessar.h"

namespace mailing
{

JanelaLista::JanelaLista(const QString &nome, const QString &titulo, const QString &legendaImpressao,
                         QWidget *parent)
    : ui::Janela(nome, parent)
{
    setWindowTitle(titulo);
    ui::defineMoldura(this, ui::Moldura::Livre);
    resize(ui::twipsToPixels(9120), ui::twipsToPixels(5865));

    auto *quadroGrade = new QGroupBox(this);
    m_modelo = new db::RecordsetModel(nullptr, this);
    m_DBGrid1 = new ui::Grade(quadroGrade, QStringLiteral("DBGrid1"), m_modelo);
    m_DBGrid1->setAlternatingRowColors(false);
    (new QVBoxLayout(quadroGrade))->addWidget(m_DBGrid1);

    const auto botao = [this](const char *nome, const QString &legenda) {
        return ui::botao(this, nome, legenda);
    };
    m_cmdNovo = botao("cmdNovo", QStringLiteral("&Novo"));
    m_cmdAlterar = botao("cmdAlterar", QStringLiteral("&Alterar"));
    m_cmdExcluir = botao("cmdExcluir", QStringLiteral("&Excluir"));
    m_cmdLista = botao("cmdLista", legendaImpressao);
    m_cmdFechar = botao("cmdFechar", QStringLiteral("&Fechar"));
    auto *quadroLoc = new QGroupBox(this);
    m_txtLoc = new QLineEdit(quadroLoc);
    m_txtLoc->setObjectName(QStringLiteral("txtLoc"));
    m_txtLoc->setMaxLength(50);
    m_txtLoc->setFont(QFont(QStringLiteral("Verdana"), 8));
    QLabel *lblLoc = ui::rotulo(quadroLoc, QStringLiteral("F4 - &Localizar"), m_txtLoc);
    lblLoc->setObjectName(QStringLiteral("Label2"));
    auto *vLoc = new QVBoxLayout(quadroLoc);
    vLoc->addWidget(lblLoc);
    vLoc->addWidget(m_txtLoc);

    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {m_cmdNovo, m_cmdAlterar, m_cmdExcluir, m_cmdLista})
        botoes->addWidget(b);
    botoes->addWidget(quadroLoc, 1);
    botoes->addWidget(m_cmdFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(quadroGrade, 1);
    layout->addLayout(botoes);
    setBotaoCancelar(m_cmdFechar);
}

JanelaLista::~JanelaLista()
{
    m_modelo->setRecordset(nullptr);
}

void JanelaLista::abreLista(const QString &fonte)
{
    m_banco = db::Database::open(Tessar::ArquivoDados());
    m_Data1 = std::make_unique<db::Recordset>(m_banco, fonte);
    m_modelo->setRecordset(m_Data1.get());
}

void JanelaLista::mostraAtual()
{
    m_DBGrid1->mostraLinhaAtual(m_colunaAtual);
}

bool JanelaLista::haLinhaAtual() const
{
    return m_Data1 && !m_Data1->bof() && !m_Data1->eof() && !m_Data1->isDeleted();
}

} // namespace mailing
