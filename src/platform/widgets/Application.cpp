#include "platform/widgets/Application.h"

#include <stdexcept>

#include "platform/os/Os.h"
#include "platform/widgets/Trap.h"

namespace ui
{

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    int answer = 0;
    try {
        return QApplication::notify(receiver, event);
    } catch (const os::ProgramEnded &) {
        throw;
    } catch (const std::exception &error) {
        answer = reportUnhandled(QStringLiteral("Aplicação"), error);
    } catch (...) {
        answer = reportUnhandled(QStringLiteral("Aplicação"), std::runtime_error("Erro desconhecido"));
    }
    if (answer == -1) os::endProgram(1);
    return false;
}

} // namespace ui
