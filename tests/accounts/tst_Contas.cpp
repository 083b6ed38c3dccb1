/*
 * Calls the functions of `contas` directly on a seeded data file and compares what they return, or
 * what they leave in the tables, with literal values. Where a slot has a partner ending in
 * `_data`, Qt Test runs that one first and the slot fetches its columns by name, so names and
 * types must agree between the two. Movements come in through `lanca` or `movimento`. Results
 * written to the tables are mostly read back by plain SQL, apart from the function that wrote
 * them. The data file hangs on `m_dados`, which lives only from `init` to `cleanup`.
 */
#include <QTest>

#include <memory>

#include "ApoioContas.h"
#include "platform/db/Recordset.h"
#include "accounts/Contas.h"

// The accounts' rules without a window, on a data file with the real schema.
class TstContas : public QObject
{
    Q_OBJECT
  private slots:
    // Called once for the whole run, ahead of the first `init`; `init` and `cleanup` then run
    // around every data row, not just around every slot.
    void initTestCase() { modeloDados(); }
    // A new object for every row lets each of them insert account '001' again and count rows from
    // nothing.
    void init() { m_dados = std::make_unique<DadosGravacao>(); }
    // Qt Test calls this after a failed row too, so a failure does not carry its data into the
    // next one.
    void cleanup() { m_dados.reset(); }

    void saldos_data();
    void saldos();
    void bancarioGravadoComoNumero();
    void proximoCodigo_data();
    void proximoCodigo();
    void excluiContaComSeusMovimentos();
    void filtro_data();
    void filtro();
    void saldosCorrentes();
    void falhaNaoDeixaMeioFeito_data();
    void falhaNaoDeixaMeioFeito();
    void intervalo();
    void numeroCheque_data();
    void numeroCheque();

  private:
    // Valid only between `init` and `cleanup`: outside them `m_dados` is null.
    db::Database &banco() { return m_dados->banco; }
    std::unique_ptr<DadosGravacao> m_dados;
};

namespace
{

// Shared by every movement `lanca` writes, so among those only the time text tells the order.
const QDate Dia(2024, 5, 10);

// A movement given as "DC VALOR [C]": "C 100" a credit, "D 30 C" a reconciled debit, "- 5" no DC.
void lanca(db::Database &b, const QString &conta, const QString &texto, int ordem)
{
    // Split at single blanks: "D 30 C" gives "D", "30" and "C". The first two parts must be there;
    // the third may be left out.
    const QStringList p = texto.split(QLatin1Char(' '));
    // A dash becomes Null, not the text "-"; any other letter, such as the "X" of one row, is
    // stored as it stands.
    const QVariant dc = p.at(0) == QLatin1String("-") ? QVariant() : QVariant(p.at(0));
    movimento(b, conta, Dia, QStringLiteral("10:00:%1").arg(ordem, 2, 10, QLatin1Char('0')), dc,
              QString(p.at(1)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), p.size() > 2 ? QVariant(p.at(2)) : QVariant());
}

} // namespace

