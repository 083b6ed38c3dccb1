#pragma once

#include <QString>

#include <functional>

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

// Called between the steps of a repair's swap (1: the new file is written, 2: the original is kept,
// 3: its journal is set aside); true stops the repair there at once, as if the program had been
// killed, so that tests can prove the file never goes missing.
using RepairFault = std::function<bool(int step)>;

// Repairs a damaged database file: what can be read goes into a new file, which replaces the original only
// after its own integrity check, by one rename; the original is kept beside it first, as
// "<name>.danificado-YYYYMMDDHHMMSS". At every instant the file's name holds either the original or the
// repaired file. A file that is not a database at all is not repaired.
RepairResult repairDatabase(const QString &path, const RepairFault &fault = {});

} // namespace db
