/*
 * Keeps the replaceable search opener in one function-local static, returned by reference.
 */
#include "cheques/BuscaRapida.h"


namespace cheques
{

std::function<void(QWidget *)> &AbreBusca()
{
    static std::function<void(QWidget *)> abre = [](QWidget *) {};
    return abre;
}

} // namespace cheques
