#pragma once

#include "platform/db/Currency.h"
#include "platform/db/Database.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>

namespace db {

// A record set as the windows use it: open on a table, a saved query or a SQL text.
// It holds no SQLite statement open between calls: it reads the row keys first
// and fetches rows in pages, so a grid on screen never blocks a writer.
class Recordset {
public:
    using Bookmark = QByteArray;

    // source: a table name, a saved query name, or a SELECT in the dialect.
    Recordset(Database db, const QString &source, const QVariantList &params = {});
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    bool bof() const;
    bool eof() const;
    int recordCount() const;     // all rows of the source
    int absolutePosition() const; // 0-based; -1 at BOF/EOF

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int absolutePosition);

    // Finds the first row (from the top) matching a condition in the dialect ("CODIGO = 12",
    // "NOME LIKE 'A*'"); returns false and leaves the position when none matches.
    bool findFirst(const QString &condition, const QVariantList &params = {});
    bool noMatch() const;

    QStringList fieldNames() const;
    QVariant value(const QString &field) const;    // Null as an invalid QVariant
    std::optional<Currency> currency(const QString &field) const;
    void setValue(const QString &field, const QVariant &value); // only between addNew/edit and update

    void addNew();
    void edit();
    void update();      // writes the edited or new row; the engine's refusals are raised as EngineError
    void cancelUpdate();
    void deleteCurrent();

    Bookmark bookmark() const;
    void setBookmark(const Bookmark &b);
    void requery();
    // Re-reads the source with other parameters or another SQL text (the windows' RecordSource changes).
    void setSource(const QString &source, const QVariantList &params = {});
    QString source() const;
    bool updatable() const; // a table, or a SELECT over one table

    Database database() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
