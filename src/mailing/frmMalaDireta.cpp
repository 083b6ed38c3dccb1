/*
 * Runs the mailing-list window, where rows of one record set, m_Data1, are browsed, edited,
 * filtered, searched and printed. The mode decides what the shared buttons do: in Consulta,
 * cmdNovo_Click and cmdAlterar_Click open an entry; in its own mode each checks the boxes and
 * saves through gravaEntrada. cmdFechar_Click likewise closes the window or cancels the entry.
 * Rows reach the boxes through mostraRegistro and go back through gravaCaixas, so a new field
 * belongs in both. Code that moves the record set must call mostraRegistro afterwards, or the
 * boxes keep showing the earlier row.
 */
#include "mailing/frmMalaDireta.h"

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

#include "platform/db/Recordset.h"
#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/Leitura.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/Navegador.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Relatorio.h"
#include "shell/services/Tessar.h"
#include "shell/services/frmBusca.h"
#include "mailing/FonteAberta.h"
#include "mailing/MalaDireta.h"
#include "mailing/frmFiltroMala.h"

namespace
{

// Shared by the box's limit, its leaving step and the save, which have to agree.
constexpr int LarguraClassificacao = 20;

QLineEdit *caixa(QWidget *pai, const char *nome, int largura)
{
    // The parent owns the box. Names are UTF-8 because some carry accents, and the length limit
    // applies to text set by code as well as to typing.
    auto *c = new QLineEdit(pai);
    c->setObjectName(QString::fromUtf8(nome));
    c->setMaxLength(largura);
    return c;
}

} // namespace

