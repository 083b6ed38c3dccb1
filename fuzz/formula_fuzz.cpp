// libFuzzer target for the selection-formula and sort-field parsers; built and run by
// scripts/fuzz-formula.sh. Besides crashes it checks what an accepted formula gives: every value
// is bound, so no quote or statement separator of the input ever reaches the SQL text.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/report/Formula.h"

namespace
{

void check(bool ok, const char *what, const QString &input, const QString &sql)
{
    if (ok) return;
    std::fprintf(stderr, "%s\ninput: %s\nsql: %s\n", what, input.toUtf8().constData(),
                 sql.toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const report::SqlCondition c = report::formulaToSql(text);
        check(!c.sql.contains(QLatin1Char('\'')) && !c.sql.contains(QLatin1Char('"')), "quote in the SQL",
              text, c.sql);
        check(!c.sql.contains(QLatin1Char(';')) && !c.sql.contains(QLatin1String("--")),
              "separator in the SQL", text, c.sql);
        check(c.sql.count(QLatin1Char('?')) == c.params.size(), "values and placeholders differ", text,
              c.sql);
        check(c.sql.count(QLatin1Char('(')) == c.sql.count(QLatin1Char(')')), "unbalanced SQL", text, c.sql);
        check(!c.isEmpty() || text.trimmed().isEmpty(), "a formula became every row", text, c.sql);
    } catch (const report::FormulaError &e) {
        check(!e.message().isEmpty(), "error without a message", text, QString());
    }
    try {
        const QString order = report::sortFieldToSql(text);
        check(!order.contains(QLatin1Char('\'')) && !order.contains(QLatin1Char(';')), "bad sort term", text,
              order);
    } catch (const report::FormulaError &) {
    }
    return 0;
}
