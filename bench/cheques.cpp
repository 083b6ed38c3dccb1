// The cheque register window on 1,000,000 cheques, timed as the user meets it: from the command
// (opening the window, a tab, an order, "&Novo") to the grid's rows painted, offscreen, against a
// plain SQLite program reading the first screen of the same list (and the sqlite3 shell) in the
// same run.

#include "Bench.h"
#include "Gerador.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "platform/access/ControleAcesso.h"
#include "platform/db/Database.h"
#include "platform/db/RecordsetModel.h"
#include "platform/os/Os.h"
#include "shell/services/Acesso.h"
#include "shell/services/Tessar.h"
#include "cheques/frmChequesRecebidos.h"

namespace
{

using bench::bindText;
using bench::check;

constexpr int ScreenRows = 25; // the rows the register's grid shows at once
const QDate Today(2024, 3, 5);

// The sqlite3 shell running SQL on the file, its output thrown away; milliseconds, or -1.
double shellMs(const QString &shell, const QString &path, const QString &sql)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(shell, {"-readonly", path, sql});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}


// Every right granted: the benchmark times the commands, not the log-on.
struct TodosOsDireitos : useraccess::ControleAcesso {
    bool TemPermissao(const QString &, const QString &) override { return true; }
};

const QString Columns =
    "CHEQUES_RECEBIDOS.RESPONSAVEL, CLIENTES.NOME, CHEQUES_RECEBIDOS.CPF, CHEQUES_RECEBIDOS.SACADO, "
    "CHEQUES_RECEBIDOS.BANCO, CHEQUES_RECEBIDOS.AGENCIA, CHEQUES_RECEBIDOS.CONTA, CHEQUES_RECEBIDOS.CHEQUE, "
    "CHEQUES_RECEBIDOS.DTBASE, CHEQUES_RECEBIDOS.VENCIMENTO, CHEQUES_RECEBIDOS.VENC_REAL, "
    "CHEQUES_RECEBIDOS.VALOR, CHEQUES_RECEBIDOS.LIQUIDO, CHEQUES_RECEBIDOS.STATUS, "
    "CHEQUES_RECEBIDOS.OBSERVACAO, CHEQUES_RECEBIDOS.CODIGO";

// The register's list in SQLite's own SQL, first screen only.
QString plainList(const QString &where, const QString &order)
{
    return "SELECT " + Columns +
           " FROM CHEQUES_RECEBIDOS INNER JOIN CLIENTES ON CHEQUES_RECEBIDOS.RESPONSAVEL = CLIENTES.CODIGO" +
           (where.isEmpty() ? QString() : " WHERE " + where) + " ORDER BY " + order + " LIMIT " +
           QString::number(ScreenRows);
}

// A plain SQLite program: opens the file, reads every column of the statement's rows as text, closes.
double plainMs(const QString &path, const QString &sql)
{
    QElapsedTimer t;
    t.start();
    sqlite3 *h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    check(h, sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &s, nullptr), "prepare");
    int cells = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            if (sqlite3_column_text(s, i)) ++cells;
    sqlite3_finalize(s);
    sqlite3_close(h);
    Q_UNUSED(cells);
    return double(t.nsecsElapsed()) / 1e6;
}

double median(QList<double> v)
{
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

// Tells when a widget paints with `pronto` holding.
class Pintura : public QObject
{
  public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o == alvo && !pintou && (!pronto || pronto())) {
            pintou = true;
            // When it paints: the same turn of the event loop may go on to other events.
            ms = double(relogio->nsecsElapsed()) / 1e6;
        }
        return false;
    }
    QObject *alvo = nullptr;
    std::function<bool()> pronto;
    const QElapsedTimer *relogio = nullptr;
    bool pintou = false;
    double ms = -1;
};

QList<double> g_proprio; // of each command timed, the part before the event loop turns again

