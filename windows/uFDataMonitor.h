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
    // Centre of the ruler's marker of byte `byte` (0-based: the three header
    // bytes, L, then the data bytes), in lblNum's coordinates.
    int RulerMarkerCentre(int byte) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void placeBesideMain(bool setHeight);
    void scrollTogether();
    void lineClicked(LogListView *list);

    LogListModel *input_ = nullptr;
    LogListModel *output_ = nullptr;
};
