#include "platform/widgets/Travas.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// Xlib's macros (None, Bool, KeyPress...) clash with Qt's names: this file holds only the reading.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace ui
{

namespace
{

Display *displayX11()
{
#if QT_CONFIG(xcb)
    if (auto *app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return app->display();
#endif
    return nullptr;
}

// The indicator's bit in the state mask, or -1 when the keyboard has none of that name.
int indicador(Display *d, const char *nome)
{
    int indice = -1;
    Bool aceso = 0;
    if (!XkbGetNamedIndicator(d, XInternAtom(d, nome, 0), &indice, &aceso, nullptr, nullptr)) return -1;
    return indice;
}

} // namespace

Travas leTravas()
{
    Display *d = displayX11();
    if (!d) return {};
    int opcode = 0, evento = 0, erro = 0, maior = XkbMajorVersion, menor = XkbMinorVersion;
    if (!XkbQueryExtension(d, &opcode, &evento, &erro, &maior, &menor)) return {};
    unsigned estado = 0;
    if (XkbGetIndicatorState(d, XkbUseCoreKbd, &estado) != Success) return {};
    const auto aceso = [&](const char *nome) -> std::optional<bool> {
        const int i = indicador(d, nome);
        if (i < 0) return std::nullopt;
        return (estado >> i) & 1u;
    };
    return {aceso("Caps Lock"), aceso("Num Lock"), aceso("Scroll Lock")};
}

} // namespace ui
