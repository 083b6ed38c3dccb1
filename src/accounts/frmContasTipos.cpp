/*
 * Shows, adds, changes and deletes the rows of Contas_Tipos, one at a time. carrega opens the
 * database and hands one recordset to the navigator; moves made while browsing end in
 * Data1_Reposition, which refills the boxes and has Totais read the figures. The window's mode
 * decides which controls accept input, and the Novo and Alterar buttons open an entry on the first
 * click and store it through Grava on the second. The recordset is not written to before Grava, so
 * dropping an entry only means showing the current row again.
 */
#include "accounts/frmContasTipos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/access/ControleAcesso.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/Leitura.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Navegador.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Acesso.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"
#include "shell/services/frmBusca.h"
#include "accounts/Contas.h"

namespace
{

// The key under which permissions are asked for, not a caption: it has to match the name known to
// the access control, letter by letter.
const QString Area = QStringLiteral("Arquivo de Tipos de Conta");
const QString PorCodigo = QStringLiteral("Select * from contas_tipos order by Codigo");
const QString PorNome = QStringLiteral("Select * from contas_tipos order by Nome");
// Kept as a constant because QPlainTextEdit, unlike QLineEdit, has no maximum length of its own;
// the constructor enforces it on textChanged.
constexpr int MaxAnotacoes = 9999;

// The letters used here are C to create, A to alter and E to delete. Each command asks before it
// changes anything, and Grava asks again at the moment of saving.
bool pode(const QString &letra)
{
    return Tessar::ObjAcesso().TemPermissao(Area, letra);
}

// The object name goes through fromUtf8 because some names carry accents, such as "txtAgência";
// fromLatin1 would garble them.
QLineEdit *caixaTexto(QWidget *pai, const char *nome, int maximo)
{
    auto *c = new QLineEdit(pai);
    c->setObjectName(QString::fromUtf8(nome));
    c->setMaxLength(maximo);
    return c;
}

// The callers pass tipo 1 for the number of movements and 0 for the three money amounts.
QLineEdit *caixaTotal(QWidget *pai, const char *nome, int tipo)
{
    auto *c = new QLineEdit(pai);
    c->setObjectName(QString::fromUtf8(nome));
    Tessar::FormataNumerico(c, tipo);
    ui::caixaCalculada(c);
    return c;
}

// A null column becomes an empty text. The test comes first because a null QVariant of a numeric
// type would otherwise convert to "0".
QString texto(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

// Builds the controls and connections only; the database is opened later, in carrega. Until then
// m_Data1 is null, which is why Data1_Reposition and Totais test it.
frmContasTipos::frmContasTipos(QWidget *parent) : ui::Janela(QStringLiteral("frmContasTipos"), parent)
{
    ui::defineMoldura(this, ui::Moldura::Minimizavel);
    setWindowTitle(QStringLiteral("Tipos de Contas de Movimentação Financeira"));
    setModal(true);

    m_frCampos = new QGroupBox(this);
    m_frCampos->setObjectName(QStringLiteral("frCampos"));
    m_txtCodigo = new ui::MaskedEdit(QStringLiteral("###"), m_frCampos);
    m_txtCodigo->setObjectName(QStringLiteral("txtCódigo"));
    m_txtCodigo->setFixedWidth(ui::twipsToPixels(700));
    // The code is not for typing: it comes from the current row or, for a new account, from
    // contas::ProximoCodigo.
    ui::caixaCalculada(m_txtCodigo);
    m_txtNome = caixaTexto(m_frCampos, "txtNome", 50);
    m_cboConta = new QComboBox(m_frCampos);
    m_cboConta->setObjectName(QStringLiteral("cboConta"));
    m_cboConta->setEditable(true);
    // A type outside the two offered may be typed and is stored with the row, but NoInsert keeps
    // it from being added to the list.
    m_cboConta->setInsertPolicy(QComboBox::NoInsert);
    m_cboConta->addItems({QStringLiteral("MOVIMENTAÇÃO BANCÁRIA"), QStringLiteral("FLUXO DE CAIXA")});
    m_cboConta->lineEdit()->setMaxLength(50);
    m_txtBanco = new ui::MaskedEdit(QStringLiteral("###"), m_frCampos);
    m_txtBanco->setObjectName(QStringLiteral("txtBanco"));
    m_txtBanco->setFixedWidth(ui::twipsToPixels(700));
    m_txtAgencia = caixaTexto(m_frCampos, "txtAgência", 5);
    m_txtConta = caixaTexto(m_frCampos, "txtConta", 15);
    m_txtNomeBanco = caixaTexto(m_frCampos, "txtNomeBanco", 50);
    m_txtNomeAgencia = caixaTexto(m_frCampos, "txtNomeAgência", 50);
    m_txtAnotacoes = ui::caixaNotas(m_frCampos, QStringLiteral("txtAnotações"));
    connect(m_txtAnotacoes, &QPlainTextEdit::textChanged, this, [this] {
        // At most 9999 characters, as the box's limit.
        const QString t = m_txtAnotacoes->toPlainText();
        // setPlainText fires textChanged again, and the strict comparison ends the recursion:
        // 10000 characters are cut to 9999, and the second pass finds 9999 > 9999 false.
        if (t.size() > MaxAnotacoes) m_txtAnotacoes->setPlainText(t.left(MaxAnotacoes));
    });

    auto *campos = new QGridLayout(m_frCampos);
    using enum ui::Legenda;
    ui::linhaDeCampos(
        campos, Acima, 0,
        {{"&Código", m_txtCodigo}, {"&Descrição da Conta", m_txtNome, 3}, {"&Tipo de Conta", m_cboConta}});
    // Rows advance by two (0, 2, 4), because with Acima each line of boxes has its captions in the
    // grid row above.
    ui::linhaDeCampos(campos, Acima, 2,
                      {{"&Banco", m_txtBanco},
                       {"&Agência", m_txtAgencia},
                       {"&Conta Corrente", m_txtConta},
                       {"&Nome do Banco", m_txtNomeBanco},
                       {"N&ome da Agência", m_txtNomeAgencia}});
    ui::linhaDeCampos(campos, Acima, 4, {{"&Observações", m_txtAnotacoes, 5}});

    auto *frTotais = new QGroupBox(this);
    frTotais->setObjectName(QStringLiteral("frTotais"));
    m_txtLancamentos = caixaTotal(frTotais, "txtLançamentos", 1);
    m_txtCreditos = caixaTotal(frTotais, "txtCréditos", 0);
    m_txtDebitos = caixaTotal(frTotais, "txtDébitos", 0);
    m_txtSaldo = caixaTotal(frTotais, "txtSaldo", 0);
    QFont negrito = m_txtSaldo->font();
    negrito.setBold(true);
    m_txtSaldo->setFont(negrito);
    auto *totais = new QGridLayout(frTotais);
    int coluna = 0;
    for (const auto &[t, c] : {std::pair{"Nº Lançamentos", m_txtLancamentos}, std::pair{"Créditos", m_txtCreditos},
                               std::pair{"Débitos", m_txtDebitos}, std::pair{"Saldo Atual", m_txtSaldo}}) {
        totais->addWidget(new QLabel(QString::fromUtf8(t), frTotais), 0, coluna);
        // The column advances only after the box is placed, so caption and box share it: "Débitos"
        // is at row 0, column 2 and its box at row 1, column 2.
        totais->addWidget(c, 1, coluna++);
    }
    // A read-only display whose boxes and captions stay legible.
    ui::somenteLeitura(frTotais, true);

    const ui::QuadroOrdem ordem = ui::quadroOrdem(this, QStringLiteral("frOrdem"),
                                                  QStringLiteral("&Numérico"), QStringLiteral("&Alfabético"));
    m_frOrdem = ordem.quadro;
    m_Option1 = ordem.opcao1;
    m_Option2 = ordem.opcao2;

    m_navegador = new ui::Navegador(this);
    m_navegador->setObjectName(QStringLiteral("Data1"));
    connect(m_navegador, &ui::Navegador::reposicionado, this,
            [this] { trata(QStringLiteral("Data1_Reposition"), [&] { Data1_Reposition(); }); });

    m_cmdNovo = ui::botao(this, QStringLiteral("cmdNovo"));
    m_cmdAlterar = ui::botao(this, QStringLiteral("cmdAlterar"));
    m_cmdExcluir = ui::botao(this, QStringLiteral("cmdExcluir"), QStringLiteral("&Excluir"));
    m_cmdBuscar = ui::botao(this, QStringLiteral("cmdBuscar"), QStringLiteral("&Buscar"));
    m_cmdFechar = ui::botao(this, QStringLiteral("cmdFechar"));
    legendasRegistro(m_cmdNovo, m_cmdAlterar, m_cmdFechar);
    setBotaoCancelar(m_cmdFechar);
    setFechoEmEdicao(ui::FechoEmEdicao::GravaAntes);
    setPerguntaCancelar(QStringLiteral("Deseja realmente cancelar a alteração deste registro?"));

    auto *baixo = new QHBoxLayout;
    baixo->addWidget(m_navegador);
    for (QPushButton *b : {m_cmdNovo, m_cmdAlterar, m_cmdExcluir, m_cmdBuscar})
        baixo->addWidget(b);
    baixo->addStretch();
    baixo->addWidget(m_cmdFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_frCampos);
    layout->addWidget(frTotais);
    layout->addWidget(m_frOrdem);
    layout->addLayout(baixo);

    ui::installEnterAsTab(this);
    // The cast is required: a braced list in a range-for needs elements of one type, and
    // m_txtBanco is a MaskedEdit pointer among QLineEdit pointers.
    for (QLineEdit *c : {m_txtNome, static_cast<QLineEdit *>(m_txtBanco), m_txtAgencia, m_txtConta,
                         m_txtNomeBanco, m_txtNomeAgencia})
        maiusculasAoSair(c);
    connect(m_cmdNovo, &QPushButton::clicked, this, &frmContasTipos::cmdNovo_Click);
    connect(m_cmdAlterar, &QPushButton::clicked, this, &frmContasTipos::cmdAlterar_Click);
    connect(m_cmdExcluir, &QPushButton::clicked, this, &frmContasTipos::cmdExcluir_Click);
    connect(m_cmdBuscar, &QPushButton::clicked, this, &frmContasTipos::cmdBuscar_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &frmContasTipos::cmdFechar_Click);
    connect(m_Option1, &QRadioButton::clicked, this, &frmContasTipos::Option1_Click);
    connect(m_Option2, &QRadioButton::clicked, this, &frmContasTipos::Option2_Click);
    // Must stay last, since aplicaModo uses the buttons, the order frame and the navigator, whose
    // pointers are not set before this point.
    aplicaModo(ui::Modo::Consulta);
}

// Defaulted here and not in the header, where db::Recordset is only declared: unique_ptr needs the
// complete type to delete it.
frmContasTipos::~frmContasTipos() = default;

void frmContasTipos::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        m_banco = db::Database::open(Tessar::ArquivoDados());
        m_Data1 = std::make_unique<db::Recordset>(m_banco, QStringLiteral("Contas_Tipos"));
        m_navegador->setRecordset(m_Data1.get());
        m_Option2->setChecked(true);
        // Called by hand because setChecked does not emit clicked, the signal the option is
        // connected to; without this call the list would not be read in name order at opening.
        Option2_Click();
    });
}

