#pragma once

#include <QStringList>

#include "Pdf.h"
#include "platform/db/Database.h"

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
