/*
 * Builds the read-only grids and keeps grid and record set on the same row in both directions. A
 * move in the grid goes through the selection model to setCurrentRow; after code moves the set,
 * mostraLinhaAtual carries its row back to the grid.
 */
#include "discount/Grade.h"

#include <QHeaderView>
#include <QTableView>

#include "platform/db/RecordsetModel.h"

namespace discount
{

QTableView *criaGrade(QWidget *pai, const QString &nome, db::RecordsetModel *modelo)
{
    auto *grade = new QTableView(pai);
    grade->setObjectName(nome);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setAlternatingRowColors(true);
    grade->setWordWrap(false);
    grade->setTabKeyNavigation(false);
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setHighlightSections(false);
    grade->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // setModel gives the view a new selection model, so the connection below has to come after it
    // and would be lost if another model were set later.
    grade->setModel(modelo);
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, modelo,
                     [modelo](const QModelIndex &atual) {
                         if (atual.isValid()) modelo->setCurrentRow(atual.row());
                     });
    return grade;
}

void mostraLinhaAtual(QTableView *grade, db::RecordsetModel *modelo)
{
    const int linha = modelo->currentRow();
    // No current row clears the grid. The handler from criaGrade ignores the invalid index this
    // sends, so the set is not moved.
    if (linha < 0) {
        grade->selectionModel()->clearCurrentIndex();
        grade->clearSelection();
        return;
    }
    const QModelIndex indice = modelo->index(linha, 0);
    grade->selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    grade->scrollTo(indice);
}

} // namespace discount
