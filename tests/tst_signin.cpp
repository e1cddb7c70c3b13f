// Sign-in and login pages: Start and Stop branches, the authorisation
// buttons, the two login lists, every SignIn event line and what follows it,
// and the virtual base station's demo keypads end to end.
#include "support/AppFixture.h"

#include "activities/TSignInPages.h"
#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "app/LogListModel.h"
#include "app/LogListView.h"
#include "base/TConnectBasePage.h"
#include "sdk/FloatText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// A pack with the two sign-in messages, so the boxes have known texts.
const QByteArray kPack = "[Message]\r\nMsgSignCodeError=code missing\r\nMsgSignModeError=mode missing\r\n";

// Looks up the single TSignInPages object anywhere under the demo page control. A missing object
// stops the whole run with qFatal rather than failing one check, because every caller dereferences
// the result.
TSignInPages *pages()
{
    auto *p = frmMain->pgcAppDemo->findChild<TSignInPages *>();
    if (!p)
        qFatal("sign-in pages not built");
    return p;
}

// Clears the base connection's journal before running the action, so the returned list holds only
// the calls that action caused. Callers compare it for exact equality, so both the order and the
// count of recorded calls matter.
QStringList journalAfter(const std::function<void()> &action)
{
    frmMain->baseConnection->ClearJournal();
    action();
    return frmMain->baseConnection->Journal();
}

// Returns the model's lines in model order, which lets queue and serial-list contents be compared
// as one string list.
QStringList rows(const LogListModel *model)
{
    return model->lines();
}

// Statistics grid cell (column c, row r); empty when never written.
QString cell(int r, int c)
{
    // The grid has no item in a cell that was never written, so the null check turns that case
    // into an empty string. Tests compare it with QString() to prove nothing was stored. The row
    // is the keypad ID: keypad 5's value lands in cell(5, 1) and its time in cell(5, 2).
    const QTableWidgetItem *item = frmKeypadResponse->sgKeyPadValue->item(r, c);
    return item ? item->text() : QString();
}

// Matches on a prefix, not on the whole line, so a check can stop at "KeyValue=" when the demo
// keypads' values are not known in advance. count_if returns a difference type, hence the cast to
// int.
int countLines(const QStringList &lines, const QString &prefix)
{
    return int(std::count_if(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.startsWith(prefix); }));
}

// The Start handler acts on whichever page is current: 0 is sign-in, 1 is key press, 2 is login,
// in the order pagesAndDefaults checks. The index must therefore be set before the click.
void startPage(int page)
{
    frmMain->pgcAppDemo->setCurrentIndex(page);
    frmMain->btnStart->click();
}

// Mirrors startPage: the page is chosen first because Stop picks its SDK call and its log text
// from the current page.
void stopPage(int page)
{
    frmMain->pgcAppDemo->setCurrentIndex(page);
    frmMain->btnStop->click();
}

// Demo mode on with these keypads (the check box hands the list over when it is ticked).
} // namespace

// Each slot builds its own AppFixture, so no window, journal or log carries over between tests.
// Every _data slot feeds its namesake through QFETCH, one run per row.
class TestSignIn : public QObject {
    Q_OBJECT
private slots:
    void pagesAndDefaults();
    void startBranches_data();
    void startBranches();
    void stopBranches_data();
    void stopBranches();
    void startRefusals();
    void signModelEnablesCode_data();
    void signModelEnablesCode();
    void signPageButtons_data();
    void signPageButtons();
    void showResult_data();
    void showResult();
    void keyStatusAuthorizes_data();
    void keyStatusAuthorizes();
    void eventLines();
    void keyPressFeedsStatistics();
    void loginQueue();
    void waitAuthorizeClick_data();
    void waitAuthorizeClick();
    void serialList();
    void loginStateModes_data();
    void loginStateModes();
    void demoKeySignIn();
    void demoCodeSignIn();
    void demoPressSignAndBackground();
    void demoLoginManualNumbering();
    void demoStopDropsPendingAnswers();
};

// Checks the page order, the form's own defaults before any pack, and then the extra login states
// that showing the window brings in.
void TestSignIn::pagesAndDefaults()
{
    AppFixture app;
    app.create(false); // the form's own texts, before a pack is applied
    TSignInPages *p = pages();
    QCOMPARE(frmMain->pgcAppDemo->widget(0), p->tsSign);
    QCOMPARE(frmMain->pgcAppDemo->widget(1), p->tsPressSign);
    QCOMPARE(frmMain->pgcAppDemo->widget(2), p->tsLoginSign);
    QCOMPARE(p->tsPressSign->objectName(), QStringLiteral("tsPressSign"));
    // The key-press page has no controls of its own. Its Start reads the sign-in page's mode, as
    // the press rows of startBranches show.
    QVERIFY(p->tsPressSign->findChildren<QWidget *>().isEmpty());

    QCOMPARE(p->cbbSignModel->count(), 3);
    QCOMPARE(p->cbbSignModel->currentIndex(), 0);
    // The default code is 1234, but the edit starts disabled because item 0 (key) is selected, and
    // that item disables it, per signModelEnablesCode.
    QCOMPARE(p->edtSignCode->text(), QStringLiteral("1234"));
    QVERIFY(!p->edtSignCode->isEnabled());
    // The keypad spin box runs from 0 to 3600. signPageButtons sets it to the top value, 3600, to
    // show that the bound passes through to SetAuthorize.
    QCOMPARE(p->speSingInKeyID->minimum(), 0);
    QCOMPARE(p->speSingInKeyID->maximum(), 3600);
    QCOMPARE(p->speSingInKeyID->value(), 1);
    QVERIFY(!p->chkBackgroudSignIn->isChecked());
    // The default text yields ShowResult(0,1,100,99) when sent, as the "default" row of showResult
    // checks.
    QCOMPARE(p->edtSigninShowResult->text(), QStringLiteral("1,100,99"));

    QCOMPARE(p->cbbLoginMode->count(), 6);
    QCOMPARE(p->cbbLoginCodeMode->count(), 2);
    QCOMPARE(p->cbbLoginAuthorizeMode->count(), 2);
    QCOMPARE(p->cbbLoginState->count(), 3);
    for (QComboBox *c : {p->cbbLoginMode, p->cbbLoginCodeMode, p->cbbLoginAuthorizeMode, p->cbbLoginState})
        QCOMPARE(c->currentIndex(), 0);
    // Both login spin boxes share the range 1..65535. waitAuthorizeClick relies on that lower
    // bound of 1 and upper bound of 65535 for the authorise box.
    for (TSpinEdit *s : {p->speLoginDynamicID, p->speLoginAuthorizeKeyID}) {
        QCOMPARE(s->minimum(), 1);
        QCOMPARE(s->maximum(), 65535);
        QCOMPARE(s->value(), 1);
    }
    QVERIFY(p->edtSignKeySN->text().isEmpty());
    // Each list must sit inside its own group box, the dynamic-ID group and the authorise group
    // respectively.
    QCOMPARE(p->lstLoginSerialID->parentWidget(), p->grpLoginSetDynamicID);
    QCOMPARE(p->lstLoginWaitAuthorize->parentWidget(), p->grpLoginAuthorize);
    // Both list models start with no lines; every later test counts from zero.
    QCOMPARE(p->loginSerialModel()->count(), 0);
    QCOMPARE(p->waitAuthorizeModel()->count(), 0);
    // Every control is reachable under its component name.
    for (const char *name : {"cbbSignModel", "edtSignCode", "btnAuthorizesuccess", "btnAuthorizeError",
                             "btnAuthorizeExit", "chkBackgroudSignIn", "btnExitBackgroupSignIn", "edtSigninShowResult",
                             "btnSigninShowResult", "lstLoginSerialID", "btnLoginSetDynamicID", "lstLoginWaitAuthorize",
                             "btnLoginAuthorize", "edtSignKeySN", "btnSignAuthorizeBySN", "grpLoginSetDynamicID",
                             "grpLoginAuthorize"})
        QVERIFY2(frmMain->findChild<QWidget *>(QString::fromLatin1(name)), name);

    // The shipped pack adds the two login states that send mode 5.
    frmMain->show();
    // Showing the window applies the shipped pack, which grows the list from 3 to 5 items.
    // loginStateModes shows that items 3 and 4 send mode 5 with an AuthorizeParam.
    QCOMPARE(p->cbbLoginState->count(), 5);
    QCOMPARE(p->cbbLoginState->currentIndex(), 0);
}

