// "&Liquidar Todos" of about 10,000 open cheques on a register of 1,000,000, timed as the user waits:
// the register window on the X screen, narrowed by the cheque filter to a stretch of base dates on the tab
// Todos; the question answered Yes, account "001" chosen, and the clock from OK in the chooser to
// the grid's first rows on the screen again after the commit (the writes, the list reread, its paint
// read back from the X server).
// Beside it, a plain SQLite program doing the same work in the same run: the same number of cheques
// of another stretch settled and credited with two prepared statements in one transaction, then the
// first screen of the same list read.

#include "Bench.h"
#include "Gerador.h"
#include "Tela.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <memory>

#include "platform/db/Database.h"
#include "platform/db/RecordsetModel.h"
#include "platform/os/Os.h"
#include "platform/widgets/MessageBox.h"
#include "shell/services/Acesso.h"
#include "shell/services/Tessar.h"
#include "cheques/frmChequesRecebidos.h"
#include "cheques/frmEscolhaConta.h"

namespace
{

using bench::check;
using bench::filho;

constexpr int Settled = 10000;
constexpr int Rounds = 3;
const QDate Today(2024, 3, 5);

// A stretch of base dates and the cheques the register lists in it that are not settled yet.
struct Trecho {
    QDate desde, ate;
    int abertos = 0;
};

QString iso(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

// The list's condition for a stretch, in SQLite's own SQL.
QString ondeTrecho(const Trecho &t)
{
    return QStringLiteral("CHEQUES_RECEBIDOS.DTBASE >= '%1' AND CHEQUES_RECEBIDOS.DTBASE <= '%2'")
        .arg(iso(t.desde), iso(t.ate));
}

// Consecutive stretches back from today, each the fewest whole days listing at least Settled cheques
// not settled (the register lists a cheque only with its client, and "&Liquidar Todos" leaves "LI"
// alone); every second one a tenth larger, so that the plain program finds as many as the window.
QList<Trecho> trechos(db::Database &db, int quantos)
{
    const db::Rows dias = db.select(QStringLiteral(
        "SELECT CHEQUES_RECEBIDOS.DTBASE AS DIA, COUNT(*) AS N FROM CHEQUES_RECEBIDOS INNER JOIN CLIENTES ON "
        "CHEQUES_RECEBIDOS.RESPONSAVEL = CLIENTES.CODIGO WHERE CHEQUES_RECEBIDOS.STATUS <> 'LI' "
        "GROUP BY CHEQUES_RECEBIDOS.DTBASE ORDER BY CHEQUES_RECEBIDOS.DTBASE DESC"));
    QList<Trecho> r;
    Trecho t;
    for (int i = 0; i < dias.count() && r.size() < quantos; ++i) {
        const QDate dia = dias.at(i, QStringLiteral("DIA")).toDate();
        if (t.abertos == 0) t.ate = dia;
        t.desde = dia;
        t.abertos += dias.at(i, QStringLiteral("N")).toInt();
        if (t.abertos >= (r.size() % 2 == 0 ? Settled : Settled + Settled / 10)) {
            r << t;
            t = {};
        }
    }
    return r;
}

// The same work as a plain program would write it: one transaction, two statements prepared once,
// then the first screen of the list read again. Milliseconds, or -1 when the stretch is short.
double plainSettle(const QString &path, const Trecho &trecho, int cheques)
{
    sqlite3 *h = nullptr;
    check(h, sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr), "open");
    struct Cheque {
        qint64 codigo;
        double valor;
        QByteArray cheque, sacado;
    };
    QList<Cheque> lista;
    sqlite3_stmt *s = nullptr;
    check(h,
          sqlite3_prepare_v2(
              h,
              ("SELECT CHEQUES_RECEBIDOS.CODIGO, CHEQUES_RECEBIDOS.VALOR, CHEQUES_RECEBIDOS.CHEQUE, "
               "CHEQUES_RECEBIDOS.SACADO FROM CHEQUES_RECEBIDOS INNER JOIN CLIENTES ON "
               "CHEQUES_RECEBIDOS.RESPONSAVEL = CLIENTES.CODIGO WHERE " +
               ondeTrecho(trecho) + " AND CHEQUES_RECEBIDOS.STATUS <> 'LI' ORDER BY CHEQUES_RECEBIDOS.CODIGO")
                  .toUtf8()
                  .constData(),
              -1, &s, nullptr),
          "prepare");
    while (sqlite3_step(s) == SQLITE_ROW && lista.size() < cheques)
        lista.append({sqlite3_column_int64(s, 0), sqlite3_column_double(s, 1),
                      QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 2))),
                      "SACADO : " + QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 3)))});
    sqlite3_finalize(s);
    if (lista.size() < cheques) {
        sqlite3_close(h);
        return -1;
    }
    const QString tela = bench::plainList(ondeTrecho(trecho), QStringLiteral("CHEQUES_RECEBIDOS.CODIGO"));

    QElapsedTimer t;
    t.start();
    sqlite3_stmt *upd = nullptr, *ins = nullptr;
    check(h, sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "begin");
    check(h,
          sqlite3_prepare_v2(h, "UPDATE CHEQUES_RECEBIDOS SET STATUS = 'LI' WHERE CODIGO = ?", -1, &upd,
                             nullptr),
          "prepare");
    check(
        h,
        sqlite3_prepare_v2(h,
                           "INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, LINK, VALOR, CHEQUE, DESCRICAO, DC) "
                           "VALUES ('001', ?, ?, ' ', ?, ?, ?, 'C')",
                           -1, &ins, nullptr),
        "prepare");
    for (const Cheque &c : lista) {
        const QDateTime agora = QDateTime::currentDateTime();
        bench::bindText(ins, 1, agora.date().toString(Qt::ISODate));
        bench::bindText(ins, 2, agora.time().toString(QStringLiteral("HH:mm:ss")));
        sqlite3_bind_double(ins, 3, c.valor);
        sqlite3_bind_text(ins, 4, c.cheque.constData(), int(c.cheque.size()), SQLITE_STATIC);
        sqlite3_bind_text(ins, 5, c.sacado.constData(), int(std::min<qsizetype>(c.sacado.size(), 50)),
                          SQLITE_STATIC);
        check(h, sqlite3_step(ins), "insert");
        sqlite3_reset(ins);
        sqlite3_bind_int64(upd, 1, c.codigo);
        check(h, sqlite3_step(upd), "update");
        sqlite3_reset(upd);
    }
    sqlite3_finalize(upd);
    sqlite3_finalize(ins);
    check(h, sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), "commit");
    bench::plainRead(h, tela);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(h);
    return ms;
}

