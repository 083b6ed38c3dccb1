#pragma once

namespace app
{

// Sets up the application (locale, translations, error reporter), runs the start-up and the
// event loop; returns the exit code.
int executar(int argc, char **argv);

// Registers with the main window every window this build has.
void registraJanelas();

} // namespace app
