#pragma once

#include <QProcess>
#include <QString>

// The text of a PDF file as pdftotext lays it out; "<pdftotext falhou>" when it cannot be read.
inline QString pdfParaTexto(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<pdftotext falhou>");
    return QString::fromUtf8(p.readAllStandardOutput());
}
