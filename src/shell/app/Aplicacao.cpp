#include "Aplicacao.h"

#include <QTimer>

#include "platform/widgets/Application.h"
#include "shell/services/TrataErro.h"
#include "shell/app/frmPrincipal.h"
#include "shell/app/frmSoftware.h"

#include "shell/app/frmConfig.h"
#include "cheques/frmChequesRecebidos.h"
#include "mailing/frmMalaDireta.h"
#include "mailing/frmRecibosAvulso.h"
#include "mailing/frmTabelas.h"
#include "discount/frmCalculosFin.h"
#include "discount/frmSimula.h"
#include "accounts/frmContasFluxo.h"
#include "accounts/frmContasTipos.h"
#include "clients/frmClientes.h"
#include "clients/frmRelClientes.h"

namespace app
{

namespace
{
// The window is built on the stack at each call, so every opening starts from fresh state and the
// object is destroyed as soon as exec() returns. A window type needs only a constructor that takes
// the parent widget.
template <typename Janela> frmPrincipal::Opener modal()
{
    return [](QWidget *parent) {
        Janela janela(parent);
        janela.exec();
    };
}
} // namespace

void registraJanelas()
{
    frmPrincipal::registerWindow(QStringLiteral("frmSoftware"), modal<frmSoftware>());
    frmPrincipal::registerWindow(QStringLiteral("frmConfig"), modal<frmConfig>());
    frmPrincipal::registerWindow(QStringLiteral("frmChequesRecebidos"), modal<frmChequesRecebidos>());
    frmPrincipal::registerWindow(QStringLiteral("frmTabelas"), modal<frmTabelas>());
    frmPrincipal::registerWindow(QStringLiteral("frmRecibosAvulso"), modal<frmRecibosAvulso>());
    frmPrincipal::registerWindow(QStringLiteral("frmMalaDireta"), modal<frmMalaDireta>());
    frmPrincipal::registerWindow(QStringLiteral("frmSimula"), modal<frmSimula>());
    frmPrincipal::registerWindow(QStringLiteral("frmCalculosFin"), modal<frmCalculosFin>());
    frmPrincipal::registerWindow(QStringLiteral("frmContasTipos"), modal<frmContasTipos>());
    frmPrincipal::registerWindow(QStringLiteral("frmContasFluxo"), modal<frmContasFluxo>());
    frmPrincipal::registerWindow(QStringLiteral("frmClientes"), modal<frmClientes>());
    frmPrincipal::registerWindow(QStringLiteral("frmRelClientes"), modal<frmRelClientes>());
}

int executar(int argc, char **argv)
{
    ui::Application app(argc, argv);
    // The version set below is what primeiraAtivacao reads for the window caption, so both values
    // must be in place before the event loop starts.
    QCoreApplication::setApplicationName(QStringLiteral("Talvo Tessaroldi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CHEQUES_VERSION));
    // The Portuguese locale and Qt's translations come with the application object.
    Tessar::InstalaTrataErro();
    registraJanelas();

    // Declared after app, so it is destroyed first; Qt widgets must not outlive the application
    // object.
    frmPrincipal principal;
    principal.MDIForm_Load();
    principal.showMaximized();
    // Without a window manager the window may never be activated: run the first activation anyway.
    QTimer::singleShot(0, &principal, &frmPrincipal::MDIForm_Activate);
    return app.exec();
}

} // namespace app
