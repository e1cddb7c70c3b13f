#pragma once
// The keypad-request page: switches the reporting of keypad requests
// (service, speaking, question) and chair-control requests on and off.
// It has no Start or Stop of its own.

#include <QWidget>

class IShell;
class QCheckBox;
class QLabel;

class TRequestPage : public QWidget {
    Q_OBJECT
public:
    TRequestPage(IShell &shell, QWidget *parent = nullptr);

    void chkRequestClick();

    void requestKeyStatus(const QString &BaseTag, int KeyID, int ReqType, const QString &ReqData);
    void RequestKeyStatusSN(const QString &BaseTag, const QString &KeySN, int ReqType, const QString &ReqData);
    void requestChairControl(const QString &BaseTag, int KeyID, int ReqType, const QString &ReqInfo);
    void RequestChairControlSN(const QString &BaseTag, const QString &KeySN, int ReqType, const QString &ReqInfo);

    QCheckBox *chkRequest = nullptr;
    QLabel *lblRequestNote = nullptr;

private:
    IShell &shell_;
};
