#pragma once

#include <QStringList>
#include <QTableView>
#include <QWidget>

#include "Filho.h"
#include "platform/db/RecordsetModel.h"

// The register's grid model, as its grid shows it.
inline db::RecordsetModel *modelo(const QWidget &w)
{
    return static_cast<db::RecordsetModel *>(filho<QTableView>(w, "dgrCheques")->model());
}

// The cheque codes the grid shows, top to bottom (the last column).
inline QStringList codigos(const QWidget &w)
{
    QStringList r;
    const db::RecordsetModel *m = modelo(w);
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->data(m->index(i, 15)).toString();
    return r;
}
