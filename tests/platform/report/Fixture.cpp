/*
 * Builds the databases and report texts that the report tests run on. Both builders create
 * dados.mdb in the given folder, make the same tables with createTables() and add account
 * movements through movement(), which stores the balances it is given and works none out. One puts
 * in a few chosen rows whose values the tests quote literally, the other a generated series of the
 * length asked for. The remaining functions return report files as JSON text: broken ones paired
 * with their fault, and two working layouts that select from these tables.
 */
#include "Fixture.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>
#include <QVariant>

#include "platform/db/Database.h"

namespace
{

// Both databases get the full set of tables, so a report that joins several finds them even where
// they have no rows. Spelling differs between tables, CODIGO in CLIENTES but CÓDIGO in MALADIRETA,
// and the inserts below must follow it.
void createTables(db::Database &db)
{
    db.execute(
        QStringLiteral("CREATE TABLE CHEQUES_RECEBIDOS (CODIGO LONG, RESPONSAVEL TEXT (8), SACADO TEXT (50), "
                       "CHEQUE TEXT (15), DTBASE DATE, VENC_REAL DATE, VALOR CURRENCY, STATUS TEXT (2), "
                       "CPF TEXT (18), DESAGIO TEXT (1), VRDESAGIO CURRENCY, PRAZO LONG, DESCONTO CURRENCY, "
                       "BANCO TEXT (15), AGENCIA TEXT (15), CONTA TEXT (15))"));
    db.execute(QStringLiteral("CREATE TABLE CLIENTES (CODIGO TEXT (8), NOME TEXT (150))"));
    db.execute(QStringLiteral("CREATE TABLE CONTAS_TIPOS (CODIGO TEXT (3), NOME TEXT (50), TIPO TEXT (50), "
                              "NOMEBANCO TEXT (50), AGENCIA TEXT (5), CONTA TEXT (15))"));
    db.execute(QStringLiteral(
        "CREATE TABLE CONTAS_FLUXO (CONTA TEXT (3), DATA DATE, HORA TEXT (8), DESCRICAO TEXT (50), "
        "VALOR CURRENCY, DC TEXT (1), SALDO_ANTERIOR CURRENCY, SALDO_ATUAL CURRENCY, "
        "CONCILIA TEXT (1), CHEQUE TEXT (6))"));
    db.execute(
        QStringLiteral("CREATE TABLE MALADIRETA (NOME TEXT (50), CLASSIFICAÇÃO TEXT (20), CÓDIGO TEXT (4))"));
    db.execute(
        QStringLiteral("CREATE TABLE RECIBOS_AVULSO (CÓDIGO TEXT (3), NOME TEXT (50), VALOR CURRENCY)"));
    db.execute(QStringLiteral("CREATE TABLE RELATORIOS (MENSAGEM TEXT (150))"));
}

// The caller must keep the balances in step: atual is anterior plus valor for "C" and minus it for
// "D", and anterior repeats the atual of the account's previous row. valor itself is positive in
// both cases. data may be a date or a date with time, and a null concilia leaves the movement
// unreconciled. The table's CHEQUE column is not filled.
void movement(db::Database &db, const QString &conta, const QVariant &data, const QString &hora,
              const QString &descricao, double valor, const QString &dc, double anterior, double atual,
              const QVariant &concilia)
{
    db.execute(
        QStringLiteral("INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, DESCRICAO, VALOR, DC, SALDO_ANTERIOR, "
                       "SALDO_ATUAL, CONCILIA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {conta, data, hora, descricao, valor, dc, anterior, atual, concilia});
}

} // namespace

// The tests compare printed lines and totals with these rows, so a changed value here needs the
// same change in their expected texts.
QString makeFixtureDatabase(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("dados.mdb"));
    db::Database db = db::Database::create(path);
    createTables(db);
    const QVariant null;
    const QString cheque = QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, SACADO, "
                                          "CHEQUE, DTBASE, VENC_REAL, VALOR, STATUS, CPF, "
                                          "DESAGIO, VRDESAGIO, PRAZO, DESCONTO, BANCO, AGENCIA, CONTA) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // This cheque and number 4 are the ones with both the "*" mark and status "AB", which the
    // discount report selects. Their amounts fit together: 100 less the discount of 3 gives 97,
    // and 1000 less 40 gives 960.
    db.execute(cheque, {1, "00000001", "JOÃO DA SILVA", "000101", QDate(2020, 1, 2), QDate(2020, 1, 31),
                        100.0, "AB", "111", "*", 97.0, 31, 3.0, "001", "1234", "55501"});
    // The apostrophe would end a quoted SQL literal; as a bound parameter the name needs no
    // escaping.
    db.execute(cheque, {2, "00000002", "D'ÁVILA COMÉRCIO", "000102", QDate(2020, 1, 15), QDate(2020, 2, 1),
                        1250.5, "AB", "222", null, null, null, null, "237", "0100", "77702"});
    db.execute(cheque, {3, "00000001", "MARIA SILVA", "000103", QDate(2020, 2, 1), QDate(2020, 2, 15), 80.0,
                        "LI", "111", null, null, null, null, "341", "2000", "88803"});
    // No client below has the code 00000009, so a report that looks up the client's name must cope
    // with finding none. The star inside the name is ordinary text, unlike the one in DESAGIO.
    db.execute(cheque, {4, "00000009", "ÁLVARO*STAR", "000104", QDate(2020, 2, 20), QDate(2020, 3, 10),
                        1000.0, "AB", "333", "*", 960.0, 19, 40.0, "104", "0001", "99904"});
    // Shares its VENC_REAL, 1 February 2020, with cheque 2, so that date alone does not settle
    // their order.
    db.execute(cheque, {5, "00000002", "silva junior", "000105", QDate(2020, 1, 20), QDate(2020, 2, 1), 10.25,
                        "AB", "222", null, null, null, null, "001", "1234", "66605"});
    const QString cliente = QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, ?)");
    db.execute(cliente, {"00000001", "ANA PEREIRA"});
    db.execute(cliente, {"00000002", "BRUNO D'ÁVILA"});
    // This code and the next both contain 0000012, so a filter that matched part of a code would
    // return two clients.
    db.execute(cliente, {"00000012", "CARLOS ÉBANO"});
    db.execute(cliente, {"00000120", "DIANA LIMA"});

