#pragma once
// The base-connection page: opens and closes the link, the link-wide options,
// and the handlers of the link's own events.

#include <QPointer>
#include <QWidget>

class IShell;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSpinEdit;
class TfrmVirtualKeypads;

class TConnectBasePage : public QWidget {
    Q_OBJECT
public:
    TConnectBasePage(IShell &shell, QWidget *parent = nullptr);

    void btnConnectBaseClick();
    void btnCloseBaseClick();
    void cbbConnectTypeChange();
    void cbbDeviceEencodingChange();
    void cbbCRS2SetServerNetStatusChange();
    void btnSetCmdDelayClick();
    void chkBaseDemoModeClick();
    void baseConnectionBaseOnLine(int BaseID, int BaseState);
    void baseConnectionInputData(const QByteArray &DataBuf);
    void baseConnectionOutputData(const QByteArray &DataBuf);
    // Opens (first use) or raises the virtual keypads window.
    void btnVirtualKeypadsClick();
    // btnVirtualKeypads is enabled while the in-process virtual base stations are open.
    void UpdateVirtualKeypadsButton();

    // FormCreate: the delay spin edits start with the SDK's values.
    void FillDelaysFromSdk();
    static QString BytesToHex(const QByteArray &DataBuf);

    QComboBox *cbbConnectType = nullptr;
    QLineEdit *edtBaseId = nullptr;
    QLabel *lblBaseNumTip = nullptr;
    QLabel *lblConnectBaseIP = nullptr;
    QLineEdit *edtBaseIP = nullptr;
    QPushButton *btnConnectBase = nullptr;
    QPushButton *btnCloseBase = nullptr;
    QCheckBox *chkBaseDemoMode = nullptr;
    QLineEdit *edtBaseDemoKeyIDs = nullptr;
    QGroupBox *gbDelay = nullptr;
    TSpinEdit *speBaseCmdDelay = nullptr;
    TSpinEdit *speKeyCmdDelay = nullptr;
    TSpinEdit *speDownloadCmdDelay = nullptr;
    TSpinEdit *speUploadCmdDelay = nullptr;
    QPushButton *btnSetCmdDelay = nullptr;
    QComboBox *cbbDeviceEencoding = nullptr;
    QLabel *lblCRS2SetServerNetStatus = nullptr;
    QComboBox *cbbCRS2SetServerNetStatus = nullptr;
    QPushButton *btnVirtualKeypads = nullptr;

private:
    void addDataLine(bool input, const QByteArray &DataBuf);
    IShell &shell_;
    QPointer<TfrmVirtualKeypads> virtualKeypads_;
};
