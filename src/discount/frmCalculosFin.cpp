/*
 * Takes the four inputs of a financing as typed and shows the instalment computed from them. The
 * window only builds the boxes and passes their texts on; discount::CalculaPrestacao does the
 * parsing, the checks and the arithmetic. Its answer, when there is one, goes through
 * TextoPrestacao into the result box.
 */
#include "discount/frmCalculosFin.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/Controles.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/NumericBox.h"
#include "shell/services/Documentos.h"
#include "discount/FinanciamentoCalculos.h"

frmCalculosFin::frmCalculosFin(QWidget *parent) : ui::Janela(QStringLiteral("frmCalculosFin"), parent)
{
    setWindowTitle(QStringLiteral("Cálculo de Financiamentos"));
    ui::defineMoldura(this, ui::Moldura::FixaComMenu);
    auto *geral = new QVBoxLayout(this);
    auto *quadro = new QGroupBox(this);
    geral->addWidget(quadro);
    auto *grade = new QGridLayout(quadro);
    int coluna = 0;
    // Each call takes the next grid column, so the order of the calls is the order on screen,
    // buttons included. A negative casas stands for a box with the "N" key filter instead of a
    // numeric box with decimals.
    auto caixa = [&](const char *nome, const QString &rotulo, int maximo, int casas) {
        auto *c = new QLineEdit(quadro);
        c->setObjectName(QLatin1String(nome));
        c->setMaxLength(maximo);
        if (casas >= 0)
            ui::setupNumericBox(c, casas);
        else
            filtraTeclas(c, Tessar::FiltroTecla(QStringLiteral("N")));
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::campo(grade, ui::Legenda::Acima, 0, coluna++, rotulo, c);
        return c;
    };
    m_txtLiquido = caixa("txtLiquido", QStringLiteral("Valor &Líquido"), 26, 2);
    // The rate box takes up to four decimals: monthly rates are quoted finer than cents.
    m_txtTaxa = caixa("txtTaxa", QStringLiteral("&Taxa (%)"), 21, 4);
    m_txtDM = caixa("txtDM", QStringLiteral("&D+"), 6, -1);
    m_txtParcelas = caixa("txtParcelas", QStringLiteral("&Parcelas"), 6, -1);
    m_cmdCalcular = ui::botao(quadro, "cmdCalcular", "&Calcular");
    grade->addWidget(m_cmdCalcular, 1, coluna++);
    m_txtPrestacoes = caixa("txtPrestacoes", QStringLiteral("&Prestações"), 26, 2);
    m_cmdFechar = ui::botao(quadro, "cmdFechar", "&Fechar");
    grade->addWidget(m_cmdFechar, 1, coluna++);
    setBotaoCancelar(m_cmdFechar);
    connect(m_cmdCalcular, &QPushButton::clicked, this, &frmCalculosFin::cmdCalcular_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, [this] { fecha(); });
    ui::installEnterAsTab(this);
    // The window takes the size its layout asks for and cannot be resized by the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmCalculosFin::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        // Fixed defaults of this window: the configured D+ is not used here.
        m_txtDM->setText(QStringLiteral("2"));
        m_txtParcelas->setText(QStringLiteral("12"));
    });
}

void frmCalculosFin::cmdCalcular_Click()
{
    // Cleared ahead of the calculation, so that an empty answer or a raised error leaves no
    // earlier result standing beside the new inputs.
    m_txtPrestacoes->clear();
    trata(QStringLiteral("cmdCalcular_Click"), [&] {
        // The texts fill CaixasFinanciamento by position: net value, rate, D+, instalments. For
        // example 1.000,00 at 3 % with D+ 2 and one instalment has a term of 32 days, a divisor of
        // 1 - 32 x 0,1 / 100 = 0,968 and an instalment of 1.033,06.
        const auto prestacao = discount::CalculaPrestacao(
            {m_txtLiquido->text(), m_txtTaxa->text(), m_txtDM->text(), m_txtParcelas->text()});
        if (prestacao) m_txtPrestacoes->setText(discount::TextoPrestacao(*prestacao));
    });
}
