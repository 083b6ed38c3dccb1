#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace report
{

// A selection formula or sort field the engine cannot read: what went wrong and where
// (1-based character position in the text, 0 when it concerns the whole text).
class FormulaError : public std::runtime_error
{
  public:
    FormulaError(const QString &message, int position);
    QString message() const { return m_message; }
    int position() const { return m_position; }

  private:
    QString m_message;
    int m_position;
};

// A condition in SQL, its values to bind to "?" in order.
struct SqlCondition {
    QString sql; // empty: every row
    QVariantList params;
    bool isEmpty() const { return sql.isEmpty(); }
};

// Turns a selection formula into a SQL condition over the report's tables.
// The formula language:
//   fields        {TABLE.COLUMN}, any case, accented letters allowed
//   literals      'text' or "text" (the quote doubled inside), 12, 12.5, -3, True, False,
//                 Date(yyyy,mm,dd)
//   comparisons   =  <>  <  >  <=  >=  like (pattern with * and ?, [c] for a literal c)
//   logic         not, and, or (in that order of binding), parentheses
//   functions     IsNull({field}), uppercase(text)
// An empty or blank formula selects every row. Anything else that is not a true/false
// condition raises FormulaError; it never degrades to "every row".
SqlCondition formulaToSql(const QString &formula);

// A sort field "+{TABLE.COLUMN}" (ascending) or "-{TABLE.COLUMN}" (descending) as an
// ORDER BY term; a blank text gives an empty term. Anything else raises FormulaError.
QString sortFieldToSql(const QString &sortField);

// The SQL spelling of a field reference: {cheques_recebidos.venc_real} -> [CHEQUES_RECEBIDOS].[VENC_REAL].
// Names are upper-cased because the schema stores every name upper case.
QString fieldToSql(const QString &table, const QString &column);

} // namespace report
