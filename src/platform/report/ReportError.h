#pragma once

#include "platform/db/EngineError.h"

namespace report
{

// The report engine's own error numbers, beside the database engine's.
namespace err
{
constexpr int FileNotFound = 20504;  // the report file does not exist
constexpr int BadReportFile = 20510; // the report file cannot be read as a report
constexpr int BadFormula = 20515;    // a selection formula or sort field the engine cannot read
constexpr int CannotWrite = 20520;   // the output file cannot be written
} // namespace err

// A failure of the report engine. It is an engine error, so the central error reporter
// shows its number and description like any other.
class ReportError : public db::EngineError
{
  public:
    using db::EngineError::EngineError;
};

} // namespace report
