#pragma once

class QWidget;

namespace ui
{

// A box the user reads but never types into (a locked code, a figure the window computes):
// read-only, out of the tab order, on the one grey every such box shares.
void caixaCalculada(QWidget *caixa);
// That grey alone, for a box that keeps its own reach (a locked box the focus still visits, a
// proposed code the user may change).
void fundoCinza(QWidget *caixa);

// The browse face of a record window: every box of the frame shows the record in its normal
// colours yet takes neither typing nor the focus (Tab and its caption's access key pass it by);
// combos, check boxes and options do not change; the frame's buttons are disabled. Turned off,
// each widget gets back what it was before. Labels and pictures stay as they are, never greyed.
void somenteLeitura(QWidget *quadro, bool ligado);
bool emSomenteLeitura(const QWidget *quadro);

} // namespace ui
