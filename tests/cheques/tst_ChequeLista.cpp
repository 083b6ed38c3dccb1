/*
 * Checks how a filter record, a status tab and a sort choice become the cheque list's SQL, its
 * total query, a report formula and a caption. The same call, AtivaFiltro, is tested twice:
 * ativaFiltro compares the generated texts character by character, and linhasNoBanco runs them on
 * a small database built for the row. The second test also feeds the formula through formulaToSql
 * and expects the report to select the same cheques as the list. Both take their filters from the
 * Filtro builder, and their _data methods hold the expected results. legendaTotal checks
 * separately how a sum is written as money.
 */
#include <QTest>

#include <algorithm>

#include "TempFolder.h"
#include "cheques/ChequeLista.h"
#include "platform/db/Currency.h"
#include "platform/db/Database.h"
#include "platform/report/Formula.h"
#include "shell/services/Tessar.h"

using cheques::Lista;
using cheques::OrdemLista;

// Qt needs both declarations at global scope, ahead of the addColumn and QFETCH calls, because
// test data is stored by metatype.
Q_DECLARE_METATYPE(Tessar::RegistroFiltro)
Q_DECLARE_METATYPE(cheques::OrdemLista)

class TstChequeLista : public QObject
{
    Q_OBJECT
  private slots:
    // Qt Test pairs the slots by name: it runs X_data first and then calls X once per row, so the
    // two must be renamed together.
    void ativaFiltro_data();
    void ativaFiltro();
    void legendaTotal_data();
    void legendaTotal();
    void linhasNoBanco_data();
    void linhasNoBanco();
};

namespace
{

// The list's base query, as the grid's columns ask for it.
const QString Base = QStringLiteral(
    "Select Cheques_Recebidos.Responsavel, Clientes.Nome, Cheques_Recebidos.CPF, Cheques_Recebidos.Sacado, "
    "Cheques_Recebidos.Banco, Cheques_Recebidos.Agencia, Cheques_Recebidos.Conta, Cheques_Recebidos.Cheque, "
    "Cheques_Recebidos.DtBase, Cheques_Recebidos.Vencimento, Cheques_Recebidos.Venc_Real, "
    "Cheques_Recebidos.Valor, Cheques_Recebidos.Liquido, Cheques_Recebidos.Status, "
    "Cheques_Recebidos.Observacao, Cheques_Recebidos.Codigo From Cheques_Recebidos INNER JOIN Clientes ON "
    "Cheques_Recebidos.Responsavel = Clientes.Codigo");
// Unlike the base query, this sum has no join with Clientes, so a cheque whose client is missing
// adds to the total without appearing in the list.
const QString Total = QStringLiteral("Select Sum(Valor) as Total From Cheques_Recebidos");
// The literal is two backslashes once the escapes are read. As a tab value it yields no status
// condition, where the other tabs pass a two-letter status.
const QString Todos = QStringLiteral("\\\\");

// Reads the day first, so 01/02/2020 is 1 February. A text that doesn't fit the pattern gives an
// invalid QDate rather than an error, so a typing slip in a row shows up only in the comparison.
QDate dia(const char *ddmmyyyy)
{
    return QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd/MM/yyyy"));
}

// Builds a filter record in a chain, so that a row names just the criteria it sets and the rest
// keep the record's defaults. The 1 dates bound Venc_Real and the 2 dates bound dtBase.
struct Filtro {
    Tessar::RegistroFiltro r;
    // A filter is in force unless false is passed. The criteria setters leave this flag alone, so
    // an inactive filter can still carry criteria.
    Filtro(bool ativo = true) { r.Ativo = ativo; }
    // The comma operator assigns first and then yields *this, which lets the calls be chained in
    // any order.
    Filtro &desde1(const char *d) { return r.Desde1 = dia(d), *this; }
    Filtro &ate1(const char *d) { return r.Ate1 = dia(d), *this; }
    Filtro &desde2(const char *d) { return r.Desde2 = dia(d), *this; }
    Filtro &ate2(const char *d) { return r.Ate2 = dia(d), *this; }
    // The text is decoded as UTF-8 because rows pass accented words such as Crédito; the date
    // texts are plain digits and slashes.
    Filtro &cliente(const char *t) { return r.Texto1 = QString::fromUtf8(t), *this; }
    Filtro &sacado(const char *t) { return r.Texto2 = QString::fromUtf8(t), *this; }
    Filtro &cpf(const char *t) { return r.Texto3 = QString::fromUtf8(t), *this; }
    // Lets a Filtro be passed straight to caso. Streaming into a test row does not trigger this
    // conversion, so linhasNoBanco_data converts explicitly to match the column type.
    operator Tessar::RegistroFiltro() const { return r; }
};

} // namespace

