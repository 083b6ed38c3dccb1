/*
 * Collects the criteria that narrow the cheque list (two date ranges, client, sacado, CPF or CNPJ)
 * and hands them over in the shared record Tessar::Filtro, not in members of its own. carrega
 * empties the boxes and resets the shared origin; the date, client and sacado boxes are then
 * tidied as they lose the focus. cmdOk_Click checks the boxes again, and only then writes the
 * record, sets the origin and accepts. The client's name box doubles as state: it is filled just
 * when a client was found, and the confirmation takes the typed code only with a name beside it.
 */
#include "cheques/frmFiltroCheques.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

#include <tuple>

#include "platform/db/Database.h"
#include "platform/os/Os.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/Leitura.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Documentos.h"
#include "shell/services/Rotinas.h"
#include "shell/services/frmBusca.h"
#include "shell/services/Tessar.h"
#include "cheques/ChequeGravacao.h"

namespace
{

// One box serves both documents, so the mask has to follow the chosen option: 11 places for a CPF,
// 14 for a CNPJ. Whatever checks an option must also set the matching mask.
const QString MascaraCPF = QStringLiteral("###.###.###-##");
const QString MascaraCNPJ = QStringLiteral("##.###.###/####-##");

QString dados()
{
    return Tessar::ArquivoDados();
}

} // namespace

