#pragma once

#include "platform/db/Database.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace db
{

// A read of the file that a window does not wait for: it runs on a second, read-only connection
// on a thread of its own, and its answer comes back on the application's thread, through its event
// loop, to the window that asked (never when that window has gone or the read was cancelled).
// Inside a transaction of the handle it is made on the handle itself, once the event loop is back,
// so that it never misses what the transaction wrote.
//
// A statement that does not compile is refused at once, with the handle's EngineError, and the read
// under way, if any, goes on. One read at a time: a new one cancels the one under way, whose answer
// never arrives. The
// destructor cancels the read and waits for its thread, which an interrupted read leaves at once.
class BackgroundRead
{
  public:
    BackgroundRead();
    ~BackgroundRead();
    BackgroundRead(const BackgroundRead &) = delete;
    BackgroundRead &operator=(const BackgroundRead &) = delete;

    using Failed = std::function<void(const EngineError &)>;

    // receiver: the window the answer is for; it must not be null.
    // The rows of a statement in the dialect, with the values Database::select gives. A read that
    // fails aside is made again on the handle, so that failed gets the handle's own error.
    void select(Database db, const QString &sql, const QVariantList &params, QObject *receiver,
                std::function<void(const Rows &)> done, Failed failed);
    // The first column of every row as text (Null as the empty text): a long list costs a string a
    // row, not a row of variants.
    void texts(Database db, const QString &sql, const QVariantList &params, QObject *receiver,
               std::function<void(const QStringList &)> done, Failed failed);

    void cancel();
    bool running() const; // started, and its answer not handed yet
    // Reads of the program started and not yet answered nor cancelled (tests wait for none); one
    // whose receiver went counts until its reader goes.
    static int underWay();

    struct State; // of this file's implementation

  private:
    std::shared_ptr<State> m_state;
};

} // namespace db