// Each row gives the page, the sign-in mode, the background box, an optional Start result, the
// exact journal of SDK writes, and the last log line expected.
void TestSignIn::startBranches_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("signModel");
    QTest::addColumn<bool>("background");
    QTest::addColumn<QString>("result"); // override of the start state, empty: none
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<QString>("line");

    const QString start = QStringLiteral("signIn.Start()");
    // BackgroundSignIn is written twice: first 0, then the box's state, which is -1 when ticked.
    // That is why the second row ends its writes with "=-1".
    QTest::newRow("sign, key") << 0 << 0 << false << QString()
                               << QStringList{"signIn.Mode=0", "signIn.StartMode=1", "signIn.BackgroundSignIn=0",
                                              "signIn.BackgroundSignIn=0", start}
                               << "SignIn: StartState= 0    Start Success!";
    QTest::newRow("sign, code, background") << 0 << 1 << true << QString()
                                            << QStringList{"signIn.Mode=1", "signIn.StartMode=1",
                                                           "signIn.BackgroundSignIn=0", "signIn.BackgroundSignIn=-1", start}
                                            << "SignIn: StartState= 0    Start Success!";
    // A Start result other than 0 is logged as Failure, with the raw result text after "= ". Here
    // result 3 gives "StartState= 3    Start Failure".
    QTest::newRow("sign, refused") << 0 << 2 << false << "3"
                                   << QStringList{"signIn.Mode=2", "signIn.StartMode=1", "signIn.BackgroundSignIn=0",
                                                  "signIn.BackgroundSignIn=0", start}
                                   << "SignIn: StartState= 3    Start Failure";
    // The key-press page takes the sign-in page's mode and never background sign-in.
    QTest::newRow("press") << 1 << 2 << true << QString()
                           << QStringList{"signIn.Mode=2", "signIn.StartMode=0", "signIn.BackgroundSignIn=0",
                                          "signIn.StartMode=1", start}
                           << "signIn: StartPressState= 0    Start Success!";
    // An empty override is not a null string, so it is still installed. The log then shows nothing
    // after "= " and reports Failure.
    QTest::newRow("press, empty state") << 1 << 0 << false << ""
                                        << QStringList{"signIn.Mode=0", "signIn.StartMode=0",
                                                       "signIn.BackgroundSignIn=0", "signIn.StartMode=1", start}
                                        << "signIn: StartPressState=     Start Failure";
    // The login page's own modes (3, 1, 1 below); the sign-in page's do not matter.
    QTest::newRow("login") << 2 << 1 << true << QString()
                           << QStringList{"signIn.LoginMode=3", "signIn.LoginCodeMode=1", "signIn.LoginAuthorizeMode=1",
                                          "signIn.StartMode=1", "signIn.StartLogin()"}
                           << "SignIn: StartLoginState= 0    Start Success!";
}

void TestSignIn::startBranches()
{
    QFETCH(int, page);
    QFETCH(int, signModel);
    QFETCH(bool, background);
    QFETCH(QString, result);
    QFETCH(QStringList, journal);
    QFETCH(QString, line);
    AppFixture app;
    app.create();
    TSignInPages *p = pages();
    p->cbbSignModel->setCurrentIndex(signModel);
    p->chkBackgroudSignIn->setChecked(background);
    AppFixture::choose(p->cbbLoginMode, 3);
    AppFixture::choose(p->cbbLoginCodeMode, 1);
    AppFixture::choose(p->cbbLoginAuthorizeMode, 1);
    // The null string and the empty string are kept apart on purpose. QString() means no override,
    // while "" installs an empty result, as in the "press, empty state" row.
    if (!result.isNull())
        frmMain->baseConnection->OverrideResult(QStringLiteral("signIn.Start"), result);
    // The whole journal must match in order, so any extra or reordered SDK write fails the row.
    QCOMPARE(journalAfter([&] { startPage(page); }), journal);
    QCOMPARE(app.logTexts().last(), line);
    // Start must succeed or fail without raising any message box; only startRefusals expects
    // boxes.
    QVERIFY(app.takeMessages().isEmpty());
}

