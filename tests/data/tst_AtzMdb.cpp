/*
 * Tests the AtzMdb routines one by one, each on a data file built for the case from a few SQL
 * statements. The helpers open a connection of their own for each question and close it again, so
 * what they report has been stored in the file and the routine under test finds it free. Failures
 * of a routine are mostly seen in the error log, by counting its blocks, and not as exceptions.
 * Some cases replace the clock, the waiting, the busy timeout, the progress settings or the
 * program folder, which later tests share.
 */
#include <QDir>
#include <QLabel>
#include <QTest>

#include <sqlite3.h>

#include "Apoio.h"
#include "Principal.h"
#include "platform/db/Database.h"

namespace
{

// A data folder whose "dados.mdb" holds what the statements make.
QString arquivoCom(const PastaDeDados &pasta, const QStringList &sql)
{
    // The connection closes on return, before the caller hands the path to a routine. The path is
    // good only while the caller's folder object lives.
    pasta.touch(QStringLiteral("dados.mdb"));
    db::Database d = db::Database::open(pasta.dados());
    for (const QString &s : sql)
        d.execute(s);
    return pasta.dados();
}

QStringList tabelas(const QString &caminho)
{
    db::Database d = db::Database::open(caminho);
    QStringList n;
    for (const db::TableInfo &t : d.tables())
        if (!t.system) n << t.name;
    return n;
}

// Returns a copy, because the list it is taken from ends with this call. The name must match
// exactly, so callers give it in upper case as it is stored.
std::optional<db::FieldInfo> campo(const QString &caminho, const QString &tabela, const QString &nome)
{
    db::Database d = db::Database::open(caminho);
    for (const db::FieldInfo &f : d.fields(tabela))
        if (f.name == nome) return f;
    return std::nullopt;
}

QString consulta(const QString &caminho, const QString &nome)
{
    db::Database d = db::Database::open(caminho);
    for (const db::QueryInfo &q : d.queries())
        if (q.name == nome) return q.sql;
    // A text that no saved query could have, so a missing query shows plainly in a failed
    // comparison.
    return QStringLiteral("(ausente)");
}

} // namespace

// The slots whose names end in _data supply the rows for the slot of the same name, which then
// runs once for each row.
class TestAtzMdb : public QObject
{
    Q_OBJECT
  private slots:
    void tabelaExistenteEAchadaSemDistincao_data();
    void tabelaExistenteEAchadaSemDistincao();
    void criaTabelaSemArquivoOuSemDefinicao();
    void caminhoConservaSuasLetras();
    void campoBinarioSemSQL_data();
    void campoBinarioSemSQL();
    void campoComOuSemColchetes_data();
    void campoComOuSemColchetes();
    void campoEmTabelaAusenteNadaCria();
    void indiceSoComColunaENomeLivre();
    void consultas_data();
    void consultas();
    void alteraSQLRecusadaGuardaAConsultaAntiga();
    void existeTabelaEsperaOBloqueio_data();
    void existeTabelaEsperaOBloqueio();
    void legendasDeCriaCampo();
    void rotuloQueSumiuNaoEUsado();
    void atualizouHoje_data();
    void atualizouHoje();
};

void TestAtzMdb::tabelaExistenteEAchadaSemDistincao_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("minúsculas") << QStringLiteral("clientes");
    QTest::newRow("misturadas") << QStringLiteral("Clientes");
    QTest::newRow("brancos em volta") << QStringLiteral("  CLIENTES ");
}

void TestAtzMdb::tabelaExistenteEAchadaSemDistincao()
{
    QFETCH(QString, nome);
    PastaDeDados pasta;
    const QString p = arquivoCom(pasta, {QStringLiteral("CREATE TABLE CLIENTES (CODIGO TEXT (8));")});
    QVERIFY(AtzMdb::ExisteTabela(p, nome));
    // The definition differs from the existing table's on purpose. If the name were not
    // recognised, a second table would appear or the call would be logged; if the table were
    // altered, NOME would appear.
    AtzMdb::CriaTabela(p, nome, QStringLiteral("NOME TEXT (50)"));
    QCOMPARE(tabelas(p), QStringList{"CLIENTES"});
    QVERIFY(!campo(p, "CLIENTES", "NOME"));
    QVERIFY2(!pasta.temErrLog(), pasta.errLog().constData());
}

