/*
 * Checks the writing of money amounts in Portuguese words and the naming of months. An amount
 * comes as a Currency or a variant and gives optional text, with no value when it is out of range
 * or too small to write. A month comes as a number or as text that begins with one, and the
 * variant passed in may itself be changed to that number. The rows are ordered from units to
 * millions so that each adds one rule of the wording.
 */
#include <QTest>

#include <stdexcept>

#include "platform/db/Currency.h"
#include "shell/services/Extenso.h"

using db::Currency;

class TstExtenso : public QObject
{
    Q_OBJECT
  private slots:
    void extenso_data();
    void extenso();
    void extensoDeVariante();
    void mes_data();
    void mes();
    void mesTrocaVariavelPeloNumero();
};

namespace
{
// The cases are written with a decimal point, as amounts in C are.
Currency reais(const char *texto)
{
    // Currency::fromText is given a decimal comma, so the point is swapped first. The result is
    // dereferenced unchecked, so the text passed here must be a valid amount.
    return *Currency::fromText(QString::fromLatin1(texto).replace(QLatin1Char('.'), QLatin1Char(',')));
}
} // namespace

void TstExtenso::extenso_data()
{
    QTest::addColumn<Currency>("valor");
    QTest::addColumn<bool>("temValor");
    QTest::addColumn<QString>("palavras");
    auto caso = [](const char *valor, const char *palavras) {
        QTest::newRow(valor) << reais(valor) << true << QString::fromUtf8(palavras);
    };
    // The words stay empty because extenso compares them only when a value is expected.
    auto semValor = [](const char *valor) { QTest::newRow(valor) << reais(valor) << false << QString(); };
    // units, teens and tens
    caso("1", "um Real ");
    caso("2", "dois Reais ");
    caso("3.01", "tres Reais E um centavo");
    caso("10", "dez Reais ");
    caso("15", "quinze Reais ");
    caso("19", "dezenove Reais ");
    caso("21", "vinte e um Reais ");
    caso("30", "trinta Reais ");
    // hundreds, "cem" only for exactly one hundred
    caso("100", "cem Reais ");
    caso("101.50", "cento e um Reais E cinquenta centavos");
    caso("110", "cento e dez Reais ");
    caso("120", "cento e vinte Reais ");
    caso("200", "duzentos Reais ");
    caso("999", "novecentos e noventa e nove Reais ");
    // thousands: counted ("um mil"), no "e" between the groups
    caso("1000", "um mil Reais ");
    caso("1001", "um mil um Reais ");
    caso("21000", "vinte e um mil Reais ");
    caso("100000", "cem mil Reais ");
    // millions, with "de" only when nothing follows them
    caso("1000000", "um milhão de Reais ");
    caso("2000000", "dois milhões de Reais ");
    caso("1000001", "um milhão um Reais ");
    caso("1000100", "um milhão cem Reais ");
    caso("2500000", "dois milhões quinhentos mil Reais ");
    // Centavos do not count as something following the millions, so "de" stays.
    caso("5000000.01", "cinco milhões de Reais E um centavo");
    // Split into 1 million, 234 thousand, 567 and 89 centavos. Groups follow the million, so there
    // is no "de", and each group keeps its own "e" inside.
    caso("1234567.89",
         "um milhão duzentos e trinta e quatro mil quinhentos e sessenta e sete Reais E oitenta e "
         "nove centavos");
    // centavos alone have no currency word; one centavo is singular with or without reais
    caso("0.01", "um centavo");
    caso("0.50", "cinquenta centavos");
    caso("0.99", "noventa e nove centavos");
    caso("1.01", "um Real E um centavo");
    // more decimals are rounded to two, halves away from zero
    caso("0.005", "um centavo");
    // 1.0049 rounds to 1.00, so no centavos are written.
    caso("1.0049", "um Real ");
    // the upper limit is written out; anything above it, zero and negatives give no value
    caso("9999999.99", "nove milhões novecentos e noventa e nove mil novecentos e noventa e nove Reais E "
                       "noventa e nove centavos");
    // Rounded to two decimals this would be 9999999.99 and pass, so the limit has to be compared
    // with the amount before rounding.
    semValor("9999999.9901");
    semValor("10000000");
    semValor("0");
    semValor("-5");
    // below half a centavo there is nothing to write
    semValor("0.0049");
}