// The sign and press pages both call Stop, while the login page calls StopLogin. Only the log
// prefix tells the three pages apart.
void TestSignIn::stopBranches_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("line");
    QTest::newRow("sign") << 0 << "Stop" << "SignIn: StopSignState= 0    Stop Success!";
    QTest::newRow("press") << 1 << "Stop" << "SignIn: StopPressSignState= 0    Stop Success!";
    QTest::newRow("login") << 2 << "StopLogin" << "SignIn: StopLoginSignState= 0    Stop Success!";
}

void TestSignIn::stopBranches()
{
    QFETCH(int, page);
    QFETCH(QString, operation);
    QFETCH(QString, line);
    AppFixture app;
    app.create();
    // Nothing is set before the stop.
    QCOMPARE(journalAfter([&] { stopPage(page); }), QStringList{"signIn." + operation + "()"});
    QCOMPARE(app.logTexts().last(), line);

    // With the result forced to -1, the same stop logs Failure. The replace call edits line in
    // place, so "StopSignState= 0    Stop Success!" becomes "StopSignState= -1    Stop Failure".
    frmMain->baseConnection->OverrideResult("signIn." + operation, QStringLiteral("-1"));
    stopPage(page);
    QCOMPARE(app.logTexts().last(), line.replace(QStringLiteral("0    Stop Success!"), QStringLiteral("-1    Stop Failure")));
}

// The pack is written before create so that the message boxes carry its two texts, which the
// checks compare verbatim.
void TestSignIn::startRefusals()
{
    AppFixture app;
    app.writeFile(QStringLiteral("Language/Chinese.ini"), kPack);
    app.create();
    TSignInPages *p = pages();
    frmMain->pgcAppDemo->setCurrentIndex(0);

    // A code of blanks is no code, in every mode.
    p->edtSignCode->setText(QStringLiteral("  "));
    // Both the key mode (0) and mode 2 refuse a code made only of blanks, even though mode 0 keeps
    // the edit disabled.
    for (int mode : {0, 2}) {
        p->cbbSignModel->setCurrentIndex(mode);
        // Recording the log size proves that a refused Start writes no log line at all.
        const int lines = app.log().size();
        const QStringList journal = journalAfter([] { frmMain->btnStart->click(); });
        QVERIFY(!journal.contains(QStringLiteral("signIn.Start()")));
        QCOMPARE(app.takeMessages(), QStringList{"code missing"});
        QCOMPARE(app.log().size(), lines);
    }

    // No mode selected: background sign-in is refused and cleared.
    p->edtSignCode->clear();
    // Index -1 means no mode is selected, the case that triggers the "mode missing" box.
    p->cbbSignModel->setCurrentIndex(-1);
    p->chkBackgroudSignIn->setChecked(true);
    const int lines = app.log().size();
    QVERIFY(!journalAfter([] { frmMain->btnStart->click(); }).contains(QStringLiteral("signIn.Start()")));
    QCOMPARE(app.takeMessages(), QStringList{"mode missing"});
    // Refusing background sign-in also unticks the box, which is what lets the next click go
    // through.
    QVERIFY(!p->chkBackgroudSignIn->isChecked());
    QCOMPARE(app.log().size(), lines);

    // Without background sign-in it goes on, even without a code.
    const QStringList journal = journalAfter([] { frmMain->btnStart->click(); });
    // The missing selection is passed through unchanged as Mode=-1, and it is always the first
    // journal write.
    QCOMPARE(journal.first(), QStringLiteral("signIn.Mode=-1"));
    QVERIFY(journal.contains(QStringLiteral("signIn.Start()")));
    QVERIFY(app.takeMessages().isEmpty());
    // The SDK refuses a mode it does not know.
    QCOMPARE(app.logTexts().last(), QStringLiteral("SignIn: StartState= -2    Start Failure"));
}

// Item 0 disables the code edit and item 1 enables it. Item 2 leaves the edit as it was, which is
// why two serial rows start from opposite states.
void TestSignIn::signModelEnablesCode_data()
{
    QTest::addColumn<bool>("enabledBefore");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("enabledAfter");
    QTest::newRow("key disables") << true << 0 << false;
    QTest::newRow("code enables") << false << 1 << true;
    QTest::newRow("serial keeps enabled") << true << 2 << true;
    QTest::newRow("serial keeps disabled") << false << 2 << false;
}

void TestSignIn::signModelEnablesCode()
{
    QFETCH(bool, enabledBefore);
    QFETCH(int, item);
    QFETCH(bool, enabledAfter);
    AppFixture app;
    app.create();
    TSignInPages *p = pages();
    // The enabled state is forced before the choice, so the check shows whether choosing the item
    // changed it.
    p->edtSignCode->setEnabled(enabledBefore);
    AppFixture::choose(p->cbbSignModel, item);
    QCOMPARE(p->edtSignCode->isEnabled(), enabledAfter);
}

// The three authorise buttons send SetAuthorize with the spin box's keypad and modes 1, 2 and 3.
// The background button sends StopBackgroundSignIn with no arguments.
void TestSignIn::signPageButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("call");
    QTest::newRow("success") << "btnAuthorizesuccess" << "signIn.SetAuthorize(3600,1)";
    QTest::newRow("error") << "btnAuthorizeError" << "signIn.SetAuthorize(3600,2)";
    QTest::newRow("exit") << "btnAuthorizeExit" << "signIn.SetAuthorize(3600,3)";
    QTest::newRow("background") << "btnExitBackgroupSignIn" << "signIn.StopBackgroundSignIn()";
}

void TestSignIn::signPageButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, call);
    AppFixture app;
    app.create();
    pages()->speSingInKeyID->setValue(3600);
    // The button is found by its object name, so each row's string must match a name checked in
    // pagesAndDefaults.
    QCOMPARE(journalAfter([&] { app.find<QPushButton>(button)->click(); }), QStringList{call});
    QVERIFY(app.takeMessages().isEmpty());
}

