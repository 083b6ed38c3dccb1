/*
 * Cuts one SELECT into the SQL pieces needed to read it by rowid: the key list, pages of rows for
 * given keys, key ranges with a count for a plain table, and two forms of search. The text is
 * split into tokens with their parenthesis depth, the clauses are located by token index, and the
 * pieces are then joined from stretches of the source text. Each piece gets the parameter values
 * whose markers it contains, in the same order. A SELECT whose rows cannot be tied to the rowid of
 * one stored table gives no plan.
 */
#include "RecordsetPlan.h"

#include <QLatin1String>
#include <QStringList>

#include <algorithm>

#include "platform/db/DbInternal.h"

namespace db::detail
{

// An opening and its closing parenthesis both carry the depth outside them. In "X IN (1, 2)" the
// words and both parentheses are at 0, while 1, the comma and 2 are at 1.
std::vector<ClauseToken> clauseTokens(const QString &s)
{
    std::vector<ClauseToken> out;
    int depth = 0;
    for (const Token &x : tokenize(s)) {
        if (!x.significant()) continue;
        ClauseToken t;
        t.start = x.begin;
        t.end = x.end;
        t.depth = depth;
        switch (x.type) {
        case Token::Word:
            t.kind = ClauseToken::Word;
            break;
        case Token::Bracket:
        case Token::DoubleQuoted:
            t.kind = ClauseToken::Name;
            break;
        case Token::String:
            t.kind = ClauseToken::String;
            break;
        case Token::Number:
            t.kind = ClauseToken::Number;
            break;
        case Token::Param:
            t.kind = ClauseToken::Param;
            break;
        case Token::Op:
            if (x.isOp("(")) {
                ++depth;
                t.kind = ClauseToken::Open;
            } else if (x.isOp(")")) {
                // Held at 0, so a stray closing parenthesis cannot push later clauses to a
                // negative depth.
                depth = std::max(0, depth - 1);
                t.depth = depth;
                t.kind = ClauseToken::Close;
            } else if (x.isOp(",")) {
                t.kind = ClauseToken::Comma;
            } else if (x.isOp(".")) {
                t.kind = ClauseToken::Dot;
            }
            break;
        default:
            break;
        }
        out.push_back(t);
    }
    return out;
}

QString unquoteName(const QString &name)
{
    // A lone quote character is both first and last, so it must not be taken for a quoted name.
    if (name.size() >= 2) {
        const QChar a = name.front(), b = name.back();
        if ((a == QLatin1Char('[') && b == QLatin1Char(']')) || (a == QLatin1Char('"') && b == a) ||
            (a == QLatin1Char('`') && b == a))
            return name.mid(1, name.size() - 2);
    }
    return name;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

namespace
{

// The planner's reading of one SELECT, in the steps planKeyset takes.
class Planner
{
  public:
    Planner(Connection &c, const QString &sql, const QVariantList &params)
        : m_conn(c), m_sql(sql), m_params(params), m_toks(clauseTokens(sql)), m_n(int(m_toks.size()))
    {
    }

    std::optional<KeysetPlan> run()
    {
        // The order matters: findClauses sets the bounds the others read, the select list gives
        // the aliases for the ORDER BY, and the base table gives the reference the key is built
        // on. The first refusal ends the planning.
        if (!findClauses() || !selectListAllowsKeyset() || !findBaseTable() || !readStoredName()) return {};
        readFromShape();
        buildKeys();
        buildPages();
        buildFinds();
        return m_plan;
    }

  private:
    using Tok = ClauseToken;

    QString text(int i) const { return m_sql.mid(m_toks[i].start, m_toks[i].end - m_toks[i].start); }
    QString span(int a, int b) const // tokens a..b-1
    {
        if (a >= b) return QString();
        return m_sql.mid(m_toks[a].start, m_toks[b - 1].end - m_toks[a].start);
    }
    bool word(int i, const char *w) const
    {
        // The range check lets callers look one token ahead at the end of the text. A quoted name
        // such as [FROM] is not a Word and never matches.
        return i >= 0 && i < m_n && m_toks[i].kind == Tok::Word && sameName(text(i), QLatin1String(w));
    }
    int paramsBefore(int a) const
    {
        int c = 0;
        for (int i = 0; i < a && i < m_n; ++i)
            if (m_toks[i].kind == Tok::Param) ++c;
        return c;
    }
    // Values for the markers in tokens a..b-1. In "SELECT ? FROM T WHERE X = ? AND Y = ?" a slice
    // starting at FROM skips the first value and takes the other two.
    QVariantList paramSlice(int a, int b) const
    {
        QVariantList out;
        int index = paramsBefore(a);
        for (int i = a; i < b; ++i)
            if (m_toks[i].kind == Tok::Param) {
                if (index < m_params.size()) out << m_params.at(index);
                ++index;
            }
        return out;
    }

    // FROM, WHERE and ORDER BY at the top level; false for what a keyset cannot page.
    bool findClauses()
    {
        if (m_n == 0 || !word(0, "SELECT")) return false;
        // The pieces drop and rearrange parts of the text, and values are matched to markers by
        // position alone, so only a bare "?" can be followed.
        for (const Tok &t : m_toks)
            if (t.kind == Tok::Param && t.end - t.start != 1) return false; // numbered or named parameters
        for (int i = 1; i < m_n; ++i) {
            // Words inside parentheses belong to sub-selects, which may group or limit as they
            // like.
            if (m_toks[i].depth != 0 || m_toks[i].kind != Tok::Word) continue;
            // A DISTINCT or grouped row can stand for several table rows, so it has no single
            // rowid.
            if (i == 1 && word(i, "DISTINCT")) return false;
            static const char *const stoppers[] = {"GROUP", "HAVING", "UNION",  "EXCEPT", "INTERSECT",
                                                   "LIMIT", "WINDOW", "OFFSET", "SELECT", "VALUES"};
            for (const char *w : stoppers)
                if (word(i, w)) return false;
            if (m_from < 0 && word(i, "FROM"))
                m_from = i;
            else if (m_from >= 0 && m_where < 0 && m_order < 0 && word(i, "WHERE"))
                m_where = i;
            else if (m_from >= 0 && m_order < 0 && word(i, "ORDER") && word(i + 1, "BY"))
                m_order = i;
        }
        // Both ends are exclusive and fall back to the next clause present, or to the end of the
        // tokens.
        m_fromEnd = m_where >= 0 ? m_where : (m_order >= 0 ? m_order : m_n);
        m_whereEnd = m_order >= 0 ? m_order : m_n;
        // At least one token must stand between SELECT and FROM.
        return m_from >= 2;
    }

    // No aggregate in the list; its aliases noted for the ORDER BY.
    bool selectListAllowsKeyset()
    {
        static const char *const aggregates[] = {"SUM",   "COUNT", "AVG",          "MIN",        "MAX",
                                                 "TOTAL", "FIRST", "LAST",         "STDEV",      "STDEVP",
                                                 "VAR",   "VARP",  "GROUP_CONCAT", "STRING_AGG", "OVER"};
        for (int i = 1; i < m_from; ++i) {
            if (m_toks[i].kind != Tok::Word) continue;
            // A name counts as an aggregate only when a parenthesis follows, so a column called
            // COUNT passes; OVER refuses by itself. Depth is not looked at, so an aggregate in a
            // sub-select of the list refuses too.
            for (const char *w : aggregates)
                if (word(i, w) && (word(i, "OVER") || (i + 1 < m_from && m_toks[i + 1].kind == Tok::Open)))
                    return false;
            if (m_toks[i].depth == 0 && word(i, "AS") && i + 1 < m_from) m_aliases << unquoteName(text(i + 1));
        }
        return true;
    }

    // The first item of FROM, with its alias: the base table.
    bool findBaseTable()
    {
        // Nested joins open with parentheses, as in "((A INNER JOIN B ...", and the base table is
        // the first name after them. A SELECT there is a derived table and is refused.
        int j = m_from + 1;
        while (j < m_n && m_toks[j].kind == Tok::Open)
            ++j;
        if (j >= m_n || (m_toks[j].kind != Tok::Word && m_toks[j].kind != Tok::Name) || word(j, "SELECT"))
            return false;
        const int nameStart = j;
        if (j + 2 < m_n && m_toks[j + 1].kind == Tok::Dot) j += 2; // schema.table
        m_table = unquoteName(text(j));
        QString alias;
        // Words that can follow a table name without being its alias.
        static const char *const joinWords[] = {"INNER", "LEFT",    "RIGHT",   "FULL",  "CROSS",
                                                "JOIN",  "NATURAL", "ON",      "USING", "WHERE",
                                                "ORDER", "OUTER",   "INDEXED", "NOT"};
        if (word(j + 1, "AS") && j + 2 < m_n) {
            alias = text(j + 2);
        } else if (j + 1 < m_n && (m_toks[j + 1].kind == Tok::Name || m_toks[j + 1].kind == Tok::Word)) {
            bool isJoinWord = false;
            for (const char *w : joinWords)
                if (word(j + 1, w)) isJoinWord = true;
            if (!isJoinWord) alias = text(j + 1);
        }
        // Once a table has an alias SQLite no longer accepts its own name as a qualifier, so the
        // alias wins. "FROM Clientes AS c" gives c; without an alias the text is taken as written,
        // with its quotes and schema.
        m_ref = alias.isEmpty() ? span(nameStart, j + 1) : alias;
        return true;
    }

    bool readStoredName()
    {
        // The match ignores case, and the plan keeps the name as the catalogue spells it.
        Statement st(m_conn, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                                            "COLLATE NOCASE"));
        st.bind({m_table});
        if (!st.step()) return false; // a view or something else: snapshot
        m_plan.baseTable = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)),
                                             sqlite3_column_bytes(st.get(), 0));
        return true;
    }

    // Joins, and whether the ORDER BY needs the select list (a column by number or by the list's alias).
    void readFromShape()
    {
        for (int i = m_from + 1; i < m_fromEnd; ++i)
            if (m_toks[i].depth == 0 && m_toks[i].kind == Tok::Comma) m_oldStyleJoin = true;
        // A marker in the select list also keeps the list in the key SQL, and buildKeys then binds
        // all the values.
        m_orderNeedsList = paramsBefore(m_from) > 0;
        for (int i = m_order + 2; m_order >= 0 && i < m_n; ++i) {
            if (m_toks[i].depth == 0 && m_toks[i].kind == Tok::Number &&
                (i == m_order + 2 || m_toks[i - 1].kind == Tok::Comma))
                m_orderNeedsList = true;
            if ((m_toks[i].kind == Tok::Word || m_toks[i].kind == Tok::Name) &&
                m_aliases.contains(unquoteName(text(i)), Qt::CaseInsensitive))
                m_orderNeedsList = true;
        }
        // True only for a bare table after FROM, since chunkSql adds its own WHERE and ORDER BY to
        // that text and binds nothing but its own three values.
        m_singleTable = m_where < 0 && m_order < 0 && !m_orderNeedsList;
        for (int i = m_from + 1; m_singleTable && i < m_n; ++i)
            if (m_toks[i].kind == Tok::Comma || m_toks[i].kind == Tok::Open || word(i, "JOIN") ||
                word(i, "ON") || m_toks[i].kind == Tok::Param)
                m_singleTable = false;
        m_list = span(1, m_from);
        m_plan.keyExpr = m_ref + QStringLiteral(".rowid");
    }

    void buildKeys()
    {
        const QString &key = m_plan.keyExpr;
        // "SELECT NOME FROM T WHERE UF = ?" becomes "SELECT T.rowid FROM T WHERE UF = ? ORDER BY
        // T.rowid".
        m_plan.keySql = QStringLiteral("SELECT ") + key;
        if (m_orderNeedsList) m_plan.keySql += QStringLiteral(", ") + m_list;
        m_plan.keySql += QLatin1Char(' ') + m_sql.mid(m_toks[m_from].start);
        // Without an order of its own a table reads in the order its rows were added.
        if (m_order < 0) m_plan.keySql += QStringLiteral(" ORDER BY ") + key;
        m_plan.keyParams = m_orderNeedsList ? m_params : paramSlice(m_from, m_n);
        if (!m_singleTable) return;
        const QString from = span(m_from, m_n);
        // Binds a lower key (excluded), an upper key (included) and a row limit. Passing the last
        // key read as the next lower one neither repeats nor skips a row.
        m_plan.chunkSql = QStringLiteral("SELECT ") + key + QLatin1Char(' ') + from + QStringLiteral(" WHERE ") +
                          key + QStringLiteral(" > ? AND ") + key + QStringLiteral(" <= ? ORDER BY ") + key +
                          QStringLiteral(" LIMIT ?");
        // One row with the count and the highest key, which is NULL for an empty table. As a
        // separate sub-select, max(rowid) is looked up at the table's end instead of by a scan.
        m_plan.countSql = QStringLiteral("SELECT (SELECT count(*) ") + from + QStringLiteral("), (SELECT max(") +
                          key + QStringLiteral(") ") + from + QLatin1Char(')');
    }

    void buildPages()
    {
        // The text stops after IN, for the list of keys to follow. It has no ORDER BY, so rows
        // need not come back in the order of the keys.
        m_plan.pageHead = QStringLiteral("SELECT ") + m_plan.keyExpr + QStringLiteral(", ") + m_list +
                          QLatin1Char(' ') + span(m_from, m_fromEnd) + QStringLiteral(" WHERE ");
        m_plan.pageParams = paramSlice(1, m_fromEnd);
        // The keys have already been through the WHERE, so it is left out, except with comma
        // joins: in "FROM A, B WHERE A.ID = B.ID" it holds the join condition, and without it each
        // row of A would pair with every row of B.
        if (m_oldStyleJoin && m_where >= 0) {
            // The parentheses keep an OR in the source's condition from splitting the AND that
            // follows.
            m_plan.pageHead += QLatin1Char('(') + span(m_where + 1, m_whereEnd) + QStringLiteral(") AND ");
            m_plan.pageParams += paramSlice(m_where + 1, m_whereEnd);
        }
        m_plan.pageHead += m_plan.keyExpr + QStringLiteral(" IN ");
    }

    void buildFinds()
    {
        // The source becomes a sub-select, so a condition put after the final WHERE can name the
        // columns and aliases of the list; __rs_key carries the rowid out. The ORDER BY is left
        // out.
        m_plan.findHead = QStringLiteral("SELECT __rs_key FROM (SELECT ") + m_plan.keyExpr +
                          QStringLiteral(" AS __rs_key, ") + m_list + QLatin1Char(' ') + span(m_from, m_whereEnd) +
                          QStringLiteral(") WHERE ");
        m_plan.findParams = paramSlice(1, m_whereEnd);
        // Here the condition joins the source's own WHERE and the list is gone, so the values of
        // the list's markers are left out too.
        m_plan.innerFindHead = QStringLiteral("SELECT ") + m_plan.keyExpr + QLatin1Char(' ') +
                               span(m_from, m_fromEnd) + QStringLiteral(" WHERE ");
        m_plan.innerFindParams = paramSlice(m_from, m_fromEnd);
        if (m_where >= 0) {
            m_plan.innerFindHead += QLatin1Char('(') + span(m_where + 1, m_whereEnd) + QStringLiteral(") AND ");
            m_plan.innerFindParams += paramSlice(m_where + 1, m_whereEnd);
        }
    }

    Connection &m_conn;
    const QString &m_sql;
    const QVariantList &m_params;
    const std::vector<ClauseToken> m_toks;
    // Initialised from m_toks, so it must stay declared after it.
    const int m_n;
    // Token indexes; -1 means the clause is absent.
    int m_from = -1, m_where = -1, m_order = -1, m_fromEnd = 0, m_whereEnd = 0;
    QStringList m_aliases;
    QString m_table, m_ref, m_list;
    bool m_oldStyleJoin = false, m_orderNeedsList = false, m_singleTable = false;
    KeysetPlan m_plan;
};

} // namespace

// The planner holds references to sql and params, so it must not outlive this call; an empty
// result means no keyset can be used for the SELECT.
std::optional<KeysetPlan> planKeyset(Connection &c, const QString &sql, const QVariantList &params)
{
    return Planner(c, sql, params).run();
}

} // namespace db::detail
