// Language packs: switching at run time, the pack rules, the control kinds a
// pack translates, bad packs, and that the shipped packs name every control.
#include "support/AppFixture.h"

#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "app/IniFile.h"
#include "app/uActiveSetLanguage.h"
#include "app/uFAbout.h"
#include "app/uStringOperate.h"
#include "base/TConnectBasePage.h"
#include "windows/uFDataCapture.h"
#include "windows/uFDeskBrand.h"

#include <QSignalSpy>
#include <QStringDecoder>

// A window embedded in another one: translated on its own, never through its host.
class TfrmEmbedded : public QWidget {
    Q_OBJECT
public:
    // The label is a child of the embedded window, so a search from the host finds it too.
    // controlKinds checks that the host's translation still leaves it alone.
    explicit TfrmEmbedded(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("frmEmbedded"));
        auto *inner = new QLabel(QStringLiteral("inner"), this);
        inner->setObjectName(QStringLiteral("lblInner"));
    }
};

namespace {

// Four characters, backslash r backslash n, as a pack writes them; a real CR LF is not this
// separator.
const QString Lb = QStringLiteral("\\r\\n"); // the pack's line-break escape

QString packValue(const QString &pack, const QString &section, const QString &key)
{
    // Expected texts come from the pack files in the program folder, so the checks follow whatever
    // wording the packs hold.
    return IniFile(ExePath + QStringLiteral("Language/") + pack).readString(section, key);
}

// Returns the combo box's items in order. Joined with Lb, they can be compared with a raw Items
// value.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

// Every message key of the packs, with the main window's log-file message.
const QStringList &messageKeys()
{
    // Built once on the first call. shippedPacksAreComplete requires each key to be present and
    // non-empty in both packs.
    static const QStringList keys = {
        "CaptionMain", "MsgBaseKeyScopeError", "MsgSignCodeError", "MsgSignModeError", "MsgKeyIDError",
        "MsgBaseDemoOpen", "MsgBaseDemoClose", "MsgItemInfo", "MsgRandomItem", "MsgMultipleAssess",
        "MsgEvaluationRule", "MsgScoreRule", "MsgSelfExercise", "MsgHomework", "MsgWordStock", "MsgVoteRule",
        "MsgExamination", "MsgFileDownload", "MsgAvoidItemsDownload", "MsgExaminationAnswer", "MsgHomeworkAnswer",
        "CaptionResponse", "MsgObject", "MsgKeypad", "MsgSubmit", "MsgItem", "MsgValue", "MsgTime", "MsgAgree",
        "MsgOppose", "MsgAbstain", "MsgTotal", "MsgReadFileError", "CaptionAbout", "MsgItemNumError",
        "MsgLogFileError", "MsgEVMCmd48", "MsgEVMCmd49", "MsgEVMCmd50", "MsgEVMCmd51", "MsgEVMCmd52", "MsgEVMCmd53",
        "MsgEVMCmd54"};
    return keys;
}

// The names of the download contents: the download panel finds a content's
// file by its text, so they must differ within a pack.
const QStringList &downloadContentKeys()
{
    // All of these are also in messageKeys.
    static const QStringList keys = {
        "MsgItemInfo", "MsgRandomItem", "MsgMultipleAssess", "MsgEvaluationRule", "MsgScoreRule",
        "MsgSelfExercise", "MsgHomework", "MsgWordStock", "MsgVoteRule", "MsgExamination", "MsgFileDownload",
        "MsgAvoidItemsDownload", "MsgExaminationAnswer", "MsgHomeworkAnswer"};
    return keys;
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void splitL_data();
    void splitL();
    void switchingPacksAtRunTime();
    void valueRulesAndEscapes();
    void controlKinds();
    void missingPack();
    void activeNameSelectsItem_data();
    void activeNameSelectsItem();
    void badPacks_data();
    void badPacks();
    void shippedPacksAreComplete();
};

void TestLanguage::splitL_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("pieces");
    // An empty source gives no piece at all, while a source that is only the separator gives two
    // empty pieces.
    QTest::newRow("empty source") << "" << Lb << QStringList();
    QTest::newRow("no separator") << "abc" << Lb << QStringList{"abc"};
    QTest::newRow("two pieces") << "a" + Lb + "b" << Lb << QStringList{"a", "b"};
    QTest::newRow("trailing separator adds an empty piece") << "a" + Lb + "b" + Lb << Lb << QStringList{"a", "b", ""};
    QTest::newRow("separator only") << Lb << Lb << QStringList{"", ""};
    QTest::newRow("leading and doubled") << Lb + "a" + Lb + Lb + "b" << Lb << QStringList{"", "a", "", "b"};
    // Only the whole four-character escape splits.
    QTest::newRow("half a separator is text") << "a\\r" + Lb + "b\\n" << Lb << QStringList{"a\\r", "b\\n"};
    QTest::newRow("real CR LF is not the escape") << "a\r\nb" << Lb << QStringList{"a\r\nb"};
    // Matches are taken left to right without overlap: "aaaa" splits at 0 and 2, leaving empty
    // text before, between and after.
    QTest::newRow("overlapping candidates") << "aaaa" << "aa" << QStringList{"", "", ""};
    // With an empty separator the source comes back whole, as one piece.
    QTest::newRow("empty separator never occurs") << "a,b" << "" << QStringList{"a,b"};
}