// Milliseconds from the command to the first paint of the widget it leaves on screen (-1: none).
double ateAPintura(const std::function<void()> &comando, const std::function<QWidget *()> &alvo,
                   std::function<bool()> pronto)
{
    Pintura p;
    p.pronto = std::move(pronto);
    QElapsedTimer t;
    p.relogio = &t;
    t.start();
    comando();
    g_proprio << double(t.nsecsElapsed()) / 1e6;
    QWidget *a = alvo();
    p.alvo = a;
    a->installEventFilter(&p);
    while (!p.pintou && t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    a->removeEventFilter(&p);
    return p.ms;
}

// Turns the event loop until cond holds; the longest time the loop went without turning is put in pausa.
bool ate(const std::function<bool()> &cond, double *pausa = nullptr, int limite = 120000)
{
    QElapsedTimer t, volta;
    t.start();
    volta.start();
    double maior = 0;
    while (!cond() && t.elapsed() < limite) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        maior = std::max(maior, double(volta.nsecsElapsed()) / 1e6);
        volta.restart();
    }
    if (pausa) *pausa = maior;
    return cond();
}

template <typename T> T *filho(QWidget *w, const char *nome)
{
    T *c = w->findChild<T *>(QString::fromLatin1(nome));
    if (!c) {
        std::fprintf(stderr, "no widget %s\n", nome);
        std::exit(3);
    }
    return c;
}

