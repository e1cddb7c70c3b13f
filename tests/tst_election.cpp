// The election page: controls and their dependent states, options copied at
// Start, event reports, and elections of the virtual base station's demo
// keypads within the candidate list and the downloaded candidates.
#include "support/AppFixture.h"

#include "activities/TElectionPage.h"
#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "base/TConnectBasePage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

namespace {

// Tab index of the election page inside frmMain->pgcAppDemo. controlsAndDefaults checks that
// widget 23 is this page, and the other tests make it the current tab before they press Start.
constexpr int kElectionPage = 23;

// Looks the page up by object name under frmMain on every call, so each test gets the page of the
// form its own fixture just built. qFatal aborts the whole run instead of letting a null page
// crash one case.
TElectionPage *page()
{
    auto *p = frmMain->findChild<TElectionPage *>(QStringLiteral("tsElection"));
    if (!p)
        qFatal("election page missing");
    return p;
}

// A pack's longer item list: the form's items plus `extra`.
void extend(QComboBox *box, int count)
{
    // Appends items until the box holds count entries, naming each after the index it lands on.
    // For example, a five-item box extended to 7 gains "5-extra" and "6-extra". A box already at
    // or above count is left untouched.
    while (box->count() < count)
        box->addItem(QStringLiteral("%1-extra").arg(box->count()));
}

// Key-status reports of the log: keypad -> value.
QMap<int, QString> ballots(const QStringList &lines)
{
    // Matches only committed reports (CommitOK=1) from base tag 1 that carry a numeric KeyID, and
    // takes everything after KeyValue= as the value. For example,
    // "...KeyID=3,CommitOK=1,KeyValue=1,4" yields 3 -> "1,4". The pattern is static, so it
    // compiles once for all calls.
    static const QRegularExpression re(QStringLiteral("^Election_KeyStatus:BaseTag=1,KeyID=(\\d+),CommitOK=1,KeyValue=(.*)$"));
    QMap<int, QString> out;
    for (const QString &line : lines) {
        const auto m = re.match(line);
        // QMap::insert replaces an existing key, so a keypad that reports twice keeps only its
        // last committed value.
        if (m.hasMatch())
            out.insert(m.captured(1).toInt(), m.captured(2));
    }
    return out;
}

// Splits a comma list of candidate numbers and skips empty pieces, so "" gives an empty list and
// "1,,4" gives {1, 4}. A non-numeric piece becomes 0 through toInt.
QList<int> numbers(const QString &value)
{
    QList<int> out;
    for (const QString &n : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.append(n.toInt());
    return out;
}

} // namespace

// Every slot builds its own AppFixture, so no control state carries over between cases. Each _data
// slot feeds its matching test one row at a time through QFETCH.
class TestElection : public QObject {
    Q_OBJECT
private slots:
    void controlsAndDefaults();
    void startSendsEveryOption();
    void numberOptionsOnlyInCountMode_data();
    void numberOptionsOnlyInCountMode();
    void uiModeChange_data();
    void uiModeChange();
    void electionModeChange_data();
    void electionModeChange();
    void listModeThenInterfaceMode();
    void lessModeShowsMinimum();
    void eventReports();
    void demoElection_data();
    void demoElection();
    void demoDownloadedCandidatesAndNominations();
    void demoStopDropsPendingBallots();
};

void TestElection::controlsAndDefaults()
{
    AppFixture app(nullptr, false); // form defaults, no pack
    app.create();
    TElectionPage *p = page();
    // The other tests rely on this position when they select kElectionPage before clicking Start.
    QCOMPARE(frmMain->pgcAppDemo->widget(kElectionPage), p);
    QCOMPARE(p->cbbElectionUIMode->count(), 5);
    QCOMPARE(p->cbbElectionUIMode->currentIndex(), 1);
    QCOMPARE(p->cbbElectionMode->currentIndex(), 1);
    QCOMPARE(p->cbbElectionOthersMode->currentIndex(), 1);
    QCOMPARE(p->cbbElectionLessMode->count(), 2);
    QCOMPARE(p->cbbElectionModifyMode->currentIndex(), 1);
    QCOMPARE(p->cbbElectionEquityMode->itemText(2), QStringLiteral("2-0.1%"));
    QCOMPARE(p->speElectionNumberOptions->value(), 4);
    QCOMPARE(p->speElectionNumberOptions->maximum(), 255);
    QCOMPARE(p->speElectionSelects->value(), 1);
    QCOMPARE(p->speElcItemEndID->maximum(), 255);
    QCOMPARE(p->edtElectionLimitItemNumber->text(), QStringLiteral("1-88"));
    QCOMPARE(p->edtElectionLimitItemNumber->toolTip(), QStringLiteral("( 1,3-5=1,3,4,5 )"));
    QVERIFY(!p->edtElectionLimitItemNumber->isEnabled());
    QVERIFY(!p->cbbElectionEquityMode->isEnabled());
    // The candidate count shares the candidate-list mode's place; one pair shows.
    QVERIFY(p->lblElectionNumberOptions->isHidden() && p->speElectionNumberOptions->isHidden());
    QVERIFY(!p->lblElectionMode->isHidden() && !p->cbbElectionMode->isHidden());
    // getItemPosition writes each widget's row and column; the span outputs are shared and
    // ignored. Matching cells are why only one of the two pairs may be visible at a time.
    auto *grid = qobject_cast<QGridLayout *>(p->layout());
    int r1, c1, r2, c2, rs, cs;
    grid->getItemPosition(grid->indexOf(p->cbbElectionMode), &r1, &c1, &rs, &cs);
    grid->getItemPosition(grid->indexOf(p->speElectionNumberOptions), &r2, &c2, &rs, &cs);
    QCOMPARE(QPair(r1, c1), QPair(r2, c2));
    // FormCreate applied the forced-submission mode: two items hide the minimum.
    QVERIFY(p->lblElectionMinSelects->isHidden() && p->speElectionMinSelects->isHidden());

    // The cumulative-ballot fields the download dispatcher reads by name.
    QCOMPARE(app.find<QLineEdit>(QStringLiteral("edtElectionDownBallotsModes"))->text(), QStringLiteral("0,1,0"));
    QCOMPARE(app.find<QLineEdit>(QStringLiteral("edtElectionDownBallots"))->text(), QStringLiteral("10,20,30"));
    QCOMPARE(app.find<QLineEdit>(QStringLiteral("edtElectionDownBallotsKeys"))->text(), QStringLiteral("1,2,3"));
    QCOMPARE(app.find<QLabel>(QStringLiteral("lblElectionDownBallots"))->text(), QStringLiteral("累计投票制票数"));
    QCOMPARE(app.find<QPushButton>(QStringLiteral("btnElectionStartDownloadBallots"))->text(), QStringLiteral("开始下载"));
    QCOMPARE(app.find<QPushButton>(QStringLiteral("btnElectionStopDownloadBallots"))->text(), QStringLiteral("停止下载"));
}

void TestElection::startSendsEveryOption()
{
    AppFixture app;
    app.create();
    TElectionPage *p = page();
    // Start is pressed with the election tab current, and the journal below holds only election
    // calls.
    frmMain->pgcAppDemo->setCurrentIndex(kElectionPage);
    AppFixture::choose(p->cbbElectionMode, 0);
    AppFixture::choose(p->cbbElectionUIMode, 0);
    p->speElectionSelects->setValue(3);
    p->speElectionMinSelects->setValue(2); // hidden, still sent
    AppFixture::choose(p->cbbElectionOthersMode, 2);
    AppFixture::choose(p->cbbElectionLessMode, 1);
    AppFixture::choose(frmMain->cbbStartMode, 0);
    AppFixture::choose(p->cbbElectionSecrecyMode, 1);
    AppFixture::choose(p->cbbElectionModifyMode, 0);
    p->cbbElectionEquityMode->setCurrentIndex(2); // disabled, still sent
    p->speElcItemStartID->setValue(5);
    p->speElcItemEndID->setValue(9);
    p->edtElectionLimitItemNumber->setText(QStringLiteral("1,3-5"));
    // Clearing the journal just before the click leaves only what Start sends. The comparison
    // therefore checks the full order of property writes ending in the single Election.Start()
    // call.
    frmMain->baseConnection->ClearJournal();
    frmMain->btnStart->click();
    // NumberOptions is absent from this list because interface mode 0 is not the candidate-count
    // item. The limit text is written quoted, while every other option is a bare number.
    QCOMPARE(frmMain->baseConnection->Journal(),
             (QStringList{"Election.Mode=0", "Election.UIMode=0", "Election.Selects=3", "Election.MinSelects=2",
                          "Election.OthersMode=2", "Election.LessMode=1", "Election.StartMode=0", "Election.SecrecyMode=1",
                          "Election.ModifyMode=0", "Election.EquityMode=2", "Election.ItemStartID=5", "Election.ItemEndID=9",
                          "Election.LimitItemNumber=\"1,3-5\"", "Election.Start()"}));
    QCOMPARE(app.logTexts().last(), QStringLiteral("Election: StartState=0    Start Success!"));

    frmMain->baseConnection->ClearJournal();
    // Forcing Election.Stop to return "2" drives the failure wording, which carries that state
    // value. This covers the non-zero path next to the success message checked after Start.
    frmMain->baseConnection->OverrideResult("Election.Stop", "2");
    frmMain->btnStop->click();
    QCOMPARE(frmMain->baseConnection->Journal(), QStringList{"Election.Stop()"});
    QCOMPARE(app.logTexts().last(), QStringLiteral("Election: StopState= 2    Stop Failure"));
}

void TestElection::numberOptionsOnlyInCountMode_data()
{
    QTest::addColumn<int>("uiItem");
    QTest::addColumn<bool>("sent");
    // The first column is the interface-mode item index. Only item 4 should add NumberOptions to
    // what Start sends.
    QTest::newRow("tick") << 0 << false;
    QTest::newRow("weighted") << 2 << false;
    QTest::newRow("candidate count") << 4 << true;
    QTest::newRow("nomination") << 6 << false;
}

void TestElection::numberOptionsOnlyInCountMode()
{
    QFETCH(int, uiItem);
    QFETCH(bool, sent);
    AppFixture app;
    app.create();
    TElectionPage *p = page();
    // The form box holds five items, as controlsAndDefaults checks, so item 6 exists only after
    // this extension.
    extend(p->cbbElectionUIMode, 7);
    frmMain->pgcAppDemo->setCurrentIndex(kElectionPage);
    AppFixture::choose(p->cbbElectionUIMode, uiItem);
    // A value different from the default 4, so the journal entry must come from the spin box as it
    // reads at Start.
    p->speElectionNumberOptions->setValue(12);
    p->speElcItemStartID->setValue(3);
    frmMain->baseConnection->ClearJournal();
    frmMain->btnStart->click();
    const QStringList journal = frmMain->baseConnection->Journal();
    QCOMPARE(journal.contains(QStringLiteral("Election.NumberOptions=12")), sent);
    // Rules out a second NumberOptions write, and any write at all in the other modes.
    QCOMPARE(journal.filter(QStringLiteral("NumberOptions")).size(), sent ? 1 : 0);
    if (sent) // placed right after the interface mode
        QCOMPARE(journal.indexOf(QStringLiteral("Election.NumberOptions=12")), journal.indexOf(QStringLiteral("Election.UIMode=4")) + 1);
    // The hidden list mode and the disabled first item go out all the same.
    QVERIFY(journal.contains(QStringLiteral("Election.Mode=1")));
    QVERIFY(journal.contains(QStringLiteral("Election.ItemStartID=3")));
}

void TestElection::uiModeChange_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("equityOn");
    QTest::addColumn<bool>("countMode");
    // Only item 2 enables the equity pair, and only item 4 switches to the candidate-count layout
    // and disables the range, list-mode and others controls.
    QTest::newRow("0") << 0 << false << false;
    QTest::newRow("1") << 1 << false << false;
    QTest::newRow("2 weighted") << 2 << true << false;
    QTest::newRow("3") << 3 << false << false;
    QTest::newRow("4 candidate count") << 4 << false << true;
    QTest::newRow("6") << 6 << false << false;
}