// Expected amounts are the text that `format()` gives, with decimal comma and thousands point. In
// each row the processed balance is credits minus debits, the reconciled one is the same sum over
// movements marked C, and the flow is reconciled minus bank.
void TstContas::saldos_data()
{
    QTest::addColumn<QStringList>("movimentos");
    QTest::addColumn<QVariant>("bancario");
    QTest::addColumn<int>("lancamentos");
    QTest::addColumn<QString>("creditos");
    QTest::addColumn<QString>("debitos");
    QTest::addColumn<QString>("processado");
    QTest::addColumn<QString>("conciliado");
    QTest::addColumn<QString>("emFluxo");

    QTest::newRow("no movements, no bank balance")
        << QStringList{} << QVariant() << 0 << "0,00" << "0,00" << "0,00" << "0,00" << "0,00";
    // 100 + 50,25 = 150,25 processed; nothing is marked, so the flow is 0 - 80 = -80,00.
    QTest::newRow("credits only, none reconciled: flow is minus the bank")
        << QStringList{"C 100", "C 50,25"} << QVariant(80.0) << 2 << "150,25" << "0,00" << "150,25" << "0,00"
        << "-80,00";
    // Processed: 150 - 30 = 120. Reconciled: only the 100 marked C. Flow: 100 - 60 = 40.
    QTest::newRow("a reconciled credit counts in both")
        << QStringList{"C 100 C", "C 50", "D 30"} << QVariant(60.0) << 3 << "150,00" << "30,00" << "120,00"
        << "100,00" << "40,00";
    // Reconciled: 1000 - 250,10 = 749,90, equal to the bank, so the flow is zero. The unmarked
    // debit of 100 lowers only the processed balance, to 649,90.
    QTest::newRow("reconciled debits lower the reconciled balance")
        << QStringList{"C 1000 C", "D 250,10 C", "D 100"} << QVariant(749.9) << 3 << "1.000,00" << "350,10"
        << "649,90" << "749,90" << "0,00";
    // "X 7 C" is marked as reconciled and still counts nowhere, because its DC is neither credit
    // nor debit; the count is 1, for "C 10" alone.
    QTest::newRow("no DC: in no total")
        << QStringList{"C 10", "- 99", "X 7 C"} << QVariant() << 1 << "10,00" << "0,00" << "10,00" << "0,00"
        << "0,00";
    // Credits 100 + 50, debits 30 + 20; reconciled 100 - 20 = 80 and flow 80 - 60 = 20. A
    // comparison that minded the case would find only the credit of 50.
    QTest::newRow("DC and reconciliation stored in lower case by another program")
        << QStringList{"c 100 c", "d 30", "C 50", "d 20 c"} << QVariant(60.0) << 4 << "150,00" << "50,00"
        << "100,00" << "80,00" << "20,00";
    // The reconciled 0,30 credit and 0,30 debit must cancel to exactly zero, so that the bank's
    // single cent is all that is left: 0 - 0,01 = -0,01.
    QTest::newRow("exact in cents over many movements")
        << (QStringList() << "C 0,10" << "C 0,20" << "C 0,10" << "C 0,20" << "D 0,30 C" << "C 0,30 C")
        << QVariant(0.01) << 6 << "0,90" << "0,30" << "0,60" << "0,00" << "-0,01";
}

// Seeds account 001 from the row, reads it through both `LeTotais` and `LeSaldos`, and requires
// the two to agree.
void TstContas::saldos()
{
    QFETCH(QStringList, movimentos);
    QFETCH(QVariant, bancario);
    db::Database &b = banco();
    // Bound as a parameter, so the invalid QVariant of some rows is stored as Null and not as
    // zero.
    b.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME, BANCARIO) VALUES ('001', 'CAIXA', ?)"),
              {bancario});
    b.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('002', 'OUTRA')"));
    int ordem = 0;
    for (const QString &m : movimentos)
        lanca(b, QStringLiteral("001"), m, ++ordem);
    // Another account's movements count nowhere here.
    lanca(b, QStringLiteral("002"), QStringLiteral("C 5000 C"), 1);

    // The totals are compared as formatted text, so a difference in the cents shows in the failure
    // message.
    const contas::Totais t = contas::LeTotais(b, QStringLiteral("001"));
    QTEST(t.lancamentos, "lancamentos");
    QTEST(t.creditos.format(), "creditos");
    QTEST(t.debitos.format(), "debitos");
    const contas::Saldos s = contas::LeSaldos(b, QStringLiteral("001"));
    // Two routes to one figure: the balance that `LeSaldos` reads must equal credits minus debits
    // from `LeTotais`.
    QCOMPARE(s.processado, t.saldo());
    QTEST(s.processado.format(), "processado");
    QTEST(s.conciliado.format(), "conciliado");
    // Null and zero stay apart: the optional is empty exactly when the row gave no bank balance.
    QCOMPARE(s.bancario.has_value(), bancario.isValid());
    QTEST(contas::EmFluxo(s.conciliado, s.bancario).format(), "emFluxo");
}

