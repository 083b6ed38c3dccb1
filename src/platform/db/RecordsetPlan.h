#pragma once

// How a record set reads an updatable source: the statements of a keyset, planned from the
// translated SELECT. For the record set only.

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace db
{
class Connection;
}

namespace db::detail
{

// A token of SQLite's SQL text as the planner reads the clauses, with the parentheses around it.
struct ClauseToken {
    enum Kind { Word, Name, String, Number, Param, Open, Close, Comma, Dot, Other } kind = Other;
    int start = 0;
    int end = 0;
    int depth = 0;
};
std::vector<ClauseToken> clauseTokens(const QString &sql);

QString unquoteName(const QString &name);
bool sameName(const QString &a, const QString &b);

// The statements of a keyset over the base table: its keys in the source's order, a page of rows
// by key, and a find within the set. A plain table in the order its rows were added also reads
// its keys a chunk at a time (chunkSql and countSql not empty, with no parameters of the source).
// A snapshot's temporary table is read through the same statements, with no base table.
struct KeysetPlan {
    QString baseTable; // stored spelling
    QString keyExpr;
    QString keySql, chunkSql, countSql, pageHead, findHead, innerFindHead;
    QVariantList keyParams, pageParams, findParams, innerFindParams;
};
// nullopt when the source is not updatable (DISTINCT, GROUP BY, aggregates, compound parts, a view
// first in FROM, numbered parameters): it is then read as a snapshot.
std::optional<KeysetPlan> planKeyset(Connection &c, const QString &sql, const QVariantList &params);

} // namespace db::detail
