#pragma once

#include "platform/db/Currency.h"
#include "platform/db/Database.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QObject;

namespace db {

namespace err {
constexpr int InvalidBookmark = 3159; // "Indicador inválido."
constexpr int RecordDeleted = 3167;   // "O registro foi excluído."
} // namespace err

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

    // Moves never raise: on an empty set, or past either end, the set just stands at BOF/EOF.
    // Rows found deleted by another handle are skipped by moveFirst/Last/Next/Previous.
    // A move, a find, requery and setSource drop an edit that was not saved with update().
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
    // Null as an invalid QVariant. No current row: 3021; the row was deleted: 3167; no such field: 3265.
    // Dates come as QDate (QDateTime when the time is not midnight), money as double, logical as bool.
    QVariant value(const QString &field) const;
    std::optional<Currency> currency(const QString &field) const;
    void setValue(const QString &field, const QVariant &value); // only between addNew/edit and update

    // A new row, once saved, joins the set at its end and becomes the current row.
    void addNew();
    void edit();
    // Writes the edited or new row; the engine's refusals are raised as EngineError, and the edit
    // stays pending so that it can be mended or cancelled.
    void update();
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

    // Column and row access by number, for grids; none of these moves the current row.
    int fieldCount() const;
    int fieldIndex(const QString &field) const;  // -1 when the set has no such field
    ColumnKind fieldKind(int column) const;      // from the catalogue, else the declared type
    int fieldSize(int column) const;             // width of a table's text column; 0 otherwise
    QVariant valueAt(int row, int column) const; // Null for a deleted row
    bool isDeletedAt(int row) const;             // the row was deleted (here or by another handle)
    bool isDeleted() const;                      // the current row
    bool hasCurrentRow() const;                  // neither BOF nor EOF, and not deleted
    bool editing() const;                        // between addNew/edit and update/cancelUpdate

    // For grids: the first screen before the rest. A set opened on an ordered or filtered SQL reads
    // its keys when first needed; this reads the first page now, with a LIMIT over the same SQL, and
    // the whole key list on a second connection while the window goes on. whenComplete then runs on
    // the application's thread, unless the set was opened again, or went, or receiver went. Until
    // then the first page can be shown and moved through; any call that needs the whole set (the
    // count, a find, a move past the page, a write) waits for the keys, and whenComplete runs inside
    // it, so that a grid shows the row a find reached. Inside a transaction, or
    // when the set fits in its first page, the keys are read at once and false is answered.
    bool loadInBackground(QObject *receiver, std::function<void()> whenComplete);
    bool complete() const; // every key of the source is known
    int rowsKnown() const; // recordCount() once complete, else the rows of the first page
    // Once complete: the first page shown before is still the set's first page (else it was read again).
    bool firstPageKept() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
