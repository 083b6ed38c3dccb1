/*
 * Translates a selection formula or a sort field into SQL text, reading the input once from left
 * to right. The Lexer cuts the text into tokens on demand, and the Parser keeps one token of
 * lookahead and descends from "or" to single values, building a Node at each level. Text, number
 * and date literals leave as "?" with their values in a parallel list, while field names are
 * written into the SQL in brackets. Problems found in the text are raised as FormulaError, so no
 * partial condition is returned.
 */
#include "platform/report/Formula.h"

#include <QDate>

#include <limits>

namespace report
{

// The base class keeps the message as UTF-8 for what(); m_message keeps the QString so that
// callers can show it without converting back.
FormulaError::FormulaError(const QString &message, int position)
    : std::runtime_error(message.toStdString()), m_message(message), m_position(position)
{
}

// Brackets inside a name are not escaped here, so callers must pass checked names. Those coming
// from the Lexer qualify, because isPlainName() admits no bracket.
QString fieldToSql(const QString &table, const QString &column)
{
    return QLatin1Char('[') + table.toUpper() + QLatin1String("].[") + column.toUpper() + QLatin1Char(']');
}

namespace
{

// Op covers comparison signs only. Words such as and, like or Date arrive as Name, and the Parser
// decides what they mean from where they stand.
enum class Tok { End, Field, Text, Number, Name, LParen, RParen, Comma, Op };

struct Token {
    Tok kind = Tok::End;
    QString text;  // operator, name, text value, or the field's "TABLE.COLUMN"
    QString table; // field only
    QString column;
    int pos = 0; // 1-based
};

// Combining marks count because NFC normalization cannot merge every letter and accent into a
// single character.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

// Empty text fails, which refuses {.COLUMN} and {TABLE.}. A dot fails too, so {A.B.C}, split at
// its first dot, is refused for its column "B.C".
bool isPlainName(const QString &s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!isNameChar(c)) return false;
    return true;
}

// Holds a reference to the text, not a copy, so the string given to the constructor must outlive
// the Lexer and the Parser that contains it.
class Lexer
{
  public:
    explicit Lexer(const QString &text) : m_s(text) {}

