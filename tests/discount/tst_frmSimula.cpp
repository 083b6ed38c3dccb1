/*
 * Drives the quick-discount window the way a user would, by mouse clicks and keys sent to widgets
 * looked up by object name, and checks the boxes, the messages shown, the stored rows and the
 * printed text. Each test gets a new data fixture from init(), which also sets the CONFIG row and
 * the program-wide rate and D+ that the calculations start from. Small helpers wrap click,
 * type-and-leave and read, so that the handlers run on leaving a box just as in real use.
 * Questions are answered from a queue filled before the command is clicked, and previews are
 * caught by a handler that cleanup() removes.
 */
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "Filho.h"
#include "GravacaoApoio.h"
#include "DescontoApoio.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportDocument.h"
#include "discount/SimulaCalculos.h"
#include "discount/frmSimula.h"
#include "platform/widgets/MaskedEdit.h"

namespace
{



// Keeps the order in which the messages were shown and leaves the recorded list as it is, so a
// test that wants only later messages must call ui::clearShownMessages() first.
QStringList textos(const QList<ui::ShownMessage> &mensagens)
{
    QStringList t;
    for (const ui::ShownMessage &m : mensagens)
        t << m.text;
    return t;
}

} // namespace

// QTest calls init() and cleanup() around each test function and around each data row, so the two
// rows of relatorios() do not share a fixture either.
class TstFrmSimula : public QObject
{
    Q_OBJECT

    std::unique_ptr<DadosGravacao> m_dados;

    // The type defaults to QLineEdit because the entry boxes are the usual target; buttons, labels
    // and grids must name theirs.
    template <typename T = QLineEdit> T *w(frmSimula &j, const char *nome) { return filho<T>(j, QLatin1String(nome)); }
    // A box's text as the window reads it (a masked box without its mask's blanks).
    QString texto(frmSimula &j, const char *nome)
    {
        // QLineEdit::text() is not virtual, so the type of the pointer decides which text() runs.
        // The masked type has to be tried first; through a plain QLineEdit pointer the base
        // version would answer.
        if (auto *m = j.findChild<ui::MaskedEdit *>(QLatin1String(nome))) return m->text();
        return w(j, nome)->text();
    }
    // Sends a real press and release instead of calling the slot, so the button's enabled state
    // counts and focus moves as it does for a user.
    void clica(frmSimula &j, const char *botao) { QTest::mouseClick(w<QPushButton>(j, botao), Qt::LeftButton); }
    // Types into a box and leaves it with Tab, as a user does.
    void digita(frmSimula &j, const char *caixa, const QString &texto)
    {
        // Everything is selected first so that the typed text replaces what the box holds. The
        // closing Tab matters as much as the text: checks and recomputation hang on leaving the
        // box. Dates are passed as digits only, so 28032020 reads 28/03/2020.
        QLineEdit *c = w(j, caixa);
        c->setFocus(Qt::TabFocusReason);
        c->selectAll();
        QTest::keyClicks(c, texto);
        QTest::keyClick(c, Qt::Key_Tab);
    }
    void mostra(frmSimula &j)
    {
        // Focus checks and QApplication::focusWidget() need an active window, so each test waits
        // here before it sends any key.
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
    }
    // With no rows the label reads "R$ 0,00", with rows the plain sum, such as "1.000,00". After a
    // write the callers poll it with QTRY_COMPARE, since it may not be up to date when the click
    // returns.
    QString total(frmSimula &j) { return w<QLabel>(j, "lblTotal")->text(); }

    // A new simulation typed and saved: due date, D+, face value and rate.
    void novo(frmSimula &j, const QString &venc, const QString &d, const QString &face, const QString &taxa)
    {
        // The same button opens the entry and, captioned "&Gravar" by then, saves it at the end.
        // The base date is not typed, so it keeps its default of 02/03/2020.
        clica(j, "cmdNovo");
        digita(j, "txtVencimento", venc);
        digita(j, "txtD", d);
        digita(j, "txtValorFace", face);
        digita(j, "txtTaxa", taxa);
        clica(j, "cmdNovo");
    }

