#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QTest>

#include "TempFolder.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/widgets/Grade.h"

#include <cmath>

namespace
{

// The width a cell needs to show a text whole, as the item delegate lays it out: it elides a text
// whose exact advance is wider than the room by any fraction of a pixel.
int larguraDoTexto(const QTableView &g, const QString &texto)
{
    const int margem = g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1;
    return int(std::ceil(QFontMetricsF(g.font()).horizontalAdvance(texto))) + 2 * margem + 1;
}

int larguraDoCabecalho(const QTableView &g, const QString &texto)
{
    const int margem = g.horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr,
                                                                   g.horizontalHeader());
    return g.horizontalHeader()->fontMetrics().horizontalAdvance(texto) + 2 * margem;
}

} // namespace

class tst_Grade : public QObject
{
    Q_OBJECT

    TempFolder m_pasta;
    db::Database m_banco;

  private slots:
    void initTestCase()
    {
        m_banco = db::Database::create(m_pasta.file(QStringLiteral("g.mdb")));
        m_banco.execute(QStringLiteral("CREATE TABLE T (CONCILIA TEXT (1), VALOR CURRENCY, TAXA DOUBLE, "
                                       "DATA DATE, CODIGO TEXT (8), NOME TEXT (50))"));
        m_banco.execute(QStringLiteral("INSERT INTO T VALUES ('C', 999999999.99, 1.5, #03/01/2020#, "
                                       "'00000001', 'FULANO')"));
    }
    void cleanupTestCase() { m_banco.close(); }

