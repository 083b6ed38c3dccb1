#pragma once

// What the benchmarks of windows share: driving a window on the X screen, taking the time of the
// paint the user waits for, the plain Qt window each figure is set beside, and the register's list
// as a plain SQLite program reads it.

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/access/ControleAcesso.h"

class QElapsedTimer;
class QEvent;
class QLabel;
class QTableView;
struct sqlite3;

namespace bench
{

constexpr int ScreenRows = 25; // the rows the register's grid shows at once

// Every right granted: the benchmarks time the commands, not the log-on.
struct TodosOsDireitos : useraccess::ControleAcesso {
    bool TemPermissao(const QString &, const QString &) override { return true; }
};

// The register's list in SQLite's own SQL: its first screen, or every row when limited is false.
QString plainList(const QString &where, const QString &order, bool limited = true);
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

// Whether the widget's pixels are on the screen: its region read back from the X server (a round
// trip, so every image the window flushed before is in) holds more than one colour. Offscreen,
// where there is no server, it only answers whether the widget is visible.
bool naTela(QWidget *w);
// Whether the program runs on a real X screen (Xvfb), where naTela reads pixels back.
bool telaReal();

// Milliseconds from the command to the first paint of the widget it leaves on screen, that paint
// read back from the X server (-1: none); the part of it before the event loop turns again is
// appended to proprio.
double ateAPintura(const std::function<void()> &comando, const std::function<QWidget *()> &alvo,
                   std::function<bool()> pronto, QList<double> *proprio = nullptr);

// Milliseconds from the command to the moment cond holds, the event loop turning meanwhile (-1: not
// within a minute); cond reads pixels back with naTela where the figure is what the user sees.
double ateQue(const std::function<void()> &comando, const std::function<bool()> &cond);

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

// The plain Qt window each window figure is set beside: a QSqlQueryModel in a QTableView over the
// same file and query, read-only, with an optional label for a total read by a second query.
class JanelaQt
{
  public:
    explicit JanelaQt(const QString &path);
    ~JanelaQt();
    // Milliseconds from the window's creation (and the file's opening) to its rows on the screen.
    double abre(const QString &sql, const QString &totalSql = QString());
    // Milliseconds from a new query on the open window to its rows on the screen.
    double troca(const QString &sql, const QString &totalSql = QString());
    QTableView *grade() const { return m_grade; }
    QLabel *total() const { return m_total; }
    static bool disponivel(); // the Qt SQLite driver is installed

  private:
    void consulta(const QString &sql, const QString &totalSql);
    QString m_path, m_conexao;
    QSqlDatabase m_db;
    std::unique_ptr<QSqlQueryModel> m_modelo;
    std::unique_ptr<QWidget> m_janela; // owns the grid and the label
    QTableView *m_grade = nullptr;
    QLabel *m_total = nullptr;
};

// Median of the window's runs over the median of the plain Qt window's, printed against its target.
bool razao(const QString &what, const QList<double> &janela, const QList<double> &plano, double alvo);

} // namespace bench
