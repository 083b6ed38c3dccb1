#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

#include "shell/services/Tessar.h"

class QWidget;

namespace cheques
{

// Shows the quick-search dialog modally over the given window, for the request the caller has
// put into Tessar's search variables. The application installs the real dialog; until then it
// does nothing, which leaves the answer "XXX" (nothing chosen).
std::function<void(QWidget *)> &AbreBusca();

// Fills Tessar's search request for the quick-search dialog: these entries, the table or saved
// query of "dados.mdb" in the data folder, and the answer preset to "XXX" (nothing chosen).
void PreparaBusca(std::initializer_list<Tessar::CampoBusca> campos, const QString &tabela);

// The value inside a search answer: what lies between the first and the last apostrophe of
// "codigo = '00000123'", whole, however long; for an answer without apostrophes (a numeric
// entry: "Codigo = 12") what follows the " = ". Empty for "XXX" or an answer of no such form.
QString ValorRetornoBusca(const QString &retorno);

} // namespace cheques
