/*
 * Seeds a scratch database with 3000 cheques, opens the real window on it and checks that acting
 * while its background reads are still running ends in the same state as waiting for them.
 * Expected values come from esperado(), which runs the list's own SQL in full on the test's
 * connection, and confere() compares the settled window with them. The database, the clock, the
 * access object and the error reporter are set up once for all tests, while init() resets the
 * global filter and the recorded errors before each one. Most tests first assert that loading is
 * still under way, since otherwise they would pass without exercising the early case.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>

#include <memory>

#include "Filho.h"
#include "GradeApoio.h"
#include "GravacaoApoio.h"
#include "Leituras.h"
#include "TempFolder.h"
#include "platform/access/ControleAcesso.h"
#include "platform/db/Currency.h"
#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/os/Os.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"
#include "shell/services/Acesso.h"
#include "shell/services/Tessar.h"
#include "cheques/ChequeLista.h"
#include "cheques/frmChequesRecebidos.h"

namespace
{

// Answers yes to whatever right is asked for, so permissions never decide the outcome of a test.
struct TodosOsDireitos : useraccess::ControleAcesso {
    bool TemPermissao(const QString &, const QString &) override { return true; }
};

// Serves both as the fixed clock's date and as the DTBASE of every twentieth seeded cheque. The
// seed SQL spells the date out as text, so the two must change together.
const QDate Hoje(2024, 3, 5);
constexpr int Cheques = 3000; // the open tab alone lists more than a grid's first page

// Contexts of the errors reported since the last init(). The tests require it to stay empty, which
// turns an error met during a background read into a failure.
QStringList contextos;



} // namespace

// The register on a list longer than its grid's first page: the first screen comes before the rest
// of the list, the total and today's totals, and what shows in the end is what the list, its total
// and today's totals are, whatever the user did before the rest had come.
class TstRegistroGrande : public QObject
{
    Q_OBJECT

    TempFolder m_pasta;
    // The test's own connection, used for seeding and for the expected values. Declared after
    // m_pasta, so it is destroyed before the folder that holds its file.
    db::Database m_banco;

    // What the window shows for a tab and an order, read the plain way.
    struct Esperado {
        // Column 15 of the list as display text, in list order, so comparing it checks both the
        // rows and their sorting.
        QStringList codigos;
        QString total, hojeLancado, hojeLiquido;
    };
    // Builds the expectation with the same AtivaFiltro SQL but reads every row at once. It runs no
    // event loop itself, so a window already open can be compared with its first page afterwards.
    Esperado esperado(const QString &status, cheques::OrdemLista ordem)
    {
        Tessar::RegistroFiltro filtro;
        filtro.Ativo = true;
        const cheques::Lista l = cheques::AtivaFiltro(filtro, status, ordem);
        Esperado e;
        db::Recordset lista(m_banco, l.sqlLista);
        for (int i = 0; i < lista.recordCount(); ++i)
            e.codigos << db::RecordsetModel::displayText(lista.valueAt(i, 15), lista.fieldKind(15));
        e.total = cheques::legendaTotal(m_banco.scalar(l.sqlTotal));
        const db::Rows hoje = m_banco.select(
            "select sum(valor) as TVALOR, SUM(LIQUIDO) AS TLIQUIDO FROM CHEQUES_RECEBIDOS WHERE DTBASE = ?", {Hoje});
        // The sums are dereferenced unchecked, so at least one cheque must carry today's date. The
        // seed gives 150 of them (3000 / 20).
        e.hojeLancado = db::Currency::fromVariant(hoje.at(0, "TVALOR"))->format();
        e.hojeLiquido = db::Currency::fromVariant(hoje.at(0, "TLIQUIDO"))->format();
        return e;
    }

    // Waits for the window to settle, then compares everything it shows. A failing QVERIFY or
    // QCOMPARE returns only from this helper and not from the calling test, so call it as the last
    // step.
    static void confere(const QWidget &w, const Esperado &e)
    {
        QVERIFY(leiturasRespondidas());
        // The model may need the event loop to take in what was read, hence a polling check rather
        // than a single look.
        QTRY_VERIFY(!modelo(w)->loading());
        QCOMPARE(codigos(w), e.codigos);
        QCOMPARE(filho<QLabel>(w, "lblTotal")->text(), e.total);
        QCOMPARE(filho<QLineEdit>(w, "txtHojeLan")->text(), e.hojeLancado);
        QCOMPARE(filho<QLineEdit>(w, "txtHojeLiq")->text(), e.hojeLiquido);
        QCOMPARE(filho<QLabel>(w, "lblFiltro")->text(), QStringLiteral("Filtro: "));
        QCOMPARE(modelo(w)->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Responsável"));
        QCOMPARE(modelo(w)->headerData(11, Qt::Horizontal).toString(), QStringLiteral("Valor"));
        QVERIFY(contextos.isEmpty());
    }

  private slots:
    void initTestCase()
    {
        os::installTestEndProgram();
        // Without a fixed clock, today's totals would depend on the day the test runs and would
        // miss the seeded date.
        os::setClock([] { return QDateTime(Hoje, QTime(10, 0)); });
        copiaModelo(m_pasta);
        Tessar::PastaDados = m_pasta.path();
        // Records and logs each error and returns at once, so that the run continues and the test
        // itself can fail on contextos.
        ui::setErrorReporter([](const QString &contexto, const std::exception &erro) {
            qInfo("relatado: %s: %s", qPrintable(contexto), erro.what());
            contextos << contexto;
            return 0;
        });
        // The access object is handed over here and replaced by null in cleanupTestCase().
        Tessar::DefineObjAcesso(std::make_unique<TodosOsDireitos>());
        m_banco = db::Database::open(m_pasta.file(QStringLiteral("dados.mdb")));
        // Codes 00000001 to 00000003, matching the printf('%08d', i % 3 + 1) that gives each
        // cheque its customer.
        for (int i = 1; i <= 3; ++i)
            m_banco.execute("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, ?)",
                            {QString("%1").arg(i, 8, 10, QChar('0')), QString("CLIENTE %1").arg(i)});
        // Values that tie in tens, due dates in ties of a hundred, one cheque in twenty entered today.
        const QByteArray cheques =
            QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, CPF, SACADO, BANCO, AGENCIA, CONTA, "
                    "CHEQUE, DTBASE, VENCIMENTO, VENC_REAL, VALOR, LIQUIDO, STATUS) "
                    "SELECT i, printf('%08d', i % 3 + 1), '111.444.777-35', 'SACADO ' || i, "
                    "printf('%03d', i % 7), printf('%04d', i % 11), printf('%05d', i % 13), printf('%06d', i), "
                    "CASE WHEN i % 20 = 0 THEN '2024-03-05' ELSE '2024-01-10' END, "
                    "date('2024-04-01', '+' || (i % 30) || ' days'), date('2024-04-01', '+' || (i % 30) || ' days'), "
                    "(i % 300) * 1.5 + 10, (i % 300) * 1.5 + 9, "
                    "CASE WHEN i % 3 = 0 THEN 'LI' ELSE 'AB' END FROM n")
                .arg(Cheques)
                .toUtf8();
        // A single recursive statement inserts all the rows. For i = 2990 it gives customer
        // 00000003, bank 001, value 290 * 1.5 + 10 = 445, base date January 10 and status AB.
        // Multiples of 3 get LI, which leaves 2000 cheques in the open tab. A failure here makes
        // Qt Test skip every test function.
        QCOMPARE(sqlite3_exec(db::detail::rawHandle(m_banco), cheques.constData(), nullptr, nullptr, nullptr),
                 SQLITE_OK);
        m_banco.execute(QStringLiteral("INSERT INTO CONFIG (CPMF, LIMITE, CMC7) VALUES (0.38, 2000, False)"));
    }

    // Qt Test runs this before every test function and again for each data row, so a filter left
    // in the global state by one row can't reach the next.
    void init()
    {
        Tessar::LimpaFiltro();
        Tessar::OrigemDoFiltro = Tessar::OrigemFiltro::Nenhuma;
        contextos.clear();
    }

    void cleanupTestCase()
    {
        // Closed explicitly, while the folder holding the file still exists.
        m_banco.close();
        Tessar::PastaDados.clear();
        Tessar::DefineObjAcesso(nullptr);
        os::setClock({});
    }

    // Opened, the window paints the first page of the open tab before the rest has come.
    void primeiraTelaAntes()
    {
        frmChequesRecebidos w;
        w.show();
        // Checked straight after show(), with no wait in between, because a wait could let the
        // rest of the list arrive.
        QVERIFY(modelo(w)->loading());
        QCOMPARE(modelo(w)->rowCount(), 200);
        QVERIFY(filho<QLabel>(w, "lblTotal")->text().isEmpty());
        const Esperado e = esperado("AB", cheques::OrdemLista::Clientes);
        // Ties make the order matter: the first page must be the exact beginning of the full list,
        // and not merely 200 rows that belong to it.
        QCOMPARE(codigos(w), e.codigos.mid(0, 200));
        confere(w, e);
    }

    // The user acts before the rest of the list, its total and today's totals have come.
    void agirAntesDoFim_data()
    {
        QTest::addColumn<QString>("acao");
        // The row names double as the action strings compared in the test. A name that matches no
        // branch would fall through to confere() and test only a plain opening.
        for (const char *a : {"aba durante a contagem", "ordem", "aba e ordem", "localizar", "novo", "fechar"})
            QTest::newRow(a) << QString(a);
    }
    void agirAntesDoFim()
    {
        QFETCH(QString, acao);
        // Held by pointer so that the "fechar" case can destroy the window while its reads are
        // still pending.
        auto w = std::make_unique<frmChequesRecebidos>();
        w->show();
        QVERIFY(modelo(*w)->loading());
        // The default expectation is the open tab ordered by customer. Branches that change the
        // tab or the order replace it, while "localizar" keeps it, as a search must not alter the
        // list.
        Esperado e = esperado("AB", cheques::OrdemLista::Clientes);
        if (acao == "aba durante a contagem") {
            filho<QAbstractButton>(*w, "cmdTodos")->click();
            e = esperado(cheques::TodosStatus, cheques::OrdemLista::Clientes);
        } else if (acao == "ordem") {
            filho<QRadioButton>(*w, "optValor")->setChecked(true);
            e = esperado("AB", cheques::OrdemLista::Valor);
        } else if (acao == "aba e ordem") {
            filho<QAbstractButton>(*w, "cmdTodos")->click();
            filho<QRadioButton>(*w, "optVen")->setChecked(true);
            e = esperado(cheques::TodosStatus, cheques::OrdemLista::Vencimento);
        } else if (acao == "localizar") {
            // A cheque far past the first page: the search waits for the whole list.
            filho<QLineEdit>(*w, "txtLoc")->setText(QStringLiteral("002990"));
            const QTableView *grade = filho<QTableView>(*w, "dgrCheques");
            // Proves that the target lies outside the 200 rows loaded first. CODIGO is the plain
            // i, while CHEQUE is the same number padded to six digits, hence "2990" here and
            // "002990" in the search box.
            QVERIFY(e.codigos.indexOf(QStringLiteral("2990")) > 200);
            // Compared without waiting, so setting the text must itself have brought the list far
            // enough to select the row.
            QCOMPARE(grade->currentIndex().row(), int(e.codigos.indexOf(QStringLiteral("2990"))));
        } else if (acao == "novo") {
            // This case checks the edit panel instead of the list, so it returns before confere().
            filho<QAbstractButton>(*w, "cmdNovo")->click();
            auto *banco = filho<QComboBox>(*w, "cboBanco");
            QVERIFY(filho<QWidget>(*w, "frEditCheque")->isVisible());
            banco->setFocus();
            QTest::keyClicks(banco, "34");
            QCOMPARE(banco->count(), 0); // the lists have not come yet
            QVERIFY(leiturasRespondidas());
            // Filling a combo box can replace its text or move its cursor. Both must survive the
            // arrival of the lists, or the next key would land in the wrong place.
            QCOMPARE(banco->currentText(), QStringLiteral("34"));
            QCOMPARE(banco->lineEdit()->cursorPosition(), 2);
            // The counts follow from the seed's remainders: i % 7 gives banks 000 to 006, i % 11
            // gives 11 branches and i % 13 gives 13 accounts.
            QCOMPARE(banco->count(), 7);
            QCOMPARE(banco->itemText(6), QStringLiteral("006"));
            QCOMPARE(filho<QComboBox>(*w, "cboAgencia")->count(), 11);
            QCOMPARE(filho<QComboBox>(*w, "cboConta")->count(), 13);
            QVERIFY(contextos.isEmpty());
            return;
        } else if (acao == "fechar") {
            // The reads outlive the window here. Their answers, and whatever is still queued
            // during the short wait, must neither touch the destroyed window nor report an error.
            w->close();
            w.reset();
            QVERIFY(leiturasRespondidas());
            QTest::qWait(50);
            QVERIFY(contextos.isEmpty());
            return;
        }
        confere(*w, e);
    }

    // Ordered anew and at once sent to the end, or a page past the first, before the keys have come:
    // the grid stands on the row the whole list has there, and the set with it.
    void fimAntesDasChaves_data()
    {
        QTest::addColumn<QString>("acao");
        for (const char *a : {"ctrl+end", "end", "page down", "barra ao fim"})
            QTest::newRow(a) << QString(a);
    }
    void fimAntesDasChaves()
    {
        QFETCH(QString, acao);
        frmChequesRecebidos w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The first load has to end before reordering, so that the loading() seen next belongs to
        // the new order.
        QTRY_VERIFY(!modelo(w)->loading());
        auto *grade = filho<QTableView>(w, "dgrCheques");
        filho<QRadioButton>(w, "optValor")->setChecked(true);
        QVERIFY(modelo(w)->loading());
        // Taken while loading, so it is the size of the first page and not of the whole list.
        const int pagina = modelo(w)->rowCount();
        const QStringList todos = esperado("AB", cheques::OrdemLista::Valor).codigos;
        QVERIFY(todos.size() > pagina);
        grade->setFocus();
        // The two End cases must land on the last row, 1999 of the 2000 open cheques. "page down"
        // replaces this value with the row it reaches.
        int linha = todos.size() - 1;
        if (acao == "ctrl+end") {
            QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
        } else if (acao == "end") {
            // End without Ctrl must reach the last row too, whereas a stock QTableView would only
            // move along the current row.
            QTest::keyClick(grade, Qt::Key_End);
        } else if (acao == "page down") {
            // Starts two rows short of the page's end, row 198 of 200, so that one Page Down has
            // to cross into rows not loaded yet. Selecting that row must not load the rest by
            // itself, which the next check confirms.
            grade->setCurrentIndex(modelo(w)->index(pagina - 2, 0));
            QVERIFY(modelo(w)->loading());
            QTest::keyClick(grade, Qt::Key_PageDown);
            // How far Page Down goes depends on the viewport's height, so the row is read from the
            // grid and only required to lie past the first page.
            linha = grade->currentIndex().row();
            QVERIFY2(linha > pagina, qPrintable(QString::number(linha)));
        } else {
            QVERIFY(grade->verticalScrollBar()->maximum() > 0);
            grade->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
            // No waiting here: moving the bar must already have completed the list, or its maximum
            // would still be that of the first page.
            QVERIFY(!modelo(w)->loading());
            QCOMPARE(grade->verticalScrollBar()->value(), grade->verticalScrollBar()->maximum());
            // Scrolling doesn't select, so the row drawn just above the viewport's bottom edge is
            // checked in place of the current one.
            QCOMPARE(grade->rowAt(grade->viewport()->height() - 2), int(todos.size() - 1));
            return;
        }
        // Grid, model and row content must agree before the remaining reads are answered. The row
        // is checked again afterwards, since rows arriving late could shift it.
        QCOMPARE(grade->currentIndex().row(), linha);
        QCOMPARE(modelo(w)->currentRow(), linha);
        QCOMPARE(codigos(w).value(linha), todos.value(linha));
        QVERIFY(leiturasRespondidas());
        QTRY_COMPARE(modelo(w)->rowCount(), int(todos.size()));
        QCOMPARE(grade->currentIndex().row(), linha);
        QVERIFY(contextos.isEmpty());
    }

    // Keys typed into a new cheque at once, before the window's reads aside have come, end as the
    // same keys typed once they have: nothing arriving afterwards wipes or cuts what was typed.
    void digitarAntesDoFim_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("cliente");
        // A tab character in the keys stands for the Tab key. The code 1234 belongs to no seeded
        // customer and is still expected padded to eight digits; in the next row, 2 becomes the
        // existing 00000002.
        QTest::newRow("código desconhecido") << QStringLiteral("1234\t5678") << QStringLiteral("00001234");
        QTest::newRow("cliente") << QStringLiteral("2\t\t11144477735\tsacado") << QStringLiteral("00000002");
    }
    void digitarAntesDoFim()
    {
        QFETCH(QString, teclas);
        // Plays the keys into a fresh window and returns the panel's final state as name=text
        // entries plus the focused widget. With espera true the reads finish first, which gives
        // the reference run.
        const auto digita = [&teclas](bool espera) {
            auto w = std::make_unique<frmChequesRecebidos>();
            w->show();
            // Qt Test's checks return void and can't be used in this lambda, so a failed
            // precondition comes back as a marker entry that shows up in the comparison.
            if (!QTest::qWaitForWindowActive(w.get())) return QStringList{QStringLiteral("<inativa>")};
            if (espera) {
                leiturasRespondidas();
                QTest::qWaitFor([&] { return !modelo(*w)->loading(); });
            }
            QTest::keyClick(w.get(), Qt::Key_N, Qt::AltModifier);
            // Guards the early run: if everything had already arrived, both runs would be the same
            // case and the comparison would prove nothing.
            const bool cedo = modelo(*w)->loading() || db::BackgroundRead::underWay() > 0;
            if (!espera && !cedo) return QStringList{QStringLiteral("<as leituras acabaram antes>")};
            // At a typist's pace: what arrives aside comes between the keys.
            for (const QChar c : teclas) {
                // The focused widget is looked up again for every key, because a Tab, or the
                // window's own handling, may have moved the focus.
                if (c == QLatin1Char('\t'))
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                else
                    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                QTest::qWait(25);
            }
            // Both runs settle completely before the fields are read, so a late answer that
            // overwrites typed text is caught.
            leiturasRespondidas();
            QTest::qWaitFor([&] { return !modelo(*w)->loading(); });
            QTest::qWait(50);
            QStringList caixas;
            for (QLineEdit *c : w->findChild<QWidget *>(QStringLiteral("frEditCheque"))->findChildren<QLineEdit *>())
                if (!c->objectName().isEmpty()) caixas << c->objectName() + QLatin1Char('=') + c->text();
            caixas << QStringLiteral("foco=") + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            // Queued before close(), so that a question asked while closing a half-filled cheque
            // is answered instead of blocking the run.
            ui::queueAnswers({ui::Answer::Yes});
            w->close();
            return caixas;
        };
        ui::queueAnswers({});
        const QStringList depois = digita(true);
        const QStringList antes = digita(false);
        QCOMPARE(antes, depois);
        QFETCH(QString, cliente);
        // Equal results alone could hide two runs that failed the same way, for example with both
        // windows inactive, so the customer code is also checked against a fixed value.
        QVERIFY2(antes.contains(QStringLiteral("txtCliente=") + cliente), qPrintable(antes.join(' ')));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include follows because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstRegistroGrande)
#include "tst_RegistroGrande.moc"
