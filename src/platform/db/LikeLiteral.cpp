/*
 * Wraps each Access-style wildcard (*, ?, # or [) in brackets so that a LIKE pattern takes it
 * literally: "a*b" becomes "a[*]b"; other characters pass unchanged.
 */
#include "platform/db/Database.h"

namespace db
{

QString likeLiteral(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('[')) {
            pattern += QLatin1Char('[');
            pattern += c;
            pattern += QLatin1Char(']');
        } else {
            pattern += c;
        }
    }
    return pattern;
}

} // namespace db