// The expected SQL is exact down to spaces and letter case. Uneven spacing in these rows is part
// of what is compared, so tidying it here makes the test fail.
void TstChequeLista::ativaFiltro_data()
{
    // Values are streamed into a row by position, so the order and types of these columns must
    // match the chain in caso, and their names must match the QFETCH calls in ativaFiltro.
    QTest::addColumn<Tessar::RegistroFiltro>("filtro");
    QTest::addColumn<QString>("aba");
    QTest::addColumn<OrdemLista>("ordem");
    QTest::addColumn<QString>("sqlLista");
    QTest::addColumn<QString>("sqlTotal");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("legenda");

    // Formula and caption come as plain literals and are decoded as UTF-8 here, since captions
    // contain accents such as "até". The two SQL texts arrive as QString because they are joined
    // from Base and Total.
    auto caso = [](const char *nome, const Tessar::RegistroFiltro &f, const QString &aba, OrdemLista ordem,
                   const QString &lista, const QString &total, const char *formula, const char *legenda) {
        QTest::newRow(nome) << f << aba << ordem << lista << total << QString::fromUtf8(formula)
                            << QString::fromUtf8(legenda);
    };
    // The status condition: its closing quote opens the order clause.
    const QString abAberto = " Cheques_Recebidos.Status='AB";

    // Filter not in force: no WHERE clause, no formula, a single blank, whatever the record holds.
    caso("desligado, Abertos, Clientes", Filtro(false), "AB", OrdemLista::Clientes,
         Base + " WHERE " + abAberto + "' Order By Cheques_Recebidos.Codigo",
         Total + " Where Cheques_Recebidos.Status='AB'", "", " ");
    // With the filter off and no status to add, the total query stays bare and the list gains only
    // its order clause, after a single space.
    caso("desligado, Todos, Vencimento", Filtro(false), Todos, OrdemLista::Vencimento,
         Base + " Order By Cheques_Recebidos.Venc_Real", Total, "", " ");
    // The stored name and date leave no trace in the result. The tab still narrows both queries to
    // LI, yet the formula stays empty, because the formula depends on the filter being in force.
    caso("desligado com critérios guardados", Filtro(false).sacado("SILVA").desde1("01/02/2020"), "LI",
         OrdemLista::Cheque, Base + " WHERE  Cheques_Recebidos.Status='LI' Order By Cheques_Recebidos.Cheque",
         Total + " Where Cheques_Recebidos.Status='LI'", "", " ");

    // Filter in force without criteria: the tab's formula, the caption "Filtro: ".
    caso("ligado sem critério, Abertos", Filtro(), "AB", OrdemLista::Vencimento,
         Base + "  WHERE " + abAberto + "' Order By Cheques_Recebidos.Venc_Real",
         Total + " Where Cheques_Recebidos.Status='AB'", "{Cheques_Recebidos.Status}='AB'", "Filtro: ");
    // An active filter adds its own space after the base query even when it holds no criteria,
    // hence two spaces before Order By here against one when it is off.
    caso("ligado sem critério, Todos", Filtro(), Todos, OrdemLista::Valor,
         Base + "  Order By Cheques_Recebidos.Valor", Total, "", "Filtro: ");
    // Nenhuma does not drop the order clause: it sorts by Venc_Real, as Vencimento does.
    caso("Liqüidados", Filtro(), "LI", OrdemLista::Nenhuma,
         Base + "  WHERE  Cheques_Recebidos.Status='LI' Order By Cheques_Recebidos.Venc_Real",
         Total + " Where Cheques_Recebidos.Status='LI'", "{Cheques_Recebidos.Status}='LI'", "Filtro: ");
    // The Clientes order sorts by Cheques_Recebidos.Codigo, the cheque's own code, and not by the
    // client's name or Responsavel.
    caso("Prorrogados", Filtro(), "PR", OrdemLista::Clientes,
         Base + "  WHERE  Cheques_Recebidos.Status='PR' Order By Cheques_Recebidos.Codigo",
         Total + " Where Cheques_Recebidos.Status='PR'", "{Cheques_Recebidos.Status}='PR'", "Filtro: ");
    caso("Retornados", Filtro(), "RE", OrdemLista::Cheque,
         Base + "  WHERE  Cheques_Recebidos.Status='RE' Order By Cheques_Recebidos.Cheque",
         Total + " Where Cheques_Recebidos.Status='RE'", "{Cheques_Recebidos.Status}='RE'", "Filtro: ");
    caso("Retornados Arquivados", Filtro(), "RA", OrdemLista::Valor,
         Base + "  WHERE  Cheques_Recebidos.Status='RA' Order By Cheques_Recebidos.Valor",
         Total + " Where Cheques_Recebidos.Status='RA'", "{Cheques_Recebidos.Status}='RA'", "Filtro: ");

    // Each criterion alone.
    caso("vencimento real desde", Filtro().desde1("01/02/2020"), Todos, OrdemLista::Clientes,
         Base + "  WHERE Venc_Real>=CDate('01/02/2020') Order By Cheques_Recebidos.Codigo",
         Total + "   WHERE Venc_Real>=CDate('01/02/2020')", "{Cheques_Recebidos.Venc_Real}>=Date(2020,02,01)",
         "Filtro: Vencimento Real desde 01/02/2020");
    // The list joins the status with an upper-case AND followed by two spaces, the total with a
    // lower-case "and" and one space. The formula puts the status last and writes the date as
    // year, month, day with leading zeros.
    caso("vencimento real até", Filtro().ate1("29/02/2020"), "LI", OrdemLista::Cheque,
         Base + "  WHERE Venc_Real<=CDate('29/02/2020') AND  Cheques_Recebidos.Status='LI' Order By "
                "Cheques_Recebidos.Cheque",
         Total + "  WHERE Venc_Real<=CDate('29/02/2020') and Cheques_Recebidos.Status='LI'",
         "{Cheques_Recebidos.Venc_Real}<=Date(2020,02,29) AND {Cheques_Recebidos.Status}='LI'",
         "Filtro: Vencimento Real até 29/02/2020");
    // A date whose day and month differ shows that they are not swapped: 05/01/2021 is 5 January
    // and becomes Date(2021,01,05) in the formula.
    caso("lançamento desde", Filtro().desde2("05/01/2021"), "AB", OrdemLista::Valor,
         Base + "  WHERE dtBase>=CDate('05/01/2021') AND " + abAberto + "' Order By Cheques_Recebidos.Valor",
         Total + "  WHERE dtBase>=CDate('05/01/2021') and Cheques_Recebidos.Status='AB'",
         "{Cheques_Recebidos.DtBase}>=Date(2021,01,05) AND {Cheques_Recebidos.Status}='AB'",
         "Filtro: Lançamento desde 05/01/2021");
    // With no status to follow, the total has three spaces before WHERE; with a status tab it has
    // two.
    caso("lançamento até", Filtro().ate2("31/12/2021"), Todos, OrdemLista::Vencimento,
         Base + "  WHERE dtBase<=CDate('31/12/2021') Order By Cheques_Recebidos.Venc_Real",
         Total + "   WHERE dtBase<=CDate('31/12/2021')", "{Cheques_Recebidos.DtBase}<=Date(2021,12,31)",
         "Filtro: Lançamento até 31/12/2021");
    // The client is matched by equality on the code as text, so its leading zeros count. The
    // caption shows that code and not the client's name.
    caso("cliente", Filtro().cliente("00000123"), "AB", OrdemLista::Clientes,
         Base + "  WHERE Cheques_Recebidos.Responsavel='00000123' AND " + abAberto +
             "' Order By Cheques_Recebidos.Codigo",
         Total + "  WHERE Cheques_Recebidos.Responsavel='00000123' and Cheques_Recebidos.Status='AB'",
         "{Cheques_Recebidos.Responsavel}='00000123' AND {Cheques_Recebidos.Status}='AB'",
         "Filtro: Cliente: 00000123");
    // The name is matched anywhere in the field: the asterisks added on both sides are wildcards,
    // while those typed by the user are not.
    caso("sacado", Filtro().sacado("SILVA"), Todos, OrdemLista::Cheque,
         Base + "  WHERE Cheques_Recebidos.Sacado LIKE '*SILVA*' Order By Cheques_Recebidos.Cheque",
         Total + "   WHERE Cheques_Recebidos.Sacado LIKE '*SILVA*'",
         "{Cheques_Recebidos.Sacado} LIKE '*SILVA*'", "Filtro: Sacado: SILVA");
    // The number is compared with its punctuation as typed, and against the cheque's CPF column,
    // although Clientes has a CPF column too.
    caso("CPF", Filtro().cpf("123.456.789-09"), "RE", OrdemLista::Valor,
         Base +
             "  WHERE Cheques_Recebidos.CPF = '123.456.789-09' AND  Cheques_Recebidos.Status='RE' Order By "
             "Cheques_Recebidos.Valor",
         Total + "  WHERE Cheques_Recebidos.CPF = '123.456.789-09' and Cheques_Recebidos.Status='RE'",
         "{Cheques_Recebidos.CPF} = '123.456.789-09' AND {Cheques_Recebidos.Status}='RE'",
         "Filtro: CPF/CNPJ: 123.456.789-09");
    // 01/01/1900 is no bound; any other date, the day before it included, is one.
    caso("01/01/1900 não é limite", Filtro().desde1("01/01/1900").ate2("01/01/1900"), Todos,
         OrdemLista::Valor, Base + "  Order By Cheques_Recebidos.Valor", Total, "", "Filtro: ");
    // This date lies before 01/01/1900 and still yields a condition, so the exemption covers that
    // single date and not early dates in general.
    caso("30/12/1899 é limite", Filtro().desde2("30/12/1899"), Todos, OrdemLista::Valor,
         Base + "  WHERE dtBase>=CDate('30/12/1899') Order By Cheques_Recebidos.Valor",
         Total + "   WHERE dtBase>=CDate('30/12/1899')", "{Cheques_Recebidos.DtBase}>=Date(1899,12,30)",
         "Filtro: Lançamento desde 30/12/1899");

    // Several together, in the table's order whatever order they were typed in.
    caso("exemplo: vencimento e sacado", Filtro().sacado("SILVA").desde1("01/02/2020"), "AB",
         OrdemLista::Vencimento,
         Base + "  WHERE Venc_Real>=CDate('01/02/2020') AND Cheques_Recebidos.Sacado LIKE '*SILVA*' AND " +
             abAberto + "' Order By Cheques_Recebidos.Venc_Real",
         Total + "  WHERE Venc_Real>=CDate('01/02/2020') AND Cheques_Recebidos.Sacado LIKE '*SILVA*' and "
                 "Cheques_Recebidos.Status='AB'",
         "{Cheques_Recebidos.Venc_Real}>=Date(2020,02,01) AND {Cheques_Recebidos.Sacado} LIKE '*SILVA*' AND "
         "{Cheques_Recebidos.Status}='AB'",
         "Filtro: Vencimento Real desde 01/02/2020 - Sacado: SILVA");
    // The upper bound is set first here, yet the lower one comes first in the SQL, the formula and
    // the caption. Both bounds are inclusive.
    caso("lançamento desde e até", Filtro().ate2("31/03/2020").desde2("01/03/2020"), Todos,
         OrdemLista::Clientes,
         Base + "  WHERE dtBase>=CDate('01/03/2020') AND dtBase<=CDate('31/03/2020') Order By "
                "Cheques_Recebidos.Codigo",
         Total + "   WHERE dtBase>=CDate('01/03/2020') AND dtBase<=CDate('31/03/2020')",
         "{Cheques_Recebidos.DtBase}>=Date(2020,03,01) AND {Cheques_Recebidos.DtBase}<=Date(2020,03,31)",
         "Filtro: Lançamento desde 01/03/2020 - Lançamento até 31/03/2020");
    // Fixes the full order: real due date from and to, entry date from and to, client, drawee,
    // CPF, then status. The caption follows the same order with " - " between parts and leaves the
    // status out.
    caso("todos os critérios",
         Filtro()
             .desde1("01/01/2020")
             .ate1("31/12/2020")
             .desde2("02/01/2020")
             .ate2("30/12/2020")
             .cliente("00000007")
             .sacado("SOUZA")
             .cpf("12.345.678/0001-95"),
         "RA", OrdemLista::Cheque,
         Base + "  WHERE Venc_Real>=CDate('01/01/2020') AND Venc_Real<=CDate('31/12/2020') AND "
                "dtBase>=CDate('02/01/2020') AND dtBase<=CDate('30/12/2020') AND "
                "Cheques_Recebidos.Responsavel='00000007' AND Cheques_Recebidos.Sacado LIKE '*SOUZA*' AND "
                "Cheques_Recebidos.CPF = '12.345.678/0001-95' AND  Cheques_Recebidos.Status='RA' Order By "
                "Cheques_Recebidos.Cheque",
         Total + "  WHERE Venc_Real>=CDate('01/01/2020') AND Venc_Real<=CDate('31/12/2020') AND "
                 "dtBase>=CDate('02/01/2020') AND dtBase<=CDate('30/12/2020') AND "
                 "Cheques_Recebidos.Responsavel='00000007' AND Cheques_Recebidos.Sacado LIKE '*SOUZA*' AND "
                 "Cheques_Recebidos.CPF = '12.345.678/0001-95' and Cheques_Recebidos.Status='RA'",
         "{Cheques_Recebidos.Venc_Real}>=Date(2020,01,01) AND "
         "{Cheques_Recebidos.Venc_Real}<=Date(2020,12,31) AND "
         "{Cheques_Recebidos.DtBase}>=Date(2020,01,02) AND {Cheques_Recebidos.DtBase}<=Date(2020,12,30) AND "
         "{Cheques_Recebidos.Responsavel}='00000007' AND {Cheques_Recebidos.Sacado} LIKE '*SOUZA*' AND "
         "{Cheques_Recebidos.CPF} = '12.345.678/0001-95' AND {Cheques_Recebidos.Status}='RA'",
         "Filtro: Vencimento Real desde 01/01/2020 - Vencimento Real até 31/12/2020 - Lançamento desde "
         "02/01/2020 - Lançamento até 30/12/2020 - Cliente: 00000007 - Sacado: SOUZA - CPF/CNPJ: "
         "12.345.678/0001-95");

    // Typed texts are literals: a quote is doubled, the LIKE pattern characters match themselves.
    caso("sacado com apóstrofo", Filtro().sacado("D'AVILA"), Todos, OrdemLista::Vencimento,
         Base + "  WHERE Cheques_Recebidos.Sacado LIKE '*D''AVILA*' Order By Cheques_Recebidos.Venc_Real",
         Total + "   WHERE Cheques_Recebidos.Sacado LIKE '*D''AVILA*'",
         "{Cheques_Recebidos.Sacado} LIKE '*D''AVILA*'", "Filtro: Sacado: D'AVILA");
    // Each of the four pattern characters is wrapped in brackets, so A*B?C#[D becomes
    // A[*]B[?]C[#][[]D. The caption keeps the text as typed.
    caso(
        "sacado com curinga", Filtro().sacado("A*B?C#[D"), Todos, OrdemLista::Vencimento,
        Base +
            "  WHERE Cheques_Recebidos.Sacado LIKE '*A[*]B[?]C[#][[]D*' Order By Cheques_Recebidos.Venc_Real",
        Total + "   WHERE Cheques_Recebidos.Sacado LIKE '*A[*]B[?]C[#][[]D*'",
        "{Cheques_Recebidos.Sacado} LIKE '*A[*]B[?]C[#][[]D*'", "Filtro: Sacado: A*B?C#[D");
    // With its quotes doubled, the whole text 1' OR '1'='1 stays inside one literal, so its OR is
    // compared as text and never acts as an operator. The caption shows the quotes single.
    caso("cliente e CPF com apóstrofo", Filtro().cliente("0'1").cpf("1' OR '1'='1"), Todos, OrdemLista::Valor,
         Base + "  WHERE Cheques_Recebidos.Responsavel='0''1' AND Cheques_Recebidos.CPF = '1'' OR ''1''=''1' "
                "Order By Cheques_Recebidos.Valor",
         Total +
             "   WHERE Cheques_Recebidos.Responsavel='0''1' AND Cheques_Recebidos.CPF = '1'' OR ''1''=''1'",
         "{Cheques_Recebidos.Responsavel}='0''1' AND {Cheques_Recebidos.CPF} = '1'' OR ''1''=''1'",
         "Filtro: Cliente: 0'1 - CPF/CNPJ: 1' OR '1'='1");
    // After a movement filter the record's texts are read as cheque criteria, as they stand.
    caso("texto do filtro de movimentos", Filtro().cliente("Crédito").sacado("Não-Conciliado"), "AB",
         OrdemLista::Clientes,
         Base +
             "  WHERE Cheques_Recebidos.Responsavel='Crédito' AND Cheques_Recebidos.Sacado LIKE "
             "'*Não-Conciliado*' AND " +
             abAberto + "' Order By Cheques_Recebidos.Codigo",
         Total + "  WHERE Cheques_Recebidos.Responsavel='Crédito' AND Cheques_Recebidos.Sacado LIKE "
                 "'*Não-Conciliado*' and Cheques_Recebidos.Status='AB'",
         "{Cheques_Recebidos.Responsavel}='Crédito' AND {Cheques_Recebidos.Sacado} LIKE '*Não-Conciliado*' "
         "AND "
         "{Cheques_Recebidos.Status}='AB'",
         "Filtro: Cliente: Crédito - Sacado: Não-Conciliado");
}

