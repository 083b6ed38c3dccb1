/*
 * Checks the cheque discount arithmetic without a window: text as the entry boxes hold it goes in,
 * and text or an absent value comes out. The path runs from the real due date, moved past weekends
 * and holidays, through the interest for the term to the IOF, and ends in the net value. A second
 * path starts from a typed net value and works back to the rate. Results are optional fields,
 * where an absent one means the box is not written, and aplica puts a result back into the boxes
 * before a further calculation.
 */
#include <QSet>
#include <QTest>

#include "cheques/ChequeCalculos.h"
#include "platform/db/Currency.h"

using cheques::CaixasCalculo;
using cheques::Calculo;
using cheques::VencimentoReal;
using db::Currency;

class TstChequeCalculos : public QObject
{
    Q_OBJECT
  private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row; a failed row does not stop the ones after it.
    void vencimentoReal_data();
    void vencimentoReal();
    void recalculo_data();
    void recalculo();
    void recalculoRepetidoDaOMesmo();
    void falhaDoJurosParaORecalculo();
    void falhaDoIofDepoisDoDesagio();
    void taxaDoLiquido_data();
    void taxaDoLiquido();
    void taxaPequenaVoltaComoMoeda();
};

namespace
{

// Holidays as "dd/MM" of any year.
cheques::TesteFeriado feriados(const QStringList &diasMeses)
{
    // The set is captured by value, so the returned test stays valid after the list is gone. The
    // key has no year: "21/04" matches that day in 2020 as well as in 2021.
    const QSet<QString> dias(diasMeses.begin(), diasMeses.end());
    return [dias](const QDate &d) { return dias.contains(d.toString(QStringLiteral("dd/MM"))); };
}

Currency moeda(const QString &texto)
{
    return *Currency::fromText(texto);
}

// The entry face as the window holds it after the due date has been processed.
CaixasCalculo caixas(const QString &dataBase, const QString &vencimento, const QString &dMais,
                     const QString &face, const QString &taxa, const QString &despesa,
                     const cheques::TesteFeriado &ehFeriado)
{
    // The boxes get the moved date, not the typed one: 04/04/2020, a Saturday, goes in as
    // 06/04/2020. The interest and the IOF count their days from this date, so the same holiday
    // test has to be passed here and to the calculation.
    const VencimentoReal v = cheques::CalculaVencimentoReal(vencimento, dataBase, ehFeriado);
    CaixasCalculo c;
    c.dataBase = dataBase;
    c.vencimentoReal = v.vencimentoReal;
    c.dMais = dMais;
    c.valorFace = face;
    c.taxa = taxa;
    c.despesa = despesa;
    return c;
}

} // namespace