    const QString conta =
        QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME, TIPO, NOMEBANCO, AGENCIA, CONTA) "
                       "VALUES (?, ?, ?, ?, ?, ?)");
    db.execute(conta,
               {"001", "CONTA MOVIMENTO", "MOVIMENTAÇÃO BANCÁRIA", "BANCO DO BRASIL", "1234", "5678-9"});
    db.execute(conta, {"002", "CAIXA", "FLUXO DE CAIXA", null, null, null});
    // Account 001: credits of 100,00 and 50,00 and a debit of 30,00 in April; in May a credit of
    // 1.000,00 with a time in its date, a debit of 29,50 and an unreconciled credit of 0,05.
    movement(db, "001", QDate(2024, 4, 10), "09:00:00", "DEPÓSITO INICIAL", 100.0, "C", 0, 100, "C");
    movement(db, "001", QDate(2024, 4, 20), "10:00:00", "CHEQUE 000101 - ANA PEREIRA", 50.0, "C", 100, 150,
             "C");
    movement(db, "001", QDate(2024, 4, 25), "11:00:00", "TARIFA BANCÁRIA", 30.0, "D", 150, 120, "C");
    // The only DATA with a time of day: a filter from 1 May on must keep it, and a date format
    // must print it without the time.
    movement(db, "001", QDateTime(QDate(2024, 5, 1), QTime(10, 30)), "10:30:00",
             "CHEQUE 000102 - BRUNO D'ÁVILA", 1000.0, "C", 120, 1120, "C");
    // This movement and the next are the ones of account 001 with a null CONCILIA, which the test
    // of a period selects.
    movement(db, "001", QDate(2024, 5, 3), "08:15:00", "PAGAMENTO FORNECEDOR", 29.5, "D", 1120, 1090.5, null);
    movement(db, "001", QDate(2024, 5, 3), "16:40:00", "RENDIMENTO", 0.05, "C", 1090.5, 1090.55, null);
    // Belongs to the other account, so a statement of 001 must leave it out.
    movement(db, "002", QDate(2024, 5, 2), "12:00:00", "VENDA À VISTA", 75.0, "C", 0, 75, null);

    const QString mala =
        QStringLiteral("INSERT INTO MALADIRETA (NOME, CLASSIFICAÇÃO, CÓDIGO) VALUES (?, ?, ?)");
    // The first two classes differ only in case and the last holds an apostrophe, so text filters
    // meet both.
    db.execute(mala, {"EDSON", "Clientes", "0001"});
    db.execute(mala, {"FÁTIMA", "CLIENTES", "0002"});
    db.execute(mala, {"GUSTAVO", "Fornecedores", "0003"});
    db.execute(mala, {"HELENA", "d'água", "0004"});
    const QString recibo =
        QStringLiteral("INSERT INTO RECIBOS_AVULSO (CÓDIGO, NOME, VALOR) VALUES (?, ?, ?)");
    db.execute(recibo, {"006", "IVO", 10.0});
    db.execute(recibo, {"007", "JULIA", 20.0});
    db.execute(QStringLiteral("INSERT INTO RELATORIOS (MENSAGEM) VALUES (?)"),
               {QStringLiteral("Período de maio")});
    return path;
}

