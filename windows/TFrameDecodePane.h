#pragma once
// Beneath the data monitor's lists: the message a selected frame line belongs
// to, decoded by the SDK's own frame decoder and declaration table (class,
// member, every value with its type; the event's name for an event), or why
// it does not decode. A message longer than one frame is gathered from the
// neighbouring lines of the same list.

#include <QPlainTextEdit>

#include <functional>

class LogListModel;
class LogListView;

// Decodes line `row` of a data monitor list (newest line first). `text`
// gives the words of the active language by message key.
QString DescribeFrameLine(const LogListModel &lines, int row, const std::function<QString(const char *)> &text);

class TFrameDecodePane : public QPlainTextEdit {
    Q_OBJECT
public:
    TFrameDecodePane(LogListView *input, LogListView *output, QWidget *parent = nullptr);

    // Decodes the current line of `list` again (after a language change).
    void ShowLine(LogListView *list);

private:
    LogListView *last_ = nullptr;
};