frmFiltroCheques::frmFiltroCheques(QWidget *parent)
    : ui::Janela(QStringLiteral("frmFiltroCheques"), parent)
{
    ui::defineMoldura(this, ui::Moldura::Fixa);
    setWindowTitle(QStringLiteral("Filtragem de Cheques"));
    setModal(true);

    auto *quadro = new QGroupBox(this);
    quadro->setObjectName(QStringLiteral("Frame1"));

    m_txtDesde = ui::caixaData(quadro, "txtDesde");
    m_txtAte = ui::caixaData(quadro, "txtAte");
    m_txtDesdeD = ui::caixaData(quadro, "txtDesdeD");
    m_txtAteD = ui::caixaData(quadro, "txtAteD");

    m_txtCliente = new QLineEdit(quadro);
    m_txtCliente->setObjectName(QStringLiteral("txtCliente"));
    // The length, the validator and the search column for the code all stand at 8; a longer code
    // needs the three changed together.
    m_txtCliente->setMaxLength(8);
    m_txtCliente->setFixedWidth(ui::twipsToPixels(1100));
    // The key filter handles typing; this keeps a pasted text to digits as well.
    m_txtCliente->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), m_txtCliente));

    m_cmdBuscarCliente = ui::botao(quadro, "cmdBuscarCliente");
    m_cmdBuscarCliente->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_cmdBuscarCliente->setFixedWidth(ui::twipsToPixels(450));

    m_txtNome = new QLineEdit(quadro);
    m_txtNome->setObjectName(QStringLiteral("txtNome"));
    ui::caixaCalculada(m_txtNome);

    m_txtSacado = new QLineEdit(quadro);
    m_txtSacado->setObjectName(QStringLiteral("txtSacado"));
    m_txtSacado->setMaxLength(50);

    m_optCPF = new QRadioButton(QStringLiteral("&CPF"), quadro);
    m_optCPF->setObjectName(QStringLiteral("optCPF"));
    m_optCNPJ = new QRadioButton(QStringLiteral("C&NPJ"), quadro);
    m_optCNPJ->setObjectName(QStringLiteral("optCNPJ"));
    m_txtCPF = new ui::MaskedEdit(MascaraCPF, quadro);
    m_txtCPF->setObjectName(QStringLiteral("txtCPF"));
    m_txtCPF->setFixedWidth(ui::twipsToPixels(2200));

    auto *grade = new QGridLayout(quadro);
    grade->setVerticalSpacing(4);
    using enum ui::Legenda;
    ui::linhaDeCampos(grade, AoLado, 0, {{"Vencimento &Desde:", m_txtDesde}, {"Vencimento &Até:", m_txtAte}});
    ui::linhaDeCampos(grade, AoLado, 1, {{"Dt. Base &Desde:", m_txtDesdeD}, {"Dt. Base &Até:", m_txtAteD}});
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(m_txtCliente);
    cliente->addWidget(m_cmdBuscarCliente);
    cliente->addWidget(m_txtNome, 1);
    grade->addWidget(ui::rotulo(quadro, "&Cliente", m_txtCliente), 2, 0);
    grade->addLayout(cliente, 2, 1, 1, 4);
    ui::linhaDeCampos(grade, AoLado, 3, {{"Nome do Sacado", m_txtSacado, 4}});
    // The spare width goes to the right, so each date stands next to its caption.
    grade->setColumnStretch(4, 1);
    auto *cpf = new QHBoxLayout;
    cpf->addWidget(m_optCPF);
    cpf->addWidget(m_optCNPJ);
    cpf->addWidget(m_txtCPF);
    cpf->addStretch();
    grade->addLayout(cpf, 4, 0, 1, 5);

    // The pair comes as cancel first, confirm second, and the order in the tie decides which
    // button is which. m_cmdOk is also what DataPerdeFoco compares the focus with, so it must be
    // this dialog's real confirm button.
    std::tie(m_cmdCancelar, m_cmdOk) = ui::botoesCancelaConfirma(this);

    QVBoxLayout *layout = ui::dispoeDialogo(this, {quadro}, {m_cmdCancelar, m_cmdOk});
    // Takes the larger of the layout's minimum and the nominal size in each direction, so larger
    // fonts or longer captions widen the dialog instead of being cut off. At 96 dpi, 7770 by 3525
    // twips are 518 by 235 pixels.
    setFixedSize(
        layout->totalMinimumSize().expandedTo(QSize(ui::twipsToPixels(7770), ui::twipsToPixels(3525))));

    setBotaoCancelar(m_cmdCancelar);
    filtraTeclas(m_txtCliente, Tessar::FiltroTecla(QStringLiteral("N")));
    aoPerderFoco(m_txtDesde, [this] { txtDesde_LostFocus(); });
    aoPerderFoco(m_txtAte, [this] { txtAte_LostFocus(); });
    aoPerderFoco(m_txtDesdeD, [this] { txtDesdeD_LostFocus(); });
    aoPerderFoco(m_txtAteD, [this] { txtAteD_LostFocus(); });
    aoPerderFoco(m_txtCliente, [this] { txtCliente_LostFocus(); });
    normalizaAoSair(m_txtSacado, [this] { txtSacado_LostFocus(); });
    ui::installEnterAsTab(this);

    connect(m_cmdBuscarCliente, &QPushButton::clicked, this, &frmFiltroCheques::cmdBuscarCliente_Click);
    // clicked comes from the user's choice and not from setChecked, so checking an option in code
    // changes neither the mask nor the focus.
    connect(m_optCPF, &QRadioButton::clicked, this, &frmFiltroCheques::optCPF_Click);
    connect(m_optCNPJ, &QRadioButton::clicked, this, &frmFiltroCheques::optCNPJ_Click);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmFiltroCheques::cmdOk_Click);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmFiltroCheques::cmdCancelar_Click);
}

// Runs before the user types anything and drops the previous origin at once. Cancelling does not
// bring it back: after a cancel the origin is still Nenhuma, and only a completed confirmation
// makes it Cheques.
void frmFiltroCheques::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        Tessar::LimpaFiltro();
        Tessar::OrigemDoFiltro = Tessar::OrigemFiltro::Nenhuma;
        for (QLineEdit *caixa : {static_cast<QLineEdit *>(m_txtDesde), static_cast<QLineEdit *>(m_txtAte),
                                 static_cast<QLineEdit *>(m_txtDesdeD), static_cast<QLineEdit *>(m_txtAteD),
                                 m_txtCliente, m_txtNome, m_txtSacado, static_cast<QLineEdit *>(m_txtCPF)})
            caixa->clear();
        m_optCPF->setChecked(true);
        // Set by hand because setChecked does not run optCPF_Click; without it a box last used for
        // a CNPJ would keep that mask under the CPF option.
        m_txtCPF->setMask(MascaraCPF);
        m_txtDesde->setFocus();
    });
}

void frmFiltroCheques::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Reached only from a focused button, which keeps Enter from the Enter-as-Tab filter.
        focusNextChild();
        return;
    }
    ui::Janela::keyPressEvent(event); // Esc presses "[ESC]  &Cancelar"
}

