/*
 * Edits the single row of CONFIG and converts its values between column and box text. The
 * constructor builds the widgets without touching the database; carrega() then opens the table,
 * adds a row if there is none and fills the boxes. The recordset and its database stay open in
 * m_Data1 and m_banco, and cmdOk_Click() writes through them. Ok parses the visible boxes, asks
 * about a high rate, and starts the edit after that, so a refused value leaves the dialog open and
 * the row as it was.
 */
#include "shell/app/frmConfig.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

#include "platform/db/Recordset.h"
#include "platform/os/Os.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Tessar.h"
#include "shell/services/TrataErro.h"

namespace
{

const QString Titulo = QStringLiteral("Configurações do Sistema");
const QString MascaraIOF = QStringLiteral("#,######");

QString dados()
{
    return Tessar::ArquivoDados();
}

bool verdadeiro(const QVariant &v)
{
    return v.isValid() && !v.isNull() && v.toBool();
}

} // namespace

namespace app
{

// Works on the raw count of ten-thousandths, so no floating point enters. Raw 41 with minDecimais
// 0 has the fraction "0041", nothing is trimmed, and the text is "0,0041"; raw 20000000 with
// minDecimais 2 trims "0000" to "00" and gives "2000,00". With minDecimais 0 a whole value loses
// its comma too: raw 20000 is "2".
QString TextoValor(db::Currency valor, int minDecimais)
{
    const std::int64_t raw = valor.raw();
    // Adding 1 before the negation and again after it keeps the lowest 64-bit value from
    // overflowing, since its magnitude has no signed counterpart.
    const std::uint64_t mag = raw < 0 ? std::uint64_t(-(raw + 1)) + 1 : std::uint64_t(raw);
    QString fracao = QStringLiteral("%1").arg(qulonglong(mag % 10000), 4, 10, QLatin1Char('0'));
    while (fracao.size() > minDecimais && fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);
    QString texto = QString::number(qulonglong(mag / 10000));
    if (!fracao.isEmpty()) texto += QLatin1Char(',') + fracao;
    return raw < 0 ? QLatin1Char('-') + texto : texto;
}

// The size test catches a box of nothing but prompts and commas: "_,______" has seven and one, its
// full eight characters. "0,0041__" becomes "0,004100" and returns 0.0041. The currency conversion
// is a check on the text; the double returned keeps the fifth and sixth decimals, so 0,004149
// still counts as above 0.0041 in cmdOk_Click().
std::optional<double> TaxaIOF(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty() || t.count(QLatin1Char('_')) + t.count(QLatin1Char(',')) == t.size()) return std::nullopt;
    t.replace(QLatin1Char('_'), QLatin1Char('0'));
    const auto n = db::parseNumberText(t);
    if (!n || !db::Currency::fromText(t)) return std::nullopt;
    return *n;
}

// Parsed as int first, so that 40000 is refused instead of wrapping in the 16-bit cast. Negative
// whole numbers within the range pass.
std::optional<std::int16_t> DiasCompensacao(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n < -32768 || n > 32767) return std::nullopt;
    return std::int16_t(n);
}

} // namespace app

