#pragma once

#include <QString>

namespace db
{

// Reorganises a database file: an integrity check, then VACUUM. A file held by this program or locked by
// another is refused (3356); a damaged file is reported as 3343 and left as it is.
void compactDatabase(const QString &path);

struct RepairResult {
    bool repaired = false; // the file at path is now a sound database
    QString message;       // Portuguese, for the user or the log
    QString damagedCopy;   // where the original was kept, when it was replaced
    int tables = 0;        // tables recovered
    qint64 rows = 0;       // rows recovered
};

// Repairs a damaged database file: what can be read goes into a new file, which replaces the original only
// after its own integrity check; the original is kept beside it as "<name>.danificado-YYYYMMDDHHMMSS".
// Never overwrites or loses the file. A file that is not a database at all is not repaired.
RepairResult repairDatabase(const QString &path);

} // namespace db
