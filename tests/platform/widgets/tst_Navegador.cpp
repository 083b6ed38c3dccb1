/*
 * Checks that the buttons of ui::Navegador move a db::Recordset, hold at its first and last rows,
 * and announce each move through reposicionado even when the row stays the same. Each case fills a
 * temporary database and hands the navigator a pointer to the set, which is declared first and so
 * outlives it.
 */
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "TempFolder.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/Navegador.h"

class tst_Navegador : public QObject
{
    Q_OBJECT
  private slots:
    // The buttons move through the rows and stop at either end, announcing every move.
    void movesStopAtTheEnds()
    {
        TempFolder pasta;
        db::Database banco = db::Database::create(pasta.file(QStringLiteral("n.mdb")));
        banco.execute(QStringLiteral("CREATE TABLE T (N LONG)"));
        for (int n : {1, 2, 3})
            banco.execute(QStringLiteral("INSERT INTO T (N) VALUES (?)"), {n});
        // The ORDER BY ties the row order to N, so the first and last rows are 1 and 3.
        db::Recordset rs(banco, QStringLiteral("SELECT * FROM T ORDER BY N"));
        ui::Navegador nav;
        nav.setRecordset(&rs);
        QSignalSpy movidos(&nav, &ui::Navegador::reposicionado);
        // Clicks the button of that object name and returns N of the row reached, so each
        // comparison checks one move.
        auto clica = [&](const char *nome) {
            nav.findChild<QToolButton *>(QString::fromLatin1(nome))->click();
            return rs.value(QStringLiteral("N")).toInt();
        };
        QCOMPARE(clica("cmdUltimo"), 3);
        QCOMPARE(clica("cmdProximo"), 3); // past the last stays on it
        QCOMPARE(clica("cmdAnterior"), 2);
        QCOMPARE(clica("cmdPrimeiro"), 1);
        QCOMPARE(clica("cmdAnterior"), 1);
        QCOMPARE(clica("cmdProximo"), 2);
        // Six clicks give six signals, although two of them left the row where it was.
        QCOMPARE(movidos.count(), 6);
        nav.setCaption(QStringLiteral("Registro"));
        QCOMPARE(nav.caption(), QStringLiteral("Registro"));
    }

    // On an empty set the moves leave it at its end and still announce, so the window clears.
    void emptySet()
    {
        TempFolder pasta;
        db::Database banco = db::Database::create(pasta.file(QStringLiteral("n.mdb")));
        banco.execute(QStringLiteral("CREATE TABLE T (N LONG)"));
        db::Recordset rs(banco, QStringLiteral("T"));
        ui::Navegador nav;
        nav.setRecordset(&rs);
        QSignalSpy movidos(&nav, &ui::Navegador::reposicionado);
        nav.proximo();
        nav.anterior();
        QVERIFY(rs.eof() || rs.bof());
        QCOMPARE(movidos.count(), 2);
    }
};

QTEST_MAIN(tst_Navegador)
#include "tst_Navegador.moc"
