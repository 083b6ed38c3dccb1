#include "platform/os/Os.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>

namespace os
{

namespace
{

QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

std::function<QDateTime()> &clockFunction()
{
    static std::function<QDateTime()> clock;
    return clock;
}

std::function<void(double)> &waiterFunction()
{
    static std::function<void(double)> waiter;
    return waiter;
}

std::function<void(int)> &endProgramFunction()
{
    static std::function<void(int)> handler;
    return handler;
}

// The executable's own path, also before (or without) a QCoreApplication.
QString executablePath()
{
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

void realWait(double seconds)
{
    // A monotonic timer, so a wait across midnight (or a change of the system date) still ends on time.
    QElapsedTimer timer;
    timer.start();
    // Nothing to wait for a zero, negative or not-a-number time; a day at most.
    const qint64 total = seconds > 0 ? qint64(std::min(seconds, 86400.0) * 1000.0) : 0;
    while (timer.elapsed() < total) {
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
        const qint64 left = total - timer.elapsed();
        if (left > 0) QThread::msleep(ulong(std::min<qint64>(left, 10)));
    }
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty()) return name;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder + name;
    return folder + QLatin1Char('/') + name;
}

// Names compared as a user reads them: same letters in any case, composed or decomposed accents alike.
QString foldName(const QString &name)
{
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

// Converts with iconv; a character the target cannot hold becomes '?' and the rest goes on.
QByteArray convert(const char *to, const char *from, const QByteArray &input, int (*sequenceLength)(uchar))
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return {};
    QByteArray out;
    out.resize(input.size() * 3 + 16);
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = size_t(input.size());
    char *dst = out.data();
    size_t dstLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != size_t(-1)) break;
        if (errno == E2BIG) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = size_t(out.size() - used);
            continue;
        }
        // EILSEQ or EINVAL: replace the offending character by '?' and skip it.
        if (dstLeft < 1) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = size_t(out.size() - used);
        }
        *dst++ = '?';
        --dstLeft;
        const size_t skip = std::min<size_t>(inLeft, size_t(sequenceLength(uchar(*in))));
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(dst - out.data());
    iconv_close(cd);
    return out;
}

int utf8SequenceLength(uchar lead)
{
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

int singleByte(uchar)
{
    return 1;
}

} // namespace

QString programFolder()
{
    if (!programFolderOverride().isEmpty()) return programFolderOverride();
    const QString env = qEnvironmentVariable("CHEQUES_PROGRAM_DIR");
    if (!env.isEmpty()) return env;
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(executablePath()).absolutePath();
}

void setProgramFolder(const QString &folder)
{
    programFolderOverride() = folder;
}

QString executableName()
{
    return QFileInfo(executablePath()).completeBaseName();
}

QDateTime now()
{
    if (clockFunction()) return clockFunction()();
    return QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setClock(std::function<QDateTime()> clock)
{
    clockFunction() = std::move(clock);
}

void wait(double seconds)
{
    if (waiterFunction())
        waiterFunction()(seconds);
    else
        realWait(seconds);
}

void setWaiter(std::function<void(double)> waiter)
{
    waiterFunction() = std::move(waiter);
}

void endProgram(int code)
{
    if (endProgramFunction())
        endProgramFunction()(code); // a test handler throws; one that returns still ends the program below
    std::fflush(nullptr);
    // Ends at once: no window's closing handler and no destructor runs, as an abrupt end requires.
    std::_Exit(code);
}

void setEndProgramHandler(std::function<void(int)> handler)
{
    endProgramFunction() = std::move(handler);
}

void installTestEndProgram()
{
    setEndProgramHandler([](int code) { throw ProgramEnded{code}; });
}

std::optional<QString> findFileNoCase(const QString &folder, const QString &name)
{
    if (name.isEmpty()) return std::nullopt;
    const QString exact = joinPath(folder, name);
    if (QFileInfo(exact).isFile()) return exact;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QString wanted = foldName(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (foldName(entry) == wanted) return joinPath(folder, entry);
    }
    return std::nullopt;
}

QString pathNoCase(const QString &folder, const QString &name)
{
    return findFileNoCase(folder, name).value_or(joinPath(folder, name));
}

bool existsNoCase(const QString &folder, const QString &name)
{
    return findFileNoCase(folder, name).has_value();
}

QByteArray toWin1252(const QString &text)
{
    if (text.isEmpty()) return {};
    return convert("WINDOWS-1252", "UTF-8", text.toUtf8(), utf8SequenceLength);
}

QString fromWin1252(const QByteArray &bytes)
{
    if (bytes.isEmpty()) return {};
    // The five bytes cp1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as '?'.
    return QString::fromUtf8(convert("UTF-8", "WINDOWS-1252", bytes, singleByte));
}

std::optional<QString> readWin1252File(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return fromWin1252(file.readAll());
}

bool writeWin1252File(const QString &path, const QString &text)
{
    return writeFileAtomically(path, toWin1252(text));
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path); // writes a temporary file beside the target and renames it over the target
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return false;
    }
    return file.commit();
}

bool startDetached(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, arguments);
}

std::optional<QString> findOnPath(const QStringList &names)
{
    for (const QString &name : names) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) return found;
    }
    return std::nullopt;
}

} // namespace os
