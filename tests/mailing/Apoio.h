#pragma once

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

#include <memory>

#include "GravacaoApoio.h"
#include "Modal.h"
#include "Pdf.h"
#include "platform/report/ReportControl.h"

// A data folder set as the program's, with a "dados.mdb" that the real schema upgrade built (once
// per run, copied for each fixture), the shipped report layouts, a fixed clock, message boxes
// answered in advance and every trapped error recorded.
class PastaMala : public DadosGravacao
{
  public:
    PastaMala() : DadosGravacao(QDateTime(QDate(2024, 3, 15), QTime(10, 0)))
    {
        report::installMissingReports(sourceDir() + QStringLiteral("/reports"), path());
    }
    ~PastaMala() { report::ReportControl::setPreviewHandler({}); }

    // The texts of the message boxes shown since the last call.
    static QStringList mensagens()
    {
        QStringList textos;
        for (const ui::ShownMessage &m : ui::shownMessages())
            textos << m.text;
        ui::clearShownMessages();
        return textos;
    }
};
