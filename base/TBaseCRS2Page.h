#pragma once
// tsBaseCRS2 (protocol CRS2 only): the keypad whitelist of a base station,
// and the controls of the attendance pass counter, whose handler belongs to
// the hardware-test page.

#include <QWidget>

class IShell;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TSpinEdit;

class TBaseCRS2Page : public QWidget {
    Q_OBJECT
public:
    TBaseCRS2Page(IShell &shell, QWidget *parent = nullptr);

    void btnBaseGetZoneKeySNClick();
    void btnBaseSetZoneKeySNClick();
    void baseManageZoneKeySN(int BaseID, const QStringList &KeySNs);
    void baseManageZoneKeySNSetStatus(int BaseID, int Status);

    // The list btnBaseSetZoneKeySN sends: the simulated list or the memo's lines.
    QStringList ZoneKeySNList() const;

    QPlainTextEdit *mmoZoneKeySN = nullptr;
    QPushButton *btnBaseGetZoneKeySN = nullptr;
    QPushButton *btnBaseSetZoneKeySN = nullptr;
    QCheckBox *chkBaseSetZoneKeySNDemo = nullptr;
    TSpinEdit *speBaseSetZoneKeySNDemoCount = nullptr;
    QLineEdit *edtAttrKeySN = nullptr;
    QPushButton *btnAttrKeySN = nullptr;
    QLabel *lblAttrKeySNCount = nullptr;
    QPlainTextEdit *mmoAttrKeySNTime = nullptr;

private:
    void placeDemoCount();
    IShell &shell_;
};