void TestElection::uiModeChange()
{
    QFETCH(int, item);
    QFETCH(bool, equityOn);
    QFETCH(bool, countMode);
    AppFixture app;
    app.create();
    TElectionPage *p = page();
    extend(p->cbbElectionUIMode, 7);
    // From the opposite states.
    p->lblElectionEquityMode->setEnabled(!equityOn);
    p->cbbElectionEquityMode->setEnabled(!equityOn);
    // Every watched widget starts in the state opposite to what the row expects, so a handler that
    // changed nothing would fail each comparison.
    for (QWidget *w : std::initializer_list<QWidget *>{p->speElcItemStartID, p->speElcItemEndID, p->cbbElectionMode,
                                                       p->cbbElectionOthersMode})
        w->setEnabled(countMode);
    p->lblElectionNumberOptions->setVisible(!countMode);
    p->speElectionNumberOptions->setVisible(!countMode);
    p->lblElectionMode->setVisible(countMode);
    p->cbbElectionMode->setVisible(countMode);

    // Chosen through AppFixture::choose; lessModeShowsMinimum shows that, for the less-mode box, a
    // plain setCurrentIndex runs no handler.
    AppFixture::choose(p->cbbElectionUIMode, item);
    QCOMPARE(p->lblElectionEquityMode->isEnabled(), equityOn);
    QCOMPARE(p->cbbElectionEquityMode->isEnabled(), equityOn);
    for (QWidget *w : std::initializer_list<QWidget *>{p->speElcItemStartID, p->speElcItemEndID, p->cbbElectionMode,
                                                       p->cbbElectionOthersMode})
        QVERIFY2(w->isEnabled() == !countMode, qPrintable(w->objectName()));
    // Item 4 shows the number-of-options pair and hides the list-mode pair, because both sit in
    // one grid cell.
    QCOMPARE(p->lblElectionNumberOptions->isHidden(), !countMode);
    QCOMPARE(p->speElectionNumberOptions->isHidden(), !countMode);
    QCOMPARE(p->lblElectionMode->isHidden(), countMode);
    QCOMPARE(p->cbbElectionMode->isHidden(), countMode);
}