// Needs no database: AtivaFiltro gets the filter, the tab and the order, and the returned texts
// are compared as they are.
void TstChequeLista::ativaFiltro()
{
    // QFETCH declares a local variable and looks up the column of the same name, so renaming one
    // means renaming the other.
    QFETCH(Tessar::RegistroFiltro, filtro);
    QFETCH(QString, aba);
    QFETCH(OrdemLista, ordem);
    QFETCH(QString, sqlLista);
    QFETCH(QString, sqlTotal);
    QFETCH(QString, formula);
    QFETCH(QString, legenda);

    const Lista l = cheques::AtivaFiltro(filtro, aba, ordem);
    // A failed QCOMPARE leaves the function at once, so for a failing row the later fields are not
    // checked.
    QCOMPARE(l.sqlLista, sqlLista);
    QCOMPARE(l.sqlTotal, sqlTotal);
    QCOMPARE(l.formulaLista, formula);
    QCOMPARE(l.legendaFiltro, legenda);
    // WhereLista is what the list adds to the base query before the status and the order.
    QVERIFY(l.sqlLista.startsWith(Base + (filtro.Ativo ? " " : "") + l.whereLista));
    // The search is case-sensitive and relies on it: criteria bring an upper-case WHERE into the
    // total, while a status alone brings "Where". A row with only a status therefore counts as
    // having an empty whereLista.
    QCOMPARE(l.whereLista.isEmpty(), !sqlTotal.contains("WHERE"));
}

