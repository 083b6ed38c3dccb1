/*
 * Hands the command line to executar and returns its result.
 */
#include "shell/app/Aplicacao.h"

int main(int argc, char **argv)
{
    return cheques::app::executar(argc, argv);
}