void TestElection::electionModeChange_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("limitOn");
    QTest::addColumn<bool>("startOn");
    QTest::addColumn<bool>("endOn");
    // Mode 0 disables all three pairs, mode 1 enables only the start/end range, and mode 2 enables
    // the limit list and start ID but not the end ID.
    QTest::newRow("0 all items") << 0 << false << false << false;
    QTest::newRow("1 range") << 1 << false << true << true;
    QTest::newRow("2 restricted (pack item)") << 2 << true << true << false;
}

void TestElection::electionModeChange()
{
    QFETCH(int, item);
    QFETCH(bool, limitOn);
    QFETCH(bool, startOn);
    QFETCH(bool, endOn);
    AppFixture app;
    app.create();
    TElectionPage *p = page();
    // The fourth item gives index 3, which the handler treats as none of the known modes.
    extend(p->cbbElectionMode, 4);
    const QList<QPair<QWidget *, QWidget *>> pairs = {{p->lblElectionLimitItemNumber, p->edtElectionLimitItemNumber},
                                                      {p->lblElcItemStartID, p->speElcItemStartID},
                                                      {p->lblElcItemEndID, p->speElcItemEndID}};
    // Expected enabled state for each entry of pairs, in the same order.
    const bool want[] = {limitOn, startOn, endOn};
    for (int i = 0; i < 3; ++i) {
        // Each label and control starts opposite to the expected state, so the handler must set
        // every one of them.
        pairs[i].first->setEnabled(!want[i]);
        pairs[i].second->setEnabled(!want[i]);
    }
    AppFixture::choose(p->cbbElectionMode, item);
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(pairs[i].first->isEnabled() == want[i], qPrintable(pairs[i].first->objectName()));
        QVERIFY2(pairs[i].second->isEnabled() == want[i], qPrintable(pairs[i].second->objectName()));
    }
    // An index beyond the known ones leaves the labels; the controls follow them.
    p->edtElectionLimitItemNumber->setEnabled(!limitOn);
    // Index 3 keeps the label as the previous mode left it and brings the control back in line
    // with it. The edit was first flipped so that this has something to undo.
    AppFixture::choose(p->cbbElectionMode, 3);
    QCOMPARE(p->lblElectionLimitItemNumber->isEnabled(), limitOn);
    QCOMPARE(p->edtElectionLimitItemNumber->isEnabled(), limitOn);
}

