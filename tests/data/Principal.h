#pragma once

#include <QObject>

#include <functional>
#include <memory>

// The area's test classes run in one executable; each registers itself here.
using FabricaDeTeste = std::function<std::unique_ptr<QObject>()>;
bool registraTeste(FabricaDeTeste fabrica);

#define CHEQUES_DATA_TEST(Classe)                                                                            \
    static const bool registrado_##Classe = registraTeste([] { return std::make_unique<Classe>(); });
