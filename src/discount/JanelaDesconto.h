#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;

// What the simulation and discount windows look like alike.
namespace discount
{

// The band along the top: a small picture, the title (large, bold italic, dark blue) and, at the
// right, the total label "lblTotal" ("R$ 0,00"), with a light blue line beneath; the band is white
// unless it takes the window's background. Answers the total label.
QLabel *criaFaixaTitulo(QWidget *janela, QBoxLayout *layout, const QString &titulo, bool fundoJanela);

} // namespace discount
