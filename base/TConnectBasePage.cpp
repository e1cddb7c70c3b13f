/*
 * Builds the page that opens and closes the base-station link and sets its link-wide options, then
 * binds its controls to handlers and the link's own events to the rest. Most handlers copy a
 * control's value into the SDK's baseConnection object, reached each time through shell_.Sdk().
 * Replies flow the other way: the online event writes a status line and refreshes the
 * virtual-keypads button, while input and output data go as hex to the data monitor. The CRS2
 * status row follows the shell's protocolChanged signal, and the delay group stays hidden.
 */
#include "base/TConnectBasePage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/TfrmVirtualKeypads.h"
#include "windows/uFDataMonitor.h"

#include <QVBoxLayout>

// frmDataMonitor is read at each data event and may be null; addDataLine checks it before use.
extern TfrmDataMonitor *frmDataMonitor;

TConnectBasePage::TConnectBasePage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    FormBuilder f(this, 2);
    // The combo's index plus one is the mode passed to Open, so index 0, "1-USB", gives 1 and
    // index 1, "2-TCP/IP", gives 2.
    cbbConnectType = f.row(QStringLiteral("lblConnectType"), QStringLiteral("连接方式"),
                           f.combo(QStringLiteral("cbbConnectType"), {QStringLiteral("1-USB"), QStringLiteral("2-TCP/IP")}, 0));
    edtBaseId = f.row(QStringLiteral("lblConnectBaseId"), QStringLiteral("基站编号"), f.edit(QStringLiteral("edtBaseId"), QStringLiteral("1")));
    // The tip shows the ID list syntax, commas between IDs and a dash for a range, so "1,3-5"
    // means 1, 3, 4 and 5; the page passes the text to Open as it stands.
    lblBaseNumTip = f.label(QStringLiteral("lblBaseNumTip"), QStringLiteral("( 1,3-5=1,3,4,5 )"));
    lblConnectBaseIP = f.label(QStringLiteral("lblConnectBaseIP"), QStringLiteral("基站IP"));
    edtBaseIP = f.edit(QStringLiteral("edtBaseIP"), QStringLiteral("200.200.100.251"));
    f.add(lblBaseNumTip);
    f.addLabelled(lblConnectBaseIP, edtBaseIP);
    f.nextRow();
    btnConnectBase = f.button(QStringLiteral("btnConnectBase"), QStringLiteral("连接基站"));
    btnCloseBase = f.button(QStringLiteral("btnCloseBase"), QStringLiteral("关闭基站连接"));
    btnVirtualKeypads = f.button(QStringLiteral("btnVirtualKeypads"), QStringLiteral("虚拟键盘"));
    // Starts disabled; UpdateVirtualKeypadsButton enables it only while the link reports that it
    // uses simulation.
    btnVirtualKeypads->setEnabled(false);
    f.line({btnConnectBase, btnCloseBase, btnVirtualKeypads});
    chkBaseDemoMode = f.check(QStringLiteral("chkBaseDemoMode"), QStringLiteral("启用演示模式"));
    f.add(chkBaseDemoMode);
    edtBaseDemoKeyIDs = f.row(QStringLiteral("lblBaseDemoKeyIDs"), QStringLiteral("演示键盘编号"),
                              f.edit(QStringLiteral("edtBaseDemoKeyIDs"), QStringLiteral("1-3")));
    f.nextRow();
    cbbDeviceEencoding = f.row(QStringLiteral("lblDeviceEencoding"), QStringLiteral("设备编码"),
                               f.combo(QStringLiteral("cbbDeviceEencoding"),
                                       {QStringLiteral("0-GB2312"), QStringLiteral("1-UTF8"), QStringLiteral("2-Unicode")}, 0));
    f.nextRow();
    lblCRS2SetServerNetStatus = f.label(QStringLiteral("lblCRS2SetServerNetStatus"), QStringLiteral("服务器在线状态"));
    // Default index 2 is "1-在线"; cbbCRS2SetServerNetStatusChange sends the index minus one, so the
    // three items give -1, 0 and 1.
    cbbCRS2SetServerNetStatus = f.combo(QStringLiteral("cbbCRS2SetServerNetStatus"),
                                        {QStringLiteral("-1-退出报告"), QStringLiteral("0-离线"), QStringLiteral("1-在线")}, 2);
    f.addLabelled(lblCRS2SetServerNetStatus, cbbCRS2SetServerNetStatus);
    // Hidden until protocolChanged reports the CRS2 protocol; the lambda further down shows or
    // hides label and combo together.
    lblCRS2SetServerNetStatus->setVisible(false);
    cbbCRS2SetServerNetStatus->setVisible(false);
    f.nextRow();

    // The frame itself is never translated; its heading is a label that is.
    gbDelay = f.group(QStringLiteral("gbDelay"), QString());
    {
        FormBuilder g(new QGridLayout(gbDelay), gbDelay, 2);
        g.add(g.label(QStringLiteral("lblCmdDelay"), QStringLiteral("命令延时")));
        speBaseCmdDelay = g.row(QStringLiteral("lblBaseCmdDelay"), QStringLiteral("基站命令延时(ms)"), g.spin(QStringLiteral("speBaseCmdDelay"), 10, 1000, 10));
        speKeyCmdDelay = g.row(QStringLiteral("lblKeyCmdDelay"), QStringLiteral("键盘命令延时(ms)"), g.spin(QStringLiteral("speKeyCmdDelay"), 10, 1000, 10));
        speDownloadCmdDelay = g.row(QStringLiteral("lblDownloadCmdDelay"), QStringLiteral("下载命令延时(ms)"), g.spin(QStringLiteral("speDownloadCmdDelay"), 10, 1000, 10));
        speUploadCmdDelay = g.row(QStringLiteral("lblUploadCmdDelay"), QStringLiteral("上传命令延时(ms)"), g.spin(QStringLiteral("speUploadCmdDelay"), 10, 1000, 10));
        btnSetCmdDelay = g.button(QStringLiteral("btnSetCmdDelay"), QStringLiteral("设置延时"));
        g.line({btnSetCmdDelay});
    }
    // This file never shows the delay group, but FillDelaysFromSdk and btnSetCmdDelayClick still
    // read and write its spin edits.
    gbDelay->setVisible(false);
    f.add(gbDelay);
    f.stretch();

    // activated fires on a user's selection only, so setting a combo's index from code does not
    // run these handlers.
    Bind(cbbConnectType, &QComboBox::activated, this, &TConnectBasePage::cbbConnectTypeChange);
    Bind(btnConnectBase, &QPushButton::clicked, this, &TConnectBasePage::btnConnectBaseClick);
    Bind(btnCloseBase, &QPushButton::clicked, this, &TConnectBasePage::btnCloseBaseClick);
    // Bound to toggled, so the handler runs for a programmatic setChecked as well as a click.
    Bind(chkBaseDemoMode, &QCheckBox::toggled, this, &TConnectBasePage::chkBaseDemoModeClick);
    Bind(cbbDeviceEencoding, &QComboBox::activated, this, &TConnectBasePage::cbbDeviceEencodingChange);
    Bind(cbbCRS2SetServerNetStatus, &QComboBox::activated, this, &TConnectBasePage::cbbCRS2SetServerNetStatusChange);
    Bind(btnSetCmdDelay, &QPushButton::clicked, this, &TConnectBasePage::btnSetCmdDelayClick);
    Bind(btnVirtualKeypads, &QPushButton::clicked, this, &TConnectBasePage::btnVirtualKeypadsClick);

    const SdkObjects &sdk = shell_.Sdk();
    Bind(sdk.baseConnection, &sdk::BaseConnection::OnBaseOnLine, this, &TConnectBasePage::baseConnectionBaseOnLine);
    Bind(sdk.baseConnection, &sdk::BaseConnection::OnInputData, this, &TConnectBasePage::baseConnectionInputData);
    Bind(sdk.baseConnection, &sdk::BaseConnection::OnOutputData, this, &TConnectBasePage::baseConnectionOutputData);

    // The int argument is ignored; only the CRS2 flag decides visibility.
    connect(&shell_.Notifier(), &ShellNotifier::protocolChanged, this, [this](int, bool crs2) {
        lblCRS2SetServerNetStatus->setVisible(crs2);
        cbbCRS2SetServerNetStatus->setVisible(crs2);
    });
    connect(&shell_.Notifier(), &ShellNotifier::languageApplied, this, [this]() {
        // Reads DemoMode back from the SDK rather than from the check box, so the demo state shown
        // after a language change is the one the link holds.
        shell_.ShowDemoState(bool(shell_.Sdk().baseConnection->DemoMode.value()));
    });
    // Registers the demo-mode handler under a name the shell can call; it acts on whatever state
    // the check box has at that moment.
    shell_.RegisterHandler(QStringLiteral("chkBaseDemoModeClick"), [this]() { chkBaseDemoModeClick(); });
}

