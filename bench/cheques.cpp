// The cheque register window on 1,000,000 cheques and 100,000 clients, timed as the user meets it:
// from the command (opening the window, a tab, an order, "&Novo") to the grid's rows on the screen,
// against a plain Qt window (QSqlQueryModel in a QTableView) on the same file and list, and a plain
// SQLite program reading its first screen, in the same run.

#include "Bench.h"
#include "Gerador.h"
#include "Tela.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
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

#include "platform/db/Database.h"
#include "platform/db/RecordsetModel.h"
#include "platform/os/Os.h"
#include "shell/services/Acesso.h"
#include "shell/services/Tessar.h"
#include "cheques/frmChequesRecebidos.h"

namespace
{

using bench::ate;
using bench::filho;
using bench::list;
using bench::median;
using bench::plainList;
using bench::plainMs;

// Used both to date the generated cheques and as the window's clock, so the list does not change
// with the day of the run.
const QDate Today(2024, 3, 5);

// The sqlite3 shell running SQL on the file, its output thrown away; milliseconds, or -1.
double shellMs(const QString &shell, const QString &path, const QString &sql)
{
    // A single run, including the start of the process; its figure is shown for information and
    // decides no target.
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(shell, {"-readonly", path, sql});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        // Only standard output is thrown away, so the shell's own message can still be read here.
        std::fprintf(stderr, "sqlite3: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// ateAPintura appends to it and compara prints and empties it, so each group of timed commands has
// to be followed by its compara before the next group starts.
QList<double> g_proprio; // of each command timed, the part before the event loop turns again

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
    Tessar::DefineObjAcesso(std::make_unique<bench::TodosOsDireitos>());
    os::setClock([] { return QDateTime(Today, QTime(10, 0)); });

    // The window against the plain Qt window on the same file and query (its target) and against a
    // plain SQLite program reading the first screen (for reference), in turns, so that all meet the
    // same caches.
    auto compara = [&](const QString &what, const QList<double> &window, const QList<double> &qt,
                       const QString &sql, double limit) {
        QList<double> plain;
        for (int i = 0; i < 3; ++i)
            plain << plainMs(path, sql);
        bench::info("  of which the command itself, before the paint (ms)", list(g_proprio));
        g_proprio.clear();
        bench::info("  plain SQLite, open + first 25 rows (ms)", list(plain));
        if (!shell.isEmpty())
            bench::info("  sqlite3 shell, first 25 rows (ms)", QString::number(shellMs(shell, path, sql), 'f', 1));
        bool ok = bench::razao(what, window, qt, 2.0);
        if (window.contains(-1)) return false;
        if (limit > 0) ok = bench::figure("  " + what + ": first rows on the screen (median)", median(window), "ms", limit) && ok;
        return ok;
    };
    if (!bench::JanelaQt::disponivel()) {
        bench::info("the plain Qt window needs Qt's SQLite driver (Debian libqt6sql6-sqlite)", "MISSED");
        return false;
    }
    // The plain Qt window first, closed before the register opens: the register locks the file.
    const QString listaAbertos = plainList("CHEQUES_RECEBIDOS.STATUS = 'AB'", "CHEQUES_RECEBIDOS.CODIGO", false);
    const QString listaTodos = plainList("", "CHEQUES_RECEBIDOS.CODIGO", false);
    QList<double> qtAbrir, qtAba, qtOrdem;
    {
        bench::JanelaQt qt(path);
        for (int i = 0; i < 3; ++i)
            qtAbrir << qt.abre(listaAbertos);
        for (int i = 0; i < 3; ++i) {
            qt.troca(listaAbertos);
            qtAba << qt.troca(listaTodos);
        }
        for (int i = 0; i < 3; ++i) {
            qt.troca(listaTodos);
            qtOrdem << qt.troca(plainList("", "CHEQUES_RECEBIDOS.VALOR", false));
        }
    }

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
        abrir << bench::ateAPintura(
            [&] {
                w = std::make_unique<frmChequesRecebidos>();
                modelo = qobject_cast<db::RecordsetModel *>(filho<QTableView>(w.get(), "dgrCheques")->model());
                total = filho<QLabel>(w.get(), "lblTotal");
                w->show();
            },
            viewport, comLinhas, &g_proprio);
        ate(assentada, &pausa);
        maiorPausa = std::max(maiorPausa, pausa);
        completa << double(desde.nsecsElapsed()) / 1e6;
    }
    bench::info("  rows listed, total", QString("%1, %2").arg(modelo->rowCount()).arg(total->text()));
    met = compara("open", abrir, qtAbrir, plainList("CHEQUES_RECEBIDOS.STATUS = 'AB'", "CHEQUES_RECEBIDOS.CODIGO"),
                  250) && met;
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
        aba << bench::ateAPintura(clica(abaTodos), viewport, comLinhas, &g_proprio);
        ate(assentada, &pausa);
        maiorPausa = std::max(maiorPausa, pausa);
    }
    bench::info("  rows listed, total", QString("%1, %2").arg(modelo->rowCount()).arg(total->text()));
    met = compara("tab", aba, qtAba, plainList("", "CHEQUES_RECEBIDOS.CODIGO"), 0) && met;
    met = bench::figure("  longest the window stops until all is in", maiorPausa, "ms", 100) && met;

    bench::info("order change: Todos, by value", "");
    QList<double> ordem;
    maiorPausa = 0;
    for (int i = 0; i < 3; ++i) {
        optCli->setChecked(true);
        ate(assentada);
        ordem << bench::ateAPintura([&] { optValor->setChecked(true); }, viewport, comLinhas, &g_proprio);
        ate(assentada, &pausa);
        maiorPausa = std::max(maiorPausa, pausa);
    }
    met = compara("order", ordem, qtOrdem, plainList("", "CHEQUES_RECEBIDOS.VALOR"), 0) && met;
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
    const double novo = bench::ateAPintura(clica(filho<QAbstractButton>(w.get(), "cmdNovo")), [&] { return entrada; },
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

bench::Register section("cheques", "cheque register window on 1,000,000 cheques and 100,000 clients: open, tab, order, \"&Novo\"",
                        run);

} // namespace