// Three calls that must do nothing and log nothing: one for a file that is not there, which must
// not be created, one with a blank definition and one with a blank table name.
void TestAtzMdb::criaTabelaSemArquivoOuSemDefinicao()
{
    PastaDeDados pasta;
    AtzMdb::CriaTabela(pasta.dados(), QStringLiteral("CONFIG"), QStringLiteral("CPMF CURRENCY"));
    QVERIFY(!QFile::exists(pasta.dados()));

    const QString p = arquivoCom(pasta, {});
    AtzMdb::CriaTabela(p, QStringLiteral("CONFIG"), QStringLiteral("   "));
    AtzMdb::CriaTabela(p, QStringLiteral(" "), QStringLiteral("CPMF CURRENCY"));
    QCOMPARE(tabelas(p), QStringList());
    QVERIFY(!pasta.temErrLog());
}

void TestAtzMdb::caminhoConservaSuasLetras()
{
    PastaDeDados pasta;
    QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("Empresa")));
    const QString arquivo = pasta.file(QStringLiteral("Empresa/dados.mdb"));
    // Creates an empty file, which the routines then open as a new database.
    QFile(arquivo).open(QIODevice::WriteOnly);
    // The file name is found without regard to case; the folder's name is taken as it is.
    const QString pedido = pasta.file(QStringLiteral("Empresa/DADOS.MDB"));
    AtzMdb::CriaTabela(pedido, QStringLiteral("feriados"), QStringLiteral("data date"));
    AtzMdb::CriaCampo(pedido, QStringLiteral("feriados"), QStringLiteral("motivo"),
                      QStringLiteral("text (50)"));
    // Read through the exact path, so it proves that the calls under the other spelling wrote to
    // this file. The names were given in lower case and are stored in upper case.
    QCOMPARE(tabelas(arquivo), QStringList{"FERIADOS"});
    QVERIFY(campo(arquivo, "FERIADOS", "MOTIVO"));
    QVERIFY(AtzMdb::ExisteTabela(pedido, QStringLiteral("FERIADOS")));
    QVERIFY2(!pasta.temErrLog(), pasta.errLog().constData());
}

void TestAtzMdb::campoBinarioSemSQL_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("minúsculas") << QStringLiteral("binary");
    QTest::newRow("com brancos") << QStringLiteral("  BINARY ");
    QTest::newRow("long binary") << QStringLiteral("LONG BINARY");
}

// The short and the long spelling, in either case and with blanks around, must all give a column
// whose type reads LONG BINARY.
void TestAtzMdb::campoBinarioSemSQL()
{
    QFETCH(QString, tipo);
    PastaDeDados pasta;
    const QString p = arquivoCom(pasta, {QStringLiteral("CREATE TABLE USUÁRIO (USU_NOME TEXT(50));")});
    AtzMdb::CriaCampo(p, QStringLiteral("usuário"), QStringLiteral("logo"), tipo);
    const auto logo = campo(p, QStringLiteral("USUÁRIO"), QStringLiteral("LOGO"));
    QVERIFY(logo);
    QCOMPARE(logo->typeText, QStringLiteral("LONG BINARY"));
    QVERIFY2(!pasta.temErrLog(), pasta.errLog().constData());
}

void TestAtzMdb::campoComOuSemColchetes_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::newRow("sem colchetes") << QStringLiteral("Usu_Endereço");
    QTest::newRow("com colchetes") << QStringLiteral("[usu_endereço]");
}

// Both spellings must lead to the same column, stored in upper case and without brackets, accents
// included: [usu_endereço] becomes USU_ENDEREÇO.
void TestAtzMdb::campoComOuSemColchetes()
{
    QFETCH(QString, coluna);
    PastaDeDados pasta;
    const QString p = arquivoCom(pasta, {QStringLiteral("CREATE TABLE USUÁRIO (USU_NOME TEXT(50));")});
    AtzMdb::CriaCampo(p, QStringLiteral("USUÁRIO"), coluna, QStringLiteral("text(50)"));
    const auto c = campo(p, QStringLiteral("USUÁRIO"), QStringLiteral("USU_ENDEREÇO"));
    QVERIFY(c);
    QCOMPARE(c->size, 50);
    QVERIFY(!c->allowZeroLength); // made through SQL: the empty text is refused
    QVERIFY2(!pasta.temErrLog(), pasta.errLog().constData());
}

