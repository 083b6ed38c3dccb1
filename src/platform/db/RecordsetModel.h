#pragma once

#include "platform/db/Recordset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

namespace db
{

// A read-only table model over a record set, for the grids. Rows are read a page at a
// time as the view asks for them; the model never moves the set by itself.
// The first screen comes first: on a set just opened (or requeried) the model shows the rows of
// its first page at once, and the rest of the rows join when the set's keys have been read aside
// (see Recordset::loadInBackground), without a reset, so the current row and the scroll stay.
class RecordsetModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    // Auto follows the column's kind: money "#,##0.00" (pt_BR), dates "dd/MM/yyyy", numbers right-aligned.
    enum class Format { Auto, Money, Text };
    // Horizontal header role: the widest text a cell of the column shows at its kind ("999.999.999,99",
    // "00/00/0000", a code at its full length), or the empty text when the kind has no bound.
    static constexpr int WidestTextRole = Qt::UserRole + 1;

    explicit RecordsetModel(Recordset *recordset = nullptr, QObject *parent = nullptr);

    Recordset *recordset() const { return m_rs; }
    void setRecordset(Recordset *recordset);

    // Column captions by position; a missing or empty caption shows the field's name.
    void setCaptions(const QStringList &captions);
    void setColumnFormat(int column, Format format);

    // Re-reads the set's shape and rows: after requery, setSource, addNew/update or delete.
    void refresh();
    // The set's rows are still being read aside: rowCount() is that of the first page.
    bool loading() const { return m_loading; }
    // Waits for the rest of the set's keys: every row is in the model when it returns (loaded() was
    // emitted), unless the keys cannot be read, which leaves the first page as it is.
    void complete();

    // The set's current row as a model row (-1 at BOF/EOF), and the other way round.
    int currentRow() const;
    void setCurrentRow(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The text a cell shows for a value of the given kind and format.
    static QString displayText(const QVariant &value, ColumnKind kind, Format format = Format::Auto);
    // A text column this narrow holds codes and numbers, shown whole; wider ones hold names and notes.
    static constexpr int CodeWidth = 20;

  signals:
    void currentRowChanged(int row);
    void loaded(); // every row of the set is in the model now, after loading()

  private:
    void restArrived(Recordset *recordset);
    QString widestText(int column) const;

    Recordset *m_rs = nullptr;
    QStringList m_captions;
    QHash<int, Format> m_formats;
    mutable QHash<int, int> m_sizes; // text widths of the set's columns, read once a set
    int m_rows = 0;
    int m_columns = 0;
    bool m_loading = false;
};

} // namespace db