// Focus is set on the first activation only, so coming back from another window leaves it where
// the user had it.
void frmContasTipos::Form_Activate()
{
    if (primeiraAtivacao()) trata(QStringLiteral("Form_Activate"), [&] { m_cmdNovo->setFocus(); });
}

// The button that opened the entry stays enabled, as it is also the one that saves it; the other
// entry button, delete, search and the order frame wait until the mode is Consulta again.
void frmContasTipos::aplicaModo(ui::Modo modo)
{
    const bool consulta = modo == ui::Modo::Consulta;
    m_cmdNovo->setEnabled(modo != ui::Modo::Alteracao);
    m_cmdAlterar->setEnabled(modo != ui::Modo::Novo);
    m_cmdExcluir->setEnabled(consulta);
    m_cmdBuscar->setEnabled(consulta);
    ui::somenteLeitura(m_frCampos, consulta);
    m_frOrdem->setEnabled(consulta);
    // Moving to another row would drop the entry: the navigator waits for its end.
    m_navegador->setEnabled(consulta);
}

// With no current row, as in an empty table or after the last account is deleted, campo yields
// empty texts and the boxes are blanked instead of reading a value from nowhere.
void frmContasTipos::Data1_Reposition()
{
    const bool linha = m_Data1 && !m_Data1->bof() && !m_Data1->eof();
    const auto campo = [&](const char *nome) {
        return linha ? texto(m_Data1->value(QString::fromLatin1(nome))) : QString();
    };
    m_txtCodigo->setText(campo("CODIGO"));
    m_txtNome->setText(campo("NOME"));
    // Order matters: on an editable combo, setCurrentIndex(-1) also clears the edit text, so the
    // row's type has to be written after it.
    m_cboConta->setCurrentIndex(-1);
    m_cboConta->setEditText(campo("TIPO"));
    m_txtBanco->setText(campo("BANCO"));
    m_txtAgencia->setText(campo("AGENCIA"));
    m_txtConta->setText(campo("CONTA"));
    m_txtNomeBanco->setText(campo("NOMEBANCO"));
    m_txtNomeAgencia->setText(campo("NOMEAGENCIA"));
    m_txtAnotacoes->setPlainText(campo("OBSERVACOES"));
    Totais();
}