// The text is split on commas, each piece is trimmed, empty pieces are dropped, and only the first
// three are converted. Missing values become -1. The main window's keypad number goes first:
// "5,30," with keypad 12 gives ShowResult(12,5,30,-1).
void TestSignIn::showResult_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("keypad");
    QTest::addColumn<QString>("call"); // empty: nothing sent
    QTest::addColumn<QString>("message");
    QTest::newRow("default") << "1,100,99" << 0 << "signIn.ShowResult(0,1,100,99)" << QString();
    QTest::newRow("two values") << "5,30" << 12 << "signIn.ShowResult(12,5,30,-1)" << QString();
    QTest::newRow("blanks around") << " 3 , 4 ,5 " << 1 << "signIn.ShowResult(1,3,4,5)" << QString();
    // The fourth piece "x" raises no error, which shows that pieces past the third are never
    // converted.
    QTest::newRow("extra ignored") << "7,8,9,x" << 0 << "signIn.ShowResult(0,7,8,9)" << QString();
    QTest::newRow("empty") << "" << 0 << "signIn.ShowResult(0,-1,-1,-1)" << QString();
    QTest::newRow("negative") << "-2,10,12" << 0 << "signIn.ShowResult(0,-2,10,12)" << QString();
    // A piece that is not an integer, fraction included, sends nothing. The quoted piece appears
    // in the message.
    QTest::newRow("not a number") << "5,x1" << 0 << QString() << "'x1' is not a valid integer value";
    QTest::newRow("fraction") << "1.5,2,3" << 0 << QString() << "'1.5' is not a valid integer value";
    // Empty pieces are dropped: they are missing values.
    QTest::newRow("empty piece") << "1,,3" << 0 << "signIn.ShowResult(0,1,3,-1)" << QString();
    QTest::newRow("trailing comma") << "5,30," << 12 << "signIn.ShowResult(12,5,30,-1)" << QString();
    QTest::newRow("blank piece") << " , 4" << 0 << "signIn.ShowResult(0,4,-1,-1)" << QString();
}

void TestSignIn::showResult()
{
    QFETCH(QString, text);
    QFETCH(int, keypad);
    QFETCH(QString, call);
    QFETCH(QString, message);
    AppFixture app;
    app.create();
    TSignInPages *p = pages();
    p->edtSigninShowResult->setText(text);
    frmMain->speShowResultKeyID->setValue(keypad);
    const QStringList journal = journalAfter([&] { p->btnSigninShowResult->click(); });
    // An empty expected call means the journal must stay empty; the same convention applies to the
    // message on the next line.
    QCOMPARE(journal, call.isEmpty() ? QStringList() : QStringList{call});
    QCOMPARE(app.takeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
}

// A typed value (ValueType other than 0) is compared with the code exactly, with case and blanks
// counting: a match sends mode 1, anything else mode 2. For key events, authorisation depends on
// the background box. For example, code "1234" against value "1234 " sends SetAuthorize(5,2).
void TestSignIn::keyStatusAuthorizes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("background");
    QTest::addColumn<int>("valueType");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("authMode"); // 0: no authorisation sent
    QTest::newRow("right code") << "1234" << false << 1 << "1234" << 1;
    QTest::newRow("wrong code") << "1234" << false << 1 << "123" << 2;
    QTest::newRow("blank counts") << "1234" << false << 1 << "1234 " << 2;
    QTest::newRow("case counts") << "AbC" << false << 2 << "ABC" << 2;
    QTest::newRow("any typed type") << "AbC" << true << 3 << "AbC" << 1;
    QTest::newRow("key, background") << "1234" << true << 0 << "5" << 1;
    // A key event with the box clear sends no authorisation at all, which authMode 0 encodes.
    QTest::newRow("key, no background") << "1234" << false << 0 << "5" << 0;
    QTest::newRow("negative type is a key") << "1234" << true << -1 << "1234" << 1;
}

void TestSignIn::keyStatusAuthorizes()
{
    QFETCH(QString, code);
    QFETCH(bool, background);
    QFETCH(int, valueType);
    QFETCH(QString, value);
    QFETCH(int, authMode);
    AppFixture app;
    app.create();
    TSignInPages *p = pages();
    p->edtSignCode->setText(code);
    p->chkBackgroudSignIn->setChecked(background);
    // The signal is emitted directly, as if the SDK had raised it, from base "2" for keypad 5.
    const QStringList journal = journalAfter([&] { emit frmMain->signIn->OnKeyStatus("2", 5, valueType, value); });
    QCOMPARE(app.logTexts().last(), QStringLiteral("SignIn_KeyStatus:BaseTag=2,KeyID=5,ValueType=%1,KeyValue=%2")
                                        .arg(valueType)
                                        .arg(value));
    // The authorisation always targets the event's own keypad, 5, with the mode the row expects.
    QCOMPARE(journal, authMode ? QStringList{QStringLiteral("signIn.SetAuthorize(5,%1)").arg(authMode)} : QStringList());
    // Every key status enters the vote list as "keypad,value", whether or not it was authorised.
    QCOMPARE(frmKeypadResponse->VoteList(), QStringList{"5," + value});
    QCOMPARE(cell(5, 1), value);
    QCOMPARE(cell(5, 2), QString()); // no key time with this event
    // A single non-empty value from one keypad counts as one sign-in.
    QCOMPARE(frmKeypadResponse->lblHasSignNum->text(), QStringLiteral("1"));
}

