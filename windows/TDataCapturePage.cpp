/*
 * Gives the data capture window a margin-free page to fill. It writes each of three DataCapture
 * events to the shell's message log as one line: the event name, then its arguments as name=value
 * pairs in signal order.
 */
#include "windows/TDataCapturePage.h"

#include "app/Controls.h"
#include "app/Shell.h"

#include <QVBoxLayout>

TDataCapturePage::TDataCapturePage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    // The window fills the page once it has put itself here.
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);

    // Each signal is bound to the handler with the same argument list.
    sdk::DataCapture *capture = shell_.Sdk().DataCapture;
    Bind(capture, &sdk::DataCapture::OnResetCaptureStatus, this, &TDataCapturePage::DataCaptureResetCaptureStatus);
    Bind(capture, &sdk::DataCapture::OnDirectTransfer, this, &TDataCapturePage::DataCaptureDirectTransfer);
    Bind(capture, &sdk::DataCapture::OnTimeTransfer, this, &TDataCapturePage::DataCaptureTimeTransfer);
}

void TDataCapturePage::DataCaptureResetCaptureStatus(int KeyID, int Status)
{
    // Example: KeyID 4, Status 0 logs "DataCapture_ResetCaptureStatus:KeyID=4,Status=0".
    shell_.ShowMsg(QStringLiteral("DataCapture_ResetCaptureStatus:KeyID=") + QString::number(KeyID)
                   + QStringLiteral(",Status=") + QString::number(Status));
}

void TDataCapturePage::DataCaptureDirectTransfer(int KeyID, int Status, const QString &ChannelData)
{
    // ChannelData is appended as received, with no quoting, so any commas in it run into the
    // line's own separators.
    shell_.ShowMsg(QStringLiteral("DataCapture_DirectTransfer:KeyID=") + QString::number(KeyID)
                   + QStringLiteral(",Status=") + QString::number(Status) + QStringLiteral(",ChannelData=") + ChannelData);
}

void TDataCapturePage::DataCaptureTimeTransfer(int KeyID, int Interval, int Status, const QString &ChannelData)
{
    // Example: KeyID 3, Interval 10, Status 1, ChannelData "A" logs
    // "DataCapture_TimeTransfer:KeyID=3,Interval=10,Status=1,ChannelData=A".
    shell_.ShowMsg(QStringLiteral("DataCapture_TimeTransfer:KeyID=") + QString::number(KeyID)
                   + QStringLiteral(",Interval=") + QString::number(Interval) + QStringLiteral(",Status=")
                   + QString::number(Status) + QStringLiteral(",ChannelData=") + ChannelData);
}
