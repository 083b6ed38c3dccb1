/*
 * Runs the upgrade of the data file in scratch folders and checks the step list, the resulting
 * file and the error log. The cases start from an empty file, an old one, a missing one, and files
 * whose content blocks a step. One upgraded file is made at the start and kept in m_modelo, and
 * the tests that need a finished schema work on copies of it. AtualizaEstrutura takes no path, so
 * a PastaDeDados, which sets the global data folder, has to be alive whenever it is called.
 */
#include <QDate>
#include <QFile>
#include <QTest>

#include "Apoio.h"
#include "Principal.h"
#include "Dump.h"
#include "platform/db/Database.h"
#include "data/AtzMDB_Vardo.h"
#include "data/Esquema.h"

using AtzMDB_Vardo::Passo;

namespace
{

QStringList nomes(const QList<db::FieldInfo> &campos)
{
    QStringList n;
    for (const db::FieldInfo &c : campos)
        n << c.name;
    return n;
}

// The result points into the caller's list, so that list must outlive it. An unknown name gives
// nullptr, and the comparison is case-sensitive.
const db::FieldInfo *campo(const QList<db::FieldInfo> &campos, const QString &nome)
{
    for (const db::FieldInfo &c : campos)
        if (c.name == nome) return &c;
    return nullptr;
}

QStringList indices(db::Database &d, const QString &tabela)
{
    QStringList n;
    for (const db::IndexInfo &i : d.indexes(tabela))
        n << i.name;
    // Sorted so that a test can compare with a fixed list, whatever order the catalogue reports.
    n.sort();
    return n;
}

} // namespace

// m_modelo is filled once, before the first test, and lives as long as the test object. Tests copy
// the file out and never open it in place, so no case changes what the next one finds.
class TestAtualizaEstrutura : public QObject
{
    Q_OBJECT

    TempFolder m_modelo; // one upgraded file, copied for each refusal case

  private slots:
    void initTestCase();
    void passosNaOrdem();
    void definicaoIgualAoDumpGuardado();
    void arquivoVazioRecebeOEsquemaESegundaRodadaNadaMuda();
    void arquivoAntigoECompletadoComSuasLinhas();
    void indiceQueOsDadosRecusamFicaDeFora();
    void indicesDoMotorTambemNoArquivoAntigo();
    void arquivoAusenteEncerraAntesDoPrimeiroPasso();
    void vazioQueFalhaEncerraARodada();
    void recusas_data();
    void recusas();
};

void TestAtualizaEstrutura::initTestCase()
{
    PastaDeDados pasta;
    // The file has to exist before the upgrade, which throws FileNotFound for a missing one
    // instead of creating it.
    pasta.touch(QStringLiteral("dados.mdb"));
    AtzMDB_Vardo::AtualizaEstrutura();
    // pasta is a local of this function, so the upgraded file is copied to the folder that stays.
    QVERIFY(QFile::copy(pasta.dados(), m_modelo.file(QStringLiteral("dados.mdb"))));
}