// The figures are queried by account code at each move, not taken from the row. Nothing is read
// without a current row or code, nor in Novo, where the recordset still stands on an account other
// than the one being typed.
void frmContasTipos::Totais()
{
    if (modo() == ui::Modo::Novo || !m_Data1 || m_Data1->bof() || m_Data1->eof()) return;
    const QString codigo = texto(m_Data1->value(QStringLiteral("CODIGO")));
    if (codigo.isEmpty()) return;
    const contas::Totais t = contas::LeTotais(m_banco, codigo);
    m_txtLancamentos->setText(QLocale().toString(t.lancamentos));
    m_txtCreditos->setText(t.creditos.format());
    m_txtDebitos->setText(t.debitos.format());
    m_txtSaldo->setText(t.saldo().format());
}

// A change of order does not keep the account on display: the list is read again and the first row
// in the new order is shown.
void frmContasTipos::Reordena(const QString &sql)
{
    m_sql = sql;
    m_Data1->setSource(sql);
    m_Data1->moveFirst();
    Data1_Reposition();
}

void frmContasTipos::Option1_Click()
{
    trata(QStringLiteral("Option1_Click"), [&] { Reordena(PorCodigo); });
}

void frmContasTipos::Option2_Click()
{
    trata(QStringLiteral("Option2_Click"), [&] { Reordena(PorNome); });
}