void TstExtenso::extenso()
{
    QFETCH(Currency, valor);
    QFETCH(bool, temValor);
    QFETCH(QString, palavras);
    const std::optional<QString> r = Tessar::Extenso(valor);
    QCOMPARE(r.has_value(), temValor);
    if (temValor) QCOMPARE(*r, palavras);
}

void TstExtenso::extensoDeVariante()
{
    QVERIFY(!Tessar::Extenso(std::optional<Currency>()));
    QVERIFY(!Tessar::Extenso(QVariant()));
    // A missing result becomes "-" and fails the comparison, where dereferencing an empty optional
    // would be undefined behaviour.
    QCOMPARE(Tessar::Extenso(QVariant(101.5)).value_or("-"),
             QString("cento e um Reais E cinquenta centavos"));
    // Text is read in Brazilian notation, with the point grouping thousands and the comma starting
    // the decimals: 1029.50.
    QCOMPARE(Tessar::Extenso(QVariant(QString("1.029,50"))).value_or("-"),
             QString("um mil vinte e nove Reais E cinquenta centavos"));
    // Text that is no amount throws, whereas an empty variant simply gives no value.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Tessar::Extenso(QVariant(QString("abc"))));
}

void TstExtenso::mes_data()
{
    QTest::addColumn<QVariant>("mes");
    QTest::addColumn<QString>("nome");
    const char *nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                           "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 1; m <= 12; ++m)
        QTest::addRow("%d", m) << QVariant(m) << QString::fromUtf8(nomes[m - 1]);
    // December is the answer for whatever is not a whole number from 1 to 11, so 0, 13, fractions
    // and negatives all land there without an error.
    QTest::newRow("0") << QVariant(0) << QString("Dezembro");
    QTest::newRow("13") << QVariant(13) << QString("Dezembro");
    QTest::newRow("1.5") << QVariant(1.5) << QString("Dezembro");
    QTest::newRow("-1") << QVariant(-1) << QString("Dezembro");
    QTest::newRow("texto 3") << QVariant(QString("3")) << QString("Março");
    // Only the number at the start of the text counts; leading blanks and the words after it are
    // skipped.
    QTest::newRow("texto ' 11 de'") << QVariant(QString(" 11 de")) << QString("Novembro");
    QTest::newRow("texto 1.5") << QVariant(QString("1.5")) << QString("Dezembro");
    QTest::newRow("texto sem número") << QVariant(QString("abc")) << QString("Dezembro");
}

void TstExtenso::mes()
{
    QFETCH(QVariant, mes);
    QFETCH(QString, nome);
    QCOMPARE(Tessar::MesExtenso(mes), nome);
}

void TstExtenso::mesTrocaVariavelPeloNumero()
{
    QVariant v(QString("7 de julho"));
    QCOMPARE(Tessar::MesExtenso(v), QString("Julho"));
    // Qt converts the text "7 de julho" to 0, so reading 7 proves that the variable was replaced
    // by the number.
    QCOMPARE(v.toDouble(), 7.0);
    QVERIFY(v.metaType().id() != QMetaType::QString);
    QVariant nulo;
    // A null variant throws; it does not fall back to December as unreadable text does.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Tessar::MesExtenso(nulo));
    QCOMPARE(Tessar::MesExtenso(3), QString("Março"));
    QCOMPARE(Tessar::MesExtenso(11.0), QString("Novembro"));
    QCOMPARE(Tessar::MesExtenso(1.5), QString("Dezembro"));
}

QTEST_APPLESS_MAIN(TstExtenso)
#include "tst_Extenso.moc"
