/*
 * Times a window from a command until its rows can be seen, and supplies two yardsticks: a bare
 * SQLite read and a plain Qt window. ateAPintura runs the command, waits for a paint caught by
 * Pintura, then polls naTela until the pixels are there; JanelaQt passes it the commands that open
 * its window or change its query. A wait that runs out gives -1, which stays in the lists of runs
 * until razao reports it as a miss. The waits turn the event loop themselves, so they need a
 * running QApplication.
 */
#include "Tela.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>

#include <sqlite3.h>

#include <algorithm>

#include "Bench.h"
#include "Gerador.h"

namespace bench
{

namespace
{

const QString Columns =
    "CHEQUES_RECEBIDOS.RESPONSAVEL, CLIENTES.NOME, CHEQUES_RECEBIDOS.CPF, CHEQUES_RECEBIDOS.SACADO, "
    "CHEQUES_RECEBIDOS.BANCO, CHEQUES_RECEBIDOS.AGENCIA, CHEQUES_RECEBIDOS.CONTA, CHEQUES_RECEBIDOS.CHEQUE, "
    "CHEQUES_RECEBIDOS.DTBASE, CHEQUES_RECEBIDOS.VENCIMENTO, CHEQUES_RECEBIDOS.VENC_REAL, "
    "CHEQUES_RECEBIDOS.VALOR, CHEQUES_RECEBIDOS.LIQUIDO, CHEQUES_RECEBIDOS.STATUS, "
    "CHEQUES_RECEBIDOS.OBSERVACAO, CHEQUES_RECEBIDOS.CODIGO";

} // namespace

// The inner join drops cheques whose RESPONSAVEL is not in CLIENTES, such as the few that
// geraRegistro writes with code 99999999. Both where and order go into the statement as they
// stand, so they must be finished SQL; order may not be empty.
QString plainList(const QString &where, const QString &order, bool limited)
{
    return "SELECT " + Columns +
           " FROM CHEQUES_RECEBIDOS INNER JOIN CLIENTES ON CHEQUES_RECEBIDOS.RESPONSAVEL = CLIENTES.CODIGO" +
           (where.isEmpty() ? QString() : " WHERE " + where) + " ORDER BY " + order +
           (limited ? " LIMIT " + QString::number(ScreenRows) : QString());
}

int plainRead(sqlite3 *h, const QString &sql)
{
    sqlite3_stmt *s = nullptr;
    check(h, sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &s, nullptr), "prepare");
    // Asking for text makes SQLite convert each value, so the cost of reading the cells is part of
    // the time; the count leaves out NULLs.
    int cells = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            if (sqlite3_column_text(s, i)) ++cells;
    sqlite3_finalize(s);
    return cells;
}

double plainMs(const QString &path, const QString &sql)
{
    // The clock starts before the file is opened and stops after it is closed, so both are in the
    // figure.
    QElapsedTimer t;
    t.start();
    sqlite3 *h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    plainRead(h, sql);
    sqlite3_close(h);
    return double(t.nsecsElapsed()) / 1e6;
}

double median(QList<double> v)
{
    // v is a copy, so the caller's list keeps the order of its runs. With an even count the upper
    // middle is taken: 10 and 20 give 20.
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v.at(v.size() / 2);
}

QString list(const QList<double> &v)
{
    QStringList s;
    for (double x : v)
        s << QString::number(x, 'f', 1);
    return s.join(" / ");
}

// Catches only the first matching paint, and without a pronto any paint of alvo counts. The filter
// runs before the widget handles the event, so ms is the start of the paint; returning false lets
// the widget go on to draw.
bool Pintura::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Paint && o == alvo && !pintou && (!pronto || pronto())) {
        pintou = true;
        // When it paints: the same turn of the event loop may go on to other events.
        ms = double(relogio->nsecsElapsed()) / 1e6;
    }
    return false;
}

bool telaReal()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool naTela(QWidget *w)
{
    if (!w || !w->isVisible()) return false;
    if (!telaReal()) return true;
    QWidget *top = w->window();
    QWindow *janela = top->windowHandle();
    if (!janela || !janela->isExposed()) return false;
    // The grab takes coordinates of the top-level window, so the widget's corner is translated
    // into them first.
    const QPoint em = w->mapTo(top, QPoint(0, 0));
    // GetImage from the server: answered only after every request the program sent before it.
    const QImage img = janela->screen()->grabWindow(janela->winId(), em.x(), em.y(), w->width(), w->height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
    if (img.isNull()) return false;
    // A region of one single colour counts as not drawn yet. The loop stops at the first pixel
    // that differs, so only a blank region is read to its end.
    const QRgb primeiro = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y) {
        const auto *linha = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (linha[x] != primeiro) return true;
    }
    return false;
}

