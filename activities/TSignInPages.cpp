/*
 * Holds the three sign-in tab pages in one QObject that is a direct child of the tab widget, so
 * family returns that same object to every caller and the satSign, satPressSign and satLoginSign
 * branches share it. StartBranch and StopBranch switch on the branch type to run plain, press or
 * login sign-in on the shell's sdk::SignIn object. The login page keeps two list models: one of
 * hardware serial numbers, deduplicated through serialSet_, and one of entries waiting for manual
 * authorization. SignIn events are logged; some are also counted in statistics, fill these lists
 * or authorize a keypad at once.
 */
#include "activities/TSignInPages.h"

#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "app/LogListModel.h"
#include "app/LogListView.h"
#include "app/uFMain.h"
#include "app/uStringOperate.h"
#include "sdk/FloatText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Looks only among the tab widget's direct children, so a second call with the same tabs returns
// the first object instead of building the pages twice.
TSignInPages &TSignInPages::family(IShell &shell, QWidget *tabs)
{
    if (auto *existing = tabs->findChild<TSignInPages *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new TSignInPages(shell, tabs);
}

// Parented to tabs, so Qt deletes this object along with the tab widget. The pages are built
// before connectEvents because the event handlers read their controls.
TSignInPages::TSignInPages(IShell &shell, QWidget *tabs) : QObject(tabs), shell_(shell)
{
    buildSignPage();
    tsPressSign = new QWidget(tabs);
    tsPressSign->setObjectName(QStringLiteral("tsPressSign"));
    buildLoginPage();
    connectEvents();
    // A shell clear request empties the waiting list, and it empties the serial list together with
    // its duplicate set.
    connect(&shell_.Notifier(), &ShellNotifier::clearRequested, this, [this]() {
        waiting_->clear();
        clearLoginSerials();
    });
    shell_.RegisterBranch(satSign, this);
    shell_.RegisterBranch(satPressSign, this);
    shell_.RegisterBranch(satLoginSign, this);
}

// ---------------------------------------------------------------- pages

void TSignInPages::buildSignPage()
{
    // The page's parent is the tab widget, taken back from this object's own parent.
    tsSign = new QWidget(qobject_cast<QWidget *>(parent()));
    tsSign->setObjectName(QStringLiteral("tsSign"));
    FormBuilder f(tsSign, 2);
    cbbSignModel = f.row(QStringLiteral("lblSignModel"), QStringLiteral("签到模式"),
                         f.combo(QStringLiteral("cbbSignModel"),
                                 {QStringLiteral("按键签到"), QStringLiteral("签到码签到"), QStringLiteral("按键签到带SN")}, 0));
    edtSignCode = f.row(QStringLiteral("lblSignCode"), QStringLiteral("签到码"), f.edit(QStringLiteral("edtSignCode"), QStringLiteral("1234")));
    // Disabled until sign mode 1 is chosen in cbbSignModel.
    edtSignCode->setEnabled(false);
    f.nextRow();
    // Keypad number from 0 to 3600, used by the three authorize buttons below.
    speSingInKeyID = f.row(QStringLiteral("lblSingInKeyID"), QStringLiteral("键盘编号"), f.spin(QStringLiteral("speSingInKeyID"), 0, 3600, 1));
    f.nextRow();
    btnAuthorizesuccess = f.button(QStringLiteral("btnAuthorizesuccess"), QStringLiteral("授权成功"));
    btnAuthorizeError = f.button(QStringLiteral("btnAuthorizeError"), QStringLiteral("授权失败"));
    btnAuthorizeExit = f.button(QStringLiteral("btnAuthorizeExit"), QStringLiteral("退出授权"));
    f.line({btnAuthorizesuccess, btnAuthorizeError, btnAuthorizeExit});
    chkBackgroudSignIn = f.check(QStringLiteral("chkBackgroudSignIn"), QStringLiteral("启用后台签到"));
    btnExitBackgroupSignIn = f.button(QStringLiteral("btnExitBackgroupSignIn"), QStringLiteral("退出后台签到"));
    f.line({chkBackgroudSignIn, btnExitBackgroupSignIn});
    // Three comma-separated counts (absent, expected, present) for btnSigninShowResultClick.
    edtSigninShowResult = f.row(QStringLiteral("lblSigninShowResult"), QStringLiteral("未到,应到,实到"),
                                f.edit(QStringLiteral("edtSigninShowResult"), QStringLiteral("1,100,99")));
    f.nextRow();
    btnSigninShowResult = f.button(QStringLiteral("btnSigninShowResult"), QStringLiteral("显示结果"));
    f.line({btnSigninShowResult});
    f.stretch();

    // Because activated fires only on a user choice, the code field follows the combo only after
    // the user changes it.
    Bind(cbbSignModel, &QComboBox::activated, this, &TSignInPages::cbbSignModelChange);
    Bind(btnAuthorizesuccess, &QPushButton::clicked, this, &TSignInPages::btnAuthorizesuccessClick);
    Bind(btnAuthorizeError, &QPushButton::clicked, this, &TSignInPages::btnAuthorizeErrorClick);
    Bind(btnAuthorizeExit, &QPushButton::clicked, this, &TSignInPages::btnAuthorizeExitClick);
    Bind(btnExitBackgroupSignIn, &QPushButton::clicked, this, &TSignInPages::btnExitBackgroupSignInClick);
    Bind(btnSigninShowResult, &QPushButton::clicked, this, &TSignInPages::btnSigninShowResultClick);
}

// Builds a list view over the given model with a minimum height of 120 pixels.
static LogListView *loginList(const QString &name, LogListModel *model, QWidget *parent)
{
    auto *view = new LogListView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setMinimumHeight(120);
    return view;
}

void TSignInPages::buildLoginPage()
{
    tsLoginSign = new QWidget(qobject_cast<QWidget *>(parent()));
    tsLoginSign->setObjectName(QStringLiteral("tsLoginSign"));
    // A three-column mode form sits on top, and below it two group boxes side by side share the
    // remaining height equally.
    auto *v = new QVBoxLayout(tsLoginSign);

    auto *modes = new QWidget(tsLoginSign);
    {
        FormBuilder f(modes, 3);
        f.grid()->setContentsMargins(0, 0, 0, 0);
        cbbLoginMode = f.row(QStringLiteral("lblLoginMode"), QStringLiteral("注册模式"),
                             f.combo(QStringLiteral("cbbLoginMode"),
                                     {QStringLiteral("0-按键"), QStringLiteral("1-签到码"), QStringLiteral("2-输入学号"),
                                      QStringLiteral("3-输入姓名"), QStringLiteral("4-自动学号"), QStringLiteral("5-自动姓名")},
                                     0));
        cbbLoginCodeMode = f.row(QStringLiteral("lblLoginCodeMode"), QStringLiteral("编号模式"),
                                 f.combo(QStringLiteral("cbbLoginCodeMode"), {QStringLiteral("0-自动编号"), QStringLiteral("1-手动编号")}, 0));
        cbbLoginAuthorizeMode = f.row(QStringLiteral("lblLoginAuthorizeMode"), QStringLiteral("授权模式"),
                                      f.combo(QStringLiteral("cbbLoginAuthorizeMode"),
                                              {QStringLiteral("0-自动授权"), QStringLiteral("1-手动授权")}, 0));
        f.stretch();
    }
    v->addWidget(modes);

    auto *groups = new QHBoxLayout;
    v->addLayout(groups, 1);

    // Both list models are owned by this object; the list views only show them.
    serials_ = new LogListModel(this);
    grpLoginSetDynamicID = new QGroupBox(QStringLiteral("手动编号"), tsLoginSign);
    grpLoginSetDynamicID->setObjectName(QStringLiteral("grpLoginSetDynamicID"));
    {
        FormBuilder g(new QGridLayout(grpLoginSetDynamicID), grpLoginSetDynamicID, 1);
        lstLoginSerialID = loginList(QStringLiteral("lstLoginSerialID"), serials_, grpLoginSetDynamicID);
        g.add(lstLoginSerialID);
        speLoginDynamicID = g.row(QStringLiteral("lblLoginDynamicID"), QStringLiteral("键盘编号"),
                                  g.spin(QStringLiteral("speLoginDynamicID"), 1, 65535, 1));
        btnLoginSetDynamicID = g.button(QStringLiteral("btnLoginSetDynamicID"), QStringLiteral("编号"));
        g.line({btnLoginSetDynamicID});
        // Row 0 holds the list, so the list takes the box's spare height.
        g.grid()->setRowStretch(0, 1);
    }
    groups->addWidget(grpLoginSetDynamicID, 1);

    waiting_ = new LogListModel(this);
    grpLoginAuthorize = new QGroupBox(QStringLiteral("手动授权"), tsLoginSign);
    grpLoginAuthorize->setObjectName(QStringLiteral("grpLoginAuthorize"));
    {
        FormBuilder g(new QGridLayout(grpLoginAuthorize), grpLoginAuthorize, 1);
        lstLoginWaitAuthorize = loginList(QStringLiteral("lstLoginWaitAuthorize"), waiting_, grpLoginAuthorize);
        g.add(lstLoginWaitAuthorize);
        // Items 0 to 2 map to authorize modes 1 to 3. Items 3 and 4 are not listed here, but
        // LoginStateAuthMode handles them.
        cbbLoginState = g.row(QStringLiteral("lblLoginState"), QStringLiteral("登录状态"),
                              g.combo(QStringLiteral("cbbLoginState"),
                                      {QStringLiteral("1-登录成功"), QStringLiteral("2-签到信息错误，重新输入"),
                                       QStringLiteral("3-失败，系统不允许")},
                                      0));
        // The keypad number is filled from a waiting entry by lstLoginWaitAuthorizeClick or typed
        // by hand.
        speLoginAuthorizeKeyID = g.spin(QStringLiteral("speLoginAuthorizeKeyID"), 1, 65535, 1);
        btnLoginAuthorize = g.button(QStringLiteral("btnLoginAuthorize"), QStringLiteral("授权"));
        g.line({g.label(QStringLiteral("lblLoginAuthorizeKeyID"), QStringLiteral("键盘编号")), speLoginAuthorizeKeyID,
                btnLoginAuthorize});
        // The serial number is filled from either list or typed by hand, for
        // btnSignAuthorizeBySNClick.
        edtSignKeySN = g.edit(QStringLiteral("edtSignKeySN"));
        btnSignAuthorizeBySN = g.button(QStringLiteral("btnSignAuthorizeBySN"), QStringLiteral("授权"));
        g.line({g.label(QStringLiteral("lblSignKeySN"), QStringLiteral("键盘SN")), edtSignKeySN, btnSignAuthorizeBySN});
        g.grid()->setRowStretch(0, 1);
    }
    groups->addWidget(grpLoginAuthorize, 1);

    // Single clicks copy an entry into a field; double clicks empty that list.
    Bind(lstLoginSerialID, &QAbstractItemView::clicked, this, &TSignInPages::lstLoginSerialIDClick);
    Bind(lstLoginSerialID, &QAbstractItemView::doubleClicked, this, &TSignInPages::lstLoginSerialIDDblClick);
    Bind(btnLoginSetDynamicID, &QPushButton::clicked, this, &TSignInPages::btnLoginSetDynamicIDClick);
    Bind(lstLoginWaitAuthorize, &QAbstractItemView::clicked, this, &TSignInPages::lstLoginWaitAuthorizeClick);
    Bind(lstLoginWaitAuthorize, &QAbstractItemView::doubleClicked, this, &TSignInPages::lstLoginWaitAuthorizeDblClick);
    Bind(btnLoginAuthorize, &QPushButton::clicked, this, &TSignInPages::btnLoginAuthorizeClick);
    Bind(btnSignAuthorizeBySN, &QPushButton::clicked, this, &TSignInPages::btnSignAuthorizeBySNClick);
}

// Connects fifteen SignIn events, each to its own handler below.
void TSignInPages::connectEvents()
{
    sdk::SignIn *s = shell_.Sdk().signIn;
    Bind(s, &sdk::SignIn::OnKeyStatus, this, &TSignInPages::signInKeyStatus);
    Bind(s, &sdk::SignIn::OnKeyStatusSN, this, &TSignInPages::signInKeyStatusSN);
    Bind(s, &sdk::SignIn::OnKeyStatusUID, this, &TSignInPages::signInKeyStatusUID);
    Bind(s, &sdk::SignIn::OnKeyStatusUID2, this, &TSignInPages::signInKeyStatusUID2);
    Bind(s, &sdk::SignIn::OnKeyAuthorize, this, &TSignInPages::signInKeyAuthorize);
    Bind(s, &sdk::SignIn::OnKeyAuthorizeSN, this, &TSignInPages::signInKeyAuthorizeSN);
    Bind(s, &sdk::SignIn::OnBackgroundSignInStatus, this, &TSignInPages::signInBackgroundSignInStatus);
    Bind(s, &sdk::SignIn::OnBaseCmdStatus, this, &TSignInPages::signInBaseCmdStatus);
    Bind(s, &sdk::SignIn::OnKeyPressStatus, this, &TSignInPages::signInKeyPressStatus);
    Bind(s, &sdk::SignIn::OnKeyLoginStatus, this, &TSignInPages::signInKeyLoginStatus);
    Bind(s, &sdk::SignIn::OnKeyLoginStatusSN, this, &TSignInPages::signInKeyLoginStatusSN);
    Bind(s, &sdk::SignIn::OnDynamicID, this, &TSignInPages::signInDynamicID);
    Bind(s, &sdk::SignIn::OnKeyLoginHardInfo, this, &TSignInPages::signInKeyLoginHardInfo);
    Bind(s, &sdk::SignIn::OnKeyLoginHardInfoEx, this, &TSignInPages::signInKeyLoginHardInfoEx);
    Bind(s, &sdk::SignIn::OnKeyLoginInfoSN, this, &TSignInPages::signInKeyLoginInfoSN);
}

// ---------------------------------------------------------------- Start and Stop

std::optional<ActivityBranch::BranchLine> TSignInPages::StartBranch(TSDKAppType type)
{
    // When a check fails, returns no line and does not call Start; otherwise the line carries the
    // result of the SDK call. Each branch copies the shell's StartMode before starting.
    sdk::SignIn *s = shell_.Sdk().signIn;
    switch (type) {
    case satSign: {
        const int mode = cbbSignModel->currentIndex();
        s->Mode = mode;
        s->StartMode = shell_.StartMode();
        // Background sign-in starts off and takes the checkbox only when a mode is selected, so
        // with no selection it stays off.
        s->BackgroundSignIn = false;
        if (mode >= 0) {
            s->BackgroundSignIn = chkBackgroudSignIn->isChecked();
            // Every mode needs a code, also the key modes.
            if (edtSignCode->text().trimmed().isEmpty()) {
                ShowMessage(shell_.LangMsg(QStringLiteral("MsgSignCodeError")));
                return std::nullopt;
            }
        } else if (chkBackgroudSignIn->isChecked()) {
            ShowMessage(shell_.LangMsg(QStringLiteral("MsgSignModeError")));
            chkBackgroudSignIn->setChecked(false);
            return std::nullopt;
        }
        return BranchLine{QStringLiteral("SignIn: StartState= "), s->Start()};
    }
    // Press sign-in starts without background sign-in, in the mode chosen on the sign page.
    case satPressSign:
        s->Mode = cbbSignModel->currentIndex();
        s->StartMode = 0;
        s->BackgroundSignIn = false;
        s->StartMode = shell_.StartMode();
        return BranchLine{QStringLiteral("signIn: StartPressState= "), s->Start()};
    // Login sign-in uses StartLogin with the three login mode indexes, and StopBranch pairs it
    // with StopLogin.
    case satLoginSign:
        s->LoginMode = cbbLoginMode->currentIndex();
        s->LoginCodeMode = cbbLoginCodeMode->currentIndex();
        s->LoginAuthorizeMode = cbbLoginAuthorizeMode->currentIndex();
        s->StartMode = shell_.StartMode();
        return BranchLine{QStringLiteral("SignIn: StartLoginState= "), s->StartLogin()};
    default:
        return std::nullopt;
    }
}

// Plain and press sign-in both stop with Stop and login sign-in with StopLogin; any other type
// gives no line.
std::optional<ActivityBranch::BranchLine> TSignInPages::StopBranch(TSDKAppType type)
{
    sdk::SignIn *s = shell_.Sdk().signIn;
    switch (type) {
    case satSign: return BranchLine{QStringLiteral("SignIn: StopSignState= "), s->Stop()};
    case satPressSign: return BranchLine{QStringLiteral("SignIn: StopPressSignState= "), s->Stop()};
    case satLoginSign: return BranchLine{QStringLiteral("SignIn: StopLoginSignState= "), s->StopLogin()};
    default: return std::nullopt;
    }
}

// ---------------------------------------------------------------- buttons and lists

void TSignInPages::cbbSignModelChange()
{
    // The serial-number mode leaves the code field as it was.
    const int index = cbbSignModel->currentIndex();
    if (index == 1)
        edtSignCode->setEnabled(true);
    else if (index == 0)
        edtSignCode->setEnabled(false);
}

// Sends authorize mode 1 for the keypad in speSingInKeyID; the next two buttons send 2 and 3.
void TSignInPages::btnAuthorizesuccessClick()
{
    shell_.Sdk().signIn->SetAuthorize(speSingInKeyID->typedValue(), 1);
}

void TSignInPages::btnAuthorizeErrorClick()
{
    shell_.Sdk().signIn->SetAuthorize(speSingInKeyID->typedValue(), 2);
}

void TSignInPages::btnAuthorizeExitClick()
{
    shell_.Sdk().signIn->SetAuthorize(speSingInKeyID->typedValue(), 3);
}

void TSignInPages::btnExitBackgroupSignInClick()
{
    shell_.Sdk().signIn->StopBackgroundSignIn();
}

// Parses up to three base-10 counts; missing pieces stay -1 and extra pieces are ignored. Example:
// "1,100,99" sends 1, 100 and 99, and "5" sends 5, -1 and -1. A piece that is not an integer
// throws EConvertError, and then nothing is sent.
void TSignInPages::btnSigninShowResultClick()
{
    const QStringList pieces = SplitPieces(edtSigninShowResult->text(), u',');
    int counts[3] = {-1, -1, -1};
    for (int i = 0; i < 3 && i < pieces.size(); ++i) {
        const QString &piece = pieces[i];
        bool ok = false;
        counts[i] = piece.toInt(&ok, 10);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(piece));
    }
    shell_.Sdk().signIn->ShowResult(shell_.ShowResultKeyID(), counts[0], counts[1], counts[2]);
}