void TestElection::listModeThenInterfaceMode()
{
    AppFixture app;
    app.create();
    TElectionPage *p = page();
    // List mode 0 disables the range spin edits and the limit field before the interface mode
    // changes.
    AppFixture::choose(p->cbbElectionMode, 0);
    QVERIFY(!p->speElcItemStartID->isEnabled());
    QVERIFY(!p->speElcItemEndID->isEnabled());
    QVERIFY(!p->edtElectionLimitItemNumber->isEnabled());
    // The interface handler then sets the spin edits' enabled state without regard to the list
    // mode still chosen.
    AppFixture::choose(p->cbbElectionUIMode, 0);
    // The interface mode enables both spin edits again; their labels stay off.
    QVERIFY(p->speElcItemStartID->isEnabled());
    QVERIFY(p->speElcItemEndID->isEnabled());
    QVERIFY(!p->lblElcItemStartID->isEnabled());
    QVERIFY(!p->edtElectionLimitItemNumber->isEnabled());
}

void TestElection::lessModeShowsMinimum()
{
    AppFixture app;
    app.create();
    TElectionPage *p = page();
    // The form's less-mode box has two items, so index 2 exists only after this extension.
    extend(p->cbbElectionLessMode, 3);
    // Only index 2 reveals the minimum-selects pair. Going back to index 1 hides it again.
    AppFixture::choose(p->cbbElectionLessMode, 2);
    QVERIFY(!p->lblElectionMinSelects->isHidden() && !p->speElectionMinSelects->isHidden());
    AppFixture::choose(p->cbbElectionLessMode, 1);
    QVERIFY(p->lblElectionMinSelects->isHidden() && p->speElectionMinSelects->isHidden());
    // A program change runs nothing.
    p->cbbElectionLessMode->setCurrentIndex(2);
    QVERIFY(p->speElectionMinSelects->isHidden());
}