// The steps in a compact form: a table request as TABELA[first_column_definition], a column
// request by its name ("+" when its zero-length setting follows at once, "~COLUNA" for a setting
// on its own), an index as #NOME(COLUNA) ("!" when unique), the saved-query steps by routine and
// name, a step on another table than the last one requested as TABELA.COLUNA, and "*" before a
// step that runs after the run's own connection is closed.
namespace
{

// Walks the steps once, with the last requested table in tabela and the words so far in t. A
// request for CONFIG whose first column is CPMF CURRENCY becomes CONFIG[CPMF_CURRENCY]; the
// underscores keep it a single word, since blanks separate the steps.
QString resumo(const QList<Passo> &passos)
{
    QStringList t;
    QString tabela;
    for (const Passo &p : passos) {
        QString s;
        using T = Passo::Tipo;
        switch (p.tipo) {
        case T::Tabela:
            tabela = p.nome;
            s = p.nome + QLatin1Char('[') + QString(p.coluna).replace(QLatin1Char(' '), QLatin1Char('_')) +
                QLatin1Char(']');
            break;
        case T::Campo:
            // The table is named only when it differs from the last one requested. The last table
            // request is SIMULA, so the final column step reads CONFIG.LIMPARFILTROCHEQUES.
            s = p.nome == tabela ? p.coluna : p.nome + QLatin1Char('.') + p.coluna;
            break;
        case T::VazioPermitido:
            // A setting is folded in only when it directly follows the request for its own column,
            // so CODIGO turns into CODIGO+. In CLIENTES the setting for ANOTACOES comes after
            // LIMITE, several columns later, and therefore stays a word of its own, ~ANOTACOES.
            if (!t.isEmpty() && t.last() == p.coluna && p.nome == tabela) {
                t.last() += QLatin1Char('+');
                // Skips the append at the end of the loop, so a folded setting adds neither a word
                // nor a star.
                continue;
            }
            s = QLatin1Char('~') + p.coluna;
            break;
        case T::Indice:
            s = QStringLiteral("#%1(%2)%3")
                    .arg(p.indice, p.coluna, p.unico ? QStringLiteral("!") : QString());
            break;
        case T::CriaSQL:
            s = QStringLiteral("CriaSQL:") + p.nome;
            break;
        case T::AlteraSQL:
            s = QStringLiteral("AlteraSQL:") + p.nome;
            break;
        }
        t << (p.semConexaoPropria ? QLatin1Char('*') + s : s);
    }
    return t.join(QLatin1Char(' '));
}

} // namespace

