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

// The value inside a search answer: what lies between the first and the last apostrophe of
// "codigo = '00000123'", whole, however long; for an answer without apostrophes (a numeric
// entry: "Codigo = 12") what follows the " = ". Empty for "XXX" or an answer of no such form.
QString ValorRetornoBusca(const QString &retorno);

} // namespace cheques