frmMalaDireta::frmMalaDireta(QWidget *parent) : ui::Janela(QStringLiteral("frmMalaDireta"), parent)
{
    setWindowTitle(QStringLiteral("Arquivo de Mala Direta"));
    ui::defineMoldura(this, ui::Moldura::Fixa);
    resize(ui::twipsToPixels(11910), ui::twipsToPixels(8175));

    m_Frame1 = new QGroupBox(this);
    m_Frame1->setObjectName(QStringLiteral("Frame1"));
    m_txtcodigo = caixa(m_Frame1, "txtcódigo", 4);
    ui::fundoCinza(m_txtcodigo);
    m_txtcodigo->setFixedWidth(ui::twipsToPixels(900));
    m_txtNome = caixa(m_Frame1, "txtNome", 50);
    m_cboclassif = new QComboBox(m_Frame1);
    m_cboclassif->setObjectName(QStringLiteral("cboclassif"));
    m_cboclassif->setEditable(true);
    // Without this, Enter on a typed text would add it to the drop-down list, which is meant to
    // hold what PreencherClassificacao reads from the table.
    m_cboclassif->setInsertPolicy(QComboBox::NoInsert);
    // Past 20 characters a typed key is dropped, as the column holds no more.
    m_cboclassif->lineEdit()->setMaxLength(LarguraClassificacao);
    m_txtendereco = caixa(m_Frame1, "txtendereço", 50);
    m_txtbairro = caixa(m_Frame1, "txtbairro", 30);
    m_txtcidade = caixa(m_Frame1, "txtcidade", 30);
    m_txtestado = caixa(m_Frame1, "txtestado", 2);
    m_txtestado->setFixedWidth(ui::twipsToPixels(600));
    // The postal code is stored as the mask shows it, with its hyphen; the labels print it so.
    m_txtcep = new ui::MaskedEdit(QStringLiteral("#####-###"), m_Frame1);
    m_txtcep->setObjectName(QStringLiteral("txtcep"));
    m_txtAc = caixa(m_Frame1, "txtAc", 50);
    m_Text1 = ui::caixaNotas(m_Frame1, QStringLiteral("Text1"));

    auto *grade = new QGridLayout(m_Frame1);
    using enum ui::Legenda;
    // With the legends above the boxes a line of fields takes two grid rows, so the starting rows
    // go 0, 2, 4, 6, 8. The optional third value is the number of columns a box spans; each line
    // adds up to four, here 1 + 2 + 1.
    ui::linhaDeCampos(grade, Acima, 0,
                      {{"Código", m_txtcodigo}, {"&Nome", m_txtNome, 2}, {"Classificação", m_cboclassif}});
    ui::linhaDeCampos(grade, Acima, 2, {{"Endereço", m_txtendereco, 3}, {"Bairro", m_txtbairro}});
    ui::linhaDeCampos(grade, Acima, 4,
                      {{"Cidade", m_txtcidade, 2}, {"Estado", m_txtestado}, {"CEP", m_txtcep}});
    ui::linhaDeCampos(grade, Acima, 6, {{"&A/C", m_txtAc, 4}});
    ui::linhaDeCampos(grade, Acima, 8, {{"Observações", m_Text1, 4}});
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);

    const ui::QuadroOrdem ordem =
        ui::quadroOrdem(this, QStringLiteral("Frame2"), QStringLiteral("&Código"), QStringLiteral("&Nome"));
    m_Frame2 = ordem.quadro;
    m_Option1 = ordem.opcao1;
    m_Option2 = ordem.opcao2;
    // palette() gives read-only access, so a copy is changed and set back.
    QPalette azul = ordem.legenda->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    ordem.legenda->setPalette(azul);

    m_navegador = new ui::Navegador(this);
    m_navegador->setObjectName(QStringLiteral("Data1"));
    m_navegador->setCaption(QStringLiteral("Data1"));
    // The navigator moves the record set by itself; this signal is what makes the boxes follow.
    connect(m_navegador, &ui::Navegador::reposicionado, this, &frmMalaDireta::mostraRegistro);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(m_navegador);
    // This call fills the button members, so whatever uses a button, such as legendasRegistro,
    // aplicaModo and the connections, has to come after it.
    for (QPushButton *b : ui::botoes(this, {{m_cmdNovo, "cmdNovo", "&Novo"},
                                            {m_cmdAlterar, "cmdAlterar", "&Alterar"},
                                            {m_cmdExcluir, "cmdExcluir", "&Excluir"},
                                            {m_cmdBuscar, "cmdBuscar", "&Buscar"},
                                            {m_cmdFiltro, "cmdFiltro", "&Filtrar"},
                                            {m_cmdrelatorio, "cmdrelatório", "&Relatório"},
                                            {m_chameleonButton1, "chameleonButton1", "&Todas Etiq."},
                                            {m_chameleonButton2, "chameleonButton2", "&Uma Etiq."},
                                            {m_cmdFechar, "cmdFechar", "&Fechar"}})) {
        b->setFixedSize(ui::twipsToPixels(975), ui::twipsToPixels(855));
        botoes->addWidget(b);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_Frame1, 1);
    layout->addWidget(m_Frame2);
    layout->addLayout(botoes);

    legendasRegistro(m_cmdNovo, m_cmdAlterar, m_cmdFechar);
    setBotaoCancelar(m_cmdFechar);
    // The close box during an entry drops the pending row, as "&Cancelar" answered Yes does.
    setFechoEmEdicao(ui::FechoEmEdicao::Fecha);
    // Puts the widgets into their browsing state. It touches the buttons, both frames and the
    // navigator, so all of them must exist by now.
    aplicaModo(ui::Modo::Consulta);

    // The code and the postal code are left out, as they hold no letters to raise.
    for (QLineEdit *c : {m_txtNome, m_txtAc, m_txtendereco, m_txtbairro, m_txtcidade, m_txtestado})
        maiusculasAoSair(c);
    maiusculasAoSair(m_Text1);
    // The classification has its own leaving step, because it is cut to the column's width as well
    // as raised to upper case.
    normalizaAoSair(m_cboclassif, [this] { cboclassif_LostFocus(); });
    ui::installEnterAsTab(this);
    ui::installKeyPreview(this, [this](QKeyEvent *tecla) { return Form_KeyDown(tecla); });

    connect(m_cmdNovo, &QPushButton::clicked, this, &frmMalaDireta::cmdNovo_Click);
    connect(m_cmdAlterar, &QPushButton::clicked, this, &frmMalaDireta::cmdAlterar_Click);
    connect(m_cmdExcluir, &QPushButton::clicked, this, &frmMalaDireta::cmdExcluir_Click);
    connect(m_cmdBuscar, &QPushButton::clicked, this, &frmMalaDireta::cmdBuscar_Click);
    connect(m_cmdFiltro, &QPushButton::clicked, this, &frmMalaDireta::cmdFiltro_Click);
    connect(m_cmdrelatorio, &QPushButton::clicked, this, &frmMalaDireta::cmdRelatorio_Click);
    connect(m_chameleonButton1, &QPushButton::clicked, this, &frmMalaDireta::chameleonButton1_Click);
    connect(m_chameleonButton2, &QPushButton::clicked, this, &frmMalaDireta::chameleonButton2_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &frmMalaDireta::cmdFechar_Click);
    // clicked is not emitted by setChecked, which is why carrega calls Option2_Click itself after
    // marking the option.
    connect(m_Option1, &QRadioButton::clicked, this, &frmMalaDireta::Option1_Click);
    connect(m_Option2, &QRadioButton::clicked, this, &frmMalaDireta::Option2_Click);
}

