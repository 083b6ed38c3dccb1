/*
 * Runs a modal search over one table and hands the chosen row back as an SQL condition, all
 * through the globals of Tessar. The expected order is busca::Prepara, which fills the request,
 * then the function behind Abre(), then ValorRetorno on Tessar::RetornoBusca. Inside the dialog,
 * carrega lists the whole table, and a keyword search or a click on a column heading replaces that
 * statement through abreFonte, with AtzGrid laying the columns out again. Choosing a row writes
 * the answer before the dialog closes; closing clears the request's entries and stores the match
 * mode for the table. Entries count from 1, while grid columns and the array count from 0.
 */
#include "shell/services/frmBusca.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/db/Currency.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/os/Os.h"
#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Grade.h"
#include "platform/widgets/Trap.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Documentos.h"
#include "shell/services/Rotinas.h"
#include "shell/services/TrataErro.h"

namespace
{

// Entries in use: never more than the twelve the request holds.
int numEntradas()
{
    // NumCamposBusca is a global that other code can write, so a negative count is read as 0 and
    // one above twelve as 12; loops over the entries then stay inside the array.
    return std::clamp(int(Tessar::NumCamposBusca), 0, Tessar::MaxCamposBusca);
}

// k is 1-based. An index outside 1 to 12 makes at() throw std::out_of_range; 0 does too, because k
// - 1 wraps to a huge size_t.
const Tessar::CampoBusca &entrada(int k)
{
    return Tessar::CamposBusca.at(size_t(k - 1));
}

[[noreturn]] void tiposIncompativeis()
{
    throw Tessar::ErroExecucao(13, QStringLiteral("Tipos incompatíveis"));
}

// Blanks around the number are accepted, but the rest must be a whole number: " 8 " gives 8, while
// "" and "8,5" give nullopt.
std::optional<int> inteiro(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

} // namespace

namespace busca
{

// The columns keep the order of the entries, and AtzGrid relies on it to match grid column k with
// entry k + 1. The first entry also gives the initial sort.
QString InstrucaoInicial()
{
    QStringList campos;
    for (int k = 1; k <= numEntradas(); ++k)
        campos << entrada(k).Campo.toUpper();
    const QString primeiro = numEntradas() > 0 ? entrada(1).Campo : QString();
    return (QStringLiteral("Select ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" From ") +
            Tessar::TabelaBusca + QStringLiteral(" Order By ") + primeiro)
        .toUpper();
}

// With entries Nome and Codigo on CLIENTES, criterion 1, keyword "silva" and qualquerParte true,
// the statement is "Select Nome, Codigo From CLIENTES WHERE Nome like ? Order By Nome" and the
// bound value "*SILVA*". With qualquerParte false the value is "SILVA*". A numeric criterion
// ignores qualquerParte and binds nothing.
Instrucao InstrucaoBusca(int criterio, const QString &palavraChave, bool qualquerParte)
{
    QStringList campos;
    for (int k = 1; k <= numEntradas(); ++k)
        campos << entrada(k).Campo;
    // An empty criterion list yields criterion 0, which ends here as error 13 rather than as an
    // out_of_range from entrada.
    if (criterio < 1 || criterio > numEntradas()) tiposIncompativeis();
    const Tessar::CampoBusca &c = entrada(criterio);
    const QString k = palavraChave.toUpper();
    Instrucao i;
    i.sql = QStringLiteral("Select ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" From ") +
            Tessar::TabelaBusca + QStringLiteral(" WHERE ") + c.Campo;
    if (c.Numerico) {
        // The keyword is parsed first and written back by ValorSQL, so the user's own text never
        // enters the statement.
        const std::optional<db::Currency> valor = db::Currency::fromText(k);
        if (!valor) tiposIncompativeis();
        i.sql += QStringLiteral(" = ") + Tessar::ValorSQL(*valor);
    } else {
        // The keyword is bound, never pasted: O'HARA is a pattern like any other.
        i.sql += QStringLiteral(" like ?");
        i.parametros << (qualquerParte ? QStringLiteral("*") + k + QStringLiteral("*")
                                       : k + QStringLiteral("*"));
    }
    i.sql += QStringLiteral(" Order By ") + c.Campo;
    return i;
}

// Cutting at the last ORDER BY keeps the WHERE part and its "?" marks, so the old bound values
// still fit. The blank before the clause survives the cut; when there is no clause, one is added.
// "SELECT NOME, CODIGO FROM CLIENTES ORDER BY NOME" with Codigo becomes "SELECT NOME, CODIGO FROM
// CLIENTES ORDER BY Codigo".
QString Reordena(const QString &instrucao, const QString &campo)
{
    const qsizetype onde = instrucao.lastIndexOf(QStringLiteral("ORDER BY"), -1, Qt::CaseInsensitive);
    const QString base = onde < 0 ? instrucao + QLatin1Char(' ') : instrucao.left(onde);
    return base + QStringLiteral("ORDER BY ") + campo;
}

std::optional<int> LarguraColuna(const QString &tamanho)
{
    if (tamanho.trimmed().isEmpty()) return 10;
    const std::optional<int> w = inteiro(tamanho);
    if (!w) return std::nullopt;
    // The cap sets in above 40 but gives 35, so "40" yields 40 and "41" yields 35.
    return *w > 40 ? 35 : *w;
}

// Numeric entries take the raw value and text entries the text shown in the grid. Tamanho is
// checked first for both kinds, so a numeric entry also needs a whole number there, although its
// value is not cut.
QString Resposta(const Tessar::CampoBusca &chave, const QVariant &valor, const QString &textoMostrado)
{
    const std::optional<int> tamanho = inteiro(chave.Tamanho);
    if (!tamanho) tiposIncompativeis();
    if (chave.Numerico) {
        // A number goes whole and in the SQL form: cut to a width, or in the grid's "1.234,5",
        // it would name another row or no row at all.
        bool ok = false;
        const double n = valor.toDouble(&ok);
        // A null value of a numeric type can convert to 0 with ok set, so it is tested apart;
        // otherwise the answer would point at key 0.
        if (!ok || !valor.isValid() || valor.isNull()) tiposIncompativeis();
        // Up to 15 significant digits with a point as decimal mark, whatever the locale: 1234.5 is
        // written as 1234.5.
        return chave.Campo + QStringLiteral(" = ") + QString::number(n, 'g', 15);
    }
    // The layer's quoting keeps the condition whole for the caller's find: D'ÁVILA.
    return chave.Campo + QStringLiteral(" = ") + db::quote(textoMostrado.left(std::max(*tamanho, 0)));
}

// A request with several entries must therefore put its key column second, as in Nome, Codigo.
int EntradaChave()
{
    return numEntradas() == 1 ? 1 : 2;
}

// The name depends on the table alone, so all searches on one table share one remembered mode.
QString ArquivoModo(const QString &tabela)
{
    return os::pathNoCase(os::programFolder(),
                          QStringLiteral("p") + Tessar::DAC(tabela) + QStringLiteral(".cfg"));
}

bool LeModoQualquerParte(const QString &tabela)
{
    QFile arquivo(ArquivoModo(tabela));
    if (!arquivo.exists()) return true;
    // A file that cannot be read counts as none: the mode is only a convenience.
    if (!arquivo.open(QIODevice::ReadOnly)) return true;
    const QByteArray conteudo = arquivo.readAll();
    // The first line ends at whichever of CR or LF comes first, so "L\r\n", "L\n" and a bare "L"
    // all read as "L". The comparison is case-sensitive.
    qsizetype fim = conteudo.size();
    for (char c : {'\r', '\n'}) {
        const qsizetype p = conteudo.indexOf(c);
        if (p >= 0 && p < fim) fim = p;
    }
    // An empty file counts as "L"; an empty first line of a longer file is just another text.
    return conteudo.isEmpty() || conteudo.left(fim) == "L";
}

bool GravaModo(const QString &tabela, bool qualquerParte)
{
    return os::writeFileAtomically(ArquivoModo(tabela), qualquerParte ? "L\r\n" : "E\r\n");
}

// Clearing first keeps entries of a longer earlier request from surviving behind the new ones. The
// answer is preset because cancelling the dialog writes none.
void Prepara(std::initializer_list<Tessar::CampoBusca> campos, const QString &tabela)
{
    Tessar::LimpaCamposBusca();
    int n = 0;
    for (const Tessar::CampoBusca &campo : campos)
        Tessar::CamposBusca[size_t(n++)] = campo;
    Tessar::NumCamposBusca = std::int16_t(n);
    Tessar::TabelaBusca = tabela;
    Tessar::BancoBusca = Tessar::ArquivoDados();
    Tessar::RetornoBusca = Tessar::NadaEscolhido;
}

// The reference leads to one static function object, so an assignment through it changes what
// every later call opens. The default builds a new dialog for each search and returns when it
// closes.
std::function<void(QWidget *)> &Abre()
{
    static std::function<void(QWidget *)> abre = [](QWidget *parent) {
        frmBusca dialogo(parent);
        dialogo.exec();
    };
    return abre;
}

// Taking the outermost apostrophes lets the value contain its own: "Nome = 'D''ÁVILA'" is cut to
// D''ÁVILA and then undoubled to D'ÁVILA.
QString ValorRetorno(const QString &retorno)
{
    if (retorno == Tessar::NadaEscolhido) return {};
    const qsizetype primeiro = retorno.indexOf(QLatin1Char('\''));
    const qsizetype ultimo = retorno.lastIndexOf(QLatin1Char('\''));
    // The answer doubles an apostrophe of the value for SQL; the value itself has it once.
    if (primeiro >= 0 && ultimo > primeiro)
        return retorno.mid(primeiro + 1, ultimo - primeiro - 1).replace(QStringLiteral("''"), QStringLiteral("'"));
    // A numeric entry's answer: "Codigo = 12".
    const qsizetype igual = retorno.indexOf(QLatin1Char('='));
    // An answer that reaches this point with an apostrophe has just one, so it is malformed and
    // gives an empty text, like one without "=".
    if (igual < 0 || primeiro >= 0) return {};
    return retorno.mid(igual + 1).trimmed();
}

} // namespace busca

// Builds and wires the widgets but runs no statement; the rows, the criterion list and the stored
// mode come with carrega. The widgets belong to their Qt parents, so the destructor does not
// delete them.
frmBusca::frmBusca(QWidget *parent)
    : ui::Janela(QStringLiteral("frmBusca"), parent)
{
    ui::defineMoldura(this, ui::Moldura::Fixa);
    setWindowTitle(QStringLiteral("Busca Rápida"));
    setModal(true);

    // The heading band with its icon and title.
    auto *faixa = new QFrame(this);
    faixa->setObjectName(QStringLiteral("Label1"));
    // Without this the band would not paint its own background and the white set below would not
    // show.
    faixa->setAutoFillBackground(true);
    QPalette branco = faixa->palette();
    branco.setColor(QPalette::Window, Qt::white);
    faixa->setPalette(branco);
    auto *Image1 = new QLabel(faixa);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(
        style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(ui::twipsToPixels(480)));
    auto *Label2 = new QLabel(QStringLiteral("Localização Avançada de Registros no Banco de Dados"), faixa);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont negrito = Label2->font();
    negrito.setBold(true);
    Label2->setFont(negrito);
    auto *cabecalho = new QHBoxLayout(faixa);
    cabecalho->addWidget(Image1);
    cabecalho->addWidget(Label2, 1);
    auto *Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    auto *quadroCriterio = new QGroupBox(QStringLiteral("&Critério"), this);
    m_Combo1 = new QComboBox(quadroCriterio);
    m_Combo1->setObjectName(QStringLiteral("Combo1"));
    m_Combo1->setEditable(false);
    (new QVBoxLayout(quadroCriterio))->addWidget(m_Combo1);

    auto *quadroPalavra = new QGroupBox(QStringLiteral("&Palavra-Chave"), this);
    m_Text1 = new QLineEdit(quadroPalavra);
    m_Text1->setObjectName(QStringLiteral("Text1"));
    // The same width Combo1_LostFocus gives to entries of 30 characters or more.
    m_Text1->setFixedWidth(ui::twipsToPixels(8015));
    auto *palavra = new QHBoxLayout(quadroPalavra);
    palavra->addWidget(m_Text1);
    palavra->addStretch();

    auto *quadroModo = new QGroupBox(QStringLiteral("Critério de Busca"), this);
    m_optLike = new QRadioButton(QStringLiteral("Qualquer Parte do Texto"), quadroModo);
    m_optLike->setObjectName(QStringLiteral("optLike"));
    m_optLike->setChecked(true);
    m_optExato = new QRadioButton(QStringLiteral("Iniciados com"), quadroModo);
    m_optExato->setObjectName(QStringLiteral("optExato"));
    auto *modo = new QHBoxLayout(quadroModo);
    modo->addWidget(m_optLike);
    modo->addWidget(m_optExato);
    modo->addStretch();

    // The model starts without rows and never owns its recordset; m_Data1 does, and abreFonte
    // keeps the two in step.
    m_modelo = new db::RecordsetModel(nullptr, this);
    m_List1 = new ui::Grade(this, QStringLiteral("List1"), m_modelo);
    // The list keeps its row numbers, Tab through its cells and its own colours.
    m_List1->verticalHeader()->show();
    m_List1->setTabKeyNavigation(true);
    m_List1->setAlternatingRowColors(false);
    m_List1->horizontalHeader()->setSectionsClickable(true);
    // Interactive sections accept the widths AtzGrid sets; stretched or content-sized ones would
    // override them.
    m_List1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    m_Command1 = new QPushButton(QStringLiteral("[F2]  &Selecionar"), this);
    m_Command1->setObjectName(QStringLiteral("Command1"));
    m_Command1->setToolTip(QStringLiteral("Selecionar o registro"));
    m_cmdOk = new QPushButton(QStringLiteral("[ENTER]  &Localizar"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdOk->setToolTip(QStringLiteral("Executar a busca"));
    m_cmdCancelar = new QPushButton(QStringLiteral("[ESC]  &Cancelar"), this);
    m_cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_cmdCancelar->setToolTip(QStringLiteral("Fechar esta tela"));

    auto *topo = new QHBoxLayout;
    topo->addWidget(quadroCriterio, 1);
    topo->addWidget(quadroPalavra);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(quadroModo, 1);
    botoes->addWidget(m_Command1);
    botoes->addWidget(m_cmdOk);
    botoes->addWidget(m_cmdCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(faixa);
    layout->addWidget(Line1);
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(6, 0, 6, 0);
    corpo->addLayout(topo);
    corpo->addLayout(botoes);
    corpo->addWidget(m_List1, 1);
    layout->addLayout(corpo, 1);
    // The size must be fixed before the centring below, which subtracts the centre of rect().
    setFixedSize(ui::twipsToPixels(11910), ui::twipsToPixels(8175));

    // Centred on the screen, not on the caller.
    if (QScreen *tela = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    // Key preview: the dialog sees the keys of its controls first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    setBotaoCancelar(m_cmdCancelar);
    normalizaAoSair(m_Text1, [this] { Text1_LostFocus(); });
    aoPerderFoco(m_Combo1, [this] { Combo1_LostFocus(); });
    // A numeric criterion's keyword takes the keys of its kind.
    filtraTeclas(m_Text1, [this](char16_t tecla) -> char16_t {
        // The criterion is read at each key, so choosing another one changes the accepted keys
        // without wiring the filter again.
        const int c = criterio();
        if (c < 1 || c > numEntradas() || !entrada(c).Numerico) return tecla;
        return Tessar::FiltroTecla(entrada(c).Moeda ? QStringLiteral("M") : QStringLiteral("N"))(tecla);
    });

    connect(m_cmdOk, &QPushButton::clicked, this, &frmBusca::cmdOK_Click);
    connect(m_Command1, &QPushButton::clicked, this, &frmBusca::Command1_Click);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmBusca::cmdCancelar_Click);
    connect(m_List1, &QTableView::doubleClicked, this, [this](const QModelIndex &) { List1_DblClick(); });
    connect(m_List1->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmBusca::List1_HeadClick);
}

frmBusca::~frmBusca()
{
    // Members are destroyed before the QObject base deletes its children, so m_Data1 goes while
    // the model still exists. Detaching it here keeps the model from pointing at a freed
    // recordset.
    m_modelo->setRecordset(nullptr);
}

QString frmBusca::DAC(const QVariant &texto)
{
    return Tessar::DAC(texto);
}

// An empty list has currentIndex -1 and gives 0, which the callers treat as no valid entry.
int frmBusca::criterio() const
{
    return m_Combo1->currentIndex() + 1;
}

// The request must be prepared before this runs. The source is opened before AtzGrid, which needs
// the model's columns. An error on the way skips the remaining steps, so the match mode then stays
// as the constructor set it.
void frmBusca::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        m_Combo1->clear();
        for (int k = 1; k <= numEntradas(); ++k)
            m_Combo1->addItem(entrada(k).Titulo);
        if (m_Combo1->count() > 0) m_Combo1->setCurrentIndex(0);
        m_banco = db::Database::open(Tessar::BancoBusca);
        abreFonte(busca::InstrucaoInicial(), {});
        AtzGrid();
        if (busca::LeModoQualquerParte(Tessar::TabelaBusca))
            m_optLike->setChecked(true);
        else
            m_optExato->setChecked(true);
    });
}

void frmBusca::Form_Activate()
{
    trata(QStringLiteral("Form_Activate"), [&] {
        // Only the first activation shifts the window; otherwise it would creep upwards each time
        // the user came back to it.
        if (primeiraAtivacao()) move(x(), y() - ui::twipsToPixels(240));
        m_Text1->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void frmBusca::abreFonte(const QString &sql, const QVariantList &parametros)
{
    // The new recordset is built in a local first: if this throws, the model, m_Data1 and the
    // stored statement all stay as they were.
    auto novo = std::make_unique<db::Recordset>(m_banco, sql, parametros);
    if (novo->recordCount() > 0) novo->moveFirst();
    // The model moves to the new recordset before the next line frees the old one; the other order
    // would leave it pointing at freed memory.
    m_modelo->setRecordset(novo.get());
    m_Data1 = std::move(novo);
    // Statement and values are stored as a pair, since a click on a heading runs them again with
    // another order.
    m_fonte = sql;
    m_parametros = parametros;
    if (m_modelo->rowCount() > 0) {
        m_List1->setCurrentIndex(m_modelo->index(0, 0));
        m_List1->scrollToTop();
    }
}

// Called after each abreFonte, because widths and captions have to be matched to the columns of
// the new recordset.
void frmBusca::AtzGrid()
{
    QStringList titulos;
    for (int k = 0; k < m_modelo->columnCount(); ++k) {
        if (k >= Tessar::MaxCamposBusca) break;
        const Tessar::CampoBusca &e = entrada(k + 1);
        const std::optional<int> w = busca::LarguraColuna(e.Tamanho);
        if (!w) break; // the layout ends here; later columns keep what they had
        // Each character counts as 150 twips: a Tamanho of "8" gives 1200, and "50", capped at 35,
        // gives 5250.
        m_List1->setColumnWidth(k, ui::twipsToPixels(150 * *w));
        titulos << e.Titulo;
    }
    m_modelo->setCaptions(titulos);
}

void frmBusca::cmdOK_Click()
{
    trata(QStringLiteral("cmdOK_Click"), [&] {
        const ui::Ampulheta ampulheta;
        // A keyword that is refused throws here, before abreFonte, so the grid keeps the previous
        // rows.
        const busca::Instrucao i = busca::InstrucaoBusca(criterio(), m_Text1->text(), m_optLike->isChecked());
        abreFonte(i.sql, i.parametros);
        AtzGrid();
        if (m_List1->isEnabled()) m_List1->setFocus(Qt::OtherFocusReason);
    });
}

// Sorts the last statement that was opened, not the keyword now in the box. The order is ascending
// each time; a second click on the same heading does not reverse it.
void frmBusca::List1_HeadClick(int coluna)
{
    trata(QStringLiteral("List1_HeadClick"), [&] {
        if (coluna < 0 || coluna >= numEntradas() || m_fonte.isEmpty()) return;
        abreFonte(busca::Reordena(m_fonte, entrada(coluna + 1).Campo), m_parametros);
        AtzGrid();
    });
}

// With no current row the dialog still closes through accept(), with "XXX" as the answer, so
// callers must look at RetornoBusca and not at the dialog's result. When building the answer
// fails, fecha stays false and the dialog remains open.
void frmBusca::List1_DblClick()
{
    bool fecha = false;
    trata(QStringLiteral("List1_DblClick"), [&] {
        db::Recordset *rs = m_Data1.get();
        if (!rs || rs->recordCount() <= 0 || rs->bof() || rs->eof()) {
            Tessar::RetornoBusca = Tessar::NadaEscolhido;
            fecha = true;
            return;
        }
        const int j = busca::EntradaChave();
        // The recordset position serves directly as the 0-based model row, while the 1-based entry
        // j becomes column j - 1.
        const int linha = rs->absolutePosition();
        const QString mostrado = m_modelo->data(m_modelo->index(linha, j - 1)).toString();
        Tessar::RetornoBusca = busca::Resposta(entrada(j), rs->valueAt(linha, j - 1), mostrado);
        fecha = true;
    });
    // Closing clears the request's entries through done(), so this must come after the answer has
    // been built from them.
    if (fecha) accept();
}

void frmBusca::Command1_Click()
{
    List1_DblClick(); // the choice traps its own errors
}

void frmBusca::cmdCancelar_Click()
{
    reject();
}

void frmBusca::Form_KeyDown(int tecla)
{
    trata(QStringLiteral("Form_KeyDown"), [&] {
        if (tecla == Qt::Key_F2)
            List1_DblClick();
        else if (tecla == Qt::Key_Escape)
            m_cmdCancelar->click();
    });
}

void frmBusca::List1_KeyDown(int tecla)
{
    trata(QStringLiteral("List1_KeyDown"), [&] {
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) List1_DblClick();
    });
}

void frmBusca::Combo1_KeyPress(char16_t &tecla)
{
    trata(QStringLiteral("Combo1_KeyPress"), [&] {
        if (tecla == 13) {
            tecla = 0;
            // The Tab reason makes the line edit select its text, so typing replaces the old
            // keyword.
            m_Text1->setFocus(Qt::TabFocusReason);
        }
    });
}

void frmBusca::Combo1_LostFocus()
{
    // The sizing ignores its errors: an entry without a usable Tamanho leaves the box as it is.
    const int c = criterio();
    if (c < 1 || c > numEntradas()) return;
    const std::optional<int> tamanho = inteiro(entrada(c).Tamanho);
    if (!tamanho || *tamanho < 1) return; // no box of no width, nor a limit of no characters
    // A keyword already longer than the new limit is cut to it at once.
    m_Text1->setMaxLength(*tamanho);
    // 200 twips per character up to 29, which gives 5800; from 30 on the box has its full 8015.
    m_Text1->setFixedWidth(ui::twipsToPixels(*tamanho >= 30 ? 8015 : *tamanho * 200));
}

void frmBusca::Text1_KeyPress(char16_t &tecla)
{
    // Enter runs the search; the typed keys pass the keyword's key filter.
    trata(QStringLiteral("Text1_KeyPress"), [&] {
        if (tecla != 13) return;
        tecla = 0;
        cmdOK_Click();
    });
}

// This only changes what the box shows; InstrucaoBusca upper-cases the keyword itself, so a search
// started by Enter does not depend on it.
void frmBusca::Text1_LostFocus()
{
    trata(QStringLiteral("Text1_LostFocus"), [&] { ui::maiusculas(m_Text1); });
}

bool frmBusca::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    // The window test leaves alone the keys of a child shown in a window of its own, such as a
    // combo's drop-down list.
    if (w && w->window() == this && event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_F2 || tecla->key() == Qt::Key_Escape) {
            Form_KeyDown(tecla->key());
            return true;
        }
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            if (watched == m_List1 || watched == m_List1->viewport()) {
                List1_KeyDown(tecla->key());
                return true;
            }
            // Returning true for these keeps Enter from travelling on to QDialog, which would
            // press its default button as well.
            if (watched == m_Text1 || watched == m_Combo1) {
                char16_t c = 13;
                if (watched == m_Text1)
                    Text1_KeyPress(c);
                else
                    Combo1_KeyPress(c);
                return true;
            }
        }
    }
    // The keyword's key filter and the focus losses.
    return ui::Janela::eventFilter(watched, event);
}

// The event filter watches the children only; a key delivered to the dialog itself arrives here
// and gets the same F2 and Esc handling.
void frmBusca::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Escape) {
        Form_KeyDown(event->key());
        return;
    }
    QDialog::keyPressEvent(event);
}

// TabelaBusca must still name this search's table, as it selects the mode file. RetornoBusca is
// left alone for the caller to read.
void frmBusca::Form_Unload()
{
    trata(QStringLiteral("Form_Unload"), [&] {
        Tessar::LimpaCamposBusca();
        m_Combo1->clear();
        // A folder that cannot be written keeps the file as it was; the mode is only a convenience.
        busca::GravaModo(Tessar::TabelaBusca, m_optLike->isChecked());
    });
}

void frmBusca::done(int resultado)
{
    // accept() and reject() both end in done(). The flag, set before the call, lets the unload run
    // once per dialog, so a repeated close cannot wipe the request again.
    if (!m_descarregado) {
        m_descarregado = true;
        Form_Unload();
    }
    QDialog::done(resultado);
}