  private slots:
    void init()
    {
        // The fixture must exist before any window is built, because the window reads its list and
        // defaults from this database.
        m_dados = std::make_unique<DadosGravacao>();
        for (const char *r : {"che007.rpt", "che008.rpt"})
            QFile::copy(sourceDir() + QStringLiteral("/reports/") + QLatin1String(r), m_dados->file(QLatin1String(r)));
        // One known row replaces whatever CONFIG held. The IOF figure is a daily percentage:
        // 0.0041 means 0.0041 % of the value per day.
        m_dados->banco.execute(QStringLiteral("DELETE FROM CONFIG"));
        m_dados->banco.execute(QStringLiteral("INSERT INTO CONFIG (IOF, DMAIS) VALUES (0.0041, 2)"));
        // These globals outlive a window, so they are zeroed; otherwise a value left by an earlier
        // test could hide a failure to read CONFIG.
        Tessar::IOF = db::Currency();
        Tessar::DMais = 0;
    }
    void cleanup()
    {
        // The handler set by relatorios() holds references to that test's locals, which are gone
        // by now, so it must not stay installed.
        report::ReportControl::setPreviewHandler({});
        m_dados.reset();
    }

    // The list's columns, the first time it shows, as wide as the set's own headings made them.
    void largurasDaPrimeiraCarga()
    {
        // The row is stored before the window is built, so the first load already has data to
        // show.
        m_dados->banco.execute(
            QStringLiteral("INSERT INTO SIMULA (ID, DTBASE, VENCIMENTO, VENC_REAL, VALOR, PRAZO) "
                           "VALUES (1, ?, ?, ?, 1000, 30)"),
            {QDate(2020, 3, 1), QDate(2020, 3, 31), QDate(2020, 3, 31)});
        frmSimula j;
        mostra(j);
        auto *grade = w<ui::Grade>(j, "dgrCheques");
        const QStringList estreitas =
            colunasEstreitas(*grade, m_dados->banco, discount::SqlListaSimula + discount::OrdemListaSimula);
        // An empty list is a pass; otherwise its entries become the failure text.
        QVERIFY2(estreitas.isEmpty(), qPrintable(estreitas.join(QStringLiteral(", "))));
    }

    // With no row to act on, each of the three commands answers with one information message and
    // goes no further: no question is asked and no error is trapped. Clearing the whole list gives
    // the same text as deleting one row.
    void recusasNaListaVazia()
    {
        frmSimula j;
        mostra(j);
        QCOMPARE(j.windowTitle(), QStringLiteral("Simulação :: Cálculo Rápido de Deságio"));
        QCOMPARE(total(j), QStringLiteral("R$ 0,00"));
        for (const char *b : {"cmdAlterar", "cmdExcluir", "cmdOpcoes"})
            clica(j, b);
        QCOMPARE(textos(ui::shownMessages()), (QStringList{"Não registros para alteração!",
                                                           "Não há registros para exclusão !",
                                                           "Não há registros para exclusão !"}));
        QCOMPARE(ui::shownMessages().first().title, j.windowTitle());
        QCOMPARE(ui::shownMessages().first().icon, ui::Icon::Information);
        QVERIFY(m_dados->erros.isEmpty());
    }

