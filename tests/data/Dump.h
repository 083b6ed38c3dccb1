#pragma once

#include <QString>

namespace db
{
class Database;
}

// The catalogue of a database file as text: its tables by name, each with its columns in
// order (type text, width, zero-length rule) and its indexes (unique and Null rules), then
// its saved queries with their exact text. System tables are left out.
QString dumpCatalogo(db::Database &d);
// The same text drawn from the schema's definition.
QString dumpEsquema();
// The dump checked into the tests.
QString dumpGuardado();
