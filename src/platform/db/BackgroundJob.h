#pragma once

// What the record sets and BackgroundRead share and no caller needs: one read on a second,
// read-only connection of a file, on a thread of its own.

#include "platform/db/DbInternal.h"

#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace db::detail
{

// Whether a read of the handle's file may run on another connection now: a file on disk and no
// transaction under way (a second connection would not see what the transaction wrote).
bool canReadAside(sqlite3 *h);

class BackgroundJob
{
  public:
    using Work = std::function<void(Connection &)>;
    // Runs work on a new thread, on a read-only connection of the handle's file with the dialect;
    // then deliver runs on the application's thread, through its event loop, with the work's
    // failure (null when it ran to its end): unless cancelled, or receiver has gone by then.
    BackgroundJob(sqlite3 *handle, const QString &path, Work work, QObject *receiver,
                  std::function<void(std::exception_ptr)> deliver);
    ~BackgroundJob(); // cancels and waits for the thread
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    void cancel(); // interrupts the read; deliver will not run
    void wait();   // until the thread has ended
    std::exception_ptr error() const { return m_error; } // after wait()

  private:
    // Read and written on the application's thread only.
    struct Token {
        bool cancelled = false;
        QPointer<QObject> receiver;
    };
    std::shared_ptr<Token> m_token;
    std::function<void(std::exception_ptr)> m_deliver;
    std::mutex m_mutex;
    sqlite3 *m_running = nullptr; // the connection while the work runs, for sqlite3_interrupt
    bool m_interrupted = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace db::detail