// Checks the stored type of the bank balance as well as its value.
void TstContas::bancarioGravadoComoNumero()
{
    db::Database &b = banco();
    b.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('001', 'CAIXA')"));
    // `fromText` gives an optional that is dereferenced at once, so the text has to be a
    // well-formed amount.
    contas::GravaBancario(b, QStringLiteral("001"), *db::Currency::fromText(QStringLiteral("1.234,56")));
    // SQLite's `typeof` names the storage class of the value; an amount kept as text would give
    // "text" and fail here.
    QCOMPARE(b.scalar(QStringLiteral("SELECT typeof(BANCARIO) FROM CONTAS_TIPOS")).toString(),
             QStringLiteral("real"));
    QCOMPARE(contas::LeSaldos(b, QStringLiteral("001")).bancario->format(), QStringLiteral("1.234,56"));
    // An account that is not there: no row changes, no error.
    contas::GravaBancario(b, QStringLiteral("009"), db::Currency{});
    // Still one row: writing to the unknown code 009 did not insert an account either.
    QCOMPARE(b.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_TIPOS")).toInt(), 1);
}

// The next code is the highest one plus one, in three digits. An empty `proximo` stands for no
// code being left.
void TstContas::proximoCodigo_data()
{
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<QString>("proximo");
    QTest::newRow("empty table") << QStringList{} << "001";
    QTest::newRow("after 007") << QStringList{"001", "007"} << "008";
    // The highest code counts, not the last one inserted: 9 + 1 = 10, filled to "010".
    QTest::newRow("after 009 comes 010") << QStringList{"009", "002"} << "010";
    QTest::newRow("a gap is not filled") << QStringList{"001", "005"} << "006";
    QTest::newRow("998 is followed by 999") << QStringList{"998"} << "999";
    QTest::newRow("nothing follows 999") << QStringList{"001", "999"} << QString();
}

void TstContas::proximoCodigo()
{
    QFETCH(QStringList, codigos);
    for (const QString &c : codigos)
        banco().execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES (?, 'X')"), {c});
    // `value_or` turns the missing code after 999 into an empty string, which is what the row
    // expects.
    QTEST(contas::ProximoCodigo(banco()).value_or(QString()), "proximo");
}

// Deletes one of two accounts and checks three tables: the account row and its movements go, while
// the other account and the cheque stay.
void TstContas::excluiContaComSeusMovimentos()
{
    db::Database &b = banco();
    b.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('001', 'CAIXA')"));
    b.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('002', 'BANCO')"));
    lanca(b, QStringLiteral("001"), QStringLiteral("C 10"), 1);
    // A settlement credit of the register goes with the account; the cheque stays.
    movimento(b, QStringLiteral("001"), Dia, QStringLiteral("11:00:00"), QStringLiteral("C"), 500, {},
              QStringLiteral("CLIENTE"), QStringLiteral("7"));
    b.execute(QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, STATUS, VALOR) VALUES (7, 'LI', 500)"));
    lanca(b, QStringLiteral("002"), QStringLiteral("D 3"), 1);

    // Ordered by code, so that `moveFirst` stands on 001, the account being deleted.
    db::Recordset contas(b, QStringLiteral("Select * from contas_tipos order by Codigo"));
    contas.moveFirst();
    contas::ExcluiConta(contas, QStringLiteral("001"));
    QCOMPARE(b.select(QStringLiteral("SELECT CODIGO FROM CONTAS_TIPOS")).values,
             QList<QVariantList>({{"002"}}));
    // Both movements of 001 are gone, the plain one and the one linked to cheque 7; only the debit
    // of 002 is left.
    QCOMPARE(b.select(QStringLiteral("SELECT CONTA, DC FROM CONTAS_FLUXO")).values,
             QList<QVariantList>({{"002", "D"}}));
    QCOMPARE(b.scalar(QStringLiteral("SELECT STATUS FROM CHEQUES_RECEBIDOS WHERE CODIGO = 7")).toString(),
             QStringLiteral("LI"));
}

// Each row gives the filter as chosen, the exact SQL, the exact report formula and the movements
// listed. SQL and formula must state the same conditions, or the statement would show other
// movements than the list.
void TstContas::filtro_data()
{
    QTest::addColumn<QDate>("desde");
    QTest::addColumn<QDate>("ate");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("concilia");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("listados"); // descriptions, in the list's order

    // The marker for a date left empty; a bound equal to it adds no condition.
    const QDate nada = Tessar::DataNaoInformada();
    // The SQL is compared character by character, the two blanks after the account included.
    QTest::newRow("nothing chosen: the account alone, by date")
        << nada << nada << "" << ""
        << "Select * From Contas_Fluxo Where Conta='001'  Order By DATA" << "{Contas_Tipos.Codigo}='001'"
        << QStringList{"ABRIL", "MAIO C", "MAIO D", "JUNHO"};
    QTest::newRow("from a date")
        << QDate(2024, 5, 1) << nada << "" << ""
        << "Select * From Contas_Fluxo Where Conta='001'  AND DATA>=CDate('01/05/2024') Order By DATA"
        << "{Contas_Tipos.Codigo}='001' AND {Contas_fluxo.DATA}>=Date(2024,05,01)"
        << QStringList{"MAIO C", "MAIO D", "JUNHO"};
    // 31/05 is itself admitted, but "MAIO D" of that day is a debit, so only the credits of April
    // and 1 May remain.
    QTest::newRow("up to a date, credits")
        << nada << QDate(2024, 5, 31) << "Crédito" << ""
        << "Select * From Contas_Fluxo Where Conta='001'  AND DATA<=CDate('31/05/2024') AND DC='C' Order By DATA"
        << "{Contas_Tipos.Codigo}='001' AND {Contas_fluxo.DATA}<=Date(2024,05,31) AND {Contas_Fluxo.DC}='C'"
        << QStringList{"ABRIL", "MAIO C"};
    // "JUNHO" is also a debit within the range and drops out only for not being reconciled.
    QTest::newRow("a range, debits, reconciled")
        << QDate(2024, 5, 1) << QDate(2024, 6, 30) << "Débito" << "Conciliado"
        << "Select * From Contas_Fluxo Where Conta='001'  AND DATA>=CDate('01/05/2024') AND "
           "DATA<=CDate('30/06/2024') AND DC='D' AND Concilia='C' Order By DATA"
        << "{Contas_Tipos.Codigo}='001' AND {Contas_fluxo.DATA}>=Date(2024,05,01) AND "
           "{Contas_fluxo.DATA}<=Date(2024,06,30) AND {Contas_Fluxo.DC}='D' AND {Contas_Fluxo.Concilia}='C'"
        << QStringList{"MAIO D"};
    QTest::newRow("not reconciled: CONCILIA Null")
        << nada << nada << "" << "Não-Conciliado"
        << "Select * From Contas_Fluxo Where Conta='001'  AND IsNull(Concilia)=True Order By DATA"
        << "{Contas_Tipos.Codigo}='001' AND IsNull({Contas_Fluxo.Concilia})=True"
        << QStringList{"ABRIL", "JUNHO"};
}

// Builds the conditions from a filled-in filter, checks both texts, then runs the SQL to see that
// it works and lists the right rows.
void TstContas::filtro()
{
    QFETCH(QDate, desde);
    QFETCH(QDate, ate);
    QFETCH(QString, tipo);
    QFETCH(QString, concilia);
    db::Database &b = banco();
    // The dates sit on the edges of May, so a bound that wrongly left out its own day would change
    // the list.
    movimento(b, QStringLiteral("001"), QDate(2024, 4, 30), QStringLiteral("09:00:00"), QStringLiteral("C"), 1,
              {}, QStringLiteral("ABRIL"));
    movimento(b, QStringLiteral("001"), QDate(2024, 5, 1), QStringLiteral("09:00:00"), QStringLiteral("C"), 2,
              QStringLiteral("C"), QStringLiteral("MAIO C"));
    movimento(b, QStringLiteral("001"), QDate(2024, 5, 31), QStringLiteral("09:00:00"), QStringLiteral("D"), 3,
              QStringLiteral("C"), QStringLiteral("MAIO D"));
    movimento(b, QStringLiteral("001"), QDate(2024, 6, 1), QStringLiteral("09:00:00"), QStringLiteral("D"), 4,
              {}, QStringLiteral("JUNHO"));
    // A debit inside the tested ranges: it would turn up if the condition on the account got lost.
    movimento(b, QStringLiteral("002"), QDate(2024, 5, 2), QStringLiteral("09:00:00"), QStringLiteral("D"), 5,
              {}, QStringLiteral("OUTRA CONTA"));

    Tessar::RegistroFiltro r;
    r.Ativo = true;
    r.Desde1 = desde;
    r.Ate1 = ate;
    r.Texto1 = tipo;
    r.Texto2 = concilia;
    const contas::Filtro f = contas::MontaFiltro(r, QStringLiteral("001"));
    // The conditions have to land between the account condition and the `Order By`.
    const QString sql = contas::SqlFiltrada(contas::SqlConta(QStringLiteral("001")), f.sql);
    QTEST(sql, "sql");
    QTEST(f.formula, "formula");
    db::Recordset lista(b, sql);
    QStringList listados;
    for (lista.moveFirst(); !lista.eof(); lista.moveNext())
        listados << lista.value(QStringLiteral("DESCRICAO")).toString();
    QTEST(listados, "listados");
}

// Walks one account in time order and checks the balance before and after that is written on each
// movement.
void TstContas::saldosCorrentes()
{
    db::Database &b = banco();
    // Entered out of order: the walk goes by date, then by the time text.
    movimento(b, QStringLiteral("001"), QDate(2024, 5, 2), QStringLiteral("08:00:00"), QStringLiteral("D"), 30);
    movimento(b, QStringLiteral("001"), QDate(2024, 5, 1), QStringLiteral("15:30:00"), QStringLiteral("C"), 50);
    movimento(b, QStringLiteral("001"), QDate(2024, 5, 1), QStringLiteral("09:10:00"), QStringLiteral("C"), 100);
    // Without DC it is no part of the walk: its two balances stay Null, and the next movement
    // carries on from 100.
    movimento(b, QStringLiteral("001"), QDate(2024, 5, 1), QStringLiteral("12:00:00"), QVariant(), 999);
    movimento(b, QStringLiteral("002"), QDate(2024, 5, 1), QStringLiteral("12:00:00"), QStringLiteral("C"), 7);
    // Three of the account's four movements are written; the one without DC is not counted.
    QCOMPARE(contas::GravaSaldosCorrentes(b, QStringLiteral("001")), 3);
    // 0 + 100 = 100, then 100 + 50 = 150, and on the next day 150 - 30 = 120, although that debit
    // was entered first and has the earliest time.
    QCOMPARE(b.select(QStringLiteral("SELECT HORA, SALDO_ANTERIOR, SALDO_ATUAL FROM CONTAS_FLUXO WHERE CONTA = "
                                     "'001' ORDER BY DATA, HORA"))
                 .values,
             QList<QVariantList>({{"09:10:00", 0.0, 100.0},
                                  {"12:00:00", QVariant(), QVariant()},
                                  {"15:30:00", 100.0, 150.0},
                                  {"08:00:00", 150.0, 120.0}}));
    // Other accounts are not walked; an account without movements writes nothing.
    QCOMPARE(b.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO WHERE CONTA = '002' AND SALDO_ATUAL IS "
                                     "NULL"))
                 .toInt(),
             1);
    QCOMPARE(contas::GravaSaldosCorrentes(b, QStringLiteral("003")), 0);
}