// Gives the display text of the first selected index, or nothing when the view has no selection
// model or no selection.
std::optional<QString> TSignInPages::selectedEntry(const LogListView *list)
{
    const QItemSelectionModel *selection = list->selectionModel();
    if (!selection)
        return std::nullopt;
    const QModelIndexList rows = selection->selectedIndexes();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().data(Qt::DisplayRole).toString();
}

void TSignInPages::lstLoginSerialIDClick()
{
    if (const auto entry = selectedEntry(lstLoginSerialID))
        edtSignKeySN->setText(*entry);
}

// A double click empties both the serial list and its duplicate set.
void TSignInPages::lstLoginSerialIDDblClick()
{
    clearLoginSerials();
}

// Assigns the spin's keypad number to the selected serial and does nothing when no serial is
// selected.
void TSignInPages::btnLoginSetDynamicIDClick()
{
    if (const auto entry = selectedEntry(lstLoginSerialID))
        shell_.Sdk().signIn->SetDynamicID(*entry, speLoginDynamicID->typedValue());
}

void TSignInPages::lstLoginWaitAuthorizeClick()
{
    const auto entry = selectedEntry(lstLoginWaitAuthorize);
    if (!entry)
        return;
    // Entries are "<keypad number or serial number>-<typed value>"; serial
    // numbers have 12 characters.
    const QStringList pieces = SplitPieces(*entry, u'-');
    const QString first = pieces.value(0);
    // A first piece of 12 characters goes to the SN field, and the keypad-number spin is left
    // unchanged.
    if (first.size() == 12) {
        edtSignKeySN->setText(first);
        return;
    }
    // A first piece that is not a number puts 1 in the spin. Example: "15-2" puts 15 in the spin,
    // and "x-2" puts 1.
    bool ok = false;
    const int keyId = first.toInt(&ok, 10);
    speLoginAuthorizeKeyID->setValueSilently(ok ? keyId : 1);
}