// A column request never makes its table, so the file stays without tables.
void TestAtzMdb::campoEmTabelaAusenteNadaCria()
{
    PastaDeDados pasta;
    const QString p = arquivoCom(pasta, {});
    AtzMdb::CriaCampo(p, QStringLiteral("CLIENTES"), QStringLiteral("NOME"), QStringLiteral("TEXT (150)"));
    QCOMPARE(tabelas(p), QStringList());
    // The failed column search is the call's failure.
    QCOMPARE(pasta.blocos(), 1);
}

// The first three calls must be passed over without a log entry: CLIENTES has no CPF column,
// IDXCODIGO is already taken and FERIADOS does not exist. The last one has a column and a free
// name, and makes its index.
void TestAtzMdb::indiceSoComColunaENomeLivre()
{
    PastaDeDados pasta;
    const QString p =
        arquivoCom(pasta, {QStringLiteral("CREATE TABLE CLIENTES (CODIGO TEXT (8), NOME TEXT (50));"),
                           QStringLiteral("CREATE INDEX IDXCODIGO ON CLIENTES (NOME);")});
    AtzMdb::CriaChavePrimaria(p, QStringLiteral("CLIENTES"), QStringLiteral("CPF"), QStringLiteral("IDXCPF"),
                              true);
    AtzMdb::CriaChavePrimaria(p, QStringLiteral("clientes"), QStringLiteral("codigo"),
                              QStringLiteral("idxcodigo"), true);
    AtzMdb::CriaChavePrimaria(p, QStringLiteral("FERIADOS"), QStringLiteral("DATA"),
                              QStringLiteral("IDXDATA"), false);
    db::Database d = db::Database::open(p);
    const QList<db::IndexInfo> i = d.indexes(QStringLiteral("CLIENTES"));
    QCOMPARE(i.size(), 1);
    // An index is recognised by its name alone. The old one stays on NOME and not unique, although
    // the call asked for a unique one on CODIGO.
    QCOMPARE(i.first().columns, QStringList{"NOME"});
    QVERIFY(!i.first().unique);
    QVERIFY2(!pasta.temErrLog(), pasta.errLog().constData());

    // The blanks around the column are dropped and both names go to upper case. A unique index
    // made this way also refuses Null.
    AtzMdb::CriaChavePrimaria(p, QStringLiteral("clientes"), QStringLiteral(" codigo "),
                              QStringLiteral("IdxCli"), true);
    bool criado = false;
    for (const db::IndexInfo &x : d.indexes(QStringLiteral("CLIENTES")))
        if (x.name == QLatin1String("IDXCLI"))
            criado = x.unique && x.disallowNull && x.columns == QStringList{"CODIGO"};
    QVERIFY(criado);
}

// The saved query starts with the old text in every row. CriaSQL must leave it even when given
// another; AlteraSQL must replace it, except when the new text differs only in case and
// surrounding blanks, where the stored spelling stays.
void TestAtzMdb::consultas_data()
{
    QTest::addColumn<bool>("altera");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("guardado");
    const QString antigo = QStringLiteral("SELECT CPF FROM CHEQUES_RECEBIDOS;");
    const QString novo = QStringLiteral("SELECT CPF, SACADO  FROM CHEQUES_RECEBIDOS  ORDER BY CPF;");
    QTest::newRow("CriaSQL guarda o texto antigo") << false << novo << antigo;
    QTest::newRow("AlteraSQL troca o texto") << true << novo << novo;
    QTest::newRow("AlteraSQL ignora letras e brancos")
        << true << QStringLiteral("  select cpf from cheques_recebidos; ") << antigo;
}

// One body serves both routines, which take the same arguments; altera chooses which is called.
// The query is asked for as qSacado and stored as QSACADO, so finding it must not depend on case.
void TestAtzMdb::consultas()
{
    QFETCH(bool, altera);
    QFETCH(QString, sql);
    QFETCH(QString, guardado);
    PastaDeDados pasta;
    const QString p = arquivoCom(
        pasta, {QStringLiteral("CREATE TABLE CHEQUES_RECEBIDOS (CPF TEXT (18), SACADO TEXT (50));")});
    {
        db::Database d = db::Database::open(p);
        d.createQuery(QStringLiteral("QSACADO"), QStringLiteral("SELECT CPF FROM CHEQUES_RECEBIDOS;"));
    }
    (altera ? AtzMdb::AlteraSQL : AtzMdb::CriaSQL)(p, QStringLiteral("qSacado"), sql, {});
    QCOMPARE(consulta(p, QStringLiteral("QSACADO")), guardado);

    // A missing query is made by both, upper case and ended by ";".
    (altera ? AtzMdb::AlteraSQL
            : AtzMdb::CriaSQL)(p, QStringLiteral("qNomes"),
                               QStringLiteral("select sacado from cheques_recebidos where cpf = 'abc'"), {});
    // The upper case reaches inside quotes too: 'abc' is stored as 'ABC', which changes what the
    // query compares with.
    QCOMPARE(consulta(p, QStringLiteral("QNOMES")),
             QStringLiteral("SELECT SACADO FROM CHEQUES_RECEBIDOS WHERE CPF = 'ABC';"));
    QVERIFY2(!pasta.temErrLog(), pasta.errLog().constData());
}

