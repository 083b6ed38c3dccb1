/*
 * Keeps one access component for the whole process, created on demand; replacing it destroys the
 * old one, so callers should not store the reference.
 */
#include "Acesso.h"

namespace Tessar
{

namespace
{
std::unique_ptr<useraccess::ControleAcesso> &instancia()
{
    static std::unique_ptr<useraccess::ControleAcesso> obj;
    return obj;
}
} // namespace

useraccess::ControleAcesso &ObjAcesso()
{
    if (!instancia()) instancia() = std::make_unique<useraccess::ControleAcesso>();
    return *instancia();
}

void DefineObjAcesso(std::unique_ptr<useraccess::ControleAcesso> obj)
{
    instancia() = std::move(obj);
}

} // namespace Tessar