void TstChequeLista::legendaTotal_data()
{
    // The column is a QVariant so that a missing sum can be told from a number.
    QTest::addColumn<QVariant>("total");
    QTest::addColumn<QString>("legenda");
    // An invalid QVariant stands for a sum that has no value and must read as zero, not as an
    // empty caption.
    QTest::newRow("sem cheques") << QVariant() << "R$ 0,00";
    // Thousands are separated by a point and decimals by a comma, and a second decimal is filled
    // in: 1234.5 gives 1.234,50.
    QTest::newRow("milhar") << QVariant(1234.5) << "R$ 1.234,50";
    // Both grouping points appear, and the third decimal is left out: .891 becomes ,89.
    QTest::newRow("milhões") << QVariant(1234567.891) << "R$ 1.234.567,89";
}

void TstChequeLista::legendaTotal()
{
    QFETCH(QVariant, total);
    QFETCH(QString, legenda);
    QCOMPARE(cheques::legendaTotal(total), legenda);
}

// The expected codes and sums refer to the five cheques inserted in linhasNoBanco; changing one of
// those means working these rows out again.
void TstChequeLista::linhasNoBanco_data()
{
    QTest::addColumn<Tessar::RegistroFiltro>("filtro");
    QTest::addColumn<QString>("aba");
    QTest::addColumn<OrdemLista>("ordem");
    QTest::addColumn<QList<int>>("listados"); // CODIGO of the listed cheques, in order
    // The sum as legendaTotal writes it. For the first row, the AB cheques give 100 + 200 + 400 +
    // 25 = 725, cheque 3 included, while the list runs 5, 2, 1 by real due date: 10/01, 10/02,
    // 01/04.
    QTest::addColumn<QString>("total");

    // Cheque 3's client is missing: it counts in the total but is never listed.
    QTest::newRow("desligado, Abertos") << Tessar::RegistroFiltro(Filtro(false)) << "AB"
                                        << OrdemLista::Vencimento << QList<int>{5, 2, 1} << "R$ 725,00";
    // Sorted by value the list is 25, 50, 100, 200, which are cheques 5, 4, 1, 2. The total adds
    // cheque 3's 400 and reaches 775.
    QTest::newRow("desligado, Todos por valor") << Tessar::RegistroFiltro(Filtro(false)) << Todos
                                                << OrdemLista::Valor << QList<int>{5, 4, 1, 2} << "R$ 775,00";
    // Cheque 5 also contains SILVA but falls due on 10/01/2020, before the bound, and cheque 4 is
    // LI. Cheques 2 and 3 remain, so the total is 200 + 400 = 600 while only cheque 2 is listed.
    QTest::newRow("exemplo") << Tessar::RegistroFiltro(Filtro().desde1("01/02/2020").sacado("SILVA")) << "AB"
                             << OrdemLista::Vencimento << QList<int>{2} << "R$ 600,00";
    QTest::newRow("sacado com apóstrofo") << Tessar::RegistroFiltro(Filtro().sacado("D'AVILA")) << Todos
                                          << OrdemLista::Clientes << QList<int>{1} << "R$ 100,00";
    // Cheque 4 holds SILVA*50 and cheque 5 SILVAX50. If the typed asterisk acted as a wildcard,
    // both would match; as a literal it finds only cheque 4.
    QTest::newRow("asterisco literal") << Tessar::RegistroFiltro(Filtro().sacado("A*5")) << Todos
                                       << OrdemLista::Clientes << QList<int>{4} << "R$ 50,00";
    // Cheque 1 carries this CPF, but its client ANA has another one in CLIENTES. A filter on the
    // client's CPF would find nothing here.
    QTest::newRow("cliente e CPF") << Tessar::RegistroFiltro(
                                          Filtro().cliente("00000001").cpf("111.111.111-11"))
                                   << Todos << OrdemLista::Cheque << QList<int>{1} << "R$ 100,00";
    // No cheque has this client code, so the sum runs over no rows and must still be written as R$
    // 0,00.
    QTest::newRow("nenhum cheque") << Tessar::RegistroFiltro(Filtro().cliente("Crédito")) << "AB"
                                   << OrdemLista::Clientes << QList<int>{} << "R$ 0,00";
    // A reversed range is neither refused nor swapped: no date meets both conditions, so the list
    // is empty and the total zero.
    QTest::newRow("até antes de desde")
        << Tessar::RegistroFiltro(Filtro().desde1("01/03/2020").ate1("01/02/2020")) << Todos
        << OrdemLista::Clientes << QList<int>{} << "R$ 0,00";
}

