#include <QTest>

#include <functional>

#include "GravacaoApoio.h"
#include "platform/db/Recordset.h"
#include "shell/services/TrataErro.h"
#include "cheques/ChequeGravacao.h"
#include "cheques/ChequeLiquidacao.h"

using namespace cheques;

// The table of checks carries these types as data columns. QFETCH reads a column back by its exact
// type, so the type named in addColumn, the value streamed into the row and the type in QFETCH
// have to change together.
Q_DECLARE_METATYPE(cheques::Caixa)
Q_DECLARE_METATYPE(ui::Icon)
Q_DECLARE_METATYPE(std::function<void(cheques::CaixasCheque &)>)

class TstChequeGravacao : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void verificacoes_data();
    void verificacoes();
    void codigoEmBrancoNadaGrava();
    void gravacaoCompleta();
    void faceAgrupadaGravaMil();
    void duplicadoDerivaValoresDeNovo();
    void liquidoDigitadoPermanece();
    void consultaCliente();
    void consultaCpf();
    void avisosLimite();
    void respostasDaBusca();
    void edicaoCarregaEGrava();
    void liquidacaoDeUmCheque();
    void excluirRemoveLancamentos();
    void liquidarTodos_data();
    void liquidarTodos();
    void liquidarTodosLeORelogioUmaVez();
    void liquidarTodosSemConta();
    void falhaNoMeioNadaFica_data();
    void falhaNoMeioNadaFica();
};

namespace
{

// Longer than the 50 characters that the credit's description keeps, so settling a cheque of this
// client shows the cut. The apostrophe and the accents also have to come through the write
// unchanged.
const QString NomeLongo =
    QStringLiteral("COMERCIAL D'ÁVILA DE PRODUTOS ALIMENTÍCIOS E BEBIDAS DO NORTE LTDA");

// The code must be given in its stored form of eight digits, because the look-ups pad what is
// typed ("15" becomes "00000015") before they search. An empty QVariant as limite stores Null,
// which means no limit defined; 0 is a real limit of 0,00.
void insereCliente(db::Database &b, const QString &codigo, const QString &nome, const QVariant &limite)
{
    b.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, LIMITE) VALUES (?, ?, ?)"),
              {codigo, nome, limite});
}

// A cheque as the list and the warnings see it.
void insereCheque(db::Database &b, int codigo, const QString &status, const QString &valor,
                  const QString &cpf = QStringLiteral("111.444.777-35"),
                  const QString &cliente = QStringLiteral("00000015"),
                  const QVariant &sacado = QStringLiteral("JOSÉ DA SILVA"),
                  const QVariant &cheque = QStringLiteral("000123"))
{
    // Writes the row directly, past the checks and the calculation: the net equals the face and
    // the code is the caller's. The dereference of fromText needs a valor that parses as money.
    // The default CPF, client and bank data are what the look-up and limit tests count on, so
    // cheques added with defaults belong to the same client and drawer.
    b.execute(QStringLiteral(
                  "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, CPF, SACADO, BANCO, AGENCIA, CONTA, "
                  "CHEQUE, STATUS, VALOR, LIQUIDO, DTBASE, VENCIMENTO, VENC_REAL) "
                  "VALUES (?, ?, ?, ?, '341', '0001', '12345', ?, ?, ?, ?, ?, ?, ?)"),
              {codigo, cliente, cpf, sacado, cheque, status,
               QVariant::fromValue(*db::Currency::fromText(valor)),
               QVariant::fromValue(*db::Currency::fromText(valor)), QDate(2020, 3, 2), QDate(2020, 4, 1),
               QDate(2020, 4, 1)});
}

// The entry face of a cheque that passes every check.
CaixasCheque caixasValidas()
{
    // The real due date, discount, IOF and net stay empty here, so a save has to derive them. From
    // 02/03 to 01/04/2020 are 30 days, and D+ 2 makes 32: the discount is 1000 × 3 % × 32 / 30 =
    // 32,00, the IOF 32 × (968 × 0,0041) / 100 = 1,27 and the net 966,73. Tests that expect those
    // amounts depend on these dates, this face and this rate.
    CaixasCheque c;
    c.cliente = QStringLiteral("15");
    c.cpf = QStringLiteral("111.444.777-35");
    c.sacado = QStringLiteral("JOSÉ D'ÁVILA");
    c.banco = QStringLiteral("341");
    c.agencia = QStringLiteral("0001");
    c.conta = QStringLiteral("12345-6");
    c.cheque = QStringLiteral("000123");
    c.status = QStringLiteral("AB - Aberto");
    c.dataBase = QStringLiteral("02/03/2020");
    c.vencimento = QStringLiteral("01/04/2020");
    c.dMais = QStringLiteral("2");
    c.valorFace = QStringLiteral("1.000,00");
    c.taxa = QStringLiteral("3,00");
    c.despesa = QStringLiteral("0,00");
    c.observacoes = QStringLiteral("OBS");
    return c;
}

// The rate is applied to the face less the discount, per hundred and per day, as the worked sums
// in the tests show. It needs all four decimals that Currency holds.
const db::Currency Iof = *db::Currency::fromText(QStringLiteral("0,0041"));

// What "&Gravar" of the entry face does with the boxes: check, then write when approved.
Verificacao salvaNovo(db::Database &b, const CaixasCheque &c, int *codigo = nullptr)
{
    // The write takes v.linha, the row built by the check, and not the boxes, so what is stored is
    // the normalised form. On a refusal nothing is written and *codigo keeps its former value; a
    // caller that reuses the variable must look at the result first.
    Verificacao v = VerificaCheque(b, c, Iof);
    if (v.resultado == Verificacao::Resultado::Aprovada) {
        const int n = GravaNovoCheque(b, v.linha);
        if (codigo) *codigo = n;
    }
    return v;
}

// One row as column -> text ("<Null>" for Null), money with four decimals.
QMap<QString, QString> linha(db::Database &b, const QString &sql, const QVariantList &p = {})
{
    // Just the first row is used, so the query should select a single one. With no row the map is
    // empty, and value() on it gives an empty text rather than "<Null>", which lets a comparison
    // with "<Null>" fail instead of passing on a missing row.
    const db::Rows r = b.select(sql, p);
    QMap<QString, QString> m;
    if (r.count() == 0) return m;
    for (int i = 0; i < r.columns.size(); ++i) {
        const QVariant v = r.values[0][i];
        QString t;
        // Null has to be tested before the types: a Null of a date or number type would otherwise
        // be formatted as an empty date or as 0.0000 and be mistaken for a stored value. An empty
        // text stays "", distinct from "<Null>".
        if (!v.isValid() || v.isNull())
            t = QStringLiteral("<Null>");
        else if (v.metaType().id() == QMetaType::QDate)
            t = v.toDate().toString(Qt::ISODate);
        else if (v.metaType().id() == QMetaType::Double)
            t = QString::number(v.toDouble(), 'f', 4);
        else
            t = v.toString();
        // Upper-case keys let the expected maps be written in one form, whatever case the query or
        // the table uses for the column names.
        m.insert(r.columns[i].toUpper(), t);
    }
    return m;
}

qint64 conta(db::Database &b, const QString &sql, const QVariantList &p = {})
{
    // A Null or missing scalar converts to 0, so this suits COUNT(*), which always yields a
    // number, better than a column that may be Null.
    return b.scalar(sql, p).toLongLong();
}

} // namespace

void TstChequeGravacao::initTestCase()
{
    modeloDados();
}

// --- The seven checks ------------------------------------------------------------------

