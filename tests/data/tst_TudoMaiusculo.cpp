/*
 * Exercises AtzMdb::TudoMaiusculo, which puts the table, column and query names of a database file
 * in upper case by building a copy that takes the original's place. The tests build a mixed-case
 * file with arquivoMisturado, run the conversion and compare the list from nomes with Misturados
 * or Maiusculos. inode shows whether the file was replaced, and bytes whether its content changed.
 * The cases in which the conversion must hold back expect the file to stay as it was.
 */
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>

#include "Apoio.h"
#include "Principal.h"
#include "platform/db/Database.h"

namespace
{

// "USER.MDB" as an older program version left it: names in mixed case.
QString arquivoMisturado(const TempFolder &pasta, const QString &nome = QStringLiteral("USER.MDB"))
{
    const QString p = pasta.touch(nome);
    // The handle is local, so it is gone when the path is returned; a handle still open in this
    // program would make TudoMaiusculo do nothing, as arquivoEmUsoNadaFaz shows.
    db::Database d = db::Database::open(p);
    d.execute(QStringLiteral("CREATE TABLE Usuário (Usu_Nome TEXT(50), Logo TEXT(10));"));
    d.execute(QStringLiteral("INSERT INTO Usuário (Usu_Nome) VALUES ('Tessar Ltda');"));
    // The literal 'nada' is there on purpose: the query's whole text is raised, literals included,
    // so 'NADA' is expected afterwards.
    d.createQuery(QStringLiteral("qEmpresa"),
                  QStringLiteral("SELECT Usu_Nome FROM Usuário WHERE Usu_Nome <> 'nada';"));
    return p;
}

// Tables with their columns, and queries with their text, as one list of names.
QStringList nomes(const QString &caminho)
{
    db::Database d = db::Database::open(caminho);
    QStringList n;
    for (const db::TableInfo &t : d.tables()) {
        if (t.system) continue;
        n << t.name;
        for (const db::FieldInfo &f : d.fields(t.name))
            n << t.name + QLatin1Char('.') + f.name;
    }
    for (const db::QueryInfo &q : d.queries())
        n << q.name + QLatin1Char('=') + q.sql;
    // Sorting makes the comparison independent of the order in which the catalogue lists things.
    n.sort();
    return n;
}

// Both lists are in the order that nomes sorts them, by character code. "Usuário" precedes
// "qEmpresa" because capitals come before small letters, but "QEMPRESA" precedes "USUÁRIO", so the
// query moves from last to first.
const QStringList Misturados = {"Usuário", "Usuário.Logo", "Usuário.Usu_Nome",
                                "qEmpresa=SELECT Usu_Nome FROM Usuário WHERE Usu_Nome <> 'nada';"};
const QStringList Maiusculos = {"QEMPRESA=SELECT USU_NOME FROM USUÁRIO WHERE USU_NOME <> 'NADA';", "USUÁRIO",
                                "USUÁRIO.LOGO", "USUÁRIO.USU_NOME"};

// A copy moved into place brings its own inode, while a file left alone keeps the old one. A
// failed stat gives 0.
ino_t inode(const QString &caminho)
{
    struct stat s {
    };
    return ::stat(QFile::encodeName(caminho).constData(), &s) == 0 ? s.st_ino : 0;
}

QByteArray bytes(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestTudoMaiusculo : public QObject
{
    Q_OBJECT
  private slots:
    void poeNomesEmMaiusculas_data();
    void poeNomesEmMaiusculas();
    void arquivoDeBloqueioNadaFaz();
    void caminhoQueNaoTerminaEmMDB();
    void arquivoEmUsoNadaFaz();
    void copiaQueNaoSePodeGravarGuardaOArquivo();
};

void TestTudoMaiusculo::poeNomesEmMaiusculas_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<bool>("gemeoAntigo");
    QTest::newRow("USER.MDB") << QStringLiteral("USER.MDB") << false;
    QTest::newRow("user.mdb") << QStringLiteral("user.mdb") << false;
    QTest::newRow("gêmeo antigo") << QStringLiteral("USER.MDB") << true;
}

void TestTudoMaiusculo::poeNomesEmMaiusculas()
{
    QFETCH(QString, arquivo);
    QFETCH(bool, gemeoAntigo);
    PastaDeDados pasta;
    const QString p = arquivoMisturado(pasta, arquivo);
    {
        // nomes skips system tables, so this one doesn't show in Maiusculos and is checked by
        // itself at the end. The inner block closes the handle before the conversion, which needs
        // the file free.
        db::Database d = db::Database::open(p);
        d.execute(QStringLiteral("CREATE TABLE MSysCoisa (Campo TEXT (5));"));
    }
    // A leftover copy whose name differs in case from "USER.LBK" must neither stop the conversion
    // nor survive it.
    if (gemeoAntigo) pasta.write(QStringLiteral("user.lbk"), "restos de uma cópia antiga");
    const ino_t antes = inode(p);

    AtzMdb::TudoMaiusculo(p);

    QCOMPARE(nomes(p), Maiusculos);
    QVERIFY(inode(p) != antes); // replaced by its checked copy
    // The filter ignores case so that it catches the old "user.lbk" as well as a copy left under
    // an upper-case name.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files).filter(QStringLiteral(".lbk"), Qt::CaseInsensitive),
             QStringList());
    db::Database d = db::Database::open(p);
    // The stored value keeps its mixed case: names are raised, data is not.
    QCOMPARE(d.scalar(QStringLiteral("SELECT USU_NOME FROM USUÁRIO;")).toString(),
             QStringLiteral("Tessar Ltda"));
    // A system table keeps its names.
    QVERIFY(d.tableName(QStringLiteral("MSYSCOISA")) == QStringLiteral("MSysCoisa"));
    QCOMPARE(d.fields(QStringLiteral("MSysCoisa")).first().name, QStringLiteral("Campo"));
    QVERIFY(!pasta.temErrLog());
}