// Answers whether the box may stand as it is. Empty counts as valid, since each date is optional,
// so callers must test isEmpty before converting the text. A valid date is rewritten in full, 5
// March 2024 as 05/03/2024; a refused one leaves the text alone, sends the focus back and answers
// false.
bool frmFiltroCheques::AjustaData(ui::MaskedEdit *caixa)
{
    if (caixa->isEmpty()) return true;
    if (Tessar::ValidaData(caixa->text())) {
        // The result of ConverteData is dereferenced unchecked, which rests on ValidaData having
        // just accepted the same text; keep the two in this order.
        caixa->setText(Tessar::ConverteData(caixa->text())->toString(QStringLiteral("dd/MM/yyyy")));
        return true;
    }
    // Taking the focus back makes the next box lose it; that box is not checked while this one
    // asks for correction, or two wrong dates would hand the focus to and fro.
    devolveFoco(caixa);
    return false;
}

// Common body of the four date handlers; rotina is the name under which trata runs the check. The
// answer of AjustaData is not needed here, because cmdOk_Click checks all four boxes again.
void frmFiltroCheques::DataPerdeFoco(ui::MaskedEdit *caixa, const QString &rotina)
{
    // Towards "&Confirmar" the check is left to the confirmation, so its message shows once.
    if (QApplication::focusWidget() == m_cmdOk) return;
    trata(rotina, [&] { AjustaData(caixa); });
}

void frmFiltroCheques::txtDesde_LostFocus()
{
    DataPerdeFoco(m_txtDesde, QStringLiteral("txtDesde_LostFocus"));
}

void frmFiltroCheques::txtAte_LostFocus()
{
    // The routine name carries an accent that the method's name lacks, so a search for one does
    // not find the other.
    DataPerdeFoco(m_txtAte, QStringLiteral("txtAté_LostFocus"));
}

void frmFiltroCheques::txtDesdeD_LostFocus()
{
    DataPerdeFoco(m_txtDesdeD, QStringLiteral("txtDesdeD_LostFocus"));
}

void frmFiltroCheques::txtAteD_LostFocus()
{
    DataPerdeFoco(m_txtAteD, QStringLiteral("txtAtéD_LostFocus"));
}

// Rewrites the typed code in the form FormataCodigoCliente gives it, then looks it up and shows
// the name. A code that is not found stays in its box with the name empty, which lets the user
// correct it. It has no trata of its own, so callers run it inside theirs.
void frmFiltroCheques::MostraCliente()
{
    if (m_txtCliente->text().isEmpty()) {
        m_txtNome->clear();
        return;
    }
    const QString codigo = cheques::FormataCodigoCliente(m_txtCliente->text());
    m_txtCliente->setText(codigo);
    db::Database banco = db::Database::open(dados());
    const db::Rows r =
        banco.select(QStringLiteral("Select Codigo, Nome From Clientes Where Codigo = ?"), {codigo});
    const QString nome = r.count() > 0 ? r.at(0, QStringLiteral("Nome")).toString() : QString();
    // The row counts only if its code equals the requested text exactly and it has a name. That
    // keeps a filled name box as proof of a found client, on which cmdOk_Click relies.
    if (r.count() > 0 && r.at(0, QStringLiteral("Codigo")).toString() == codigo && !nome.isEmpty())
        m_txtNome->setText(nome);
    else
        m_txtNome->clear();
}

void frmFiltroCheques::txtCliente_LostFocus()
{
    trata(QStringLiteral("txtCliente_LostFocus"), [&] { MostraCliente(); });
}

