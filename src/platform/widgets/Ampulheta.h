#pragma once

#include <QGuiApplication>

namespace ui
{

// The hourglass pointer while it lives, the arrow again when it goes (also when an error unwinds).
// A message box shows the arrow by itself; termina() gives the arrow back before the command ends.
class Ampulheta
{
  public:
    Ampulheta() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { termina(); }
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;

    void termina()
    {
        if (!m_ativa) return;
        m_ativa = false;
        // The error reporter may already have put the arrow back.
        if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }

  private:
    bool m_ativa = true;
};

} // namespace ui
