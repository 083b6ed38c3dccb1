#pragma once

#include <QObject>

#include <array>
#include <functional>
#include <optional>

class QLabel;

namespace ui
{

// The keyboard's lock states; a state the platform does not report is nullopt.
struct Travas {
    std::optional<bool> caps, num, scroll;
};
// Reads the keyboard's lock indicators (the X11 keyboard extension); every state unknown where
// there is no X11 display (offscreen, Wayland) or it has no such indicator.
Travas leTravas();
// The reader the key panels use; an empty one brings back leTravas (tests inject their states).
using LeitorTravas = std::function<Travas()>;
void defineLeitorTravas(LeitorTravas leitor);

// The status bar's key panels "CAPS", "NUM", "INS" and "SCRL": each reads in normal colours while
// its state is on and greyed while it is off or unknown. INS follows the program's insert state,
// which the Insert key toggles anywhere in the program; the locks are read again after each key
// and every half second, as they also change while another program has the keyboard.
class PaineisTeclas : public QObject
{
  public:
    PaineisTeclas(QLabel *caps, QLabel *num, QLabel *ins, QLabel *scrl, QObject *parent);
    ~PaineisTeclas() override;

    bool insercao() const { return m_insercao; }
    void atualiza();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    std::array<QLabel *, 4> m_paineis; // CAPS, NUM, INS, SCRL
    bool m_insercao = false;
    bool m_pendente = false; // a reading is queued after a key
};

} // namespace ui
