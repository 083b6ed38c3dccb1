#pragma once

#include <QString>

namespace AtzMdb
{

// Copies the database file to its twin and puts the twin in its place, so that no moment
// lacks a complete file: only while an exclusive lock on the file proves that no program
// reads or writes it, only when the copy reads back identical, and by one atomic rename.
// Returns false, with the file untouched and no twin left, when any of that fails.
bool copiaIdaEVolta(const QString &arquivo, const QString &gemeo);

} // namespace AtzMdb
