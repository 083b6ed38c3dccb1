#pragma once

#include <QString>

class QTableView;
class QWidget;

namespace db
{
class RecordsetModel;
}

namespace discount
{

// A grid bound to a record set through its model: whole rows, read-only, no row numbers, and the
// row the user moves to becomes the set's current row.
QTableView *criaGrade(QWidget *pai, const QString &nome, db::RecordsetModel *modelo);
// Shows the set's current row as the grid's (after the window moved the set itself).
void mostraLinhaAtual(QTableView *grade, db::RecordsetModel *modelo);

} // namespace discount