// Defined here, where db::Recordset is a complete type, as deleting the record set requires.
frmMalaDireta::~frmMalaDireta() = default;

void frmMalaDireta::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        m_banco = db::Database::open(Tessar::ArquivoDados());
        m_Data1 = std::make_unique<db::Recordset>(m_banco, mailing::SqlOriginal);
        // The navigator gets a plain pointer, so later changes of query go through setSource on
        // this same object instead of creating another.
        m_navegador->setRecordset(m_Data1.get());
        m_Option2->setChecked(true);
        // Replaces the base query just opened with the one in name order, then shows the first
        // row, so the list agrees with the marked option.
        Option2_Click();
    });
}

void frmMalaDireta::Form_Activate()
{
    trata(QStringLiteral("Form_Activate"), [&] {
        // Only the first activation moves the focus; otherwise coming back from another window
        // would pull it out of the box being filled in.
        if (primeiraAtivacao()) m_cmdNovo->setFocus();
    });
}

void frmMalaDireta::aplicaModo(ui::Modo modo)
{
    const bool consulta = modo == ui::Modo::Consulta;
    // During an entry only the button that started it stays enabled of these two, since it now
    // saves. In Novo that is cmdNovo, in Alteracao cmdAlterar.
    m_cmdNovo->setEnabled(modo != ui::Modo::Alteracao);
    m_cmdAlterar->setEnabled(modo != ui::Modo::Novo);
    // These belong to browsing only: several of them move or reload the record set, which must not
    // happen while a row is pending. The casts give the list a single element type, without which
    // the loop would not compile.
    for (QWidget *w : {static_cast<QWidget *>(m_cmdExcluir), static_cast<QWidget *>(m_cmdBuscar),
                       static_cast<QWidget *>(m_cmdFiltro), static_cast<QWidget *>(m_cmdrelatorio),
                       static_cast<QWidget *>(m_chameleonButton1), static_cast<QWidget *>(m_chameleonButton2),
                       static_cast<QWidget *>(m_Frame2), static_cast<QWidget *>(m_navegador)})
        w->setEnabled(consulta);
    ui::somenteLeitura(m_Frame1, consulta);
}

bool frmMalaDireta::haRegistro() const
{
    // The pointer is tested first because there is no record set when the load failed before
    // creating it.
    return m_Data1 && m_Data1->hasCurrentRow();
}