void TConnectBasePage::FillDelaysFromSdk()
{
    const sdk::BaseConnection *c = shell_.Sdk().baseConnection;
    // Copies the SDK's four delays into the spin edits; nothing goes back to the SDK until
    // btnSetCmdDelayClick.
    speBaseCmdDelay->setValueSilently(c->BaseCmdDelay);
    speKeyCmdDelay->setValueSilently(c->KeyCmdDelay);
    speDownloadCmdDelay->setValueSilently(c->DownloadCmdDelay);
    speUploadCmdDelay->setValueSilently(c->UploadCmdDelay);
}

void TConnectBasePage::btnConnectBaseClick()
{
    sdk::BaseConnection *c = shell_.Sdk().baseConnection;
    const int mode = cbbConnectType->currentIndex() + 1;
    // BaseIP is assigned before Open, so Open already holds the typed address; it is assigned for
    // the USB mode too.
    c->BaseIP = edtBaseIP->text();
    c->Open(mode, edtBaseId->text());
    // Refreshed right after Open; baseConnectionBaseOnLine refreshes it again whenever a state
    // arrives.
    UpdateVirtualKeypadsButton();
    // Echoes the call; for example TCP/IP with base ID text "1" shows "baseConnection.Open(2,1)".
    shell_.ShowMsg(QStringLiteral("baseConnection.Open(") + QString::number(mode) + QLatin1Char(',') + edtBaseId->text()
                   + QLatin1Char(')'));
}

