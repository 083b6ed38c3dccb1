/*
 * Runs one SELECT at a time off the application's thread and brings its answer back through the
 * event loop. A request is first compiled on the caller's handle, then either given to a job with
 * its own thread and read-only connection, or queued to run on the handle itself when the file
 * cannot be read aside. Both routes end in the same closure, which drops outdated answers and
 * repeats on the handle a read that failed aside. A generation number, raised by each cancel,
 * tells a current answer from an outdated one.
 */
#include "platform/db/Background.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "platform/db/BackgroundJob.h"

namespace db
{

namespace detail
{

bool canReadAside(sqlite3 *h)
{
    if (!h || !sqlite3_get_autocommit(h)) return false;
    const char *file = sqlite3_db_filename(h, "main");
    // SQLite gives an empty or null name for an in-memory or temporary database, which a second
    // connection could not open.
    return file && *file;
}

BackgroundJob::BackgroundJob(sqlite3 *handle, const QString &path, Work work, QObject *receiver,
                             std::function<void(std::exception_ptr)> deliver)
    : m_token(std::make_shared<Token>()), m_deliver(std::move(deliver))
{
    m_token->receiver = receiver;
    // The file the handle really opened: the path as the caller wrote it may differ in case.
    const QString file = QString::fromUtf8(sqlite3_db_filename(handle, "main"));
    // The thread starts last, once the token and deliver are set, because its body uses them at
    // once. It holds its own reference to the token, so the queued call can still test it after
    // the job has gone.
    m_thread = std::thread([this, file, path, work = std::move(work), token = m_token]() mutable {
        try {
            {
                // A cancel that comes before the connection opens has no handle to interrupt, so
                // the flag alone stops the work here.
                std::lock_guard lock(m_mutex);
                if (m_interrupted) return;
            }
            const auto conn = connectFile(file, SQLITE_OPEN_READONLY, path); // closes when it goes
            sqlite3 *h = conn->db;
            {
                std::lock_guard lock(m_mutex);
                m_running = h;
                if (m_interrupted) sqlite3_interrupt(h);
            }
            // Declared after conn, so it is destroyed first, also when work throws: m_running is
            // null again before the connection closes, and cancel() cannot interrupt a closed
            // handle.
            struct Forget {
                BackgroundJob *job;
                ~Forget()
                {
                    std::lock_guard lock(job->m_mutex);
                    job->m_running = nullptr;
                }
            } forget{this};
            work(*conn);
        } catch (...) {
            m_error = std::current_exception();
        }
        if (QCoreApplication *app = QCoreApplication::instance()) {
            std::exception_ptr error = m_error;
            // Posted to the application object rather than the receiver, so the receiver's
            // QPointer is read only on the application's thread.
            QMetaObject::invokeMethod(
                app,
                [this, token, error] {
                    // The job lives while its token is not cancelled: its owner cancels it before it goes.
                    if (token->cancelled || !token->receiver) return;
                    // A copy: what it runs may open the set again, which ends this job.
                    const auto deliver = m_deliver;
                    deliver(error);
                },
                Qt::QueuedConnection);
        }
    });
}

BackgroundJob::~BackgroundJob()
{
    // Cancelling first shortens the join, and marks the token so that a call still queued returns
    // before it touches this job.
    cancel();
    wait();
}

void BackgroundJob::cancel()
{
    // The token needs no lock, as the worker never reads its fields; m_interrupted and m_running
    // are shared with it and do.
    m_token->cancelled = true;
    std::lock_guard lock(m_mutex);
    m_interrupted = true;
    if (m_running) sqlite3_interrupt(m_running);
}

void BackgroundJob::wait()
{
    if (m_thread.joinable()) m_thread.join();
}

namespace
{

Rows rowsAside(Connection &c, const QString &sql, const QVariantList &params)
{
    Statement st(c, c.translated(sql));
    if (st.empty()) return {};
    st.bind(params);
    return readRows(st);
}

QStringList readTexts(Connection &c, const QString &sql, const QVariantList &params)
{
    QStringList out;
    Statement st(c, c.translated(sql));
    if (st.empty() || sqlite3_column_count(st.get()) == 0) return out;
    st.bind(params);
    // The kind comes from the column's declared type, so it is found once and serves for all rows.
    const ColumnKind kind = kindOfDeclared(sqlite3_column_decltype(st.get(), 0));
    while (st.step())
        out << readValue(st.get(), 0, kind).toString();
    return out;
}

// Gives the read on the handle the same shape as readTexts: one text per row, in row order.
QStringList textsOf(const Rows &rows)
{
    QStringList out;
    out.reserve(rows.count());
    for (const QVariantList &r : rows.values)
        out << (r.isEmpty() ? QString() : r.first().toString());
    return out;
}

} // namespace

} // namespace detail

namespace
{
int g_underWay = 0; // on the application's thread only
}

struct BackgroundRead::State {
    quint64 generation = 0;
    bool running = false;
    std::unique_ptr<detail::BackgroundJob> job;
    void cancel()
    {
        // For example, a read started at generation 5 finds 6 after a cancel, and its answer is
        // dropped. A read queued on the handle has no job to cancel, so this number is what stops
        // it.
        ++generation;
        setRunning(false);
        job.reset();
    }
    void setRunning(bool r)
    {
        // Only a real change moves the count, so cancelling an idle read leaves it as it was.
        if (r != running) g_underWay += r ? 1 : -1;
        running = r;
    }
};

int BackgroundRead::underWay()
{
    return g_underWay;
}

BackgroundRead::BackgroundRead() : m_state(std::make_shared<State>()) {}

BackgroundRead::~BackgroundRead()
{
    cancel();
}

void BackgroundRead::cancel()
{
    m_state->cancel();
}

bool BackgroundRead::running() const
{
    return m_state->running;
}

namespace
{

// One read with its answer of type T: aside when it may, else at once on the handle.
template <typename T>
void startRead(const std::shared_ptr<BackgroundRead::State> &state, Database db, const QString &sql,
               const QVariantList &params, QObject *receiver, std::function<void(const T &)> done,
               BackgroundRead::Failed failed, std::function<T(Connection &)> readAside,
               std::function<T(Database &)> readHere)
{
    // A statement that does not compile is refused now, as the handle itself would refuse it.
    {
        Connection *c = detail::connectionOf(db);
        if (!c) detail::raise(err::InvalidOperation, QStringLiteral("banco de dados fechado"));
        detail::Statement check(*c, c->translated(sql));
    }
    // Comes after the check, which may throw, and before the generation is taken, since it raises
    // that number.
    state->cancel();
    const quint64 mine = state->generation;
    std::weak_ptr<BackgroundRead::State> weak = state;
    // Shared by the worker, which fills it, and the closure, which reads it only after the worker
    // has posted its end.
    auto answer = std::make_shared<T>();
    // On the application's thread: hands the answer, or reads it on the handle when the read aside failed.
    auto hand = [weak, mine, answer, db, done, failed, readHere](bool readAgain) mutable {
        // The strong reference keeps the state alive while done or failed runs, even if that
        // destroys the BackgroundRead.
        const auto s = weak.lock();
        if (!s || s->generation != mine) return;
        // Cleared before the callbacks, which may start another read: clearing it afterwards would
        // mark that new read as ended.
        s->setRunning(false);
        if (readAgain) {
            try {
                *answer = readHere(db);
            } catch (const EngineError &e) {
                if (failed) failed(e);
                return;
            }
        }
        done(*answer);
    };
    state->setRunning(true);
    if (!detail::canReadAside(detail::rawHandle(db))) {
        // Queued even though it runs on the same thread, so the caller never gets its answer
        // before select or texts has returned. Qt drops the call if the receiver is destroyed
        // first.
        QMetaObject::invokeMethod(receiver, [hand]() mutable { hand(true); }, Qt::QueuedConnection);
        return;
    }
    state->job = std::make_unique<detail::BackgroundJob>(
        detail::rawHandle(db), db.path(),
        [answer, readAside, sql, params](Connection &c) { *answer = readAside(c); }, receiver,
        [hand](std::exception_ptr error) mutable { hand(bool(error)); });
}

} // namespace

void BackgroundRead::select(Database db, const QString &sql, const QVariantList &params, QObject *receiver,
                            std::function<void(const Rows &)> done, Failed failed)
{
    startRead<Rows>(
        m_state, std::move(db), sql, params, receiver, std::move(done), std::move(failed),
        [sql, params](Connection &c) { return detail::rowsAside(c, sql, params); },
        [sql, params](Database &d) { return d.select(sql, params); });
}

void BackgroundRead::texts(Database db, const QString &sql, const QVariantList &params, QObject *receiver,
                           std::function<void(const QStringList &)> done, Failed failed)
{
    // The lambdas copy sql and params, as they run after the caller's own may have gone.
    startRead<QStringList>(
        m_state, std::move(db), sql, params, receiver, std::move(done), std::move(failed),
        [sql, params](Connection &c) { return detail::readTexts(c, sql, params); },
        [sql, params](Database &d) { return detail::textsOf(d.select(sql, params)); });
}

} // namespace db
