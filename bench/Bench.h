#pragma once

// The benchmark program's small registry: each area adds one .cpp with a section.

#include <QString>

#include <functional>
#include <vector>

namespace bench
{

struct Options {
    int rows = 1000000; // size of the generated tables
};

struct Section {
    QString name;
    QString summary;
    std::function<bool(const Options &)> run; // false when a target was missed
};

std::vector<Section> &sections();

// A static object of this type in a section's .cpp adds the section.
struct Register {
    Register(const QString &name, const QString &summary, std::function<bool(const Options &)> run);
};

// Milliseconds of the fastest of `times` runs.
double bestMs(int times, const std::function<void()> &run);
// Prints a measured figure against its target (value <= target); returns whether it is met.
bool figure(const QString &what, double value, const QString &unit, double target);
// Prints a figure that has no target.
void info(const QString &what, const QString &text);
// A report file shipped with the program (reports/name): beside it, in the source tree above its
// build folder, or under CHEQUES_SOURCE_DIR; empty when not found.
QString relatorioEnviado(const QString &name);
// The process's peak resident memory so far, in megabytes.
double peakMemoryMb();

} // namespace bench