void TestLanguage::splitL()
{
    QFETCH(QString, source);
    QFETCH(QString, separator);
    QFETCH(QStringList, pieces);
    QCOMPARE(SplitL(source, separator), pieces);
}

void TestLanguage::switchingPacksAtRunTime()
{
    AppFixture app;
    app.create();
    const QString zh = QStringLiteral("Chinese.ini");
    const QString en = QStringLiteral("English.ini");
    // The connection page's controls are translated along with the main window.
    auto *connect = frmMain->connectPage;

    QCOMPARE(frmMain->cbbSelectLanguage->currentIndex(), 0);
    QCOMPARE(frmMain->windowTitle(), packValue(zh, "Message", "CaptionMain"));
    // A selection away from the start, to see that it survives the item lists being replaced.
    frmMain->cbbStartMode->setCurrentIndex(2);

    // Replacing item lists is no operator's choice: no combo box handler may run.
    QList<std::shared_ptr<QSignalSpy>> spies;
    // Each other combo box gets a spy on activated; all must count zero at the end.
    for (QComboBox *box : frmMain->findChildren<QComboBox *>())
        if (box != frmMain->cbbSelectLanguage)
            spies.append(std::make_shared<QSignalSpy>(box, &QComboBox::activated));

    // Choosing item 1 switches to English and records the name in System.ini.
    AppFixture::choose(frmMain->cbbSelectLanguage, 1);
    QCOMPARE(IniFile(SystemIniPath.Path).readString("Language", "Active"), en);

    struct Check {
        QString text;
        const char *section;
        const char *key;
    };
    // Checks each listed control's text against the given pack's value.
    auto compareAll = [&](const QString &pack) {
        const QList<Check> checks = {
            {frmMain->btnStart->text(), "TButton", "btnStart.Caption"},
            {frmMain->btnAbout->text(), "TRzBitBtn", "btnAbout.Caption"},
            {frmMain->btnClear->text(), "TRzBitBtn", "btnClear.Caption"},
            {frmMain->chkUseKeySN->text(), "TCheckBox", "chkUseKeySN.Caption"},
            {frmMain->pgcMain->tabText(0), "TRzTabSheet", "tsConnectBase.Caption"},
            {frmMain->pgcAppDemo->tabText(16), "TRzTabSheet", "tsVote.Caption"},
            {frmMain->findChild<QLabel *>("lblStartMode")->text(), "TLabel", "lblStartMode.Caption"},
            {connect->btnConnectBase->text(), "TButton", "btnConnectBase.Caption"},
            {frmMain->windowTitle(), "Message", "CaptionMain"},
            {frmMain->LangMsg("MsgKeyIDError"), "Message", "MsgKeyIDError"},
            {frmMain->lblDemoMode->text(), "Message", "MsgBaseDemoClose"},
            {frmAbout->windowTitle(), "Message", "CaptionAbout"},
            {items(frmMain->cbbStartMode).join(Lb), "TComboBox", "cbbStartMode.Items"},
            {items(connect->cbbConnectType).join(Lb), "TComboBox", "cbbConnectType.Items"},
        };
        for (const Check &c : checks) {
            const QString expected = packValue(pack, c.section, c.key);
            // An empty expected value would let a missing entry pass against an empty text, so the
            // pack must have the entry.
            QVERIFY2(!expected.isEmpty(), c.key);
            QVERIFY2(c.text == expected, qPrintable(QStringLiteral("%1: \"%2\", expected \"%3\"").arg(c.key, c.text, expected)));
        }
    };
    compareAll(en);
    // The English main caption is also checked as a literal, so reading the wrong pack file cannot
    // pass.
    QCOMPARE(frmMain->windowTitle(), QStringLiteral("Tallyra SDK Test"));
    QCOMPARE(frmMain->cbbStartMode->currentIndex(), 2);
    // The two packs differ here, so the switch visibly changed the caption.
    QVERIFY(frmMain->btnStart->text() != packValue(zh, "TButton", "btnStart.Caption"));

    // The demo label follows the demo state in the new language.
    connect->chkBaseDemoMode->setChecked(true);
    // The demo label is filled from MsgBaseDemoOpen of the pack now active.
    QCOMPARE(frmMain->lblDemoMode->text(), packValue(en, "Message", "MsgBaseDemoOpen"));

    AppFixture::choose(frmMain->cbbSelectLanguage, 0);
    QCOMPARE(IniFile(SystemIniPath.Path).readString("Language", "Active"), zh);
    // Switching back leaves demo mode on and re-reads its label from the Chinese pack.
    QCOMPARE(frmMain->lblDemoMode->text(), packValue(zh, "Message", "MsgBaseDemoOpen"));
    // Demo mode is turned off again, so compareAll finds MsgBaseDemoClose on the label.
    connect->chkBaseDemoMode->setChecked(false);
    compareAll(zh);
    // The start mode keeps index 2 through both switches.
    QCOMPARE(frmMain->cbbStartMode->currentIndex(), 2);

    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 0);
    // Neither switch raised a message.
    QVERIFY(app.messages.isEmpty());
}