void TstChequeCalculos::vencimentoReal_data()
{
    QTest::addColumn<QString>("dataBase");
    QTest::addColumn<QString>("vencimento");
    QTest::addColumn<QStringList>("feriados");
    QTest::addColumn<int>("situacao");
    QTest::addColumn<QString>("vencimentoReescrito");
    QTest::addColumn<QString>("real");
    using S = VencimentoReal::Situacao;
    QTest::newRow("dia útil fica") << "02/03/2020"
                                   << "01/04/2020" << QStringList{} << int(S::Calculado) << "01/04/2020"
                                   << "01/04/2020";
    QTest::newRow("sábado vai a segunda")
        << "02/03/2020"
        << "04/04/2020" << QStringList{} << int(S::Calculado) << "04/04/2020"
        << "06/04/2020";
    QTest::newRow("domingo vai a segunda")
        << "02/03/2020"
        << "05/04/2020" << QStringList{} << int(S::Calculado) << "05/04/2020"
        << "06/04/2020";
    QTest::newRow("feriado de qualquer ano")
        << "01/04/2021"
        << "21/04/2021" << QStringList{"21/04"} << int(S::Calculado) << "21/04/2021"
        << "22/04/2021";
    // The move repeats until a working day is found: Friday 02/04 is a holiday, Saturday and
    // Sunday follow, and Monday 05/04 is a holiday too, which leaves Tuesday 06/04.
    QTest::newRow("sexta feriado e fim de semana")
        << "01/04/2021"
        << "02/04/2021" << QStringList{"02/04", "05/04"} << int(S::Calculado) << "02/04/2021"
        << "06/04/2021";
    QTest::newRow("igual à data base") << "02/03/2020"
                                       << "02/03/2020" << QStringList{} << int(S::Calculado) << "02/03/2020"
                                       << "02/03/2020";
    QTest::newRow("igual à data base num sábado")
        << "07/03/2020"
        << "07/03/2020" << QStringList{} << int(S::Calculado) << "07/03/2020"
        << "09/03/2020";
    // The typed text comes back with two digits for day and month and four for the year. The
    // rewritten due date keeps the Saturday; only the real one moves to Monday.
    QTest::newRow("reescrita dd/mm/aaaa") << "02/03/2020"
                                          << "4/4/20" << QStringList{} << int(S::Calculado) << "04/04/2020"
                                          << "06/04/2020";
    // The typed date is compared, not the moved one: 01/03/2020 is a Sunday and would move to
    // Monday 02/03, the base date itself, yet it is refused. The text is still rewritten, and the
    // real date stays empty.
    QTest::newRow("anterior à data base")
        << "02/03/2020"
        << "01/03/2020" << QStringList{} << int(S::AnteriorDataBase) << "01/03/2020"
        << "";
    QTest::newRow("data inexistente") << "02/03/2020"
                                      << "31/02/2020" << QStringList{} << int(S::DataInvalida) << ""
                                      << "";
    QTest::newRow("vazia") << "02/03/2020"
                           << "" << QStringList{} << int(S::Vazio) << ""
                           << "";
    // An untouched input mask counts as empty, not as an invalid date.
    QTest::newRow("máscara vazia") << "02/03/2020"
                                   << "__/__/____" << QStringList{} << int(S::Vazio) << ""
                                   << "";
}

void TstChequeCalculos::vencimentoReal()
{
    QFETCH(QString, dataBase);
    QFETCH(QString, vencimento);
    QFETCH(QStringList, feriados);
    QFETCH(int, situacao);
    QFETCH(QString, vencimentoReescrito);
    QFETCH(QString, real);
    // The fetched list hides the helper of the same name, hence the leading colons.
    const VencimentoReal v = cheques::CalculaVencimentoReal(vencimento, dataBase, ::feriados(feriados));
    QCOMPARE(int(v.situacao), situacao);
    QCOMPARE(v.vencimento, vencimentoReescrito);
    QCOMPARE(v.vencimentoReal, real);
    QCOMPARE(v.legenda, real.isEmpty() ? QString() : QStringLiteral("Vencimento Real: ") + real);
}