void TSignInPages::lstLoginWaitAuthorizeDblClick()
{
    waiting_->clear();
}

// Maps the login-state item to an authorize mode: items 0 to 2 give 1 to 3, items 3 and 4 give 5,
// and no selection (-1) gives 0.
int TSignInPages::LoginStateAuthMode()
{
    const int i = cbbLoginState->currentIndex();
    if (i == 3 || i == 4) {
        // Items 3 and 4 (from the language pack) both send mode 5 with a parameter.
        shell_.Sdk().signIn->AuthorizeParam = i == 3 ? QStringLiteral("1") : QStringLiteral("2");
        return 5;
    }
    return i + 1;
}

void TSignInPages::btnLoginAuthorizeClick()
{
    // The mode is computed first because computing it can set AuthorizeParam before SetAuthorize
    // is sent.
    const int mode = LoginStateAuthMode();
    shell_.Sdk().signIn->SetAuthorize(speLoginAuthorizeKeyID->typedValue(), mode);
}

void TSignInPages::btnSignAuthorizeBySNClick()
{
    const int mode = LoginStateAuthMode();
    shell_.Sdk().signIn->SetAuthorizeBySN(edtSignKeySN->text(), mode);
}

// ---------------------------------------------------------------- list helpers

void TSignInPages::queueWaitAuthorize(const QString &entry)
{
    // The newest entry goes on top. The top row is selected only when nothing else is, so an
    // existing selection is not moved.
    waiting_->prepend(entry);
    if (!lstLoginWaitAuthorize->selectionModel()->hasSelection())
        lstLoginWaitAuthorize->setCurrentIndex(waiting_->index(0, 0));
}