void TestElection::eventReports()
{
    AppFixture app;
    app.create();
    sdk::Election *e = frmMain->Election;
    // Snapshot of the statistics window's keypad list, compared after the signals to show that
    // election reports leave it alone.
    const QStringList keysBefore = frmKeypadResponse->KeyList();
    const int before = app.logTexts().size();
    // Signals are emitted directly with no base station involved. Each must append exactly one log
    // line, in emit order.
    emit e->OnKeyStatus(QStringLiteral("1"), 3, 1, QStringLiteral("1,4"));
    // A serial-number report logs KeySN in place of KeyID. An empty value still writes the
    // "KeyValue=" field with nothing after it.
    emit e->OnKeyStatusSN(QStringLiteral("2"), QStringLiteral("100000000005"), 0, QString());
    emit e->OnElector(QStringLiteral("1"), 4, 9, QStringLiteral("张三"));
    // The memo contains '=' and ',' and must appear unchanged at the end of the referrer line.
    // CommitOK=-1 is logged as given.
    emit e->OnReferrer(QStringLiteral("1"), 6, -1, 0, QStringLiteral("李四"), QStringLiteral("a=b,c"));
    QCOMPARE(app.logTexts().mid(before),
             (QStringList{"Election_KeyStatus:BaseTag=1,KeyID=3,CommitOK=1,KeyValue=1,4",
                          "Election_KeyStatus:BaseTag=2,KeySN=100000000005,CommitOK=0,KeyValue=",
                          "Election_Elector:BaseTag=1,KeyID=4,NameID=9,Name=张三",
                          "Election_Referrer:BaseTag=1,KeyID=6,CommitOK=-1,NameID=0,Name=李四,Memo=a=b,c"}));
    // Election answers do not feed the statistics window.
    QCOMPARE(frmKeypadResponse->KeyList(), keysBefore);
    // Row 3, column 1 of the value grid is either absent or empty, so keypad 3's answer never
    // reached the grid.
    QVERIFY(!frmKeypadResponse->sgKeyPadValue->item(3, 1) || frmKeypadResponse->sgKeyPadValue->item(3, 1)->text().isEmpty());
}