void TestAtualizaEstrutura::passosNaOrdem()
{
    const QList<Passo> &p = AtzMDB_Vardo::Passos();
    // This counts steps, not words: CODIGO+ is one word but two steps.
    QCOMPARE(p.size(), 212);
    // Repeats are part of the expected order. LIQUIDO is requested twice in CHEQUES_RECEBIDOS, and
    // CONTATO twice in CLIENTES, the second time with its setting. Every table except SIMULA also
    // asks again for the column it was created with, which is why CPMF follows
    // CONFIG[CPMF_CURRENCY].
    const char *const esperado[] = {
        "CONFIG[CPMF_CURRENCY] CPMF LIMITE CMC7 DMAIS IOF VALORESAGRUPADOS",
        "CHEQUES_RECEBIDOS[CODIGO_LONG] CODIGO RESPONSAVEL+ SACADO+ BANCO+ AGENCIA+ CONTA+ CHEQUE+ DTBASE "
        "VENCIMENTO VENC_REAL VALOR STATUS+ OBSERVACAO+ CPF+ DESAGIO+ VRDESAGIO PRAZO DESCONTO LINK+ "
        "PARCELA+ "
        "LIQUIDO TAXA CPMF DMAIS LIQUIDO IOF DESPESA #IDXCODIGO(CODIGO)!",
        "CLIENTES[CODIGO_TEXT_(8)] CODIGO+ TIPO+ CPF+ RG+ NASCIMENTO ENDERECO+ BAIRRO+ CIDADE+ ESTADO+ CEP+ "
        "TELEFONE+ COMERCIAL+ CELULAR+ COMPLEMENTO+ FAX+ ANOTACOES CONTATO C_TELEFONE C_FAX C_CELULAR "
        "INTERNET "
        "LIMITE ~ANOTACOES FANTASIA+ CONTATO+ NUMERO+ SEXO+ EMAIL+ NOME+ FOTO #IDXCODIGO(CODIGO)!",
        "CONTAS_FLUXO[CONTA_TEXT_(3)] CONTA+ DATA HORA+ DESCRICAO+ VALOR CATEGORIA CLASSE SUBCLASSE DC+ "
        "SALDO_ANTERIOR SALDO_ATUAL CONCILIA+ PARCIAL CC+ LINK+ SALDO_ABERTO CHEQUE+ #IDXCONTA(CONTA) "
        "#IDXDATA(DATA) #IDXHORA(HORA)",
        "CONTAS_TIPOS[CODIGO_TEXT_(3)] CODIGO+ NOME+ TIPO+ BANCO+ NOMEBANCO+ AGENCIA+ NOMEAGENCIA+ "
        "OBSERVACOES+ CONTA+ BANCARIO #IDXCODIGO(CODIGO)",
        "FERIADOS[DATA_DATE] DATA MOTIVO+",
        "MALADIRETA[NOME_TEXT_(50)] NOME+ AC+ ENDERECO+ BAIRRO+ CIDADE+ ESTADO+ CEP+ CLASSIFICAÇÃO+ OBS+ "
        "CÓDIGO+",
        "RECIBOS_AVULSO[CÓDIGO_TEXT_(3)] CÓDIGO+ NOME+ VALOR DATA ASSINANTE+ REFERENTE+ EXT_VALOR+ EXT_MES+",
        "RELATORIOS[MENSAGEM_TEXT_(150)] MENSAGEM",
        "SIMULA[CODIGO_LONG] DTBASE VENCIMENTO VENC_REAL VALOR VRDESAGIO PRAZO LIQUIDO CPMF TAXA PRAZOD ID "
        "IOF",
        "CriaSQL:CONTAS_CREDITOS AlteraSQL:CONTAS_CREDITOS CriaSQL:CONTAS_DEBITOS AlteraSQL:CONTAS_DEBITOS "
        "CriaSQL:QSACADO AlteraSQL:QSACADO *CONFIG.LIMPARFILTROCHEQUES",
    };
    // The literals are read as UTF-8 because of names such as CÓDIGO and CLASSIFICAÇÃO, and joined
    // with the same single blank that resumo puts between steps.
    QStringList linhas;
    for (const char *l : esperado)
        linhas << QString::fromUtf8(l);
    QCOMPARE(resumo(p), linhas.join(QLatin1Char(' ')));

    // Each step hands over the schema's own type text and query text.
    for (const Passo &x : p) {
        // The compact form shows neither the type of a column request nor the text of a query, so
        // a wrong one would pass the comparison above and is caught here.
        if (x.tipo == Passo::Tipo::Campo) {
            const data::Coluna *c = data::tabela(x.nome).coluna(x.coluna);
            QVERIFY(c);
            QCOMPARE(x.tipoColuna, c->tipo);
        }
        if (x.tipo == Passo::Tipo::CriaSQL || x.tipo == Passo::Tipo::AlteraSQL) {
            // Stays false both when no query has this name and when its text differs, so either
            // case fails with the name in the message.
            bool achou = false;
            for (const data::Consulta &q : data::consultas())
                if (q.nome == x.nome) achou = x.sql == q.sql;
            QVERIFY2(achou, qPrintable(x.nome));
        }
    }
}

// Needs no database: a change to the definition fails here until the stored dump is changed to
// match. The next test compares an upgraded file with the same dump, which ties the definition to
// what the upgrade builds.
void TestAtualizaEstrutura::definicaoIgualAoDumpGuardado()
{
    QCOMPARE(dumpEsquema(), dumpGuardado());
}