void TSignInPages::addLoginSerial(const QString &HSerial)
{
    // A serial that is already listed is ignored, so repeated hardware reports for one keypad add
    // only one row.
    if (serialSet_.contains(HSerial))
        return;
    serialSet_.insert(HSerial);
    serials_->prepend(HSerial);
    if (!lstLoginSerialID->selectionModel()->hasSelection())
        lstLoginSerialID->setCurrentIndex(serials_->index(0, 0));
}

// The model and the set are cleared together so that a cleared serial can be listed again.
void TSignInPages::clearLoginSerials()
{
    serials_->clear();
    serialSet_.clear();
}

// Does nothing when no statistics window is open. Otherwise it records the value, adds it as a
// vote and then calls CountSignNum, in that order.
void TSignInPages::countAnswer(int KeyID, const QString &KeyValue, double KeyTime)
{
    TfrmKeypadResponse *stats = shell_.Statistics();
    if (!stats)
        return;
    stats->SetKeyValue(KeyID, KeyValue, KeyTime);
    stats->AddVoteValue(KeyID, KeyValue);
    stats->CountSignNum();
}

// ---------------------------------------------------------------- SignIn events

static QString num(int value)
{
    return QString::number(value);
}

static QString flt(double value)
{
    return sdk::formatFloatLocale(value);
}

