// cheques_bench: measures the figures the program promises on large data. Run by hand:
//   cheques_bench [--rows N] [--list] [section ...]   (all sections when none is named)

#include "Bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace bench
{

// Register objects in other source files call this before main(), in an order C++ does not fix
// between files. A static inside the function is built at the first call, so the list exists
// whichever comes first.
std::vector<Section> &sections()
{
    static std::vector<Section> all;
    return all;
}

Register::Register(const QString &name, const QString &summary, std::function<bool(const Options &)> run)
{
    sections().push_back({name, summary, std::move(run)});
}

double bestMs(int times, const std::function<void()> &run)
{
    // -1 means no run yet, and is what comes back when times is 0. Runs of 12, 9 and 10 ms give 9.
    double best = -1;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (best < 0 || ms < best) best = ms;
    }
    return best;
}

bool figure(const QString &what, double value, const QString &unit, double target)
{
    // The target itself still passes: 150 against 150 is "ok".
    const bool met = value <= target;
    std::printf("  %-58s %10.2f %-3s (target <= %g) %s\n", qPrintable(what), value, qPrintable(unit), target,
                met ? "ok" : "MISSED");
    // Flushed so that the line shows at once, even through a pipe, while the next long measurement
    // runs.
    std::fflush(stdout);
    return met;
}

void info(const QString &what, const QString &text)
{
    std::printf("  %-58s %s\n", qPrintable(what), qPrintable(text));
    std::fflush(stdout);
}

double peakMemoryMb()
{
    rusage u{};
    // This is the highest mark of the whole process and never falls, so a later section's figure
    // includes the peaks of those before it.
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0; // Linux gives kilobytes
}

} // namespace bench

int main(int argc, char **argv)
{
    // Rendering a report needs fonts and the windows timed need widgets, so the benchmark runs a
    // widget application (offscreen when headless).
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable above has to be set
    // first.
    QApplication app(argc, argv);
    auto &all = bench::sections();
    // Sorted by name because the order of registration depends on how the files were linked.
    std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.name < b.name; });

    bench::Options options;
    QStringList chosen;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == "--list") {
            for (const auto &s : all)
                std::printf("%-12s %s\n", qPrintable(s.name), qPrintable(s.summary));
            return 0;
        }
        if (a == "--rows" && i + 1 < args.size()) {
            // toInt() gives 0 for text that is no number, so "--rows abc" runs with 1 row.
            options.rows = std::max(1, args[++i].toInt());
        } else if (a == "-h" || a == "--help") {
            std::printf("usage: cheques_bench [--rows N] [--list] [section ...]\n");
            return 0;
        } else {
            chosen << a;
        }
    }
    // All names are checked before anything runs, so a mistyped one ends the program at once with
    // code 2.
    for (const QString &c : chosen)
        if (std::none_of(all.begin(), all.end(), [&](const auto &s) { return s.name == c; })) {
            std::fprintf(stderr, "unknown section: %s (see --list)\n", qPrintable(c));
            return 2;
        }

    bool allMet = true;
    for (const auto &s : all) {
        // The order is that of the sorted list, not of the command line, and a section named twice
        // runs once.
        if (!chosen.isEmpty() && !chosen.contains(s.name)) continue;
        std::printf("[%s] %s\n", qPrintable(s.name), qPrintable(s.summary));
        std::fflush(stdout);
        // run() comes before && so that a missed target does not keep the later sections from
        // running.
        allMet = s.run(options) && allMet;
    }
    std::printf("%s\n", allMet ? "all targets met" : "some targets MISSED");
    return allMet ? 0 : 1;
}
