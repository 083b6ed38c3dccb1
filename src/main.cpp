#include <QApplication>
#include <QLabel>

#ifdef CHEQUES_HAS_APP
#include "shell/app/Aplicacao.h"
#endif

int main(int argc, char **argv)
{
#ifdef CHEQUES_HAS_APP
    return cheques::app::executar(argc, argv);
#else
    QApplication app(argc, argv);
    QLabel janela("Sistema de Cheques");
    janela.resize(480, 200);
    janela.show();
    return app.exec();
#endif
}
