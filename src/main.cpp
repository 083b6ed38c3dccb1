/*
 * Hands the command line to app::executar and returns its result.
 */
#include "shell/app/Aplicacao.h"

int main(int argc, char **argv)
{
    return app::executar(argc, argv);
}
