#pragma once
// The raw data monitor: bytes received from and sent to the base stations,
// one frame a line, newest first. Never translated.

#include <QWidget>

class QLabel;
class QLineEdit;
class LogListModel;
class LogListView;
class TFrameDecodePane;

class TfrmDataMonitor : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDataMonitor(QWidget *parent = nullptr);

    // Inserts a line at the top of the input or output list; a list holding
    // more than 1000 lines is emptied first.
    void AddLine(bool input, const QString &line);
    void Clear();

    LogListView *lbInputData = nullptr;
    QWidget *pnlCenter = nullptr;
    QLineEdit *edtSignleData = nullptr;
    QLabel *lblNum = nullptr;
    LogListView *lbOutputData = nullptr;
    TFrameDecodePane *mmoDecodedFrame = nullptr; // the selected line's message, decoded
    LogListModel *inputModel() const { return input_; }
    LogListModel *outputModel() const { return output_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void placeBesideMain(bool setHeight);
    void lineClicked(LogListView *list);

    LogListModel *input_ = nullptr;
    LogListModel *output_ = nullptr;
};