void TestAtualizaEstrutura::arquivoVazioRecebeOEsquemaESegundaRodadaNadaMuda()
{
    PastaDeDados pasta;
    pasta.touch(QStringLiteral("dados.mdb"));
    AtzMDB_Vardo::AtualizaEstrutura();
    QString primeiro;
    {
        // The inner block closes this connection before the file's bytes are read and the second
        // run begins.
        db::Database d = db::Database::open(pasta.dados());
        primeiro = dumpCatalogo(d);
    }
    QCOMPARE(primeiro, dumpGuardado());
    QVERIFY2(!pasta.temErrLog(), pasta.errLog().constData());

    // Compares the raw file, because a rewrite that ends in the same catalogue would not show in
    // the dump.
    const auto bytes = [&] {
        QFile f(pasta.dados());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = bytes();
    AtzMDB_Vardo::AtualizaEstrutura();
    // Nothing to do is nothing written: not even the table rules are rebuilt.
    QVERIFY(bytes() == antes);
    db::Database d = db::Database::open(pasta.dados());
    QCOMPARE(dumpCatalogo(d), primeiro);
    QVERIFY2(!pasta.temErrLog(), pasta.errLog().constData());
}

// The engine's own indexes come with the upgrade, also to a file made before them, and stay out of the
// system's index list; the plans of today's totals, the register's orders, an account's movements and
// the simulation list read one instead of the whole table.
void TestAtualizaEstrutura::indicesDoMotorTambemNoArquivoAntigo()
{
    PastaDeDados pasta;
    // QFile::copy does not overwrite an existing file, so the target must be gone before the model
    // is copied in.
    QVERIFY(QFile::remove(pasta.dados()) || !QFile::exists(pasta.dados()));
    QVERIFY(QFile::copy(m_modelo.file(QStringLiteral("dados.mdb")), pasta.dados()));
    // Reads sqlite_schema directly, since these indexes are kept out of the list that indexes()
    // returns. The first six characters, motor!, tell them apart.
    const QString doMotor = QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND "
                                           "substr(name, 1, 6) = 'motor!' ORDER BY name");
    QStringList sistema;
    {
        db::Database d = db::Database::open(pasta.dados());
        QCOMPARE(d.select(doMotor).count(), 5);
        // Taken while the engine's indexes are still in place, to be compared with the list after
        // they have been dropped and rebuilt.
        sistema = indices(d, QStringLiteral("CHEQUES_RECEBIDOS"));
        // Dropping all five turns the upgraded model into a file as it was before these indexes
        // existed.
        for (const QVariantList &r : d.select(doMotor).values)
            d.execute(QStringLiteral("DROP INDEX [%1]").arg(r[0].toString()));
        QCOMPARE(d.select(doMotor).count(), 0);
    }
    AtzMDB_Vardo::AtualizaEstrutura();
    QVERIFY2(!pasta.temErrLog(), pasta.errLog().constData());
    db::Database d = db::Database::open(pasta.dados());
    QCOMPARE(d.select(doMotor).count(), 5);
    QCOMPARE(indices(d, QStringLiteral("CHEQUES_RECEBIDOS")), sistema);
    for (const QString &i : sistema)
        QVERIFY(!i.startsWith(QStringLiteral("motor!")));
    const struct {
        const char *sql;
        QVariant valor;
    } consultas[] = {
        {"select sum(valor) as TVALOR, SUM(LIQUIDO) AS TLIQUIDO FROM CHEQUES_RECEBIDOS WHERE DTBASE = ?",
         QDate(2024, 3, 5)},
        {"Select Codigo From Cheques_Recebidos Order By Cheques_Recebidos.Venc_Real", {}},
        {"Select Codigo From Cheques_Recebidos Order By Cheques_Recebidos.Valor", {}},
        {"Select * From Contas_Fluxo Where Conta='001' Order By DATA, HORA", {}},
        {"Select * From Simula Order by venc_real,liquido", {}},
    };
    for (const auto &c : consultas) {
        // An invalid QVariant marks a query without a parameter. Only the first query has a
        // question mark, so only that one gets a value.
        const QVariantList valores = c.valor.isValid() ? QVariantList{c.valor} : QVariantList{};
        const db::Rows plano = d.select(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(c.sql), valores);
        QVERIFY(plano.count() > 0);
        // The last column of SQLite's plan holds the readable detail, and the first row tells how
        // the table is entered, by a scan or through an index.
        const QString passo = plano.values[0].last().toString();
        // The index name may appear with or without quotes. A covering index matches as well,
        // because its text also has INDEX right before the name.
        QVERIFY2(passo.contains(QStringLiteral("INDEX \"motor!")) || passo.contains(QStringLiteral("INDEX motor!")),
                 qPrintable(QString::fromUtf8(c.sql) + QStringLiteral(": ") + passo));
    }
}

