/*
 * Drives the client report window from the outside and checks what it prints. Before a test runs,
 * a new scratch database gets 120 clients and the report templates, and a preview handler is
 * installed that writes the document to PDF, reads its text back and adds an Impressao to a shared
 * list. The tests fill the boxes, click the buttons and compare that list, the box texts and the
 * recorded messages with fixed values. The hooks are global, so cleanup has to put them back
 * before the next test.
 */
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "Pdf.h"
#include "Filho.h"
#include "GravacaoApoio.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportDocument.h"
#include "shell/services/frmBusca.h"
#include "clients/RelClientes.h"
#include "clients/frmRelClientes.h"

namespace
{

// The clients' names a report printed, in the order printed.
QStringList nomes(const QString &texto)
{
    QStringList r;
    // The group keeps just the digits, so CLIENTE 114 gives 114. A name printed twice is counted
    // twice, which lets the size checks notice repeated clients.
    static const QRegularExpression nome(QStringLiteral("CLIENTE (\\d{3})"));
    for (auto it = nome.globalMatch(texto); it.hasNext();)
        r << it.next().captured(1);
    return r;
}

// One report as the preview handler received it, with the template's file name stripped of its
// folder. The handler fills it by position, so the order of the members must match its
// initializer; texto comes last and is set once the PDF has been read.
struct Impressao {
    QString arquivo, formula, titulo;
    QStringList ordem;
    int estado = -1;
    QString texto;
};

} // namespace

class tst_frmRelClientes : public QObject
{
    Q_OBJECT
    std::unique_ptr<DadosGravacao> d;
    QList<Impressao> impressos;

    // Enters text the way a user does: selecting all makes the keys replace the old content, and
    // moving the focus to proximo makes the box lose it. Afterwards the tests find 7 padded to
    // 00000007 and the client's name beside it, which they could not expect from setText alone.
    void digita(QLineEdit *caixa, const QString &texto, QWidget *proximo)
    {
        caixa->setFocus(Qt::TabFocusReason);
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
        proximo->setFocus(Qt::TabFocusReason);
    }