bool run(const bench::Options &options)
{
    bool met = true;
    QTemporaryDir dir;
    const QString path = dir.filePath("dados.mdb");
    QElapsedTimer t;
    t.start();
    bench::geraRegistro(dir.path(), options.rows, Today);
    bench::info(QString("generated %1 cheques on the real schema").arg(options.rows),
                QString("%1 s, %2 MB file")
                    .arg(double(t.elapsed()) / 1000.0, 0, 'f', 1)
                    .arg(double(QFileInfo(path).size()) / 1048576.0, 0, 'f', 0));
    const QString shell = QStandardPaths::findExecutable("sqlite3");

    Tessar::PastaDados = dir.path();
    Tessar::DefineObjAcesso(std::make_unique<TodosOsDireitos>());
    os::setClock([] { return QDateTime(Today, QTime(10, 0)); });

    // The window against the plain program, in turns, so that both meet the same caches.
    auto compara = [&](const QString &what, const QList<double> &window, const QString &sql, double limit) {
        QList<double> plain;
        for (int i = 0; i < 3; ++i)
            plain << plainMs(path, sql);
        bench::info("  window, command to rows painted (ms)", list(window));
        bench::info("  of which the command itself, before the paint (ms)", list(g_proprio));
        g_proprio.clear();
        bench::info("  plain SQLite, open + first 25 rows (ms)", list(plain));
        if (!shell.isEmpty())
            bench::info("  sqlite3 shell, first 25 rows (ms)", QString::number(shellMs(shell, path, sql), 'f', 1));
        const double w = median(window), p = median(plain);
        if (w < 0 || window.contains(-1)) {
            bench::info("  the grid never painted its rows", "MISSED");
            return false;
        }
        bool ok = bench::figure("  window over plain SQLite (medians)", w / p, "x", 2.0);
        if (limit > 0) ok = bench::figure("  " + what + ": first rows painted (median)", w, "ms", limit) && ok;
        return ok;
    };

    std::unique_ptr<frmChequesRecebidos> w;
    db::RecordsetModel *modelo = nullptr;
    QLabel *total = nullptr;
    auto viewport = [&]() -> QWidget * { return filho<QTableView>(w.get(), "dgrCheques")->viewport(); };
    auto comLinhas = [&] { return modelo->rowCount() > 0; };
    // The rest of the work the user does not see first: the key list and the total.
    auto assentada = [&] { return !modelo->loading() && !total->text().trimmed().isEmpty(); };

    bench::info("open the register: tab Abertos, order of entry", "");
    QList<double> abrir, completa;
    double pausa = 0, maiorPausa = 0;
    for (int i = 0; i < 3; ++i) {
        w.reset();
        QElapsedTimer desde;
        desde.start();
        abrir << ateAPintura(
            [&] {
                w = std::make_unique<frmChequesRecebidos>();
                modelo = qobject_cast<db::RecordsetModel *>(filho<QTableView>(w.get(), "dgrCheques")->model());
                total = filho<QLabel>(w.get(), "lblTotal");
                w->show();
            },
            viewport, comLinhas);
        ate(assentada, &pausa);
        maiorPausa = std::max(maiorPausa, pausa);
        completa << double(desde.nsecsElapsed()) / 1e6;
    }
    bench::info("  rows listed, total", QString("%1, %2").arg(modelo->rowCount()).arg(total->text()));
    met = compara("open", abrir,
                  plainList("CHEQUES_RECEBIDOS.STATUS = 'AB'", "CHEQUES_RECEBIDOS.CODIGO"), 250) && met;
    bench::info("  until every row and the total are in (ms)", list(completa));
    met = bench::figure("  longest the window stops meanwhile", maiorPausa, "ms", 100) && met;

    auto clica = [](QAbstractButton *b) { return [b] { b->click(); }; };
    auto *abaAbertos = filho<QAbstractButton>(w.get(), "cmdAberto");
    auto *abaTodos = filho<QAbstractButton>(w.get(), "cmdTodos");
    auto *optCli = filho<QRadioButton>(w.get(), "optCli");
    auto *optValor = filho<QRadioButton>(w.get(), "optValor");

    bench::info("tab change: Abertos to Todos, order of entry", "");
    QList<double> aba;
    maiorPausa = 0;
    for (int i = 0; i < 3; ++i) {
        abaAbertos->click();
        ate(assentada);
        aba << ateAPintura(clica(abaTodos), viewport, comLinhas);
        ate(assentada, &pausa);
        maiorPausa = std::max(maiorPausa, pausa);
    }
    bench::info("  rows listed, total", QString("%1, %2").arg(modelo->rowCount()).arg(total->text()));
    met = compara("tab", aba, plainList("", "CHEQUES_RECEBIDOS.CODIGO"), 0) && met;
    met = bench::figure("  longest the window stops until all is in", maiorPausa, "ms", 100) && met;

    bench::info("order change: Todos, by value", "");
    QList<double> ordem;
    maiorPausa = 0;
    for (int i = 0; i < 3; ++i) {
        optCli->setChecked(true);
        ate(assentada);
        ordem << ateAPintura([&] { optValor->setChecked(true); }, viewport, comLinhas);
        ate(assentada, &pausa);
        maiorPausa = std::max(maiorPausa, pausa);
    }
    met = compara("order", ordem, plainList("", "CHEQUES_RECEBIDOS.VALOR"), 0) && met;
    met = bench::figure("  longest the window stops until all is in", maiorPausa, "ms", 100) && met;

    // "&Novo" on its first use in the window: the entry face painted with the focus in its first box,
    // then the bank, branch and account lists, which come without stopping the window.
    bench::info("\"&Novo\": the entry face, then its lists", "");
    auto *entrada = filho<QFrame>(w.get(), "frEditCheque");
    auto *cliente = filho<QWidget>(w.get(), "txtCliente");
    const std::array<QComboBox *, 3> combos = {filho<QComboBox>(w.get(), "cboBanco"),
                                               filho<QComboBox>(w.get(), "cboAgencia"),
                                               filho<QComboBox>(w.get(), "cboConta")};
    QElapsedTimer desde;
    desde.start();
    const double novo = ateAPintura(clica(filho<QAbstractButton>(w.get(), "cmdNovo")), [&] { return entrada; },
                                    [&] { return cliente->hasFocus(); });
    ate([&] { return std::all_of(combos.begin(), combos.end(), [](QComboBox *c) { return c->count() > 0; }); },
        &pausa);
    const double listas = double(desde.nsecsElapsed()) / 1e6;
    met = bench::figure("  entry face usable", novo, "ms", 200) && met;
    bench::info("  lists complete (ms), items",
                QString("%1, %2 / %3 / %4")
                    .arg(listas, 0, 'f', 1)
                    .arg(combos[0]->count())
                    .arg(combos[1]->count())
                    .arg(combos[2]->count()));
    met = bench::figure("  longest the window stops meanwhile", pausa, "ms", 100) && met;
    double plainListas = 0;
    for (const char *c : {"BANCO", "AGENCIA", "CONTA"})
        plainListas += plainMs(path, QString("SELECT %1 FROM CHEQUES_RECEBIDOS WHERE %1 IS NOT NULL GROUP BY %1 "
                                             "ORDER BY %1")
                                         .arg(c));
    bench::info("  plain SQLite, the three lists one after another (ms)", QString::number(plainListas, 'f', 1));

    w.reset();
    met = bench::figure("peak memory", bench::peakMemoryMb(), "MB", 250) && met;
    return met;
}

bench::Register section("cheques", "cheque register window on 1,000,000 cheques: open, tab, order, \"&Novo\"",
                        run);

} // namespace