// A pack of our own as English.ini: the INI value rules and the escapes.
void TestLanguage::valueRulesAndEscapes()
{
    AppFixture app;
    const QByteArray longText(3000, 'x');
    app.writeFile("Language/English.ini",
                  "[TComboBox]\n"
                  "cbbStartMode.Items=0-Only\n"
                  "cbbConnectType.Items=USB\\r\\nTCP/IP\\r\\n\n"
                  "cbbDeviceEencoding.Items=\n"
                  "[TLabel]\n"
                  "lblBaseID.Caption=Base\\r\\nnumber\n"
                  "lblStartMode.Caption=" + longText + "\n"
                  "[tbutton]\n"
                  "  BTNSTART.caption =  \"Go \"  \n"
                  "btnStart.Caption=Second\n"
                  "[TCheckBox]\n"
                  "chkUseKeySN.Caption=Serial numbers\n"
                  "[Message]\n"
                  "CaptionMain=Short pack\n");
    app.create();
    auto *connect = frmMain->connectPage;
    const QStringList encodings = items(connect->cbbDeviceEencoding);
    // btnStop has no entry in this pack, so its caption must not change.
    const QString stopCaption = frmMain->btnStop->text();
    // The start mode begins at index 1, which the one-item list below cannot keep.
    QCOMPARE(frmMain->cbbStartMode->currentIndex(), 1);

    AppFixture::choose(frmMain->cbbSelectLanguage, 1);

    // A list shorter than the selected index loses the selection.
    QCOMPARE(items(frmMain->cbbStartMode), QStringList{"0-Only"});
    QCOMPARE(frmMain->cbbStartMode->currentIndex(), -1);
    // A trailing separator gives an empty last item; the selection stays.
    QCOMPARE(items(connect->cbbConnectType), (QStringList{"USB", "TCP/IP", ""}));
    QCOMPARE(connect->cbbConnectType->currentIndex(), 0);
    // An empty value leaves the list alone.
    QCOMPARE(items(connect->cbbDeviceEencoding), encodings);
    // \r\n in a label: two lines, word wrap on.
    auto *lblBaseID = frmMain->findChild<QLabel *>("lblBaseID");
    QCOMPARE(lblBaseID->text(), QStringLiteral("Base\nnumber"));
    QVERIFY(lblBaseID->wordWrap());
    // The 3000-character value is cut to its first 2047 characters.
    QCOMPARE(frmMain->findChild<QLabel *>("lblStartMode")->text(), QString(2047, 'x'));
    // Names without regard to case, one pair of quotes, the first value wins.
    QCOMPARE(frmMain->btnStart->text(), QStringLiteral("Go "));
    QCOMPARE(frmMain->chkUseKeySN->text(), QStringLiteral("Serial numbers"));
    QCOMPARE(frmMain->btnStop->text(), stopCaption);
    QCOMPARE(frmMain->windowTitle(), QStringLiteral("Short pack"));
    // Message keys missing from the pack read as empty strings, and the demo label, filled from
    // MsgBaseDemoClose, is empty as well.
    QCOMPARE(frmMain->LangMsg("MsgKeyIDError"), QString());
    QCOMPARE(frmMain->lblDemoMode->text(), QString());
}

