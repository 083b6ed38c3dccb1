/*
 * Checks holiday upkeep from the entry check up to its effect on due dates: the pure check and
 * date formatting, the entry dialog, the table window with its search, and the printed list. The
 * dialog trades values with its caller through the global Tessar::Feriado, which it marks as
 * cancelled on opening and fills again only on a save. Tests that open a window build their own
 * PastaMala first and store their rows before the window loads. Since the dialog is modal, what is
 * to be done in it is handed to onModal() before the key or click that opens it.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "Apoio.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportDocument.h"
#include "platform/widgets/MaskedEdit.h"
#include "shell/services/Rotinas.h"
#include "cheques/ChequeCalculos.h"
#include "mailing/Localizar.h"
#include "mailing/TabelaFeriados.h"
#include "mailing/frmTabelaInserir.h"
#include "mailing/frmTabelas.h"

// Functions ending in _data supply the rows for the test of the same name. There is no init(): the
// fixture is a local of each test that needs one, and conferencia() does without.
class TstFeriados : public QObject
{
    Q_OBJECT
  private slots:
    void conferencia_data();
    void conferencia();
    void dialogoDevolveOuMarca_data();
    void dialogoDevolveOuMarca();
    void dataSoAceitaDigitosEBarra();
    void novoAlteraExclui();
    void semLinhaNadaAcontece();
    void localiza_data();
    void localiza();
    void vencimentoRealPassaOFeriado();
    void listagem();
};

namespace
{

// Writes straight to the table, past the dialog and its checks. The values are bound, so a reason
// such as SANTA D'AJUDA needs no escaping.
void insere(db::Database &banco, const QDate &data, const QString &motivo)
{
    banco.execute(QStringLiteral("INSERT INTO FERIADOS (DATA, MOTIVO) VALUES (?, ?)"), {data, motivo});
}

// Ordering by rowid gives the order of insertion, so a new holiday is expected last and an altered
// one keeps its index.
QStringList linhas(db::Database &banco)
{
    QStringList r;
    const db::Rows rows = banco.select(QStringLiteral("SELECT DATA, MOTIVO FROM FERIADOS ORDER BY rowid"));
    for (const QVariantList &l : rows.values)
        r << l[0].toDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + l[1].toString();
    return r;
}

// The reason of the grid's current row ("" when none).
QString atual(frmTabelas &janela)
{
    auto *grade = janela.findChild<QTableView *>(QStringLiteral("DBGrid1"));
    const QModelIndex i = grade->currentIndex();
    // Column 1 holds the reason, whichever column the current cell is in. It is read from the
    // grid's model, so it shows what the window displays and not what is stored.
    return i.isValid() ? grade->model()->index(i.row(), 1).data().toString() : QString();
}

// The entry dialog, typed into and saved with F2.
void digitaNoDialogo(const QString &data, const QString &motivo)
{
    // Only arms the callback; the caller must still open the dialog. The strings are captured by
    // value because the callback runs after this function has returned.
    onModal<frmTabelaInserir>([=](frmTabelaInserir *d) {
        auto *caixaData = d->findChild<ui::MaskedEdit *>(QStringLiteral("txtCódigo"));
        auto *caixaMotivo = d->findChild<QLineEdit *>(QStringLiteral("txtNome"));
        // Select and Backspace empty the masked box, so the digits typed next start at its first
        // position.
        caixaData->selectAll();
        QTest::keyClick(caixaData, Qt::Key_Backspace);
        QTest::keyClicks(caixaData, data);
        QTest::keyClick(caixaData, Qt::Key_Return); // Enter moves on as Tab does
        QCOMPARE(QApplication::focusWidget(), caixaMotivo);
        caixaMotivo->clear();
        QTest::keyClicks(caixaMotivo, motivo);
        QTest::keyClick(caixaMotivo, Qt::Key_Tab); // leaves the reason: upper case
        // F2 goes to whatever has the focus after the Tab, since saving must not depend on the box
        // the user is in.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    });
}

} // namespace

void TstFeriados::conferencia_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<QString>("mensagem");
    // The first three rows fix the order of the checks: reason, then an empty date, then a date
    // that does not exist. With both boxes empty only the reason is reported.
    QTest::newRow("tudo vazio: o motivo primeiro") << "" << "" << "Informe o motivo do feriado !";
    QTest::newRow("sem data") << "" << "NATAL" << "Informe uma data !";
    QTest::newRow("31 de fevereiro") << "31/02/2024" << "X" << "Informe uma data válida !";
    // The text of a half-filled mask, underscores included, counts as an invalid date and not as
    // an empty one.
    QTest::newRow("máscara pela metade") << "25/1_/____" << "X" << "Informe uma data válida !";
    // The check does not trim: three blanks count as a reason.
    QTest::newRow("motivo de brancos passa") << "25/12/2024" << "   " << "";
    QTest::newRow("válido") << "01/01/2024" << "ANO NOVO" << "";
}

void TstFeriados::conferencia()
{
    QFETCH(QString, data);
    QFETCH(QString, motivo);
    QFETCH(QString, mensagem);
    const auto falha = mailing::ConfereFeriado(data, motivo);
    // No failure is compared as an empty string, which is what the passing rows give as their
    // message.
    QCOMPARE(falha ? falha->mensagem : QString(), mensagem);
    // Day and month are padded and a two-digit year is completed. A date that does not exist comes
    // back unchanged, so the check can still refuse it.
    QCOMPARE(mailing::FormataData(QStringLiteral("7/9/24")), QStringLiteral("07/09/2024"));
    QCOMPARE(mailing::FormataData(QStringLiteral("31/02/2024")), QStringLiteral("31/02/2024"));
}

// Each row is one way out of the dialog with the contents expected in Tessar::Feriado afterwards.
// Without a save only the date carries the cancel mark; the reason keeps its old value, so callers
// must look at the date.
void TstFeriados::dialogoDevolveOuMarca_data()
{
    QTest::addColumn<QString>("como");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("gravar") << "F2" << "25/12/2024" << "natal";
    QTest::newRow("cancelar") << "Cancelar" << "\\\\" << "NATAL ANTIGO";
    QTest::newRow("esc") << "Esc" << "\\\\" << "NATAL ANTIGO";
    QTest::newRow("caixa de fechar") << "fechar" << "\\\\" << "NATAL ANTIGO";
}

void TstFeriados::dialogoDevolveOuMarca()
{
    QFETCH(QString, como);
    QFETCH(QString, data);
    QFETCH(QString, motivo);
    PastaMala pasta;
    // The dialog takes its starting values from this global, so it is set before the dialog is
    // created.
    Tessar::Feriado = {QStringLiteral("24/12/2023"), QStringLiteral("NATAL ANTIGO")};
    frmTabelaInserir d;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    auto *caixaData = d.findChild<ui::MaskedEdit *>(QStringLiteral("txtCódigo"));
    auto *caixaMotivo = d.findChild<QLineEdit *>(QStringLiteral("txtNome"));
    QCOMPARE(caixaData->text(), QStringLiteral("24/12/2023"));
    QCOMPARE(caixaMotivo->text(), QStringLiteral("NATAL ANTIGO"));
    // Once the boxes are filled, the global is already marked as cancelled. An exit that does not
    // save therefore needs no code of its own to report it.
    QCOMPARE(Tessar::Feriado.Data, Tessar::FeriadoCancelado);
    // Both boxes are changed before each way out, so the cancelling rows also prove that edits do
    // not leak into the global.
    caixaData->setText(QStringLiteral("25/12/2024"));
    caixaMotivo->setText(QStringLiteral("natal"));
    caixaMotivo->setFocus();
    // The last branch calls reject(), which is where QDialog leads its close box.
    if (como == QLatin1String("F2"))
        QTest::keyClick(caixaMotivo, Qt::Key_F2); // not upper-cased: the reason box was not left
    else if (como == QLatin1String("Cancelar"))
        d.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    else if (como == QLatin1String("Esc"))
        QTest::keyClick(caixaMotivo, Qt::Key_Escape);
    else
        d.reject();
    QVERIFY(!d.isVisible());
    QCOMPARE(Tessar::Feriado.Data, data);
    QCOMPARE(Tessar::Feriado.Motivo, motivo);
    // None of the ways out shows a message, not even a cancel after changes.
    QVERIFY(PastaMala::mensagens().isEmpty());
}

void TstFeriados::dataSoAceitaDigitosEBarra()
{
    PastaMala pasta;
    // An empty holiday opens the dialog with blank boxes, as for a new entry.
    Tessar::Feriado = {};
    frmTabelaInserir d;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    auto *caixaData = d.findChild<ui::MaskedEdit *>(QStringLiteral("txtCódigo"));
    caixaData->setFocus();
    // Letters, the hyphen and the dot are dropped; the digits left, 25122024, fill the mask around
    // its slashes.
    QTest::keyClicks(caixaData, QStringLiteral("2a5x1-2.2024"));
    QCOMPARE(caixaData->text(), QStringLiteral("25/12/2024"));
    // Saving with an empty reason: its message first, the focus in the reason box.
    QTest::keyClick(caixaData, Qt::Key_F2);
    QCOMPARE(PastaMala::mensagens(), QStringList{QStringLiteral("Informe o motivo do feriado !")});
    QVERIFY(d.isVisible());
    QCOMPARE(QApplication::focusWidget(), d.findChild<QLineEdit *>(QStringLiteral("txtNome")));
    // A refused save leaves the cancel mark in place, so closing the dialog now would still count
    // as a cancel.
    QCOMPARE(Tessar::Feriado.Data, Tessar::FeriadoCancelado);
}

// Runs the table window through insert, cancelled insert, search, alteration and deletion on one
// set of rows, so each step relies on what the one before left.
void TstFeriados::novoAlteraExclui()
{
    PastaMala pasta;
    insere(pasta.banco, QDate(2024, 1, 1), QStringLiteral("ANO NOVO"));
    insere(pasta.banco, QDate(2024, 4, 21), QStringLiteral("TIRADENTES"));
    frmTabelas janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    QCOMPARE(atual(janela), QStringLiteral("ANO NOVO"));
    auto *loc = janela.findChild<QLineEdit *>(QStringLiteral("txtLoc"));
    // The focus stays in the search box: Insert, Enter and Delete must act on the table from
    // there.
    loc->setFocus();

    // Insert: a new row at the end, the current row stays; the reason upper-cased on leaving.
    digitaNoDialogo(QStringLiteral("25122024"), QStringLiteral("natal"));
    QTest::keyClick(loc, Qt::Key_Insert);
    QCOMPARE(linhas(pasta.banco), (QStringList{"01/01/2024 ANO NOVO", "21/04/2024 TIRADENTES", "25/12/2024 NATAL"}));
    QCOMPARE(atual(janela), QStringLiteral("ANO NOVO"));
    QCOMPARE(janela.findChild<QTableView *>(QStringLiteral("DBGrid1"))->model()->rowCount(), 3);

    // Two holidays on one date may coexist; a cancelled dialog writes nothing.
    onModal<frmTabelaInserir>([](frmTabelaInserir *d) { d->findChild<QPushButton *>("Command2")->click(); });
    // The call returns only after the modal dialog is closed, so the row count can be checked at
    // once.
    janela.cmdNovo_Click();
    QCOMPARE(linhas(pasta.banco).size(), 3);

    // Enter, typed in the search box, alters the holiday just found; the dialog shows its values.
    QTest::keyClicks(loc, QStringLiteral("tira"));
    // The search ignores case and moves the current row, which is the row Enter then alters.
    QCOMPARE(atual(janela), QStringLiteral("TIRADENTES"));
    QString mostrado;
    onModal<frmTabelaInserir>([&mostrado](frmTabelaInserir *d) {
        // Read before the reason is changed, so it holds what the dialog showed on opening.
        // Capturing by reference works here because the local outlives the modal call.
        mostrado = d->findChild<ui::MaskedEdit *>("txtCódigo")->text() + QLatin1Char(' ') +
                   d->findChild<QLineEdit *>("txtNome")->text();
        auto *m = d->findChild<QLineEdit *>("txtNome");
        m->setText(QStringLiteral("TIRADENTES (FERIADO)"));
        d->findChild<QPushButton *>("Command1")->click();
    });
    QTest::keyClick(loc, Qt::Key_Return);
    QCOMPARE(mostrado, QStringLiteral("21/04/2024 TIRADENTES"));
    // Index 1 as before: the alteration updates the row in place instead of deleting and adding it
    // again.
    QCOMPARE(linhas(pasta.banco)[1], QStringLiteral("21/04/2024 TIRADENTES (FERIADO)"));
    QCOMPARE(atual(janela), QStringLiteral("TIRADENTES (FERIADO)"));

    // Delete asks with the date and reason; No keeps the row, Yes deletes it and the first row is current.
    ui::queueAnswers({ui::Answer::No, ui::Answer::Yes});
    // The key takes the queued No and the button below takes the Yes, so both routes to the
    // deletion are covered.
    QTest::keyClick(loc, Qt::Key_Delete);
    // value(0) yields an empty message when none was shown, so the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(ui::shownMessages().value(0).text, QStringLiteral("Excluir 21/04/2024 TIRADENTES (FERIADO) ?"));
    QCOMPARE(ui::shownMessages().value(0).title, QStringLiteral("Tabela de Feriados"));
    QCOMPARE(linhas(pasta.banco).size(), 3);
    janela.findChild<QPushButton *>(QStringLiteral("cmdExcluir"))->click();
    QCOMPARE(linhas(pasta.banco), (QStringList{"01/01/2024 ANO NOVO", "25/12/2024 NATAL"}));
    QCOMPARE(atual(janela), QStringLiteral("ANO NOVO"));
    QVERIFY(pasta.erros.isEmpty());
}

// On an empty table, alter and delete do nothing by key or by button: no question, no message and
// no trapped error. Searching must cope with having no rows as well.
void TstFeriados::semLinhaNadaAcontece()
{
    PastaMala pasta;
    frmTabelas janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    auto *grade = janela.findChild<QTableView *>(QStringLiteral("DBGrid1"));
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_Return);
    QTest::keyClick(grade, Qt::Key_Delete);
    janela.findChild<QPushButton *>(QStringLiteral("cmdAlterar"))->click();
    janela.findChild<QPushButton *>(QStringLiteral("cmdExcluir"))->click();
    QVERIFY(ui::shownMessages().isEmpty());
    QTest::keyClicks(janela.findChild<QLineEdit *>(QStringLiteral("txtLoc")), QStringLiteral("x"));
    QVERIFY(pasta.erros.isEmpty());
    // Esc closes the window.
    QTest::keyClick(grade, Qt::Key_Escape);
    QVERIFY(!janela.isVisible());
}

// Each row gives the text typed and the reason expected in the current row. The samples overlap on
// purpose in places, so a search of the wrong field would stop at a different row.
void TstFeriados::localiza_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("achado");
    QTest::newRow("data inteira") << "25/12" << "NATAL 2023";
    // A 2 also occurs in the reasons NATAL 2023 and CARNAVAL 1/2, and 25/12 starts with one too;
    // the row expected is the one dated 21/04.
    QTest::newRow("um dígito: o dia começa por ele") << "2" << "TIRADENTES";
    QTest::newRow("dia e mês de outro ano") << "01/05" << "DIA DO TRABALHO";
    QTest::newRow("motivo em qualquer parte, minúsculas") << "trab" << "DIA DO TRABALHO";
    // Every formatted date contains a slash, so matching dates here would stop at some other row;
    // only one reason has one.
    QTest::newRow("barra procura no motivo") << "/" << "CARNAVAL 1/2";
    // The apostrophe would end a quoted SQL or filter text if it were not escaped.
    QTest::newRow("apóstrofo") << "d'a" << "SANTA D'AJUDA";
    QTest::newRow("asterisco é caractere") << "*" << "FESTA*";
    // Taken as a wildcard, this would match any row; taken literally, it fits a single reason.
    QTest::newRow("por cento é caractere") << "%" << "50% DO DIA";
    QTest::newRow("nada achado: fica onde estava") << "zzz" << "ANIVERSÁRIO";
}

void TstFeriados::localiza()
{
    QFETCH(QString, digitado);
    QFETCH(QString, achado);
    PastaMala pasta;
    // Stored first and current when the window opens, so this is the row that the search without a
    // match must leave in place.
    insere(pasta.banco, QDate(2020, 1, 10), QStringLiteral("ANIVERSÁRIO"));
    insere(pasta.banco, QDate(2024, 4, 21), QStringLiteral("TIRADENTES"));
    insere(pasta.banco, QDate(2023, 12, 25), QStringLiteral("NATAL 2023"));
    insere(pasta.banco, QDate(2019, 5, 1), QStringLiteral("DIA DO TRABALHO"));
    insere(pasta.banco, QDate(2024, 2, 12), QStringLiteral("CARNAVAL 1/2"));
    insere(pasta.banco, QDate(2024, 6, 13), QStringLiteral("SANTA D'AJUDA"));
    insere(pasta.banco, QDate(2024, 6, 14), QStringLiteral("FESTA*"));
    insere(pasta.banco, QDate(2024, 6, 15), QStringLiteral("50% DO DIA"));
    frmTabelas janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    auto *loc = janela.findChild<QLineEdit *>(QStringLiteral("txtLoc"));
    // Typed key by key: each change searches again, as the user types.
    for (QChar c : digitado)
        loc->insert(QString(c));
    // Only the final position counts. Typing 25/12 passes through 2, which on its own leads to
    // TIRADENTES, before it ends on NATAL 2023.
    QCOMPARE(atual(janela), achado);
    QVERIFY(pasta.erros.isEmpty());
}

// Ties the table to the due-date rule: a holiday saved through the window must count in the very
// next calculation.
void TstFeriados::vencimentoRealPassaOFeriado()
{
    PastaMala pasta;
    // Friday 15/11/2024 is the Republic's day; with it the due date rolls past the weekend too.
    const auto feriado = [](const QDate &d) { return Tessar::ExisteFeriado(d); };
    // With no holiday stored, a Friday is a business day and stays as it is.
    QCOMPARE(cheques::RolaDiaUtil(QDate(2024, 11, 15), feriado), QDate(2024, 11, 15));
    frmTabelas janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    // Entered with the year 2019 but expected to hold in 2024, since holidays are matched by day
    // and month.
    digitaNoDialogo(QStringLiteral("15112019"), QStringLiteral("proclamacao"));
    janela.findChild<QPushButton *>(QStringLiteral("cmdNovo"))->click();
    // Friday the 15th is now a holiday and the 16th and 17th are a weekend, so the date lands on
    // Monday the 18th. Thursday the 14th is untouched.
    QCOMPARE(cheques::RolaDiaUtil(QDate(2024, 11, 15), feriado), QDate(2024, 11, 18));
    QCOMPARE(cheques::RolaDiaUtil(QDate(2024, 11, 14), feriado), QDate(2024, 11, 14));
}

void TstFeriados::listagem()
{
    PastaMala pasta;
    // Stored with December before January, so the order checked in the printed text cannot come
    // from the order of insertion.
    insere(pasta.banco, QDate(2024, 12, 25), QStringLiteral("NATAL"));
    insere(pasta.banco, QDate(2024, 1, 1), QStringLiteral("CONFRATERNIZAÇÃO"));
    QString titulo, texto;
    // The handler refers to locals of this test; the destructor of PastaMala uninstalls it when
    // the test ends.
    report::ReportControl::setPreviewHandler([&](const report::ReportControl &c, const report::ReportDocument &doc) {
        titulo = c.windowTitle();
        QCOMPARE(c.windowState(), int(report::WindowMaximized));
        QVERIFY(c.selectionFormula().isEmpty());
        // Goes through a PDF and back to text, so the checks apply to the laid-out page.
        doc.writePdf(pasta.file(QStringLiteral("feriados.pdf")));
        texto = pdfParaTexto(pasta.file(QStringLiteral("feriados.pdf")));
    });
    frmTabelas janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    janela.findChild<QPushButton *>(QStringLiteral("cmdLista"))->click();
    QCOMPARE(titulo, QStringLiteral("Tabela de Feriados"));
    QVERIFY2(texto.contains(QStringLiteral("NATAL")) && texto.contains(QStringLiteral("25/12/2024")), qPrintable(texto));
    QVERIFY(texto.indexOf(QStringLiteral("CONFRATERNIZAÇÃO")) < texto.indexOf(QStringLiteral("NATAL")));
    // Without the layout the error goes to the reporter.
    QFile::remove(pasta.file(QStringLiteral("feriados.rpt")));
    janela.findChild<QPushButton *>(QStringLiteral("cmdLista"))->click();
    // The error is trapped within the command and recorded under the window and handler name, so
    // the click returns normally.
    QCOMPARE(pasta.erros.size(), 1);
    QVERIFY(pasta.erros[0].startsWith(QStringLiteral("frmTabelas - cmdLista_Click")));
}

// The moc output is included after the class because the class is declared in this .cpp and not in
// a header.
QTEST_MAIN(TstFeriados)
#include "tst_Feriados.moc"
