#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace cheques
{

// Shows the quick-search dialog modally over the given window, for the request the caller has
// put into Tessar's search variables. The application installs the real dialog; until then it
// does nothing, which leaves the answer "XXX" (nothing chosen).
std::function<void(QWidget *)> &AbreBusca();

} // namespace cheques
