/*
 * Times how long a window takes to show its rows and gives the plain SQLite reading it is compared
 * with. ateAPintura runs a command, puts a Pintura filter on the resulting widget and turns the
 * event loop until a paint arrives with the caller's condition true; ate then waits for the
 * remaining work and measures the longest turn. Everything runs on the GUI thread, so the waits
 * themselves deliver the events they wait for.
 */
#include "Tela.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>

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

QString plainList(const QString &where, const QString &order)
{
    // The inner join leaves out cheques whose client is not registered.
    return "SELECT " + Columns +
           " FROM CHEQUES_RECEBIDOS INNER JOIN CLIENTES ON CHEQUES_RECEBIDOS.RESPONSAVEL = CLIENTES.CODIGO" +
           (where.isEmpty() ? QString() : " WHERE " + where) + " ORDER BY " + order + " LIMIT " +
           QString::number(ScreenRows);
}

int plainRead(sqlite3 *h, const QString &sql)
{
    sqlite3_stmt *s = nullptr;
    check(h, sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &s, nullptr), "prepare");
    int cells = 0;
    // Fetching each value as text makes SQLite really read and convert the column, as a program
    // showing it would.
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            if (sqlite3_column_text(s, i)) ++cells;
    sqlite3_finalize(s);
    return cells;
}

double plainMs(const QString &path, const QString &sql)
{
    // The clock covers opening, preparing, reading and closing, so each call pays for a fresh
    // connection.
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
    std::sort(v.begin(), v.end());
    // With an even count this takes the upper middle value: 1, 2, 3, 4 gives 3.
    return v.isEmpty() ? -1 : v.at(v.size() / 2);
}

QString list(const QList<double> &v)
{
    QStringList s;
    for (double x : v)
        s << QString::number(x, 'f', 1);
    return s.join(" / ");
}

bool Pintura::eventFilter(QObject *o, QEvent *e)
{
    // A filter sees the event before the widget does, so the time is that of the paint's arrival.
    // Paints before pronto holds are passed over, and pintou keeps later ones from replacing the
    // first.
    if (e->type() == QEvent::Paint && o == alvo && !pintou && (!pronto || pronto())) {
        pintou = true;
        // When it paints: the same turn of the event loop may go on to other events.
        ms = double(relogio->nsecsElapsed()) / 1e6;
    }
    // False lets the widget go on and paint itself.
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
    comando();
    if (proprio) *proprio << double(t.nsecsElapsed()) / 1e6;
    // Asked for only after the command, which may be what creates the widget.
    QWidget *a = alvo();
    p.alvo = a;
    a->installEventFilter(&p);
    // After 60 seconds without a matching paint the loop gives up and ms keeps its -1.
    while (!p.pintou && t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    a->removeEventFilter(&p);
    return p.ms;
}

bool ate(const std::function<bool()> &cond, double *pausa, int limite)
{
    QElapsedTimer t, volta;
    t.start();
    volta.start();
    double maior = 0;
    // Each turn is timed from the end of the one before, cond included: turns of 5, 40 and 12 ms
    // give 40. The 5 ms passed to processEvents does not interrupt a handler already running,
    // which is how a long stop shows up.
    while (!cond() && t.elapsed() < limite) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        maior = std::max(maior, double(volta.nsecsElapsed()) / 1e6);
        volta.restart();
    }
    if (pausa) *pausa = maior;
    // Asked again, so the answer reflects the state at the end and not merely whether time ran
    // out.
    return cond();
}

} // namespace bench