void TConnectBasePage::btnCloseBaseClick()
{
    shell_.ShowMsg(QStringLiteral("baseConnection.Close"));
    shell_.Sdk().baseConnection->Close();
    // A link on which no base station answered reports no state when it closes.
    UpdateVirtualKeypadsButton();
}

void TConnectBasePage::cbbConnectTypeChange()
{
    // Only index 1, TCP/IP, shows the IP label and edit; USB hides them.
    const bool tcp = cbbConnectType->currentIndex() == 1;
    lblConnectBaseIP->setVisible(tcp);
    edtBaseIP->setVisible(tcp);
}

void TConnectBasePage::cbbDeviceEencodingChange()
{
    // The combo index is passed unchanged as the encoding code: 0 GB2312, 1 UTF8, 2 Unicode.
    shell_.Sdk().baseConnection->DeviceEncoding = cbbDeviceEencoding->currentIndex();
}

void TConnectBasePage::cbbCRS2SetServerNetStatusChange()
{
    shell_.Sdk().baseConnection->SetServerNetStatus(cbbCRS2SetServerNetStatus->currentIndex() - 1);
}

void TConnectBasePage::btnSetCmdDelayClick()
{
    sdk::BaseConnection *c = shell_.Sdk().baseConnection;
    // Each spin edit's typedValue replaces the matching SDK delay; the four are written together,
    // never one at a time.
    c->BaseCmdDelay = speBaseCmdDelay->typedValue();
    c->KeyCmdDelay = speKeyCmdDelay->typedValue();
    c->DownloadCmdDelay = speDownloadCmdDelay->typedValue();
    c->UploadCmdDelay = speUploadCmdDelay->typedValue();
}

void TConnectBasePage::chkBaseDemoModeClick()
{
    sdk::BaseConnection *c = shell_.Sdk().baseConnection;
    const bool on = chkBaseDemoMode->isChecked();
    // DemoKeyIDs is copied only here, so editing the key IDs while demo mode is on takes effect
    // only at the next toggle.
    c->DemoMode = on;
    c->DemoKeyIDs = edtBaseDemoKeyIDs->text();
    shell_.ShowDemoState(on);
}

