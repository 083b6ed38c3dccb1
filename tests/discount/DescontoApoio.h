#pragma once

#include <QProcess>
#include <QStringList>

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

// The text of a PDF file as pdftotext lays it out.
inline QString pdfParaTexto(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<pdftotext falhou>");
    return QString::fromUtf8(p.readAllStandardOutput());
}