// Each event writes exactly one log line in its own fixed format and triggers nothing else.
void TestSignIn::eventLines()
{
    AppFixture app;
    app.create();
    sdk::SignIn *s = frmMain->signIn;
    // The expected times are built with the same float formatter the log lines use, not with
    // literals such as "1.5".
    const QString t15 = sdk::formatFloatLocale(1.5);
    const QString t2_875 = sdk::formatFloatLocale(2.875);
    // Only the lines logged from here on are compared, so lines written during startup do not
    // matter.
    const int before = app.log().size();
    // Texts go out as received, commas and equals signs included.
    emit s->OnKeyStatusSN("1", "100000000004", 0, "a,b=c", 1.5);
    emit s->OnKeyStatusUID("1", "100000000005", "7", 1.5, 2.875);
    emit s->OnKeyStatusUID2("3", 6, "8", 1.5, 2.875, -70, "100000000006");
    emit s->OnKeyAuthorize("1", 7, 5);
    emit s->OnKeyAuthorizeSN("1", 0, "100000000008", 2);
    // Background states 0 and 1 get a descriptive suffix, while any other state, such as 2, is
    // logged bare.
    emit s->OnBackgroundSignInStatus("1", 0);
    emit s->OnBackgroundSignInStatus("1", 1);
    emit s->OnBackgroundSignInStatus("1", 2);
    // This line's prefix starts with a lower-case "signIn_", unlike the others, and the expected
    // text keeps it that way.
    emit s->OnBaseCmdStatus("2", 9, -1);
    emit s->OnDynamicID("1", 21, "100000000009", 0);
    emit s->OnKeyLoginInfoSN("1", "100000000010", 10, 31, "2.10", "3.05", "张伟", 3);
    const QStringList expected = {
        "SignIn_KeyStatusSN:BaseTag=1,KeySN=100000000004,ValueType=0,KeyValue=a,b=c,KeyTime=" + t15,
        "SignIn_KeyStatusUID:BaseTag=1,KeySN=100000000005,KeyValue=7,KeyTime=" + t15 + ",BatteryVoltage=" + t2_875,
        "SignIn_KeyStatusUID2:BaseTag=3,KeyID=6,KeyValue=8,KeyTime=" + t15 + ",BatteryVoltage=" + t2_875
            + ",RfIntensity=-70,KeySN=100000000006",
        "SignIn_KeyAuthorize:BaseTag=1,KeyID=7,AuthMode=5",
        "SignIn_KeyAuthorizeSN:BaseTag=1,KeyID=0,HSerial=100000000008,AuthMode=2",
        "SignIn_BackgroundSignInStatus: BaseTag=1, State= 0  Exit BackgroudSignIn",
        "SignIn_BackgroundSignInStatus: BaseTag=1, State= 1  Begin BackgroudSignIn",
        "SignIn_BackgroundSignInStatus: BaseTag=1, State= 2",
        "signIn_BaseCmdStatus:BaseTag=2,BaseCmd=9,State=-1",
        "SignIn_DynamicID:BaseTag=1,KeyID=21,HSerial=100000000009,State=0",
        QStringLiteral("SignIn_KeyLoginInfoSN:BaseTag=1,KeySN=100000000010,KeyID=10,KeyHModel=31,KeyHVer=2.10,"
                       "KeySVer=3.05,KeyValue=张伟,KeyTime=3"),
    };
    QCOMPARE(app.logTexts().mid(before), expected);
    // None of these feeds the statistics, queues a login or acts on the SDK.
    QVERIFY(frmKeypadResponse->VoteList().isEmpty());
    TSignInPages *p = pages();
    QCOMPARE(p->waitAuthorizeModel()->count(), 0);
    QCOMPARE(p->loginSerialModel()->count(), 0);
}

// The box is ticked so the check proves that key presses stay unauthorised even during background
// sign-in.
void TestSignIn::keyPressFeedsStatistics()
{
    AppFixture app;
    app.create();
    pages()->chkBackgroudSignIn->setChecked(true);
    const QStringList journal = journalAfter([] { emit frmMain->signIn->OnKeyPressStatus("1", 4, "9", 2.5); });
    QCOMPARE(app.logTexts().last(), "SignIn_KeyPressStatus:BaseTag=1,KeyID=4,KeyValue=9,KeyTime=" + sdk::formatFloatLocale(2.5));
    QVERIFY(journal.isEmpty()); // no automatic authorisation for key presses
    // An empty value from keypad 3 still enters the vote list as "3," and stores its time in
    // cell(3, 2).
    emit frmMain->signIn->OnKeyPressStatus("1", 3, "", 1);
    emit frmMain->signIn->OnKeyPressStatus("1", 4, "7", 3);
    // The list holds one entry per keypad: the second press from keypad 4 replaced "4,9" with
    // "4,7".
    QCOMPARE(frmKeypadResponse->VoteList(), (QStringList{"3,", "4,7"}));
    // The later press also overwrites row 4 of the grid, so its value and time are 7 and 3, not 9
    // and 2.5.
    QCOMPARE(cell(4, 1), QStringLiteral("7"));
    QCOMPARE(cell(4, 2), sdk::formatFloatLocale(3));
    QCOMPARE(cell(3, 2), sdk::formatFloatLocale(1));
    // An empty value is no sign-in.
    QCOMPARE(frmKeypadResponse->lblHasSignNum->text(), QStringLiteral("1"));
}

// Login statuses are appended to the wait queue as "keypad-value", the new row is selected, and
// the value also feeds the vote list.
void TestSignIn::loginQueue()
{
    AppFixture app;
    app.create();
    TSignInPages *p = pages();
    LogListModel *queue = p->waitAuthorizeModel();

    emit frmMain->signIn->OnKeyLoginStatus("1", 7, 1, "A12");
    QCOMPARE(app.logTexts().last(), QStringLiteral("SignIn_KeyLoginStatus:BaseTag=1,KeyID=7,ValueType=1,KeyValue=A12"));
    QCOMPARE(rows(queue), QStringList{"7-A12"});
    QCOMPARE(p->lstLoginWaitAuthorize->currentIndex().row(), 0);
    QCOMPARE(frmKeypadResponse->VoteList(), QStringList{"7,A12"});

    // The SN form queues the keypad number too; the selection stays on its entry.
    emit frmMain->signIn->OnKeyLoginStatusSN("1", 8, "100000000008", 2, "20240008");
    QCOMPARE(app.logTexts().last(),
             QStringLiteral("SignIn_KeyLoginStatusSN:BaseTag=1,KeyID=8,HSerial=100000000008,ValueType=2,KeyValue=20240008"));
    // Duplicates are queued again.
    emit frmMain->signIn->OnKeyLoginStatus("1", 7, 1, "A12");
    QCOMPARE(rows(queue), (QStringList{"7-A12", "8-20240008", "7-A12"}));
    // The selection follows the newest appended row, here row 2, the repeated "7-A12".
    QCOMPARE(p->lstLoginWaitAuthorize->selectionModel()->selectedIndexes().value(0).row(), 2);

    // Sign-ins by serial number are queued only under manual authorisation, for typed values.
    emit frmMain->signIn->OnKeyStatusSN("1", "100000000009", 1, "1234", 0.5);
    AppFixture::choose(p->cbbLoginAuthorizeMode, 1);
    // Even under manual authorisation, a key event (ValueType 0) is not queued; the count stays at
    // 3.
    emit frmMain->signIn->OnKeyStatusSN("1", "100000000009", 0, "1", 0.5);
    QCOMPARE(queue->count(), 3);
    emit frmMain->signIn->OnKeyStatusSN("1", "100000000009", 1, "1234", 0.5);
    // Queued SN sign-ins go to the top as "serial-value", unlike login statuses, which are
    // appended.
    QCOMPARE(queue->line(0), QStringLiteral("100000000009-1234"));

    // Clicking the selected keypad-number entry sets the keypad to authorise.
    const QModelIndex entry = p->lstLoginWaitAuthorize->currentIndex();
    QCOMPARE(entry.data().toString(), QStringLiteral("7-A12"));
    // Clicking takes the number before the "-" and puts it into the authorise keypad box, giving
    // 7.
    emit p->lstLoginWaitAuthorize->clicked(entry);
    QCOMPARE(p->speLoginAuthorizeKeyID->value(), 7);

    // A double click empties the whole queue, all four entries, not just the clicked one.
    emit p->lstLoginWaitAuthorize->doubleClicked(entry);
    QCOMPARE(queue->count(), 0);
    // Clicking without an entry does nothing.
    p->speLoginAuthorizeKeyID->setValue(3);
    // The slot is called directly with the queue empty, and it leaves the box at 3.
    p->lstLoginWaitAuthorizeClick();
    QCOMPARE(p->speLoginAuthorizeKeyID->value(), 3);
}

