// The schema upgrade of "dados.mdb": a whole upgrade of an empty file and the idle re-run on a
// current one, against the sqlite3 shell running the equivalent plain DDL script.

#include "Bench.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/db/Database.h"
#include "platform/os/Os.h"
#include "shell/services/Tessar.h"
#include "data/AtzMDB_Vardo.h"
#include "data/frmAtzMdb.h"
#include "data/Esquema.h"

namespace
{

// The schema as SQLite's own DDL, without the dialect's catalogue, rules or triggers.
QString scriptEquivalente()
{
    // Matches a text type with its length, with or without one space before the bracket: both
    // "TEXT(50)" and "TEXT (50)". Being static, the pattern is compiled only once.
    static const QRegularExpression texto(QStringLiteral("^TEXT ?\\(\\d+\\)$"));
    // Reduces the dialect's column types to three storage types: "TEXT (60)" gives TEXT,
    // "CURRENCY" gives REAL, and whatever is not recognized falls through to INTEGER. A new
    // textual or fractional type therefore has to be added here.
    const auto tipo = [](const QString &t) {
        if (texto.match(t).hasMatch() || t == QLatin1String("MEMO") || t == QLatin1String("DATE"))
            return QStringLiteral("TEXT");
        if (t == QLatin1String("DOUBLE") || t == QLatin1String("CURRENCY")) return QStringLiteral("REAL");
        return QStringLiteral("INTEGER");
    };
    // The script never opens a transaction, so the shell commits each statement separately.
    QStringList s{QStringLiteral("PRAGMA journal_mode=DELETE;")};
    for (const data::Tabela &t : data::tabelas()) {
        QStringList colunas;
        for (const data::Coluna &c : t.colunas)
            colunas << QStringLiteral("\"%1\" %2").arg(c.nome, tipo(c.tipo));
        s << QStringLiteral("CREATE TABLE \"%1\" (%2);").arg(t.nome, colunas.join(QStringLiteral(", ")));
        // Index names share one namespace across a SQLite database, so the table's name is put in
        // front. Two tables may then both have an index of the same name.
        for (const data::Indice &i : t.indices)
            s << QStringLiteral("CREATE %1INDEX \"%2_%3\" ON \"%2\" (\"%4\");")
                     .arg(i.unico ? QStringLiteral("UNIQUE ") : QString(), t.nome, i.nome, i.coluna);
    }
    for (const data::Consulta &q : data::consultas())
        s << QStringLiteral("CREATE VIEW \"%1\" AS %2").arg(q.nome, q.sql);
    return s.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Leaves a file of zero bytes, which SQLite treats as a database without tables. The file is
// closed on return, before the upgrade opens it.
void arquivoVazio(const QString &caminho)
{
    QFile::remove(caminho);
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
}

bool run(const bench::Options &)
{
    QTemporaryDir pasta;
    Tessar::PastaDados = pasta.path();
    const QString dados = pasta.filePath(QStringLiteral("dados.mdb"));
    bool met = true;

    // What the user waits for at a first start: the upgrade window from its showing to its closing.
    const double vazio = bench::bestMs(3, [&] {
        arquivoVazio(dados);
        frmAtzMdb janela;
        // exec() returns only when the window closes, so the measured time spans the whole
        // upgrade. Emptying the file is also inside it.
        janela.exec();
    });
    met = bench::figure("upgrade of an empty dados.mdb in its window (212 steps)", vazio, "ms", 300) && met;
    const double semJanela = bench::bestMs(3, [&] {
        arquivoVazio(dados);
        AtzMDB_Vardo::AtualizaEstrutura();
    });
    bench::info("  the same upgrade without its window", QStringLiteral("%1 ms").arg(semJanela, 0, 'f', 1));
    // The file is deliberately not emptied here. The previous measurement left a complete schema
    // behind, and this one depends on that order.
    const double atual = bench::bestMs(3, [] { AtzMDB_Vardo::AtualizaEstrutura(); });
    met = bench::figure("re-run on a current dados.mdb", atual, "ms", 500) && met;
    // Checked after all the upgrades above, so a failure logged in any round counts, however fast
    // the round was.
    if (QFile::exists(pasta.filePath(QStringLiteral("err.log")))) {
        bench::info("the upgrade logged failures in err.log", "MISSED");
        met = false;
    }

    // Without the shell the comparison is skipped and the section's result stays as it was.
    if (const std::optional<QString> shell = os::findOnPath({QStringLiteral("sqlite3")})) {
        const QByteArray script = scriptEquivalente().toUtf8();
        const QString outro = pasta.filePath(QStringLiteral("sqlite.db"));
        bool ok = true;
        const double ms = bench::bestMs(3, [&] {
            QFile::remove(outro);
            QProcess p;
            p.start(*shell, {outro});
            p.write(script);
            // Closing the channel signals end of input. Without it the shell would wait for more
            // statements until the 30 s limit.
            p.closeWriteChannel();
            // The old value of ok comes last, so every process is still waited for while an
            // earlier failure is kept.
            ok = p.waitForFinished(30000) && p.exitCode() == 0 && ok;
        });
        bench::info(
            "sqlite3 shell running the equivalent DDL script",
            ok ? QStringLiteral("%1 ms (upgrade in its window is %2x)").arg(ms, 0, 'f', 1).arg(vazio / ms, 0, 'f', 1)
               : QStringLiteral("failed"));
    } else {
        bench::info("sqlite3 shell", "not installed; comparison skipped");
    }
    Tessar::PastaDados.clear();
    return met;
}

const bench::Register registro(QStringLiteral("data"), QStringLiteral("schema upgrade of dados.mdb"), run);

} // namespace