void frmMalaDireta::limpaCaixas()
{
    for (QLineEdit *c : {m_txtcodigo, m_txtNome, m_txtendereco, m_txtbairro, m_txtcidade, m_txtestado, m_txtAc})
        c->clear();
    // Only the typed text is emptied. clear() would also remove the drop-down entries, which
    // cmdNovo_Click fills just before calling this.
    m_cboclassif->setEditText(QString());
    m_txtcep->clear();
    m_Text1->clear();
}

void frmMalaDireta::mostraRegistro()
{
    // Covers an empty list, a position at either end and a window without a record set; the boxes
    // then go blank instead of keeping the last row.
    if (!haRegistro()) return limpaCaixas();
    auto texto = [this](const char *campo) { return m_Data1->value(QString::fromUtf8(campo)).toString(); };
    m_txtcodigo->setText(texto("CÓDIGO"));
    m_txtNome->setText(texto("NOME"));
    // Set as text, not chosen by index, so a classification missing from the drop-down list still
    // shows.
    m_cboclassif->setEditText(texto("CLASSIFICAÇÃO"));
    m_txtendereco->setText(texto("ENDERECO"));
    m_txtbairro->setText(texto("BAIRRO"));
    m_txtcidade->setText(texto("CIDADE"));
    m_txtestado->setText(texto("ESTADO"));
    m_txtcep->setText(texto("CEP"));
    m_txtAc->setText(texto("AC"));
    m_Text1->setPlainText(texto("OBS"));
}

void frmMalaDireta::gravaCaixas()
{
    // Needs a row opened by addNew or edit; the values are pending until update.
    auto grava = [this](const char *campo, const QString &valor) { m_Data1->setValue(QString::fromUtf8(campo), valor); };
    grava("CÓDIGO", m_txtcodigo->text());
    grava("NOME", m_txtNome->text());
    // Cut once more so that the save does not depend on the box's limit or on its leaving step
    // having run.
    grava("CLASSIFICAÇÃO", m_cboclassif->currentText().left(LarguraClassificacao));
    grava("ENDERECO", m_txtendereco->text());
    grava("BAIRRO", m_txtbairro->text());
    grava("CIDADE", m_txtcidade->text());
    grava("ESTADO", m_txtestado->text());
    grava("CEP", m_txtcep->text());
    grava("AC", m_txtAc->text());
    grava("OBS", m_Text1->toPlainText());
}

void frmMalaDireta::gravaEntrada(QWidget *foco)
{
    // A row the engine refuses stays pending, the window in its entry.
    gravaCaixas();
    m_Data1->update();
    // Reached only when update did not throw. Changing the mode earlier would show the browsing
    // state over an unsaved row.
    setModo(ui::Modo::Consulta);
    // The boxes are filled again from the record set, so they show the row as it now stands there
    // and not as typed.
    mostraRegistro();
    foco->setFocus();
}

void frmMalaDireta::mudaFonte(const QString &fonte)
{
    // Each source is a complete query built on the base one, so choosing an order drops the filter
    // clause, and filtering drops the order clause.
    mailing::Aberta(m_Data1).setSource(fonte);
    m_Data1->moveFirst();
    mostraRegistro();
}

void frmMalaDireta::PreencherClassificacao()
{
    trata(QStringLiteral("PreencherClassificação"), [&] {
        // clear() also empties the typed text, and filling an empty combo box selects its first
        // item. The text is therefore kept aside and put back last.
        const QString digitado = m_cboclassif->currentText();
        m_cboclassif->clear();
        m_cboclassif->addItems(mailing::Classificacoes(m_banco));
        m_cboclassif->setEditText(digitado);
    });
}

void frmMalaDireta::cboclassif_LostFocus()
{
    trata(QStringLiteral("cboclassif_LostFocus"), [&] {
        m_cboclassif->setEditText(m_cboclassif->currentText().left(LarguraClassificacao).toUpper());
    });
}

