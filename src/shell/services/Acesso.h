#pragma once

#include "platform/access/ControleAcesso.h"

#include <memory>

namespace Tessar
{

// The one instance of the user-access component, created by its first use.
useraccess::ControleAcesso &ObjAcesso();
// Replaces the instance (tests put a scripted one in its place).
void DefineObjAcesso(std::unique_ptr<useraccess::ControleAcesso> instancia);

} // namespace Tessar
