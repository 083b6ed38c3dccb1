/*
 * Locates the data file and resets the shared filter record and search entries that windows hand
 * to one another.
 */
#include "Tessar.h"

#include "platform/os/Os.h"

namespace Tessar
{

QString ArquivoDados()
{
    return os::pathNoCase(PastaDados, QStringLiteral("dados.mdb"));
}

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