frmConfig::frmConfig(QWidget *parent)
    : ui::Janela(QStringLiteral("frmConfig"), parent)
{
    ui::defineMoldura(this, ui::Moldura::Fixa);
    setWindowTitle(Titulo);
    setModal(true);

    auto *quadro = new QGroupBox(this);
    quadro->setObjectName(QStringLiteral("Frame1"));

    m_txtIof = new ui::MaskedEdit(MascaraIOF, quadro);
    m_txtIof->setObjectName(QStringLiteral("txtIof"));
    m_txtIof->setAlignment(Qt::AlignRight);
    m_txtIof->setMaxLength(8);
    m_txtIof->setToolTip(QStringLiteral("tarifa de IOF ao dia"));
    m_txtIof->setFixedWidth(ui::twipsToPixels(1400));

    // This "0" stays in the box when DMAIS is null, and Ok then saves it.
    m_txtDMais = new QLineEdit(QStringLiteral("0"), quadro);
    m_txtDMais->setObjectName(QStringLiteral("txtDMais"));
    m_txtDMais->setAlignment(Qt::AlignRight);
    m_txtDMais->setMaxLength(8);
    m_txtDMais->setFixedWidth(ui::twipsToPixels(1400));

    m_chkCMC7 = new QCheckBox(QStringLiteral("&Utilizar Leitora de Cheques (Leitura CMC7)"), quadro);
    m_chkCMC7->setObjectName(QStringLiteral("chkCMC7"));
    m_optAgrupar = new QRadioButton(
        QStringLiteral("Ao liquidar cheques, lançar valores agrupado no fluxo de contas."), quadro);
    m_optAgrupar->setObjectName(QStringLiteral("optAgrupar"));
    m_optAgrupar->setChecked(true);
    m_optNaoAgrupar = new QRadioButton(
        QStringLiteral("Ao liquidar cheques, NÃO lançar valores agrupado no fluxo de contas."), quadro);
    m_optNaoAgrupar->setObjectName(QStringLiteral("optNaoAgrupar"));
    m_chkLimparFiltroCheques =
        new QCheckBox(QStringLiteral("Ao fechar a tela de Arquivos de cheques, limpar os filtros."), quadro);
    m_chkLimparFiltroCheques->setObjectName(QStringLiteral("chkLimparFiltroCheques"));

    // LIMITE passes through unseen. No length limit: a cut text would write another limit back.
    m_txtLimite = new QLineEdit(QStringLiteral("R$ 0,00"), quadro);
    m_txtLimite->setObjectName(QStringLiteral("txtLimite"));
    m_txtLimite->setAlignment(Qt::AlignRight);
    m_txtLimite->setVisible(false);
    QLabel *Label2 = ui::rotulo(quadro, QStringLiteral("&Limite por CPF"), m_txtLimite);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setVisible(false);

    auto *grade = new QGridLayout(quadro);
    using enum ui::Legenda;
    ui::campo(grade, AoLado, 0, 0, "&IOF (a.d)", m_txtIof)->setObjectName(QStringLiteral("lblIOF"));
    ui::campo(grade, AoLado, 1, 0, "&Dias Compensação", m_txtDMais)->setObjectName(QStringLiteral("Label3"));
    grade->addWidget(m_chkCMC7, 2, 0, 1, 3);
    grade->addWidget(m_optAgrupar, 3, 0, 1, 3);
    grade->addWidget(m_optNaoAgrupar, 4, 0, 1, 3);
    grade->addWidget(m_chkLimparFiltroCheques, 5, 0, 1, 3);
    grade->setColumnStretch(2, 1);

    m_cmdFechar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    m_cmdOk = new QPushButton(QStringLiteral("&Ok         "), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdOk->setToolTip(QStringLiteral("Selecionar o registro"));

    QVBoxLayout *layout = ui::dispoeDialogo(this, {quadro}, {m_cmdFechar, m_cmdOk});
    setFixedSize(layout->totalMinimumSize());

    setTabOrder(m_txtIof, m_txtDMais);
    setTabOrder(m_txtDMais, m_chkCMC7);
    setTabOrder(m_chkCMC7, m_optAgrupar);
    setTabOrder(m_optAgrupar, m_optNaoAgrupar);
    setTabOrder(m_optNaoAgrupar, m_chkLimparFiltroCheques);
    setTabOrder(m_chkLimparFiltroCheques, m_cmdOk);
    setTabOrder(m_cmdOk, m_cmdFechar);

    // Needs the size fixed above, because rect().center() is half of it. The dialog is centred on
    // the parent's screen, or on the primary one when there is no parent.
    if (QScreen *tela = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    // Enter moves from box to box (Form_KeyPress); the buttons keep theirs.
    ui::installEnterAsTab(this);

    setBotaoCancelar(m_cmdFechar);

    connect(m_cmdOk, &QPushButton::clicked, this, &frmConfig::cmdOk_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &frmConfig::cmdFechar_Click);
}

// Defined here, where Recordset is a complete type; the header's forward declaration is not enough
// for the unique_ptr to delete it. Members are destroyed in reverse order, so the recordset goes
// before the database.
frmConfig::~frmConfig() = default;

void frmConfig::Form_Activate()
{
    if (primeiraAtivacao()) m_txtIof->setFocus(Qt::OtherFocusReason);
}

void frmConfig::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        m_banco = db::Database::open(dados());
        m_Data1 = std::make_unique<db::Recordset>(m_banco, QStringLiteral("CONFIG"));
        db::Recordset &rs = *m_Data1;
        rs.moveFirst();
        // An empty table gets a row first, because the edit in cmdOk_Click() needs a current one.
        // The second moveFirst() makes the new row current before its columns are read.
        if (rs.eof()) {
            rs.addNew();
            rs.update();
            rs.moveFirst();
        }
        // At least two decimals, up to four when the value has them: 1500,2575 keeps all its
        // digits, so the hidden text stands for the same amount when Ok converts it back.
        if (const auto limite = rs.currency(QStringLiteral("LIMITE")))
            m_txtLimite->setText(app::TextoValor(*limite, 2));
        if (const QVariant dmais = rs.value(QStringLiteral("DMAIS")); dmais.isValid() && !dmais.isNull())
            m_txtDMais->setText(dmais.toString());
        m_chkCMC7->setChecked(verdadeiro(rs.value(QStringLiteral("CMC7"))));
        if (const auto iof = rs.currency(QStringLiteral("IOF"))) {
            // In ten-thousandths, the limit of 100000 tested below is 10,0000, the first rate with
            // two digits before the comma, where the mask has one place.
            const QString texto = app::TextoValor(*iof, 0);
            // A rate the mask cannot hold (10 or more, or below zero) is shown whole, unmasked,
            // so that saving never writes another rate back.
            if (iof->raw() < 0 || iof->raw() >= 100000) {
                m_txtIof->setMask({});
                m_txtIof->setMaxLength(32767);
            }
            m_txtIof->setText(texto);
        }
        // A null column selects the second option, although the constructor ticks the first.
        if (verdadeiro(rs.value(QStringLiteral("VALORESAGRUPADOS"))))
            m_optAgrupar->setChecked(true);
        else
            m_optNaoAgrupar->setChecked(true);
        m_chkLimparFiltroCheques->setChecked(verdadeiro(rs.value(QStringLiteral("LIMPARFILTROCHEQUES"))));
    });
}

