#pragma once

// Which dialog last filled the shared filter record Tessar::Filtro. The cheque filter and the
// movement filter share the record; the cheque register applies it only when the cheque filter
// confirmed it, so a movement type ("Crédito") never becomes a client code of the cheque list.
namespace Tessar
{

enum class OrigemFiltro {
    Nenhuma, // unset, or reset by a filter dialog that was then cancelled
    Cheques, // confirmed by frmFiltroCheques
    Fluxos,  // confirmed by frmFiltroFluxos
};

// Goes back to Nenhuma whenever a filter dialog resets the record; set at its "&Confirmar".
inline OrigemFiltro OrigemDoFiltro = OrigemFiltro::Nenhuma;

} // namespace Tessar
