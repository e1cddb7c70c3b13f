/*
 * Builds the data capture panel from a collector ID row, an interval row and four command buttons,
 * then hands itself to the main window's page. Each button handler looks up the main window's
 * DataCapture object and, if there is one, sends one command addressed by CaptureKeyID. The two
 * timed-transfer commands also carry an interval: speInterval to start, 0 to stop. No state is
 * kept between clicks, so every command reads the controls at the moment it is sent.
 */
#include "windows/uFDataCapture.h"

#include "app/Controls.h"
#include "app/uFMain.h"
#include "windows/EmbeddedWindow.h"

#include <QVBoxLayout>

TfrmDataCapture::TfrmDataCapture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDataCapture"));
    setWindowTitle(QStringLiteral("数据采集"));

    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    pnlDataCapture = new QWidget(this);
    pnlDataCapture->setObjectName(QStringLiteral("pnlDataCapture"));
    own->addWidget(pnlDataCapture);

    FormBuilder f(pnlDataCapture, 1);
    lblKeyID = f.label(QStringLiteral("lblKeyID"), QStringLiteral("采集器编号"));
    speKeyID = f.spin(QStringLiteral("speKeyID"), 1, 9999, 1);
    // No click behaviour: speKeyID stays enabled while it is checked.
    chkAllDataCaptureID = f.check(QStringLiteral("chkAllDataCaptureID"), QStringLiteral("全部采集器"));
    f.line({lblKeyID, speKeyID, chkAllDataCaptureID});
    lblInterval = f.label(QStringLiteral("lblInterval"), QStringLiteral("时间间隔"));
    // The default of 10 is a one-second interval, and the maximum of 9216000 units of 100 ms is
    // 921600 seconds.
    speInterval = f.spin(QStringLiteral("speInterval"), 1, 9216000, 10); // 100 ms units, up to 256 hours
    lblIntervalUnit = f.label(QStringLiteral("lblIntervalUnit"), QStringLiteral("100ms"));
    f.line({lblInterval, speInterval, lblIntervalUnit});
    btnDataCaptureReset = f.button(QStringLiteral("btnDataCaptureReset"), QStringLiteral("采集器复位"));
    btnSetDirectTransfer = f.button(QStringLiteral("btnSetDirectTransfer"), QStringLiteral("直接传送采集数据"));
    btnSetTimeTransfer = f.button(QStringLiteral("btnSetTimeTransfer"), QStringLiteral("开始定时传送采集数据"));
    btnStopTimeTransfer = f.button(QStringLiteral("btnStopTimeTransfer"), QStringLiteral("停止定时传送采集数据"));
    f.line({btnDataCaptureReset, btnSetDirectTransfer, btnSetTimeTransfer, btnStopTimeTransfer});
    f.stretch();

    Bind(btnDataCaptureReset, &QPushButton::clicked, this, &TfrmDataCapture::btnDataCaptureResetClick);
    Bind(btnSetDirectTransfer, &QPushButton::clicked, this, &TfrmDataCapture::btnSetDirectTransferClick);
    Bind(btnSetTimeTransfer, &QPushButton::clicked, this, &TfrmDataCapture::btnSetTimeTransferClick);
    Bind(btnStopTimeTransfer, &QPushButton::clicked, this, &TfrmDataCapture::btnStopTimeTransferClick);

    EmbedInMainPage(this, QStringLiteral("tsDataCapture"));
}

TfrmDataCapture::~TfrmDataCapture()
{
    // Also when the main window's page ends this window.
    if (frmDataCapture == this)
        frmDataCapture = nullptr;
}

int TfrmDataCapture::CaptureKeyID() const
{
    // speKeyID starts at 1, so 0 can only come from the checkbox. While the box is checked, the
    // spin value is ignored whatever it shows.
    return chkAllDataCaptureID->isChecked() ? 0 : speKeyID->typedValue();
}

sdk::DataCapture *TfrmDataCapture::dataCapture() const
{
    return frmMain ? frmMain->DataCapture : nullptr;
}

void TfrmDataCapture::btnDataCaptureResetClick()
{
    // Without a main window there is no DataCapture object and the click does nothing; each
    // handler below repeats this guard.
    if (sdk::DataCapture *d = dataCapture())
        d->ResetCapture(CaptureKeyID());
}

void TfrmDataCapture::btnSetDirectTransferClick()
{
    if (sdk::DataCapture *d = dataCapture())
        d->SetDirectTransfer(CaptureKeyID());
}

void TfrmDataCapture::btnSetTimeTransferClick()
{
    if (sdk::DataCapture *d = dataCapture())
        d->SetTimeTransfer(CaptureKeyID(), speInterval->typedValue());
}

void TfrmDataCapture::btnStopTimeTransferClick()
{
    // Stopping is a timed transfer with interval 0.
    if (sdk::DataCapture *d = dataCapture())
        d->SetTimeTransfer(CaptureKeyID(), 0);
}