// Starts from three tables that lack columns but hold rows. The upgrade has to add what is missing
// and leave the old widths and values alone.
void TestAtualizaEstrutura::arquivoAntigoECompletadoComSuasLinhas()
{
    PastaDeDados pasta;
    pasta.touch(QStringLiteral("dados.mdb"));
    {
        db::Database d = db::Database::open(pasta.dados());
        // A client table of an old version: no CONTATO, and a NOME narrower than today's.
        d.execute(QStringLiteral("CREATE TABLE CLIENTES (CODIGO TEXT (8), NOME TEXT (60), TIPO TEXT (1));"));
        // The name with an apostrophe and accents goes in as a parameter and must come back
        // unchanged after the upgrade.
        d.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, TIPO) VALUES (?, ?, ?);"),
                  {QStringLiteral("00000001"), QStringLiteral("JOSÉ D'ÁVILA"), QStringLiteral("F")});
        d.execute(
            QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, TIPO) VALUES (?, ?, ?);"),
            {QStringLiteral("00000002"), QStringLiteral("MERCADO BOA VISTA LTDA"), QStringLiteral("J")});
        // An old simulation table, made before SIMULA had its CODIGO.
        d.execute(QStringLiteral("CREATE TABLE SIMULA (DTBASE DATE, VALOR CURRENCY);"));
        d.execute(QStringLiteral("INSERT INTO SIMULA (DTBASE, VALOR) VALUES (#03/05/2024#, 150.25);"));
        d.execute(QStringLiteral("CREATE TABLE CONFIG (CPMF CURRENCY, LIMITE CURRENCY);"));
        d.execute(QStringLiteral("INSERT INTO CONFIG (CPMF, LIMITE) VALUES (0.38, 2000);"));
    }
    AtzMDB_Vardo::AtualizaEstrutura();
    QVERIFY2(!pasta.temErrLog(), pasta.errLog().constData());

    db::Database d = db::Database::open(pasta.dados());
    const struct {
        const char *tabela;
        QStringList antigas;
    } casos[] = {
        {"CLIENTES", {"CODIGO", "NOME", "TIPO"}},
        {"SIMULA", {"DTBASE", "VALOR"}},
        {"CONFIG", {"CPMF", "LIMITE"}},
    };
    for (const auto &c : casos) {
        const QString tabela = QString::fromUtf8(c.tabela);
        // The old columns keep their places; the missing ones follow in the schema's order,
        // except SIMULA's first column, which the upgrade never requests again.
        QStringList esperadas = c.antigas;
        for (const data::Coluna &col : data::tabela(tabela).colunas)
            if (!esperadas.contains(col.nome) && !(tabela == QLatin1String("SIMULA") && col.nome == "CODIGO"))
                esperadas << col.nome;
        // The lists are compared in order, so a column added in the wrong place fails just as a
        // missing one does.
        QCOMPARE(nomes(d.fields(tabela)), esperadas);
    }
    const QList<db::FieldInfo> clientes = d.fields(QStringLiteral("CLIENTES"));
    // An existing column is not widened: NOME stays at 60 here, although a newly built file takes
    // 150 characters, as the refusal rows show.
    QCOMPARE(campo(clientes, "NOME")->typeText, QStringLiteral("TEXT (60)"));
    QCOMPARE(campo(clientes, "NOME")->size, 60);
    // Unlike the width, the zero-length setting is applied to a column that was already there.
    QVERIFY(campo(clientes, "NOME")->allowZeroLength);
    QVERIFY(campo(clientes, "CONTATO")->allowZeroLength); // set after its second request
    QVERIFY(!campo(clientes, "FOTO")->allowZeroLength);

    const db::Rows linhas =
        d.select(QStringLiteral("SELECT CODIGO, NOME, TIPO, CONTATO FROM CLIENTES ORDER BY CODIGO;"));
    QCOMPARE(linhas.count(), 2);
    QCOMPARE(linhas.at(0, "NOME").toString(), QStringLiteral("JOSÉ D'ÁVILA"));
    QCOMPARE(linhas.at(1, "TIPO").toString(), QStringLiteral("J"));
    // In rows that existed before the column was added, its value is Null rather than empty text.
    QVERIFY(linhas.at(0, "CONTATO").isNull());
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM SIMULA WHERE VALOR = 150.25;")).toInt(), 1);
    QCOMPARE(d.scalar(QStringLiteral("SELECT LIMITE FROM CONFIG;")).toDouble(), 2000.0);
    // The two old clients have different codes, so the unique index can be built over them.
    QCOMPARE(indices(d, QStringLiteral("CLIENTES")), QStringList{"IDXCODIGO"});
}

