#pragma once
// The response statistics window: per keypad, what the keypads answered in
// the current activity. Fed whether shown or not.

#include "app/PublicVariable.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TSpinEdit;

class TfrmKeypadResponse : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKeypadResponse(QWidget *parent = nullptr);
    ~TfrmKeypadResponse() override;

    void ClearValueList();
    void FormatStringGrid(TSDKAppType ResType);
    void SetKeyValue(int KeyId, const QString &KeyValue, double KeyTime);
    void AddVoteValue(int KeyId, const QString &KeyValue);
    void CountSignNum();
    void SetBatchValue(int KeyId, int Submit, const QString &KeyValue);
    void AddKeyValue(int KeyId, int Submit, const QString &KeyValue);
    void speSelectKeyChange();
    void SetMultipleValue(int KeyId);
    void btnClearResponesClick();
    void SetLanguage();

    // The two answer lists, in order (for tests and diagnostics).
    QStringList KeyList() const;
    QStringList VoteList() const;

    QWidget *pnlCenter = nullptr;
    QLabel *lblKeyScope = nullptr;
    QLineEdit *edtKeyScope = nullptr;
    QPushButton *btnClearRespones = nullptr;
    QLabel *lblSelectKey = nullptr;
    TSpinEdit *speSelectKey = nullptr;
    QWidget *pnlBottom = nullptr;
    QTableWidget *sgKeyPadValue = nullptr; // cell (column c, row r) is item (r, c)
    QWidget *pnlRight = nullptr;
    QTableWidget *sgVoteValue = nullptr;
    QLabel *lblResponseNumber = nullptr;
    QLabel *lblHasSignNum = nullptr;

private:
    struct Lists;
    Lists *lists_ = nullptr;
};
