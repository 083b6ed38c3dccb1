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

#include "TempFolder.h"
#include "platform/db/Database.h"
#include "platform/os/Os.h"
#include "platform/report/ReportControl.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"
#include "shell/services/Tessar.h"
#include "data/AtzMDB_Vardo.h"
#include "data/AtzMdb.h"

// A data folder set as the program's, with a "dados.mdb" that the real schema upgrade built (once
// per run, copied for each fixture), the shipped report layouts, a fixed clock, message boxes
// answered in advance and every trapped error recorded.
class PastaMala : public TempFolder
{
  public:
    PastaMala()
    {
        QFile::copy(esquema(), file(QStringLiteral("dados.mdb")));
        QFile::setPermissions(file(QStringLiteral("dados.mdb")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        report::installMissingReports(sourceDir() + QStringLiteral("/reports"), path());
        Tessar::PastaDados = path();
        banco = db::Database::open(file(QStringLiteral("dados.mdb")));
        os::setClock([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
        ui::queueAnswers({});
        ui::clearShownMessages();
        ui::setErrorReporter([this](const QString &contexto, const std::exception &e) {
            erros << contexto + QStringLiteral(": ") + QString::fromUtf8(e.what());
            return 0;
        });
    }
    ~PastaMala()
    {
        report::ReportControl::setPreviewHandler({});
        ui::setErrorReporter({});
        ui::stopAnswering();
        os::setClock({});
        banco.close();
        Tessar::PastaDados.clear();
    }

    // The texts of the message boxes shown since the last call.
    static QStringList mensagens()
    {
        QStringList textos;
        for (const ui::ShownMessage &m : ui::shownMessages())
            textos << m.text;
        ui::clearShownMessages();
        return textos;
    }

    db::Database banco;
    QStringList erros;

  private:
    static QString esquema()
    {
        static std::unique_ptr<TempFolder> pasta;
        if (!pasta) {
            pasta = std::make_unique<TempFolder>();
            Tessar::PastaDados = pasta->path();
            AtzMdb::MostraProgresso = false;
            pasta->touch(QStringLiteral("dados.mdb"));
            AtzMDB_Vardo::AtualizaEstrutura();
            Tessar::PastaDados.clear();
        }
        return pasta->file(QStringLiteral("dados.mdb"));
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