// A first piece of exactly 12 characters, digits or not, fills edtSignKeySN and leaves the keypad
// box at 9. Anything else is trimmed and read as the keypad number, capped at 65535. When no
// usable number results, the box ends at 1, not 9.
void TestSignIn::waitAuthorizeClick_data()
{
    QTest::addColumn<QString>("first"); // what precedes the "-" of the entry
    QTest::addColumn<QString>("serial"); // expected edtSignKeySN
    QTest::addColumn<int>("keyId");      // expected speLoginAuthorizeKeyID
    QTest::addColumn<QString>("value");  // what the keypad typed
    QTest::newRow("12 characters") << "ABCDEF012345" << "ABCDEF012345" << 9 << "x-y";
    QTest::newRow("12 digits") << "100000000012" << "100000000012" << 9 << "x-y";
    QTest::newRow("11 digits, too big") << "10000000001" << "" << 1 << "x-y";
    QTest::newRow("13 characters") << "1000000000123" << "" << 1 << "x-y";
    QTest::newRow("blanks ignored") << " 42 " << "" << 42 << "x-y";
    QTest::newRow("beyond range") << "70000" << "" << 65535 << "x-y";
    QTest::newRow("not a number") << "abc" << "" << 1 << "x-y";
    QTest::newRow("empty") << "" << "" << 1 << "x-y";
    // "-1234": the empty piece before the "-" is dropped, 1234 is the first.
    QTest::newRow("empty, then a number") << "" << "" << 1234 << "1234";
}

void TestSignIn::waitAuthorizeClick()
{
    QFETCH(QString, first);
    QFETCH(QString, serial);
    QFETCH(int, keyId);
    QFETCH(QString, value);
    AppFixture app;
    app.create();
    TSignInPages *p = pages();
    // Manual authorisation (item 1) must be chosen before the event, otherwise SN sign-ins are not
    // queued.
    AppFixture::choose(p->cbbLoginAuthorizeMode, 1);
    p->speLoginAuthorizeKeyID->setValue(9);
    // A typed value (ValueType 1) is needed for the entry to be queued. The row's first piece is
    // sent as the serial.
    emit frmMain->signIn->OnKeyStatusSN("1", first, 1, value, 0);
    QCOMPARE(p->waitAuthorizeModel()->line(0), first + "-" + value);
    emit p->lstLoginWaitAuthorize->clicked(p->waitAuthorizeModel()->index(0, 0));
    QCOMPARE(p->edtSignKeySN->text(), serial);
    QCOMPARE(p->speLoginAuthorizeKeyID->value(), keyId);
}

// Hardware-info events log a line and list the keypad's serial once. New serials go to the top,
// and a repeat from either event form is not listed again.
void TestSignIn::serialList()
{
    AppFixture app;
    app.create();
    TSignInPages *p = pages();
    LogListModel *serials = p->loginSerialModel();

    emit frmMain->signIn->OnKeyLoginHardInfo("1", 0, 21, 2, 105, "100000000001");
    QCOMPARE(app.logTexts().last(),
             QStringLiteral("SignIn_KeyLoginHardInfo:BaseTag=1,KeyID=0,HModel=21,HVer=2,SVer=105,HSerial=100000000001"));
    emit frmMain->signIn->OnKeyLoginHardInfo("1", 0, 21, 2, 105, "100000000001");
    emit frmMain->signIn->OnKeyLoginHardInfoEx("1", 3, 31, "2.10", "3.05", "100000000003");
    QCOMPARE(app.logTexts().last(),
             QStringLiteral("SignIn_KeyLoginHardInfoEx:BaseTag=1,KeyID=3,HModel=31,HVer=2.10,SVer=3.05,HSerial=100000000003"));
    emit frmMain->signIn->OnKeyLoginHardInfoEx("1", 3, 31, "2.10", "3.05", "100000000001");
    // Serial ...001 arrived first but now sits below ...003. The repeated ...001, even through the
    // Ex event, added no row.
    QCOMPARE(rows(serials), (QStringList{"100000000003", "100000000001"}));
    QVERIFY(frmKeypadResponse->VoteList().isEmpty());

    // The first serial number got selected and stays so.
    emit p->lstLoginSerialID->clicked(serials->index(1, 0));
    QCOMPARE(p->edtSignKeySN->text(), QStringLiteral("100000000001"));
    p->speLoginDynamicID->setValue(21);
    // Numbering sends the selected serial in quotes together with the dynamic-ID box's value.
    QCOMPARE(journalAfter([&] { p->btnLoginSetDynamicID->click(); }),
             QStringList{"signIn.SetDynamicID(\"100000000001\",21)"});

    // Without a selection, nothing is numbered.
    p->lstLoginSerialID->selectionModel()->clear();
    // With the selection cleared, the button sends nothing, even though the list and the edit
    // still hold the serial.
    QVERIFY(journalAfter([&] { p->btnLoginSetDynamicID->click(); }).isEmpty());

    // A double click empties the list; a serial number seen before is listed again.
    emit p->lstLoginSerialID->doubleClicked(serials->index(0, 0));
    // Emptying the list also forgets the serials seen so far, so the next ...001 is listed again.
    QCOMPARE(serials->count(), 0);
    emit frmMain->signIn->OnKeyLoginHardInfo("1", 0, 21, 2, 105, "100000000001");
    QCOMPARE(rows(serials), QStringList{"100000000001"});

    // The main window's clear button empties both lists.
    emit frmMain->signIn->OnKeyLoginStatus("1", 1, 0, "5");
    frmMain->btnClear->click();
    QCOMPARE(serials->count(), 0);
    QCOMPARE(p->waitAuthorizeModel()->count(), 0);
    emit frmMain->signIn->OnKeyLoginHardInfo("1", 0, 21, 2, 105, "100000000001");
    QCOMPARE(serials->count(), 1);
}

