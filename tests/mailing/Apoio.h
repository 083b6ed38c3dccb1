#pragma once

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

#include <memory>

#include "GravacaoApoio.h"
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

// The text of a PDF, as pdftotext reads it back (empty when the tool is missing).
inline QString textoDoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Runs a step on the modal dialog of the given class that the next exec() shows; a dialog the step
// leaves open is rejected, so a test fails instead of hanging.
template <typename Dialogo> void noDialogo(std::function<void(Dialogo *)> passo)
{
    auto tentativas = std::make_shared<int>(0);
    auto espera = std::make_shared<std::function<void()>>();
    // Only the pending timer holds the wait, so that it is freed once it stops asking again.
    const std::weak_ptr<std::function<void()>> propria = espera;
    *espera = [=] {
        auto *d = qobject_cast<Dialogo *>(QApplication::activeModalWidget());
        if (!d) {
            if (++*tentativas < 300)
                if (auto denovo = propria.lock()) QTimer::singleShot(10, [denovo] { (*denovo)(); });
            return;
        }
        // Offscreen, a dialog shown over another window is not activated by itself.
        QApplication::setActiveWindow(d);
        passo(d);
        if (d->isVisible()) d->reject();
    };
    QTimer::singleShot(0, [espera] { (*espera)(); });
}