bool frmMalaDireta::Form_KeyDown(QKeyEvent *tecla)
{
    // The result tells the key preview whether the key belongs to the window. Keys pressed with a
    // modifier do not.
    if (tecla->modifiers() != Qt::NoModifier) return false;
    const int k = tecla->key();
    // F2, F3 and F5 to F8 count as taken even when their button is disabled. F4 is left to the
    // combo box, which opens its list with it.
    if (k != Qt::Key_F2 && k != Qt::Key_F3 && (k < Qt::Key_F5 || k > Qt::Key_F8)) return false;
    trata(QStringLiteral("Form_KeyDown"), [&] {
        switch (k) {
        case Qt::Key_F2:
            // F2 is the save key: it repeats the button that started the entry and does nothing
            // while browsing.
            if (modo() == ui::Modo::Novo && m_cmdNovo->isEnabled())
                cmdNovo_Click();
            else if (modo() == ui::Modo::Alteracao && m_cmdAlterar->isEnabled())
                cmdAlterar_Click();
            break;
        case Qt::Key_F3:
            // No test of the mode is needed, as aplicaModo enables this button only in Consulta;
            // the same holds for F7 and F8.
            if (m_cmdBuscar->isEnabled()) cmdBuscar_Click();
            break;
        case Qt::Key_F5:
            // The enabled test alone is not enough: cmdNovo stays enabled in Novo, where the
            // handler would save. The mode test keeps F5 for starting an entry, and F6 has it for
            // the same reason.
            if (modo() == ui::Modo::Consulta && m_cmdNovo->isEnabled()) cmdNovo_Click();
            break;
        case Qt::Key_F6:
            if (modo() == ui::Modo::Consulta && m_cmdAlterar->isEnabled()) cmdAlterar_Click();
            break;
        case Qt::Key_F7:
            if (m_cmdExcluir->isEnabled()) cmdExcluir_Click();
            break;
        case Qt::Key_F8:
            if (m_cmdrelatorio->isEnabled()) cmdRelatorio_Click();
            break;
        }
    });
    return true;
}

void frmMalaDireta::cmdNovo_Click()
{
    ui::Ampulheta ampulheta;
    trata(QStringLiteral("cmdNovo_Click"), [&] {
        mailing::Aberta(m_Data1);
        if (modo() == ui::Modo::Consulta) {
            // Asked before anything changes, so running out of codes leaves the window browsing
            // with its row still shown.
            const std::optional<QString> codigo = mailing::ProximoCodigoMala(m_banco);
            if (!codigo) {
                informa(mailing::MsgSemCodigoMala);
                return;
            }
            PreencherClassificacao();
            setModo(ui::Modo::Novo);
            m_Data1->addNew();
            limpaCaixas();
            // Comes after limpaCaixas, which empties the code box too.
            m_txtcodigo->setText(*codigo);
            m_txtNome->setFocus();
            return;
        }
        // Only Novo gets this far, the button being disabled in Alteracao, so this press means
        // save. A failed check leaves the row pending and the boxes open for correction.
        if (m_txtNome->text().trimmed().isEmpty())
            return corrige(m_txtNome, QStringLiteral("Digite o nome do solicitante!"), ui::Icon::Information);
        if (m_cboclassif->currentText().trimmed().isEmpty())
            return corrige(m_cboclassif, QStringLiteral("Digite a classificação do solicitante!"), ui::Icon::Information);
        gravaEntrada(m_cmdNovo);
    });
}