// Items 0 to 2 send modes 1 to 3. Pack items 3 and 4 first write AuthorizeParam "1" or "2" and
// then send mode 5, and no selection sends 0. For example, item 4 gives AuthorizeParam="2" and
// then SetAuthorize(9,5).
void TestSignIn::loginStateModes_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("byNumber");
    QTest::addColumn<QStringList>("bySerial");
    QTest::newRow("1-success") << 0 << QStringList{"signIn.SetAuthorize(9,1)"}
                               << QStringList{"signIn.SetAuthorizeBySN(\"100000000009\",1)"};
    QTest::newRow("2-again") << 1 << QStringList{"signIn.SetAuthorize(9,2)"}
                             << QStringList{"signIn.SetAuthorizeBySN(\"100000000009\",2)"};
    QTest::newRow("3-refused") << 2 << QStringList{"signIn.SetAuthorize(9,3)"}
                               << QStringList{"signIn.SetAuthorizeBySN(\"100000000009\",3)"};
    QTest::newRow("pack item 3") << 3 << QStringList{"signIn.AuthorizeParam=\"1\"", "signIn.SetAuthorize(9,5)"}
                                 << QStringList{"signIn.AuthorizeParam=\"1\"", "signIn.SetAuthorizeBySN(\"100000000009\",5)"};
    QTest::newRow("pack item 4") << 4 << QStringList{"signIn.AuthorizeParam=\"2\"", "signIn.SetAuthorize(9,5)"}
                                 << QStringList{"signIn.AuthorizeParam=\"2\"", "signIn.SetAuthorizeBySN(\"100000000009\",5)"};
    QTest::newRow("no selection") << -1 << QStringList{"signIn.SetAuthorize(9,0)"}
                                  << QStringList{"signIn.SetAuthorizeBySN(\"100000000009\",0)"};
}

void TestSignIn::loginStateModes()
{
    QFETCH(int, item);
    QFETCH(QStringList, byNumber);
    QFETCH(QStringList, bySerial);
    AppFixture app;
    app.create();
    TSignInPages *p = pages();
    // What a pack with five items supplies.
    p->cbbLoginState->addItems({QStringLiteral("4-a"), QStringLiteral("5-b")});
    p->cbbLoginState->setCurrentIndex(item);
    p->speLoginAuthorizeKeyID->setValue(9);
    p->edtSignKeySN->setText(QStringLiteral("100000000009"));
    // Both buttons map the state the same way. One targets the keypad box (9), the other the
    // serial edit, quoted.
    QCOMPARE(journalAfter([&] { p->btnLoginAuthorize->click(); }), byNumber);
    QCOMPARE(journalAfter([&] { p->btnSignAuthorizeBySN->click(); }), bySerial);
}

// ---------------------------------------------------------------- demo keypads end to end

void TestSignIn::demoKeySignIn()
{
    AppFixture app;
    app.create();
    // Demo mode is turned on for keypads 1 to 5, which the checks below count.
    demoMode(QStringLiteral("1-5"));
    startPage(0);
    QCOMPARE(app.logTexts().last(), QStringLiteral("SignIn: StartState= 0    Start Success!"));
    // The test waits so the demo keypads can answer before the log is read.
    app.settle(1000);
    const QStringList lines = app.logTexts();
    for (int k = 1; k <= 5; ++k)
        QCOMPARE(countLines(lines, QStringLiteral("SignIn_KeyStatus:BaseTag=1,KeyID=%1,ValueType=0,KeyValue=").arg(k)), 1);
    QStringList keypads;
    // Only the keypad part before the comma is kept. The list is sorted because the keypads do not
    // answer in a fixed order.
    for (const QString &entry : frmKeypadResponse->VoteList())
        keypads.append(entry.section(QLatin1Char(','), 0, 0));
    keypads.sort();
    QCOMPARE(keypads, (QStringList{"1", "2", "3", "4", "5"}));
    for (int k = 1; k <= 5; ++k)
        QVERIFY(!cell(k, 1).isEmpty());
    // Keypad 6 is outside the range, so its grid row stays empty.
    QVERIFY(cell(6, 1).isEmpty());
    QCOMPARE(frmKeypadResponse->lblHasSignNum->text(), QStringLiteral("5"));
    // Key presses without background sign-in need no authorisation.
    QCOMPARE(countLines(lines, QStringLiteral("SignIn_KeyAuthorize:")), 0);

    // "Continue" leaves out the keypads that signed in already.
    AppFixture::choose(frmMain->cbbStartMode, 0);
    demoMode(QStringLiteral("1-6"));
    startPage(0);
    app.settle(1000);
    // In this start mode, only keypad 6 signs in again: 5 earlier lines plus 1 new one make 6.
    QCOMPARE(countLines(app.logTexts(), QStringLiteral("SignIn_KeyStatus:")), 6);
}