    // Each column is as wide as its heading and the widest value of its kind, whatever the width
    // the window gave; a larger width given stays.
    void larguraMinima_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("cabecalho");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("moeda");
        QTest::newRow("heading longer than value") << "CONCILIA" << "Concilia" << "C" << false;
        QTest::newRow("money") << "VALOR" << "Valor" << "999.999.999,99" << false;
        QTest::newRow("money format on a number") << "TAXA" << "Taxa (%)" << "999.999.999,99" << true;
        QTest::newRow("date") << "DATA" << "Data" << "00/00/0000" << false;
        QTest::newRow("code") << "CODIGO" << "Código" << "00000000" << false;
        QTest::newRow("name, cut at the given width") << "NOME" << "Nome" << QString() << false;
    }
    void larguraMinima()
    {
        QFETCH(QString, campo);
        QFETCH(QString, cabecalho);
        QFETCH(QString, valor);
        QFETCH(bool, moeda);
        db::Recordset rs(m_banco, QStringLiteral("SELECT * FROM T ORDER BY CODIGO"));
        db::RecordsetModel modelo(&rs);
        ui::Grade grade(nullptr, QStringLiteral("grade"), &modelo);
        const int c = rs.fieldIndex(campo);
        QStringList legendas(modelo.columnCount());
        legendas[c] = cabecalho;
        modelo.setCaptions(legendas);
        if (moeda) modelo.setColumnFormat(c, db::RecordsetModel::Format::Money);
        grade.setColumnWidth(c, 5); // a few twips, as an old layout may give
        grade.resize(900, 200);
        grade.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grade));
        QVERIFY(grade.columnWidth(c) >= larguraDoCabecalho(grade, cabecalho));
        if (!valor.isEmpty()) {
            QVERIFY2(grade.columnWidth(c) >= larguraDoTexto(grade, valor),
                     qPrintable(QStringLiteral("%1 < %2").arg(grade.columnWidth(c)).arg(larguraDoTexto(grade, valor))));
        } else {
            QVERIFY(grade.columnWidth(c) < larguraDoTexto(grade, QString(50, QLatin1Char('W'))));
        }
        grade.setColumnWidth(c, 400);
        QCOMPARE(grade.columnWidth(c), 400);
        // A larger font widens what the smaller one fitted.
        const int antes = grade.columnWidth(c == 0 ? 1 : 0);
        QFont f = grade.font();
        f.setPointSizeF(f.pointSizeF() * 2);
        grade.setFont(f);
        grade.horizontalHeader()->setFont(f);
        QVERIFY(grade.columnWidth(c == 0 ? 1 : 0) > antes);
    }

    // A column the window hides stays hidden, and shows again at its least width.
    void colunaOculta()
    {
        db::Recordset rs(m_banco, QStringLiteral("SELECT * FROM T ORDER BY CODIGO"));
        db::RecordsetModel modelo(&rs);
        ui::Grade grade(nullptr, QStringLiteral("grade"), &modelo);
        const int valor = rs.fieldIndex(QStringLiteral("VALOR"));
        for (int c = 0; c < modelo.columnCount(); ++c)
            grade.setColumnHidden(c, true);
        grade.setColumnHidden(0, false);
        grade.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grade));
        modelo.setCaptions({QStringLiteral("Concilia")});
        QVERIFY(grade.isColumnHidden(valor));
        QCOMPARE(grade.horizontalHeader()->sectionSize(valor), 0);
        QCOMPARE(grade.horizontalHeader()->length(), grade.columnWidth(0));
        grade.setColumnHidden(valor, false);
        QVERIFY(grade.columnWidth(valor) >= larguraDoTexto(grade, QStringLiteral("999.999.999,99")));
    }

    // Only the listed fields show, left to right in the list's order, with their headings; a
    // field the set lacks is passed over and the given width is a least width.
    void soAsColunasListadas()
    {
        db::Recordset rs(m_banco, QStringLiteral("SELECT * FROM T ORDER BY CODIGO"));
        db::RecordsetModel modelo(&rs);
        ui::Grade grade(nullptr, QStringLiteral("grade"), &modelo);
        const ui::ColunaGrade colunas[] = {
            {"NOME", "Nome", 3000}, {"FALTA", "Falta", 500}, {"CODIGO", "Código", 100}};
        grade.mostraSomente(colunas);
        const int nome = rs.fieldIndex(QStringLiteral("NOME"));
        const int codigo = rs.fieldIndex(QStringLiteral("CODIGO"));
        QHeaderView *cabecalho = grade.horizontalHeader();
        for (int c = 0; c < modelo.columnCount(); ++c)
            QCOMPARE(grade.isColumnHidden(c), c != nome && c != codigo);
        QCOMPARE(cabecalho->logicalIndex(0), nome);
        QCOMPARE(cabecalho->logicalIndex(1), codigo);
        QCOMPARE(modelo.headerData(nome, Qt::Horizontal).toString(), QStringLiteral("Nome"));
        QCOMPARE(modelo.headerData(codigo, Qt::Horizontal).toString(), QStringLiteral("Código"));
        QCOMPARE(grade.columnWidth(nome), 200); // 3,000 twips
    }

    // The first columns take the listed headings, least widths and money format; the rest keep theirs.
    void colunasPorPosicao()
    {
        db::Recordset rs(m_banco, QStringLiteral("SELECT TAXA, VALOR, NOME FROM T"));
        db::RecordsetModel modelo(&rs);
        ui::Grade grade(nullptr, QStringLiteral("grade"), &modelo);
        const ui::ColunaPosicional colunas[] = {{"Taxa (%)", 3000, true}, {"Valor", 10}};
        grade.defineColunas(colunas);
        QCOMPARE(modelo.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Taxa (%)"));
        QCOMPARE(modelo.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Valor"));
        QCOMPARE(modelo.headerData(2, Qt::Horizontal).toString(), QStringLiteral("NOME"));
        QCOMPARE(modelo.data(modelo.index(0, 0)).toString(), QStringLiteral("1,50"));
        QCOMPARE(grade.columnWidth(0), 200);
        QVERIFY(grade.columnWidth(1) >= larguraDoTexto(grade, QStringLiteral("999.999.999,99")));
    }

    // Headings given after the widths: a width is held first against the set's own field name, and
    // the column stays as wide as that heading made it; given before, only the new heading counts.
    void cabecalhosAntesOuDepoisDasLarguras_data()
    {
        QTest::addColumn<ui::Grade::Cabecalhos>("quando");
        QTest::addColumn<bool>("larguraDoCampo");
        QTest::newRow("before") << ui::Grade::Cabecalhos::AntesDasLarguras << false;
        QTest::newRow("after") << ui::Grade::Cabecalhos::DepoisDasLarguras << true;
    }
    void cabecalhosAntesOuDepoisDasLarguras()
    {
        QFETCH(ui::Grade::Cabecalhos, quando);
        QFETCH(bool, larguraDoCampo);
        db::Recordset rs(m_banco, QStringLiteral("SELECT NOME FROM T"));
        db::RecordsetModel modelo(&rs);
        ui::Grade grade(nullptr, QStringLiteral("grade"), &modelo);
        const int doCampo = grade.larguraMinima(0); // "NOME", the set's own heading
        const ui::ColunaPosicional colunas[] = {{"Nome", 10}};
        grade.defineColunas(colunas, quando);
        const int daLegenda = grade.larguraMinima(0);
        QVERIFY(daLegenda < doCampo);
        QCOMPARE(grade.columnWidth(0), larguraDoCampo ? doCampo : daLegenda);
    }
};

QTEST_MAIN(tst_Grade)
#include "tst_Grade.moc"