void TstChequeCalculos::recalculo_data()
{
    QTest::addColumn<QString>("dataBase");
    QTest::addColumn<QString>("vencimento");
    QTest::addColumn<QString>("dMais");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("taxa");
    QTest::addColumn<QString>("despesa");
    QTest::addColumn<QString>("taxaIof");
    QTest::addColumn<QStringList>("feriados");
    QTest::addColumn<QString>("prazo"); // empty: the caption keeps its text
    QTest::addColumn<QString>("desagio");
    QTest::addColumn<QString>("iof");
    QTest::addColumn<QString>("liquido");

    // Interest is days × (rate × face) / 30, so 32 × 30,00 / 30 = 32,00. The IOF rate is a daily
    // percentage on the face less the interest: 968,00 × 0,0041 = 3,9688, and 3,9688 × 32 / 100 =
    // 1,27. The net value is 1.000,00 − 32,00 − 1,27 = 966,73.
    QTest::newRow("exemplo: D+ 2") << "02/03/2020"
                                   << "01/04/2020"
                                   << "2"
                                   << "1.000,00"
                                   << "3,00"
                                   << "0,00"
                                   << "0,0041" << QStringList{} << "30 dias de prazo + 2 dias de compensação"
                                   << "32,00"
                                   << "1,27"
                                   << "966,73";
    // The face "1.000,00" with its ",00" deleted: a point groups thousands.
    QTest::newRow("face agrupada sem decimais") << "02/03/2020"
                                                << "01/04/2020"
                                                << "2"
                                                << "1.000"
                                                << "3,00"
                                                << "0,00"
                                                << "0,0041" << QStringList{}
                                                << "30 dias de prazo + 2 dias de compensação"
                                                << "32,00"
                                                << "1,27"
                                                << "966,73";
    // Real due date + 3 is a Saturday: the interest counts 35 days, the IOF 33.
    QTest::newRow("D+ cai no fim de semana")
        << "02/03/2020"
        << "01/04/2020"
        << "3"
        << "1.000,00"
        << "3,00"
        << "0,00"
        << "0,0041" << QStringList{} << "30 dias de prazo + 5 dias de compensação"
        << "35,00"
        << "1,31"
        << "963,69";
    // The Saturday moves to Monday 06/04 before the term is counted, so the caption says 35 + 0
    // days, not 33 + 2. The IOF counts all 35 as well: 965,00 × 0,0041 × 35 / 100 = 1,38, where
    // the D+ row above stops at 33 days.
    QTest::newRow("vencimento num sábado")
        << "02/03/2020"
        << "04/04/2020"
        << "0"
        << "1.000,00"
        << "3,00"
        << "0,00"
        << "0,0041" << QStringList{} << "35 dias de prazo + 0 dias de compensação"
        << "35,00"
        << "1,38"
        << "963,62";
    QTest::newRow("vencimento num feriado")
        << "22/03/2021"
        << "21/04/2021"
        << "0"
        << "1.000,00"
        << "3,00"
        << "0,00"
        << "0,0041" << QStringList{"21/04"} << "31 dias de prazo + 0 dias de compensação"
        << "31,00"
        << "1,23"
        << "967,77";
    // 20/04 plus one day is the holiday, so clearing ends on 22/04: 29 days to the due date and 2
    // more. Interest runs for 31 days, but the IOF takes the typed D+ and counts 29 + 1 = 30:
    // 969,00 × 0,0041 × 30 / 100 = 1,19.
    QTest::newRow("D+ cai num feriado")
        << "22/03/2021"
        << "20/04/2021"
        << "1"
        << "1.000,00"
        << "3,00"
        << "0,00"
        << "0,0041" << QStringList{"21/04"} << "29 dias de prazo + 2 dias de compensação"
        << "31,00"
        << "1,19"
        << "967,81";
    // Expenses lower the base of the IOF as well as the net value: 1.000,00 − 32,00 − 10,00 =
    // 958,00, and 958,00 × 0,0041 × 32 / 100 = 1,26. The interest is still charged on the full
    // face.
    QTest::newRow("despesas") << "02/03/2020"
                              << "01/04/2020"
                              << "2"
                              << "1.000,00"
                              << "3,00"
                              << "10,00"
                              << "0,0041" << QStringList{} << "30 dias de prazo + 2 dias de compensação"
                              << "32,00"
                              << "1,26"
                              << "956,74";
    QTest::newRow("vencimento igual à data base")
        << "02/03/2020"
        << "02/03/2020"
        << "0"
        << "1.000,00"
        << "3,00"
        << "0,00"
        << "0,0041" << QStringList{} << "0 dias de prazo + 0 dias de compensação"
        << "0,00"
        << "0,00"
        << "1.000,00";
    // Due date and base date are equal, yet the weekend costs two days, from Saturday 07/03 to
    // Monday 09/03: 2 × 30,00 / 30 = 2,00 of interest.
    QTest::newRow("igual à data base num sábado")
        << "07/03/2020"
        << "07/03/2020"
        << "0"
        << "1.000,00"
        << "3,00"
        << "0,00"
        << "0,0041" << QStringList{} << "2 dias de prazo + 0 dias de compensação"
        << "2,00"
        << "0,08"
        << "997,92";
    // No clearing days: the interest stops at the real due date, the IOF counts no D+.
    QTest::newRow("D+ vazio") << "02/03/2020"
                              << "01/04/2020"
                              << ""
                              << "1.000,00"
                              << "3,00"
                              << "0,00"
                              << "0,0041" << QStringList{} << "30 dias de prazo + 0 dias de compensação"
                              << "30,00"
                              << "1,19"
                              << "968,81";
    // An empty rate gives zero interest and no new term caption, but the IOF is still due on the
    // whole face for 30 + 2 days: 1.000,00 × 0,0041 × 32 / 100 = 1,31.
    QTest::newRow("taxa vazia") << "02/03/2020"
                                << "01/04/2020"
                                << "2"
                                << "1.000,00"
                                << ""
                                << "0,00"
                                << "0,0041" << QStringList{} << ""
                                << "0,00"
                                << "1,31"
                                << "998,69";
    // 10 × (0,06 × 617,25) / 30 is 12.344999999999999 as a double: 12,3450 as currency, shown 12,35;
    // the IOF then works on the shown 12,35.
    QTest::newRow("juros 12,345 mostra 12,35")
        << "02/03/2020"
        << "12/03/2020"
        << ""
        << "617,25"
        << "6,00"
        << "0,00"
        << "0,0041" << QStringList{} << "10 dias de prazo + 0 dias de compensação"
        << "12,35"
        << "0,25"
        << "604,65";
    // 25 × 0,46 / 100 is 0.11499999999999999 as a double: shown halves away from zero, 0,12.
    QTest::newRow("IOF 0,115 mostra 0,12") << "02/03/2020"
                                           << "02/03/2020"
                                           << "25"
                                           << "112,20"
                                           << ""
                                           << "0,00"
                                           << "0,0041" << QStringList{} << ""
                                           << "0,00"
                                           << "0,12"
                                           << "112,08";
    // The currency sign is accepted in face and expenses. With a zero IOF rate the step still
    // writes 0,00, and the net value is the face less 32,00.
    QTest::newRow("sem taxa de IOF") << "02/03/2020"
                                     << "01/04/2020"
                                     << "2"
                                     << "R$ 1.000,00"
                                     << "3,00"
                                     << "R$ 0,00"
                                     << "0" << QStringList{} << "30 dias de prazo + 2 dias de compensação"
                                     << "32,00"
                                     << "0,00"
                                     << "968,00";
}