// Which controls a pack translates, and how, on a window of our own.
void TestLanguage::controlKinds()
{
    // No application windows are created; the test builds its own window and names Kinds.ini as
    // the active pack.
    AppFixture app("[Language]\nActive=Kinds.ini\n");
    // Each entry with the value wrong belongs to a control the translation must skip.
    app.writeFile("Language/Kinds.ini",
                  "[TLabel]\n"
                  "lblA.Caption=Line one\\r\\nLine two\n"
                  "lblSite1.Caption=wrong\n"
                  "lblHasSignNum.Caption=wrong\n"
                  "lblMarked.Caption=wrong\n"
                  "lblInner.Caption=Inner\n"
                  "edtA.Caption=wrong\n"
                  "[TCheckBox]\n"
                  "chkA.Caption=Check & go\n"
                  "[TButton]\n"
                  "btnA.Caption=Button\n"
                  "btnClear.Caption=wrong\n"
                  "[TRzBitBtn]\n"
                  "btnClear.Caption=Clear\n"
                  "btnA.Caption=wrong\n"
                  "[TRzTabSheet]\n"
                  "tsTwo.Caption=Second page\n"
                  "[TComboBox]\n"
                  "cbbA.Items=One\\r\\nTwo\\r\\nThree\n"
                  "[TGroupBox]\n"
                  "grpLoginAuthorize.Caption=Authorize\n"
                  "gb1.Caption=wrong\n"
                  "[TMemo]\n"
                  "mmoMsg.Text=Hello\\r\\nworld\n"
                  "mmoZoneKeySN.Text=wrong\n");

    QWidget window;
    window.setObjectName("frmTest");
    // Parents and names the widget and returns it with its own type, so the checks below can use
    // its methods.
    auto add = [&window](auto *w, const char *name) {
        w->setParent(&window);
        w->setObjectName(name);
        return w;
    };
    auto *lblA = add(new QLabel("a"), "lblA");
    // A link label is skipped although it has a TLabel entry, so its text stays.
    auto *lblSite1 = add(new TLinkLabel, "lblSite1");
    lblSite1->setText("www.example.com");
    // The sign count label is skipped by its name; lblMarked below is skipped by its runtimeText
    // property.
    auto *lblHasSignNum = add(new QLabel("5"), "lblHasSignNum");
    auto *lblMarked = add(new QLabel("marked"), "lblMarked");
    lblMarked->setProperty("runtimeText", true);
    auto *chkA = add(new QCheckBox("c"), "chkA");
    auto *btnA = add(new QPushButton("b"), "btnA");
    // Both buttons are QPushButton, yet btnA takes its TButton entry and btnClear takes its
    // TRzBitBtn one. Each ignores its entry in the other section.
    auto *btnClear = add(new QPushButton("x"), "btnClear");
    auto *tabs = add(new QTabWidget, "pgcTest");
    // Tab pages are listed by the page's object name with .Caption, and the text goes to the
    // page's tab.
    auto *tsOne = new QWidget;
    tsOne->setObjectName("tsOne");
    auto *tsTwo = new QWidget;
    tsTwo->setObjectName("tsTwo");
    tabs->addTab(tsOne, "one");
    tabs->addTab(tsTwo, "two");
    // Controls on a page are the window's too.
    auto *cbbA = new QComboBox(tsTwo);
    cbbA->setObjectName("cbbA");
    cbbA->addItems({"x", "y"});
    cbbA->setCurrentIndex(1);
    auto *grp = add(new QGroupBox("g"), "grpLoginAuthorize");
    // Of the two group boxes, only grpLoginAuthorize is listed.
    auto *gb1 = add(new QGroupBox("frame"), "gb1");
    auto *mmoMsg = add(new QPlainTextEdit("old"), "mmoMsg");
    // mmoZoneKeySN is skipped, while mmoMsg is listed under TMemo with .Text.
    auto *mmoZone = add(new QPlainTextEdit("keys"), "mmoZoneKeySN");
    // A line edit is not a translatable kind, so edtA.Caption is never read.
    auto *edtA = add(new QLineEdit("e"), "edtA");
    // The embedded window sits on the first page.
    auto *embedded = new TfrmEmbedded(tsOne);
    auto *lblInner = embedded->findChild<QLabel *>("lblInner");

    QList<QPair<QString, QString>> listed;
    for (const TLanguage::Entry &e : TLanguage::TranslatableEntries(&window))
        listed.append({e.section, e.key});
    const QList<QPair<QString, QString>> expected = {
        {"TLabel", "lblA.Caption"},          {"TCheckBox", "chkA.Caption"},
        {"TButton", "btnA.Caption"},         {"TRzBitBtn", "btnClear.Caption"},
        {"TRzTabSheet", "tsOne.Caption"},    {"TRzTabSheet", "tsTwo.Caption"},
        {"TComboBox", "cbbA.Items"},         {"TGroupBox", "grpLoginAuthorize.Caption"},
        {"TMemo", "mmoMsg.Text"}};
    // The comparison also fixes the order, which follows the order the controls were added.
    QCOMPARE(listed, expected);

    const TLanguage language;
    // TLanguage reads the active pack's name from System.ini.
    QCOMPARE(language.ActiveFile(), QStringLiteral("Kinds.ini"));
    language.SetActiveLanguage(&window);
    QCOMPARE(lblA->text(), QStringLiteral("Line one\nLine two"));
    QVERIFY(lblA->wordWrap());
    QCOMPARE(lblSite1->text(), QStringLiteral("www.example.com"));
    QCOMPARE(lblHasSignNum->text(), QStringLiteral("5"));
    QCOMPARE(lblMarked->text(), QStringLiteral("marked"));
    QCOMPARE(chkA->text(), QStringLiteral("Check & go"));
    QCOMPARE(btnA->text(), QStringLiteral("Button"));
    QCOMPARE(btnClear->text(), QStringLiteral("Clear"));
    // tsOne is listed but the pack has no entry for it, so its tab keeps its text.
    QCOMPARE(tabs->tabText(0), QStringLiteral("one"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Second page"));
    QCOMPARE(items(cbbA), (QStringList{"One", "Two", "Three"}));
    // The new list has three items, so index 1 stays selected.
    QCOMPARE(cbbA->currentIndex(), 1);
    QCOMPARE(grp->title(), QStringLiteral("Authorize"));
    QCOMPARE(gb1->title(), QStringLiteral("frame"));
    QCOMPARE(mmoMsg->toPlainText(), QStringLiteral("Hello\nworld"));
    // MemoText gives the text with CR LF line breaks.
    QCOMPARE(MemoText(mmoMsg), QStringLiteral("Hello\r\nworld"));
    QCOMPARE(mmoZone->toPlainText(), QStringLiteral("keys"));
    QCOMPARE(edtA->text(), QStringLiteral("e"));
    QCOMPARE(lblInner->text(), QStringLiteral("inner"));

    // The embedded window is translated when it is named itself.
    language.SetActiveLanguage(embedded);
    QCOMPARE(lblInner->text(), QStringLiteral("Inner"));
    // A null window is accepted; the call must simply return.
    language.SetActiveLanguage(nullptr);
}

void TestLanguage::missingPack()
{
    AppFixture app(nullptr, false);
    app.create();
    // With both packs missing, captions keep the form's defaults and the title stays empty.
    QCOMPARE(frmMain->windowTitle(), QString());
    QCOMPARE(frmMain->btnStart->text(), QStringLiteral("开始"));
    QCOMPARE(frmMain->pgcMain->tabText(0), QStringLiteral("基础连接"));
    QCOMPARE(items(frmMain->cbbStartMode).size(), 3);
    QCOMPARE(frmMain->cbbStartMode->currentIndex(), 1);
    // Messages read as empty strings, so the demo label built from one is empty too.
    QCOMPARE(frmMain->LangMsg("MsgBaseDemoClose"), QString());
    QCOMPARE(frmMain->lblDemoMode->text(), QString());

    // Switching to another missing pack changes no caption either.
    AppFixture::choose(frmMain->cbbSelectLanguage, 1);
    QCOMPARE(frmMain->btnStart->text(), QStringLiteral("开始"));
    QCOMPARE(frmMain->windowTitle(), QString());
    // The about window still opens, with an empty title.
    frmMain->btnAbout->click();
    QVERIFY(frmAbout->isVisible());
    QCOMPARE(frmAbout->windowTitle(), QString());
    frmAbout->reject();
    // A missing pack raises no message.
    QVERIFY(app.messages.isEmpty());
}

void TestLanguage::activeNameSelectsItem_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("caption"); // "*": the caption is not checked
    QTest::newRow("no settings: Chinese") << QByteArray() << 0 << "*";
    QTest::newRow("Chinese.ini") << QByteArray("[Language]\nActive=Chinese.ini\n") << 0 << "*";
    QTest::newRow("English.ini") << QByteArray("[Language]\nActive=English.ini\n") << 1 << "Tallyra SDK Test";
    // Lower-case section and key names in System.ini are still found. Any name other than exactly
    // Chinese.ini selects item 1.
    QTest::newRow("a third pack") << QByteArray("[language]\nactive=Deutsch.ini\n") << 1 << "Deutsches Paket";
    QTest::newRow("only the exact name is Chinese") << QByteArray("[Language]\nActive=chinese.INI\n") << 1 << "*";
    // The named pack does not exist, so the title stays empty.
    QTest::newRow("no such pack") << QByteArray("[Language]\nActive=Nowhere.ini\n") << 1 << "";
}

void TestLanguage::activeNameSelectsItem()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, item);
    QFETCH(QString, caption);
    AppFixture app(ini.isEmpty() ? nullptr : ini.constData());
    app.writeFile("Language/Deutsch.ini", "[Message]\nCaptionMain=Deutsches Paket\n");
    app.create(false);
    // The spy exists before show(), so selecting the item at startup must not emit activated.
    QSignalSpy chosen(frmMain->cbbSelectLanguage, &QComboBox::activated);
    frmMain->show();
    QCOMPARE(frmMain->cbbSelectLanguage->currentIndex(), item);
    QCOMPARE(chosen.count(), 0);
    if (caption != QLatin1String("*"))
        QCOMPARE(frmMain->windowTitle(), caption);
    // The settings file is only read.
    QCOMPARE(app.readFile("System.ini"), ini);
}

