/*
 * Checks the validation of CPF and CNPJ numbers and the filter that decides which typed keys a
 * field accepts. Both validators take the text by reference and strip its punctuation, so each row
 * carries the verdict and the text expected afterwards, including for rejected numbers. The key
 * filter is run character by character over the keys that must pass and those that must be blocked
 * for each kind of field.
 */
#include <QTest>

#include "shell/services/Documentos.h"

class TstDocumentos : public QObject
{
    Q_OBJECT
  private slots:
    void cpf_data();
    void cpf();
    void cnpj_data();
    void cnpj();
    void filtraTecla_data();
    void filtraTecla();
};

void TstDocumentos::cpf_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("reescrito");
    // Weights 10 down to 2 give 210, remainder 1 by 11, so the first digit is 0. Weights 11 down
    // to 2 over ten digits give 255, remainder 2, so the second is 11 - 2 = 9.
    QTest::newRow("publicado") << "123.456.789-09" << true << "12345678909";
    QTest::newRow("último dígito trocado") << "123.456.789-10" << false << "12345678910";
    QTest::newRow("sem pontuação") << "12345678909" << true << "12345678909";
    // Remainders 0 and 1 both stand for digit 0, because 11 minus either is not a single digit.
    // The body here sums to 242 = 22 * 11, remainder 0.
    QTest::newRow("1º dígito de resto 0") << "289.218.401-09" << true << "28921840109";
    QTest::newRow("1º dígito de resto 1") << "256.341.685-03" << true << "25634168503";
    QTest::newRow("2º dígito de resto 0") << "202.786.838-00" << true << "20278683800";
    QTest::newRow("2º dígito de resto 1") << "046.563.414-10" << true << "04656341410";
    QTest::newRow("dígito verificador trocado") << "289.218.401-08" << false << "28921840108";
    // The changed digit has weight 3, so the first sum goes from 242 to 245, remainder 3, and the
    // check digit would have to be 8.
    QTest::newRow("dígito do corpo trocado") << "289.218.411-09" << false << "28921841109";
    // Repeated digits satisfy the arithmetic and are accepted; there is no special refusal for
    // them.
    QTest::newRow("onze zeros") << "000.000.000-00" << true << "00000000000";
    QTest::newRow("onze uns") << "11111111111" << true << "11111111111";
    QTest::newRow("vazio") << "" << false << "";
    QTest::newRow("dez dígitos") << "1234567890" << false << "1234567890";
    QTest::newRow("doze dígitos") << "123456789090" << false << "123456789090";
    // The length is judged trimmed; the digits are read from the first eleven positions as typed.
    QTest::newRow("branco no fim") << "28921840109 " << true << "28921840109 ";
    QTest::newRow("branco no início") << " 28921840109" << false << " 28921840109";
    // Only points and hyphens are stripped from a CPF, so the slash stays and makes the text
    // twelve characters long.
    QTest::newRow("barra não é removida") << "289218401/09" << false << "289218401/09";
}

void TstDocumentos::cpf()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(QString, reescrito);
    // This call must come before the comparison of texto, which it rewrites in place.
    QCOMPARE(Tessar::ValidaCPF(texto), valido);
    QCOMPARE(texto, reescrito);
}