void TConnectBasePage::baseConnectionBaseOnLine(int BaseID, int BaseState)
{
    QString line = QStringLiteral("BaseOnline: BaseId=") + QString::number(BaseID) + QStringLiteral(",BaseState =")
                   + QString::number(BaseState);
    // Each known state appends a description; any other value leaves just the ID and state.
    switch (BaseState) {
    case 1: line += QStringLiteral("   Connect Base Success!"); break;
    case 0: line += QStringLiteral("   Connect Base Failure or BaseConnection Close!"); break;
    case -1: line += QStringLiteral("   Can Not Support The ConnectType !"); break;
    case -2: line += QStringLiteral("   Can not find Base!"); break;
    case -3: line += QStringLiteral("   CommPort Error!"); break;
    case -4: line += QStringLiteral("   The Baseconnection has been closed!"); break;
    case -5: line += QStringLiteral("   The Baseconnection has been Used!"); break;
    default: break;
    }
    // Runs for every state, failures included, so the virtual-keypads button follows the link
    // after each report.
    UpdateVirtualKeypadsButton();
    // When the base ID text is exactly "0", the ID that answered becomes the shell's base ID; any
    // other text, such as "1" or "1,3-5", leaves the shell's base ID as it was.
    if (BaseState == 1 && edtBaseId->text() == QLatin1String("0"))
        shell_.SetBaseID(BaseID);
    shell_.ShowMsg(line);
    // State -5 adds a second line carrying the SDK's BaseUsedByApp value.
    if (BaseState == -5)
        shell_.ShowMsg(QStringLiteral("baseConnection.BaseUsedByApp=") + shell_.Sdk().baseConnection->BaseUsedByApp.value());
}

void TConnectBasePage::UpdateVirtualKeypadsButton()
{
    // usesSimulation alone decides the button; it is asked again on open, on close and at each
    // online event.
    btnVirtualKeypads->setEnabled(shell_.Sdk().baseConnection->usesSimulation());
}

void TConnectBasePage::btnVirtualKeypadsClick()
{
    // virtualKeypads_ is a QPointer, so it turns null once the window is destroyed and the next
    // click builds a new one; otherwise the same window is shown and brought to the front.
    if (!virtualKeypads_) {
        // Owned by the main window, so that it ends with it.
        virtualKeypads_ = new TfrmVirtualKeypads(shell_, shell_.Sdk().baseConnection->simulation(), shell_.Window());
    }
    virtualKeypads_->show();
    virtualKeypads_->raise();
    virtualKeypads_->activateWindow();
}

QString TConnectBasePage::BytesToHex(const QByteArray &DataBuf)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    // Each byte takes four characters, two spaces and two hex digits, so reserving four per byte
    // avoids regrowth.
    out.reserve(DataBuf.size() * 4);
    for (char ch : DataBuf) {
        const auto b = static_cast<unsigned char>(ch);
        out += QLatin1String("  ");
        // High nibble first, in upper case: bytes 0x0A and 0xFF give "  0A  FF", and an empty
        // buffer gives an empty string.
        out += QLatin1Char(digits[b >> 4]);
        out += QLatin1Char(digits[b & 15]);
    }
    return out;
}

void TConnectBasePage::addDataLine(bool input, const QByteArray &DataBuf)
{
    // Nothing is formatted while monitoring is off or the monitor window does not exist.
    if (!shell_.MonitorChecked() || !frmDataMonitor)
        return;
    // Each line is the shell's time text, a space and the hex bytes, tagged input or output by the
    // flag.
    frmDataMonitor->AddLine(input, shell_.TimeText() + QLatin1Char(' ') + BytesToHex(DataBuf));
}

void TConnectBasePage::baseConnectionInputData(const QByteArray &DataBuf)
{
    // true tags the line as input; baseConnectionOutputData passes false.
    addDataLine(true, DataBuf);
}

void TConnectBasePage::baseConnectionOutputData(const QByteArray &DataBuf)
{
    addDataLine(false, DataBuf);
}