void TstChequeCalculos::recalculo()
{
    QFETCH(QString, dataBase);
    QFETCH(QString, vencimento);
    QFETCH(QString, dMais);
    QFETCH(QString, face);
    QFETCH(QString, taxa);
    QFETCH(QString, despesa);
    QFETCH(QString, taxaIof);
    QFETCH(QStringList, feriados);
    QFETCH(QString, prazo);
    QFETCH(QString, desagio);
    QFETCH(QString, iof);
    QFETCH(QString, liquido);

    const auto ehFeriado = ::feriados(feriados);
    const CaixasCalculo c = caixas(dataBase, vencimento, dMais, face, taxa, despesa, ehFeriado);
    const Calculo r = cheques::Calc_Desagio(c, moeda(taxaIof), ehFeriado);
    QVERIFY(!r.falha);
    QVERIFY(r.aviso.isEmpty());
    // An absent term falls back to the empty text the rows use for it. The three amounts fall back
    // to a text that no row expects, so a missing figure cannot pass for 0,00.
    QCOMPARE(r.prazo.value_or(QString()), prazo);
    QCOMPARE(r.desagio.value_or(QStringLiteral("(nada)")), desagio);
    QCOMPARE(r.iof.value_or(QStringLiteral("(nada)")), iof);
    QCOMPARE(r.liquido.value_or(QStringLiteral("(nada)")), liquido);
    // This direction reads D+ and the rate and must leave both boxes alone; TaxaDoLiquido is the
    // one that may write them.
    QVERIFY(!r.dMais && !r.taxa);
}

void TstChequeCalculos::recalculoRepetidoDaOMesmo()
{
    const auto semFeriados = feriados({});
    // D+ 3 ends on a Saturday here and the expenses are not zero, so both adjustments take part.
    // If the calculation took its own results as input, applying the first one would shift the
    // second.
    CaixasCalculo c = caixas("02/03/2020", "01/04/2020", "3", "1.000,00", "3,00", "7,35", semFeriados);
    const Calculo primeiro = cheques::Calc_Desagio(c, moeda("0,0041"), semFeriados);
    cheques::aplica(c, primeiro);
    const Calculo segundo = cheques::Calc_Desagio(c, moeda("0,0041"), semFeriados);
    QCOMPARE(segundo.desagio, primeiro.desagio);
    QCOMPARE(segundo.iof, primeiro.iof);
    QCOMPARE(segundo.liquido, primeiro.liquido);
    QCOMPARE(segundo.prazo, primeiro.prazo);
}