void TstDocumentos::cnpj_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("reescrito");
    // Weights 5 to 2 and then 9 to 2 give 102, remainder 3, digit 8. The second pass starts at
    // weight 6 and gives 120, remainder 10, digit 1.
    QTest::newRow("exemplo") << "11.222.333/0001-81" << true << "11222333000181";
    QTest::newRow("último dígito trocado") << "11.222.333/0001-80" << false << "11222333000180";
    QTest::newRow("publicado, 1º resto 0") << "33.000.167/0001-01" << true << "33000167000101";
    QTest::newRow("filial trocada") << "33.000.167/0002-01" << false << "33000167000201";
    QTest::newRow("1º e 2º restos 1") << "10.704.341/0001-00" << true << "10704341000100";
    // The second sum is 111, remainder 1, which must give 0; 1 is refused.
    QTest::newRow("2º resto 1, dígito 1") << "10704341000101" << false << "10704341000101";
    QTest::newRow("2º resto 0") << "62.172.321/0001-20" << true << "62172321000120";
    // Unlike the CPF of eleven zeros, a CNPJ of zeros is refused, in the 14-digit form and in the
    // 8-digit one below.
    QTest::newRow("catorze zeros") << "00.000.000/0000-00" << false << "00000000000000";
    // The 8-digit base number: digits at odd positions doubled.
    QTest::newRow("base 2222222-8") << "22222228" << true << "22222228";
    // The first seven digits give 4+2+4+2+4+2+4 = 22, so only a final 8 completes a multiple of
    // ten.
    QTest::newRow("base 2222222-6") << "22222226" << false << "22222226";
    QTest::newRow("base publicada") << "33.000.167" << true << "33000167";
    QTest::newRow("base trocada") << "33000168" << false << "33000168";
    QTest::newRow("base de valor 0") << "00000000" << false << "00000000";
    QTest::newRow("nove dígitos") << "123456789" << false << "123456789";
    QTest::newRow("treze dígitos") << "3300016700010" << false << "3300016700010";
    QTest::newRow("quinze dígitos") << "330001670001010" << false << "330001670001010";
    QTest::newRow("vazio") << "" << false << "";
}

void TstDocumentos::cnpj()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(QString, reescrito);
    QCOMPARE(Tessar::ValidaCNPJ(texto), valido);
    QCOMPARE(texto, reescrito);
}

void TstDocumentos::filtraTecla_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("passam");   // keys answered as themselves
    QTest::addColumn<QString>("barradas"); // keys answered 0
    QTest::newRow("N") << "N"
                       << "0123456789"
                       << "A.,-/ ";
    // The point is in neither list because it is answered with another key, the comma, and is
    // checked apart.
    QTest::newRow("M") << "M"
                       << "09,"
                       << "A-/ ";
    QTest::newRow("D") << "D"
                       << "09/"
                       << "A:-.";
    QTest::newRow("H") << "H"
                       << "09:"
                       << "A/-.";
    QTest::newRow("CPF") << "CPF"
                         << "09-."
                         << "A/ ";
    QTest::newRow("CEP") << "CEP"
                         << "09-"
                         << "A./";
    QTest::newRow("CGC") << "CGC"
                         << "09-./"
                         << "A ";
    QTest::newRow("TEL") << "TEL"
                         << "09- ()"
                         << "A./";
    // The kind is case-sensitive: a lower-case m is treated like an unknown kind and blocks
    // everything except Enter and Backspace.
    QTest::newRow("minúsculo") << "m"
                               << ""
                               << "09,.A";
    QTest::newRow("desconhecido") << "X"
                                  << ""
                                  << "09A";
}

void TstDocumentos::filtraTecla()
{
    QFETCH(QString, tipo);
    QFETCH(QString, passam);
    QFETCH(QString, barradas);
    for (QChar c : passam)
        QCOMPARE(int(Tessar::FiltraTecla(c.unicode(), tipo)), int(c.unicode()));
    for (QChar c : barradas)
        QCOMPARE(int(Tessar::FiltraTecla(c.unicode(), tipo)), 0);
    // Enter and Backspace pass whatever the kind.
    QCOMPARE(int(Tessar::FiltraTecla(13, tipo)), 13);
    QCOMPARE(int(Tessar::FiltraTecla(8, tipo)), 8);
    // Money: a typed point becomes the decimal comma.
    if (tipo == "M") QCOMPARE(int(Tessar::FiltraTecla(46, tipo)), 44);
}

// No application object is created, as these functions need neither an event loop nor a screen.
QTEST_APPLESS_MAIN(TstDocumentos)
#include "tst_Documentos.moc"
