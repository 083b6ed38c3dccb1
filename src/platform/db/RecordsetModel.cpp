/*
 * Shows a record set in a grid through counts it keeps itself: setRecordset resets the view with
 * the columns and the rows known so far, and restArrived later grows or shrinks the row count once
 * the full key list is in. Cells are read from the set on demand in data(), where a failed read
 * becomes text in the cell. m_rows is what the view has been told, so after a reset it changes
 * only inside a begin/end pair. The set is held by a plain pointer and is not deleted here.
 */
#include "RecordsetModel.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace db
{

namespace
{

bool isNumeric(ColumnKind kind)
{
    return kind == ColumnKind::Integer || kind == ColumnKind::Double || kind == ColumnKind::Currency;
}

} // namespace

RecordsetModel::RecordsetModel(Recordset *recordset, QObject *parent) : QAbstractTableModel(parent)
{
    setRecordset(recordset);
}

void RecordsetModel::setRecordset(Recordset *recordset)
{
    beginResetModel();
    m_rs = recordset;
    // Widths belong to the old set's columns; captions and formats go by position and are kept, so
    // they survive a refresh().
    m_sizes.clear();
    m_loading = false;
    // Zeroed before the set is read, so that a read that raises leaves a model with no rows.
    m_rows = 0;
    m_columns = 0;
    // Ended even when the first page cannot be read, so that the view never stays inside a reset.
    struct End {
        RecordsetModel *m;
        ~End() { m->endResetModel(); }
    } end{this};
    if (m_rs) {
        m_columns = m_rs->fieldCount();
        // The lambda carries the pointer it was started with, so restArrived can tell a late
        // answer for a replaced set.
        m_loading = m_rs->loadInBackground(this, [this, rs = m_rs] { restArrived(rs); });
        m_rows = m_rs->rowsKnown();
    }
}

void RecordsetModel::restArrived(Recordset *recordset)
{
    if (recordset != m_rs || !m_loading) return;
    // Cleared before any signal goes out: a slot that calls complete() then returns at once.
    m_loading = false;
    const int before = m_rows;
    const int now = m_rs->recordCount();
    if (!m_rs->firstPageKept() && std::min(before, now) > 0 && m_columns > 0)
        emit dataChanged(index(0, 0), index(std::min(before, now) - 1, m_columns - 1));
    // With 50 rows shown and 120 in the set, rows 50 to 119 are inserted; with 30 in the set, rows
    // 30 to 49 are removed.
    if (now > before) {
        beginInsertRows({}, before, now - 1);
        m_rows = now;
        endInsertRows();
    } else if (now < before) {
        beginRemoveRows({}, now, before - 1);
        m_rows = now;
        endRemoveRows();
    }
    emit loaded();
}

void RecordsetModel::complete()
{
    if (!m_loading || !m_rs) return;
    try {
        m_rs->recordCount(); // runs restArrived inside, as every call that needs the whole set does
    } catch (const EngineError &) {
        // a grid's move has no handler to report to: the first page stays, as when the read fails aside
    }
}

void RecordsetModel::setCaptions(const QStringList &captions)
{
    m_captions = captions;
    if (m_columns > 0) emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

void RecordsetModel::setColumnFormat(int column, Format format)
{
    // Kept even for a column the set does not have yet, so formats can be given before the set.
    // The header is announced too, since the widest text it reports depends on the format.
    m_formats.insert(column, format);
    if (column >= 0 && column < m_columns) emit headerDataChanged(Qt::Horizontal, column, column);
    if (m_rows > 0 && column >= 0 && column < m_columns)
        emit dataChanged(index(0, column), index(m_rows - 1, column));
}

void RecordsetModel::refresh()
{
    setRecordset(m_rs);
}

int RecordsetModel::currentRow() const
{
    return m_rs ? m_rs->absolutePosition() : -1;
}

void RecordsetModel::setCurrentRow(int row)
{
    // Asking for the row the set already stands on does nothing, which stops a grid and the set
    // from signalling each other in a loop.
    if (!m_rs || row < 0 || row >= m_rows || row == m_rs->absolutePosition()) return;
    m_rs->move(row);
    emit currentRowChanged(row);
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}
int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QString RecordsetModel::displayText(const QVariant &value, ColumnKind kind, Format format)
{
    if (!value.isValid() || value.isNull()) return {};
    // Tested before the kind, so that Text shows even a money column unformatted.
    if (format == Format::Text) return value.toString();
    if (format == Format::Money || kind == ColumnKind::Currency) {
        if (const auto c = Currency::fromVariant(value)) return c->format();
        return value.toString();
    }
    // From here the value's own type decides, not the column's kind: a date column can give a
    // QDate in one row and a QDateTime in the next.
    const int type = value.metaType().id();
    if (type == QMetaType::QDate) return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (type == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (type == QMetaType::Bool) return value.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0,3.
    if (type == QMetaType::Double)
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value.toDouble(), 'g', 15);
    return value.toString();
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    if (!m_rs || !index.isValid() || index.row() >= m_rows || index.column() >= m_columns) return {};
    const int column = index.column();
    const Format format = m_formats.value(column, Format::Auto);
    const ColumnKind kind = m_rs->fieldKind(column);
    if (role == Qt::TextAlignmentRole) {
        const bool right = format == Format::Money || (format == Format::Auto && isNumeric(kind));
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    // A grid is painted outside any handler's trap: a failed read shows in the cell instead of escaping.
    try {
        // Asked first because valueAt gives Null for a deleted row, which would look like an empty
        // field.
        if (m_rs->isDeletedAt(index.row())) return QStringLiteral("#Excluído");
        return displayText(m_rs->valueAt(index.row(), column), kind, format);
    } catch (const EngineError &) {
        return QStringLiteral("#Erro");
    }
}

QString RecordsetModel::widestText(int column) const
{
    if (!m_rs || column < 0 || column >= m_columns) return {};
    const Format format = m_formats.value(column, Format::Auto);
    const ColumnKind kind = m_rs->fieldKind(column);
    if (format == Format::Money || (format == Format::Auto && kind == ColumnKind::Currency))
        return Currency::fromText(QStringLiteral("999999999,99"))->format();
    if (kind == ColumnKind::Date) return QStringLiteral("00/00/0000");
    if (kind == ColumnKind::Logical) return QStringLiteral("Não");
    if (kind != ColumnKind::Text) return {};
    // A failed read is stored as 0 as well, so it is not tried again at each paint.
    auto size = m_sizes.find(column);
    if (size == m_sizes.end()) {
        int n = 0;
        try {
            n = m_rs->fieldSize(column);
        } catch (const EngineError &) {
            // painted outside any trap: a column whose width cannot be read has no bound
        }
        size = m_sizes.insert(column, n);
    }
    // A width of 12 gives twelve zeros; 0, or anything above CodeWidth, gives the empty text,
    // meaning no bound.
    return *size > 0 && *size <= CodeWidth ? QString(*size, QLatin1Char('0')) : QString();
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == WidestTextRole) return orientation == Qt::Horizontal ? widestText(section) : QVariant();
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical) return section + 1;
    if (section >= 0 && section < m_captions.size() && !m_captions.at(section).isEmpty())
        return m_captions.at(section);
    if (m_rs && section >= 0 && section < m_columns) return m_rs->fieldNames().value(section);
    return {};
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled; // the grids never edit in place
}

} // namespace db