void TstChequeCalculos::falhaDoJurosParaORecalculo()
{
    // A D+ that is no whole number fails the interest step: nothing is shown, not a net equal to the face.
    const auto semFeriados = feriados({});
    const CaixasCalculo c = caixas("02/03/2020", "01/04/2020", "2x", "1.000,00", "3,00", "0,00", semFeriados);
    const Calculo r = cheques::Calc_Desagio(c, moeda("0,0041"), semFeriados);
    QVERIFY(r.falha);
    // The failure names the step in which it arose, here the interest. In the next test it is
    // Calc_Desagio, because there the interest step went through.
    QCOMPARE(r.falha->rotina(), QStringLiteral("Calcula_Juros"));
    QVERIFY(!r.falha->descricao().isEmpty());
    QVERIFY(!r.desagio && !r.iof && !r.liquido && !r.prazo);

    // Called on its own, the step reports the failure and gives neither amount nor term, so no
    // zero can be taken for a real interest.
    const cheques::Juros j = cheques::Calcula_Juros(moeda("1000"), c, semFeriados);
    QVERIFY(j.falha && !j.valor && !j.prazo);
}

void TstChequeCalculos::falhaDoIofDepoisDoDesagio()
{
    // Without a rate the interest step reads no D+; the IOF step does, and stops after the deságio.
    const auto semFeriados = feriados({});
    const CaixasCalculo c = caixas("02/03/2020", "01/04/2020", "dois", "1.000,00", "", "0,00", semFeriados);
    const Calculo r = cheques::Calc_Desagio(c, moeda("0,0041"), semFeriados);
    QVERIFY(r.falha);
    QCOMPARE(r.falha->rotina(), QStringLiteral("Calc_Desagio"));
    // The deságio already worked out stays in the result, so a result that carries a failure can
    // still be partly filled.
    QCOMPARE(r.desagio.value_or(QString()), QStringLiteral("0,00"));
    QVERIFY(!r.iof && !r.liquido);
}

void TstChequeCalculos::taxaDoLiquido_data()
{
    QTest::addColumn<QString>("dataBase");
    QTest::addColumn<QString>("vencimento");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("lumeveiculos");
    // Expected texts; "=" means the box is not written.
    QTest::addColumn<QString>("dMais");
    QTest::addColumn<QString>("taxa");
    QTest::addColumn<QString>("desagio");
    QTest::addColumn<QString>("iof");
    QTest::addColumn<QString>("liquido");
    QTest::addColumn<QString>("aviso");

    // Before each row the boxes hold D+ 2, rate 3,00, expenses 0 and the recalculation of those.
    QTest::newRow("exemplo: taxa 3,2") << "02/03/2020"
                                       << "01/04/2020"
                                       << "1.000,00"
                                       << "966,73" << false << "0"
                                       << "3,2"
                                       << "32,00"
                                       << "1,19"
                                       << "966,73"
                                       << "";
    // The rate is worked back with the IOF of the earlier recalculation: 1.000,00 − 950,00 − 1,27
    // = 48,73, which is 4,873 % of the face over 30 days. D+ becomes 0, and the IOF is then
    // renewed for those 30 days: 951,27 × 0,0041 × 30 / 100 = 1,17. The typed net value is kept.
    QTest::newRow("outra taxa") << "02/03/2020"
                                << "01/04/2020"
                                << "1.000,00"
                                << "950,00" << false << "0"
                                << "4,873"
                                << "48,73"
                                << "1,17"
                                << "950"
                                << "";
    // The thousands point is read but not written back: 1.900,5 becomes 1900,5. The earlier IOF is
    // 2,54 here, so 2.000,00 − 1.900,50 − 2,54 = 96,96, or 4,848 % of the face.
    QTest::newRow("com milhar digitado") << "02/03/2020"
                                         << "01/04/2020"
                                         << "2.000,00"
                                         << "1.900,5" << false << "0"
                                         << "4,848"
                                         << "96,96"
                                         << "2,34"
                                         << "1900,5"
                                         << "";
    // With the flag set no rate is worked back: deságio and IOF are those of D+ 2 and rate 3,00,
    // while the typed net value stands.
    QTest::newRow("lumeveiculos: taxa e D+ ficam") << "02/03/2020"
                                                   << "01/04/2020"
                                                   << "1.000,00"
                                                   << "950,00" << true << "="
                                                   << "="
                                                   << "32,00"
                                                   << "1,27"
                                                   << "950"
                                                   << "";
    // The rate is a share of the face, so a zero face would mean dividing by zero. No box is
    // written and no warning is given.
    QTest::newRow("face zero: nada muda") << "02/03/2020"
                                          << "01/04/2020"
                                          << "0,00"
                                          << "950,00" << false << "="
                                          << "="
                                          << "="
                                          << "="
                                          << "="
                                          << "";
    // Nothing is divided by the face on the flag's path, so a zero face still gets its figures
    // written.
    QTest::newRow("lumeveiculos com face zero") << "02/03/2020"
                                                << "01/04/2020"
                                                << "0,00"
                                                << "950,00" << true << "="
                                                << "="
                                                << "0,00"
                                                << "0,00"
                                                << "950"
                                                << "";
    QTest::newRow("líquido vazio: nada muda") << "02/03/2020"
                                              << "01/04/2020"
                                              << "1.000,00"
                                              << "" << false << "="
                                              << "="
                                              << "="
                                              << "="
                                              << "="
                                              << "";
    // Due date and base date coincide, which leaves 0 days to spread the rate over. The term has
    // to be checked before the division, and unlike the zero face this case returns a warning.
    QTest::newRow("prazo zero: aviso, nada muda") << "02/03/2020"
                                                  << "02/03/2020"
                                                  << "1.000,00"
                                                  << "990,00" << false << "="
                                                  << "="
                                                  << "="
                                                  << "="
                                                  << "=" << QString(cheques::MsgPrazoZero);
}