// In Novo the click saves. Otherwise it opens a blank entry, after the permission and the next
// code are settled, so that a refusal leaves the window in Consulta.
void frmContasTipos::cmdNovo_Click()
{
    if (modo() == ui::Modo::Novo) {
        trata(QStringLiteral("cmdNovo_Click"), [&] { Grava(); });
        return;
    }
    trata(QStringLiteral("cmdNovo_Click"), [&] {
        if (!pode(QStringLiteral("C"))) return;
        const ui::Ampulheta ampulheta;
        m_Data1->requery();
        m_Data1->moveFirst();
        // The chosen order stays in force: the next code is read apart from the list.
        const std::optional<QString> codigo = contas::ProximoCodigo(m_banco);
        if (!codigo) {
            informa(
                QStringLiteral("Não há mais códigos de conta disponíveis: o código 999 já está em uso !"));
            // The requery and moveFirst above have already moved the recordset, so the boxes are
            // refilled to match the row it now stands on.
            Data1_Reposition();
            return;
        }
        setModo(ui::Modo::Novo);
        for (QLineEdit *c : {static_cast<QLineEdit *>(m_txtCodigo), m_txtNome, static_cast<QLineEdit *>(m_txtBanco),
                             m_txtAgencia, m_txtConta, m_txtNomeBanco, m_txtNomeAgencia})
            c->clear();
        m_cboConta->setCurrentIndex(-1);
        m_cboConta->setEditText(QString());
        m_txtAnotacoes->clear();
        m_txtCodigo->setText(*codigo);
        m_txtNome->setFocus();
    });
}