    // Once the text is used up, every further call returns End. The field, text and number helpers
    // expect m_i still on their first character; the single-character tokens below step over it
    // first.
    Token next()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        Token t;
        t.pos = int(m_i) + 1;
        if (m_i >= m_s.size()) return t;
        const QChar c = m_s[m_i];
        if (c == QLatin1Char('{')) return field(t);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) return text(t, c);
        if (c.isDigit()) return number(t);
        if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = m_i;
            while (m_i < m_s.size() && isNameChar(m_s[m_i]))
                ++m_i;
            t.kind = Tok::Name;
            t.text = m_s.mid(start, m_i - start);
            return t;
        }
        ++m_i;
        switch (c.unicode()) {
        case '(':
            t.kind = Tok::LParen;
            return t;
        case ')':
            t.kind = Tok::RParen;
            return t;
        case ',':
            t.kind = Tok::Comma;
            return t;
        case '-':
            // Only as the sign of a number: there is no arithmetic in a selection.
            if (m_i < m_s.size() && m_s[m_i].isDigit()) {
                // m_i is already past the sign, so number() reads "3" out of "-3" while the token
                // keeps the position of the sign. With a space, as in "- 3", the sign ends as an
                // unexpected character.
                Token n = number(t);
                n.text.prepend(QLatin1Char('-'));
                return n;
            }
            break;
        case '=':
            t.kind = Tok::Op;
            t.text = QStringLiteral("=");
            return t;
        case '<':
        case '>':
            t.kind = Tok::Op;
            t.text = c;
            // Joins "<=", ">=" and "<>" only. "><" stays two operators, and the Parser then
            // refuses the second because it expects a value there.
            if (m_i < m_s.size() &&
                (m_s[m_i] == QLatin1Char('=') || (c == QLatin1Char('<') && m_s[m_i] == QLatin1Char('>')))) {
                t.text += m_s[m_i];
                ++m_i;
            }
            return t;
        default:
            break;
        }
        throw FormulaError(QStringLiteral("caractere inesperado '%1'").arg(c), t.pos);
    }

  private:
    // Takes everything up to the next '}' and splits it at the first dot. Spaces around either
    // name are dropped, so { cheques . valor } gives the same field as {cheques.valor}.
    Token field(Token t)
    {
        const qsizetype close = m_s.indexOf(QLatin1Char('}'), m_i + 1);
        if (close < 0) throw FormulaError(QStringLiteral("campo sem a chave de fechamento '}'"), t.pos);
        const QString inner = m_s.mid(m_i + 1, close - m_i - 1).trimmed();
        m_i = close + 1;
        const qsizetype dot = inner.indexOf(QLatin1Char('.'));
        const QString table = inner.left(dot).trimmed();
        const QString column = dot < 0 ? QString() : inner.mid(dot + 1).trimmed();
        if (dot < 0 || !isPlainName(table) || !isPlainName(column))
            throw FormulaError(QStringLiteral("campo inválido {%1}: escreva {TABELA.COLUNA}").arg(inner),
                               t.pos);
        t.kind = Tok::Field;
        t.table = table;
        t.column = column;
        t.text = table + QLatin1Char('.') + column;
        return t;
    }

    // A doubled quote stands for one: 'D''Oeste' yields D'Oeste. The other kind of quote is an
    // ordinary character inside, and '' alone is an empty text.
    Token text(Token t, QChar quote)
    {
        QString value;
        ++m_i;
        for (;;) {
            if (m_i >= m_s.size())
                throw FormulaError(QStringLiteral("texto sem a aspa de fechamento"), t.pos);
            const QChar c = m_s[m_i++];
            if (c == quote) {
                if (m_i < m_s.size() && m_s[m_i] == quote) {
                    value += quote;
                    ++m_i;
                    continue;
                }
                break;
            }
            value += c;
        }
        t.kind = Tok::Text;
        t.text = value;
        return t;
    }

    // The dot belongs to the number only when a digit follows: "12.5" is one token, while "12."
    // leaves a dot that the next call refuses. A letter or underscore right after the digits, as
    // in "12abc", is an error.
    Token number(Token t)
    {
        const qsizetype start = m_i;
        while (m_i < m_s.size() && m_s[m_i].isDigit())
            ++m_i;
        if (m_i + 1 < m_s.size() && m_s[m_i] == QLatin1Char('.') && m_s[m_i + 1].isDigit()) {
            ++m_i;
            while (m_i < m_s.size() && m_s[m_i].isDigit())
                ++m_i;
        }
        if (m_i < m_s.size() && isNameChar(m_s[m_i]))
            throw FormulaError(QStringLiteral("número inválido"), t.pos);
        t.kind = Tok::Number;
        t.text = m_s.mid(start, m_i - start);
        return t;
    }

    const QString &m_s;
    qsizetype m_i = 0;
};

// Any is the type of a field, whose column type is not known here; it is accepted against every
// other type in a comparison.
enum class Type { Any, Text, Number, Date, Bool };

// A fragment of the condition as it is built: its SQL, its bound values and what it yields.
struct Node {
    Type type = Type::Any;
    QString sql;
    // One value for each "?" in sql, in the same order. Code that joins two fragments must join
    // their SQL and their params in the same sequence, or values bind to the wrong place.
    QVariantList params;
    // Read by dateSide(). It survives parentheses, because ({T.C}) hands back the inner node with
    // only its position changed.
    bool isField = false;
    bool isLiteral = false; // a text literal, which uppercase() folds
    QString literalText;
    int pos = 0;
};

Node literal(Type type, const QVariant &value, int pos)
{
    Node n;
    n.type = type;
    n.sql = QStringLiteral("?");
    n.params << value;
    n.pos = pos;
    return n;
}

Node textLiteral(const QString &text, int pos)
{
    Node n = literal(Type::Text, text, pos);
    n.isLiteral = true;
    n.literalText = text;
    return n;
}

// Bounds the recursion so that a deeply nested formula ends in a FormulaError instead of
// exhausting the call stack. A parenthesis costs three levels (orExpr, notExpr, primary), so 99
// nested pairs around a value reach exactly 300 and one more is refused. A repeated "not" costs
// one level.
constexpr int MaxDepth = 300;

// Each parsing method starts with m_tok on its first token and leaves it on the first token it did
// not use. The constructor already reads a token, so it can raise FormulaError itself.
class Parser
{
  public:
    explicit Parser(const QString &text) : m_lexer(text) { advance(); }