void TstChequeCalculos::taxaDoLiquido()
{
    QFETCH(QString, dataBase);
    QFETCH(QString, vencimento);
    QFETCH(QString, face);
    QFETCH(QString, digitado);
    QFETCH(bool, lumeveiculos);
    QFETCH(QString, dMais);
    QFETCH(QString, taxa);
    QFETCH(QString, desagio);
    QFETCH(QString, iof);
    QFETCH(QString, liquido);
    QFETCH(QString, aviso);

    const auto semFeriados = feriados({});
    const Currency taxaIof = moeda("0,0041");
    CaixasCalculo c = caixas(dataBase, vencimento, "2", face, "3,00", "0,00", semFeriados);
    // The order matters: the recalculation supplies the IOF that the worked-back rate takes into
    // account, and the typed net value goes in afterwards, since applying the result would
    // overwrite it.
    cheques::aplica(c, cheques::Calc_Desagio(c, taxaIof, semFeriados));
    c.liquido = digitado;

    const Calculo r = cheques::TaxaDoLiquido(c, lumeveiculos, taxaIof, semFeriados);
    QVERIFY(!r.falha);
    QCOMPARE(r.aviso, aviso);
    const QString naoEscrito = QStringLiteral("=");
    QCOMPARE(r.dMais.value_or(naoEscrito), dMais);
    QCOMPARE(r.taxa.value_or(naoEscrito), taxa);
    QCOMPARE(r.desagio.value_or(naoEscrito), desagio);
    QCOMPARE(r.iof.value_or(naoEscrito), iof);
    QCOMPARE(r.liquido.value_or(naoEscrito), liquido);
}

void TstChequeCalculos::taxaPequenaVoltaComoMoeda()
{
    // A tiny worked-back rate is written without an exponent, so the rate box reads it back as a number.
    const QString texto = cheques::textoDuplo(0.00001234);
    // The usual short format for doubles would turn this into 1.234e-05.
    QCOMPARE(texto, QStringLiteral("0,00001234"));
    QVERIFY(Currency::fromText(texto));
    // 3200 / 1000 is the rate of the first row above, 32,00 on 1.000,00 as a percentage. Dividing
    // by 30 and multiplying back may leave a trace in the last binary digits, which the text must
    // not show.
    QCOMPARE(cheques::textoDuplo(30.0 * ((3200.0 / 1000.0) / 30.0)), QStringLiteral("3,2"));
}

// No widget is involved, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TstChequeCalculos)
#include "tst_ChequeCalculos.moc"