    // Follows one simulation from the defaults through a refused save to the stored row, with
    // figures that can be worked out by hand.
    void novaSimulacaoGravada()
    {
        frmSimula j;
        mostra(j);
        clica(j, "cmdNovo");
        // List and entry share the window: starting an entry hides the grid's frame, and two
        // buttons change their meaning along with their captions.
        QVERIFY(!w<QWidget>(j, "frGridCheque")->isVisible());
        QCOMPARE(w<QPushButton>(j, "cmdNovo")->text(), QStringLiteral("&Gravar"));
        QCOMPARE(w<QPushButton>(j, "cmdFechar")->text(), QStringLiteral("&Cancelar"));
        // Commands that work on the list are off while an entry is open.
        QVERIFY(!w<QPushButton>(j, "cmdAlterar")->isEnabled());
        QVERIFY(!w<QPushButton>(j, "cmdLista")->isEnabled());
        // The defaults, D+ from CONFIG.
        QCOMPARE(texto(j, "txtDataBase"), QStringLiteral("02/03/2020"));
        QCOMPARE(texto(j, "txtD"), QStringLiteral("2"));
        QCOMPARE(texto(j, "txtValorFace"), QStringLiteral("0,00"));
        // The IOF box shows a bare 0 until the first calculation; further down it holds an amount
        // in money, not the rate.
        QCOMPARE(texto(j, "txtIof"), QStringLiteral("0"));
        QCOMPARE(texto(j, "txtTaxa"), QStringLiteral("0"));
        QVERIFY(w(j, "txtVencimento")->hasFocus());

        // Saved unchanged: refused, and the face-value box keeps the focus until it holds a value.
        clica(j, "cmdNovo");
        QCOMPARE(ui::shownMessages().last().text, QStringLiteral("Informe um valor face superior a zero para o cheque !"));
        // A refused save must leave the entry open, or what was typed would be lost.
        QVERIFY(j.emEdicao());
        QVERIFY(w(j, "txtValorFace")->hasFocus());
        digita(j, "txtValorFace", QStringLiteral("1000"));

        // 28/03/2020 is a Saturday, so the real due date rolls to Monday the 30th.
        digita(j, "txtVencimento", QStringLiteral("28032020"));
        QCOMPARE(texto(j, "txtVencimentoReal"), QStringLiteral("30/03/2020"));
        // The term runs from the base date to the real due date, 02/03 to 30/03, and leaves D+
        // out.
        QCOMPARE(texto(j, "txtPrazo"), QStringLiteral("28"));
        digita(j, "txtTaxa", QStringLiteral("3"));
        // The discount counts term plus D+, 28 + 2 = 30 days, on a 30-day month: 1000 x 3 % x 30 /
        // 30 = 30,00.
        QCOMPARE(texto(j, "txtDesagio"), QStringLiteral("30,00"));
        // IOF is taken on the value after the discount and for the same 30 days: 970 x 0.0041 % x
        // 30 = 1.1931, rounded to 1,19. The net is then 1000 - 30 - 1,19 = 968,81.
        QCOMPARE(texto(j, "txtIof"), QStringLiteral("1,19"));
        QCOMPARE(texto(j, "txtLiquido"), QStringLiteral("968,81"));
        clica(j, "cmdNovo");
        QVERIFY(!j.emEdicao());
        QVERIFY(w<QWidget>(j, "frGridCheque")->isVisible());
        // Base, due and real due dates come first, then face value, discount, term, net, rate and
        // D+. The term is stored as 28, without D+, although the discount was worked out over 30
        // days.
        QCOMPARE(linhasSimula(m_dados->banco),
                 QStringList{"2020-03-02|2020-03-28|2020-03-30|1000|30|28|968.81|3|2|1|1.19|<Null>|<Null>"});
        QTRY_COMPARE(total(j), QStringLiteral("1.000,00"));

        // The rate of the last save is offered next time.
        clica(j, "cmdNovo");
        QCOMPARE(texto(j, "txtTaxa"), QStringLiteral("3"));
        QVERIFY(m_dados->erros.isEmpty());
    }

    // A base date after the due date is refused; a D+ typed is kept by the due-date step.
    void vencimentoAnteriorEDMaisDigitado()
    {
        frmSimula j;
        mostra(j);
        clica(j, "cmdNovo");
        digita(j, "txtVencimento", QStringLiteral("28032020"));
        // Typed after the due date, so it replaces the 2 that came from CONFIG.
        digita(j, "txtD", QStringLiteral("5"));
        QCOMPARE(texto(j, "txtD"), QStringLiteral("5"));
        digita(j, "txtValorFace", QStringLiteral("1000"));
        digita(j, "txtTaxa", QStringLiteral("3"));
        // 1000 x 3 % x 33 / 30 = 33,00.
        QCOMPARE(texto(j, "txtDesagio"), QStringLiteral("33,00")); // 28 + 5 days
        ui::clearShownMessages();

        // The base date now lies four days after the due date; leaving the due-date box then
        // triggers the refusal.
        digita(j, "txtDataBase", QStringLiteral("01042020"));
        digita(j, "txtVencimento", QStringLiteral("28032020"));
        QCOMPARE(textos(ui::shownMessages()).last(), QStringLiteral("O vencimento deve ser posterior à data base !"));
        QVERIFY(w(j, "txtVencimento")->hasFocus());
        // The refusal comes before any recomputation, so the earlier results stay. Computed from
        // the new base date, the term would have been -2 days.
        QCOMPARE(texto(j, "txtVencimentoReal"), QStringLiteral("30/03/2020"));
        QCOMPARE(texto(j, "txtPrazo"), QStringLiteral("28"));
        // A negative discount would push the net above the face value, for example to 1.002,00;
        // the two checks look at both ends of that.
        QVERIFY(!texto(j, "txtDesagio").startsWith(QLatin1Char('-')));
        QVERIFY(!texto(j, "txtLiquido").startsWith(QStringLiteral("1.0")));
        QVERIFY(m_dados->erros.isEmpty());
    }