void TstChequeGravacao::verificacoes_data()
{
    using Muda = std::function<void(CaixasCheque &)>;
    // Each row holds a change that spoils one thing in the otherwise valid boxes, then the refusal
    // expected for it. Because a single fault is present, the message and the focus tell which
    // check caught it.
    QTest::addColumn<Muda>("muda");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<ui::Icon>("icone");
    QTest::addColumn<cheques::Caixa>("foco");
    // The client is looked up at the seventh check, after the blank and document checks. Refusals
    // before it therefore leave this box empty, those after it show the name found, and so the
    // column also pins down the order of the checks.
    QTest::addColumn<QString>("nomeCliente"); // the name box afterwards

    // The unregistered client is the one row that expects Exclamation; the other refusals use this
    // icon.
    const auto I = ui::Icon::Information;
    // Two spaces and not an empty text: the box is expected to be trimmed before it is judged
    // blank.
    QTest::newRow("1 sem responsável") << Muda([](CaixasCheque &c) { c.cliente = QStringLiteral("  "); })
                                       << MsgInformeResponsavel << I << Caixa::txtCliente << QString();
    // An emptied document box gets the same message as a wrong one; there is no separate text for
    // a missing CPF.
    QTest::newRow("2 CPF vazio") << Muda([](CaixasCheque &c) { c.cpf.clear(); }) << MsgCpfInvalido << I
                                 << Caixa::txtCPF << QString();
    QTest::newRow("2 CPF dígitos errados")
        << Muda([](CaixasCheque &c) { c.cpf = QStringLiteral("111.444.777-36"); }) << MsgCpfInvalido << I
        << Caixa::txtCPF << QString();
    // "000.000.000-0_" would pass the check digits with the placeholder taken as 0.
    QTest::newRow("2 CPF incompleto")
        << Muda([](CaixasCheque &c) { c.cpf = QStringLiteral("000.000.000-0_"); }) << MsgCpfInvalido << I
        << Caixa::txtCPF << QString();
    // The option button chooses both the rule and the wording: with cnpj set, an empty box is
    // reported with the CNPJ message although the focus goes to the same box.
    QTest::newRow("2 CNPJ vazio") << Muda([](CaixasCheque &c) {
        c.cnpj = true;
        c.cpf.clear();
    }) << MsgCnpjInvalido << I << Caixa::txtCPF
                                  << QString();
    // The 8-digit base of a company (valid alone) typed into the CNPJ mask.
    QTest::newRow("2 CNPJ só a raiz") << Muda([](CaixasCheque &c) {
        c.cnpj = true;
        c.cpf = QStringLiteral("11.222.333/____-__");
    }) << MsgCnpjInvalido << I << Caixa::txtCPF
                                      << QString();
    // The number stays the valid CPF of the sample; just the option changes. It must be refused,
    // because the option decides which document is expected, not the number of digits typed.
    QTest::newRow("2 CPF na opção CNPJ")
        << Muda([](CaixasCheque &c) { c.cnpj = true; }) << MsgCnpjInvalido << I << Caixa::txtCPF << QString();
    QTest::newRow("3 sem sacado") << Muda([](CaixasCheque &c) { c.sacado.clear(); }) << MsgInformeSacado << I
                                  << Caixa::txtNomeSacado << QString();
    // A status of one space counts as no status, like the blank client above.
    QTest::newRow("4 sem status") << Muda([](CaixasCheque &c) { c.status = QStringLiteral(" "); })
                                  << MsgInformeStatus << I << Caixa::cboStatus << QString();
    QTest::newRow("5 sem valor") << Muda([](CaixasCheque &c) { c.valorFace.clear(); }) << MsgInformeValor << I
                                 << Caixa::txtValorFace << QString();
    // An untouched date mask holds its separators and placeholders, so it is not an empty text. It
    // must still be reported as missing and not as an invalid date.
    QTest::newRow("6 sem vencimento")
        << Muda([](CaixasCheque &c) { c.vencimento = QStringLiteral("__/__/____"); }) << MsgInformeVencimento
        << I << Caixa::txtVencimento << QString();
    // The code is well formed but no such client exists. The refusal also writes the
    // not-registered text into the name box, where the other rows show nothing or a real name.
    QTest::newRow("7 código não cadastrado")
        << Muda([](CaixasCheque &c) { c.cliente = QStringLiteral("99"); }) << MsgResponsavelInvalido
        << ui::Icon::Exclamation << Caixa::txtCliente << TxtCodigoNaoCadastrado;
    // One day before the base date of 02/03/2020. Both dates are valid by themselves, so it is
    // their order that is refused, and that happens after the client has been found.
    QTest::newRow("vencimento antes da data base")
        << Muda([](CaixasCheque &c) { c.vencimento = QStringLiteral("01/03/2020"); })
        << QStringLiteral("O vencimento deve ser posterior à data base !") << I << Caixa::txtVencimento
        << QStringLiteral("CLIENTE QUINZE");
    // A filled box, so it passes the check for a missing due date, but 31 February does not exist.
    // It is refused later, when the text is turned into a date, by which time the client's name is
    // already shown.
    QTest::newRow("vencimento que não é data")
        << Muda([](CaixasCheque &c) { c.vencimento = QStringLiteral("31/02/2020"); }) << MsgDataInvalida << I
        << Caixa::txtVencimento << QStringLiteral("CLIENTE QUINZE");
    // A missing base date has no message of its own: it falls into the invalid-date case, with the
    // focus on the base date box.
    QTest::newRow("sem data base") << Muda([](CaixasCheque &c) { c.dataBase.clear(); }) << MsgDataInvalida
                                   << I << Caixa::txtDataBase << QStringLiteral("CLIENTE QUINZE");
}

void TstChequeGravacao::verificacoes()
{
    QFETCH(std::function<void(CaixasCheque &)>, muda);
    QFETCH(QString, mensagem);
    QFETCH(ui::Icon, icone);
    QFETCH(cheques::Caixa, foco);
    QFETCH(QString, nomeCliente);
    DadosGravacao d;
    insereCliente(d.banco, QStringLiteral("00000015"), QStringLiteral("CLIENTE QUINZE"), {});
    CaixasCheque c = caixasValidas();
    muda(c);
    // Taken after the client is inserted and before the save, so the later comparison shows that a
    // refused cheque leaves no trace in the database.
    const QString antes = d.dump();
    const Verificacao v = salvaNovo(d.banco, c);
    QCOMPARE(v.resultado, Verificacao::Resultado::Recusada);
    QCOMPARE(v.mensagem, mensagem);
    QCOMPARE(v.icone, icone);
    QCOMPARE(v.foco, foco);
    // QString compares a null and an empty text as equal, so rows that expect QString() accept
    // either kind of empty name box.
    QCOMPARE(v.caixas.nomeCliente, nomeCliente);
    QCOMPARE(d.dump(), antes);

    // The same boxes with that one fault mended are saved.
    QVERIFY(salvaNovo(d.banco, caixasValidas()).resultado == Verificacao::Resultado::Aprovada);
}

void TstChequeGravacao::codigoEmBrancoNadaGrava()
{
    DadosGravacao d;
    CaixasCheque c = caixasValidas();
    // The first check looks at the code and the name together, so a name left over from an earlier
    // failed look-up gets past it. The outcome is a separate result, SemResponsavel: there is no
    // message to show, the stale name is emptied, and nothing is saved because salvaNovo writes on
    // Aprovada alone.
    c.cliente.clear();
    c.nomeCliente = QStringLiteral("Código não cadastrado!"); // check 1 passes on the name box alone
    const Verificacao v = salvaNovo(d.banco, c);
    QCOMPARE(v.resultado, Verificacao::Resultado::SemResponsavel);
    QVERIFY(v.mensagem.isEmpty());
    QVERIFY(v.caixas.nomeCliente.isEmpty());
    QCOMPARE(conta(d.banco, QStringLiteral("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS")), 0);
}

// --- A full save ------------------------------------------------------------------------

