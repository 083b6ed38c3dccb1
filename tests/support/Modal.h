#pragma once

#include <QDialog>

#include <functional>
#include <type_traits>

namespace detail
{
// Waits for a modal dialog that acha accepts and runs passo on it (see onModal); ativa makes it
// the active window first.
void aguardaModal(std::function<QDialog *(QWidget *)> acha, std::function<void(QDialog *)> passo, bool ativa);
} // namespace detail

// Runs step on the next modal dialog of class T (any dialog by default) once exec() has shown
// it, however deep in a click it opens; step takes T * or T &. A dialog asked for by its class is
// made the active window first (offscreen, a dialog over another window is not activated by
// itself); any dialog is left as the platform activated it. The wait gives up after a while and
// never outlives the test that set it; a dialog the step leaves open is rejected a moment later,
// so a test fails instead of hanging.
template <class T = QDialog, class Passo> void onModal(Passo step)
{
    detail::aguardaModal([](QWidget *w) -> QDialog * { return qobject_cast<T *>(w); },
                         [step](QDialog *d) mutable {
                             auto *dialogo = static_cast<T *>(d);
                             if constexpr (std::is_invocable_v<Passo &, T *>)
                                 step(dialogo);
                             else
                                 step(*dialogo);
                         },
                         !std::is_same_v<T, QDialog>);
}

// Shows the dialog modally and runs the actions on it once it is up; answers what exec() returns.
int rodaModal(QDialog &dialogo, const std::function<void(QDialog &)> &acoes);
