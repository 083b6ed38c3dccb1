#pragma once

// What the benchmarks of windows share: driving a window offscreen, taking the time of the paint
// the user waits for, and the register's list as a plain SQLite program reads it.

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/access/ControleAcesso.h"

class QElapsedTimer;
class QEvent;
struct sqlite3;

namespace bench
{

constexpr int ScreenRows = 25; // the rows the register's grid shows at once

// Every right granted: the benchmarks time the commands, not the log-on.
struct TodosOsDireitos : useraccess::ControleAcesso {
    bool TemPermissao(const QString &, const QString &) override { return true; }
};

// The register's list in SQLite's own SQL, first screen only.
QString plainList(const QString &where, const QString &order);
// Reads every column of the statement's rows as text on an open file; answers the cells not null.
int plainRead(sqlite3 *h, const QString &sql);
// A plain SQLite program: opens the file, reads every column of the statement's rows as text, closes.
double plainMs(const QString &path, const QString &sql);

double median(QList<double> v);
// "12.3 / 4.5 / ...": every run's figure, in order.
QString list(const QList<double> &v);

// Tells when a widget paints with `pronto` holding, in milliseconds of `relogio`.
class Pintura : public QObject
{
  public:
    bool eventFilter(QObject *o, QEvent *e) override;
    QObject *alvo = nullptr;
    std::function<bool()> pronto;
    const QElapsedTimer *relogio = nullptr;
    bool pintou = false;
    double ms = -1;
};

// Milliseconds from the command to the first paint of the widget it leaves on screen (-1: none);
// the part of it before the event loop turns again is appended to proprio.
double ateAPintura(const std::function<void()> &comando, const std::function<QWidget *()> &alvo,
                   std::function<bool()> pronto, QList<double> *proprio = nullptr);

// Turns the event loop until cond holds; the longest time the loop went without turning is put in pausa.
bool ate(const std::function<bool()> &cond, double *pausa = nullptr, int limite = 120000);

// The child of that object name, or the benchmark stops.
template <typename T> T *filho(QWidget *w, const char *nome)
{
    T *c = w->findChild<T *>(QString::fromLatin1(nome));
    if (!c) {
        std::fprintf(stderr, "no widget %s\n", nome);
        std::exit(3);
    }
    return c;
}

} // namespace bench
