#include "Tessar.h"

namespace Tessar
{

QDate DataNaoInformada()
{
    return QDate(1900, 1, 1);
}

void LimpaFiltro()
{
    Filtro = RegistroFiltro{};
}

void LimpaCamposBusca()
{
    CamposBusca.fill(CampoBusca{});
}

} // namespace Tessar