QString makeMovementsDatabase(const QString &folder, int movements)
{
    const QString path = QDir(folder).filePath(QStringLiteral("dados.mdb"));
    db::Database db = db::Database::create(path);
    createTables(db);
    db.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('001', 'CONTA MOVIMENTO')"));
    db.execute(QStringLiteral("INSERT INTO RELATORIOS (MENSAGEM) VALUES (' ')"));
    // One transaction spans the inserts, so they are committed together and not row by row.
    db::Transaction t(db);
    double saldo = 0;
    for (int i = 0; i < movements; ++i) {
        // Every third movement is a debit. The balance starts 10.25, 21.50, 9.25: two credits of
        // 10.25 and 11.25, then a debit of 12.25. The amounts end in a quarter, which a double
        // holds exactly, so the sum gathers no rounding error. manyPages() repeats this rule and
        // the amount, so change them together.
        const bool credito = i % 3 != 2;
        const double valor = 10.0 + (i % 97) + 0.25;
        const double anterior = saldo;
        saldo += credito ? valor : -valor;
        // Twenty movements a day, a minute apart from 08:00:00: i = 19 falls on 1 January at
        // 08:19:00 and i = 20 opens 2 January. Date and time order thus equals insertion order,
        // which the chained balances need.
        movement(db, "001", QDate(2020, 1, 1).addDays(i / 20),
                 QTime(8, 0).addSecs((i % 20) * 60).toString(QStringLiteral("HH:mm:ss")),
                 QStringLiteral("MOVIMENTO %1").arg(i + 1), valor, credito ? "C" : "D", anterior, saldo,
                 i % 2 ? QVariant() : QVariant(QStringLiteral("C")));
    }
    t.commit();
    return path;
}

