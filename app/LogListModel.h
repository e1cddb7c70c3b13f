#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <deque>

// Message log storage for views that receive thousands of lines per second.
// Row 0 is the newest line; prepend() is O(1) whatever the length of the log.
class LogListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit LogListModel(QObject *parent = nullptr);

    void prepend(const QString &line);
    void clear();

    int count() const;
    QString line(int row) const;
    QStringList lines() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    // A deque keeps both the insertion at the front and the row lookup O(1).
    std::deque<QString> m_lines;
};