void frmConfig::cmdOk_Click()
{
    trata(QStringLiteral("cmdOk_Click"), [&] {
        if (!m_Data1) throw Tessar::ErroExecucao(91, QStringLiteral("A tabela CONFIG não está aberta."));
        m_Data1->moveFirst();

        // What was typed is checked before anything is asked or written: a wrong box is a
        // message and the focus, not an error that could end the program.
        const std::optional<double> iof = app::TaxaIOF(m_txtIof->text());
        if (!iof) {
            ui::msgBox(QStringLiteral("Informe um número válido para a tarifa de IOF ao dia."),
                       ui::Buttons::Ok, ui::Icon::Exclamation, Titulo, 1, this);
            devolveFoco(m_txtIof);
            return;
        }
        const std::optional<std::int16_t> dmais = app::DiasCompensacao(m_txtDMais->text());
        if (!dmais) {
            ui::msgBox(QStringLiteral("Informe um número inteiro para os dias de compensação."),
                       ui::Buttons::Ok, ui::Icon::Exclamation, Titulo, 1, this);
            devolveFoco(m_txtDMais);
            return;
        }
        if (*iof > app::IOFMaximoSemPergunta &&
            ui::msgBox(QStringLiteral("Tem certeza que deseja configurar um valor maior que 0,0041 para a "
                                      "tarifa de IOF ao dia?"),
                       ui::Buttons::YesNo, ui::Icon::Question, Titulo, 1, this) == ui::Answer::No) {
            devolveFoco(m_txtIof);
            return;
        }
        // The box is hidden, so the user could not correct a bad text in it; it is raised as an
        // error instead of a message and the focus.
        const std::optional<db::Currency> limite = db::Currency::fromText(m_txtLimite->text());
        if (!limite) throw Tessar::ErroExecucao(13, QStringLiteral("Tipos incompatíveis"));

        db::Recordset &rs = *m_Data1;
        rs.edit();
        rs.setValue(QStringLiteral("LIMITE"), QVariant::fromValue(*limite));
        rs.setValue(QStringLiteral("DMAIS"), int(*dmais));
        rs.setValue(QStringLiteral("IOF"), QVariant::fromValue(db::Currency::fromDouble(*iof)));
        rs.setValue(QStringLiteral("CMC7"), m_chkCMC7->isChecked());
        rs.setValue(QStringLiteral("VALORESAGRUPADOS"), m_optAgrupar->isChecked());
        rs.setValue(QStringLiteral("LIMPARFILTROCHEQUES"), m_chkLimparFiltroCheques->isChecked());
        // Cancelling takes the recordset out of edit mode, so that a later Ok can call edit()
        // again; the rethrow then hands the error to trata().
        try {
            rs.update();
        } catch (...) {
            rs.cancelUpdate();
            throw;
        }
        // The recordset is released before the database it was opened on, and both before
        // accept(), so the caller gets control back with the table closed.
        m_Data1.reset();
        m_banco.close();
        accept();
    });
}

// Nothing typed is written, but a row that carrega() added to an empty table stays.
void frmConfig::cmdFechar_Click()
{
    trata(QStringLiteral("cmdFechar_Click"), [&] { reject(); });
}