    // Opened and at once "&Novo" by its access key: the keys typed right after reach the entry face.
    void novoPelaTeclaDeAcesso()
    {
        frmSimula j;
        mostra(j);
        // No wait follows the shortcut, so the focus must have reached the due-date box before the
        // key event returns; the digits go to whatever has the focus at that moment.
        QTest::keyClick(&j, Qt::Key_N, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("28032020"));
        QCOMPARE(texto(j, "txtVencimento"), QStringLiteral("28/03/2020"));
        QVERIFY(m_dados->erros.isEmpty());
    }

    // After a correction the box's text is selected from its first position: what is typed next
    // replaces it, and Enter does not bring the same message back.
    void correcaoTomaODigitado()
    {
        frmSimula j;
        mostra(j);
        clica(j, "cmdNovo");
        auto *base = w<ui::MaskedEdit>(j, "txtDataBase");
        // Enters the box as if coming back from a later one; emptying it and pressing Tab then
        // runs its check.
        base->setFocus(Qt::BacktabFocusReason);
        base->clear();
        QTest::keyClick(base, Qt::Key_Tab);
        QCOMPARE(textos(ui::shownMessages()), QStringList{"Informe uma data !"});
        // The wait runs the event loop, so focus or selection changes still queued behind the
        // message take effect before the next keys.
        QTest::qWait(20); // the user reads the message
        QVERIFY(base->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("02032020"));
        QCOMPARE(base->text(), QStringLiteral("02/03/2020"));

        ui::clearShownMessages();
        auto *venc = w<ui::MaskedEdit>(j, "txtVencimento");
        venc->setFocus(Qt::TabFocusReason);
        // All eight digits are there but February has no 31st, so this reaches the invalid-date
        // message and not the one for an empty box.
        QTest::keyClicks(venc, QStringLiteral("31022020"));
        QTest::keyClick(venc, Qt::Key_Return);
        QCOMPARE(textos(ui::shownMessages()), QStringList{"A data informada é inválida !"});
        QTest::qWait(20);
        QVERIFY(venc->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("28032020"));
        QCOMPARE(venc->text(), QStringLiteral("28/03/2020"));
        QTest::keyClick(venc, Qt::Key_Return);
        // Still the one message from before: Enter on the corrected date adds none and goes on to
        // compute the real due date.
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(texto(j, "txtVencimentoReal"), QStringLiteral("30/03/2020"));

        // A money box sent back to by the save's check takes the value typed over it.
        ui::clearShownMessages();
        clica(j, "cmdNovo");
        QCOMPARE(ui::shownMessages().last().text, QStringLiteral("Informe um valor face superior a zero para o cheque !"));
        QTest::qWait(20);
        QVERIFY(w(j, "txtValorFace")->hasFocus());
        // Nothing is selected here by the test itself, so 1.000,00 comes out only if the window
        // left the old 0,00 selected.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(texto(j, "txtValorFace"), QStringLiteral("1.000,00"));
        QVERIFY(m_dados->erros.isEmpty());
    }