void TestLanguage::badPacks_data()
{
    QTest::addColumn<QByteArray>("pack");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("startCaption");
    const QString formStart = QStringLiteral("开始");
    // An empty pack changes nothing: there is no title, and the start button keeps its form
    // caption.
    QTest::newRow("empty file") << QByteArray() << "" << formStart;
    // Each invalid byte sequence becomes U+FFFD: two for the two leading bytes, and one for the
    // cut-off sequence after Go.
    QTest::newRow("not UTF-8") << QByteArray("[Message]\nCaptionMain=\xff\xfe mark\n[TButton]\nbtnStart.Caption=Go\xc3\n")
                               << QStringLiteral("\uFFFD\uFFFD mark") << QStringLiteral("Go\uFFFD");
    // When sections and keys repeat, the first value wins, across repeated sections too.
    QTest::newRow("duplicated sections and keys")
        << QByteArray("[Message]\nCaptionMain=First\nCaptionMain=Second\n[TButton]\nbtnStart.Caption=A\n"
                      "[Message]\nCaptionMain=Third\n[TButton]\nbtnStart.Caption=B\n")
        << "First" << "A";
    // A line without = is no entry: CaptionMain takes the later value, and btnStart keeps its form
    // caption.
    QTest::newRow("key without equals sign")
        << QByteArray("[Message]\nCaptionMain\nCaptionMain=Real\n[TButton]\nbtnStart.Caption\n") << "Real" << formStart;
    // 30000 items "ab" with their escapes, far past the 2047-character cut.
    QByteArray longItems;
    for (int i = 0; i < 30000; ++i)
        longItems += "ab\\r\\n";
    QTest::newRow("100 KB values")
        << (QByteArray("[Message]\nCaptionMain=") + QByteArray(100 * 1024, 'c') + "\n[TComboBox]\ncbbStartMode.Items="
            + longItems + "\n[TButton]\nbtnStart.Caption=Go\n")
        << QString(2047, 'c') << "Go";
    // 8192 bytes from a fixed formula; only the start caption and the absence of messages are
    // checked.
    QByteArray garbage;
    for (int i = 0; i < 8192; ++i)
        garbage.append(char((i * 7919 + 17) % 256));
    QTest::newRow("binary garbage") << garbage << "*" << formStart;
}

