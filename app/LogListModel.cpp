/*
 * Holds log lines newest first in a deque and exposes them as a flat single-column list model.
 * prepend() and clear() wrap each change in the matching begin/end notifications so attached views
 * stay in step.
 */
#include "LogListModel.h"

LogListModel::LogListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void LogListModel::prepend(const QString &line)
{
    // Row 0 is announced before the deque changes, as the model protocol requires.
    beginInsertRows(QModelIndex(), 0, 0);
    m_lines.push_front(line);
    endInsertRows();
}

void LogListModel::clear()
{
    beginResetModel();
    m_lines.clear();
    // Give the memory back: a long session can leave a large block behind.
    m_lines.shrink_to_fit();
    endResetModel();
}

int LogListModel::count() const
{
    return int(m_lines.size());
}

QString LogListModel::line(int row) const
{
    // Out-of-range rows yield an empty string rather than failing.
    if (row < 0 || row >= count())
        return QString();
    return m_lines[size_t(row)];
}

QStringList LogListModel::lines() const
{
    QStringList result;
    result.reserve(count());
    for (const QString &l : m_lines)
        result.append(l);
    return result;
}

int LogListModel::rowCount(const QModelIndex &parent) const
{
    // A list: only the invisible root has children.
    return parent.isValid() ? 0 : count();
}

QVariant LogListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.column() != 0
        || index.row() >= count())
        return QVariant();
    // The tooltip carries the same full line, which helps when it is wider than the view.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_lines[size_t(index.row())];
    return QVariant();
}