// The new text is not valid SQL. The old query must still be there afterwards, so it may not be
// lost before the new text has been accepted. The refusal is logged once and not thrown.
void TestAtzMdb::alteraSQLRecusadaGuardaAConsultaAntiga()
{
    PastaDeDados pasta;
    const QString p = arquivoCom(pasta, {QStringLiteral("CREATE TABLE CHEQUES_RECEBIDOS (CPF TEXT (18));")});
    {
        db::Database d = db::Database::open(p);
        d.createQuery(QStringLiteral("QSACADO"), QStringLiteral("SELECT CPF FROM CHEQUES_RECEBIDOS;"));
    }
    AtzMdb::AlteraSQL(p, QStringLiteral("QSACADO"), QStringLiteral("SELECT CPF FROM WHERE GROUP;"));
    QCOMPARE(consulta(p, QStringLiteral("QSACADO")), QStringLiteral("SELECT CPF FROM CHEQUES_RECEBIDOS;"));
    QCOMPARE(pasta.blocos(), 1);
}

void TestAtzMdb::existeTabelaEsperaOBloqueio_data()
{
    QTest::addColumn<double>("bloqueio"); // seconds the other program holds the file
    QTest::addColumn<bool>("resposta");
    QTest::addColumn<int>("esperas");
    QTest::addColumn<int>("blocos");
    // Each wait is half a second, so a lock of 3 seconds is gone after 6 waits and the next
    // attempt answers.
    QTest::newRow("3 segundos") << 3.0 << true << 6 << 0;
    // A longer lock outlasts the routine, which stops after 11 waits, 5.5 seconds in all, answers
    // false and logs once.
    QTest::newRow("10 segundos") << 10.0 << false << 11 << 1;
}