void TestLanguage::badPacks()
{
    QFETCH(QByteArray, pack);
    QFETCH(QString, caption);
    QFETCH(QString, startCaption);
    AppFixture app(nullptr, false);
    app.writeFile("Language/Chinese.ini", pack);
    app.create();
    if (caption != QLatin1String("*"))
        QCOMPARE(frmMain->windowTitle(), caption);
    QCOMPARE(frmMain->btnStart->text(), startCaption);
    // The items value is cut at 2047 characters: 341 items "ab" of six
    // characters with their separator, and the "a" of the next.
    if (QTest::currentDataTag() == QByteArrayLiteral("100 KB values")) {
        QCOMPARE(frmMain->cbbStartMode->count(), 342);
        QCOMPARE(frmMain->cbbStartMode->itemText(340), QStringLiteral("ab"));
        QCOMPARE(frmMain->cbbStartMode->itemText(341), QStringLiteral("a"));
        QCOMPARE(frmMain->cbbStartMode->currentIndex(), 1);
    }
    QVERIFY(app.messages.isEmpty());
}

// Every translatable control of every translated window has its entry in
// both shipped packs; every message key is there too.
void TestLanguage::shippedPacksAreComplete()
{
    AppFixture app;
    app.create();
    // The windows whose controls a pack must cover.
    const QList<QWidget *> windows = {frmMain, frmKeypadResponse, frmAbout, frmDeskBrand, frmDataCapture};
    // Reads the packs in the source tree, not the copies in a test folder.
    const QString folder = QStringLiteral(TALLYRA_SOURCE_DIR "/data/Language/");
    QStringList problems;
    QHash<QString, int> chineseItemCounts;
    for (const QString pack : {QStringLiteral("Chinese.ini"), QStringLiteral("English.ini")}) {
        QFile file(folder + pack);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(pack));
        // The whole file is decoded once only to learn whether any byte sequence was invalid.
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)QString(utf8.decode(file.readAll()));
        if (utf8.hasError())
            problems << pack + QStringLiteral(": not valid UTF-8");

        const IniFile ini(folder + pack);
        for (QWidget *window : windows) {
            for (const TLanguage::Entry &e : TLanguage::TranslatableEntries(window)) {
                if (!ini.hasKey(e.section, e.key)) {
                    // The control's current text goes into the report, to help find the entry to
                    // add.
                    QString current;
                    if (auto *b = qobject_cast<QAbstractButton *>(e.control))
                        current = b->text();
                    else if (auto *l = qobject_cast<QLabel *>(e.control))
                        current = l->text();
                    problems << QStringLiteral("%1 (%2): [%3] %4  \"%5\"")
                                    .arg(pack, window->objectName(), e.section, e.key, current);
                    continue;
                }
                // Combo boxes must offer the same number of items in both packs. Chinese.ini is
                // read first and records the counts, and a key it lacks defaults to English's own
                // count, so only a real difference is reported.
                if (e.section == QLatin1String("TComboBox")) {
                    const int count = SplitL(ini.readString(e.section, e.key), Lb).size();
                    if (pack == QLatin1String("Chinese.ini"))
                        chineseItemCounts.insert(e.key, count);
                    else if (chineseItemCounts.value(e.key, count) != count)
                        problems << QStringLiteral("%1: %2 has %3 items, Chinese.ini %4")
                                        .arg(pack, e.key).arg(count).arg(chineseItemCounts.value(e.key));
                }
            }
        }
        // Maps each download content text to its key within one pack, so a second key with the
        // same text is reported; two empty texts count as shared too.
        QHash<QString, QString> contentByText;
        for (const QString &key : messageKeys()) {
            const QString text = ini.readString("Message", key);
            if (text.isEmpty())
                problems << QStringLiteral("%1: [Message] %2 missing or empty").arg(pack, key);
            if (downloadContentKeys().contains(key)) {
                if (contentByText.contains(text))
                    problems << QStringLiteral("%1: %2 and %3 share the text \"%4\"").arg(pack, key, contentByText[text], text);
                contentByText.insert(text, key);
            }
        }
    }
    // One line each: a long message would be cut.
    for (const QString &problem : std::as_const(problems))
        qWarning().noquote() << problem;
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, listed above").arg(problems.size())));
    // The English main caption is checked as a literal as well.
    QCOMPARE(IniFile(folder + "English.ini").readString("Message", "CaptionMain"), QStringLiteral("Tallyra SDK Test"));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