    // Both checks are needed: the first refuses leftovers such as a second "=", the second refuses
    // a formula that is only a value, such as a lone field. The latter concerns the whole text,
    // hence position 0.
    SqlCondition parse()
    {
        Node n = orExpr();
        if (m_tok.kind != Tok::End)
            throw FormulaError(QStringLiteral("texto inesperado depois do fim da condição"), m_tok.pos);
        if (n.type != Type::Bool)
            throw FormulaError(QStringLiteral("a fórmula deve ser uma condição (verdadeira ou falsa)"), 0);
        return {n.sql, n.params};
    }

    Token field()
    {
        if (m_tok.kind != Tok::Field)
            throw FormulaError(QStringLiteral("campo esperado: {TABELA.COLUNA}"), m_tok.pos);
        Token t = m_tok;
        advance();
        return t;
    }

    void expectEnd()
    {
        if (m_tok.kind != Tok::End)
            throw FormulaError(QStringLiteral("texto inesperado depois do campo"), m_tok.pos);
    }

  private:
    // Counts one level for as long as the guard lives, so every way out of the guarded method, by
    // return or by exception, takes the level back.
    struct Depth {
        explicit Depth(int &d, int pos) : m_d(d)
        {
            if (++m_d > MaxDepth) throw FormulaError(QStringLiteral("fórmula aninhada demais"), pos);
        }
        ~Depth() { --m_d; }
        int &m_d;
    };

    void advance() { m_tok = m_lexer.next(); }