void TstChequeGravacao::faceAgrupadaGravaMil()
{
    DadosGravacao d;
    insereCliente(d.banco, QStringLiteral("00000015"), QStringLiteral("CLIENTE QUINZE"), 5000);
    CaixasCheque c = caixasValidas();
    // The point groups thousands and is not a decimal mark: the text must be read as one thousand,
    // not as 1. The net of 966,73 shows that the calculation used the same reading as the stored
    // VALOR.
    c.valorFace = QStringLiteral("1.000");
    const Verificacao v = salvaNovo(d.banco, c, nullptr);
    QCOMPARE(v.resultado, Verificacao::Resultado::Aprovada);
    QCOMPARE(v.caixas.liquido, QStringLiteral("966,73"));
    QCOMPARE(d.banco.scalar(QStringLiteral("SELECT VALOR FROM CHEQUES_RECEBIDOS")).toDouble(), 1000.0);
}

void TstChequeGravacao::gravacaoCompleta()
{
    DadosGravacao d;
    insereCliente(d.banco, QStringLiteral("00000015"), QStringLiteral("CLIENTE QUINZE"), 5000);
    // The gap between 2 and 7 matters: the next code is the highest plus one, 8, and neither the
    // first free number (3) nor the row count plus one (4).
    for (int codigo : {1, 2, 7})
        insereCheque(d.banco, codigo, QStringLiteral("AB"), QStringLiteral("10,00"));
    CaixasCheque c = caixasValidas();
    c.status = QStringLiteral("li"); // typed: saved upper case, and a new cheque posts nothing
    // Stale values of an earlier calculation: the save derives its own.
    c.vencimentoReal = QStringLiteral("15/01/2020");
    // These amounts come without a valoresDe to vouch for them, so they are not taken as fixed.
    // Had one been kept, the stored net would be 3,00 instead of 966,73.
    c.desagio = QStringLiteral("1,00");
    c.iof = QStringLiteral("2,00");
    c.liquido = QStringLiteral("3,00");
    int codigo = 0;
    const Verificacao v = salvaNovo(d.banco, c, &codigo);
    QCOMPARE(v.resultado, Verificacao::Resultado::Aprovada);
    QCOMPARE(codigo, 8);
    // The checked boxes come back in normalised form, here with "15" padded to eight digits, so
    // the window can show what was saved.
    QCOMPARE(v.caixas.cliente, QStringLiteral("00000015"));
    QCOMPARE(v.caixas.nomeCliente, QStringLiteral("CLIENTE QUINZE"));
    QCOMPARE(v.caixas.vencimentoReal, QStringLiteral("01/04/2020"));
    QCOMPARE(v.legendaVencimentoReal, QStringLiteral("Vencimento Real: 01/04/2020"));
    QCOMPARE(v.prazo.value_or(QString()), QStringLiteral("30 dias de prazo + 2 dias de compensação"));
    // 32 days at 3 % a month give 1000 × 0,03 × 32 / 30 = 32,00. The IOF is 32 × (968 × 0,0041) /
    // 100 = 1,2700 after rounding, and 1000 − 32,00 − 1,27 leaves 966,73.
    QCOMPARE(v.caixas.desagio, QStringLiteral("32,00"));
    QCOMPARE(v.caixas.iof, QStringLiteral("1,27"));
    QCOMPARE(v.caixas.liquido, QStringLiteral("966,73"));

    // Compared with SELECT *, so a column added to or dropped from the table makes this fail until
    // the map is brought in line. PRAZO holds the 30 days without D+, and DESCONTO is discount
    // plus IOF, 32,00 + 1,27 = 33,27. The columns expected as "<Null>" are ones that the save
    // leaves unwritten.
    const QMap<QString, QString> esperado{
        {"CODIGO", "8"},
        {"RESPONSAVEL", "00000015"},
        {"SACADO", "JOSÉ D'ÁVILA"},
        {"BANCO", "341"},
        {"AGENCIA", "0001"},
        {"CONTA", "12345-6"},
        {"CHEQUE", "000123"},
        {"DTBASE", "2020-03-02"},
        {"VENCIMENTO", "2020-04-01"},
        {"VENC_REAL", "2020-04-01"},
        {"VALOR", "1000.0000"},
        {"STATUS", "LI"},
        {"OBSERVACAO", "OBS"},
        {"CPF", "111.444.777-35"},
        {"DESAGIO", "<Null>"},
        {"VRDESAGIO", "32.0000"},
        {"PRAZO", "30"},
        {"DESCONTO", "33.2700"},
        {"LINK", "<Null>"},
        {"PARCELA", "<Null>"},
        {"LIQUIDO", "966.7300"},
        {"TAXA", "3.0000"},
        {"CPMF", "<Null>"},
        {"DMAIS", "2"},
        {"IOF", "1.2700"},
        {"DESPESA", "0.0000"},
    };
    QCOMPARE(linha(d.banco, QStringLiteral("SELECT * FROM CHEQUES_RECEBIDOS WHERE CODIGO = 8")), esperado);
    QCOMPARE(conta(d.banco, QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO")), 0);

    // Empty boxes: Null texts, zero numbers; the first cheque of an empty table is 1.
    d.banco.execute(QStringLiteral("DELETE FROM CHEQUES_RECEBIDOS"));
    c = caixasValidas();
    c.banco.clear();
    c.agencia.clear();
    c.conta.clear();
    // Nothing but mask placeholders: it counts as an empty cheque number and is stored as Null,
    // not as underscores.
    c.cheque = QStringLiteral("______");
    c.observacoes.clear();
    c.dMais.clear();
    c.taxa.clear();
    c.despesa.clear();
    QCOMPARE(salvaNovo(d.banco, c, &codigo).resultado, Verificacao::Resultado::Aprovada);
    QCOMPARE(codigo, 1);
    const auto vazio = linha(d.banco, QStringLiteral("SELECT * FROM CHEQUES_RECEBIDOS WHERE CODIGO = 1"));
    // Text boxes left empty become Null, while the numeric boxes checked below become 0, so
    // queries on the text columns must reckon with Null.
    for (const char *coluna : {"BANCO", "AGENCIA", "CONTA", "CHEQUE", "OBSERVACAO"})
        QCOMPARE(vazio.value(QLatin1String(coluna)), QStringLiteral("<Null>"));
    QCOMPARE(vazio.value("DMAIS"), QStringLiteral("0"));
    QCOMPARE(vazio.value("TAXA"), QStringLiteral("0.0000"));
    QCOMPARE(vazio.value("VRDESAGIO"), QStringLiteral("0.0000"));
    // No rate, no D+: 30 days of IOF on the whole face, 30 × 4,10 / 100 = 1,23.
    QCOMPARE(vazio.value("IOF"), QStringLiteral("1.2300"));
    // 1000 − 0 − 1,23 = 998,77: with no rate there is no discount, and the IOF is still charged.
    QCOMPARE(vazio.value("LIQUIDO"), QStringLiteral("998.7700"));
}

void TstChequeGravacao::duplicadoDerivaValoresDeNovo()
{
    DadosGravacao d;
    insereCliente(d.banco, QStringLiteral("00000015"), QStringLiteral("CLIENTE QUINZE"), {});
    // The holiday is stored with the year 2019 but has to move a due date in 2020, so holidays are
    // matched by day and month and not by the full date.
    d.banco.execute(QStringLiteral("INSERT INTO FERIADOS (DATA, MOTIVO) VALUES (?, 'FERIADO')"),
                    {QDate(2019, 4, 6)});
    // The first cheque of a series, as the entry face left it after its save...
    Verificacao primeiro = salvaNovo(d.banco, caixasValidas());
    QCOMPARE(primeiro.resultado, Verificacao::Resultado::Aprovada);
    // ...then "&Duplicar" empties the number and due date; a new due date is typed, and only its
    // real due date may have been recomputed on screen: the values are the first cheque's.
    CaixasCheque c = primeiro.caixas;
    // The copied boxes still hold the discount, IOF and net of the first cheque. Changing the due
    // date must make them void; if they were kept, the second cheque would be saved with 966,73
    // for a longer term.
    c.cheque = QStringLiteral("000124");
    c.vencimento = QStringLiteral("04/04/2020"); // Saturday; Monday 06/04 is a holiday
    int codigo = 0;
    const Verificacao v = salvaNovo(d.banco, c, &codigo);
    QCOMPARE(v.resultado, Verificacao::Resultado::Aprovada);
    const auto r =
        linha(d.banco, QStringLiteral("SELECT * FROM CHEQUES_RECEBIDOS WHERE CODIGO = ?"), {codigo});
    // Saturday 04/04 moves to Monday 06/04, which is the holiday, and so on to Tuesday 07/04. From
    // 02/03 that makes the 36 days expected in PRAZO.
    QCOMPARE(r.value("VENC_REAL"), QStringLiteral("2020-04-07"));
    QCOMPARE(r.value("PRAZO"), QStringLiteral("36"));
    // D+ 2 from Tuesday 07/04: Thursday 09/04, 38 days of interest; the IOF counts 36 + 2 days.
    QCOMPARE(r.value("VRDESAGIO"), QStringLiteral("38.0000"));
    // 38 × (962 × 0,0041) / 100 = 1,4988, rounded to 1,50. The net is 1000 − 38,00 − 1,50 =
    // 960,50, and DESCONTO the sum of the two deductions, 39,50.
    QCOMPARE(r.value("IOF"), QStringLiteral("1.5000"));
    QCOMPARE(r.value("LIQUIDO"), QStringLiteral("960.5000"));
    QCOMPARE(r.value("DESCONTO"), QStringLiteral("39.5000"));
}

void TstChequeGravacao::liquidoDigitadoPermanece()
{
    DadosGravacao d;
    insereCliente(d.banco, QStringLiteral("00000015"), QStringLiteral("CLIENTE QUINZE"), {});
    // The net typed as 966,73: the rate worked back to 3,2, D+ 0, the IOF recomputed over 30 days,
    // and the net box back at the typed value; the window fixes the values for these boxes.
    CaixasCheque c = caixasValidas();
    c.vencimentoReal = QStringLiteral("01/04/2020");
    c.dMais = QStringLiteral("0");
    c.taxa = QStringLiteral("3,2");
    c.desagio = QStringLiteral("32,00");
    c.iof = QStringLiteral("1,19");
    c.liquido = QStringLiteral("966,73");
    // valoresDe records the inputs for which the amounts in the boxes hold, so it must be taken
    // after those inputs are set. While the boxes still match it, the save keeps the amounts as
    // they stand; once one differs, the amounts are derived again.
    c.valoresDe = entradasValores(c);
    int codigo = 0;
    QCOMPARE(salvaNovo(d.banco, c, &codigo).resultado, Verificacao::Resultado::Aprovada);
    auto r = linha(d.banco, QStringLiteral("SELECT * FROM CHEQUES_RECEBIDOS WHERE CODIGO = ?"), {codigo});
    // Derived from the rate, the net would be 1000 − 32,00 − 1,19 = 966,81. The stored 966,73
    // shows that the typed figure was kept.
    QCOMPARE(r.value("LIQUIDO"), QStringLiteral("966.7300"));
    QCOMPARE(r.value("IOF"), QStringLiteral("1.1900"));

    // Once a box it was typed against changes, the net is derived again.
    c.valorFace = QStringLiteral("2.000,00");
    QCOMPARE(salvaNovo(d.banco, c, &codigo).resultado, Verificacao::Resultado::Aprovada);
    // c still carries the old snapshot here, taken for a face of 1.000,00. The mismatch with the
    // new face is what makes the save discard the typed net.
    r = linha(d.banco, QStringLiteral("SELECT * FROM CHEQUES_RECEBIDOS WHERE CODIGO = ?"), {codigo});
    // 2000 × 3,2 % over 30 days = 64,00; IOF 30 × (1936 × 0,0041) / 100 = 2,38.
    QCOMPARE(r.value("VRDESAGIO"), QStringLiteral("64.0000"));
    QCOMPARE(r.value("IOF"), QStringLiteral("2.3800"));
    QCOMPARE(r.value("LIQUIDO"), QStringLiteral("1933.6200"));
}

// --- Look-ups while typing ---------------------------------------------------------------

void TstChequeGravacao::consultaCliente()
{
    DadosGravacao d;
    insereCliente(d.banco, QStringLiteral("00000015"), QStringLiteral("CLIENTE QUINZE"), {});
    insereCliente(d.banco, QStringLiteral("00000016"), QStringLiteral("D'ÁVILA"), 1234.5);
    // A limit of zero must be told apart from an undefined one: client 17 shows "0,00", client 15
    // the text for no limit.
    insereCliente(d.banco, QStringLiteral("00000017"), QStringLiteral("ZERO"), 0);

    ConsultaCliente r = ConsultaCodigoCliente(d.banco, QStringLiteral("15"));
    QCOMPARE(r.cliente, QStringLiteral("00000015"));
    QCOMPARE(r.nomeCliente, QStringLiteral("CLIENTE QUINZE - Limite não definido"));
    // An undefined limit comes back as a Currency of zero and not as an empty optional. The empty
    // optional is kept for a client that was not found, so a caller can tell "set the limit to
    // none" from "leave it alone".
    QCOMPARE(r.limiteCliente, std::optional<db::Currency>(db::Currency{}));
    r = ConsultaCodigoCliente(d.banco, QStringLiteral("00000016"));
    QCOMPARE(r.nomeCliente, QStringLiteral("D'ÁVILA - 1.234,50"));
    // raw() counts ten-thousandths: 1.234,50 × 10000 = 12345000.
    QCOMPARE(r.limiteCliente->raw(), 12345000);
    r = ConsultaCodigoCliente(d.banco, QStringLiteral("17"));
    QCOMPARE(r.nomeCliente, QStringLiteral("ZERO - 0,00"));
    r = ConsultaCodigoCliente(d.banco, QStringLiteral("18"));
    QCOMPARE(r.nomeCliente, TxtCodigoNaoCadastrado);
    QVERIFY(!r.limiteCliente); // the limit of the last client found stays
    // An empty code is not searched for: it clears both boxes and gives no not-registered text,
    // unlike the unknown code 18 above.
    r = ConsultaCodigoCliente(d.banco, QStringLiteral(""));
    QVERIFY(r.cliente.isEmpty() && r.nomeCliente.isEmpty() && !r.limiteCliente);
}

void TstChequeGravacao::consultaCpf()
{
    DadosGravacao d;
    const QString cpf = QStringLiteral("111.444.777-35");
    // Two cheques in RE and one in RA for the same CPF give the two separate counts. The fourth
    // belongs to another CPF and is in AB, so it may neither add to them nor raise a warning of
    // its own.
    insereCheque(d.banco, 1, QStringLiteral("RE"), QStringLiteral("10"), cpf);
    insereCheque(d.banco, 2, QStringLiteral("RE"), QStringLiteral("10"), cpf);
    insereCheque(d.banco, 3, QStringLiteral("RA"), QStringLiteral("10"), cpf);
    insereCheque(d.banco, 4, QStringLiteral("AB"), QStringLiteral("10"), QStringLiteral("529.982.247-25"));

    ConsultaDocumento r = ConsultaCPF(d.banco, cpf, QString(), QString(), QString());
    QCOMPARE(r.avisos, QStringList({"Existem 2 cheques retornados em aberto para este CPF/CNPJ.",
                                    "Existem 1 cheques retornados e arquivados para este CPF/CNPJ."}));
    QVERIFY(r.encontrado);
    QCOMPARE(r.sacado.value_or(QString()), QStringLiteral("JOSÉ DA SILVA"));
    QCOMPARE(r.banco.value_or(QString()), QStringLiteral("341"));
    QCOMPARE(r.agencia.value_or(QString()), QStringLiteral("0001"));
    QCOMPARE(r.conta.value_or(QString()), QStringLiteral("12345"));

    // Bank boxes already filled: only the drawer is proposed.
    r = ConsultaCPF(d.banco, cpf, QStringLiteral("001"), QString(), QString());
    // One filled box, here the bank, is enough to hold back all three bank values. Otherwise the
    // agency and account of an old cheque could be joined to a different bank.
    QVERIFY(r.sacado && !r.banco && !r.agencia && !r.conta);

    // encontrado does not depend on warnings: this CPF has a cheque in AB, so its drawer data can
    // be proposed with nothing to warn about. The CPF tried next has no cheque at all, and then no
    // drawer is proposed either.
    r = ConsultaCPF(d.banco, QStringLiteral("529.982.247-25"), QString(), QString(), QString());
    QVERIFY(r.avisos.isEmpty() && r.encontrado);
    r = ConsultaCPF(d.banco, QStringLiteral("000.000.001-91"), QString(), QString(), QString());
    QVERIFY(r.avisos.isEmpty() && !r.encontrado && !r.sacado);
}

void TstChequeGravacao::avisosLimite()
{
    DadosGravacao d;
    const QString cpf = QStringLiteral("111.444.777-35");
    // Cheques 1 and 2 share the client but not the CPF. The client's open total is therefore 600 +
    // 300 = 900, while the total for this CPF is 600, and the two warnings can be told apart by
    // their figures.
    insereCheque(d.banco, 1, QStringLiteral("AB"), QStringLiteral("600"), cpf);
    insereCheque(d.banco, 2, QStringLiteral("AB"), QStringLiteral("300"), QStringLiteral("529.982.247-25"));
    insereCheque(d.banco, 3, QStringLiteral("LI"), QStringLiteral("5000"), cpf); // not open: not counted
    // fromRaw takes ten-thousandths, so 10000000 is 1.000,00 and 20000000 is 2.000,00.
    const db::Currency mil = db::Currency::fromRaw(10000000);
    const db::Currency doisMil = db::Currency::fromRaw(20000000);

    // Client limit 1.000,00 with 900,00 open and a face of 100,00: reaching it exactly warns.
    QStringList a =
        AvisosLimite(d.banco, cpf, QStringLiteral("00000015"), QStringLiteral("100,00"), mil, doisMil);
    QCOMPARE(a, QStringList({"Este cliente atingiu o limite proposto !\r\rLimite proposto: 1.000,00\r"
                             "Em aberto deste cliente: 900,00"}));
    // 900,00 + 99,99 = 999,99 stays one cent under the limit, the counterpart of the exact hit
    // above.
    a = AvisosLimite(d.banco, cpf, QStringLiteral("00000015"), QStringLiteral("99,99"), mil, doisMil);
    QVERIFY(a.isEmpty());
    // Past the CPF/CNPJ limit as well: both, the CPF/CNPJ first.
    a = AvisosLimite(d.banco, cpf, QStringLiteral("00000015"), QStringLiteral("1.400,00"), mil, doisMil);
    // For the client 900 + 1400 = 2300 passes 1.000,00; for the CPF 600 + 1400 = 2000 just reaches
    // 2.000,00. The open amounts in the messages leave out the new face.
    QCOMPARE(a.size(), 2);
    QCOMPARE(a[0], QStringLiteral("Este CPF/CNPJ atingiu o limite proposto !\r\rLimite proposto: 2.000,00\r"
                                  "Em aberto deste CPF/CNPJ: 600,00"));
    // A client without a limit gets neither warning; an empty face box neither.
    QVERIFY(AvisosLimite(d.banco, cpf, QStringLiteral("00000015"), QStringLiteral("9.999,00"), {}, doisMil)
                .isEmpty());
    // With the face box empty there is no amount to add, so nothing is warned about even though
    // the client already has 900,00 open.
    QVERIFY(AvisosLimite(d.banco, cpf, QStringLiteral("00000015"), QString(), mil, doisMil).isEmpty());
}

void TstChequeGravacao::respostasDaBusca()
{
    DadosGravacao d;
    // The search window is driven by the shared variables in Tessar: they are filled before it
    // opens, and its answer is read from RetornoBusca. The preparation must set that answer back
    // to NadaEscolhido, or a cancelled search would return the choice of an earlier one.
    PreparaBuscaCliente();
    QCOMPARE(Tessar::NumCamposBusca, 2);
    QCOMPARE(Tessar::CamposBusca[1].Campo, QStringLiteral("Codigo"));
    QCOMPARE(Tessar::TabelaBusca, QStringLiteral("CLIENTES"));
    QCOMPARE(Tessar::RetornoBusca, Tessar::NadaEscolhido);
    QCOMPARE(Tessar::BancoBusca, d.dados());
    // The whole eight-character code, not its last six digits.
    QCOMPARE(CodigoDaBuscaCliente(QStringLiteral("Codigo = '12345678'")).value_or(QString()),
             QStringLiteral("12345678"));
    // With nothing chosen the result is an empty optional, so the caller can leave the client box
    // as it is.
    QVERIFY(!CodigoDaBuscaCliente(Tessar::NadaEscolhido));

    // Uses the same Tessar variables as the client search, so whatever that search had set must be
    // replaced, table and fields alike.
    PreparaBuscaSacado();
    QCOMPARE(Tessar::TabelaBusca, QStringLiteral("qSacado"));
    QCOMPARE(Tessar::CamposBusca[0].Campo, QStringLiteral("Sacado"));
    QCOMPARE(Tessar::CamposBusca[1].Campo, QStringLiteral("CPF"));
    // 18 characters is the length of a CNPJ with its punctuation, such as 11.222.333/0001-81; a
    // punctuated CPF has 14.
    QCOMPARE(Tessar::CamposBusca[1].Tamanho, QStringLiteral("18"));
    // The value between the quotes, and the option its length calls for, whatever was chosen before.
    auto s = CpfDaBuscaSacado(QStringLiteral("CPF = '11.222.333/0001-81'"));
    QVERIFY(s && s->cnpj);
    QCOMPARE(s->cpf, QStringLiteral("11.222.333/0001-81"));
    s = CpfDaBuscaSacado(QStringLiteral("CPF = '111.444.777-35'"));
    QVERIFY(s && !s->cnpj);
    QCOMPARE(s->cpf, QStringLiteral("111.444.777-35"));
    QVERIFY(!CpfDaBuscaSacado(Tessar::NadaEscolhido));
}

// --- Edit, settlement and delete ---------------------------------------------------------

void TstChequeGravacao::edicaoCarregaEGrava()
{
    DadosGravacao d;
    insereCliente(d.banco, QStringLiteral("00000015"), QStringLiteral("CLIENTE QUINZE"), {});
    int codigo = 0;
    QCOMPARE(salvaNovo(d.banco, caixasValidas(), &codigo).resultado, Verificacao::Resultado::Aprovada);

    // Starts from the stored row, not from the boxes that were saved, so this also checks the way
    // back from columns to texts.
    std::optional<CaixasCheque> c = CaixasDoCheque(d.banco, codigo);
    QVERIFY(c);
    QCOMPARE(c->cliente, QStringLiteral("00000015"));
    QVERIFY(!c->cnpj);
    QCOMPARE(c->cpf, QStringLiteral("111.444.777-35"));
    // Saved from "AB - Aberto": the code alone is stored, and so the code alone comes back.
    QCOMPARE(c->status, QStringLiteral("AB"));
    QCOMPARE(c->dataBase, QStringLiteral("02/03/2020"));
    QCOMPARE(c->vencimentoReal, QStringLiteral("01/04/2020"));
    QCOMPARE(c->valorFace, QStringLiteral("1.000,00"));
    QCOMPARE(c->dMais, QStringLiteral("2"));
    // The rate comes back without trailing zeros, "3" where "3,00" was typed, unlike the money
    // boxes, which keep two decimals. A comparison of boxes by their text would have to allow for
    // that.
    QCOMPARE(c->taxa, QStringLiteral("3"));
    QCOMPARE(c->liquido, QStringLiteral("966,73"));
    QCOMPARE(c->desagio, QStringLiteral("32,00"));
    QCOMPARE(c->iof, QStringLiteral("1,27"));
    QCOMPARE(c->despesa, QStringLiteral("0,00"));
    QVERIFY(!CaixasDoCheque(d.banco, 999));

    // An emptied text box clears its column; the code stays.
    c->observacoes.clear();
    c->banco.clear();
    c->sacado = QStringLiteral("OUTRO SACADO");
    Verificacao v = VerificaCheque(d.banco, *c, Iof);
    QCOMPARE(v.resultado, Verificacao::Resultado::Aprovada);
    // The true result means that the row was found and written. The empty last argument is the
    // account: none is given, so no credit is posted.
    QVERIFY(GravaAlteracao(d.banco, codigo, v.linha, QString()));
    auto r = linha(d.banco, QStringLiteral("SELECT * FROM CHEQUES_RECEBIDOS WHERE CODIGO = ?"), {codigo});
    QCOMPARE(r.value("OBSERVACAO"), QStringLiteral("<Null>"));
    QCOMPARE(r.value("BANCO"), QStringLiteral("<Null>"));
    QCOMPARE(r.value("SACADO"), QStringLiteral("OUTRO SACADO"));
    // The boxes that enter the calculation were not touched, so the net must come out of the edit
    // unchanged.
    QCOMPARE(r.value("LIQUIDO"), QStringLiteral("966.7300"));
    QCOMPARE(conta(d.banco, QStringLiteral("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS")), 1);
    // A row deleted meanwhile: nothing written.
    QVERIFY(!GravaAlteracao(d.banco, 999, v.linha, QString()));
    QCOMPARE(conta(d.banco, QStringLiteral("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS")), 1);

    // A net that was typed (950,00, not what the rate gives) survives a change of status alone...
    d.banco.execute(QStringLiteral("UPDATE CHEQUES_RECEBIDOS SET LIQUIDO = 950 WHERE CODIGO = ?"), {codigo});
    // The cheque has to be loaded again after the direct update: the boxes then hold 950,00 as the
    // net that belongs to these inputs, and the check can recognise that none of them changed.
    c = CaixasDoCheque(d.banco, codigo);
    // The status is no input of the calculation, so it can change without the net being derived
    // again. "PR" is what gets stored of this text.
    c->status = QStringLiteral("PR - Prorrogado");
    v = VerificaCheque(d.banco, *c, Iof);
    QVERIFY(GravaAlteracao(d.banco, codigo, v.linha, QString()));
    r = linha(d.banco, QStringLiteral("SELECT * FROM CHEQUES_RECEBIDOS WHERE CODIGO = ?"), {codigo});
    QCOMPARE(r.value("LIQUIDO"), QStringLiteral("950.0000"));
    QCOMPARE(r.value("STATUS"), QStringLiteral("PR"));
    // ...but not a changed due date: the values are derived again from the boxes.
    c->vencimento = QStringLiteral("02/04/2020");
    // c still shows the net of 950,00. The save replaces it with 1000 − 35,00 − 1,31 = 963,69
    // because the new due date no longer matches the inputs the net was loaded with.
    v = VerificaCheque(d.banco, *c, Iof);
    QVERIFY(GravaAlteracao(d.banco, codigo, v.linha, QString()));
    r = linha(d.banco, QStringLiteral("SELECT * FROM CHEQUES_RECEBIDOS WHERE CODIGO = ?"), {codigo});
    // Thursday 02/04 + D+ 2 rolls to Monday 06/04: 35 days of interest, 35,00; the IOF counts
    // 31 + 2 days: 33 × (965 × 0,0041) / 100 = 1,31.
    QCOMPARE(r.value("VRDESAGIO"), QStringLiteral("35.0000"));
    QCOMPARE(r.value("IOF"), QStringLiteral("1.3100"));
    QCOMPARE(r.value("LIQUIDO"), QStringLiteral("963.6900"));
    QCOMPARE(r.value("PRAZO"), QStringLiteral("31"));
}

void TstChequeGravacao::liquidacaoDeUmCheque()
{
    DadosGravacao d;
    insereCliente(d.banco, QStringLiteral("00000015"), NomeLongo, {});
    int codigo = 0;
    QCOMPARE(salvaNovo(d.banco, caixasValidas(), &codigo).resultado, Verificacao::Resultado::Aprovada);
    // A batch credit and a movement entered by hand, which no cheque owns.
    d.banco.execute(QStringLiteral("INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, LINK, VALOR, DC) "
                                   "VALUES ('001', #03/01/2020#, '10:00:00', ' ', 50, 'C')"));
    // This movement has a Null LINK, and the one before it a single space. Both must survive
    // whatever is done to the cheque, which the last count of the test confirms.
    d.banco.execute(QStringLiteral("INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, VALOR, DC) "
                                   "VALUES ('001', #03/01/2020#, '11:00:00', 70, 'D')"));

    CaixasCheque c = *CaixasDoCheque(d.banco, codigo);
    c.status = QStringLiteral("LI - Liqüidado");
    // The number is emptied so that the credit shows how a cheque without one is carried over: as
    // an empty text in CHEQUE, not as Null.
    c.cheque.clear();
    Verificacao v = VerificaCheque(d.banco, c, Iof);
    QCOMPARE(v.resultado, Verificacao::Resultado::Aprovada);
    QVERIFY(GravaAlteracao(d.banco, codigo, v.linha, QStringLiteral("002")));
    // The credit is found by the cheque's code written as text in LINK. That text is the sole tie
    // between the two tables here.
    const auto credito = linha(d.banco, QStringLiteral("SELECT * FROM CONTAS_FLUXO WHERE LINK = ?"),
                               {QString::number(codigo)});
    // The credit is for the face value, 1000, and not for the net of 966,73. The description is
    // the client's name cut to 50 characters. HORA is compared as a literal, so the test can pass
    // only with a fixed clock.
    const QMap<QString, QString> esperado{
        {"CONTA", "002"},
        {"DATA", "2020-03-02"},
        {"HORA", "14:07:09"},
        {"DESCRICAO", NomeLongo.left(50)},
        {"VALOR", "1000.0000"},
        {"CATEGORIA", "<Null>"},
        {"CLASSE", "<Null>"},
        {"SUBCLASSE", "<Null>"},
        {"DC", "C"},
        {"SALDO_ANTERIOR", "<Null>"},
        {"SALDO_ATUAL", "<Null>"},
        {"CONCILIA", "<Null>"},
        {"PARCIAL", "<Null>"},
        {"CC", "<Null>"},
        {"LINK", QString::number(codigo)},
        {"SALDO_ABERTO", "<Null>"},
        {"CHEQUE", ""},
    };
    QCOMPARE(credito, esperado);
    QCOMPARE(d.banco.scalar(QStringLiteral("SELECT STATUS FROM CHEQUES_RECEBIDOS")).toString(),
             StatusLiquidado);

    // Saved again as "LI" with an account: a second credit; without one: none.
    QVERIFY(GravaAlteracao(d.banco, codigo, v.linha, QStringLiteral("001")));
    // Whether a credit is posted depends on the account given, not on a change of status: the
    // cheque was already in LI for both of these saves. A caller that must not post twice has to
    // pass no account.
    QVERIFY(GravaAlteracao(d.banco, codigo, v.linha, QString()));
    const QString link = QString::number(codigo);
    QCOMPARE(conta(d.banco, QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO WHERE LINK = ?"), {link}), 2);

    // "PR" keeps the credits; "AB" removes every one of them, and only them.
    c.status = QStringLiteral("PR - Prorrogado");
    v = VerificaCheque(d.banco, c, Iof);
    QVERIFY(GravaAlteracao(d.banco, codigo, v.linha, QStringLiteral("001")));
    QCOMPARE(conta(d.banco, QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO WHERE LINK = ?"), {link}), 2);
    c.status = QStringLiteral("AB - Aberto");
    v = VerificaCheque(d.banco, c, Iof);
    // An account is passed here too, yet reopening posts nothing: AB removes credits and ignores
    // the account.
    QVERIFY(GravaAlteracao(d.banco, codigo, v.linha, QStringLiteral("001")));
    QCOMPARE(conta(d.banco, QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO WHERE LINK = ?"), {link}), 0);
    QCOMPARE(conta(d.banco, QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO")), 2);
}

void TstChequeGravacao::excluirRemoveLancamentos()
{
    DadosGravacao d;
    insereCheque(d.banco, 4, QStringLiteral("LI"), QStringLiteral("10"));
    insereCheque(d.banco, 44, QStringLiteral("LI"), QStringLiteral("10"));
    // Codes 4 and 44 are chosen so that a match on part of LINK would take a credit too many.
    // Deleting cheque 4 must remove its two credits and leave the one of 44 and the unlinked one.
    for (const char *link : {"4", "4", "44", " "})
        d.banco.execute(QStringLiteral("INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, LINK, VALOR, DC) "
                                       "VALUES ('001', #03/01/2020#, '10:00:00', ?, 10, 'C')"),
                        {QString::fromLatin1(link)});
    QCOMPARE(NumeroDoCheque(d.banco, 4).value_or(QVariant()).toString(), QStringLiteral("000123"));
    QCOMPARE(PerguntaExclusao(QStringLiteral("000123")),
             QStringLiteral("Tem certeza que deseja remover o cheque nº 000123 ?"));
    // The code is quoted because LINK is a text column.
    QCOMPARE(SqlRemoveLancamentos(4), QStringLiteral("DELETE * FROM CONTAS_FLUXO WHERE LINK = '4'"));
    QVERIFY(ExcluiCheque(d.banco, 4));
    QCOMPARE(conta(d.banco, QStringLiteral("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS")), 1);
    QCOMPARE(conta(d.banco, QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO")), 2);
    QCOMPARE(conta(d.banco, QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO WHERE LINK = '4'")), 0);
    // A second deletion of the same cheque finds no row and reports false instead of raising an
    // error.
    QVERIFY(!ExcluiCheque(d.banco, 4));
    QVERIFY(ExcluiCheque(d.banco, 44));
    QCOMPARE(conta(d.banco, QStringLiteral("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS")), 0);
}

// --- "&Liquidar Todos" --------------------------------------------------------------------

void TstChequeGravacao::liquidarTodos_data()
{
    // The four rows cover the two settings and the two ways in which the setting can be absent.
    QTest::addColumn<QVariant>("agrupados"); // CONFIG.VALORESAGRUPADOS; invalid: no CONFIG row
    QTest::newRow("agrupados") << QVariant(true);
    QTest::newRow("por cheque") << QVariant(false);
    // A Bool variant without a value: isValid() is true but isNull() is too. It stands for a
    // CONFIG row whose setting is Null, as opposed to the invalid variant below, which stands for
    // no row.
    QTest::newRow("sem valor") << QVariant(QMetaType(QMetaType::Bool));
    QTest::newRow("sem CONFIG") << QVariant();
}

void TstChequeGravacao::liquidarTodos()
{
    QFETCH(QVariant, agrupados);
    DadosGravacao d;
    // Both the invalid and the Null variant must be told apart here, since the first decides
    // whether a row exists and the second what it holds.
    if (agrupados.isValid())
        d.banco.execute(QStringLiteral("INSERT INTO CONFIG (LIMITE, VALORESAGRUPADOS) VALUES (2000, ?)"),
                        {agrupados.isNull() ? QVariant() : agrupados});
    const QString longo = QStringLiteral("SACADO DE NOME MUITO COMPRIDO PARA A DESCRICAO X"); // 48
    insereCheque(d.banco, 1, QStringLiteral("AB"), QStringLiteral("1.000,00"),
                 QStringLiteral("111.444.777-35"), QStringLiteral("00000015"), longo,
                 QStringLiteral("000001"));
    insereCheque(d.banco, 2, QStringLiteral("LI"), QStringLiteral("300,00")); // already settled
    // Neither drawer nor cheque number: posted one by one, this cheque must give a description
    // with just the prefix and a Null number.
    insereCheque(d.banco, 3, QStringLiteral("RE"), QStringLiteral("250,50"), QStringLiteral("111.444.777-35"),
                 QStringLiteral("00000015"), QVariant(), QVariant());
    insereCheque(d.banco, 4, QStringLiteral("AB"), QStringLiteral("99,00")); // not on the list

    // The list may hold settled cheques, like number 2. It is the preparation that leaves them
    // out, not the query.
    db::Recordset lista(d.banco,
                        QStringLiteral("SELECT * FROM CHEQUES_RECEBIDOS WHERE CODIGO < 4 ORDER BY CODIGO"));
    const LiquidacaoTodos l = PreparaLiquidarTodos(FotografaLista(lista));
    // Taking the snapshot reads through the rows but has to leave the current row where it was, or
    // the selection in a list bound to this recordset would jump.
    QCOMPARE(lista.absolutePosition(), 0);
    QCOMPARE(l.cheques.size(), 2);
    // 1000,00 + 250,50: the 300,00 of the cheque already in LI is not counted again.
    QCOMPARE(l.total.format(), QStringLiteral("1.250,50"));
    QCOMPARE(
        TextoEscolhaLiquidarTodos(l.total),
        QStringLiteral("Atenção: Os cheques liqüidados terão seu valor total (1.250,50) lançado na conta "
                       "especifada abaixo.  Caso não deseje lançar em nenhuma conta, clique em Cancelar."));

    // A Null setting and a missing CONFIG row are treated like false: one credit for each cheque.
    const bool grupo = agrupados.isValid() && !agrupados.isNull() && agrupados.toBool();
    // The return value counts the credits posted, not the cheques settled: two cheques are settled
    // in either mode.
    QCOMPARE(LiquidaTodos(d.banco, l, QStringLiteral("003")), grupo ? 1 : 2);
    QCOMPARE(d.banco.select(QStringLiteral("SELECT STATUS FROM CHEQUES_RECEBIDOS ORDER BY CODIGO")).values,
             QList<QVariantList>({{"LI"}, {"LI"}, {"LI"}, {"AB"}}));
    // Ordering by value fixes the sequence of the two separate credits, 1000,00 before 250,50, for
    // the comparison below.
    const db::Rows r = d.banco.select(
        QStringLiteral("SELECT CONTA, DATA, HORA, LINK, VALOR, CHEQUE, DESCRICAO, DC, CONCILIA, SALDO_ATUAL "
                       "FROM CONTAS_FLUXO ORDER BY VALOR DESC"));
    const QVariant nulo;
    if (grupo) {
        // The grouped credit carries the total, a made-up number of zeros and a fixed description.
        // Its LINK is a space, as it is for the separate credits, so reopening one of these
        // cheques later does not find the credit.
        QCOMPARE(r.values, QList<QVariantList>({{"003", QDate(2020, 3, 2), "14:07:09", " ", 1250.5, "000000",
                                                 "LIQUIDAÇÃO EM CONJUNTO", "C", nulo, nulo}}));
    } else {
        // The prefix "SACADO : " takes 9 characters, so 41 of the name's 48 fit within the 50 of
        // the description.
        QCOMPARE(r.values,
                 QList<QVariantList>({{"003", QDate(2020, 3, 2), "14:07:09", " ", 1000.0, "000001",
                                       QStringLiteral("SACADO : ") + longo.left(41), "C", nulo, nulo},
                                      {"003", QDate(2020, 3, 2), "14:07:09", " ", 250.5, nulo,
                                       "SACADO : ", "C", nulo, nulo}}));
    }
}

void TstChequeGravacao::liquidarTodosLeORelogioUmaVez()
{
    DadosGravacao d;
    for (int codigo = 1; codigo <= 3; ++codigo)
        insereCheque(d.banco, codigo, QStringLiteral("AB"), QStringLiteral("10,00"));
    db::Recordset lista(d.banco, QStringLiteral("SELECT * FROM CHEQUES_RECEBIDOS ORDER BY CODIGO"));
    // A clock that moves on at every reading, across midnight.
    int leituras = 0;
    os::setClock([&] { return QDateTime(QDate(2020, 3, 2), QTime(23, 59, 59)).addSecs(leituras++); });
    QCOMPARE(LiquidaTodos(d.banco, PreparaLiquidarTodos(FotografaLista(lista)), QStringLiteral("001")), 3);
    QCOMPARE(leituras, 1);
    QCOMPARE(d.banco.select(QStringLiteral("SELECT DISTINCT DATA, HORA FROM CONTAS_FLUXO")).values,
             QList<QVariantList>({{QDate(2020, 3, 2), "23:59:59"}}));
}

void TstChequeGravacao::liquidarTodosSemConta()
{
    DadosGravacao d;
    d.banco.execute(QStringLiteral("INSERT INTO CONFIG (VALORESAGRUPADOS) VALUES (True)"));
    insereCheque(d.banco, 1, QStringLiteral("PR"), QStringLiteral("10"));
    // The list is written out by hand here, without a recordset: code 1, 100000 raw for 10,00, no
    // drawer and no number, status PR.
    LiquidacaoTodos l =
        PreparaLiquidarTodos({{1, db::Currency::fromRaw(100000), {}, {}, QStringLiteral("PR")}});
    // Without an account the statuses still change to LI; it is just the posting that is left out,
    // whatever the grouping setting says.
    QCOMPARE(LiquidaTodos(d.banco, l, QString()), 0);
    QCOMPARE(d.banco.scalar(QStringLiteral("SELECT STATUS FROM CHEQUES_RECEBIDOS")).toString(),
             StatusLiquidado);
    QCOMPARE(conta(d.banco, QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO")), 0);
    // An empty list, grouped, with an account: a credit of 0,00.
    l = PreparaLiquidarTodos({});
    QVERIFY(TextoEscolhaLiquidarTodos(l.total).contains(QStringLiteral("total (0,00) lançado")));
    // Grouping posts one credit whether or not there are cheques, so an empty list gives a
    // movement of 0,00 and a result of 1.
    QCOMPARE(LiquidaTodos(d.banco, l, QStringLiteral("001")), 1);
    QCOMPARE(d.banco.scalar(QStringLiteral("SELECT VALOR FROM CONTAS_FLUXO")).toDouble(), 0.0);
}

// --- All or nothing -----------------------------------------------------------------------

void TstChequeGravacao::falhaNoMeioNadaFica_data()
{
    // acao picks the operation, and the other three columns say which write is made to fail: the
    // kind of statement, its table and a condition on the row. A condition of 1 holds for every
    // row.
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("evento");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("quando");
    QTest::newRow("liquidar um: o crédito falha") << "LI"
                                                  << "INSERT"
                                                  << "CONTAS_FLUXO"
                                                  << "1";
    QTest::newRow("reabrir: a remoção falha") << "AB"
                                              << "DELETE"
                                              << "CONTAS_FLUXO"
                                              << "1";
    QTest::newRow("excluir: o cheque falha") << "excluir"
                                             << "DELETE"
                                             << "CHEQUES_RECEBIDOS"
                                             << "1";
    QTest::newRow("todos agrupados: o crédito falha") << "agrupados"
                                                      << "INSERT"
                                                      << "CONTAS_FLUXO"
                                                      << "1";
    // The failure is limited to cheque 3, so the changes already made for other cheques of the
    // list must be undone together with it.
    QTest::newRow("todos por cheque: o segundo status falha") << "porCheque"
                                                              << "UPDATE"
                                                              << "CHEQUES_RECEBIDOS"
                                                              << "OLD.CODIGO = 3";
    QTest::newRow("novo: a gravação falha") << "novo"
                                            << "INSERT"
                                            << "CHEQUES_RECEBIDOS"
                                            << "1";
}

void TstChequeGravacao::falhaNoMeioNadaFica()
{
    QFETCH(QString, acao);
    QFETCH(QString, evento);
    QFETCH(QString, tabela);
    QFETCH(QString, quando);
    DadosGravacao d;
    insereCliente(d.banco, QStringLiteral("00000015"), QStringLiteral("CLIENTE QUINZE"), {});
    // Grouping is on for the one case that tests it, so "porCheque" takes the path with a credit
    // for each cheque.
    d.banco.execute(QStringLiteral("INSERT INTO CONFIG (VALORESAGRUPADOS) VALUES (?)"),
                    {acao == "agrupados"});
    for (int codigo : {1, 2, 3})
        insereCheque(d.banco, codigo, QStringLiteral("AB"), QStringLiteral("100"));
    // Cheque 1 needs a credit to begin with: reopening it then has a row to delete, and the fault
    // on DELETE can strike.
    d.banco.execute(QStringLiteral("INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, LINK, VALOR, DC) "
                                   "VALUES ('001', #03/01/2020#, '10:00:00', '1', 100, 'C')"));
    CaixasCheque c = *CaixasDoCheque(d.banco, 1);
    // LI and AB are real statuses. For the other actions the word merely fills the box, which the
    // check accepts because it is not blank.
    c.status = acao;
    const Verificacao v = VerificaCheque(d.banco, c, Iof);
    QCOMPARE(v.resultado, Verificacao::Resultado::Aprovada);
    db::Recordset lista(d.banco, QStringLiteral("SELECT * FROM CHEQUES_RECEBIDOS ORDER BY CODIGO"));
    const LiquidacaoTodos todos = PreparaLiquidarTodos(FotografaLista(lista));

    // Reading, checking and preparing are done by now, so whatever differs in the dump afterwards
    // can come from the failing write alone.
    const QString antes = d.dump();
    d.falhaEm(evento, tabela, quando);
    bool falhou = false;
    // The branches must stay in step with the repeat further down, and with the names in the data
    // table: a name not listed here falls through to settling the whole list.
    try {
        if (acao == "LI" || acao == "AB")
            GravaAlteracao(d.banco, 1, v.linha, QStringLiteral("002"));
        else if (acao == "excluir")
            ExcluiCheque(d.banco, 1);
        else if (acao == "novo")
            GravaNovoCheque(d.banco, v.linha);
        else
            LiquidaTodos(d.banco, todos, QStringLiteral("002"));
    } catch (const db::EngineError &) {
        falhou = true;
    }
    QVERIFY(falhou);
    // A depth of zero shows that the failed action closed its own transaction. One left open would
    // enclose the repeat below and hide whether that was really committed.
    QCOMPARE(d.banco.transactionDepth(), 0);
    QCOMPARE(d.dump(), antes);

    // Without the fault the same action goes through.
    d.semFalha();
    // Repeating the same call with the same prepared data shows that a failure does not use
    // anything up. For the new cheque the code is still 4, the highest of 1 to 3 plus one.
    if (acao == "LI" || acao == "AB")
        QVERIFY(GravaAlteracao(d.banco, 1, v.linha, QStringLiteral("002")));
    else if (acao == "excluir")
        QVERIFY(ExcluiCheque(d.banco, 1));
    else if (acao == "novo")
        QCOMPARE(GravaNovoCheque(d.banco, v.linha), 4);
    else
        LiquidaTodos(d.banco, todos, QStringLiteral("002"));
    // Guards against a test that passes for the wrong reason: if the action wrote nothing even
    // without the fault, the equal dumps above would prove nothing.
    QVERIFY(d.dump() != antes);
}

// Runs the tests with a core application and no display. The generated moc file has to be included
// below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstChequeGravacao)
#include "tst_ChequeGravacao.moc"
