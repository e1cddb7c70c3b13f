/*
 * Builds the base-station settings page: pairing mode and name, base time, and a panel of
 * CRS2-only settings, each with read and write buttons. Write buttons send the page's values with
 * the shell's BaseID through the SDK's BaseManage, and read buttons call the matching Get request.
 * BaseManage's report signals fill the controls and log a line through ShowMsg. protocolChanged
 * notifications switch the visible controls via ApplyProtocol.
 */
#include "base/TBaseAddSetPage.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "base/PageHelpers.h"

using pages::N;

TBaseAddSetPage::TBaseAddSetPage(IShell &shell, QWidget *parent) : QWidget(parent), shell_(shell)
{
    auto *grid = new QGridLayout(this);
    FormBuilder f(grid, this, 1);

    // The two pairing-mode combo boxes share one cell: only one is shown.
    const QStringList matchModes = {QStringLiteral("1-固定配对 "), QStringLiteral("2-动态配对"), QStringLiteral("3-免配对模式")};
    cbbBaseMatchMode = f.combo(QStringLiteral("cbbBaseMatchMode"), matchModes, 0);
    cbbBaseMatchModeCRS2 = f.combo(QStringLiteral("cbbBaseMatchModeCRS2"), matchModes, 0);
    auto *lblBaseMatchMode = f.label(QStringLiteral("lblBaseMatchMode"), QStringLiteral("配对模式"));
    grid->addWidget(lblBaseMatchMode, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    // Both combo boxes sit in cell (0,1). ApplyProtocol shows one and hides the other, so they
    // never overlap on screen.
    grid->addWidget(cbbBaseMatchMode, 0, 1);
    grid->addWidget(cbbBaseMatchModeCRS2, 0, 1);
    edtBaseName = f.edit(QStringLiteral("edtBaseName"), QString(), 16);
    grid->addWidget(f.label(QStringLiteral("lblBaseName"), QStringLiteral("基站名称")), 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(edtBaseName, 1, 1);
    btnGetAddConfig = f.button(QStringLiteral("btnGetAddConfig"), QStringLiteral("读基站附加配置"));
    btnSetAddConfig = f.button(QStringLiteral("btnSetAddConfig"), QStringLiteral("写基站附加配置"));
    grid->addWidget(btnGetAddConfig, 1, 2);
    grid->addWidget(btnSetAddConfig, 1, 3);
    edtBaseTime = f.edit(QStringLiteral("edtBaseTime"), QStringLiteral("12:13:14"));
    btnGetBaseTime = f.button(QStringLiteral("btnGetBaseTime"), QStringLiteral("读基站时间"));
    btnSetBaseTime = f.button(QStringLiteral("btnSetBaseTime"), QStringLiteral("写基站时间"));
    pages::SettingRow(grid, 2, f.label(QStringLiteral("lblBaseTime"), QStringLiteral("基站时间")), edtBaseTime, btnGetBaseTime,
                      btnSetBaseTime);

    // The CRS2 rows get their own grid, so hiding this panel hides all of them at once.
    pnlCRS2AddConfig = new QWidget(this);
    pnlCRS2AddConfig->setObjectName(QStringLiteral("pnlCRS2AddConfig"));
    auto *cg = new QGridLayout(pnlCRS2AddConfig);
    cg->setContentsMargins(0, 0, 0, 0);
    // cf lays its widgets out in the panel's grid cg.
    FormBuilder cf(cg, this, 1);
    speAtt1 = cf.spin(QStringLiteral("speAtt1"), 0, 31, 0);
    speAtt2 = cf.spin(QStringLiteral("speAtt2"), 0, 31, 0);
    cg->addWidget(cf.label(QStringLiteral("lblAtt1"), QStringLiteral("内读头衰减值")), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    cg->addWidget(speAtt1, 0, 1);
    cg->addWidget(cf.label(QStringLiteral("lblAtt2"), QStringLiteral("外读头衰减值")), 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    cg->addWidget(speAtt2, 1, 1);
    btnGetRFAttenuationValues = cf.button(QStringLiteral("btnGetRFAttenuationValues"), QStringLiteral("读考勤基站射频衰减"));
    btnSetRFAttenuationValues = cf.button(QStringLiteral("btnSetRFAttenuationValues"), QStringLiteral("写考勤基站射频衰减"));
    cg->addWidget(btnGetRFAttenuationValues, 1, 2);
    cg->addWidget(btnSetRFAttenuationValues, 1, 3);
    const QStringList offOn = {QStringLiteral("0-关"), QStringLiteral("1-开")};
    // The item index is the value sent and reported: 0 for the first item, 1 for the second.
    cbbCRS2SetAttn = cf.combo(QStringLiteral("cbbCRS2SetAttn"), offOn, 0);
    cbbCRS2SetReport = cf.combo(QStringLiteral("cbbCRS2SetReport"), offOn, 0);
    cbbCrs2SetBeacon = cf.combo(QStringLiteral("cbbCrs2SetBeacon"), offOn, 0);
    cg->addWidget(cf.label(QStringLiteral("lblCRS2SetAttn"), QStringLiteral("键盘考勤")), 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    cg->addWidget(cbbCRS2SetAttn, 2, 1);
    cg->addWidget(cf.label(QStringLiteral("lblCRS2SetReport"), QStringLiteral("键盘定时报告状态")), 3, 0,
                  Qt::AlignRight | Qt::AlignVCenter);
    cg->addWidget(cbbCRS2SetReport, 3, 1);
    cg->addWidget(cf.label(QStringLiteral("lblCrs2SetBeacon"), QStringLiteral("基站发投票信标")), 4, 0,
                  Qt::AlignRight | Qt::AlignVCenter);
    cg->addWidget(cbbCrs2SetBeacon, 4, 1);
    btnGetCRS2AutoModeSettings = cf.button(QStringLiteral("btnGetCRS2AutoModeSettings"), QStringLiteral("读免配对SN号模式基站设置"));
    btnSetCRS2AutoModeSettings = cf.button(QStringLiteral("btnSetCRS2AutoModeSettings"), QStringLiteral("写免配对SN号模式基站设置"));
    cg->addWidget(btnGetCRS2AutoModeSettings, 4, 2);
    cg->addWidget(btnSetCRS2AutoModeSettings, 4, 3);
    cg->setColumnStretch(4, 1);
    // The panel spans columns 0 to 4 of row 3. Row 4 and column 4 take the spare space, so the
    // rows stay packed at the top left.
    grid->addWidget(pnlCRS2AddConfig, 3, 0, 1, 5);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(4, 1);
    // The page starts in the non-CRS2 layout until the first protocolChanged notification arrives.
    ApplyProtocol(false);

    Bind(btnGetAddConfig, &QPushButton::clicked, this, &TBaseAddSetPage::btnGetAddConfigClick);
    Bind(btnSetAddConfig, &QPushButton::clicked, this, &TBaseAddSetPage::btnSetAddConfigClick);
    Bind(btnGetBaseTime, &QPushButton::clicked, this, &TBaseAddSetPage::btnGetBaseTimeClick);
    Bind(btnSetBaseTime, &QPushButton::clicked, this, &TBaseAddSetPage::btnSetBaseTimeClick);
    Bind(btnGetRFAttenuationValues, &QPushButton::clicked, this, &TBaseAddSetPage::btnGetRFAttenuationValuesClick);
    Bind(btnSetRFAttenuationValues, &QPushButton::clicked, this, &TBaseAddSetPage::btnSetRFAttenuationValuesClick);
    Bind(btnGetCRS2AutoModeSettings, &QPushButton::clicked, this, &TBaseAddSetPage::btnGetCRS2AutoModeSettingsClick);
    Bind(btnSetCRS2AutoModeSettings, &QPushButton::clicked, this, &TBaseAddSetPage::btnSetCRS2AutoModeSettingsClick);

    sdk::BaseManage *m = shell_.Sdk().baseManage;
    Bind(m, &sdk::BaseManage::OnBaseAddConfig, this, &TBaseAddSetPage::baseManageBaseAddConfig);
    Bind(m, &sdk::BaseManage::OnBaseTime, this, &TBaseAddSetPage::baseManageBaseTime);
    Bind(m, &sdk::BaseManage::OnRFAttenuationValues, this, &TBaseAddSetPage::baseManageRFAttenuationValues);
    Bind(m, &sdk::BaseManage::OnCRS2AutoModeSettings, this, &TBaseAddSetPage::baseManageCRS2AutoModeSettings);

    // The int argument of protocolChanged is ignored, and only the CRS2 flag drives visibility.
    connect(&shell_.Notifier(), &ShellNotifier::protocolChanged, this, [this](int, bool crs2) { ApplyProtocol(crs2); });
}

void TBaseAddSetPage::ApplyProtocol(bool crs2)
{
    pnlCRS2AddConfig->setVisible(crs2);
    cbbBaseMatchModeCRS2->setVisible(crs2);
    cbbBaseMatchMode->setVisible(!crs2);
}

void TBaseAddSetPage::btnGetAddConfigClick()
{
    // Read requests pass 0 as the base number, while the write requests pass shell_.BaseID().
    shell_.Sdk().baseManage->GetAddConfig(0);
}

void TBaseAddSetPage::btnSetAddConfigClick()
{
    // ProtocolIndex() 4 reads the CRS2 combo box and any other index reads the plain one. The mode
    // sent is the item index plus one: the second item gives 2, and no selection (-1) gives 0.
    const QComboBox *mode = shell_.ProtocolIndex() == 4 ? cbbBaseMatchModeCRS2 : cbbBaseMatchMode;
    shell_.Sdk().baseManage->SetAddConfig(shell_.BaseID(), mode->currentIndex() + 1, edtBaseName->text());
}

void TBaseAddSetPage::btnGetBaseTimeClick()
{
    shell_.Sdk().baseManage->GetBaseTime(0);
}

void TBaseAddSetPage::btnSetBaseTimeClick()
{
    // The time text goes out as typed, for example the preset "12:13:14".
    shell_.Sdk().baseManage->SetBaseTime(shell_.BaseID(), edtBaseTime->text());
}

void TBaseAddSetPage::btnGetRFAttenuationValuesClick()
{
    shell_.Sdk().baseManage->GetRFAttenuationValues(0);
}

void TBaseAddSetPage::btnSetRFAttenuationValuesClick()
{
    shell_.Sdk().baseManage->SetRFAttenuationValues(shell_.BaseID(), speAtt1->typedValue(), speAtt2->typedValue());
}

void TBaseAddSetPage::btnGetCRS2AutoModeSettingsClick()
{
    shell_.Sdk().baseManage->GetCRS2AutoModeSettings(0);
}

void TBaseAddSetPage::btnSetCRS2AutoModeSettingsClick()
{
    // Each combo box's current index is sent as is, so a combo box without a selection sends -1.
    shell_.Sdk().baseManage->SetCRS2AutoModeSettings(shell_.BaseID(), cbbCRS2SetAttn->currentIndex(),
                                                     cbbCRS2SetReport->currentIndex(), cbbCrs2SetBeacon->currentIndex());
}

void TBaseAddSetPage::baseManageBaseAddConfig(int BaseID, int MatchMode, const QString &BaseName)
{
    // The report selects the item of the non-CRS2 combo box under every protocol.
    pages::SelectItem(cbbBaseMatchMode, MatchMode - 1);
    SetReportedText(edtBaseName, BaseName);
    shell_.ShowMsg(QStringLiteral("baseManageBase:AddConfig BaseID=") + N(BaseID) + QStringLiteral(",MatchMode=") + N(MatchMode)
                   + QStringLiteral(",BaseName=") + BaseName);
}

void TBaseAddSetPage::baseManageBaseTime(int BaseID, const QString &Time)
{
    SetReportedText(edtBaseTime, Time);
    shell_.ShowMsg(QStringLiteral("baseManageBaseTime:BaseID=") + N(BaseID) + QStringLiteral(",Time=") + Time);
}

void TBaseAddSetPage::baseManageRFAttenuationValues(int BaseID, int Att1, int Att2)
{
    shell_.ShowMsg(QStringLiteral("baseManage_RFAttenuationValues: BaseID=") + N(BaseID) + QStringLiteral(",Att1=") + N(Att1)
                   + QStringLiteral(",Att2=") + N(Att2));
    // The report is logged before the spins are set, so the log shows the values as received.
    speAtt1->setValueSilently(Att1);
    speAtt2->setValueSilently(Att2);
}

void TBaseAddSetPage::baseManageCRS2AutoModeSettings(int BaseID, int Attn, int Report, int Beacon)
{
    shell_.ShowMsg(QStringLiteral("baseManage_CRS2AutoModeSettings:BaseID=") + N(BaseID) + QStringLiteral(",Attn=") + N(Attn)
                   + QStringLiteral(",Report=") + N(Report) + QStringLiteral(",Beacon=") + N(Beacon));
    // A reported 0 or 1 selects that item, and any other value clears the combo box.
    pages::SelectItem(cbbCRS2SetAttn, Attn);
    pages::SelectItem(cbbCRS2SetReport, Report);
    pages::SelectItem(cbbCrs2SetBeacon, Beacon);
}
