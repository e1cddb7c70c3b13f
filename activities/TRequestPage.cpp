/*
 * Turns keypad requests on and off and writes each request event to the shell's message output.
 * The check box writes straight into the shared SDK request object's Enabled flag. The four event
 * handlers are bound once in the constructor and only format a line for ShowMsg. Events from
 * keypads identified by number and by serial give the same kind of line, with a KeyID or a KeySN
 * field.
 */
#include "activities/TRequestPage.h"

#include "app/Controls.h"
#include "app/Shell.h"

TRequestPage::TRequestPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 1);
    chkRequest = f.check(QStringLiteral("chkRequest"), QStringLiteral("启用键盘请求"));
    f.add(chkRequest);
    lblRequestNote = f.label(QStringLiteral("lblRequestNote"),
                             QStringLiteral("启用后收到申请状态会产生事件KeyStatus，否则不产生。不需要开始、停止。"));
    lblRequestNote->setWordWrap(true);
    f.add(lblRequestNote);
    f.stretch();

    // Each toggle of the box is applied immediately, because the request feature has no Start or
    // Stop step that could apply it later.
    Bind(chkRequest, &QCheckBox::toggled, this, &TRequestPage::chkRequestClick);

    // The request object comes from the shell's SDK objects, so every page that uses it sees the
    // same Enabled flag.
    sdk::Request *request = shell_.Sdk().Request;
    Bind(request, &sdk::Request::OnKeyStatus, this, &TRequestPage::requestKeyStatus);
    Bind(request, &sdk::Request::OnKeyStatusSN, this, &TRequestPage::RequestKeyStatusSN);
    Bind(request, &sdk::Request::OnChairControl, this, &TRequestPage::requestChairControl);
    Bind(request, &sdk::Request::OnChairControlSN, this, &TRequestPage::RequestChairControlSN);
}

void TRequestPage::chkRequestClick()
{
    // The flag is copied from the box, never toggled, so the SDK state cannot drift out of step
    // with the box.
    shell_.Sdk().Request->Enabled = chkRequest->isChecked();
}

// Adds a readable label after the numeric type for types 1 to 3 only. For example, ReqType=2 reads
// ",ReqType=2  Request Speek", while 0 or 4 gets nothing after the number.
static QString requestSuffix(int ReqType)
{
    switch (ReqType) {
    case 1: return QStringLiteral("  Request Service");
    case 2: return QStringLiteral("  Request Speek");
    case 3: return QStringLiteral("  Request Question");
    default: return QString();
    }
}

void TRequestPage::requestKeyStatus(const QString &BaseTag, int KeyID, int ReqType, const QString &ReqData)
{
    shell_.ShowMsg(QStringLiteral("Request_KeyStatus:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + QString::number(KeyID)
                   + QStringLiteral(",ReqType=") + QString::number(ReqType) + requestSuffix(ReqType)
                   + QStringLiteral(",ReqData=") + ReqData);
}

void TRequestPage::RequestKeyStatusSN(const QString &BaseTag, const QString &KeySN, int ReqType, const QString &ReqData)
{
    // Same prefix as the keypad-number report; the KeySN field tells them apart.
    shell_.ShowMsg(QStringLiteral("Request_KeyStatus:BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN
                   + QStringLiteral(",ReqType=") + QString::number(ReqType) + requestSuffix(ReqType)
                   + QStringLiteral(",ReqData=") + ReqData);
}

// Chair-control lines carry ReqInfo and get no type label, unlike request lines.
void TRequestPage::requestChairControl(const QString &BaseTag, int KeyID, int ReqType, const QString &ReqInfo)
{
    shell_.ShowMsg(QStringLiteral("ChairControl:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + QString::number(KeyID)
                   + QStringLiteral(",ReqType=") + QString::number(ReqType) + QStringLiteral(",ReqInfo=") + ReqInfo);
}

void TRequestPage::RequestChairControlSN(const QString &BaseTag, const QString &KeySN, int ReqType, const QString &ReqInfo)
{
    shell_.ShowMsg(QStringLiteral("ChairControl:BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN
                   + QStringLiteral(",ReqType=") + QString::number(ReqType) + QStringLiteral(",ReqInfo=") + ReqInfo);
}
