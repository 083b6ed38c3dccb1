#include <QApplication>
#include <QTest>

#include "platform/widgets/Ampulheta.h"

namespace
{

Qt::CursorShape cursor()
{
    return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
}

} // namespace

class tst_Ampulheta : public QObject
{
    Q_OBJECT
  private slots:
    // The hourglass comes and goes once: ended early, its end gives back only its own pointer, not
    // a pointer set by whoever called the command.
    void terminaUmaVez()
    {
        QApplication::setOverrideCursor(Qt::PointingHandCursor);
        {
            ui::Ampulheta ampulheta;
            QCOMPARE(cursor(), Qt::WaitCursor);
            ampulheta.termina();
            QCOMPARE(cursor(), Qt::PointingHandCursor);
            ampulheta.termina();
            QCOMPARE(cursor(), Qt::PointingHandCursor);
        }
        QCOMPARE(cursor(), Qt::PointingHandCursor);
        QApplication::restoreOverrideCursor();
        QVERIFY(!QApplication::overrideCursor());
    }

    // After the error reporter has put the arrow back, the hourglass's end leaves it so.
    void depoisDoRelatorDeErros()
    {
        {
            const ui::Ampulheta ampulheta;
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        }
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(tst_Ampulheta)
#include "tst_Ampulheta.moc"
