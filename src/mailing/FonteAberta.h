#pragma once

#include <memory>

namespace db
{
class Recordset;
}

namespace mailing
{

// The record set a window opened at its load. When that load failed (the data file missing or
// refused) each command reports the engine's "object not set" error instead of going on.
db::Recordset &Aberta(const std::unique_ptr<db::Recordset> &fonte);

} // namespace mailing