    // Takes two cheques through alteration, single deletion and clearing, checking rows, total and
    // current row after the steps.
    void alteracaoExclusaoELimpeza()
    {
        frmSimula j;
        mostra(j);
        // D+ 4 differs from the CONFIG value of 2, so the stored rows can show whether the typed
        // D+ was kept.
        novo(j, QStringLiteral("28032020"), QStringLiteral("4"), QStringLiteral("1000"), QStringLiteral("3"));
        novo(j, QStringLiteral("10032020"), QStringLiteral("2"), QStringLiteral("500"), QStringLiteral("2"));
        QTRY_COMPARE(total(j), QStringLiteral("1.500,00"));
        // The list's order is by real due date: the last row is the first cheque.
        auto *grade = w<QTableView>(j, "dgrCheques");
        // The second cheque falls due on 10/03 and takes row 0, which leaves the first, due on
        // 30/03, in row 1. The current row is thus not the cheque just saved.
        QCOMPARE(grade->currentIndex().row(), 1);

        // Alteration of the first row: the stored D+ survives the recomputation.
        const QPoint primeira = grade->visualRect(grade->model()->index(0, 0)).center();
        // Item views take mouse events on their viewport, and visualRect() gives coordinates
        // within it. The single click comes first because the view accepts a double click only on
        // the cell already pressed.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, primeira);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, primeira);
        QVERIFY(j.emEdicao());
        // In an alteration it is this button that turns into the save button, while "cmdNovo" is
        // switched off; a new entry does the reverse.
        QCOMPARE(w<QPushButton>(j, "cmdAlterar")->text(), QStringLiteral("&Gravar"));
        QVERIFY(!w<QPushButton>(j, "cmdNovo")->isEnabled());
        // A loaded face value shows without money format, while the rate already has two decimals.
        QCOMPARE(texto(j, "txtValorFace"), QStringLiteral("500"));
        QCOMPARE(texto(j, "txtTaxa"), QStringLiteral("2,00"));
        QCOMPARE(texto(j, "txtD"), QStringLiteral("2"));
        QCOMPARE(texto(j, "txtVencimentoReal"), QStringLiteral("10/03/2020"));
        digita(j, "txtValorFace", QStringLiteral("600"));
        clica(j, "cmdAlterar");
        QVERIFY(!j.emEdicao());
        // The first cheque ran for 28 + 4 = 32 days: discount 32, IOF 968 x 0.0041 % x 32 = 1.27.
        // The altered one runs for 8 + 2 = 10 days: 600 x 2 % x 10 / 30 = 4, IOF 596 x 0.0041 % x
        // 10 = 0.24, net 595.76.
        QCOMPARE(linhasSimula(m_dados->banco),
                 (QStringList{"2020-03-02|2020-03-28|2020-03-30|1000|32|28|966.73|3|4|1|1.27|<Null>|<Null>",
                              "2020-03-02|2020-03-10|2020-03-10|600|4|8|595.76|2|2|2|0.24|<Null>|<Null>"}));
        QTRY_COMPARE(total(j), QStringLiteral("1.600,00"));
        // The altered cheque stays current, and so it is the one the deletion below removes.
        QCOMPARE(grade->currentIndex().row(), 0);

        // Delete, answered No then Yes.
        ui::queueAnswers({ui::Answer::No});
        clica(j, "cmdExcluir");
        QCOMPARE(linhasSimula(m_dados->banco).size(), 2);
        // Answers are queued before the click because the question is asked and answered while the
        // command runs.
        ui::queueAnswers({ui::Answer::Yes});
        clica(j, "cmdExcluir");
        QCOMPARE(ui::shownMessages().last().text, QStringLiteral("Confirma a exclusão deste registro ?"));
        QCOMPARE(linhasSimula(m_dados->banco).size(), 1);
        QTRY_COMPARE(total(j), QStringLiteral("1.000,00"));

        ui::queueAnswers({ui::Answer::Yes});
        clica(j, "cmdOpcoes");
        QCOMPARE(ui::shownMessages().last().text,
                 QStringLiteral("Confirma a exclusão de TODOS os registros da simulação ?"));
        QVERIFY(linhasSimula(m_dados->banco).isEmpty());
        // With the last row gone the label returns to its empty form.
        QTRY_COMPARE(total(j), QStringLiteral("R$ 0,00"));
        QVERIFY(j.isVisible());
        QVERIFY(m_dados->erros.isEmpty());
    }

    // Leaving an unfinished entry always asks first here, whether through the close box or Esc,
    // and a Yes ends the entry but not the window.
    void cancelarNaEntrada()
    {
        frmSimula j;
        mostra(j);
        clica(j, "cmdNovo");
        digita(j, "txtVencimento", QStringLiteral("28032020"));
        digita(j, "txtValorFace", QStringLiteral("1000"));
        // The close box asks; No keeps the entry, Yes drops it and the window stays open.
        ui::queueAnswers({ui::Answer::No, ui::Answer::Yes});
        j.close();
        QVERIFY(j.isVisible());
        QVERIFY(j.emEdicao());
        // Esc takes the second queued answer, Yes; the first, No, went to the close box.
        QTest::keyClick(&j, Qt::Key_Escape);
        QCOMPARE(textos(ui::shownMessages()), (QStringList{"Deseja realmente cancelar a alteração neste registro?",
                                                           "Deseja realmente cancelar a alteração neste registro?"}));
        QVERIFY(j.isVisible());
        QVERIFY(!j.emEdicao());
        QVERIFY(w<QWidget>(j, "frGridCheque")->isVisible());
        QCOMPARE(w<QPushButton>(j, "cmdFechar")->text(), QStringLiteral("&Fechar"));
        QVERIFY(linhasSimula(m_dados->banco).isEmpty());
        // With no entry open the same button closes the window instead of cancelling.
        clica(j, "cmdFechar");
        QVERIFY(!j.isVisible());
    }

