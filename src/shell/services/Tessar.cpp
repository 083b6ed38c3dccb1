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
    OrigemDoFiltro = OrigemFiltro::Nenhuma;
}

void LimpaCamposBusca()
{
    CamposBusca.fill(CampoBusca{});
}

} // namespace Tessar