// As with cmdNovo_Click, the second click saves. The recordset stays on the row being altered,
// with the navigator disabled, so Grava edits that same row.
void frmContasTipos::cmdAlterar_Click()
{
    if (modo() == ui::Modo::Alteracao) {
        trata(QStringLiteral("cmdAlterar_Click"), [&] { Grava(); });
        return;
    }
    trata(QStringLiteral("cmdAlterar_Click"), [&] {
        if (!pode(QStringLiteral("A"))) return;
        if (!haLinhaPara(m_Data1->recordCount() != 0, !m_Data1->bof() && !m_Data1->eof(),
                         QStringLiteral("Não há nenhum registro de conta cadastrada!"),
                         QStringLiteral("Selecione o registro de conta que deseja alterar!")))
            return;
        setModo(ui::Modo::Alteracao);
        m_txtNome->setFocus();
    });
}

// Reached from both entry buttons and from gravaEdicao. It returns false on a missing permission
// or a blank name, before the recordset is touched, and the mode stays as it was so the user can
// go on typing.
bool frmContasTipos::Grava()
{
    const bool novo = modo() == ui::Modo::Novo;
    if (!pode(novo ? QStringLiteral("C") : QStringLiteral("A"))) return false;
    // The boxes' own upper-casing, for a save reached without leaving them.
    for (QLineEdit *c : {m_txtNome, static_cast<QLineEdit *>(m_txtBanco), m_txtAgencia, m_txtConta,
                         m_txtNomeBanco, m_txtNomeAgencia})
        c->setText(c->text().toUpper());
    if (m_txtNome->text().trimmed().isEmpty()) {
        corrige(m_txtNome, QStringLiteral("Digite o nome da conta !"), ui::Icon::Information);
        return false;
    }
    const ui::Ampulheta ampulheta;
    const QString codigo = m_txtCodigo->text();
    if (novo)
        m_Data1->addNew();
    else
        m_Data1->edit();
    const auto grava = [&](const char *coluna, const QString &valor) {
        m_Data1->setValue(QString::fromLatin1(coluna), valor);
    };
    // The code is written only for a new row. It is the key by which movements are looked up, as
    // in LeTotais, so an alteration must leave it alone.
    if (novo) grava("CODIGO", codigo);
    grava("NOME", m_txtNome->text());
    grava("TIPO", m_cboConta->currentText());
    grava("BANCO", m_txtBanco->text());
    grava("AGENCIA", m_txtAgencia->text());
    grava("CONTA", m_txtConta->text());
    grava("NOMEBANCO", m_txtNomeBanco->text());
    grava("NOMEAGENCIA", m_txtNomeAgencia->text());
    grava("OBSERVACOES", m_txtAnotacoes->toPlainText());
    try {
        m_Data1->update();
    } catch (...) {
        // The entry stays open with what was typed; the refusal goes to the error report.
        m_Data1->cancelUpdate();
        throw;
    }
    // Has to precede Data1_Reposition: while the mode is still Novo, Totais returns at once and
    // the stored account would appear without its own figures. It also comes after update, so a
    // failed save never leaves the entry mode.
    setModo(ui::Modo::Consulta);
    if (novo) {
        m_Data1->requery();
        // The requery loses the position, so the new account is found again by its code, wherever
        // the chosen order has placed it.
        m_Data1->findFirst(QStringLiteral("Codigo = ?"), {codigo});
        m_cmdNovo->setFocus();
    } else {
        m_cmdAlterar->setFocus();
    }
    Data1_Reposition();
    return true;
}

// gravou starts as false and is set only when Grava returns, so a save interrupted by an exception
// counts as not stored.
bool frmContasTipos::gravaEdicao()
{
    bool gravou = false;
    trata(QStringLiteral("Form_Unload"), [&] { gravou = Grava(); });
    return gravou;
}

// No pending addNew or edit needs cancelling, since Grava begins and ends them itself. After an
// abandoned Novo the first row appears, because cmdNovo_Click moved there before opening the
// entry.
void frmContasTipos::abandonaEdicao()
{
    ui::Janela::abandonaEdicao();
    Data1_Reposition();
    m_cmdFechar->setFocus();
}

