/*
 * Runs the discount simulation's calculation functions without a window, on plain text boxes held
 * in CaixasSimula. The main test follows one cheque down the whole chain: roll the due date, count
 * the term, work out interest, IOF and net, build the row, insert it and read it back with
 * linhasSimula. The other tests take single links of that chain with empty, malformed or boundary
 * input, then the stored row, the configured rates and the list's query plan. Tests that touch the
 * database build their own DadosGravacao, so IDs start from 1 in each.
 */
#include <QTest>

#include "GravacaoApoio.h"
#include "DescontoApoio.h"
#include "discount/SimulaCalculos.h"
#include "platform/db/Currency.h"
#include "shell/services/Rotinas.h"

using db::Currency;
using discount::CaixasSimula;
using discount::PassoVencimento;

namespace
{

// The text must be a valid amount in Brazilian notation: the optional is dereferenced without a
// test, so this is meant for literals only.
Currency moeda(const QString &texto)
{
    return *Currency::fromText(texto);
}


} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data feeds
// its rows to the slot of the same name.
class TstSimulaCalculos : public QObject
{
    Q_OBJECT
  private slots:
    // Traced for the first row: 28/03/2020 is a Saturday, so the cheque falls due on Monday 30/03,
    // 28 days after the base date. With D+ 2 the interest runs 30 days: 30 x 0,03 / 30 x 1000 =
    // 30,00. The IOF is taken on what is left: 970 x 0,0041 / 100 x 30 = 1,1931, shown 1,19. Net:
    // 1000 - 30 - 1,19 = 968,81.
    void cadeia_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<QString>("dMais");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("taxa");
        // Expected boxes: real due date, term, interest, IOF, net; then the row written.
        QTest::addColumn<QStringList>("caixas");
        // Fields in the column order of linhasSimula. PRAZO holds the term without D+ (28), and D+
        // goes apart into PRAZOD (2); the 1 after it is the ID. CODIGO and CPMF stay Null in a
        // simulation.
        QTest::addColumn<QString>("linha");
        // Base 02/03/2020 is a Monday; the IOF rate is 0,0041 % a day; 10/04 and 13/04 are holidays
        // recorded in 1999, 21/04 in 1990.
        QTest::newRow("Saturday, the worked example")
            << "02/03/2020" << "28/03/2020" << "2" << "1.000,00" << "3,00"
            << QStringList{"30/03/2020", "28", "30,00", "1,19", "968,81"}
            << "2020-03-02|2020-03-28|2020-03-30|1000|30|28|968.81|3|2|1|1.19|<Null>|<Null>";
        // N = 43 + 2 = 45: 45 x 0,035 / 30 x 1234,56 = 64,8144; A = 1169,75 x 0,0041 = 4,795975 -> 4,7960;
        // IOF = 45 x 0,04796 = 2,1582.
        QTest::newRow("holiday Friday and Monday: Tuesday")
            << "02/03/2020" << "10/04/2020" << "2" << "1.234,56" << "3,50"
            << QStringList{"14/04/2020", "43", "64,81", "2,16", "1.167,59"}
            << "2020-03-02|2020-04-10|2020-04-14|1234.56|64.81|43|1167.59|3.5|2|1|2.16|<Null>|<Null>";
        // 21/04/2020 is a Tuesday and the holiday is stored under 1990, so only a match on day and
        // month moves it to the 22nd. With D+ 0: 51 x 0,001 x 100 = 5,10, then 94,90 x 0,0041 /
        // 100 x 51 = 0,1984, shown 0,20.
        QTest::newRow("holiday of another year")
            << "02/03/2020" << "21/04/2020" << "0" << "100,00" << "3,00"
            << QStringList{"22/04/2020", "51", "5,10", "0,20", "94,70"}
            << "2020-03-02|2020-04-21|2020-04-22|100|5.1|51|94.7|3|0|1|0.2|<Null>|<Null>";
        // Term 0: the interest and the IOF run over D+ alone. A = 998 x 0,0041 = 4,0918; 2 x 0,040918.
        QTest::newRow("due date equal to the base date")
            << "02/03/2020" << "02/03/2020" << "2" << "1.000,00" << "3,00"
            << QStringList{"02/03/2020", "0", "2,00", "0,08", "997,92"}
            << "2020-03-02|2020-03-02|2020-03-02|1000|2|0|997.92|3|2|1|0.08|<Null>|<Null>";
        // No rate: no interest, and the IOF on the whole face value: 30 x 1000 x 0,0041 / 100.
        QTest::newRow("empty rate")
            << "02/03/2020" << "28/03/2020" << "2" << "1.000,00" << ""
            << QStringList{"30/03/2020", "28", "0,00", "1,23", "998,77"}
            << "2020-03-02|2020-03-28|2020-03-30|1000|0|28|998.77|<Null>|2|1|1.23|<Null>|<Null>";
        // 30 x 0,03 / 30 x 411,50 = 12,345: shown 12,35, and the IOF taken on 399,15.
        QTest::newRow("interest ending in 5 at the third decimal")
            << "02/03/2020" << "28/03/2020" << "2" << "411,50" << "3,00"
            << QStringList{"30/03/2020", "28", "12,35", "0,49", "398,66"}
            << "2020-03-02|2020-03-28|2020-03-30|411.5|12.35|28|398.66|3|2|1|0.49|<Null>|<Null>";
    }
    // Each step reads boxes that the step before it filled, so the order counts: the real due date
    // must be in its box before the term is counted, and all the results before MontaLinha reads
    // them.
    void cadeia()
    {
        QFETCH(QString, base);
        QFETCH(QString, vencimento);
        QFETCH(QString, dMais);
        QFETCH(QString, face);
        QFETCH(QString, taxa);
        QFETCH(QStringList, caixas);
        QFETCH(QString, linha);

        DadosGravacao dados;
        for (const char *feriado : {"1999-04-10", "1999-04-13", "1990-04-21"})
            dados.banco.execute(QStringLiteral("INSERT INTO FERIADOS (DATA) VALUES (?)"),
                                {QDate::fromString(QLatin1String(feriado), Qt::ISODate)});
        // The calculation knows holidays only through this callback. It holds the database by
        // reference, so dados has to outlive it.
        const discount::TesteFeriado feriados = [&](const QDate &d) { return Tessar::ExisteFeriado(dados.banco, d); };

        CaixasSimula c;
        c.dataBase = base;
        c.vencimento = vencimento;
        c.dMais = dMais;
        c.valorFace = face;
        c.taxa = taxa;
        const PassoVencimento p = discount::CalculaVencimento(c, feriados);
        QCOMPARE(p.situacao, PassoVencimento::Situacao::Calculado);
        // The due date is written back too, because the step returns it in full dd/mm/yyyy form
        // even when it was typed shorter.
        c.vencimento = p.vencimento;
        c.vencimentoReal = p.vencimentoReal;
        // Prazo gives nothing when a date is missing; the box then keeps the text it had.
        c.prazo = discount::Prazo(c.vencimentoReal, c.dataBase).value_or(c.prazo);
        const discount::ResultadoSimula r = discount::Calc_Desagio(c, moeda("0,0041"), feriados);
        // The results are optional texts: no value means the box is to be left alone, an empty
        // text means it is to be cleared. Here all three must be present.
        c.desagio = r.desagio.value();
        c.iof = r.iof.value();
        c.liquido = r.liquido.value();
        QCOMPARE((QStringList{c.vencimentoReal, c.prazo, c.desagio, c.iof, c.liquido}), caixas);

        const discount::Gravacao g = discount::MontaLinha(c, true);
        QVERIFY2(g.linha, qPrintable(g.aviso));
        // The return value is the ID of the new row, not a count of rows; it is 1 because the
        // table starts empty for each data row.
        QCOMPARE(discount::InsereSimula(dados.banco, *g.linha), 1);
        QCOMPARE(linhasSimula(dados.banco), QStringList{linha});
    }

    void juros()
    {
        // The boxes are set by position: base date, due date, real due date, term, D+, face, rate,
        // interest, IOF, net. The term box is empty on purpose: the 28 days come from the two
        // dates, and D+ 2 makes them 30. The result, 43,2096, still has its four decimals;
        // rounding to cents comes later.
        CaixasSimula c{"02/03/2020", "", "30/03/2020", "", "2", "", "3,50", "", "", ""};
        // Before display: 45 days would give 64,8144; here 30 days of 1.234,56 at 3,5 %.
        QCOMPARE(discount::Calcula_Juros(moeda("1234,56"), c, {}).value(), 30 * (0.035 / 30 * 1234.56));
        c.taxa = QStringLiteral("abc");
        QVERIFY(!discount::Calcula_Juros(moeda("1000"), c, {}));
        c.taxa = QStringLiteral("3");
        c.dMais = QString();
        QVERIFY(!discount::Calcula_Juros(moeda("1000"), c, {}));
        c.dMais = QStringLiteral("2,5"); // rounded to even: 2 days
        QCOMPARE(discount::Calcula_Juros(moeda("1000"), c, {}).value(), 30 * (0.03 / 30 * 1000));
        c.dMais = QStringLiteral("3,5");
        // 3,5 goes up to 4 where 2,5 went down to 2, so 28 + 4 = 32 days. Rounding halves always
        // up would give 31 days in the case above.
        QCOMPARE(discount::Calcula_Juros(moeda("1000"), c, {}).value(), 32 * (0.03 / 30 * 1000));
    }

    // With either date missing there is no term to charge for: the interest is zero and the net
    // equals the face value.
    void semDatas_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("real");
        QTest::newRow("no base date") << "" << "30/03/2020";
        QTest::newRow("no real due date") << "02/03/2020" << "";
    }
    void semDatas()
    {
        QFETCH(QString, base);
        QFETCH(QString, real);
        const CaixasSimula c{base, "", real, "", "2", "1.000,00", "3,00", "", "", ""};
        const discount::ResultadoSimula r = discount::Calc_Desagio(c, moeda("0,0041"), {});
        QCOMPARE(r.desagio.value(), QStringLiteral("0,00"));
        // In this case the IOF is the bare text "0", while the interest is formatted as "0,00".
        QCOMPARE(r.iof.value(), QStringLiteral("0"));
        QCOMPARE(r.liquido.value(), QStringLiteral("1.000,00"));
    }

    // An empty D+ clears the three result boxes, even though they held 30,00, 1,19 and 968,81: the
    // results are present but empty. An empty face value is different, giving no result at all.
    void semDMaisNadaSeCalcula()
    {
        const CaixasSimula c{"02/03/2020", "", "30/03/2020", "", "", "1.000,00", "3,00", "30,00", "1,19", "968,81"};
        const discount::ResultadoSimula r = discount::Calc_Desagio(c, moeda("0,0041"), {});
        QCOMPARE(r.desagio.value(), QString());
        QCOMPARE(r.iof.value(), QString());
        QCOMPARE(r.liquido.value(), QString());
        QVERIFY(!discount::Calc_Desagio(CaixasSimula{}, moeda("0,0041"), {}).desagio); // no face: nothing
    }

    // Takes the due date through its outcomes: empty, not in the calendar, before the base date,
    // and no base date at all. A date refused for being too early still comes back as 01/03/2020,
    // but without a real due date.
    void passoVencimento()
    {
        CaixasSimula c;
        c.dataBase = QStringLiteral("02/03/2020");
        QCOMPARE(discount::CalculaVencimento(c, {}).situacao, PassoVencimento::Situacao::Vazio);
        c.vencimento = QStringLiteral("31/02/2020");
        QCOMPARE(discount::CalculaVencimento(c, {}).situacao, PassoVencimento::Situacao::DataInvalida);
        c.vencimento = QStringLiteral("1/3/2020");
        const PassoVencimento p = discount::CalculaVencimento(c, {});
        QCOMPARE(p.situacao, PassoVencimento::Situacao::AnteriorDataBase);
        QCOMPARE(p.vencimento, QStringLiteral("01/03/2020"));
        QVERIFY(p.vencimentoReal.isEmpty());
        c.dataBase.clear(); // no base to compare with: the roll still runs
        // 01/03/2020 is a Sunday, so it rolls to Monday the 2nd. Weekends are skipped even when no
        // holiday test is passed.
        QCOMPARE(discount::CalculaVencimento(c, {}).vencimentoReal, QStringLiteral("02/03/2020"));
        QVERIFY(!discount::Prazo(QStringLiteral("02/03/2020"), QString()));
    }

    // ChecaDataBase returns the message to show, and an empty text means the date is accepted. An
    // input mask with nothing typed in it counts as empty, not as a bad date.
    void verificacoesDasCaixas()
    {
        using discount::ValorFace;
        QCOMPARE(discount::ChecaDataBase(""), QStringLiteral("Informe uma data !"));
        QCOMPARE(discount::ChecaDataBase("__/__/____"), QStringLiteral("Informe uma data !"));
        QCOMPARE(discount::ChecaDataBase("32/01/2020"), QStringLiteral("Informe uma data válida !"));
        QCOMPARE(discount::ChecaDataBase("02/03/2020"), QString());
        QCOMPARE(discount::ChecaValorFace("", "02/03/2020"), ValorFace::Vazio);
        QCOMPARE(discount::ChecaValorFace("0,00", "02/03/2020"), ValorFace::Invalido);
        QCOMPARE(discount::ChecaValorFace("-5", "02/03/2020"), ValorFace::Invalido);
        // A zero face value is refused only when there is a base date; without one the outcome is
        // VaiDataBase instead.
        QCOMPARE(discount::ChecaValorFace("0,00", ""), ValorFace::VaiDataBase);
        QCOMPARE(discount::ChecaValorFace("0,01", ""), ValorFace::Calcula);
    }

    // An empty aviso marks a row that must be accepted. The other rows also name the box at fault
    // in campo.
    void recusasDaGravacao_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("novo");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("campo");
        QTest::newRow("empty face") << "" << true << "02/03/2020" << "Informe o valor do cheque !" << "txtValorFace";
        QTest::newRow("zero face, new") << "0,00" << true << "02/03/2020"
                                        << "Informe um valor face superior a zero para o cheque !" << "txtValorFace";
        // Zero is refused for a new simulation only; an existing one may be saved with it.
        QTest::newRow("zero face, altered") << "0,00" << false << "02/03/2020" << "" << "";
        QTest::newRow("no base date") << "10,00" << true << "" << "Informe uma data válida !" << "txtDataBase";
    }
    void recusasDaGravacao()
    {
        QFETCH(QString, face);
        QFETCH(bool, novo);
        QFETCH(QString, base);
        QFETCH(QString, aviso);
        QFETCH(QString, campo);
        const CaixasSimula c{base, "28/03/2020", "30/03/2020", "28", "2", face, "3", "0,00", "0", face};
        const discount::Gravacao g = discount::MontaLinha(c, novo);
        QCOMPARE(g.aviso, aviso);
        QCOMPARE(g.campo, campo);
        // A row is built exactly when there is no message, so a caller may test either one.
        QCOMPARE(bool(g.linha), aviso.isEmpty());
    }

    // On an update, an empty box leaves its column as stored: TAXA stays 3 and PRAZOD stays 2
    // while VALOR becomes 200. Interest and net are saved as the boxes hold them and are not
    // worked out again for the new face. The second row is there to show that only the given ID
    // changes.
    void alteracaoDeixaCaixasVazias()
    {
        DadosGravacao dados;
        const CaixasSimula c{"02/03/2020", "28/03/2020", "30/03/2020", "28", "2", "100", "3", "3,00", "0,12", "96,88"};
        const int id = discount::InsereSimula(dados.banco, *discount::MontaLinha(c, true).linha);
        discount::InsereSimula(dados.banco, *discount::MontaLinha(c, true).linha);
        CaixasSimula outra = c;
        outra.taxa.clear();
        outra.dMais.clear();
        outra.valorFace = QStringLiteral("200");
        discount::AlteraSimula(dados.banco, id, *discount::MontaLinha(outra, false).linha);
        QCOMPARE(linhasSimula(dados.banco),
                 (QStringList{"2020-03-02|2020-03-28|2020-03-30|200|3|28|96.88|3|2|1|0.12|<Null>|<Null>",
                              "2020-03-02|2020-03-28|2020-03-30|100|3|28|96.88|3|2|2|0.12|<Null>|<Null>"}));
        // And the boxes a stored row opens with.
        db::Rows r = dados.banco.select(QStringLiteral("SELECT * FROM SIMULA WHERE ID = 1"));
        // CaixasDaLinha gets its values through a lookup by column name, so it is not tied to any
        // one way of holding a row.
        const CaixasSimula aberta = discount::CaixasDaLinha([&](const QString &col) { return r.at(0, col); });
        QCOMPARE((QStringList{aberta.dataBase, aberta.vencimento, aberta.vencimentoReal, aberta.valorFace,
                              aberta.desagio, aberta.liquido, aberta.dMais, aberta.taxa, aberta.iof}),
                 (QStringList{"02/03/2020", "28/03/2020", "30/03/2020", "200", "3", "96,88", "2", "3,00", "0,12"}));
        dados.banco.execute(QStringLiteral("INSERT INTO SIMULA (ID) VALUES (9)"));
        r = dados.banco.select(QStringLiteral("SELECT * FROM SIMULA WHERE ID = 9"));
        const CaixasSimula vazia = discount::CaixasDaLinha([&](const QString &col) { return r.at(0, col); });
        // Nulls open as an empty date and as zeros, but not all alike: amounts read "0,00", D+ and
        // the rate plain "0", whereas a stored rate of 3 opened as "3,00".
        QCOMPARE((QStringList{vazia.dataBase, vazia.valorFace, vazia.dMais, vazia.taxa, vazia.iof}),
                 (QStringList{"", "0,00", "0", "0", "0,00"}));
        // Numbering goes on from the highest ID, 9, and does not fill the gap from 3 to 8.
        QCOMPARE(discount::InsereSimula(dados.banco, *discount::MontaLinha(c, true).linha), 10);
    }

    // CarregaTaxas fills two globals from CONFIG. They are given known values first, so that a
    // kept value can be told from a loaded one. With the table empty, the call also creates its
    // single row.
    void taxasDaConfiguracao()
    {
        DadosGravacao dados;
        Tessar::IOF = moeda("0,0082");
        Tessar::DMais = 5;
        dados.banco.execute(QStringLiteral("DELETE FROM CONFIG"));
        discount::CarregaTaxas(dados.banco);
        QCOMPARE(dados.banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CONFIG")).toInt(), 1);
        QCOMPARE(Tessar::IOF, moeda("0,0082")); // a Null column keeps what was loaded before
        QCOMPARE(int(Tessar::DMais), 5);
        dados.banco.execute(QStringLiteral("UPDATE CONFIG SET IOF = 0.0041, DMAIS = 3"));
        discount::CarregaTaxas(dados.banco);
        QCOMPARE(Tessar::IOF, moeda("0,0041"));
        QCOMPARE(int(Tessar::DMais), 3);
    }

    // The list's order is served by the engine's index the upgrade gives SIMULA: no sort of every row.
    void listaNaOrdemDeUmIndice()
    {
        // Reads the plan as text: the last column of each EXPLAIN QUERY PLAN row describes one
        // step.
        DadosGravacao d;
        QStringList passos;
        for (const QVariantList &r :
             d.banco.select(QStringLiteral("EXPLAIN QUERY PLAN ") + discount::SqlListaSimula + discount::OrdemListaSimula)
                 .values)
            passos << r.last().toString();
        const QString plano = passos.join(QLatin1Char('\n'));
        QVERIFY2(plano.contains(QStringLiteral("INDEX motor!SIMULA!VENC_REAL+LIQUIDO")), qPrintable(plano));
        // SQLite names a temporary B-tree when it has to sort by itself. Changing the ORDER BY or
        // the index columns apart from each other would bring it back.
        QVERIFY2(!plano.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plano));
    }

    // A Null total, which is what SUM gives over no rows, comes with the "R$" prefix; a real
    // amount comes without it.
    void legendaTotal()
    {
        QCOMPARE(discount::LegendaTotal(QVariant()), QStringLiteral("R$ 0,00"));
        QCOMPARE(discount::LegendaTotal(QVariant(1234567.5)), QStringLiteral("1.234.567,50"));
    }
};

// The test class is declared in a source file, so its moc code has to be included after it;
// otherwise the program does not link.
QTEST_MAIN(TstSimulaCalculos)
#include "tst_SimulaCalculos.moc"
