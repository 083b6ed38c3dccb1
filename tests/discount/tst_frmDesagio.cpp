/*
 * Drives the cheque discount window against a small database and compares the rows it leaves in
 * CHEQUES_RECEBIDOS. The window has two faces: a configuration panel for rate and D+, and a list
 * where open cheques are marked, printed and confirmed. Marking writes the discount values and a
 * "*" at once; confirming settles the listed marked cheques and closes the window. The tests cover
 * that whole path, a failure halfway through, opening from the register, and the refusals. One
 * test leaves the window out and checks the bulk SQL against the single-cheque calculation.
 */
#include <QApplication>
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
#include "Modal.h"
#include "platform/access/ControleAcesso.h"
#include "cheques/frmChequesRecebidos.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportDocument.h"
#include "discount/DesagioCalculos.h"
#include "discount/frmDesagio.h"

namespace
{

// Grants every permission, so that the register enables its commands without any user or profile
// being set up.
struct AcessoLivre : useraccess::ControleAcesso {
    bool TemPermissao(const QString &, const QString &) override { return true; }
};


// Code, status, mark, face, value after discount, discount, term, CPMF, net and rate of each cheque.
QStringList linhasCheques(db::Database &banco)
{
    // Null is written as "-" so that it stays distinct from a stored 0: an undated cheque has
    // discount 0 but no term. Rows come in code order, so at(0) is cheque 1.
    QStringList linhas;
    const db::Rows r = banco.select(QStringLiteral("SELECT CODIGO, STATUS, DESAGIO, VALOR, VRDESAGIO, DESCONTO, PRAZO, "
                                                   "CPMF, LIQUIDO, TAXA FROM CHEQUES_RECEBIDOS ORDER BY CODIGO"));
    for (const QVariantList &linha : r.values) {
        QStringList campos;
        for (const QVariant &v : linha)
            campos << (v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("-"));
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

} // namespace

// The fixture (today 02/03/2020):
//   1  ANA     AB  01/03/2020 -> 31/03/2020  1.000,00  register's own VRDESAGIO 10, DESCONTO 5, PRAZO 20
//   2  BRUNO   AB  02/03/2020 -> 16/03/2020    500,00
//   3  ANA     LI  01/03/2020 -> 31/03/2020    200,00  (settled: not listed)
//   4  (none)  AB  marked, VRDESAGIO 90        100,00  (no client: not listed, but in the total)
//   5  BRUNO   AB  no base date -> 10/04/2020  300,00
class TstFrmDesagio : public QObject
{
    Q_OBJECT

    std::unique_ptr<DadosGravacao> m_dados;

    // Finds a child by object name. Text boxes are the usual case, hence the default type; others
    // name theirs.
    template <typename T = QLineEdit> T *w(frmDesagio &j, const char *nome) { return filho<T>(j, QLatin1String(nome)); }
    void clica(frmDesagio &j, const char *botao) { QTest::mouseClick(w<QPushButton>(j, botao), Qt::LeftButton); }
    QString total(frmDesagio &j) { return w<QLabel>(j, "lblTotal")->text(); }
    // Waits for activation because the tests send keys and rely on focus.
    void mostra(frmDesagio &j)
    {
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
    }
    // The panel filled and saved: the list face.
    void configura(frmDesagio &j, const QString &taxa, const QString &dias)
    {
        // The rate box already holds text such as "0,00%", so it is selected for the typing to
        // replace it. The days are not selected: an empty dias types nothing and leaves the saved
        // number as it was.
        QLineEdit *tx = w(j, "txtTxMensal");
        tx->setFocus();
        tx->selectAll();
        QTest::keyClicks(tx, taxa);
        QLineEdit *d = w(j, "txtDias");
        d->setFocus();
        QTest::keyClicks(d, dias);
        clica(j, "cmdConfig");
    }
    // visualRect gives viewport coordinates, so the events go to the viewport and not to the table
    // itself. Column 1 has to be a shown column, or there would be no cell to hit.
    void duploClique(frmDesagio &j, int linha)
    {
        auto *g = w<QTableView>(j, "dgrCheques");
        const QPoint p = g->visualRect(g->model()->index(linha, 1)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
    }

  private slots:
    // A fresh database for each test, with the report file copied beside it so that printing can
    // find it.
    void init()
    {
        m_dados = std::make_unique<DadosGravacao>();
        QFile::copy(sourceDir() + QStringLiteral("/reports/CHE003.rpt"), m_dados->file(QStringLiteral("CHE003.rpt")));
        db::Database &b = m_dados->banco;
        b.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES ('00000001', 'ANA PEREIRA')"));
        b.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES ('00000002', 'BRUNO D''ÁVILA')"));
        const QString cheque = QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, SACADO, CHEQUE, "
                                              "DTBASE, VENC_REAL, VALOR, STATUS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        b.execute(cheque, {1, "00000001", "JOÃO", "000101", QDate(2020, 3, 1), QDate(2020, 3, 31), 1000.0, "AB"});
        b.execute(cheque, {2, "00000002", "MARIA", "000102", QDate(2020, 3, 2), QDate(2020, 3, 16), 500.0, "AB"});
        b.execute(cheque, {3, "00000001", "PEDRO", "000103", QDate(2020, 3, 1), QDate(2020, 3, 31), 200.0, "LI"});
        b.execute(cheque, {4, "00000009", "ÁLVARO", "000104", QDate(2020, 3, 1), QDate(2020, 3, 31), 100.0, "AB"});
        // The empty QVariant binds Null as the base date: this cheque can be marked, but no days
        // can be counted for it.
        b.execute(cheque, {5, "00000002", "SÍLVIA", "000105", QVariant(), QDate(2020, 4, 10), 300.0, "AB"});
        // Old values on a cheque without the mark. They must not enter the total, and marking must
        // overwrite them.
        b.execute(QStringLiteral("UPDATE CHEQUES_RECEBIDOS SET VRDESAGIO = 10, DESCONTO = 5, PRAZO = 20 WHERE CODIGO = 1"));
        // Marked but without a client: the window does not list it, yet its 90,00 counts in the
        // total and in the report.
        b.execute(QStringLiteral("UPDATE CHEQUES_RECEBIDOS SET DESAGIO = '*', VRDESAGIO = 90 WHERE CODIGO = 4"));
    }
    // Runs even when a test stops early. The preview handler refers to local variables of the test
    // that set it, so it must not stay installed afterwards.
    void cleanup()
    {
        report::ReportControl::setPreviewHandler({});
        m_dados.reset();
    }

    // Follows one window through its normal life, each step building on the rows left by the one
    // before; steps cannot be moved or dropped without changing the totals after them.
    void marcarDesmarcarImprimirConfirmar()
    {
        frmDesagio j;
        mostra(j);
        QCOMPARE(j.windowTitle(), QStringLiteral("Deságio de Cheques"));
        // The configuration face first.
        QVERIFY(w<QWidget>(j, "frConfig")->isVisible());
        QVERIFY(!w<QWidget>(j, "dgrCheques")->isVisible());
        QCOMPARE(w<QPushButton>(j, "cmdConfig")->text(), QStringLiteral("&Gravar Configuração"));
        for (const char *b : {"cmdDesagioTodos", "cmdRelatorio", "cmdOk", "cmdDesagio"})
            QVERIFY(!w<QPushButton>(j, b)->isVisible());
        // 90,00 is cheque 4 alone; cheque 1 has a VRDESAGIO of 10 but no mark. The label may be
        // filled after the window shows, so the check waits for it.
        QTRY_COMPARE(total(j), QStringLiteral("90,00"));

        configura(j, QStringLiteral("3"), QStringLiteral("2"));
        QCOMPARE(w(j, "txtTxMensal")->text(), QStringLiteral("3,00%"));
        QVERIFY(w<QWidget>(j, "dgrCheques")->isVisible());
        QCOMPARE(w<QPushButton>(j, "cmdConfig")->text(), QStringLiteral("Con&figurar Deságio"));
        for (const char *b : {"cmdDesagioTodos", "cmdRelatorio", "cmdOk"})
            QVERIFY(w<QPushButton>(j, b)->isVisible());
        QVERIFY(!w<QPushButton>(j, "cmdDesagio")->isVisible());
        QCOMPARE(w<QTableView>(j, "dgrCheques")->model()->rowCount(), 3); // 1, 2 and 5

        // Mark one: 30 days + 2 at 3 % a month on 1.000,00.
        duploClique(j, 0);
        // 1.000,00 less 32 x 0,001 x 1.000,00 is 968,00, and cheque 4 adds 90,00.
        QTRY_COMPARE(total(j), QStringLiteral("1.058,00"));
        // PRAZO takes the 32 days with D+ included, unlike the simulation, which keeps the two
        // apart. LIQUIDO and TAXA stay Null until the confirmation.
        QCOMPARE(linhasCheques(m_dados->banco).at(0), QStringLiteral("1|AB|*|1000|968|32|32|0|-|-"));

        // Unmark it: No leaves it, Yes takes the mark and its values off.
        ui::queueAnswers({ui::Answer::No});
        // F2 toggles the current cheque, and only removing a mark asks first. The answer has to be
        // queued before the key, because the question comes up while the key is being handled.
        QTest::keyClick(w<QTableView>(j, "dgrCheques"), Qt::Key_F2);
        QCOMPARE(ui::shownMessages().last().text, QStringLiteral("Deseja remover o deságio do cheque selecionado?"));
        QCOMPARE(linhasCheques(m_dados->banco).at(0), QStringLiteral("1|AB|*|1000|968|32|32|0|-|-"));
        ui::queueAnswers({ui::Answer::Yes});
        QTest::keyClick(w<QTableView>(j, "dgrCheques"), Qt::Key_F2);
        // Unmarking sets the values to Null; the 10, 5 and 20 the register had are not brought
        // back.
        QCOMPARE(linhasCheques(m_dados->banco).at(0), QStringLiteral("1|AB|-|1000|-|-|-|-|-|-"));
        QTRY_COMPARE(total(j), QStringLiteral("90,00"));

        // Mark all: the one without a base date gets no interest and no term.
        clica(j, "cmdDesagioTodos");
        // 968 + 492 + 300 + 90. Cheque 2 has 14 + 2 = 16 days, so 8,00 off 500,00. Cheque 5 has no
        // base date and keeps its full 300,00 with a Null term. Cheque 4 is not in the list, so
        // its values are left alone.
        QTRY_COMPARE(total(j), QStringLiteral("1.850,00"));
        QCOMPARE(linhasCheques(m_dados->banco), (QStringList{"1|AB|*|1000|968|32|32|0|-|-", "2|AB|*|500|492|8|16|0|-|-",
                                                      "3|LI|-|200|-|-|-|-|-|-", "4|AB|*|100|90|-|-|-|-|-",
                                                      "5|AB|*|300|300|0|-|0|-|-"}));
        QCOMPARE(w<QTableView>(j, "dgrCheques")->currentIndex().row(), 0);
        // Again: nothing changes.
        const QStringList marcados = linhasCheques(m_dados->banco);
        // Cheques already marked are not worked out again, so a second click is harmless.
        clica(j, "cmdDesagioTodos");
        QCOMPARE(linhasCheques(m_dados->banco), marcados);

        // CHE003 through the shared print routine: every marked open cheque, listed or not.
        QString texto;
        // Takes the place of the preview window. It writes the report to a PDF and reads it back
        // as text; if it were not called, texto would stay empty and the checks below would fail.
        report::ReportControl::setPreviewHandler(
            [&](const report::ReportControl &controle, const report::ReportDocument &documento) {
                QCOMPARE(QFileInfo(controle.reportFileName()).fileName(), QStringLiteral("CHE003.rpt"));
                QCOMPARE(controle.selectionFormula(), discount::FormulaDesagio);
                const QString pdf = m_dados->file(QStringLiteral("che003.pdf"));
                QVERIFY(documento.writePdf(pdf) >= 1);
                texto = pdfParaTexto(pdf);
            });
        ui::queueAnswers({ui::Answer::Yes});
        clica(j, "cmdRelatorio");
        QCOMPARE(ui::shownMessages().last().text, QStringLiteral("Confirma a impressão dos cheques em deságio ?"));
        // Four cheques and the same 1.850,00 as the label: the report's formula does not ask for a
        // client, so cheque 4 is printed too. The settled cheque 3 is not.
        for (const char *t : {"000101", "000102", "000104", "000105", "1.850,00", "Quantidade de cheques: 4"})
            QVERIFY2(texto.contains(QLatin1String(t)), qPrintable(texto));
        QVERIFY(!texto.contains(QLatin1String("000103")));

        // Confirm, after a change of the rate: the marked values stay, TAXA takes the new rate.
        clica(j, "cmdConfig");
        // The first click returns to the panel and this call saves it. Only the rate changes; D+
        // stays 2.
        configura(j, QStringLiteral("2,5"), QString());
        ui::queueAnswers({ui::Answer::Yes});
        clica(j, "cmdOk");
        QCOMPARE(ui::shownMessages().last().text,
                 QStringLiteral("Deseja Confirmar o Deságio?\rAtenção: Os cheques serão liqüidados com o valor após o deságio!"));
        QCOMPARE(ui::shownMessages().last().icon, ui::Icon::Question);
        QVERIFY(!j.isVisible());
        // LIQUIDO copies the value after discount, the mark goes and the status becomes LI. The
        // discount of 32 was worked out at 3 % and stays, beside a TAXA of 2.5. Cheque 4 keeps its
        // mark and stays open, since it is not in the list.
        QCOMPARE(linhasCheques(m_dados->banco), (QStringList{"1|LI|-|1000|968|32|32|0|968|2.5", "2|LI|-|500|492|8|16|0|492|2.5",
                                                      "3|LI|-|200|-|-|-|-|-|-", "4|AB|*|100|90|-|-|-|-|-",
                                                      "5|LI|-|300|300|0|-|0|300|2.5"}));
        // Settling cheques this way adds no cash flow entries.
        QCOMPARE(m_dados->banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO")).toInt(), 0);
        QVERIFY2(m_dados->erros.isEmpty(), qPrintable(m_dados->erros.join(QLatin1Char('\n'))));
    }

    // The list's columns, the first time it shows, as wide as the set's own headings made them.
    void largurasDaPrimeiraCarga()
    {
        frmDesagio j;
        mostra(j);
        configura(j, QStringLiteral("3,00"), QStringLiteral("2"));
        auto *grade = w<ui::Grade>(j, "dgrCheques");
        // Has to be the grid's first load, since the widths compared are those given before the
        // headings are set. The reference grid uses the same query and order as the window.
        const QStringList estreitas =
            colunasEstreitas(*grade, m_dados->banco, discount::SqlListaDesagio + discount::OrdemListaDesagio);
        QVERIFY2(estreitas.isEmpty(), qPrintable(estreitas.join(QStringLiteral(", "))));
    }

    // The confirmation is all or nothing. An update that fails on one cheque must also undo those
    // already changed, and the window stays open for another try.
    void falhaNaConfirmacaoNaoMudaNada()
    {
        frmDesagio j;
        mostra(j);
        configura(j, QStringLiteral("3"), QStringLiteral("2"));
        clica(j, "cmdDesagioTodos");
        const QString antes = m_dados->dump();
        // Set only after the marking, which updates cheque 5 as well and would fail first. The
        // copy taken just before therefore includes the marks, and they must survive.
        m_dados->falhaEm(QStringLiteral("UPDATE"), QStringLiteral("CHEQUES_RECEBIDOS"), QStringLiteral("OLD.CODIGO = 5"));
        ui::queueAnswers({ui::Answer::Yes});
        clica(j, "cmdOk");
        QCOMPARE(m_dados->erros.size(), 1);
        QVERIFY(m_dados->erros.first().startsWith(QStringLiteral(": "))); // the window reports with an empty place
        QCOMPARE(m_dados->dump(), antes);
        QVERIFY(j.isVisible());
        m_dados->semFalha();
    }

    // The register's hidden command opens the window modally; back in the register, the list
    // shows what the window settled.
    void abertaPeloRegistro()
    {
        // The access object is global and takes ownership. It is put in place before the register
        // is built, and removed at the end so that no other test runs with it.
        Tessar::DefineObjAcesso(std::make_unique<AcessoLivre>());
        frmChequesRecebidos registro;
        registro.show();
        QVERIFY(QTest::qWaitForWindowActive(&registro));
        auto *cmdDesagio = registro.findChild<QPushButton *>(QStringLiteral("cmdDesagio"));
        QVERIFY(cmdDesagio);
        QVERIFY(!cmdDesagio->isVisible());
        // The button is hidden but must be enabled: click() works on a hidden button and does
        // nothing on a disabled one.
        QVERIFY(cmdDesagio->isEnabled());
        auto *lista = registro.findChild<QTableView *>(QStringLiteral("dgrCheques"));
        QCOMPARE(lista->model()->rowCount(), 3); // the open cheques with a client
        // Proves that the callback ran; otherwise the checks inside it could be skipped unnoticed.
        bool aberta = false;
        // Registered before the click, because click() does not return until the modal window has
        // closed.
        onModal([&](QDialog *d) {
            auto *j = qobject_cast<frmDesagio *>(d);
            QVERIFY(j);
            QVERIFY(QTest::qWaitForWindowActive(j));
            aberta = true;
            configura(*j, QStringLiteral("3"), QStringLiteral("2"));
            clica(*j, "cmdDesagioTodos");
            ui::queueAnswers({ui::Answer::Yes});
            clica(*j, "cmdOk");
        });
        cmdDesagio->click();
        QVERIFY(aberta);
        // All three listed cheques were settled, so the register's list of open cheques must come
        // back empty without the test refreshing it.
        QCOMPARE(lista->model()->rowCount(), 0);
        QCOMPARE(linhasCheques(m_dados->banco).at(0), QStringLiteral("1|LI|-|1000|968|32|32|0|968|3"));
        QVERIFY2(m_dados->erros.isEmpty(), qPrintable(m_dados->erros.join(QLatin1Char('\n'))));
        Tessar::DefineObjAcesso(nullptr);
    }

    // "Calcular Todos" marks in one statement what the toggle computes cheque by cheque.
    void marcaTodosComoOCalculo()
    {
        // The fixture goes first, so that codes 1 to 300 are free and the count of marked rows is
        // exact.
        db::Database &b = m_dados->banco;
        b.execute(QStringLiteral("DELETE FROM CHEQUES_RECEBIDOS"));
        const QString cheque = QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, DTBASE, VENC_REAL, "
                                              "VALOR, STATUS) VALUES (?, '00000001', ?, ?, ?, 'AB')");
        db::inTransaction(b, [&] {
            // The remainders spread the cases: terms from 0 to 96 days, and every 50th cheque
            // without a base date, which makes six of them.
            for (int i = 1; i <= 300; ++i) {
                const QDate base = QDate(2020, 1, 1).addDays(i % 37);
                b.execute(cheque, {i, i % 50 == 0 ? QVariant() : QVariant(base), base.addDays(i % 97),
                                   QVariant::fromValue(db::Currency::fromRaw(1234567LL * i % 99999991))});
            }
        });
        // Returns how many cheques were marked.
        QCOMPARE(discount::MarcaTodos(b, 2.75, 3), 300);
        const db::Rows r = b.select(QStringLiteral("SELECT VALOR, DTBASE, VENC_REAL, DESCONTO, VRDESAGIO, PRAZO, CPMF, "
                                                   "DESAGIO FROM CHEQUES_RECEBIDOS ORDER BY CODIGO"));
        for (const QVariantList &l : r.values) {
            const db::Currency valor = *db::Currency::fromVariant(l.at(0));
            const auto base = discount::DataOuNada(l.at(1));
            const auto real = discount::DataOuNada(l.at(2));
            const discount::Marca m =
                discount::CalculaMarca(valor, discount::JurosDesagio(valor, base, real, 2.75, 3), base, real, 3);
            // Amounts must be equal, not just close: the SQL has to round exactly as CalculaMarca
            // does. A change to either formula must be made in both.
            QCOMPARE(*db::Currency::fromVariant(l.at(3)), m.desconto);
            QCOMPARE(*db::Currency::fromVariant(l.at(4)), m.vrDesagio);
            // Without a base date the term must be Null in the table just as it is missing from
            // the calculation.
            QCOMPARE(l.at(5).isNull(), !m.prazo);
            if (m.prazo) QCOMPARE(l.at(5).toInt(), *m.prazo);
            QCOMPARE(l.at(6).toDouble(), 0.0);
            QCOMPARE(l.at(7).toString(), QStringLiteral("*"));
        }
    }

    void recusas()
    {
        // F2 before the configuration was saved: the message, then the save from the boxes.
        {
            frmDesagio j;
            mostra(j);
            // The key does two things here: it shows the message and then saves the panel as it
            // stands, which brings up the list.
            QTest::keyClick(&j, Qt::Key_F2);
            QCOMPARE(ui::shownMessages().last().text, QStringLiteral("Informe a configuração do deságio!"));
            QVERIFY(w<QWidget>(j, "dgrCheques")->isVisible()); // "0,00%" saved: the rate 0,00
            QTest::keyClick(w<QTableView>(j, "dgrCheques"), Qt::Key_F2);
            // At rate 0 the mark is still written: no discount, the full 1000 as value, and 30
            // days because D+ is 0.
            QCOMPARE(linhasCheques(m_dados->banco).at(0), QStringLiteral("1|AB|*|1000|1000|0|30|0|-|-"));
            // A D+ that is no whole number: reported, the faces switched, D+ as before.
            clica(j, "cmdConfig");
            w(j, "txtDias")->setText(QStringLiteral("x"));
            clica(j, "cmdConfig");
            QCOMPARE(m_dados->erros.size(), 1);
            QVERIFY(w<QWidget>(j, "dgrCheques")->isVisible());
            ui::queueAnswers({ui::Answer::Yes});
            // Unmarks and marks again to make the window compute anew. The term is 30 once more,
            // so the bad "x" did not replace the D+ of 0.
            QTest::keyClick(w<QTableView>(j, "dgrCheques"), Qt::Key_F2); // unmark
            w<QTableView>(j, "dgrCheques")->setFocus();
            QTest::keyClick(w<QTableView>(j, "dgrCheques"), Qt::Key_F2);
            QCOMPARE(linhasCheques(m_dados->banco).at(0), QStringLiteral("1|AB|*|1000|1000|0|30|0|-|-"));
            // Cancelling keeps the marks.
            QTest::keyClick(&j, Qt::Key_Escape);
            QVERIFY(!j.isVisible());
        }
        QCOMPARE(linhasCheques(m_dados->banco).at(0), QStringLiteral("1|AB|*|1000|1000|0|30|0|-|-"));

        // No open cheque with a known client: nothing to mark, and the confirmation still closes.
        m_dados->erros.clear();
        // Without clients the list is empty, though cheques 1 and 4 still carry marks. Neither
        // marking all nor confirming may touch them.
        m_dados->banco.execute(QStringLiteral("DELETE FROM CLIENTES"));
        frmDesagio j;
        mostra(j);
        configura(j, QStringLiteral("3"), QStringLiteral("2"));
        // The check below reads the last message, which must come from this window and not from
        // the first one.
        ui::clearShownMessages();
        QTest::keyClick(&j, Qt::Key_F2);
        QCOMPARE(ui::shownMessages().last().text, QStringLiteral("Selecione um cheque para deságio!"));
        const QString antes = m_dados->dump();
        clica(j, "cmdDesagioTodos");
        ui::queueAnswers({ui::Answer::Yes});
        clica(j, "cmdOk");
        // With nothing to settle, the confirmation writes nothing, reports no error and closes the
        // window all the same.
        QCOMPARE(m_dados->dump(), antes);
        QVERIFY(!j.isVisible());
        QVERIFY(m_dados->erros.isEmpty());
    }
};

QTEST_MAIN(TstFrmDesagio)
#include "tst_frmDesagio.moc"