// Two rows with code 7 block the unique index on CHEQUES_RECEBIDOS, and a Null HORA blocks the one
// on that column. A refused index is logged and left out while the run continues with the next
// step.
void TestAtualizaEstrutura::indiceQueOsDadosRecusamFicaDeFora()
{
    PastaDeDados pasta;
    pasta.touch(QStringLiteral("dados.mdb"));
    {
        db::Database d = db::Database::open(pasta.dados());
        d.execute(QStringLiteral("CREATE TABLE CHEQUES_RECEBIDOS (CODIGO LONG);"));
        d.execute(QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO) VALUES (7);"));
        d.execute(QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO) VALUES (7);"));
        d.execute(QStringLiteral("CREATE TABLE CONTAS_FLUXO (CONTA TEXT (3), DATA DATE, HORA TEXT (8));"));
        d.execute(QStringLiteral(
            "INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA) VALUES ('001', #03/05/2024#, NULL);"));
    }
    AtzMDB_Vardo::AtualizaEstrutura();
    {
        db::Database d = db::Database::open(pasta.dados());
        QCOMPARE(indices(d, QStringLiteral("CHEQUES_RECEBIDOS")), QStringList());
        // The single row has a CONTA and a DATA, so those two indexes are built and only IDXHORA
        // is missing.
        QCOMPARE(indices(d, QStringLiteral("CONTAS_FLUXO")), (QStringList{"IDXCONTA", "IDXDATA"}));
        QCOMPARE(indices(d, QStringLiteral("CLIENTES")), QStringList{"IDXCODIGO"});
        QCOMPARE(d.queries().size(), 3); // the run went on to its end
        // Both rows with the repeated code are kept; the index gives way, not the data.
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS;")).toInt(), 2);
    }
    // One block for each refused index, IDXCODIGO and IDXHORA.
    QCOMPARE(pasta.blocos(), 2);
    // The next run tries again, and logs again.
    AtzMDB_Vardo::AtualizaEstrutura();
    // The log is added to, not replaced. The data still blocks the same two indexes, so 2 + 2 = 4.
    QCOMPARE(pasta.blocos(), 4);
}

// The folder exists but no file is put in it, and the error must reach the caller.
void TestAtualizaEstrutura::arquivoAusenteEncerraAntesDoPrimeiroPasso()
{
    PastaDeDados pasta;
    try {
        AtzMDB_Vardo::AtualizaEstrutura();
        QFAIL("a rodada sem arquivo terminou sem erro");
    } catch (const db::EngineError &e) {
        QCOMPARE(e.number(), db::err::FileNotFound);
    }
    QVERIFY(!pasta.temErrLog());
    // The failed attempt must not leave a new, empty file behind.
    QVERIFY(!QFile::exists(pasta.dados()));
}

