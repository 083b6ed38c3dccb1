#include "platform/widgets/Trap.h"

#include <stdexcept>

#include "platform/os/Os.h"
#include "platform/widgets/MessageBox.h"

namespace ui
{

namespace
{

ErrorReporter &reporterFunction()
{
    static ErrorReporter reporter;
    return reporter;
}

// Code -1 of the reporter ends the program with this exit code.
constexpr int EndedByError = 1;

} // namespace

void setErrorReporter(ErrorReporter reporter)
{
    reporterFunction() = std::move(reporter);
}

int reportUnhandled(const QString &context, const std::exception &error)
{
    const ErrorReporter &reporter = reporterFunction();
    if (!reporter) {
        msgBox(QString::fromUtf8(error.what()), Buttons::Ok, Icon::Critical, context);
        return 0;
    }
    try {
        return reporter(context, error);
    } catch (const os::ProgramEnded &) {
        throw;
    } catch (const std::exception &failure) {
        // The reporter itself failed: say what went wrong and end, as nothing can vouch for the data now.
        msgBox(QString::fromUtf8(error.what()) + QLatin1Char('\n') + QString::fromUtf8(failure.what()),
               Buttons::Ok, Icon::Critical, context);
    } catch (...) {
        msgBox(QString::fromUtf8(error.what()), Buttons::Ok, Icon::Critical, context);
    }
    return -1;
}

bool trap(const QString &context, const std::function<void()> &body)
{
    int answer = 0;
    try {
        body();
        return true;
    } catch (const os::ProgramEnded &) {
        throw; // the end-program seam of a test unwinds through every handler
    } catch (const std::exception &error) {
        answer = reportUnhandled(context, error);
    } catch (...) {
        answer = reportUnhandled(context, std::runtime_error("Erro desconhecido"));
    }
    if (answer == -1) os::endProgram(EndedByError);
    return false;
}

} // namespace ui
