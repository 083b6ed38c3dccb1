#pragma once

#include <QStringList>

#include "Pdf.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/widgets/Grade.h"

// Every column the simulation writes, of every SIMULA row in ID order, as text ("<Null>" for Null).
inline QStringList linhasSimula(db::Database &banco)
{
    QStringList linhas;
    const db::Rows r = banco.select(QStringLiteral("SELECT DTBASE, VENCIMENTO, VENC_REAL, VALOR, VRDESAGIO, PRAZO, "
                                                   "LIQUIDO, TAXA, PRAZOD, ID, IOF, CODIGO, CPMF FROM SIMULA ORDER BY ID"));
    for (const QVariantList &linha : r.values) {
        QStringList campos;
        for (const QVariant &v : linha)
            campos << (v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("<Null>"));
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

// The shown columns of a list's grid, on its first load, narrower than the set's own field name
// heading made them (as "column: width < least"): the window gives its widths before its headings.
inline QStringList colunasEstreitas(ui::Grade &grade, db::Database &banco, const QString &sql)
{
    db::Recordset rs(banco, sql);
    db::RecordsetModel modelo(&rs);
    ui::Grade propria(grade.parentWidget(), QStringLiteral("propria"), &modelo);
    QStringList estreitas;
    for (int c = 0; c < grade.model()->columnCount(); ++c)
        if (!grade.isColumnHidden(c) && grade.columnWidth(c) < propria.larguraMinima(c))
            estreitas << QStringLiteral("%1: %2 < %3")
                             .arg(c)
                             .arg(grade.columnWidth(c))
                             .arg(propria.larguraMinima(c));
    return estreitas;
}
