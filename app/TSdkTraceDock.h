#pragma once
// The SDK call trace dock of the main window: the trace as a table, filtered
// by object and by text, copied or saved as text.

#include <QDockWidget>

class IShell;
class LogListView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSdkTraceModel;

class TSdkTraceDock : public QDockWidget {
    Q_OBJECT
public:
    TSdkTraceDock(IShell &shell, TSdkTraceModel *model, QWidget *parent = nullptr);

    // Writes the rows shown as text (UTF-8, cells separated by tabs); false
    // with a message when the file cannot be written.
    bool SaveText(const QString &path);
    // The selected rows as text (every row shown when none is selected).
    QString SelectedText() const;

    QComboBox *cbbTraceObject = nullptr;
    QLineEdit *edtTraceFilter = nullptr;
    QPushButton *btnTraceRecord = nullptr;
    QPushButton *btnTraceCopy = nullptr;
    QPushButton *btnTraceSave = nullptr;
    QPushButton *btnTraceClear = nullptr;
    QLabel *lblTraceDropped = nullptr;
    LogListView *lvSdkTrace = nullptr;

private:
    void applyLanguage();
    void applyFilter();
    void showDropped();
    void copySelection();
    void saveAs();

    IShell &shell_;
    TSdkTraceModel *model_;
};