// Counts the report with time 0 and then replies. A typed value is checked against the code as
// below. A plain press (ValueType 0 or less) gets mode 1 only while the background checkbox is
// checked; otherwise this handler sends no reply.
void TSignInPages::signInKeyStatus(const QString &BaseTag, int KeyID, int ValueType, const QString &KeyValue)
{
    shell_.ShowMsg(QStringLiteral("SignIn_KeyStatus:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + num(KeyID)
                   + QStringLiteral(",ValueType=") + num(ValueType) + QStringLiteral(",KeyValue=") + KeyValue);
    countAnswer(KeyID, KeyValue, 0);
    sdk::SignIn *s = shell_.Sdk().signIn;
    if (ValueType > 0) {
        // A typed code: exactly the page's code, case and blanks included.
        s->SetAuthorize(KeyID, KeyValue == edtSignCode->text() ? 1 : 2);
    } else if (chkBackgroudSignIn->isChecked()) {
        s->SetAuthorize(KeyID, 1);
    }
}

void TSignInPages::signInKeyStatusSN(const QString &BaseTag, const QString &KeySN, int ValueType,
                                     const QString &KeyValue, double KeyTime)
{
    shell_.ShowMsg(QStringLiteral("SignIn_KeyStatusSN:BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN
                   + QStringLiteral(",ValueType=") + num(ValueType) + QStringLiteral(",KeyValue=") + KeyValue
                   + QStringLiteral(",KeyTime=") + flt(KeyTime));
    // Queued as "serial-value" only under manual authorization (item 1) with ValueType 1, which is
    // the form lstLoginWaitAuthorizeClick recognizes by its 12-character first piece.
    if (cbbLoginAuthorizeMode->currentIndex() == 1 && ValueType == 1)
        queueWaitAuthorize(KeySN + QLatin1Char('-') + KeyValue);
}

void TSignInPages::signInKeyStatusUID(const QString &BaseTag, const QString &KeySN, const QString &KeyValue,
                                      double KeyTime, double BatteryVoltage)
{
    shell_.ShowMsg(QStringLiteral("SignIn_KeyStatusUID:BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN
                   + QStringLiteral(",KeyValue=") + KeyValue + QStringLiteral(",KeyTime=") + flt(KeyTime)
                   + QStringLiteral(",BatteryVoltage=") + flt(BatteryVoltage));
}

void TSignInPages::signInKeyStatusUID2(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime,
                                       double BatteryVoltage, int RfIntensity, const QString &KeySN)
{
    shell_.ShowMsg(QStringLiteral("SignIn_KeyStatusUID2:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + num(KeyID)
                   + QStringLiteral(",KeyValue=") + KeyValue + QStringLiteral(",KeyTime=") + flt(KeyTime)
                   + QStringLiteral(",BatteryVoltage=") + flt(BatteryVoltage) + QStringLiteral(",RfIntensity=")
                   + num(RfIntensity) + QStringLiteral(",KeySN=") + KeySN);
}

void TSignInPages::signInKeyAuthorize(const QString &BaseTag, int KeyID, int AuthMode)
{
    shell_.ShowMsg(QStringLiteral("SignIn_KeyAuthorize:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + num(KeyID)
                   + QStringLiteral(",AuthMode=") + num(AuthMode));
}

void TSignInPages::signInKeyAuthorizeSN(const QString &BaseTag, int KeyID, const QString &HSerial, int AuthMode)
{
    shell_.ShowMsg(QStringLiteral("SignIn_KeyAuthorizeSN:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + num(KeyID)
                   + QStringLiteral(",HSerial=") + HSerial + QStringLiteral(",AuthMode=") + num(AuthMode));
}

// States 0 and 1 get a readable suffix; any other state is logged bare.
void TSignInPages::signInBackgroundSignInStatus(const QString &BaseTag, int State)
{
    QString line = QStringLiteral("SignIn_BackgroundSignInStatus: BaseTag=") + BaseTag + QStringLiteral(", State= ")
                   + num(State);
    if (State == 0)
        line += QStringLiteral("  Exit BackgroudSignIn");
    else if (State == 1)
        line += QStringLiteral("  Begin BackgroudSignIn");
    shell_.ShowMsg(line);
}

void TSignInPages::signInBaseCmdStatus(const QString &BaseTag, int BaseCmd, int State)
{
    shell_.ShowMsg(QStringLiteral("signIn_BaseCmdStatus:BaseTag=") + BaseTag + QStringLiteral(",BaseCmd=") + num(BaseCmd)
                   + QStringLiteral(",State=") + num(State));
}

// Counts the press with its real time, unlike the status handlers, which pass 0.
void TSignInPages::signInKeyPressStatus(const QString &BaseTag, int KeyID, const QString &KeyValue, double KeyTime)
{
    shell_.ShowMsg(QStringLiteral("SignIn_KeyPressStatus:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + num(KeyID)
                   + QStringLiteral(",KeyValue=") + KeyValue + QStringLiteral(",KeyTime=") + flt(KeyTime));
    countAnswer(KeyID, KeyValue, KeyTime);
}

void TSignInPages::signInKeyLoginStatus(const QString &BaseTag, int KeyID, int ValueType, const QString &KeyValue)
{
    shell_.ShowMsg(QStringLiteral("SignIn_KeyLoginStatus:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + num(KeyID)
                   + QStringLiteral(",ValueType=") + num(ValueType) + QStringLiteral(",KeyValue=") + KeyValue);
    countAnswer(KeyID, KeyValue, 0);
    // Queued as "keypad number-value"; a click on this entry in the waiting list copies the number
    // into the keypad-number spin.
    queueWaitAuthorize(num(KeyID) + QLatin1Char('-') + KeyValue);
}

void TSignInPages::signInKeyLoginStatusSN(const QString &BaseTag, int KeyID, const QString &HSerial, int ValueType,
                                          const QString &KeyValue)
{
    shell_.ShowMsg(QStringLiteral("SignIn_KeyLoginStatusSN:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + num(KeyID)
                   + QStringLiteral(",HSerial=") + HSerial + QStringLiteral(",ValueType=") + num(ValueType)
                   + QStringLiteral(",KeyValue=") + KeyValue);
    countAnswer(KeyID, KeyValue, 0);
    // This entry is keyed by keypad number too, not by HSerial.
    queueWaitAuthorize(num(KeyID) + QLatin1Char('-') + KeyValue);
}

void TSignInPages::signInDynamicID(const QString &BaseTag, int KeyID, const QString &HSerial, int State)
{
    shell_.ShowMsg(QStringLiteral("SignIn_DynamicID:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + num(KeyID)
                   + QStringLiteral(",HSerial=") + HSerial + QStringLiteral(",State=") + num(State));
}

void TSignInPages::signInKeyLoginHardInfo(const QString &BaseTag, int KeyID, int HModel, int HVer, int SVer,
                                          const QString &HSerial)
{
    shell_.ShowMsg(QStringLiteral("SignIn_KeyLoginHardInfo:BaseTag=") + BaseTag + QStringLiteral(",KeyID=") + num(KeyID)
                   + QStringLiteral(",HModel=") + num(HModel) + QStringLiteral(",HVer=") + num(HVer)
                   + QStringLiteral(",SVer=") + num(SVer) + QStringLiteral(",HSerial=") + HSerial);
    // Feeds the manual-numbering list, where addLoginSerial drops duplicates.
    addLoginSerial(HSerial);
}

void TSignInPages::signInKeyLoginHardInfoEx(const QString &BaseTag, int KeyID, int HModel, const QString &HVer,
                                            const QString &SVer, const QString &HSerial)
{
    shell_.ShowMsg(QStringLiteral("SignIn_KeyLoginHardInfoEx:BaseTag=") + BaseTag + QStringLiteral(",KeyID=")
                   + num(KeyID) + QStringLiteral(",HModel=") + num(HModel) + QStringLiteral(",HVer=") + HVer
                   + QStringLiteral(",SVer=") + SVer + QStringLiteral(",HSerial=") + HSerial);
    addLoginSerial(HSerial);
}

// Only logged, with no list or statistics update.
void TSignInPages::signInKeyLoginInfoSN(const QString &BaseTag, const QString &KeySN, int KeyID, int KeyHModel,
                                        const QString &KeyHVer, const QString &KeySVer, const QString &KeyValue,
                                        double KeyTime)
{
    shell_.ShowMsg(QStringLiteral("SignIn_KeyLoginInfoSN:BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN
                   + QStringLiteral(",KeyID=") + num(KeyID) + QStringLiteral(",KeyHModel=") + num(KeyHModel)
                   + QStringLiteral(",KeyHVer=") + KeyHVer + QStringLiteral(",KeySVer=") + KeySVer
                   + QStringLiteral(",KeyValue=") + KeyValue + QStringLiteral(",KeyTime=") + flt(KeyTime));
}