    // Looks at Name tokens only, so a quoted 'and' is never taken for the operator.
    bool isWord(const char *word) const
    {
        return m_tok.kind == Tok::Name && m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // A bare field has type Any and fails here: "{T.C} and ..." must be written with a comparison.
    static void requireBool(const Node &n, const char *op)
    {
        if (n.type != Type::Bool)
            throw FormulaError(
                QStringLiteral("'%1' requer uma condição (verdadeira ou falsa)").arg(QLatin1String(op)),
                n.pos);
    }

    // Looser operators call tighter ones: or, and, not, then comparison. "a or b and c" therefore
    // becomes "(a OR (b AND c))".
    Node orExpr()
    {
        Depth guard(m_depth, m_tok.pos);
        return chain(&Parser::andExpr, "or", QStringLiteral(" OR "));
    }

    Node andExpr() { return chain(&Parser::notExpr, "and", QStringLiteral(" AND ")); }

    // a OP b OP c, built once so that a long chain costs linear time.
    Node chain(Node (Parser::*operand)(), const char *word, const QString &sqlOp)
    {
        Node first = (this->*operand)();
        // A single operand passes through untouched. This keeps its type and its field and literal
        // marks for the callers further out, and is why the condition check waits until the word
        // has been seen.
        if (!isWord(word)) return first;
        requireBool(first, word);
        Node n;
        n.type = Type::Bool;
        n.pos = first.pos;
        n.sql = QLatin1Char('(') + first.sql;
        n.params = first.params;
        while (isWord(word)) {
            advance();
            const Node next = (this->*operand)();
            requireBool(next, word);
            n.sql += sqlOp;
            n.sql += next.sql;
            n.params += next.params;
        }
        n.sql += QLatin1Char(')');
        return n;
    }

    // Sits above comparison, so "not {T.C} = 1" negates the entire comparison: (NOT ([T].[C] =
    // ?)). Calling itself allows "not not".
    Node notExpr()
    {
        Depth guard(m_depth, m_tok.pos);
        if (isWord("not")) {
            const int pos = m_tok.pos;
            advance();
            Node inner = notExpr();
            // Makes an error about the operand point at the word "not".
            inner.pos = pos;
            requireBool(inner, "not");
            Node n;
            n.type = Type::Bool;
            n.sql = QLatin1String("(NOT ") + inner.sql + QLatin1Char(')');
            n.params = inner.params;
            n.pos = pos;
            return n;
        }
        return comparison();
    }

    static bool compatible(Type a, Type b) { return a == Type::Any || b == Type::Any || a == b; }

    // A date field compares on its day: a movement of 01/02/2020 10:00 is "<= Date(2020,02,01)".
    static QString dateSide(const Node &n, const Node &other)
    {
        // The first ten characters of an ISO date and time are its day, the same form as the bound
        // literal. "{M.DATA} <= Date(2020,2,1)" becomes (substr([M].[DATA], 1, 10) <= ?) with
        // 2020-02-01, and text order equals date order.
        if (n.isField && other.type == Type::Date)
            return QLatin1String("substr(") + n.sql + QLatin1String(", 1, 10)");
        return n.sql;
    }

    // Handles at most one operator. In "a = b = c" the second "=" stays unread, and the caller
    // reports it as unexpected text.
    Node comparison()
    {
        Node left = primary();
        if (m_tok.kind == Tok::Op) {
            // Copied before advance(), which overwrites m_tok. The operator goes into the SQL as
            // written, and the Lexer can only produce the six comparison signs.
            const QString op = m_tok.text;
            const int pos = m_tok.pos;
            advance();
            Node right = primary();
            if (!compatible(left.type, right.type))
                throw FormulaError(QStringLiteral("tipos incompatíveis na comparação '%1'").arg(op), pos);
            Node n;
            n.type = Type::Bool;
            n.sql = QLatin1Char('(') + dateSide(left, right) + QLatin1Char(' ') + op + QLatin1Char(' ') +
                    dateSide(right, left) + QLatin1Char(')');
            n.params = left.params + right.params;
            n.pos = left.pos;
            return n;
        }
        if (isWord("like")) {
            const int pos = m_tok.pos;
            advance();
            Node right = primary();
            if (!compatible(left.type, Type::Text) || !compatible(right.type, Type::Text))
                throw FormulaError(QStringLiteral("'like' compara textos"), pos);
            // The pattern is bound like other text; its wildcards are not translated here.
            Node n = combine(left, QStringLiteral(" LIKE "), right, Type::Bool);
            return n;
        }
        return left;
    }

    static Node combine(const Node &a, const QString &op, const Node &b, Type type)
    {
        Node n;
        n.type = type;
        n.sql = QLatin1Char('(') + a.sql + op + b.sql + QLatin1Char(')');
        n.params = a.params + b.params;
        n.pos = a.pos;
        return n;
    }

    void expect(Tok kind, const char *what)
    {
        if (m_tok.kind != kind)
            throw FormulaError(QStringLiteral("esperado '%1'").arg(QLatin1String(what)), m_tok.pos);
        advance();
    }

    // Refuses a dot even in "12.0", and a number too large for int. A negative number passes and
    // is left to the date check in named().
    int integerArgument()
    {
        if (m_tok.kind != Tok::Number || m_tok.text.contains(QLatin1Char('.')))
            throw FormulaError(QStringLiteral("Date requer números inteiros: Date(ano,mês,dia)"), m_tok.pos);
        bool ok = false;
        const int v = m_tok.text.toInt(&ok);
        if (!ok) throw FormulaError(QStringLiteral("número inválido em Date"), m_tok.pos);
        advance();
        return v;
    }

    Node primary()
    {
        Depth guard(m_depth, m_tok.pos);
        // A copy, since advance() replaces m_tok while the kind, text and position are still
        // needed. named() relies on it too, as it receives this token by reference.
        const Token t = m_tok;
        switch (t.kind) {
        case Tok::LParen: {
            advance();
            Node n = orExpr();
            expect(Tok::RParen, ")");
            n.pos = t.pos;
            return n;
        }
        case Tok::Field: {
            advance();
            Node n;
            n.type = Type::Any;
            n.sql = fieldToSql(t.table, t.column);
            n.isField = true;
            n.pos = t.pos;
            return n;
        }
        case Tok::Text:
            advance();
            return textLiteral(t.text, t.pos);
        case Tok::Number: {
            advance();
            bool ok = false;
            // Whole numbers are bound as 64-bit integers. A fraction such as 12.5, or digits
            // beyond that range, falls through to double, and a value that overflows double is
            // refused.
            const qlonglong i = t.text.toLongLong(&ok);
            if (ok) return literal(Type::Number, i, t.pos);
            const double d = t.text.toDouble(&ok);
            if (!ok || d > std::numeric_limits<double>::max() || d < -std::numeric_limits<double>::max())
                throw FormulaError(QStringLiteral("número inválido"), t.pos);
            return literal(Type::Number, d, t.pos);
        }
        case Tok::Name:
            return named(t);
        case Tok::End:
            throw FormulaError(QStringLiteral("a fórmula termina onde se esperava um valor"), t.pos);
        default:
            throw FormulaError(QStringLiteral("esperado um valor"), t.pos);
        }
    }

    Node named(const Token &t)
    {
        const QString name = t.text.toLower();
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            advance();
            Node n;
            n.type = Type::Bool;
            // Written as a constant with no "?", so there is no value to add to params.
            n.sql = name == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0");
            n.pos = t.pos;
            return n;
        }
        if (name == QLatin1String("date")) {
            advance();
            expect(Tok::LParen, "(");
            const int y = integerArgument();
            expect(Tok::Comma, ",");
            const int m = integerArgument();
            expect(Tok::Comma, ",");
            const int d = integerArgument();
            expect(Tok::RParen, ")");
            // The year limits keep it at four digits, so the bound text is always ten characters
            // long and compares correctly. Date(2020,2,30) is refused; Date(2020,2,1) gives
            // 2020-02-01.
            if (y < 1 || y > 9999 || !QDate(y, m, d).isValid())
                throw FormulaError(QStringLiteral("data inválida: Date(%1,%2,%3)").arg(y).arg(m).arg(d),
                                   t.pos);
            return literal(Type::Date,
                           QStringLiteral("%1-%2-%3")
                               .arg(y, 4, 10, QLatin1Char('0'))
                               .arg(m, 2, 10, QLatin1Char('0'))
                               .arg(d, 2, 10, QLatin1Char('0')),
                           t.pos);
        }
        if (name == QLatin1String("isnull")) {
            advance();
            expect(Tok::LParen, "(");
            // Takes a field and nothing else, so IsNull('x') is an error.
            const Token f = field();
            expect(Tok::RParen, ")");
            Node n;
            n.type = Type::Bool;
            n.sql = QLatin1Char('(') + fieldToSql(f.table, f.column) + QLatin1String(" IS NULL)");
            n.pos = t.pos;
            return n;
        }
        if (name == QLatin1String("uppercase")) {
            advance();
            expect(Tok::LParen, "(");
            Node inner = orExpr();
            expect(Tok::RParen, ")");
            // Lets texts and fields through; numbers, dates and conditions are refused.
            if (!compatible(inner.type, Type::Text))
                throw FormulaError(QStringLiteral("uppercase requer um texto"), t.pos);
            // A literal is folded here by QString, accented letters included, and bound as one
            // value. Only other expressions reach the database's UPPER.
            if (inner.isLiteral) return textLiteral(inner.literalText.toUpper(), t.pos);
            Node n;
            n.type = Type::Text;
            n.sql = QLatin1String("UPPER(") + inner.sql + QLatin1Char(')');
            n.params = inner.params;
            n.pos = t.pos;
            return n;
        }
        // Reached when an operator stands where a value belongs, as in a formula that begins with
        // "and"; it gets a clearer message than an unknown name.
        if (name == QLatin1String("and") || name == QLatin1String("or") || name == QLatin1String("like"))
            throw FormulaError(QStringLiteral("esperado um valor antes de '%1'").arg(t.text), t.pos);
        throw FormulaError(QStringLiteral("nome desconhecido '%1'").arg(t.text), t.pos);
    }

    Lexer m_lexer;
    Token m_tok;
    int m_depth = 0;
};

} // namespace

// Composes the text first, so an accent typed as a separate mark joins its letter and the name has
// one spelling. Error positions count characters in this composed text.
SqlCondition formulaToSql(const QString &formula)
{
    const QString text = formula.normalized(QString::NormalizationForm_C);
    if (text.trimmed().isEmpty()) return {};
    return Parser(text).parse();
}

QString sortFieldToSql(const QString &sortField)
{
    const QString text = sortField.normalized(QString::NormalizationForm_C).trimmed();
    if (text.isEmpty()) return {};
    const QChar sign = text.front();
    if (sign != QLatin1Char('+') && sign != QLatin1Char('-'))
        throw FormulaError(QStringLiteral("campo de ordenação deve começar por '+' ou '-'"), 1);
    const QString rest = text.mid(1);
    // rest must stay a named variable, because the Lexer inside p refers to it.
    Parser p(rest);
    const Token f = p.field();
    // Without this, "+{A.B} desc" would be accepted and its last word silently dropped.
    p.expectEnd();
    return fieldToSql(f.table, f.column) +
           (sign == QLatin1Char('+') ? QLatin1String(" ASC") : QLatin1String(" DESC"));
}

} // namespace report