// Each data row builds its own database, so no row depends on what another left behind.
void TstChequeLista::linhasNoBanco()
{
    QFETCH(Tessar::RegistroFiltro, filtro);
    QFETCH(QString, aba);
    QFETCH(OrdemLista, ordem);
    QFETCH(QList<int>, listados);
    QFETCH(QString, total);

    // Declared before the database because locals are destroyed in reverse order: banco goes
    // first, and the folder holding its file after it.
    TempFolder pasta;
    db::Database banco = db::Database::create(pasta.file("dados.mdb"));
    banco.execute("CREATE TABLE CLIENTES (CODIGO TEXT (8), NOME TEXT (50), CPF TEXT (20))");
    // No foreign key ties RESPONSAVEL to CLIENTES, which lets cheque 3 name a client that does not
    // exist. Names are in capitals here and in mixed case in the generated SQL, so the test relies
    // on the database ignoring case.
    banco.execute(
        "CREATE TABLE CHEQUES_RECEBIDOS (CODIGO LONG, RESPONSAVEL TEXT (8), SACADO TEXT (50), BANCO TEXT "
        "(15), AGENCIA TEXT (15), CONTA TEXT (15), CHEQUE TEXT (15), DTBASE DATE, VENCIMENTO DATE, "
        "VENC_REAL DATE, VALOR CURRENCY, STATUS TEXT (2), OBSERVACAO MEMO, CPF TEXT (18), LIQUIDO "
        "CURRENCY)");
    banco.execute("INSERT INTO CLIENTES (CODIGO, NOME, CPF) VALUES ('00000001', 'ANA', '999.999.999-99')");
    // BRUNO has the CPF written on cheque 1, which belongs to ANA, so mixing up the two CPF
    // columns changes the result of the row "cliente e CPF".
    banco.execute("INSERT INTO CLIENTES (CODIGO, NOME, CPF) VALUES ('00000002', 'BRUNO', '111.111.111-11')");
    // The rows below fill these members by position, and most are plain text, so swapping two of
    // them would still compile. Dates and amounts are converted on insertion.
    struct Cheque {
        int codigo;
        const char *cliente, *sacado, *cpf, *numero, *vencReal, *valor, *status;
    };
    // This variable has the same name as the namespace. The calls to cheques:: further down still
    // work, because name lookup before :: ignores variables.
    const Cheque cheques[] = {
        {1, "00000001", "D'AVILA", "111.111.111-11", "300", "01/04/2020", "100", "AB"},
        {2, "00000002", "JOSE SILVA", "222.222.222-22", "100", "10/02/2020", "200", "AB"},
        {3, "00000009", "SILVA SEM CLIENTE", "333.333.333-33", "400", "15/02/2020", "400", "AB"},
        {4, "00000002", "SILVA*50", "444.444.444-44", "500", "10/03/2020", "50", "LI"},
        {5, "00000001", "SILVAX50", "555.555.555-55", "200", "10/01/2020", "25", "AB"},
    };
    // Eleven columns, eleven placeholders and eleven values must stay in step, as they match by
    // position. Binding also lets D'AVILA go in without doubling its quote. The amounts are
    // dereferenced unchecked, so they must be texts that Currency can parse.
    for (const Cheque &c : cheques)
        banco.execute(
            "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, SACADO, CPF, CHEQUE, DTBASE, VENCIMENTO, "
            "VENC_REAL, VALOR, LIQUIDO, STATUS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {c.codigo, c.cliente, c.sacado, c.cpf, c.numero, dia("02/01/2020"), dia(c.vencReal),
             dia(c.vencReal), QVariant::fromValue(*db::Currency::fromText(c.valor)),
             QVariant::fromValue(*db::Currency::fromText(c.valor)), c.status});

    const Lista l = cheques::AtivaFiltro(filtro, aba, ordem);
    const db::Rows linhas = banco.select(l.sqlLista);
    // The base query names 16 columns. The check also runs for rows that list no cheque, so the
    // column list must be filled in even for an empty result.
    QCOMPARE(linhas.columns.size(), 16);
    QList<int> codigos;
    // The codes are gathered in the order the query returns them, so comparing them with listados
    // checks the sort as well as the selection.
    for (int i = 0; i < linhas.count(); ++i)
        codigos << linhas.at(i, "Codigo").toInt();
    QCOMPARE(codigos, listados);
    QCOMPARE(cheques::legendaTotal(banco.scalar(l.sqlTotal)), total);

    // The reports select with FormulaLista over the cheques joined with their clients: the same rows.
    if (!l.formulaLista.isEmpty()) {
        // The translated condition comes with its values apart; condicao.params must go to the
        // same select as condicao.sql.
        const report::SqlCondition condicao = report::formulaToSql(l.formulaLista);
        const db::Rows doRelatorio =
            banco.select("SELECT CHEQUES_RECEBIDOS.CODIGO FROM CHEQUES_RECEBIDOS INNER JOIN CLIENTES ON "
                         "CHEQUES_RECEBIDOS.RESPONSAVEL = CLIENTES.CODIGO WHERE " +
                             condicao.sql + " ORDER BY CHEQUES_RECEBIDOS.CODIGO",
                         condicao.params);
        QList<int> selecionados;
        for (int i = 0; i < doRelatorio.count(); ++i)
            selecionados << doRelatorio.at(i, "CODIGO").toInt();
        // The report query sorts by code, while the list uses the row's own order. Sorting must
        // stay after the comparison with listados, which needs the original order.
        std::sort(codigos.begin(), codigos.end());
        QCOMPARE(selecionados, codigos);
    }
}

// This main starts no graphical application, so the tests run without a display. The moc file has
// to be included after it because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(TstChequeLista)
#include "tst_ChequeLista.moc"