// Each row says which statement is made to fail, on which table and for which rows; `exclusao`
// chooses between the two operations under test.
void TstContas::falhaNaoDeixaMeioFeito_data()
{
    QTest::addColumn<QString>("evento");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("quando");
    QTest::addColumn<bool>("exclusao");
    QTest::newRow("account delete: the account row refused")
        << "DELETE" << "CONTAS_TIPOS" << "1" << true;
    // "10:00:02" is the time `lanca` gives the second of three movements, so the walk breaks off
    // between rows.
    QTest::newRow("statement walk: the second movement refused")
        << "UPDATE" << "CONTAS_FLUXO" << "OLD.HORA = '10:00:02'" << false;
}

// A refused write must throw an `EngineError` and leave the tables as they were; any other
// exception is not caught here and fails the test.
void TstContas::falhaNaoDeixaMeioFeito()
{
    QFETCH(QString, evento);
    QFETCH(QString, tabela);
    QFETCH(QString, quando);
    QFETCH(bool, exclusao);
    db::Database &b = banco();
    b.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('001', 'CAIXA')"));
    for (int i = 1; i <= 3; ++i)
        lanca(b, QStringLiteral("001"), QStringLiteral("C %1").arg(i * 10), i);
    // Taken after seeding and before the failure is armed, so it is the state that must come back.
    const QString antes = dumpContas(b);
    m_dados->falhaEm(evento, tabela, quando);
    bool falhou = false;
    try {
        if (exclusao) {
            db::Recordset contas(b, QStringLiteral("Contas_Tipos"));
            contas.moveFirst();
            contas::ExcluiConta(contas, QStringLiteral("001"));
        } else {
            contas::GravaSaldosCorrentes(b, QStringLiteral("001"));
        }
    } catch (const db::EngineError &) {
        falhou = true;
    }
    QVERIFY(falhou);
    // Depth 0 means that the exception left no transaction open on the connection.
    QCOMPARE(b.transactionDepth(), 0);
    QCOMPARE(dumpContas(b), antes);
}