void frmMalaDireta::cmdAlterar_Click()
{
    ui::Ampulheta ampulheta;
    trata(QStringLiteral("cmdAlterar_Click"), [&] {
        mailing::Aberta(m_Data1);
        if (modo() == ui::Modo::Consulta) {
            PreencherClassificacao();
            // Two facts choose between two messages: the first text is for a list with no rows,
            // the second for a list with rows but none current.
            if (!haLinhaPara(
                    m_Data1->recordCount() != 0, haRegistro(),
                    QStringLiteral("Não há nenhum registro de cliente cadastrado para que você possa "
                                   "alterar seus dados!"),
                    QStringLiteral("Escolha de qual cliente deseja alterar os dados cadastrais!")))
                return;
            setModo(ui::Modo::Alteracao);
            // Opens the current row for changes, which stay pending until gravaEntrada saves them
            // or cmdFechar_Click or fecha drops them.
            m_Data1->edit();
            const QString classificacao = m_Data1->value(QStringLiteral("CLASSIFICAÇÃO")).toString();
            // A classification made only of blanks is shown as empty, so typing does not start
            // behind invisible characters.
            m_cboclassif->setEditText(classificacao.trimmed().isEmpty() ? QString() : classificacao);
            m_txtNome->setFocus();
            return;
        }
        // Only the name is checked here, unlike for a new row, so a row stored without a
        // classification can still be altered.
        if (m_txtNome->text().trimmed().isEmpty())
            return corrige(m_txtNome, QStringLiteral("Digite o nome do cliente!"), ui::Icon::Information);
        gravaEntrada(m_cmdAlterar);
    });
}

void frmMalaDireta::cmdFechar_Click()
{
    ui::Ampulheta ampulheta;
    trata(QStringLiteral("cmdFechar_Click"), [&] {
        // While browsing, the button closes the window. During an entry it cancels, and the window
        // stays open whatever the answer.
        if (!emEdicao()) return QDialog::reject();
        if (!confirmaCancelar()) return;
        // The pending row has to be dropped before mostraRegistro runs, so that the boxes are
        // filled from the stored row and not from the abandoned one.
        m_Data1->cancelUpdate();
        setModo(ui::Modo::Consulta);
        mostraRegistro();
        m_cmdFechar->setFocus();
    });
}

void frmMalaDireta::fecha()
{
    trata(QStringLiteral("Form_Unload"), [&] {
        // Closing is possible with no record set or with nothing pending, so both are tested
        // before cancelling.
        if (m_Data1 && m_Data1->editing()) m_Data1->cancelUpdate();
    });
    // These steps stand outside the trapped block, so the window still closes after an error in
    // cancelling has been trapped.
    setModo(ui::Modo::Consulta);
    QDialog::reject();
}

void frmMalaDireta::cmdExcluir_Click()
{
    ui::Ampulheta ampulheta;
    trata(QStringLiteral("cmdExcluir_Click"), [&] {
        mailing::Aberta(m_Data1);
        if (!haLinhaPara(
                m_Data1->recordCount() != 0, haRegistro(),
                QStringLiteral("Não há nenhum registro de cliente cadastrado para que possa ser excluído!"),
                QStringLiteral("Selecione qual cliente deseja excluir!")))
            return;
        if (ui::msgBox(QStringLiteral("Confirma a exclusão deste registro"), ui::Buttons::YesNo,
                       ui::Icon::Question, QStringLiteral("Exclusão"), 1, this) == ui::Answer::Yes) {
            m_Data1->deleteCurrent();
            // A deleted row can remain in the record set, marked as deleted, until it is read
            // again. After that the first row becomes current; if the last one was deleted,
            // mostraRegistro blanks the boxes.
            m_Data1->requery();
            m_Data1->moveFirst();
            mostraRegistro();
        }
        // The focus returns to the button whether the answer was Yes or No.
        m_cmdExcluir->setFocus();
    });
}

void frmMalaDireta::cmdBuscar_Click()
{
    trata(QStringLiteral("cmdBuscar_Click"), [&] {
        mailing::Aberta(m_Data1);
        // Prepara has to run before Abre, as it names the searchable columns and the table. Abre
        // returns a callable, which is then run with this window as its argument.
        busca::Prepara({{QStringLiteral("Nome"), QStringLiteral("NOME"), QStringLiteral("50")},
                        {QStringLiteral("Código"), QStringLiteral("CÓDIGO"), QStringLiteral("4")}},
                       QStringLiteral("MALADIRETA"));
        // The marker for "nothing chosen" is tested first so that it is never used as a search
        // condition. The boxes are refreshed only when a row was found.
        busca::Abre()(this);
        // The answer is the dialog's condition on the chosen code, its value quoted by the dialog.
        if (Tessar::RetornoBusca != Tessar::NadaEscolhido && m_Data1->findFirst(Tessar::RetornoBusca))
            mostraRegistro();
        m_cmdBuscar->setFocus();
    });
}