// Answers the account chooser with account "001" once it is up, starting the clock as OK is clicked.
void escolheConta(QElapsedTimer *relogio, bool *ok)
{
    auto *espera = new QTimer;
    espera->setInterval(5);
    QObject::connect(espera, &QTimer::timeout, [espera, relogio, ok] {
        auto *d = qobject_cast<frmEscolhaConta *>(QApplication::activeModalWidget());
        if (!d) return;
        espera->stop();
        espera->deleteLater();
        auto *contas = filho<QComboBox>(d, "cboConta");
        for (int i = 0; i < contas->count(); ++i)
            if (contas->itemText(i).startsWith(QStringLiteral("001"))) contas->setCurrentIndex(i);
        relogio->start();
        *ok = true;
        filho<QPushButton>(d, "cmdOk")->click();
    });
    espera->start();
}

bool run(const bench::Options &options)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dados.mdb"));
    bench::geraRegistro(dir.path(), options.rows, Today);
    bool met = true;

    QList<Trecho> todos;
    {
        db::Database db = db::Database::open(path);
        db.execute(
            QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('001', 'CONTA MOVIMENTO')"));
        todos = trechos(db, 2 * Rounds);
    }
    if (todos.size() < 2 * Rounds) {
        bench::info(QStringLiteral("too few open cheques for %1 rounds").arg(Rounds),
                    QStringLiteral("MISSED"));
        return false;
    }

    Tessar::PastaDados = dir.path();
    Tessar::DefineObjAcesso(std::make_unique<bench::TodosOsDireitos>());
    os::setClock([] { return QDateTime(Today, QTime(10, 0)); });
    db::Database conferencia = db::Database::open(path);
    auto conta = [&](const QString &sql, const QVariantList &p = {}) {
        return conferencia.scalar(sql, p).toInt();
    };

    auto w = std::make_unique<frmChequesRecebidos>();
    w->show();
    auto *grade = filho<QTableView>(w.get(), "dgrCheques");
    auto *modelo = qobject_cast<db::RecordsetModel *>(grade->model());
    auto *abaAbertos = filho<QAbstractButton>(w.get(), "cmdAberto");
    auto *abaTodos = filho<QAbstractButton>(w.get(), "cmdTodos");
    auto *liquidarTodos = filho<QPushButton>(w.get(), "cmdBaixarTodos");
    bench::ate([&] { return !modelo->loading(); });

    QList<double> janela, handler, completa, plain;
    bool conferido = true;
    for (int r = 0; r < Rounds; ++r) {
        const Trecho &nosso = todos.at(2 * r), &outro = todos.at(2 * r + 1);
        // The cheque filter confirmed with the stretch's base dates, the list shown on Todos.
        Tessar::LimpaFiltro();
        Tessar::Filtro.Ativo = true;
        Tessar::Filtro.Desde2 = nosso.desde;
        Tessar::Filtro.Ate2 = nosso.ate;
        Tessar::OrigemDoFiltro = Tessar::OrigemFiltro::Cheques;
        abaAbertos->click();
        bench::ate([&] { return !modelo->loading(); });
        abaTodos->click();
        bench::ate([&] { return !modelo->loading(); });
        const int listados = modelo->rowCount();
        const QVariantList datas = {iso(nosso.desde), iso(nosso.ate)};
        const QString onde = QStringLiteral(
            " FROM CHEQUES_RECEBIDOS INNER JOIN CLIENTES ON CHEQUES_RECEBIDOS.RESPONSAVEL = CLIENTES.CODIGO "
            "WHERE CHEQUES_RECEBIDOS.DTBASE >= ? AND CHEQUES_RECEBIDOS.DTBASE <= ?");
        if (listados != conta("SELECT COUNT(*)" + onde, datas)) {
            bench::info(QStringLiteral("the window lists other rows than the stretch"),
                        QStringLiteral("MISSED"));
            return false;
        }
        const int creditosAntes =
            conta(QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO WHERE CONTA = '001'"));

        // The grid's first paint after OK with the reread list in the model.
        QElapsedTimer relogio;
        bool ok = false, releu = false;
        const QMetaObject::Connection c =
            QObject::connect(modelo, &QAbstractItemModel::modelReset, [&] { releu = releu || ok; });
        bench::Pintura p;
        p.alvo = grade->viewport();
        p.relogio = &relogio;
        p.pronto = [&] { return releu && modelo->rowCount() > 0; };
        grade->viewport()->installEventFilter(&p);
        ui::queueAnswers({ui::Answer::Yes});
        escolheConta(&relogio, &ok);
        liquidarTodos->click();
        handler << double(relogio.nsecsElapsed()) / 1e6;
        bench::ate([&] { return p.pintou; }, nullptr, 60000);
        grade->viewport()->removeEventFilter(&p);
        // The paint reached the screen: read back from the X server after the window's flush.
        double naTela = -1;
        if (p.pintou && bench::ate([&] { return bench::naTela(grade->viewport()); }, nullptr, 60000))
            naTela = double(relogio.nsecsElapsed()) / 1e6;
        bench::ate([&] { return !modelo->loading(); });
        completa << double(relogio.nsecsElapsed()) / 1e6;
        QObject::disconnect(c);
        ui::stopAnswering();
        janela << naTela;

        const int abertos = conta("SELECT COUNT(*)" + onde + " AND CHEQUES_RECEBIDOS.STATUS <> 'LI'", datas);
        const int creditos =
            conta(QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO WHERE CONTA = '001'")) - creditosAntes;
        if (!p.pintou || abertos != 0 || creditos != nosso.abertos || modelo->rowCount() != listados) {
            bench::info(QStringLiteral("round %1: cheques left open / credits written of %2")
                            .arg(r + 1)
                            .arg(nosso.abertos),
                        QStringLiteral("%1 / %2 MISSED").arg(abertos).arg(creditos));
            conferido = false;
        }
        plain << plainSettle(path, outro, nosso.abertos);
        bench::info(QStringLiteral("round %1: %2 cheques of %3 listed, base dates %4 to %5")
                        .arg(r + 1)
                        .arg(nosso.abertos)
                        .arg(listados)
                        .arg(nosso.desde.toString(QStringLiteral("dd/MM/yyyy")),
                             nosso.ate.toString(QStringLiteral("dd/MM/yyyy"))),
                    QString());
    }
    w.reset();
    Tessar::LimpaFiltro();

    bench::info(QStringLiteral("  window, OK to rows on the screen again (ms)"), bench::list(janela));
    bench::info(QStringLiteral("  of which the click's handler: writes, reread (ms)"), bench::list(handler));
    bench::info(QStringLiteral("  until every row of the list is in again (ms)"), bench::list(completa));
    bench::info(QStringLiteral("  plain SQLite: writes + first 25 rows of the list (ms)"),
                bench::list(plain));
    if (janela.contains(-1) || plain.contains(-1)) {
        bench::info(QStringLiteral("  the grid never painted, or a stretch was short"),
                    QStringLiteral("MISSED"));
        return false;
    }
    const double w50 = bench::median(janela), p50 = bench::median(plain);
    bench::info(QStringLiteral("  \"&Liquidar Todos\", OK to rows on the screen (median, ms)"),
                QString::number(w50, 'f', 1));
    met = bench::figure(QStringLiteral("  window over plain SQLite's same writes and re-read (medians)"),
                        w50 / p50, QStringLiteral("x"), 1.5) &&
          met;
    if (!conferido) met = false;
    return met;
}

const bench::Register
    section(QStringLiteral("liquidacao"),
            QStringLiteral("\"&Liquidar Todos\" of ~10,000 open cheques on 1,000,000, in the "
                           "register window"),
            run);

} // namespace
