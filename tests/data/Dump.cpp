/*
 * Writes the structure of a database as text in one layout, from either an open file's catalogue
 * or the schema's definition. Both routes share the line formatters and sort tables, indexes and
 * queries by name, so equal structures give equal strings. Columns keep their own order, because
 * that order is part of what is compared. The stored dump is read as a third text for the same
 * comparison.
 */
#include "Dump.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

#include "TempFolder.h"
#include "platform/db/Database.h"
#include "data/Esquema.h"

namespace
{

// A column that is not text has no zero-length rule and gets a dash, whatever aceita holds.
QString regraVazio(bool texto, bool aceita)
{
    if (!texto) return QStringLiteral("-");
    return aceita ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString linhaColuna(int n, const QString &nome, const QString &tipo, int largura, const QString &vazio)
{
    return QStringLiteral("  COLUMN %1 %2 | %3 | %4 | %5").arg(n).arg(nome, tipo).arg(largura).arg(vazio);
}

QString linhaIndice(const QString &nome, const QStringList &colunas, bool unico, bool semNulo)
{
    return QStringLiteral("  INDEX %1 (%2) %3 %4")
        .arg(nome, colunas.join(QStringLiteral(", ")),
             unico ? QStringLiteral("UNIQUE") : QStringLiteral("NOT UNIQUE"),
             semNulo ? QStringLiteral("DISALLOW NULL") : QStringLiteral("ALLOW NULL"));
}

} // namespace

QString dumpCatalogo(db::Database &d)
{
    QStringList out;
    QList<db::TableInfo> tabelas = d.tables();
    std::sort(tabelas.begin(), tabelas.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    for (const db::TableInfo &t : tabelas) {
        if (t.system) continue;
        out << QStringLiteral("TABLE ") + t.name;
        int n = 0;
        for (const db::FieldInfo &f : d.fields(t.name))
            out << linhaColuna(++n, f.name, f.typeText, f.size, regraVazio(f.isText(), f.allowZeroLength));
        QList<db::IndexInfo> indices = d.indexes(t.name);
        std::sort(indices.begin(), indices.end(),
                  [](const auto &a, const auto &b) { return a.name < b.name; });
        for (const db::IndexInfo &i : indices)
            out << linhaIndice(i.name, i.columns, i.unique, i.disallowNull);
    }
    QList<db::QueryInfo> consultas = d.queries();
    std::sort(consultas.begin(), consultas.end(),
              [](const auto &a, const auto &b) { return a.name < b.name; });
    for (const db::QueryInfo &q : consultas)
        out << QStringLiteral("QUERY ") + q.name << QStringLiteral("  ") + q.sql;
    // The closing line feed belongs to the compared text, so the stored dump has to end with one
    // too.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString dumpEsquema()
{
    static const QRegularExpression largura(QStringLiteral("^TEXT \\((\\d+)\\)$"));
    QStringList out;
    QList<data::Tabela> tabelas = data::tabelas();
    std::sort(tabelas.begin(), tabelas.end(), [](const auto &a, const auto &b) { return a.nome < b.nome; });
    for (const data::Tabela &t : tabelas) {
        out << QStringLiteral("TABLE ") + t.nome;
        int n = 0;
        for (const data::Coluna &c : t.colunas) {
            // The width is taken from the type text: TEXT (60) gives 60, and a type that does not
            // match the whole pattern gives 0.
            const QRegularExpressionMatch m = largura.match(c.tipo);
            out << linhaColuna(
                ++n, c.nome, c.tipo, m.hasMatch() ? m.captured(1).toInt() : 0,
                regraVazio(c.vazio != data::Vazio::NaoSeAplica, c.vazio == data::Vazio::Aceita));
        }
        QList<data::Indice> indices = t.indices;
        std::sort(indices.begin(), indices.end(),
                  [](const auto &a, const auto &b) { return a.nome < b.nome; });
        // An index in the definition has a single column, and its Null rule is written as DISALLOW
        // NULL throughout; the catalogue must report the same for the texts to agree.
        for (const data::Indice &i : indices)
            out << linhaIndice(i.nome, {i.coluna}, i.unico, true);
    }
    QList<data::Consulta> consultas = data::consultas();
    std::sort(consultas.begin(), consultas.end(),
              [](const auto &a, const auto &b) { return a.nome < b.nome; });
    for (const data::Consulta &q : consultas)
        out << QStringLiteral("QUERY ") + q.nome << QStringLiteral("  ") + q.sql;
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString dumpGuardado()
{
    QFile f(sourceDir() + QStringLiteral("/tests/data/schema.dump"));
    // A file that cannot be opened yields this sentence, so the failed comparison shows the cause.
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("(tests/data/schema.dump não encontrado)");
    return QString::fromUtf8(f.readAll());
}