// In contrast to a refused index, this failure ends the run with an exception. The checks then
// read the file to see how far the steps got.
void TestAtualizaEstrutura::vazioQueFalhaEncerraARodada()
{
    PastaDeDados pasta;
    pasta.touch(QStringLiteral("dados.mdb"));
    {
        // A saved query holds the client table's name: the table cannot be made, nor its columns.
        db::Database d = db::Database::open(pasta.dados());
        d.createQuery(QStringLiteral("CLIENTES"), QStringLiteral("SELECT 1 AS X;"));
    }
    bool falhou = false;
    try {
        AtzMDB_Vardo::AtualizaEstrutura();
    } catch (const db::EngineError &) {
        falhou = true;
    }
    QVERIFY(falhou);
    db::Database d = db::Database::open(pasta.dados());
    // The steps before the failure stay done; the rest waits for the next run.
    QCOMPARE(nomes(d.fields(QStringLiteral("CHEQUES_RECEBIDOS"))).size(), 26);
    // Six, not seven: LIMPARFILTROCHEQUES is added by the very last step, which this run does not
    // reach.
    QCOMPARE(nomes(d.fields(QStringLiteral("CONFIG"))).size(), 6);
    // CONTAS_FLUXO is the next table after CLIENTES, so its absence shows where the run stopped.
    QVERIFY(!d.tableName(QStringLiteral("CONTAS_FLUXO")));
    // The one query is the one created above; the schema's three come after all the tables.
    QCOMPARE(d.queries().size(), 1);
    QVERIFY(pasta.blocos() >= 1);
}