void TestElection::demoElection_data()
{
    QTest::addColumn<int>("listMode");
    QTest::addColumn<int>("uiItem");
    QTest::addColumn<int>("selects");
    QTest::addColumn<int>("lessMode");
    QTest::addColumn<QList<int>>("offered");
    // Range mode uses the start 3 and end 5 set in the test, so only 3, 4 and 5 may be chosen.
    // Count mode with two options offers 1 and 2. All mode is expected to offer 1 to 8.
    QTest::newRow("range 3-5, tick") << 1 << 0 << 2 << 0 << QList<int>{3, 4, 5};
    QTest::newRow("all, all required") << 0 << 0 << 3 << 1 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("candidate count 2") << 1 << 4 << 1 << 1 << QList<int>{1, 2};
}

void TestElection::demoElection()
{
    QFETCH(int, listMode);
    QFETCH(int, uiItem);
    QFETCH(int, selects);
    QFETCH(int, lessMode);
    QFETCH(QList<int>, offered);
    AppFixture app;
    app.create();
    app.settle();
    // Keypads 1 to 6 answer in demo mode, and the check on got.keys expects exactly one committed
    // report from each of them.
    demoMode(QStringLiteral("1-6"));
    TElectionPage *p = page();
    extend(p->cbbElectionUIMode, 7);
    frmMain->pgcAppDemo->setCurrentIndex(kElectionPage);
    AppFixture::choose(p->cbbElectionMode, listMode);
    AppFixture::choose(p->cbbElectionUIMode, uiItem);
    AppFixture::choose(p->cbbElectionOthersMode, 0);
    // The start, end and option-count values are set in every row. Only the ones matching the
    // row's list and interface modes should shape the offered candidates.
    p->speElcItemStartID->setValue(3);
    p->speElcItemEndID->setValue(5);
    p->speElectionNumberOptions->setValue(2);
    p->speElectionSelects->setValue(selects);
    AppFixture::choose(p->cbbElectionLessMode, lessMode);
    frmMain->btnStart->click();
    // Lets the demo keypads answer before the log is read.
    app.settle(3000);

    const QMap<int, QString> got = ballots(app.logTexts());
    QCOMPARE(got.keys(), (QList<int>{1, 2, 3, 4, 5, 6}));
    for (const QString &value : got) {
        const QList<int> chosen = numbers(value);
        // Each ballot holds at least one candidate and never more than selects. With less mode 1
        // it must hold exactly selects, as the next check requires.
        QVERIFY2(!chosen.isEmpty() && chosen.size() <= selects, qPrintable(value));
        if (lessMode == 1)
            QCOMPARE(chosen.size(), selects);
        for (int c : chosen)
            QVERIFY2(offered.contains(c), qPrintable(value));
        // Putting the choices into a set and comparing sizes rejects any ballot that names the
        // same candidate twice.
        QCOMPARE(QSet<int>(chosen.cbegin(), chosen.cend()).size(), chosen.size());
    }
    QVERIFY(app.logTexts().filter(QStringLiteral("Election_Elector:")).isEmpty()); // nobody else may be chosen
}