  private slots:
    void init()
    {
        d = std::make_unique<DadosGravacao>();
        const QDir rel(sourceDir() + QStringLiteral("/reports"));
        for (const QString &n : rel.entryList({QStringLiteral("cli*.rpt")}, QDir::Files))
            QFile::copy(rel.filePath(n), d->file(n));
        // Codes 1 to 120; names in the opposite order: code 1 is CLIENTE 120.
        db::inTransaction(d->banco, [&] {
            // With code i named 121 - i, code 7 is CLIENTE 114. Code order and name order are
            // opposite, so a report sorted by the wrong field shows in the list of names. The zero
            // padding makes text order agree with number order.
            for (int i = 1; i <= 120; ++i)
                d->banco.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, TIPO, NOME, CIDADE) VALUES (?, 'F', ?, 'SANTOS')"),
                                 {QString::number(i).rightJustified(8, QLatin1Char('0')),
                                  QStringLiteral("CLIENTE %1").arg(121 - i, 3, 10, QLatin1Char('0'))});
        });
        // One object runs all the test functions, so reports left by the previous one have to go.
        impressos.clear();
        report::ReportControl::setPreviewHandler([this](const report::ReportControl &c, const report::ReportDocument &doc) {
            Impressao i{QFileInfo(c.reportFileName()).fileName(), c.selectionFormula(), c.windowTitle(),
                        c.sortFields(), c.windowState(), {}};
            // Every report of a test uses this same file name, so its text is read back at once,
            // before another report takes its place.
            const QString pdf = d->file(QStringLiteral("r.pdf"));
            doc.writePdf(pdf);
            i.texto = pdfParaTexto(pdf);
            impressos << i;
        });
    }
    void cleanup()
    {
        // The handler captures this and uses d, so it is removed before d is reset.
        report::ReportControl::setPreviewHandler({});
        // Replaces whatever stub busca() left behind with an opener that runs the real dialog
        // modally.
        busca::Abre() = [](QWidget *p) {
            frmBusca b(p);
            b.exec();
        };
        d.reset();
    }

    // Both boxes empty: the whole range on file, with the names; the labels report by default.
    void faixaInteira()
    {
        frmRelClientes w;
        w.show();
        QCOMPARE(filho<QComboBox>(w, "cboRel")->currentText(), QStringLiteral("Etiquetas para Mala-Direta"));
        QVERIFY(filho<QRadioButton>(w, "optNumerico")->isChecked());
        filho<QPushButton>(w, "cmdOk")->click();
        QVERIFY2(d->erros.isEmpty(), qPrintable(d->erros.join('\n')));
        // The blank ends are filled with the lowest and highest codes on file and written back to
        // the boxes.
        QCOMPARE(filho<QLineEdit>(w, "txtini")->text(), QStringLiteral("00000001"));
        QCOMPARE(filho<QLineEdit>(w, "txtNomeIni")->text(), QStringLiteral("CLIENTE 120"));
        QCOMPARE(filho<QLineEdit>(w, "txtfim")->text(), QStringLiteral("00000120"));
        QCOMPARE(filho<QLineEdit>(w, "txtNomeFim")->text(), QStringLiteral("CLIENTE 001"));
        QCOMPARE(impressos.size(), 1);
        const Impressao &i = impressos.at(0);
        QCOMPARE(i.arquivo, QStringLiteral("cli003.rpt"));
        // The bounds are compared as text, which works because codes have eight digits: '00000007'
        // sorts before '00000120', while a bare '7' would not.
        QCOMPARE(i.formula, QStringLiteral("{Clientes.Codigo}>='00000001' AND {Clientes.Codigo}<='00000120'"));
        QCOMPARE(i.ordem, QStringList{"+{Clientes.Codigo}"});
        QCOMPARE(i.titulo, QStringLiteral("Relatório de Clientes"));
        QCOMPARE(i.estado, int(report::WindowMaximized));
        QCOMPARE(nomes(i.texto).size(), 120);
        QVERIFY(w.isVisible()); // stays open after the report
    }

    // Ends in either order, a code not on file, the name order and the short list, read back.
    void faixaEOrdem()
    {
        frmRelClientes w;
        w.show();
        // digita relies on focus events, and those reach the boxes only while the window is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *ini = filho<QLineEdit>(w, "txtini");
        auto *fim = filho<QLineEdit>(w, "txtfim");
        digita(ini, QStringLiteral("7"), fim);
        QCOMPARE(ini->text(), QStringLiteral("00000007"));
        QCOMPARE(filho<QLineEdit>(w, "txtNomeIni")->text(), QStringLiteral("CLIENTE 114"));
        digita(fim, QStringLiteral("5"), ini);
        filho<QComboBox>(w, "cboRel")->setCurrentText(QStringLiteral("Lista Resumida"));
        filho<QRadioButton>(w, "optAlfabetico")->setChecked(true);
        filho<QPushButton>(w, "cmdOk")->click();
        QCOMPARE(impressos.size(), 1);
        QCOMPARE(impressos.at(0).arquivo, QStringLiteral("cli002.rpt"));
        // The boxes hold 7 and 5, yet the formula runs from the smaller code to the larger. Taken
        // as typed, the bounds would select nobody.
        QCOMPARE(impressos.at(0).formula,
                 QStringLiteral("{Clientes.Codigo}>='00000005' AND {Clientes.Codigo}<='00000007'"));
        QCOMPARE(impressos.at(0).ordem, QStringList{"+{Clientes.Nome}"});
        // Codes 7, 6 and 5 have the names 121 - 7 = 114, 115 and 116, so name order reverses code
        // order.
        QCOMPARE(nomes(impressos.at(0).texto), QStringList({"114", "115", "116"}));
        QCOMPARE(ini->text(), QStringLiteral("00000007")); // the boxes are not swapped
        // The complete card in code order: codes 5, 6, 7.
        filho<QComboBox>(w, "cboRel")->setCurrentText(QStringLiteral("Ficha Completa"));
        filho<QRadioButton>(w, "optNumerico")->setChecked(true);
        filho<QPushButton>(w, "cmdOk")->click();
        QCOMPARE(impressos.at(1).arquivo, QStringLiteral("cli001.rpt"));
        QCOMPARE(nomes(impressos.at(1).texto), QStringList({"116", "115", "114"}));
        QVERIFY(impressos.at(1).texto.contains(QStringLiteral("SANTOS")));
        // A code no client has is only marked so, and still ends the range.
        digita(fim, QStringLiteral("130"), ini);
        QCOMPARE(filho<QLineEdit>(w, "txtNomeFim")->text(), clientes::TxtNaoCadastrado);
        filho<QPushButton>(w, "cmdOk")->click();
        QCOMPARE(impressos.size(), 3);
        // The range runs from 7 to 130, but the last client is 120: 120 - 7 + 1 = 114 names.
        QCOMPARE(nomes(impressos.at(2).texto).size(), 114);
    }

    // An end that is not a number gets a message and prints nothing; no clients and a blank box
    // gets its own message.
    void recusas()
    {
        {
            frmRelClientes w;
            w.show();
            // Neither setText nor click() moves the focus, so the check has to happen in the
            // button's own handling.
            filho<QLineEdit>(w, "txtini")->setText(QStringLiteral("1"));
            filho<QLineEdit>(w, "txtfim")->setText(QStringLiteral("12A"));
            filho<QPushButton>(w, "cmdOk")->click();
            QVERIFY2(d->erros.isEmpty(), qPrintable(d->erros.join('\n')));
            QCOMPARE(ui::shownMessages().size(), 1);
            QCOMPARE(ui::shownMessages().at(0).text, clientes::MsgCodigoInvalido);
            QVERIFY(impressos.isEmpty());
        }
        d->banco.execute(QStringLiteral("DELETE FROM CLIENTES"));
        // The recorded messages pile up, so the first one is cleared to let the next count start
        // from zero.
        ui::clearShownMessages();
        frmRelClientes w;
        w.show();
        filho<QPushButton>(w, "cmdOk")->click();
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(ui::shownMessages().at(0).text, clientes::MsgSemClientes);
        QVERIFY(impressos.isEmpty());
        // With both ends given, nothing has to be looked up on file, so the report runs on the
        // empty table and prints no names.
        filho<QLineEdit>(w, "txtini")->setText(QStringLiteral("1"));
        filho<QLineEdit>(w, "txtfim")->setText(QStringLiteral("9"));
        filho<QPushButton>(w, "cmdOk")->click();
        QCOMPARE(impressos.size(), 1);
        QCOMPARE(nomes(impressos.at(0).texto).size(), 0);
    }

    // The search keeps the whole code of the chosen client.
    void busca()
    {
        // Stands in for the search dialog: it checks which table and field the window asked for,
        // then leaves a condition from which the window must take the code.
        busca::Abre() = [](QWidget *) {
            QCOMPARE(Tessar::TabelaBusca, QStringLiteral("CLIENTES"));
            QCOMPARE(Tessar::CamposBusca[1].Campo, QStringLiteral("Codigo"));
            Tessar::RetornoBusca = QStringLiteral("Codigo = '00000119'");
        };
        frmRelClientes w;
        w.show();
        filho<QPushButton>(w, "cmdbuscafim")->click();
        QCOMPARE(filho<QLineEdit>(w, "txtfim")->text(), QStringLiteral("00000119"));
        QCOMPARE(filho<QLineEdit>(w, "txtNomeFim")->text(), QStringLiteral("CLIENTE 002"));
        // This stub chooses nothing. The start box must stay blank, so the condition left by the
        // search before must not be used again.
        busca::Abre() = [](QWidget *) {};
        filho<QPushButton>(w, "cmdbuscaini")->click();
        QCOMPARE(filho<QLineEdit>(w, "txtini")->text(), QString());
    }
};

QTEST_MAIN(tst_frmRelClientes)
#include "tst_frmRelClientes.moc"