// A row holds a statement to run beforehand, or none, the statement under test, its values and the
// expected error number, where 0 means accepted. Rows can reuse the same codes because each runs
// on its own copy of the model.
void TestAtualizaEstrutura::recusas_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("valores");
    QTest::addColumn<int>("erro");

    // The column under test replaces %1 and its value is bound to the question mark. The fixed
    // CODIGO satisfies the index, so a refusal can only come from the tested column.
    const QString cliente = QStringLiteral("INSERT INTO CLIENTES (CODIGO, %1) VALUES ('00000001', ?);");
    const auto texto = [](int n) { return QVariantList{QString(n, QLatin1Char('A'))}; };
    const QVariantList vazio{QString(QLatin1String(""))};

    QTest::newRow("nome de cliente com 150") << QString() << cliente.arg("NOME") << texto(150) << 0;
    QTest::newRow("nome de cliente com 151")
        << QString() << cliente.arg("NOME") << texto(151) << db::err::TextTooLong;
    QTest::newRow("sacado com 50") << QString()
                                   << QStringLiteral(
                                          "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, SACADO) VALUES (1, ?);")
                                   << texto(50) << 0;
    QTest::newRow("sacado com 51") << QString()
                                   << QStringLiteral(
                                          "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, SACADO) VALUES (1, ?);")
                                   << texto(51) << db::err::TextTooLong;
    // The steps for these five columns carry no zero-length setting, so empty text is refused.
    for (const char *c : {"C_TELEFONE", "C_FAX", "C_CELULAR", "INTERNET", "FOTO"}) {
        QTest::addRow("vazio em %s", c)
            << QString() << cliente.arg(QLatin1String(c)) << vazio << db::err::ZeroLength;
        // Null and empty text follow separate rules: the same columns accept Null, since no index
        // covers them.
        QTest::addRow("nulo em %s", c)
            << QString() << cliente.arg(QLatin1String(c)) << QVariantList{QVariant()} << 0;
    }
    QTest::newRow("vazio na mensagem")
        << QString() << QStringLiteral("INSERT INTO RELATORIOS (MENSAGEM) VALUES (?);") << vazio
        << db::err::ZeroLength;
    // A single blank is a character, so the zero-length rule does not apply to it.
    QTest::newRow("branco na mensagem")
        << QString() << QStringLiteral("INSERT INTO RELATORIOS (MENSAGEM) VALUES (?);")
        << QVariantList{QStringLiteral(" ")} << 0;
    // ANOTACOES and CONTATO receive their setting later than their first request; these rows show
    // that it took effect all the same.
    for (const char *c : {"NOME", "ANOTACOES", "CONTATO", "FANTASIA"})
        QTest::addRow("vazio aceito em %s", c) << QString() << cliente.arg(QLatin1String(c)) << vazio << 0;
    QTest::newRow("vazio aceito no código da mala direta")
        << QString() << QStringLiteral("INSERT INTO MALADIRETA (CÓDIGO, CLASSIFICAÇÃO) VALUES (?, '');")
        << vazio << 0;
    QTest::newRow("vazio aceito no extenso do recibo")
        << QString() << QStringLiteral("INSERT INTO RECIBOS_AVULSO (EXT_VALOR) VALUES (?);") << vazio << 0;
    // The omitted CODIGO is Null, and the index on it refuses the row.
    QTest::newRow("cheque sem código")
        << QString() << QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (SACADO) VALUES (?);")
        << QVariantList{QStringLiteral("X")} << db::err::NullInIndex;
    QTest::newRow("cliente sem código")
        << QString() << QStringLiteral("INSERT INTO CLIENTES (NOME) VALUES (?);")
        << QVariantList{QStringLiteral("X")} << db::err::NullInIndex;
    for (const char *c : {"CONTA", "DATA", "HORA"}) {
        // Each pass makes one column Null and fills the other two. All three have an index of
        // their own, so the refusal belongs to the column named in the row.
        QString sql = QStringLiteral("INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA) VALUES (%1, %2, %3);")
                          .arg(QLatin1String(c) == "CONTA" ? "NULL" : "'001'")
                          .arg(QLatin1String(c) == "DATA" ? "NULL" : "#03/05/2024#")
                          .arg(QLatin1String(c) == "HORA" ? "NULL" : "'10:00:00'");
        QTest::addRow("movimento sem %s", c) << QString() << sql << QVariantList() << db::err::NullInIndex;
    }
    // The first insert puts code 5 in place, and the second must then fail on the unique index.
    QTest::newRow("código de cheque repetido")
        << QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO) VALUES (5);")
        << QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO) VALUES (5);") << QVariantList()
        << db::err::Duplicate;
    QTest::newRow("código de cliente repetido")
        << QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES ('00000005');")
        << QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES ('00000005');") << QVariantList()
        << db::err::Duplicate;
    // The account index is not unique.
    QTest::newRow("código de conta repetido")
        << QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO) VALUES ('001');")
        << QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO) VALUES ('001');") << QVariantList() << 0;
}

// A plain TempFolder is enough here: the copy is opened by its path and no upgrade runs, so the
// global data folder is not needed.
void TestAtualizaEstrutura::recusas()
{
    QFETCH(QString, antes);
    QFETCH(QString, sql);
    QFETCH(QVariantList, valores);
    QFETCH(int, erro);
    TempFolder pasta;
    QVERIFY(QFile::copy(m_modelo.file(QStringLiteral("dados.mdb")), pasta.file(QStringLiteral("dados.mdb"))));
    db::Database d = db::Database::open(pasta.file(QStringLiteral("dados.mdb")));
    // Runs outside the try, so a failure while preparing is not mistaken for the expected error.
    if (!antes.isEmpty()) d.execute(antes);
    // Keeps its 0 when nothing is thrown, which is what the accepted rows expect.
    int obtido = 0;
    try {
        d.execute(sql, valores);
    } catch (const db::EngineError &e) {
        obtido = e.number();
    }
    QCOMPARE(obtido, erro);
}

// Hands the class's factory to registraTeste during static initialization; without this line the
// class would compile but not be registered.
CHEQUES_DATA_TEST(TestAtualizaEstrutura)
#include "tst_AtualizaEstrutura.moc"
