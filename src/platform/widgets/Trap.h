#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace ui
{

// The central error reporter, installed by the application shell: gets the handler's
// context ("frmChequesRecebidos - cmdNovo_Click") and the error; answers -1 (end now),
// 0 (dealt with) or anything else (go on as for 0).
using ErrorReporter = std::function<int(const QString &context, const std::exception &error)>;
void setErrorReporter(ErrorReporter reporter);

// Runs a handler's body; an exception goes to the reporter with the context, and the
// answer -1 ends the program through the end-program seam. Returns true when the body
// ran to its end.
bool trap(const QString &context, const std::function<void()> &body);

// Hands an exception that reached the event loop to the reporter (context "Aplicação").
int reportUnhandled(const QString &context, const std::exception &error);

} // namespace ui