void TestSignIn::demoCodeSignIn()
{
    AppFixture app;
    app.create();
    demoMode(QStringLiteral("1-40"));
    TSignInPages *p = pages();
    AppFixture::choose(p->cbbSignModel, 1);
    startPage(0);
    app.settle(2000);
    const QStringList lines = app.logTexts();
    // Most type the code right; those who slip are refused and type again.
    const int wrong = countLines(lines, QStringLiteral("SignIn_KeyAuthorize:BaseTag=1,KeyID=")) - 40;
    // The number of slips must be above zero and below 20, which shows that refusals happen
    // without dominating.
    QVERIFY2(wrong > 0 && wrong < 20, qPrintable(QString::number(wrong)));
    for (int k = 1; k <= 40; ++k) {
        QVERIFY(countLines(lines, QStringLiteral("SignIn_KeyStatus:BaseTag=1,KeyID=%1,ValueType=1,KeyValue=1234").arg(k)) == 1);
        QCOMPARE(countLines(lines, QStringLiteral("SignIn_KeyAuthorize:BaseTag=1,KeyID=%1,AuthMode=1").arg(k)), 1);
    }
    // Every attempt, right or wrong, logs one status and gets one authorisation, so both counts
    // equal 40 plus the slips.
    QCOMPARE(countLines(lines, QStringLiteral("SignIn_KeyStatus:BaseTag=1,KeyID=")), 40 + wrong);
    QCOMPARE(countLines(lines, QStringLiteral("SignIn_KeyAuthorize:BaseTag=1,KeyID=")), 40 + wrong);
}

void TestSignIn::demoPressSignAndBackground()
{
    AppFixture app;
    app.create();
    demoMode(QStringLiteral("1-3"));
    AppFixture::choose(frmMain->cbbProtocolType, 1); // CRS keypads report key presses with times
    startPage(1);
    app.settle(1000);
    QStringList lines = app.logTexts();
    // Each of the three keypads reports exactly one key press, and each enters the vote list.
    QCOMPARE(countLines(lines, QStringLiteral("SignIn_KeyPressStatus:BaseTag=1,KeyID=")), 3);
    QCOMPARE(frmKeypadResponse->VoteList().size(), 3);

    // Background sign-in: begun at Start, authorised per key press, ended by the button.
    AppFixture::choose(frmMain->cbbProtocolType, 0);
    pages()->chkBackgroudSignIn->setChecked(true);
    startPage(0);
    app.settle(1000);
    lines = app.logTexts();
    QVERIFY(lines.contains(QStringLiteral("SignIn_BackgroundSignInStatus: BaseTag=1, State= 1  Begin BackgroudSignIn")));
    for (int k = 1; k <= 3; ++k)
        QVERIFY(lines.contains(QStringLiteral("SignIn_KeyAuthorize:BaseTag=1,KeyID=%1,AuthMode=1").arg(k)));
    pages()->btnExitBackgroupSignIn->click();
    app.settle(100);
    // After the exit button, the last line must be the state-0 exit report.
    QCOMPARE(app.logTexts().last(), QStringLiteral("SignIn_BackgroundSignInStatus: BaseTag=1, State= 0  Exit BackgroudSignIn"));
}

void TestSignIn::demoLoginManualNumbering()
{
    AppFixture app;
    app.create();
    demoMode(QStringLiteral("1-3"));
    TSignInPages *p = pages();
    // Login mode item 2, code mode item 1 and manual authorisation (item 1) make the keypads wait
    // for a number before logging in.
    AppFixture::choose(p->cbbLoginMode, 2);
    AppFixture::choose(p->cbbLoginCodeMode, 1);
    AppFixture::choose(p->cbbLoginAuthorizeMode, 1);
    startPage(2);
    QCOMPARE(app.logTexts().last(), QStringLiteral("SignIn: StartLoginState= 0    Start Success!"));
    app.settle(1000);
    // The keypads report their hardware and wait for numbers.
    QCOMPARE(p->loginSerialModel()->count(), 3);
    QCOMPARE(p->waitAuthorizeModel()->count(), 0);

    // The first listed serial is already selected, so numbering needs no click.
    const QModelIndex selected = p->lstLoginSerialID->selectionModel()->selectedIndexes().value(0);
    const QString serial = selected.data().toString();
    p->speLoginDynamicID->setValue(21);
    p->btnLoginSetDynamicID->click();
    app.settle(1000);
    QStringList lines = app.logTexts();
    QVERIFY(lines.contains("SignIn_DynamicID:BaseTag=1,KeyID=21,HSerial=" + serial + ",State=0"));
    // The demo student number is "2024" plus the serial's last four characters; a serial ending in
    // 0002 logs 20240002.
    const QString studentNo = QStringLiteral("2024%1").arg(serial.right(4));
    QVERIFY(lines.contains("SignIn_KeyLoginStatusSN:BaseTag=1,KeyID=21,HSerial=" + serial + ",ValueType=2,KeyValue=" + studentNo));
    // The numbered keypad's login is queued in keypad-number form, "21-" plus the student number.
    QCOMPARE(rows(p->waitAuthorizeModel()), QStringList{"21-" + studentNo});

    // Authorised by hand from the queue.
    emit p->lstLoginWaitAuthorize->clicked(p->waitAuthorizeModel()->index(0, 0));
    QCOMPARE(p->speLoginAuthorizeKeyID->value(), 21);
    p->btnLoginAuthorize->click();
    app.settle(100);
    QCOMPARE(app.logTexts().last(), QStringLiteral("SignIn_KeyAuthorize:BaseTag=1,KeyID=21,AuthMode=1"));

    // By serial number, with the keypad's new number in the answer.
    p->edtSignKeySN->setText(serial);
    // Item 2 sends mode 3, which the answer reports as AuthMode=3 together with the keypad's new
    // number, 21.
    AppFixture::choose(p->cbbLoginState, 2);
    p->btnSignAuthorizeBySN->click();
    app.settle(100);
    QCOMPARE(app.logTexts().last(), "SignIn_KeyAuthorizeSN:BaseTag=1,KeyID=21,HSerial=" + serial + ",AuthMode=3");
}

void TestSignIn::demoStopDropsPendingAnswers()
{
    AppFixture app;
    app.create();
    demoMode(QStringLiteral("1-5"));
    startPage(0);
    // Stop comes right after Start, before any keypad answers.
    stopPage(0);
    QCOMPARE(app.logTexts().last(), QStringLiteral("SignIn: StopSignState= 0    Stop Success!"));
    app.settle(1000);
    // Answers still pending at Stop are dropped, so no key status appears even after waiting.
    QCOMPARE(countLines(app.logTexts(), QStringLiteral("SignIn_KeyStatus:")), 0);
}

// Builds the application object and runs every private slot of TestSignIn, each _data slot before
// its test.
QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"
