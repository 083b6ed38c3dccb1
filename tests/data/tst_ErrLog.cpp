/*
 * Checks the exact bytes that AtzMdb::LogErro leaves in err.log. Each test makes its own
 * PastaDeDados, logs one or more failures and compares the whole file, so headings, rules, times
 * and line ends all count. os::setClock fixes the time a failure is stamped with; tests that don't
 * call it still expect 14:07:09, and so depend on that time being in force when LogErro runs.
 */
#include <QDir>
#include <QTest>

#include "Apoio.h"
#include "Principal.h"

namespace
{

const QByteArray Tracos(80, '-');
// The expected text is spelled in single bytes, \xe7 for ç and \xe3 for ã, because the log holds
// one byte per accented letter while the descriptions passed in are Unicode.
const QByteArray Titulo = "Atualiza\xe7\xe3o autom\xe1tica - 05/03/2024\r\n";

QDateTime hora(int h, int m, int s)
{
    return QDateTime(QDate(2024, 3, 5), QTime(h, m, s));
}

} // namespace

class TestErrLog : public QObject
{
    Q_OBJECT
  private slots:
    void primeiraESegundaFalha();
    void descricaoSemBrancosNoFim();
    void linhasEmBrancoSaemNaProximaGravacao();
    void gravacaoQueFalhaGuardaOBloco();
    void semFalhaNadaGrava();
};

void TestErrLog::primeiraESegundaFalha()
{
    PastaDeDados pasta;
    os::setClock([] { return hora(14, 7, 9); });
    AtzMdb::LogErro(3022, QStringLiteral("O índice não permite valores duplicados."));
    const QByteArray primeiro =
        Tracos + "\r\n" + Titulo +
        "05/03/2024 14:07:09 - 3022 - O \xedndice n\xe3o permite valores duplicados.\r\n" + Tracos + "\r\n";
    // The former content of a file that did not exist is one empty line.
    QCOMPARE(pasta.errLog(), "\r\n" + primeiro);

    os::setClock([] { return hora(14, 8, 0); });
    AtzMdb::LogErro(3058, QStringLiteral("O campo não pode conter Nulo."));
    const QByteArray segundo = Tracos + "\r\n" + Titulo +
                               "05/03/2024 14:08:00 - 3058 - O campo n\xe3o pode conter Nulo.\r\n" + Tracos +
                               "\r\n";
    // The empty line that stood before the first block is gone, since the second write drops blank
    // lines from the old content before it appends.
    QCOMPARE(pasta.errLog(), primeiro + segundo);
}

void TestErrLog::descricaoSemBrancosNoFim()
{
    PastaDeDados pasta;
    // The run of blanks and line ends has to go as a whole: trimming only the last line end would
    // leave "Disco cheio." followed by stray lines inside the block.
    AtzMdb::LogErro(3035, QStringLiteral("Disco cheio.  \r\n \r\n"));
    QCOMPARE(pasta.errLog(), "\r\n" + Tracos + "\r\n" + Titulo +
                                 "05/03/2024 14:07:09 - 3035 - Disco cheio.\r\n" + Tracos + "\r\n");
}

void TestErrLog::linhasEmBrancoSaemNaProximaGravacao()
{
    PastaDeDados pasta;
    // Covers the kinds of old content that get tidied: leading empty lines, a line of spaces only,
    // blanks after "linha 2" and a lone \n after "linha 3". Four lines remain, each ending in
    // \r\n.
    pasta.write(QStringLiteral("err.log"), "\r\n\r\nlinha 1\r\n   \r\n\r\nlinha 2  \r\nlinha 3\nlinha 4\r\n");
    AtzMdb::LogErro(3010, QStringLiteral("A tabela já existe."));
    QCOMPARE(pasta.errLog(), "linha 1\r\nlinha 2\r\nlinha 3\r\nlinha 4\r\n" + Tracos + "\r\n" + Titulo +
                                 "05/03/2024 14:07:09 - 3010 - A tabela j\xe1 existe.\r\n" + Tracos + "\r\n");
}

void TestErrLog::gravacaoQueFalhaGuardaOBloco()
{
    PastaDeDados pasta;
    // A folder in the file's place: reading and writing fail.
    QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("err.log")));
    AtzMdb::LogErro(3045, QStringLiteral("Arquivo em uso."));
    QVERIFY(QDir(pasta.path()).rmdir(QStringLiteral("err.log")));

    os::setClock([] { return hora(14, 9, 30); });
    // The clock has moved on, yet the kept failure must still show 14:07:09: the time belongs to
    // the moment of the failure, not to that of the write.
    AtzMdb::LogErro(3050, QStringLiteral("Não foi possível bloquear o arquivo."));
    // One block: one heading, both failures.
    QCOMPARE(pasta.errLog(),
             "\r\n" + Tracos + "\r\n" + Titulo + "05/03/2024 14:07:09 - 3045 - Arquivo em uso.\r\n" +
                 "05/03/2024 14:09:30 - 3050 - N\xe3o foi poss\xedvel bloquear o arquivo.\r\n" + Tracos +
                 "\r\n");
    // Written at last: the next failure starts a block of its own.
    AtzMdb::LogErro(3024, QStringLiteral("Arquivo não encontrado."));
    QCOMPARE(pasta.blocos(), 2);
}

void TestErrLog::semFalhaNadaGrava()
{
    PastaDeDados pasta;
    // Number 0 means that no error occurred, so not even an empty err.log may appear.
    AtzMdb::LogErro(0, QString());
    QVERIFY(!pasta.temErrLog());
}

CHEQUES_DATA_TEST(TestErrLog)
#include "tst_ErrLog.moc"