void TestAtzMdb::existeTabelaEsperaOBloqueio()
{
    QFETCH(double, bloqueio);
    QFETCH(bool, resposta);
    QFETCH(int, esperas);
    QFETCH(int, blocos);
    PastaDeDados pasta;
    const QString p = arquivoCom(pasta, {QStringLiteral("CREATE TABLE CLIENTES (CODIGO TEXT (8));")});
    db::Database::setBusyTimeout(0); // each attempt fails at once; the waits are the routine's own

    // A second connection made directly with SQLite plays the other program. BEGIN EXCLUSIVE takes
    // the lock at once, without waiting for a first write.
    sqlite3 *outro = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(p).constData(), &outro, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_exec(outro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // May be called twice: by the waiter when the lock's time is up, and after the routine in any
    // case. Setting the pointer to null makes the second call do nothing.
    const auto libera = [&] {
        if (outro) {
            sqlite3_exec(outro, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(outro);
            outro = nullptr;
        }
    };
    const QDateTime inicio(QDate(2024, 3, 5), QTime(14, 7, 9));
    double decorrido = 0;
    int vezes = 0;
    // Time is simulated: the clock reads the start plus decorrido, which only the waiter moves.
    // The 10 second case therefore takes no real waiting.
    os::setClock([&] { return inicio.addMSecs(qint64(decorrido * 1000)); });
    os::setWaiter([&](double segundos) {
        ++vezes;
        QCOMPARE(segundos, 0.5);
        decorrido += segundos;
        // The lock is released from inside the wait, so the attempt that follows it is the first
        // to find the file free.
        if (decorrido >= bloqueio) libera();
    });
    const bool r = AtzMdb::ExisteTabela(p, QStringLiteral("clientes"));
    // Comes before the checks, because a failed one leaves the function at once and would keep the
    // lock and the zero timeout.
    libera();
    db::Database::setBusyTimeout(3000);

    QCOMPARE(r, resposta);
    QCOMPARE(vezes, esperas);
    QCOMPARE(pasta.blocos(), blocos);
    // The start at 14:07:09 plus 5.5 seconds gives 14:07:14 in whole seconds, so the entry is
    // stamped when the routine gives up and not when it began.
    if (blocos)
        QVERIFY2(pasta.errLog().contains("\r\n05/03/2024 14:07:14 - 3045 - "), pasta.errLog().constData());
}

// The observer collects every caption in order, while the label shows only the last one. Both have
// to be set before the calls.
void TestAtzMdb::legendasDeCriaCampo()
{
    PastaDeDados pasta;
    const QString p = arquivoCom(pasta, {QStringLiteral("CREATE TABLE CLIENTES (CODIGO TEXT (8));")});
    QLabel rotulo;
    AtzMdb::MostraProgresso = true;
    AtzMdb::LabelProgresso = &rotulo;
    QStringList legendas;
    AtzMdb::setObservadorProgresso([&](const QString &l) { legendas << l; });

    for (const char *coluna : {"nome", "codigo"}) { // missing, then present: the same captions
        legendas.clear();
        AtzMdb::CriaCampo(p, QStringLiteral("Clientes"), QLatin1String(coluna), QStringLiteral("TEXT (150)"));
        // CriaCampo writes the table name in upper case, whatever the caller gave.
        QCOMPARE(legendas,
                 (QStringList{"Atualizando CLIENTES", "Verificando CLIENTES", "Verificando CLIENTES"}));
        QCOMPARE(rotulo.text(), QStringLiteral("Verificando CLIENTES"));
    }
    legendas.clear();
    AtzMdb::ExisteTabela(p, QStringLiteral(" Clientes"));
    QCOMPARE(legendas, QStringList{"Verificando  Clientes"}); // as the caller wrote it
    // Turned off before the local label and list go out of scope, so later tests report no
    // progress.
    AtzMdb::MostraProgresso = false;
}

// Progress stays switched on while its label is deleted. The pointer turns null by itself when the
// label goes, and the column must still be made without a label to write to.
void TestAtzMdb::rotuloQueSumiuNaoEUsado()
{
    PastaDeDados pasta;
    const QString p = arquivoCom(pasta, {QStringLiteral("CREATE TABLE CLIENTES (CODIGO TEXT (8));")});
    AtzMdb::MostraProgresso = true;
    AtzMdb::LabelProgresso = new QLabel;
    delete AtzMdb::LabelProgresso.data();
    QVERIFY(AtzMdb::LabelProgresso.isNull());
    AtzMdb::CriaCampo(p, QStringLiteral("CLIENTES"), QStringLiteral("NOME"), QStringLiteral("TEXT (150)"));
    QVERIFY(campo(p, "CLIENTES", "NOME"));
    AtzMdb::MostraProgresso = false;
}

// Today is 05/03/2024 in these rows, day first. Only the last line with text counts: the row
// ending in 04/03/2024 answers false although today stands above it, and so does the one ending in
// a word. Blanks around the date do not matter.
void TestAtzMdb::atualizouHoje_data()
{
    QTest::addColumn<QByteArray>("conteudo"); // empty: no file
    QTest::addColumn<bool>("resposta");
    QTest::newRow("sem arquivo") << QByteArray() << false;
    QTest::newRow("hoje na última linha") << QByteArray("01/03/2024\r\n05/03/2024\r\n") << true;
    QTest::newRow("hoje com brancos") << QByteArray("  05/03/2024  ") << true;
    QTest::newRow("outra data") << QByteArray("05/03/2024\r\n04/03/2024\r\n") << false;
    QTest::newRow("não é data") << QByteArray("05/03/2024\r\natualizado\r\n") << false;
    QTest::newRow("arquivo vazio") << QByteArray("\r\n") << false;
}

void TestAtzMdb::atualizouHoje()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, resposta);
    PastaDeDados pasta;
    TempFolder programa;
    // The log is looked for in the program's folder, not beside the data file, so a folder of its
    // own is put in place for the call.
    os::setProgramFolder(programa.path());
    if (!conteudo.isEmpty()) programa.write(QStringLiteral("ATUALIZA.LOG"), conteudo);
    QCOMPARE(AtzMdb::AtualizouMDBHoje(), resposta);
    QVERIFY(!pasta.temErrLog());
    // Cleared so that later tests are not pointed at a folder that ends with this one.
    os::setProgramFolder({});
}

CHEQUES_DATA_TEST(TestAtzMdb)
#include "tst_AtzMdb.moc"