// Month lengths, first and last day, and the test for a date within an interval.
void TstContas::intervalo()
{
    QCOMPARE(contas::DiasMes(2, 2024), 29);
    QCOMPARE(contas::DiasMes(2, 2028), 29);
    QCOMPARE(contas::DiasMes(2, 2023), 28);
    // 2100 divides by 100 but not by 400, so it is no leap year; a test for division by 4 alone
    // would give 29.
    QCOMPARE(contas::DiasMes(2, 2100), 28);
    QCOMPARE(contas::DiasMes(4, 2024), 30);
    QCOMPARE(contas::DiasMes(12, 2024), 31);
    // A month that does not exist gives 0 days, not an exception.
    QCOMPARE(contas::DiasMes(13, 2024), 0);
    QCOMPARE(contas::PrimeiroDia(QDate(2024, 5, 17)), QDate(2024, 5, 1));
    QCOMPARE(contas::UltimoDia(QDate(2024, 5, 17)), QDate(2024, 5, 31));
    QCOMPARE(contas::UltimoDia(QDate(2024, 2, 3)), QDate(2024, 2, 29));
    const QDate ini(2024, 5, 1), fim(2024, 5, 31);
    // Both ends belong to the interval.
    QVERIFY(contas::DentroIntervalo(ini, ini, fim));
    QVERIFY(contas::DentroIntervalo(fim, ini, fim));
    QVERIFY(!contas::DentroIntervalo(QDate(2024, 4, 30), ini, fim));
    QVERIFY(!contas::DentroIntervalo(QDate(2024, 6, 1), ini, fim));
    // A start after the end admits nothing.
    QVERIFY(!contas::DentroIntervalo(QDate(2024, 5, 15), fim, ini));
    QCOMPARE(contas::MsgForaIntervalo(ini, fim),
             QStringLiteral("A data digitada não está entre o intervalo de 01/05/2024 até 31/05/2024."));
}

// Numbers are filled with zeros up to six digits; empty text and text with letters come back
// unchanged.
void TstContas::numeroCheque_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("45") << "45" << "000045";
    QTest::newRow("123") << "123" << "000123";
    QTest::newRow("six digits") << "654321" << "654321";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("text") << "AB12" << "AB12";
}

void TstContas::numeroCheque()
{
    QFETCH(QString, digitado);
    QTEST(contas::FormataCheque(digitado), "mostrado");
}

// A class with Q_OBJECT defined in a .cpp needs its moc output included after it, or the link
// fails.
QTEST_MAIN(TstContas)
#include "tst_Contas.moc"