void frmFiltroCheques::cmdBuscarCliente_Click()
{
    trata(QStringLiteral("cmdBuscarCliente_Click"), [&] {
        busca::Prepara({{QStringLiteral("Nome"), QStringLiteral("nome"), QStringLiteral("50")},
                               {QStringLiteral("Código"), QStringLiteral("codigo"), QStringLiteral("8")},
                               {QStringLiteral("CPF"), QStringLiteral("CPF"), QStringLiteral("15")}},
                              QStringLiteral("CLIENTES"));
        busca::Abre()(this);
        // Leaving the search without a choice returns before any box is touched, so a client
        // entered earlier stays.
        if (Tessar::RetornoBusca == Tessar::NadaEscolhido) return;

        // The whole code between the answer's quotes, not a fixed number of its characters.
        const QString codigo = busca::ValorRetorno(Tessar::RetornoBusca);
        db::Database banco = db::Database::open(dados());
        const db::Rows r = banco.select(
            QStringLiteral("Select Codigo, Nome From Clientes Where Codigo = ? Order By Codigo"), {codigo});
        const QString achado = r.count() > 0 ? r.at(0, QStringLiteral("Codigo")).toString() : QString();
        const QString nome = r.count() > 0 ? r.at(0, QStringLiteral("Nome")).toString() : QString();
        // Code and name change together: both come from the row read, or both are cleared.
        // MostraCliente differs in that it keeps an unknown code in view.
        if (!achado.isEmpty() && !nome.isEmpty()) {
            m_txtNome->setText(nome);
            m_txtCliente->setText(achado);
        } else {
            m_txtNome->clear();
            m_txtCliente->clear();
        }
    });
}

void frmFiltroCheques::txtSacado_LostFocus()
{
    trata(QStringLiteral("txtSacado_LostFocus"), [&] { ui::maiusculas(m_txtSacado); });
}

void frmFiltroCheques::optCPF_Click()
{
    trata(QStringLiteral("optCPF_Click"), [&] {
        m_txtCPF->setMask(MascaraCPF);
        m_txtCPF->setFocus();
    });
}

void frmFiltroCheques::optCNPJ_Click()
{
    trata(QStringLiteral("optCNPJ_Click"), [&] {
        m_txtCPF->setMask(MascaraCNPJ);
        m_txtCPF->setFocus();
    });
}

// Everything is gathered in a local record and the shared one is assigned in a single step at the
// end, so an early return leaves no half-filled filter behind.
void frmFiltroCheques::cmdOk_Click()
{
    trata(QStringLiteral("cmdOk_Click"), [&] {
        Tessar::RegistroFiltro filtro; // every field unset
        // Pairs each box with its field, in the order of checking: vencimento fills Desde1 and
        // Ate1, data base fills Desde2 and Ate2. The loop stops at the first wrong date, so the
        // user corrects one box at a time.
        const std::pair<ui::MaskedEdit *, QDate *> datas[] = {{m_txtDesde, &filtro.Desde1},
                                                              {m_txtAte, &filtro.Ate1},
                                                              {m_txtDesdeD, &filtro.Desde2},
                                                              {m_txtAteD, &filtro.Ate2}};
        // A box without a date keeps the dialog open with the date check's message, the record untouched.
        for (const auto &[caixa, campo] : datas) {
            if (!AjustaData(caixa)) return;
            if (!caixa->isEmpty()) *campo = *Tessar::ConverteData(caixa->text());
        }
        // Reached by a shortcut the boxes may not have lost the focus: their own handling runs here too.
        MostraCliente();
        txtSacado_LostFocus();

        // A code without a name leaves Texto1 unset, and the confirmation goes on without a client
        // criterion.
        if (!m_txtCliente->text().isEmpty() && !m_txtNome->text().isEmpty())
            filtro.Texto1 = m_txtCliente->text();
        if (!m_txtSacado->text().isEmpty()) filtro.Texto2 = m_txtSacado->text();
        if (!m_txtCPF->isEmpty()) {
            // A partly typed number would list nothing: the entry's own message, and the box back.
            const bool cnpj = m_optCNPJ->isChecked();
            if (!Tessar::DocumentoCompleto(m_txtCPF->text(), cnpj)) {
                corrige(m_txtCPF, cheques::MsgDocumentoInvalido(cnpj), ui::Icon::Information);
                return;
            }
            filtro.Texto3 = m_txtCPF->text();
        }
        // Set even when all the boxes are empty: such a confirmation gives an active filter whose
        // dates and texts are all unset.
        filtro.Ativo = true;
        Tessar::Filtro = filtro;
        Tessar::OrigemDoFiltro = Tessar::OrigemFiltro::Cheques;
        accept();
    });
}

void frmFiltroCheques::cmdCancelar_Click()
{
    trata(QStringLiteral("cmdCancelar_Click"), [&] { reject(); });
}