double ateAPintura(const std::function<void()> &comando, const std::function<QWidget *()> &alvo,
                   std::function<bool()> pronto, QList<double> *proprio)
{
    Pintura p;
    p.pronto = std::move(pronto);
    QElapsedTimer t;
    p.relogio = &t;
    t.start();
    // The target is asked for after the command because the command may create it, as
    // JanelaQt::abre does. The filter goes on later still, so a paint made inside the command
    // itself is not seen.
    comando();
    if (proprio) *proprio << double(t.nsecsElapsed()) / 1e6;
    QWidget *a = alvo();
    p.alvo = a;
    a->installEventFilter(&p);
    while (!p.pintou && t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    a->removeEventFilter(&p);
    if (!p.pintou) return -1;
    // The paint is in the window's backing store; the figure ends when the server shows it.
    while (t.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (naTela(a)) return double(t.nsecsElapsed()) / 1e6;
    }
    return -1;
}

double ateQue(const std::function<void()> &comando, const std::function<bool()> &cond)
{
    QElapsedTimer t;
    t.start();
    comando();
    // The condition is tested before events are handled, so a command that fulfils it by itself is
    // timed without a turn of the loop.
    while (t.elapsed() < 60000) {
        if (cond()) return double(t.nsecsElapsed()) / 1e6;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return -1;
}

JanelaQt::JanelaQt(const QString &path) : m_path(path)
{
    static int n = 0;
    // Qt registers connections by name, so each object gets its own: "janelaqt1", "janelaqt2" and
    // so on.
    m_conexao = QStringLiteral("janelaqt%1").arg(++n);
}

JanelaQt::~JanelaQt()
{
    // The order matters: the view goes before the model it shows, the model before the connection
    // its query uses, and our own handle before removeDatabase, which expects no user of the
    // connection to be left.
    m_janela.reset();
    m_modelo.reset();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_conexao);
}

bool JanelaQt::disponivel()
{
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"));
}

void JanelaQt::consulta(const QString &sql, const QString &totalSql)
{
    m_modelo->setQuery(sql, m_db);
    if (m_modelo->lastError().isValid()) {
        std::fprintf(stderr, "plain Qt: %s\n", qPrintable(m_modelo->lastError().text()));
        std::exit(3);
    }
    if (!totalSql.isEmpty()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.exec(totalSql) || !q.next()) {
            std::fprintf(stderr, "plain Qt: %s\n", qPrintable(q.lastError().text()));
            std::exit(3);
        }
        m_total->setText(q.value(0).toString());
    }
}

double JanelaQt::abre(const QString &sql, const QString &totalSql)
{
    // Whatever an earlier call opened is torn down before the clock starts, in the destructor's
    // order, so that the connection name is free again and closing is not timed.
    m_janela.reset();
    m_modelo.reset();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_conexao);
    return ateAPintura(
        [&] {
            m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexao);
            m_db.setDatabaseName(m_path);
            m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!m_db.open()) {
                std::fprintf(stderr, "plain Qt: %s\n", qPrintable(m_db.lastError().text()));
                std::exit(3);
            }
            m_janela = std::make_unique<QWidget>();
            auto *layout = new QVBoxLayout(m_janela.get());
            m_grade = new QTableView(m_janela.get());
            m_total = new QLabel(m_janela.get());
            layout->addWidget(m_grade, 1);
            layout->addWidget(m_total);
            m_modelo = std::make_unique<QSqlQueryModel>();
            consulta(sql, totalSql);
            m_grade->setModel(m_modelo.get());
            m_janela->resize(1000, 600);
            m_janela->show();
        },
        [&] { return m_grade->viewport(); }, [&] { return m_modelo->rowCount() > 0; });
}

double JanelaQt::troca(const QString &sql, const QString &totalSql)
{
    // Needs an earlier abre, which creates the model and the grid. A query without rows never
    // satisfies the condition and ends as -1 after a minute.
    return ateAPintura([&] { consulta(sql, totalSql); }, [&] { return m_grade->viewport(); },
                       [&] { return m_modelo->rowCount() > 0; });
}

bool razao(const QString &what, const QList<double> &janela, const QList<double> &plano, double alvo)
{
    info("  window, command to rows on the screen (ms)", list(janela));
    info("  plain Qt window, the same (ms)", list(plano));
    // A -1 is a wait that ran out, not a time, so it must not reach the medians. Otherwise, for
    // example, 100 / 110 / 120 over 50 / 55 / 60 is 110 / 55 = 2.0x.
    if (janela.isEmpty() || plano.isEmpty() || janela.contains(-1) || plano.contains(-1)) {
        info("  " + what + ": a window never showed its rows", "MISSED");
        return false;
    }
    return figure("  " + what + ": window over plain Qt (medians)", median(janela) / median(plano), "x", alvo);
}

bool ate(const std::function<bool()> &cond, double *pausa, int limite)
{
    QElapsedTimer t, volta;
    t.start();
    volta.start();
    double maior = 0;
    while (!cond() && t.elapsed() < limite) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        // A lap runs from one restart to the next, so it covers the test of cond as well as the
        // handling of events.
        maior = std::max(maior, double(volta.nsecsElapsed()) / 1e6);
        volta.restart();
    }
    if (pausa) *pausa = maior;
    // cond is evaluated once more here, so it must bear being called repeatedly; it decides the
    // result even after the limit has passed.
    return cond();
}

} // namespace bench
