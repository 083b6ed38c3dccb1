/*
 * Opens Qt's own file dialog and checks that its headings, folder type, dates and buttons read in
 * Portuguese. main builds ui::Application itself, since QTEST_MAIN would run the case under a
 * plain QApplication.
 */
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "TempFolder.h"
#include "platform/widgets/Application.h"

// Qt's own dialogs under the program's application object, as a user meets them.
class tst_Traducoes : public QObject
{
    Q_OBJECT
  private slots:
    void fileDialogInPortuguese()
    {
        TempFolder pasta;
        QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("copias")));
        QFileDialog dialogo(nullptr, QStringLiteral("Cópia de Segurança"), pasta.path());
        // A native dialog would have no QFileSystemModel or QPushButton children to read.
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.show();
        auto *modelo = dialogo.findChild<QFileSystemModel *>();
        QVERIFY(modelo);
        const QModelIndex raiz = modelo->index(pasta.path());
        // QFileSystemModel reads folders in a thread of its own, so the row for "copias" may
        // appear some time after show.
        QTRY_VERIFY(modelo->rowCount(raiz) > 0);
        const QModelIndex copias = modelo->index(QDir(pasta.path()).filePath(QStringLiteral("copias")));
        // In QFileSystemModel column 2 is the type and column 3 the date of modification.
        QCOMPARE(modelo->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Tipo"));
        QCOMPARE(modelo->index(copias.row(), 2, raiz).data().toString(), QStringLiteral("Pasta"));
        // Dates as a Brazilian reads them, no English month.
        const QString data = modelo->index(copias.row(), 3, raiz).data().toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}")).match(data).hasMatch(),
                 qPrintable(data));
        QStringList botoes;
        // Button texts may hold an '&' for the shortcut, which is removed before comparing.
        for (QPushButton *b : dialogo.findChildren<QPushButton *>())
            botoes << b->text().remove(QLatin1Char('&'));
        QVERIFY2(botoes.contains(QStringLiteral("Cancelar")), qPrintable(botoes.join('|')));
    }
};

int main(int argc, char **argv)
{
    ui::Application app(argc, argv);
    tst_Traducoes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_Traducoes.moc"