// The first of each pair becomes the name of a test row. A new sample should break one rule only,
// or the refusal may come from a different one.
QList<std::pair<QByteArray, QByteArray>> badReportSamples()
{
    // A valid source block, spliced in as bare text without braces or commas around it. It
    // declares the single field A, which is why B counts as unknown in the samples.
    const QByteArray fields = R"("source": {"fields": [{"name": "A", "sql": "T.A"}], "from": "T"})";
    return {
        {"not json", QByteArray("{ \"format\": ")},
        {"no format", QByteArray("{" + fields + R"(, "columns": [{"field": "A"}]})")},
        {"another format",
         QByteArray(R"({"format": "crystal", )" + fields + R"(, "columns": [{"field": "A"}]})")},
        {"no source", QByteArray(R"({"format": "cheques-relatorio/1", "columns": [{"field": "A"}]})")},
        {"no fields",
         QByteArray(
             R"({"format": "cheques-relatorio/1", "source": {"fields": [], "from": "T"}, "columns": []})")},
        {"no from",
         QByteArray(
             R"({"format": "cheques-relatorio/1", "source": {"fields": [{"name": "A", "sql": "T.A"}]}, "columns": [{"field": "A"}]})")},
        {"no columns", QByteArray(R"({"format": "cheques-relatorio/1", )" + fields + "}")},
        {"column of an unknown field",
         QByteArray(R"({"format": "cheques-relatorio/1", )" + fields + R"(, "columns": [{"field": "B"}]})")},
        {"group of an unknown field",
         QByteArray(R"({"format": "cheques-relatorio/1", )" + fields +
                    R"(, "groups": [{"key": "B"}], "columns": [{"field": "A"}]})")},
        {"template of an unknown field",
         QByteArray(R"({"format": "cheques-relatorio/1", )" + fields +
                    R"(, "groups": [{"key": "A", "header": "{B}"}], "columns": [{"field": "A"}]})")},
        {"unclosed placeholder",
         QByteArray(R"({"format": "cheques-relatorio/1", )" + fields +
                    R"(, "groups": [{"key": "A", "header": "Conta {A"}], "columns": [{"field": "A"}]})")},
        {"bad field name",
         QByteArray(
             R"({"format": "cheques-relatorio/1", "source": {"fields": [{"name": "A B", "sql": "T.A"}], "from": "T"}, "columns": [{"field": "A B"}]})")},
        {"unknown total", QByteArray(R"({"format": "cheques-relatorio/1", )" + fields +
                                     R"(, "columns": [{"field": "A", "total": "average"}]})")},
        {"width not a number", QByteArray(R"({"format": "cheques-relatorio/1", )" + fields +
                                          R"(, "columns": [{"field": "A", "width": "wide"}]})")},
        {"database in another folder",
         QByteArray(R"({"format": "cheques-relatorio/1", "database": "../x.mdb", )" + fields +
                    R"(, "columns": [{"field": "A"}]})")},
    };
}

// "body" picks the layout and the object of that name holds its lines, so no "columns" are needed
// here. Placeholders use the names declared under "fields", not the SQL columns.
QByteArray cardSample()
{
    return R"({"format": "cheques-relatorio/1", "title": "Ficha",
            "source": {"fields": [{"name": "CODIGO", "sql": "CLIENTES.CODIGO"}, {"name": "NOME", "sql": "CLIENTES.NOME"}],
                       "from": "CLIENTES", "orderBy": ["CLIENTES.CODIGO"]},
            "body": "card", "card": {"lines": [{"label": "Código:", "text": "{CODIGO}"},
                                               {"label": "Nome:", "text": "{NOME}", "bold": true}]}})";
}

// Two labels across in name order put EDSON beside FÁTIMA and GUSTAVO beside HELENA; the label
// test expects these pairs on one text line.
QByteArray labelsSample()
{
    return R"({"format": "cheques-relatorio/1", "title": "Etiquetas",
            "source": {"fields": [{"name": "NOME", "sql": "MALADIRETA.NOME"}, {"name": "CLASSE", "sql": "MALADIRETA.CLASSIFICAÇÃO"}],
                       "from": "MALADIRETA", "orderBy": ["MALADIRETA.NOME"]},
            "body": "labels", "labels": {"across": 2, "height": 30, "lines": [{"text": "{NOME}", "bold": true},
                                                                               {"text": "Classe: {CLASSE}"}]}})";
}