void TestTudoMaiusculo::arquivoDeBloqueioNadaFaz()
{
    PastaDeDados pasta;
    const QString p = arquivoMisturado(pasta);
    // The mere presence of a lock file with the same base name is enough to stop the run, though
    // nobody holds the database here.
    pasta.touch(QStringLiteral("USER.LDB"));
    const QByteArray conteudo = bytes(p);
    const QDateTime hora = QFileInfo(p).lastModified();
    const ino_t antes = inode(p);
    AtzMdb::TudoMaiusculo(p);
    QCOMPARE(bytes(p), conteudo);
    // Equal bytes alone would also pass if the file had been rewritten with the same content; the
    // time and the inode rule that out.
    QCOMPARE(QFileInfo(p).lastModified(), hora);
    QCOMPARE(inode(p), antes);
    QCOMPARE(nomes(p), Misturados);
}

void TestTudoMaiusculo::caminhoQueNaoTerminaEmMDB()
{
    PastaDeDados pasta;
    for (const char *nome : {"USER.MDX", "USER.DB"}) {
        const QString p = arquivoMisturado(pasta, QLatin1String(nome));
        AtzMdb::TudoMaiusculo(p);
        QCOMPARE(nomes(p), Misturados);
    }
    // This text is shorter than the ".MDB" ending itself, so a test of the last four characters
    // has to cope with it. There is nothing to compare: returning normally is the pass.
    AtzMdb::TudoMaiusculo(QStringLiteral("DB"));
}

void TestTudoMaiusculo::arquivoEmUsoNadaFaz()
{
    PastaDeDados pasta;
    const QString p = arquivoMisturado(pasta);
    const ino_t antes = inode(p);
    {
        // This program's own handle.
        db::Database d = db::Database::open(p);
        AtzMdb::TudoMaiusculo(p);
    }
    QCOMPARE(inode(p), antes);
    QCOMPARE(nomes(p), Misturados);

    // Another program in the middle of reading the file.
    sqlite3 *outro = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(p).constData(), &outro, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    // BEGIN alone takes no lock in SQLite; the SELECT is what makes the transaction hold a read
    // lock, which lasts until the ROLLBACK below.
    QCOMPARE(sqlite3_exec(outro, "BEGIN; SELECT COUNT(*) FROM sqlite_master;", nullptr, nullptr, nullptr),
             SQLITE_OK);
    AtzMdb::TudoMaiusculo(p);
    sqlite3_exec(outro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outro);
    QCOMPARE(inode(p), antes);
    QCOMPARE(nomes(p), Misturados);
    QVERIFY(!QFile::exists(pasta.file(QStringLiteral("USER.LBK"))));
}

void TestTudoMaiusculo::copiaQueNaoSePodeGravarGuardaOArquivo()
{
    PastaDeDados pasta;
    const QString p = arquivoMisturado(pasta);
    QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("USER.LBK"))); // the twin's name is taken by a folder
    const QByteArray conteudo = bytes(p);
    AtzMdb::TudoMaiusculo(p);
    QCOMPARE(bytes(p), conteudo);
    QCOMPARE(nomes(p), Misturados);
    // An old .lbk file is removed, but a folder of that name must be left standing.
    QVERIFY(QFileInfo(pasta.file(QStringLiteral("USER.LBK"))).isDir());
}

CHEQUES_DATA_TEST(TestTudoMaiusculo)
#include "tst_TudoMaiusculo.moc"
