#pragma once

#include <QGuiApplication>

namespace ui
{

// The hourglass pointer while it lives, the arrow again when it goes (also when an error unwinds).
class Ampulheta
{
  public:
    Ampulheta() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QGuiApplication::restoreOverrideCursor(); }
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;
};

} // namespace ui