    // Each row gives a button, the question it asks, the layout it prints and pieces of text the
    // output must hold.
    void relatorios_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QStringList>("trechos");
        // The first cheque was typed with 28/03 and must be listed under its real due date, 30/03;
        // the total is 1000 + 500.
        QTest::newRow("listagem") << "cmdLista" << "Deseja visualizar a listagem dos cheques ?" << "che007.rpt"
                                  << QStringList{"30/03/2020", "10/03/2020", "1.500,00", "Quantidade de cheques: 2"};
        QTest::newRow("somatória") << "cmdSoma" << "Deseja visualizar a somatória dos cheques ?" << "che008.rpt"
                                   << QStringList{"Vencimento real: 10/03/2020", "1.500,00", "Quantidade de cheques: 2"};
    }
    void relatorios()
    {
        QFETCH(QString, botao);
        QFETCH(QString, pergunta);
        QFETCH(QString, arquivo);
        QFETCH(QStringList, trechos);
        frmSimula j;
        mostra(j);
        novo(j, QStringLiteral("28032020"), QStringLiteral("2"), QStringLiteral("1000"), QStringLiteral("3"));
        novo(j, QStringLiteral("10032020"), QStringLiteral("2"), QStringLiteral("500"), QStringLiteral("2"));
        // Doubles as a flag: it stays empty until the preview handler has run to its end.
        QString texto;
        report::ReportControl::setPreviewHandler(
            [&](const report::ReportControl &controle, const report::ReportDocument &documento) {
                // A failed check returns from the handler only. The text then stays empty, so the
                // search for the expected pieces fails as well.
                QCOMPARE(QFileInfo(controle.reportFileName()).fileName(), arquivo);
                QCOMPARE(controle.windowTitle(), j.windowTitle());
                QCOMPARE(controle.windowState(), int(report::WindowMaximized));
                QVERIFY(controle.selectionFormula().isEmpty());
                // The document is written to PDF and read back as text, so the checks see what was
                // laid out and not merely the data passed in.
                const QString pdf = m_dados->file(QStringLiteral("relatorio.pdf"));
                QVERIFY(documento.writePdf(pdf) >= 1);
                texto = pdfParaTexto(pdf);
            });
        // After a No the handler must not run at all, which the empty text proves.
        ui::queueAnswers({ui::Answer::No});
        // The Latin-1 copy is a temporary that lives until the end of this statement, long enough
        // for the lookup by name.
        clica(j, botao.toLatin1().constData());
        QVERIFY(texto.isEmpty());
        ui::queueAnswers({ui::Answer::Yes});
        clica(j, botao.toLatin1().constData());
        QCOMPARE(ui::shownMessages().last().text, pergunta);
        QVERIFY2(m_dados->erros.isEmpty(), qPrintable(m_dados->erros.join(QLatin1Char('\n'))));
        for (const QString &t : trechos)
            QVERIFY2(texto.contains(t), qPrintable(texto));

        // Without its file the report fails under the command, the window stays open.
        QFile::remove(m_dados->file(arquivo));
        ui::queueAnswers({ui::Answer::Yes});
        clica(j, botao.toLatin1().constData());
        // One trapped error, named after the window and the clicked button, for example "frmSimula
        // - cmdLista_Click".
        QCOMPARE(m_dados->erros.size(), 1);
        QVERIFY(m_dados->erros.first().startsWith(QStringLiteral("frmSimula - ") + botao + QStringLiteral("_Click")));
        QVERIFY(j.isVisible());
    }
};

// The test class is declared in a .cpp, so its moc output has to be included after it for the
// slots to be found.
QTEST_MAIN(TstFrmSimula)
#include "tst_frmSimula.moc"
