// The engine's SQL dialect turned into SQLite's: one translator for every statement of the layer.

#include "platform/db/DbInternal.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace db
{

ColumnKind kindOfTypeText(const QString &typeText)
{
    const auto t = detail::parseTypeText(typeText);
    return t ? t->kind : ColumnKind::Other;
}

bool FieldInfo::isText() const
{
    const ColumnKind k = kind != ColumnKind::Other ? kind : kindOfTypeText(typeText);
    return k == ColumnKind::Text || k == ColumnKind::Memo;
}

QString quote(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString translateSql(const QString &dialectSql)
{
    return detail::translate(dialectSql, nullptr);
}

namespace detail
{

QString fold(const QString &name)
{
    return name.toUpper();
}

QString quoteIdent(const QString &name)
{
    QString t = name;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString sqlString(const QString &text)
{
    return quote(text);
}

// ---- type texts ----------------------------------------------------------------------------

std::optional<ColumnType> parseTypeText(const QString &typeText)
{
    static const QRegularExpression re(QStringLiteral("^([A-Z][A-Z0-9_ ]*?)\\s*(?:\\(\\s*(\\d+)\\s*\\))?$"));
    const QString t = typeText.trimmed().toUpper();
    const auto m = re.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const QString base = m.captured(1).simplified();
    const bool hasSize = !m.captured(2).isEmpty();
    const int size = hasSize ? m.captured(2).toInt() : 0;
    ColumnType c;
    auto is = [&](std::initializer_list<const char *> words) {
        for (const char *w : words)
            if (base == QLatin1String(w)) return true;
        return false;
    };
    if (is({"TEXT", "CHAR", "VARCHAR", "STRING", "ALPHANUMERIC", "CHARACTER", "NVARCHAR"})) {
        // A text with no width is the dialect's widest short text.
        c.width = hasSize ? size : 255;
        if (c.width < 1 || c.width > 255) return std::nullopt;
        c.kind = ColumnKind::Text;
        c.declared = QStringLiteral("TEXT(%1)").arg(c.width);
        return c;
    }
    if (hasSize && !is({"BINARY", "VARBINARY"})) return std::nullopt;
    if (is({"MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "NTEXT"})) {
        c.kind = ColumnKind::Memo;
        c.declared = QStringLiteral("MEMO TEXT");
    } else if (is({"LONG", "INTEGER", "INT", "INTEGER4", "SHORT", "SMALLINT", "INTEGER2", "BYTE",
                   "INTEGER1"})) {
        c.kind = ColumnKind::Integer;
        c.declared =
            base == QLatin1String("INTEGER") ? QStringLiteral("INTEGER") : base + QStringLiteral(" INTEGER");
    } else if (is({"DOUBLE", "FLOAT", "FLOAT8", "NUMBER", "NUMERIC", "SINGLE", "REAL", "FLOAT4", "IEEEDOUBLE",
                   "IEEESINGLE"})) {
        c.kind = ColumnKind::Double;
        c.declared = QStringLiteral("DOUBLE");
    } else if (is({"CURRENCY", "MONEY"})) {
        c.kind = ColumnKind::Currency;
        c.declared = QStringLiteral("CURRENCY REAL");
    } else if (is({"DATE", "DATETIME", "TIME", "TIMESTAMP"})) {
        c.kind = ColumnKind::Date;
        c.declared = QStringLiteral("DATE TEXT");
    } else if (is({"LOGICAL", "BIT", "YESNO", "BOOLEAN", "LOGICAL1"})) {
        c.kind = ColumnKind::Logical;
        c.declared = QStringLiteral("LOGICAL INTEGER");
    } else if (is({"LONG BINARY", "LONGBINARY", "GENERAL", "OLEOBJECT", "IMAGE", "BINARY", "VARBINARY"})) {
        c.kind = ColumnKind::Binary;
        c.declared = QStringLiteral("LONG BINARY BLOB");
    } else {
        return std::nullopt;
    }
    return c;
}

ColumnKind kindOfDeclared(const char *declared)
{
    if (!declared || !*declared) return ColumnKind::Other;
    // The declared types this layer writes begin with the kind's word; others follow SQLite's affinity.
    char buf[24];
    int n = 0;
    for (; declared[n] && n < 23; ++n)
        buf[n] = char(toupper(uchar(declared[n])));
    buf[n] = 0;
    auto starts = [&](const char *w) { return strncmp(buf, w, strlen(w)) == 0; };
    if (starts("MEMO")) return ColumnKind::Memo;
    if (starts("CURRENCY")) return ColumnKind::Currency;
    if (starts("DATE") || starts("TIME")) return ColumnKind::Date;
    if (starts("LOGICAL") || starts("BOOL")) return ColumnKind::Logical;
    if (starts("LONG BINARY") || starts("BLOB")) return ColumnKind::Binary;
    if (starts("TEXT") || strstr(buf, "CHAR") || strstr(buf, "CLOB")) return ColumnKind::Text;
    if (strstr(buf, "INT")) return ColumnKind::Integer;
    if (strstr(buf, "REAL") || strstr(buf, "FLOA") || strstr(buf, "DOUB")) return ColumnKind::Double;
    return ColumnKind::Other;
}

int widthOfDeclared(const QString &declared)
{
    static const QRegularExpression re(QStringLiteral("^\\s*TEXT\\s*\\(\\s*(\\d+)\\s*\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(declared);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// ---- dates ---------------------------------------------------------------------------------

namespace
{

QString isoText(const QDate &d, const QTime &t)
{
    // Midnight is written as the date alone, so that one moment has one text and compares equal.
    if (!t.isValid() || t == QTime(0, 0)) return d.toString(QStringLiteral("yyyy-MM-dd"));
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           t.toString(QStringLiteral("HH:mm:ss"));
}

QTime parseTime(const QString &text, bool *ok)
{
    *ok = true;
    if (text.isEmpty()) return QTime(0, 0);
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?(?:\\.\\d+)?\\s*(AM|PM)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) {
        *ok = false;
        return {};
    }
    int h = m.captured(1).toInt();
    const QString ampm = m.captured(4).toUpper();
    if (ampm == QLatin1String("PM") && h < 12) h += 12;
    if (ampm == QLatin1String("AM") && h == 12) h = 0;
    QTime t(h, m.captured(2).toInt(), m.captured(3).toInt());
    *ok = t.isValid();
    return t;
}

int fullYear(const QString &y)
{
    int year = y.toInt();
    if (y.size() <= 2) year += year < 30 ? 2000 : 1900;
    return year;
}

// "a/b/yyyy[ time]" with the day first or the month first, or "yyyy-mm-dd[ time]".
QString isoFromText(const QString &text, bool dayFirst)
{
    static const QRegularExpression slash(
        QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})(?:\\s+(.*))?$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](.*))?$"));
    const QString t = text.trimmed();
    QDate d;
    QString rest;
    if (auto m = iso.match(t); m.hasMatch()) {
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        rest = m.captured(4);
    } else if (auto m2 = slash.match(t); m2.hasMatch()) {
        const int a = m2.captured(1).toInt(), b = m2.captured(2).toInt();
        d = dayFirst ? QDate(fullYear(m2.captured(3)), b, a) : QDate(fullYear(m2.captured(3)), a, b);
        rest = m2.captured(4);
    } else {
        return {};
    }
    if (!d.isValid()) return {};
    bool ok = false;
    const QTime time = parseTime(rest, &ok);
    if (!ok) return {};
    return isoText(d, time);
}

} // namespace

QString isoFromJetLiteral(const QString &inside)
{
    return isoFromText(inside, false);
}

QString isoFromDayMonthText(const QString &text)
{
    return isoFromText(text, true);
}

// ---- tokens --------------------------------------------------------------------------------

bool Token::isWord(const char *upper) const
{
    return type == Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

namespace
{

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

std::vector<Token> tokenize(const QString &sql)
{
    std::vector<Token> out;
    const int n = int(sql.size());
    int i = 0;
    auto push = [&](Token::Type t, int b, int e, QString text) {
        out.push_back(Token{t, std::move(text), b, e});
    };
    while (i < n) {
        const QChar c = sql[i];
        const int b = i;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            push(Token::Space, b, i, sql.mid(b, i - b));
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            push(Token::Comment, b, i, sql.mid(b, i - b));
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int e = sql.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            push(Token::Comment, b, i, sql.mid(b, i - b));
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString inside;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
                        inside += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                inside += sql[i++];
            }
            if (c == QLatin1Char('\''))
                push(Token::String, b, i, sql.mid(b, i - b));
            else
                push(c == QLatin1Char('[') ? Token::Bracket : Token::DoubleQuoted, b, i, inside);
        } else if (c == QLatin1Char('#')) {
            const int e = sql.indexOf(QLatin1Char('#'), i + 1);
            if (e > i && e - i <= 32 && !isoFromJetLiteral(sql.mid(i + 1, e - i - 1)).isEmpty()) {
                push(Token::DateLiteral, b, e + 1, sql.mid(i + 1, e - i - 1));
                i = e + 1;
            } else {
                ++i;
                push(Token::Op, b, i, QStringLiteral("#"));
            }
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && (sql[i].isDigit() || sql[i] == QLatin1Char('.')))
                ++i;
            if (i < n && (sql[i] == QLatin1Char('e') || sql[i] == QLatin1Char('E'))) {
                int j = i + 1;
                if (j < n && (sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-'))) ++j;
                if (j < n && sql[j].isDigit()) {
                    i = j;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
            }
            // "1abc" is not a number: let it run on as a word.
            if (i < n && isWordChar(sql[i])) {
                while (i < n && isWordChar(sql[i]))
                    ++i;
                push(Token::Word, b, i, sql.mid(b, i - b));
            } else {
                push(Token::Number, b, i, sql.mid(b, i - b));
            }
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(Token::Word, b, i, sql.mid(b, i - b));
        } else if (c == QLatin1Char('?')) {
            ++i;
            while (i < n && sql[i].isDigit())
                ++i;
            push(Token::Param, b, i, sql.mid(b, i - b));
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) && i + 1 < n &&
                   isWordChar(sql[i + 1])) {
            ++i;
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(Token::Param, b, i, sql.mid(b, i - b));
        } else {
            static const char *twoChar[] = {"<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
            int len = 1;
            for (const char *t : twoChar)
                if (i + 1 < n && sql[i] == QLatin1Char(t[0]) && sql[i + 1] == QLatin1Char(t[1])) len = 2;
            i += len;
            push(Token::Op, b, i, sql.mid(b, len));
        }
    }
    return out;
}

// ---- the translator --------------------------------------------------------------------------

namespace
{

enum class Clause {
    None,
    Select,
    From,
    Where,
    GroupBy,
    Having,
    OrderBy,
    On,
    Set,
    Values,
    Into,
    Update,
    Limit
};

const QSet<QString> &keywords()
{
    static const QSet<QString> k = [] {
        QSet<QString> s;
        for (const char *w :
             {"SELECT",  "FROM",        "WHERE",    "AND",       "OR",      "NOT",    "NULL",  "IS",
              "IN",      "LIKE",        "BETWEEN",  "AS",        "ON",      "JOIN",   "INNER", "LEFT",
              "RIGHT",   "OUTER",       "CROSS",    "FULL",      "GROUP",   "BY",     "ORDER", "HAVING",
              "ASC",     "DESC",        "DISTINCT", "CASE",      "WHEN",    "THEN",   "ELSE",  "END",
              "INSERT",  "INTO",        "VALUES",   "UPDATE",    "SET",     "DELETE", "UNION", "ALL",
              "EXISTS",  "COLLATE",     "LIMIT",    "OFFSET",    "ESCAPE",  "CAST",   "GLOB",  "TRUE",
              "FALSE",   "DISTINCTROW", "EXCEPT",   "INTERSECT", "NATURAL", "USING",  "WITH",  "RECURSIVE",
              "DEFAULT", "REPLACE",     "MOD",      "ISNULL",    "NOTNULL"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return k;
}

bool plainIdentifier(const QString &name)
{
    if (name.isEmpty() || name[0].isDigit()) return false;
    for (QChar c : name)
        if (!isWordChar(c)) return false;
    return !keywords().contains(name.toUpper());
}

bool hasLetter(const QString &s)
{
    for (QChar c : s)
        if (c.isLetter()) return true;
    return false;
}

QString stringContent(const QString &literal)
{
    QString s = literal.mid(1, literal.size() - 2);
    s.replace(QLatin1String("''"), QLatin1String("'"));
    return s;
}

} // namespace

QString translate(const QString &sql, const Names *names)
{
    std::vector<Token> toks = tokenize(sql);
    const int n = int(toks.size());
    auto nextSig = [&](int i) {
        for (int j = i + 1; j < n; ++j)
            if (toks[j].significant()) return j;
        return -1;
    };
    auto prevSig = [&](int i) {
        for (int j = i - 1; j >= 0; --j)
            if (toks[j].significant()) return j;
        return -1;
    };

    // DELETE * FROM and DELETE T.* FROM: SQLite deletes rows, it names no columns.
    {
        const int first = nextSig(-1);
        if (first >= 0 && toks[first].isWord("DELETE")) {
            int j = nextSig(first);
            if (j >= 0 && toks[j].isOp("*")) {
                toks[j].type = Token::Space;
                toks[j].text = QString();
            } else if (j >= 0 && toks[j].isName()) {
                const int dot = nextSig(j), star = dot >= 0 ? nextSig(dot) : -1;
                if (dot >= 0 && toks[dot].isOp(".") && star >= 0 && toks[star].isOp("*")) {
                    for (int k : {j, dot, star}) {
                        toks[k].type = Token::Space;
                        toks[k].text = QString();
                    }
                }
            }
        }
    }

    // The tables and queries the statement names, for the kinds of its unqualified columns.
    std::vector<const TableName *> stmtTables;
    if (names) {
        for (const Token &t : toks) {
            if (!t.isName()) continue;
            auto it = names->tables.constFind(fold(t.text));
            if (it != names->tables.constEnd() &&
                std::find(stmtTables.begin(), stmtTables.end(), &it.value()) == stmtTables.end())
                stmtTables.push_back(&it.value());
        }
    }

    std::vector<Clause> clause{Clause::None};
    QStringList out;
    out.reserve(n + 8);
    int exprStart = -1; // output index where the current qualified name began
    const TableName *qualifier = nullptr;
    QSet<int> dateStrings; // string tokens to read as dates (compared with a DATE column)

    for (int i = 0; i < n; ++i) {
        Token &t = toks[i];
        switch (t.type) {
        case Token::Space:
        case Token::Comment:
        case Token::Number:
        case Token::Param:
            out << t.text;
            continue;
        case Token::DateLiteral:
            out << sqlString(isoFromJetLiteral(t.text));
            continue;
        case Token::String:
            if (dateStrings.contains(i)) {
                const QString iso = isoFromDayMonthText(stringContent(t.text));
                out << (iso.isEmpty() ? t.text : sqlString(iso));
            } else {
                out << t.text;
            }
            continue;
        case Token::Op:
            if (t.text == QLatin1String("(")) {
                clause.push_back(clause.back());
            } else if (t.text == QLatin1String(")")) {
                if (clause.size() > 1) clause.pop_back();
            }
            // The dialect joins texts with &; SQLite with ||.
            out << (t.text == QLatin1String("&") ? QStringLiteral("||") : t.text);
            continue;
        default:
            break;
        }

        // A name or a word.
        const int nx = nextSig(i);
        const int pv = prevSig(i);
        const bool beforeParen = nx >= 0 && toks[nx].isOp("(");
        const bool beforeDot = nx >= 0 && toks[nx].isOp(".");
        const bool afterDot = pv >= 0 && toks[pv].isOp(".");
        if (t.type == Token::Word) {
            const QString up = t.text.toUpper();
            if (keywords().contains(up) && !afterDot) {
                Clause &c = clause.back();
                if (up == QLatin1String("SELECT"))
                    c = Clause::Select;
                else if (up == QLatin1String("FROM") || up == QLatin1String("JOIN"))
                    c = Clause::From;
                else if (up == QLatin1String("WHERE"))
                    c = Clause::Where;
                else if (up == QLatin1String("GROUP"))
                    c = Clause::GroupBy;
                else if (up == QLatin1String("HAVING"))
                    c = Clause::Having;
                else if (up == QLatin1String("ORDER"))
                    c = Clause::OrderBy;
                else if (up == QLatin1String("ON"))
                    c = Clause::On;
                else if (up == QLatin1String("SET"))
                    c = Clause::Set;
                else if (up == QLatin1String("VALUES"))
                    c = Clause::Values;
                else if (up == QLatin1String("INTO"))
                    c = Clause::Into;
                else if (up == QLatin1String("UPDATE"))
                    c = Clause::Update;
                else if (up == QLatin1String("LIMIT"))
                    c = Clause::Limit;
                else if (up == QLatin1String("UNION") || up == QLatin1String("EXCEPT") ||
                         up == QLatin1String("INTERSECT"))
                    c = Clause::None;
                // The dialect's truth values: True is stored as 1, False as 0.
                if ((up == QLatin1String("TRUE") || up == QLatin1String("FALSE")) && !beforeParen) {
                    out << (up == QLatin1String("TRUE") ? QStringLiteral("1") : QStringLiteral("0"));
                    continue;
                }
                if (up == QLatin1String("MOD") && !beforeParen) {
                    out << QStringLiteral("%");
                    continue;
                }
                if (up == QLatin1String("DISTINCTROW")) {
                    out << QStringLiteral("DISTINCT");
                    continue;
                }
                // SQLite reads ISNULL as its own postfix operator: the dialect's function gets a name of its
                // own.
                if ((up == QLatin1String("ISNULL") || up == QLatin1String("NOTNULL")) && beforeParen) {
                    out << (up == QLatin1String("ISNULL") ? QStringLiteral("jet_isnull") : t.text);
                    continue;
                }
                if ((up == QLatin1String("LEFT") || up == QLatin1String("RIGHT")) && beforeParen) {
                    out << (up == QLatin1String("LEFT") ? QStringLiteral("jet_left")
                                                        : QStringLiteral("jet_right"));
                    continue;
                }
                out << t.text;
                continue;
            }
            const bool tableAfterInto = pv >= 0 && toks[pv].isWord("INTO");
            if (beforeParen && !tableAfterInto) { // a function
                out << t.text;
                continue;
            }
        }

        // Resolve the name to its stored spelling.
        const QString f = fold(t.text);
        QString stored;
        bool resolved = false;
        const ColumnName *column = nullptr;
        if (names) {
            const Clause c = clause.back();
            const bool tableContext =
                c == Clause::From || c == Clause::Into || c == Clause::Update ||
                (pv >= 0 && (toks[pv].isWord("FROM") || toks[pv].isWord("JOIN") || toks[pv].isWord("INTO") ||
                             toks[pv].isWord("UPDATE") || toks[pv].isWord("TABLE")));
            auto table = names->tables.constFind(f);
            if (beforeDot) {
                if (table != names->tables.constEnd()) {
                    stored = table->stored;
                    resolved = true;
                    qualifier = &table.value();
                } else {
                    qualifier = nullptr;
                }
            } else {
                if (afterDot && qualifier) {
                    auto col = qualifier->columns.constFind(f);
                    if (col != qualifier->columns.constEnd()) column = &col.value();
                }
                if (!column && tableContext && table != names->tables.constEnd() && !afterDot) {
                    stored = table->stored;
                    resolved = true;
                } else {
                    if (!column)
                        for (const TableName *st : stmtTables) {
                            auto col = st->columns.constFind(f);
                            if (col != st->columns.constEnd()) {
                                column = &col.value();
                                break;
                            }
                        }
                    if (column) {
                        stored = column->stored;
                        resolved = true;
                    } else if (auto any = names->anyColumn.constFind(f); any != names->anyColumn.constEnd()) {
                        stored = any.value();
                        resolved = true;
                    } else if (table != names->tables.constEnd()) {
                        stored = table->stored;
                        resolved = true;
                    }
                }
            }
        }
        if (!afterDot) exprStart = int(out.size());
        if (!beforeDot && !afterDot) qualifier = nullptr;

        QString piece;
        if (resolved)
            piece = t.type == Token::Word && plainIdentifier(stored) ? stored : quoteIdent(stored);
        else if (t.type == Token::Word)
            piece = t.text;
        else // an unknown quoted name stays a name (SQLite still reads it as text when no column has it)
            piece = quoteIdent(t.text);

        if (column && !beforeDot) {
            const Clause c = clause.back();
            const bool comparing = c == Clause::Where || c == Clause::Having || c == Clause::On ||
                                   c == Clause::GroupBy || c == Clause::OrderBy;
            const int op = nx;
            const int operand = op >= 0 ? nextSig(op) : -1;
            const bool cmpOp =
                op >= 0 && toks[op].type == Token::Op &&
                (toks[op].text == QLatin1String("=") || toks[op].text == QLatin1String("<>") ||
                 toks[op].text == QLatin1String("!=") || toks[op].text == QLatin1String("==") ||
                 toks[op].text == QLatin1String("<") || toks[op].text == QLatin1String(">") ||
                 toks[op].text == QLatin1String("<=") || toks[op].text == QLatin1String(">="));
            if (column->kind == ColumnKind::Date && comparing) {
                const int afterNot = op >= 0 && toks[op].isWord("NOT") ? nextSig(op) : -1;
                if (op >= 0 &&
                    (toks[op].isWord("LIKE") || (afterNot >= 0 && toks[afterNot].isWord("LIKE")))) {
                    // A date matched by a pattern is matched as the text the user sees: dd/mm/yyyy.
                    out.insert(exprStart, QStringLiteral("jet_datetext("));
                    out << piece << QStringLiteral(")");
                    continue;
                }
                if (cmpOp && operand >= 0 && toks[operand].type == Token::String) dateStrings.insert(operand);
            }
            if ((column->kind == ColumnKind::Text || column->kind == ColumnKind::Memo) && comparing) {
                const bool collated = op >= 0 && toks[op].isWord("COLLATE");
                // Equality with a text that has no letters is the same under any case rule: keep the plain
                // comparison so that an index on the column serves it.
                const bool caseFree =
                    cmpOp && operand >= 0 && toks[operand].type == Token::String &&
                    (toks[op].text == QLatin1String("=") || toks[op].text == QLatin1String("==") ||
                     toks[op].text == QLatin1String("<>") || toks[op].text == QLatin1String("!=")) &&
                    !hasLetter(toks[operand].text);
                if (!collated && !caseFree) {
                    out << piece << QStringLiteral(" COLLATE PTBR");
                    continue;
                }
            }
        }
        out << piece;
    }
    return out.join(QString());
}

} // namespace detail
} // namespace db