// The order is needed: the navigator holds a plain pointer to the recordset, so it lets go before
// the recordset is destroyed, and the recordset, built on m_banco, goes before the database is
// closed.
void frmContasTipos::fecha()
{
    m_navegador->setRecordset(nullptr);
    m_Data1.reset();
    m_banco.close();
    ui::Janela::fecha();
}

void frmContasTipos::cmdFechar_Click()
{
    trata(QStringLiteral("cmdFechar_Click"), [&] { fechaOuAbandona(); });
}

void frmContasTipos::cmdExcluir_Click()
{
    trata(QStringLiteral("cmdExcluir_Click"), [&] {
        if (!pode(QStringLiteral("E"))) return;
        if (!haLinhaPara(m_Data1->recordCount() != 0, !m_Data1->bof() && !m_Data1->eof(),
                         QStringLiteral("Não há regisrto de conta cadastrada para que possa ser excluído!"),
                         QStringLiteral("Selecione qual o registro de conta deseja excluir!")))
            return;
        // Code and name are read while the row still exists; the confirmation shows both, for
        // example "012 - CAIXA", and ExcluiConta works by the code.
        const QString codigo = texto(m_Data1->value(QStringLiteral("CODIGO")));
        const QString nome = texto(m_Data1->value(QStringLiteral("NOME")));
        if (confirma(QStringLiteral("Confirma a exclusão da conta ") + codigo + QStringLiteral(" - ") + nome +
                     QStringLiteral(" e todos os seus registros dependentes ?"))) {
            const ui::Ampulheta ampulheta;
            contas::ExcluiConta(*m_Data1, codigo);
            m_Data1->requery();
            m_Data1->moveFirst();
            Data1_Reposition();
        }
        m_cmdExcluir->setFocus();
    });
}

// The dialog answers through the global Tessar::RetornoBusca. It is compared with NadaEscolhido
// first, so that a cancelled search is not used as a condition; when no row matches, the boxes are
// not refilled.
void frmContasTipos::cmdBuscar_Click()
{
    trata(QStringLiteral("cmdBuscar_Click"), [&] {
        busca::Prepara({{QStringLiteral("Conta"), QStringLiteral("Nome"), QStringLiteral("50")},
                        {QStringLiteral("Código"), QStringLiteral("Codigo"), QStringLiteral("3")}},
                       QStringLiteral("Contas_Tipos"));
        busca::Abre()(this);
        // The answer is the dialog's condition on the code, its apostrophes doubled.
        if (Tessar::RetornoBusca != Tessar::NadaEscolhido && m_Data1->findFirst(Tessar::RetornoBusca))
            Data1_Reposition();
        m_cmdBuscar->setFocus();
    });
}

// The function keys handled here are consumed even when the mode makes them do nothing. F2 saves
// an open entry through the same handlers as the buttons; the others act only outside an entry.
void frmContasTipos::keyPressEvent(QKeyEvent *event)
{
    const bool consulta = !emEdicao();
    switch (event->key()) {
    case Qt::Key_F2:
        if (modo() == ui::Modo::Novo && m_cmdNovo->isEnabled())
            cmdNovo_Click();
        else if (modo() == ui::Modo::Alteracao && m_cmdAlterar->isEnabled())
            cmdAlterar_Click();
        return;
    case Qt::Key_Insert:
        // The test of the mode matters: in Novo the same call to cmdNovo_Click would save the
        // entry instead of opening one.
        if (consulta) cmdNovo_Click();
        return;
    case Qt::Key_F9:
    case Qt::Key_F12:
        if (consulta)
            trata(QStringLiteral("Form_KeyDown"), [&] {
                const ui::Ampulheta ampulheta;
                m_Data1->requery();
                if (event->key() == Qt::Key_F9)
                    m_Data1->moveFirst();
                else
                    m_Data1->moveLast();
                Data1_Reposition();
            });
        return;
    case Qt::Key_F10:
        // No refill is needed here, unlike F9 and F12: the move goes through the navigator, whose
        // reposicionado signal leads to Data1_Reposition.
        if (consulta) m_navegador->anterior();
        return;
    case Qt::Key_F11:
        if (consulta) m_navegador->proximo();
        return;
    default:
        ui::Janela::keyPressEvent(event);
    }
}
