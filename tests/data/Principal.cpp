/*
 * Collects test factories during static initialisation, then builds and runs each in turn,
 * returning the sum of their failures.
 */
#include "Principal.h"

#include <QApplication>
#include <QTest>

#include <vector>

#include "platform/os/Os.h"

namespace
{
std::vector<FabricaDeTeste> &fabricas()
{
    // Built on the first call, so a registration from another source file never finds it
    // unconstructed.
    static std::vector<FabricaDeTeste> f;
    return f;
}
} // namespace

bool registraTeste(FabricaDeTeste fabrica)
{
    fabricas().push_back(std::move(fabrica));
    return true;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    os::installTestEndProgram();
    int falhas = 0;
    for (const FabricaDeTeste &f : fabricas()) {
        std::unique_ptr<QObject> teste = f();
        falhas += QTest::qExec(teste.get(), argc, argv);
    }
    return falhas;
}