void TestElection::demoDownloadedCandidatesAndNominations()
{
    AppFixture app;
    app.create();
    app.settle();
    demoMode(QStringLiteral("1-8"));
    const QStringList names{"王芳", "李强", "赵敏"};
    sdk::Election *e = frmMain->Election;
    // Sends the three names to keypads 1 to 8. The second lambda reads back the IDs of keypads
    // whose download failed.
    downloadToAll(app, QStringLiteral("1-8"), [e, names](const QString &keys) { return e->StartDownloadItems(keys, names); },
                  [e] { return e->DownloadErrorKeyIDs.value(); });
    TElectionPage *p = page();
    extend(p->cbbElectionUIMode, 7);
    frmMain->pgcAppDemo->setCurrentIndex(kElectionPage);
    AppFixture::choose(p->cbbElectionMode, 0);
    AppFixture::choose(p->cbbElectionUIMode, 0);
    p->speElectionSelects->setValue(10); // more than there are candidates
    // Others mode 1 lets a keypad also pick a person from the name table, reported as
    // Election_Elector lines checked below.
    AppFixture::choose(p->cbbElectionOthersMode, 1);
    frmMain->btnStart->click();
    app.settle(3000);
    const QMap<int, QString> got = ballots(app.logTexts());
    QCOMPARE(got.size(), 8);
    for (const QString &value : got)
        for (int c : numbers(value))
            QVERIFY2(c >= 1 && c <= 3, qPrintable(value));
    // Another person chosen from the name table names one of the candidates.
    static const QRegularExpression elector(QStringLiteral("^Election_Elector:BaseTag=1,KeyID=\\d+,NameID=(\\d+),Name=(.*)$"));
    for (const QString &line : app.logTexts().filter(QStringLiteral("Election_Elector:"))) {
        const auto m = elector.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        // NameID is 1-based into names: NameID 2 must carry the second name. An out-of-range ID
        // gives an empty string from value() and fails the comparison.
        QCOMPARE(names.value(m.captured(1).toInt() - 1), m.captured(2));
    }

    // Nomination with a remark: every keypad nominates once.
    const int before = app.logTexts().size();
    // Item 6 exists only because extend grew the box to seven items earlier in this test.
    AppFixture::choose(p->cbbElectionUIMode, 6);
    frmMain->btnStart->click();
    app.settle(3000);
    const QStringList after = app.logTexts().mid(before);
    QCOMPARE(after.filter(QStringLiteral("Election_Referrer:BaseTag=1,")).size(), 8);
    // Nomination answers arrive only as referrer reports; not one key-status line may appear after
    // the switch.
    QCOMPARE(after.filter(QStringLiteral("Election_KeyStatus:")).size(), 0);
    // Each nomination must be committed and carry a non-empty name and a non-empty remark.
    static const QRegularExpression withMemo(QStringLiteral("^Election_Referrer:BaseTag=1,KeyID=\\d+,CommitOK=1,NameID=\\d+,Name=.+,Memo=.+$"));
    for (const QString &line : after.filter(QStringLiteral("Election_Referrer:")))
        QVERIFY2(withMemo.match(line).hasMatch(), qPrintable(line));
}

void TestElection::demoStopDropsPendingBallots()
{
    AppFixture app;
    app.create();
    app.settle();
    // Twenty demo keypads raise the chance that ballots are still pending when Stop is pressed.
    demoMode(QStringLiteral("1-20"));
    frmMain->pgcAppDemo->setCurrentIndex(kElectionPage);
    // Start and Stop are clicked with no settle between them, so no demo answer can have been
    // processed before the stop.
    frmMain->btnStart->click();
    frmMain->btnStop->click();
    // Stop is not overridden here, so its result 0 yields the success wording.
    QCOMPARE(app.logTexts().last(), QStringLiteral("Election: StopState= 0    Stop Success!"));
    app.settle(3000);
    // After the full wait, the absence of any key-status report shows that the pending demo
    // ballots were dropped, not delivered late.
    QVERIFY(app.logTexts().filter(QStringLiteral("Election_KeyStatus:")).isEmpty());
}

QTEST_MAIN(TestElection)
#include "tst_election.moc"