void frmMalaDireta::Option1_Click()
{
    trata(QStringLiteral("Option1_Click"), [&] { mudaFonte(mailing::FonteOrdenada(mailing::Ordem::Codigo)); });
}

void frmMalaDireta::Option2_Click()
{
    trata(QStringLiteral("Option2_Click"), [&] { mudaFonte(mailing::FonteOrdenada(mailing::Ordem::Nome)); });
}

void frmMalaDireta::cmdFiltro_Click()
{
    trata(QStringLiteral("cmdFiltro_Click"), [&] {
        {
            // The inner block destroys the dialog before the source changes; its choice survives
            // in the static members.
            frmFiltroMala filtro(this);
            filtro.exec();
        }
        // The result of exec is not needed: after a cancel Ativo is false, which gives the whole
        // table.
        mudaFonte(mailing::FonteFiltrada(frmFiltroMala::Ativo, frmFiltroMala::classif));
    });
}

void frmMalaDireta::cmdRelatorio_Click()
{
    ui::Ampulheta ampulheta;
    trata(QStringLiteral("cmdRelatório_Click"), [&] {
        m_rpt.setSelectionFormula(mailing::FormulaRelatorio(frmFiltroMala::Ativo, m_cboclassif->currentText()));
        // The "+" asks for ascending order, so the report is sorted by name whichever order the
        // list is in.
        m_rpt.setSortField(0, QStringLiteral("+{MALADIRETA.NOME}"));
        Tessar::ExibeRelatorioDaJanela(m_rpt, this, windowTitle(), QStringLiteral("mal001.rpt"));
    });
}

// The opening both label printings share: the question, then under the hourglass, which stays up
// to the end of the printing, the check that there is something to print.
void frmMalaDireta::imprimeEtiquetas(const QString &pergunta, const std::function<QString()> &texto)
{
    mailing::Aberta(m_Data1);
    if (ui::msgBox(pergunta, ui::Buttons::YesNo, ui::Icon::Question, {}, 1, this) != ui::Answer::Yes) return;
    ui::Ampulheta ampulheta;
    if (m_Data1->recordCount() == 0) {
        informa(QStringLiteral("Não há nenhum registro para poder ser impresso!"));
        return;
    }
    // The text is built only now, after the Yes and the row count, so a refusal neither reads
    // labels nor moves the record set.
    mailing::ImprimeEtiquetas(Tessar::PastaDados, texto());
}

void frmMalaDireta::chameleonButton1_Click()
{
    trata(QStringLiteral("chameleonButton1_Click"), [&] {
        imprimeEtiquetas(QStringLiteral("Confirma a impressão de todos os registros filtrados?"), [&] {
            const QString texto = mailing::Etiquetas(*m_Data1);
            // Etiquetas leaves the position alone, so the move to the first row is made here,
            // after the text is complete, and the boxes follow it.
            m_Data1->moveFirst();
            mostraRegistro();
            return texto;
        });
    });
}

void frmMalaDireta::chameleonButton2_Click()
{
    trata(QStringLiteral("chameleonButton2_Click"), [&] {
        imprimeEtiquetas(QStringLiteral("Confirma a impressão do registro selecionado?"), [&] {
            // Without a current row the engine's error goes to the reporter and nothing is written.
            m_Data1->value(QStringLiteral("NOME"));
            // DestinatarioAtual goes by position and does not itself check that a row is current,
            // so the read above has to come first.
            return mailing::Etiqueta(mailing::DestinatarioAtual(*m_Data1));
        });
    });
}
