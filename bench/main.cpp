// cheques_bench: measures the figures the program promises on large data. Run by hand:
//   cheques_bench [--rows N] [--list] [section ...]   (all sections when none is named; with more
//   than one, each runs in a process of its own)

#include "Bench.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>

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

QString relatorioEnviado(const QString &name)
{
    const QString env = qEnvironmentVariable("CHEQUES_SOURCE_DIR");
    if (!env.isEmpty() && QFileInfo::exists(env + "/reports/" + name)) return env + "/reports/" + name;
    QDir dir(QCoreApplication::applicationDirPath());
    for (int up = 0; up < 4; ++up) {
        if (QFileInfo::exists(dir.filePath("reports/" + name))) return dir.filePath("reports/" + name);
        if (!dir.cdUp()) break;
    }
    return {};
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

namespace
{

// An X server of the benchmark's own, so that windows are timed to their pixels on a screen; the
// server names its free display on the pipe. Empty when Xvfb cannot start.
QString iniciaXvfb(QProcess &xvfb)
{
    xvfb.setProgram(QStringLiteral("Xvfb"));
    xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
    xvfb.setStandardErrorFile(QProcess::nullDevice());
    // The server ends with the benchmark, however it ends (a section may stop it with exit()).
    xvfb.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    xvfb.start();
    if (!xvfb.waitForStarted(5000)) return {};
    QByteArray numero;
    QElapsedTimer t;
    t.start();
    while (!numero.contains('\n') && t.elapsed() < 10000 && xvfb.waitForReadyRead(10000))
        numero += xvfb.readAllStandardOutput();
    numero = numero.trimmed();
    return numero.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(numero);
}

} // namespace

int main(int argc, char **argv)
{
    // The windows are timed to their pixels on an X screen: the one in DISPLAY, or an Xvfb of the
    // benchmark's own. QT_QPA_PLATFORM=offscreen still runs it, with paints never read back.
    struct Servidor : QProcess {
        ~Servidor() override
        {
            terminate();
            waitForFinished(5000);
        }
    } xvfb; // ends after the application has let go of the display
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QString display = iniciaXvfb(xvfb);
        if (display.isEmpty()) {
            std::fprintf(stderr, "Xvfb could not start: set DISPLAY, or QT_QPA_PLATFORM=offscreen\n");
            return 2;
        }
        qputenv("DISPLAY", display.toLatin1());
    }
    QApplication app(argc, argv);
    std::printf("screen: %s%s\n", qPrintable(QGuiApplication::platformName()),
                QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qPrintable(" " + qEnvironmentVariable("DISPLAY") + ", paints read back from the X server")
                    : ", offscreen: paints are not read back");
    std::fflush(stdout);
    auto &all = bench::sections();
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
            options.rows = std::max(1, args[++i].toInt());
        } else if (a == "-h" || a == "--help") {
            std::printf("usage: cheques_bench [--rows N] [--list] [section ...]\n");
            return 0;
        } else {
            chosen << a;
        }
    }
    for (const QString &c : chosen)
        if (std::none_of(all.begin(), all.end(), [&](const auto &s) { return s.name == c; })) {
            std::fprintf(stderr, "unknown section: %s (see --list)\n", qPrintable(c));
            return 2;
        }

    QStringList torun;
    for (const auto &s : all)
        if (chosen.isEmpty() || chosen.contains(s.name)) torun << s.name;
    bool allMet = true;
    if (torun.size() > 1) {
        // One process a section, on the same screen: each starts from a fresh heap, so that its
        // peak memory and caches are its own.
        for (const QString &name : torun) {
            QProcess section;
            section.setProcessChannelMode(QProcess::ForwardedChannels);
            section.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--rows"), QString::number(options.rows), name});
            section.waitForFinished(-1);
            allMet = section.exitStatus() == QProcess::NormalExit && section.exitCode() == 0 && allMet;
        }
    } else {
        for (const auto &s : all) {
            if (!torun.contains(s.name)) continue;
            std::printf("[%s] %s\n", qPrintable(s.name), qPrintable(s.summary));
            std::fflush(stdout);
            allMet = s.run(options) && allMet;
        }
    }
    std::printf("%s\n", allMet ? "all targets met" : "some targets MISSED");
    return allMet ? 0 : 1;
}
