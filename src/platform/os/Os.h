#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace os
{

// The program folder (where "cpm.ini", "simula.cfg" and the search-mode files live):
// the environment's CHEQUES_PROGRAM_DIR, else the executable's folder. Tests set it.
QString programFolder();
void setProgramFolder(const QString &folder);
QString executableName(); // without folder or extension ("cheques")

// Clock seam: now() is the system time unless a test sets another clock.
QDateTime now();
QDate today();
void setClock(std::function<QDateTime()> clock); // empty function: back to the system clock

// Waits the given seconds while window events keep running. Tests may replace the waiter
// (for instance by one that advances a fake clock).
void wait(double seconds);
void setWaiter(std::function<void(double)> waiter); // empty: back to the real wait

// Ends the program at once with the exit code; tests replace it to record the call.
[[noreturn]] void endProgram(int code = 0);
void setEndProgramHandler(std::function<void(int)> handler); // the handler may throw to unwind a test

// The thrown type of the test end-program handler installed by installTestEndProgram().
struct ProgramEnded {
    int code;
};
void installTestEndProgram(); // endProgram() then throws ProgramEnded

// A file in a folder found without regard to case ("DADOS.MDB" finds "dados.mdb");
// the folder's path keeps its case. nullopt when none exists.
std::optional<QString> findFileNoCase(const QString &folder, const QString &name);
// The existing file's path when one matches without regard to case, else folder + "/" + name.
QString pathNoCase(const QString &folder, const QString &name);
bool existsNoCase(const QString &folder, const QString &name);

// Windows-1252 text, through iconv.
QByteArray toWin1252(const QString &text);
QString fromWin1252(const QByteArray &bytes);
std::optional<QString> readWin1252File(const QString &path);
// Writes through a temporary file renamed over the target, so no moment lacks a complete file.
bool writeWin1252File(const QString &path, const QString &text);
bool writeFileAtomically(const QString &path, const QByteArray &bytes);

// Starts a program detached, with an argument list (never through a shell).
bool startDetached(const QString &program, const QStringList &arguments = {});
// The first of the names found on PATH, as a full path.
std::optional<QString> findOnPath(const QStringList &names);

} // namespace os
