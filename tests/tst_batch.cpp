// The batch-vote, batch-evaluation, batch-scoring and multiple-assessment
// pages: controls and their dependent states, the options sent at Start in
// each object's order, the stop lines, the event reports and the statistics
// window they feed, and demo-mode ballots of the virtual base station.
#include "support/AppFixture.h"

#include "activities/TBatchPages.h"
#include "activities/TMultipleAssessPage.h"
#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "base/TConnectBasePage.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>

namespace {

// Tab indexes of the four pages inside frmMain->pgcAppDemo. batchPage and assessPage cast the
// widget found at these indexes, so if the tabs are reordered those helpers stop the run through
// qFatal instead of handing back null.
constexpr int kBatchVotePage = 19;
constexpr int kBatchEvaluationPage = 20;
constexpr int kBatchScorePage = 21;
constexpr int kMultipleAssessPage = 22;

// Returns the batch page at the given tab index. A widget of any other type ends the whole test
// run through qFatal, so no caller has to check for null.
TBatchPage *batchPage(int index)
{
    auto *p = qobject_cast<TBatchPage *>(frmMain->pgcAppDemo->widget(index));
    if (!p)
        qFatal("batch page %d missing", index);
    return p;
}

// The same lookup fixed to the multiple-assessment tab. Its page type is separate from TBatchPage,
// so it cannot go through batchPage.
TMultipleAssessPage *assessPage()
{
    auto *p = qobject_cast<TMultipleAssessPage *>(frmMain->pgcAppDemo->widget(kMultipleAssessPage));
    if (!p)
        qFatal("multiple-assessment page missing");
    return p;
}

// Looks the label up by object name anywhere under frmMain, so the name must be unique across all
// pages. A missing label stops the run, which lets a bare call serve as an existence check, as
// multipleAssessControls does.
QLabel *label(const QString &name)
{
    auto *l = frmMain->findChild<QLabel *>(name);
    if (!l)
        qFatal("label %s missing", qPrintable(name));
    return l;
}

// The packs supply the third batch mode; a test without a merged pack adds it.
void thirdBatchMode(TBatchPage *p)
{
    // Adds the item only when the combo has fewer than three entries. Calling it twice, or after a
    // pack has supplied the mode, leaves the combo as it is, and index 2 can then always be
    // chosen.
    if (p->cbbMode->count() < 3)
        p->cbbMode->addItem(QStringLiteral("2-限定项目编号"));
}

// Reads one cell of the keypad response grid. A cell that was never set has no item and reads as
// an empty string, so tests compare empty cells with QString() without a special case.
QString cell(int row, int column)
{
    const QTableWidgetItem *item = frmKeypadResponse->sgKeyPadValue->item(row, column);
    return item ? item->text() : QString();
}

// Key values of the reports that begin with `prefix`, by keypad (the last one wins).
QMap<int, QString> reports(const QStringList &lines, const QString &prefix, QList<int> *commits = nullptr)
{
    // The pattern is anchored at both ends and adds "1,KeyID=" after the escaped prefix. The
    // prefix must therefore end in "BaseTag=", only base tag 1 matches, and serial-number lines
    // with "KeySN=" never match. For example, prefix "BatchVote_KeyStatus:BaseTag=" and the line
    // "...BaseTag=1,KeyID=2,CommitOK=1,KeyValue=1=1,3=2" give key 2 → "1=1,3=2" and commit 1.
    const QRegularExpression re(QStringLiteral("^") + QRegularExpression::escape(prefix)
                                + QStringLiteral("1,KeyID=(\\d+),CommitOK=(-?\\d+),KeyValue=(.*)$"));
    QMap<int, QString> out;
    for (const QString &line : lines) {
        const auto m = re.match(line);
        if (!m.hasMatch())
            continue;
        // QMap::insert replaces an existing key, so a later report of the same keypad wins.
        // commits, by contrast, gets every matching line in log order, so its size counts reports,
        // not keypads.
        out.insert(m.captured(1).toInt(), m.captured(3));
        if (commits)
            commits->append(m.captured(2).toInt());
    }
    return out;
}

// "a=b,c=d" as (a, b) pairs; a malformed piece fails the test.
QList<QPair<QString, QString>> pieces(const QString &value)
{
    QList<QPair<QString, QString>> out;
    // Splitting an empty string would give one empty piece. That piece would be warned about and
    // returned as ("", ""), so an empty value returns no pieces at all.
    if (value.isEmpty())
        return out;
    for (const QString &piece : value.split(QLatin1Char(','))) {
        const QStringList kv = piece.split(QLatin1Char('='));
        // A piece without exactly one '=' only triggers a warning and is still appended. kv.value
        // fills missing parts with empty strings, so "x" becomes ("x", "") and "a=b=c" becomes
        // ("a", "b"). The caller's size or content checks then decide the outcome.
        if (kv.size() != 2)
            qWarning("malformed piece %s", qPrintable(piece));
        out.append({kv.value(0), kv.value(1)});
    }
    return out;
}

} // namespace

// Each slot builds its own AppFixture, so no page state carries over from one slot to the next.
// The _data slots feed rows into the slot of the same name.
class TestBatch : public QObject {
    Q_OBJECT
private slots:
    void batchControls_data();
    void batchControls();
    void batchModeStates_data();
    void batchModeStates();
    void ballotLimitStates();
    void batchStartOrder_data();
    void batchStartOrder();
    void stopLines_data();
    void stopLines();
    void multipleAssessControls();
    void multipleAssessStart();
    void batchReports();
    void multipleAssessReports();
    void demoBatchBallots_data();
    void demoBatchBallots();
    void demoBallotLimitsAndRestrictedNumbers();
    void demoSerialNumbers();
    void demoMultipleAssessment();
    void demoStopDropsPendingBallots();
};

// Each row pairs a batch page's tab index with the part its control names are built from, and with
// whether the page has the ballot-limit controls. The scoring page has none.
void TestBatch::batchControls_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("ballots");
    QTest::newRow("vote") << kBatchVotePage << "BatchVote" << true;
    QTest::newRow("evaluation") << kBatchEvaluationPage << "BatchGrade" << true;
    QTest::newRow("score") << kBatchScorePage << "BatchScore" << false;
}

void TestBatch::batchControls()
{
    QFETCH(int, index);
    QFETCH(QString, part);
    QFETCH(bool, ballots);
    AppFixture app(nullptr, false); // form defaults, no pack
    app.create();
    TBatchPage *p = batchPage(index);
    QCOMPARE(p->controlPart(), part);
    // Control names are built from a fixed prefix, the page's part and a suffix, for example "spe"
    // + "BatchVote" + "NumBegin". The lookups therefore also check that every page follows this
    // naming.
    auto spin = [&](const char *s) { return app.find<TSpinEdit>(QStringLiteral("spe") + part + QLatin1String(s)); };
    auto combo = [&](const char *s) { return app.find<QComboBox>(QStringLiteral("cbb") + part + QLatin1String(s)); };
    auto edit = [&](const char *s) { return app.find<QLineEdit>(QStringLiteral("edt") + part + QLatin1String(s)); };

    QCOMPARE(spin("NumBegin")->minimum(), 1);
    QCOMPARE(spin("NumBegin")->maximum(), 65535);
    QCOMPARE(spin("NumBegin")->value(), 1);
    QCOMPARE(spin("NumEnd")->minimum(), 0);
    QCOMPARE(spin("NumEnd")->maximum(), 65535);
    QCOMPARE(spin("NumEnd")->value(), 3);
    // Expected item texts and default index for each combo. ModifyMode starts at index 1 and the
    // others at 0. Under form defaults Mode has only two items, because the third comes from a
    // pack or from thirdBatchMode.
    const QList<std::tuple<const char *, QStringList, int>> combos = {
        {"Mode", {"0-连续编号", "1-随机编号"}, 0},
        {"SecrecyMode", {"0-不保密", "1-保密"}, 0},
        {"LessMode", {"0-可缺选", "1-不可缺选"}, 0},
        {"ModifyMode", {"0-不允许修改", "1-允许修改"}, 1},
        {"AvoidMode", {"0-不启用", "1-启用"}, 0},
    };
    for (const auto &[name, items, index] : combos) {
        QComboBox *box = combo(name);
        QStringList got;
        for (int i = 0; i < box->count(); ++i)
            got.append(box->itemText(i));
        QCOMPARE(got, items);
        QCOMPARE(box->currentIndex(), index);
    }
    QCOMPARE(edit("LimitItemNumber")->text(), QStringLiteral("1-88"));
    QCOMPARE(label(QStringLiteral("lbl") + part + QStringLiteral("LimitItemNumberTip"))->text(),
             QStringLiteral("( 1,3-5=1,3,4,5 )"));
    // Disabled at first: avoidance and restricted numbers (and their labels).
    QVERIFY(!combo("AvoidMode")->isEnabled());
    QVERIFY(!edit("LimitItemNumber")->isEnabled());
    QVERIFY(!label(QStringLiteral("lbl") + part + QStringLiteral("AvoidMode"))->isEnabled());
    QVERIFY(!label(QStringLiteral("lbl") + part + QStringLiteral("LimitItemNumber"))->isEnabled());
    // Under the default mode 0 both number spins stay enabled. The mode-dependent states are
    // covered row by row in batchModeStates.
    QVERIFY(spin("NumBegin")->isEnabled());
    QVERIFY(spin("NumEnd")->isEnabled());
    for (const char *l : {"NumBegin", "NumEnd", "Mode", "SecrecyMode", "LessMode", "ModifyMode"})
        QCOMPARE(label(QStringLiteral("lbl") + part + QLatin1String(l))->isEnabled(), true);

    // This lookup goes through p->findChild, which returns nullptr when nothing matches, rather
    // than through the lookups that expect a control. Comparing presence with the row's flag thus
    // checks both that vote and evaluation have the controls and that scoring lacks them.
    QCOMPARE(p->findChild<QComboBox *>(QStringLiteral("cbb") + part + QStringLiteral("FixBallotMode")) != nullptr, ballots);
    QCOMPARE(p->findChild<QLineEdit *>(QStringLiteral("edt") + part + QStringLiteral("Ballots")) != nullptr, ballots);
    if (ballots) {
        // Only the text of item 1 and the default index 0 are checked. The Ballots field starts
        // empty and disabled together with its label, and its tip text is fixed.
        QCOMPARE(combo("FixBallotMode")->itemText(1), QStringLiteral("1-限定"));
        QCOMPARE(combo("FixBallotMode")->currentIndex(), 0);
        QCOMPARE(edit("Ballots")->text(), QString());
        QVERIFY(!edit("Ballots")->isEnabled());
        QVERIFY(!label(QStringLiteral("lbl") + part + QStringLiteral("Ballots"))->isEnabled());
        QCOMPARE(label(QStringLiteral("lbl") + part + QStringLiteral("BallotsTip"))->text(), QStringLiteral("( 1,2,3 )"));
    }
}

// Three rows per page, one for each mode index. Each row gives the expected enabled state of the
// restricted-number field, begin, end and avoidance: mode 0 enables begin and end, mode 1 only
// avoidance, and mode 2 the restricted numbers and begin.
void TestBatch::batchModeStates_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("limit");
    QTest::addColumn<bool>("begin");
    QTest::addColumn<bool>("end");
    QTest::addColumn<bool>("avoid");
    for (int page : {kBatchVotePage, kBatchEvaluationPage, kBatchScorePage}) {
        QTest::addRow("page %d consecutive", page) << page << 0 << false << true << true << false;
        QTest::addRow("page %d random", page) << page << 1 << false << false << false << true;
        QTest::addRow("page %d restricted", page) << page << 2 << true << true << false << false;
    }
}

void TestBatch::batchModeStates()
{
    QFETCH(int, index);
    QFETCH(int, mode);
    QFETCH(bool, limit);
    QFETCH(bool, begin);
    QFETCH(bool, end);
    QFETCH(bool, avoid);
    AppFixture app;
    app.create();
    TBatchPage *p = batchPage(index);
    // Mode index 2 exists only after this call, so it must come before any choose(…, 2).
    thirdBatchMode(p);
    // From a different mode first, so every state has to change.
    AppFixture::choose(p->cbbMode, mode == 1 ? 2 : 1);
    AppFixture::choose(p->cbbMode, mode);
    QCOMPARE(p->lblLimitItemNumber->isEnabled(), limit);
    QCOMPARE(p->edtLimitItemNumber->isEnabled(), limit);
    QCOMPARE(p->lblNumBegin->isEnabled(), begin);
    QCOMPARE(p->speNumBegin->isEnabled(), begin);
    QCOMPARE(p->lblNumEnd->isEnabled(), end);
    QCOMPARE(p->speNumEnd->isEnabled(), end);
    QCOMPARE(p->lblAvoidMode->isEnabled(), avoid);
    QCOMPARE(p->cbbAvoidMode->isEnabled(), avoid);
    // The handler is also reachable by name; the other pages keep their states.
    const QString handler = QStringLiteral("cbb") + p->controlPart() + QStringLiteral("ModeChange");
    // setCurrentIndex leaves the states of `mode` in place, which shows that the handler runs only
    // on user choices made through choose. RunHandler then applies the mode 0 states by name, so
    // the end spin is enabled again.
    p->cbbMode->setCurrentIndex(0);
    QCOMPARE(p->edtLimitItemNumber->isEnabled(), limit); // a program's change runs nothing
    QVERIFY(frmMain->RunHandler(handler));
    QVERIFY(p->speNumEnd->isEnabled());
    // The other two batch pages were never touched, so they must still show the mode 0 defaults:
    // end enabled and avoidance disabled. The handler of one page does not reach its siblings.
    for (int other : {kBatchVotePage, kBatchEvaluationPage, kBatchScorePage}) {
        if (other != index)
            QVERIFY(batchPage(other)->speNumEnd->isEnabled() && !batchPage(other)->cbbAvoidMode->isEnabled());
    }
}

// Only vote and evaluation have a fixed-ballot combo. Index 1 enables the Ballots field and its
// label, index 0 disables them, and the handler "cbb<part>FixBallotModeChange" can also be run by
// name after a change made by the program.
void TestBatch::ballotLimitStates()
{
    AppFixture app;
    app.create();
    for (int index : {kBatchVotePage, kBatchEvaluationPage}) {
        TBatchPage *p = batchPage(index);
        AppFixture::choose(p->cbbFixBallotMode, 1);
        QVERIFY(p->lblBallots->isEnabled() && p->edtBallots->isEnabled());
        AppFixture::choose(p->cbbFixBallotMode, 0);
        QVERIFY(!p->lblBallots->isEnabled() && !p->edtBallots->isEnabled());
        p->cbbFixBallotMode->setCurrentIndex(1);
        QVERIFY(frmMain->RunHandler(QStringLiteral("cbb") + p->controlPart() + QStringLiteral("FixBallotModeChange")));
        QVERIFY(p->edtBallots->isEnabled());
    }
}

// Each row lists the journal expected after Start: property writes in the object's own order, then
// Start(). Vote writes FixBallotMode before SecrecyMode and Ballots after LimitItemNumber.
// Evaluation writes SecrecyMode first and Ballots right after FixBallotMode. Ballots is written
// only when FixBallotMode is 1, even for empty text. Scoring has neither property, and its
// fixBallot of -1 means the ballot controls are skipped.
void TestBatch::batchStartOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("fixBallot");
    QTest::addColumn<QString>("ballots");
    QTest::addColumn<QStringList>("journal");
    QTest::newRow("vote, no ballot limit: Ballots never sent")
        << kBatchVotePage << 0 << "4,5"
        << QStringList{"BatchVote.NumberBegin=7",  "BatchVote.NumberEnd=0",        "BatchVote.BatchMode=1",
                       "BatchVote.LessMode=1",     "BatchVote.FixBallotMode=0",    "BatchVote.SecrecyMode=1",
                       "BatchVote.ModifyMode=0",   "BatchVote.AvoidMode=1",        "BatchVote.LimitItemNumber=\"2, 9-x\"",
                       "BatchVote.StartMode=2",    "BatchVote.Start()"};
    QTest::newRow("vote, limited with an empty text")
        << kBatchVotePage << 1 << ""
        << QStringList{"BatchVote.NumberBegin=7",  "BatchVote.NumberEnd=0",        "BatchVote.BatchMode=1",
                       "BatchVote.LessMode=1",     "BatchVote.FixBallotMode=1",    "BatchVote.SecrecyMode=1",
                       "BatchVote.ModifyMode=0",   "BatchVote.AvoidMode=1",        "BatchVote.LimitItemNumber=\"2, 9-x\"",
                       "BatchVote.Ballots=\"\"",   "BatchVote.StartMode=2",        "BatchVote.Start()"};
    QTest::newRow("evaluation, limited")
        << kBatchEvaluationPage << 1 << "1,2,3"
        << QStringList{"BatchEvaluation.NumberBegin=7",   "BatchEvaluation.NumberEnd=0",
                       "BatchEvaluation.BatchMode=1",     "BatchEvaluation.SecrecyMode=1",
                       "BatchEvaluation.LessMode=1",      "BatchEvaluation.FixBallotMode=1",
                       "BatchEvaluation.Ballots=\"1,2,3\"", "BatchEvaluation.StartMode=2",
                       "BatchEvaluation.LimitItemNumber=\"2, 9-x\"", "BatchEvaluation.ModifyMode=0",
                       "BatchEvaluation.AvoidMode=1",     "BatchEvaluation.Start()"};
    QTest::newRow("evaluation, not limited")
        << kBatchEvaluationPage << 0 << "1,2,3"
        << QStringList{"BatchEvaluation.NumberBegin=7",   "BatchEvaluation.NumberEnd=0",
                       "BatchEvaluation.BatchMode=1",     "BatchEvaluation.SecrecyMode=1",
                       "BatchEvaluation.LessMode=1",      "BatchEvaluation.FixBallotMode=0",
                       "BatchEvaluation.StartMode=2",     "BatchEvaluation.LimitItemNumber=\"2, 9-x\"",
                       "BatchEvaluation.ModifyMode=0",    "BatchEvaluation.AvoidMode=1",
                       "BatchEvaluation.Start()"};
    QTest::newRow("score")
        << kBatchScorePage << -1 << ""
        << QStringList{"BatchScore.NumberBegin=7", "BatchScore.NumberEnd=0",   "BatchScore.BatchMode=1",
                       "BatchScore.SecrecyMode=1", "BatchScore.LessMode=1",    "BatchScore.StartMode=2",
                       "BatchScore.ModifyMode=0",  "BatchScore.AvoidMode=1",   "BatchScore.LimitItemNumber=\"2, 9-x\"",
                       "BatchScore.Start()"};
}

void TestBatch::batchStartOrder()
{
    QFETCH(int, index);
    QFETCH(int, fixBallot);
    QFETCH(QString, ballots);
    QFETCH(QStringList, journal);
    AppFixture app;
    app.create();
    app.settle();
    TBatchPage *p = batchPage(index);
    // Start acts on the page that is currently shown, so the tab must be selected before the
    // click.
    frmMain->pgcAppDemo->setCurrentIndex(index);
    p->speNumBegin->setValue(7);
    // 0 is within the end spin's range. It is still sent as NumberEnd=0 even though mode 1
    // disables the spin.
    p->speNumEnd->setValue(0);
    AppFixture::choose(p->cbbSecrecyMode, 1);
    AppFixture::choose(p->cbbLessMode, 1);
    AppFixture::choose(p->cbbModifyMode, 0);
    // Random numbering: the numbers are disabled, avoidance enabled.
    AppFixture::choose(p->cbbMode, 1);
    AppFixture::choose(p->cbbAvoidMode, 1);
    p->edtLimitItemNumber->setText(QStringLiteral("2, 9-x")); // passed as typed, though disabled
    // The scoring row passes -1 because that page has no ballot controls. The text is set before
    // the mode is chosen, so it is in place whether or not the field ends up enabled.
    if (fixBallot >= 0) {
        p->edtBallots->setText(ballots);
        AppFixture::choose(p->cbbFixBallotMode, fixBallot);
    }
    AppFixture::choose(frmMain->cbbStartMode, 2);
    QVERIFY(!p->speNumEnd->isEnabled() && !p->edtLimitItemNumber->isEnabled());
    // Clearing here leaves only the writes made by the Start click, which lets the comparison
    // cover the whole journal and its order.
    frmMain->baseConnection->ClearJournal();

    frmMain->btnStart->click();
    QCOMPARE(frmMain->baseConnection->Journal(), journal);
    // The object name is taken from the final "X.Start()" entry, for example "BatchEvaluation" for
    // the evaluation page. That name is also the prefix of the Start log line.
    const QString object = journal.last().section(QLatin1Char('.'), 0, 0);
    QCOMPARE(app.logTexts().last(), object + QStringLiteral(": StartState=0    Start Success!"));
    // A successful start must not open any message box.
    QVERIFY(app.takeMessages().isEmpty());
}

// Each row gives the page, the stop call in the journal, and the log line expected once the call
// returns 4. The evaluation page logs under its control part "BatchGrade", not under its object
// name.
void TestBatch::stopLines_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("line");
    QTest::newRow("vote") << kBatchVotePage << "BatchVote.Stop" << "BatchVote: StopState= 4    Stop Failure";
    QTest::newRow("evaluation") << kBatchEvaluationPage << "BatchEvaluation.Stop" << "BatchGrade: StopState= 4    Stop Failure";
    QTest::newRow("score") << kBatchScorePage << "BatchScore.Stop" << "BatchScore: StopState= 4    Stop Failure";
    QTest::newRow("assessment") << kMultipleAssessPage << "MultipleAssess.Stop"
                                << "MultipleAssess: StopState= 4    Stop Failure";
}

void TestBatch::stopLines()
{
    QFETCH(int, index);
    QFETCH(QString, op);
    QFETCH(QString, line);
    AppFixture app;
    app.create();
    app.settle();
    frmMain->pgcAppDemo->setCurrentIndex(index);
    frmMain->baseConnection->ClearJournal();
    frmMain->btnStop->click();
    QCOMPARE(frmMain->baseConnection->Journal(), QStringList{op + QStringLiteral("()")}); // no property on stop
    // The success line is derived from the failure line by swapping the tail. "BatchVote:
    // StopState= 4    Stop Failure" becomes "BatchVote: StopState= 0    Stop Success!", and the
    // space after '=' is kept, unlike in the Start lines.
    QCOMPARE(app.logTexts().last(), QString(line).replace(QStringLiteral("4    Stop Failure"),
                                                           QStringLiteral("0    Stop Success!")));
    // Once the result for this call is overridden to "4", the second click must log the failure
    // line unchanged.
    frmMain->baseConnection->OverrideResult(op, "4");
    frmMain->btnStop->click();
    QCOMPARE(app.logTexts().last(), line);
}

// Checks the defaults of the assessment page without a pack: item texts, spin ranges and values,
// combo indexes, and that every label exists. The rule range is enabled only in display formats 2
// and 3.
void TestBatch::multipleAssessControls()
{
    AppFixture app(nullptr, false);
    app.create();
    TMultipleAssessPage *p = assessPage();
    QCOMPARE(p->cbbMulAssessMode->itemText(1), QStringLiteral("1-编号式（匿名制）"));
    QCOMPARE(p->cbbMulAssessDisplayFormat->count(), 4);
    QCOMPARE(p->cbbMulAssessDisplayFormat->itemText(3), QStringLiteral("3-X轴是被评测对象,并仅使用部分指标"));
    QCOMPARE(p->cbbMulAssessEnterMove->itemText(2), QStringLiteral("2-自动向右"));
    // Each tuple is (spin, minimum, maximum, default). The column widths start at 1, the other
    // spins at 0, and the rule spins stop at 255.
    const QList<std::tuple<TSpinEdit *, int, int, int>> spins = {
        {p->speMulAssessNumBegin, 0, 65535, 1},   {p->speMulAssessNumEnd, 0, 65535, 3},
        {p->speMulAssessRuleBegin, 0, 255, 1},    {p->speMulAssessRuleEnd, 0, 255, 3},
        {p->speMulAssessColWidthFirst, 1, 255, 8}, {p->speMulAssessColWidthOther, 1, 255, 10},
    };
    for (const auto &[spin, min, max, value] : spins) {
        QCOMPARE(spin->minimum(), min);
        QCOMPARE(spin->maximum(), max);
        QCOMPARE(spin->value(), value);
    }
    for (QComboBox *box : {p->cbbMulAssessMode, p->cbbMulAssessDisplayFormat, p->cbbMulAssessEnterMove,
                           p->cbbMulAssessLessMode, p->cbbMulAssessSecrecyMode, p->cbbMulAssessAvoidMode})
        QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(p->cbbMulAssessModifyMode->currentIndex(), 1);
    QVERIFY(p->cbbMulAssessAvoidMode->isEnabled());
    // The result of label is discarded; its qFatal on a missing name is what makes this loop an
    // existence check.
    for (const char *l : {"lblMulAssessMode", "lblMulAssessDisplayFormat", "lblMulAssessNumBegin", "lblMulAssessNumEnd",
                          "lblMulAssessRuleBegin", "lblMulAssessRuleEnd", "lblMulAssessEnterMove",
                          "lblMulAssessColWidthFirst", "lblMulAssessColWidthOther", "lblMulAssessLessMode",
                          "lblMulAssessSecrecyMode", "lblMulAssessModifyMode", "lblMulAssessAvoidMode"})
        label(QString::fromLatin1(l));

    // Criteria take a range only in the "some criteria" formats.
    QVERIFY(!p->speMulAssessRuleBegin->isEnabled() && !p->speMulAssessRuleEnd->isEnabled());
    // The formats are visited in the order 2, 1, 3, 0, so each step flips the state: on, off, on,
    // off. This proves the handler both enables and disables the rule spins.
    for (int format : {2, 1, 3, 0}) {
        AppFixture::choose(p->cbbMulAssessDisplayFormat, format);
        QCOMPARE(p->speMulAssessRuleBegin->isEnabled(), format >= 2);
        QCOMPARE(p->speMulAssessRuleEnd->isEnabled(), format >= 2);
    }
    // A change made by the program leaves the rule spins disabled until the handler is run by
    // name.
    p->cbbMulAssessDisplayFormat->setCurrentIndex(2);
    QVERIFY(!p->speMulAssessRuleBegin->isEnabled());
    QVERIFY(frmMain->RunHandler(QStringLiteral("cbbMulAssessDisplayFormatChange")));
    QVERIFY(p->speMulAssessRuleEnd->isEnabled());
}

// Start sends every assessment option in a fixed order, whatever their enabled state, and then
// calls Start().
void TestBatch::multipleAssessStart()
{
    AppFixture app;
    app.create();
    app.settle();
    TMultipleAssessPage *p = assessPage();
    frmMain->pgcAppDemo->setCurrentIndex(kMultipleAssessPage);
    AppFixture::choose(p->cbbMulAssessMode, 1);
    AppFixture::choose(p->cbbMulAssessDisplayFormat, 1); // criteria disabled, still sent
    p->speMulAssessNumBegin->setValue(0);
    p->speMulAssessNumEnd->setValue(12);
    p->speMulAssessRuleBegin->setValue(4);
    p->speMulAssessRuleEnd->setValue(255);
    AppFixture::choose(p->cbbMulAssessEnterMove, 2);
    AppFixture::choose(p->cbbMulAssessLessMode, 1);
    p->speMulAssessColWidthFirst->setValue(1);
    p->speMulAssessColWidthOther->setValue(30);
    AppFixture::choose(p->cbbMulAssessSecrecyMode, 1);
    AppFixture::choose(p->cbbMulAssessModifyMode, 0);
    AppFixture::choose(p->cbbMulAssessAvoidMode, 1);
    AppFixture::choose(frmMain->cbbStartMode, 0);
    frmMain->baseConnection->ClearJournal();
    // An overridden result of "-1" must produce the failure line. A negative state therefore
    // counts as a failure too, and it is printed as is.
    frmMain->baseConnection->OverrideResult("MultipleAssess.Start", "-1");
    frmMain->btnStart->click();
    // The rule range 4–255 is sent even though format 1 disables it. StartMode comes after the
    // column widths and before the secrecy, modify and avoidance modes.
    QCOMPARE(frmMain->baseConnection->Journal(),
             (QStringList{"MultipleAssess.Mode=1", "MultipleAssess.DisplayFormat=1", "MultipleAssess.NumberBegin=0",
                          "MultipleAssess.NumberEnd=12", "MultipleAssess.RuleBegin=4", "MultipleAssess.RuleEnd=255",
                          "MultipleAssess.EnterMove=2", "MultipleAssess.LessMode=1", "MultipleAssess.ColWidthFirst=1",
                          "MultipleAssess.ColWidthOther=30", "MultipleAssess.StartMode=0", "MultipleAssess.SecrecyMode=1",
                          "MultipleAssess.ModifyMode=0", "MultipleAssess.AvoidMode=1", "MultipleAssess.Start()"}));
    QCOMPARE(app.logTexts().last(), QStringLiteral("MultipleAssess: StartState=-1    Start Failure"));
}

// With ItemNum=3 the Start click lays out five columns: items 1–3 in columns 1–3 and the commit
// value in column 4. Rows are indexed by keypad number.
void TestBatch::batchReports()
{
    AppFixture app("[Main]\r\nItemNum=3\r\n");
    app.create();
    app.settle();
    frmMain->pgcAppDemo->setCurrentIndex(kBatchVotePage);
    frmMain->btnStart->click(); // lays the grid out: items 1-3 and the submit column
    QCOMPARE(frmKeypadResponse->sgKeyPadValue->columnCount(), 5);

    // Reports from all three batch objects land in the same grid while the vote page is shown. In
    // "2=3,x,9=1" the piece "x" and item 9, which lies beyond ItemNum, leave no cell, so row 4
    // shows only item 2 = 3.
    emit frmMain->BatchVote->OnKeyStatus(QStringLiteral("1"), 2, 1, QStringLiteral("1=1,3=2"));
    emit frmMain->BatchEvaluation->OnKeyStatus(QStringLiteral("2"), 4, 0, QStringLiteral("2=3,x,9=1"));
    emit frmMain->BatchScore->OnKeyStatus(QStringLiteral("1"), 5, -1, QStringLiteral("1=99"));
    // Keypad 11 has no row, but its line is still logged. The logged line keeps the raw value
    // whether or not it reached the grid.
    emit frmMain->BatchScore->OnKeyStatus(QStringLiteral("1"), 11, 1, QStringLiteral("1=50")); // no such row
    QCOMPARE(app.logTexts().mid(app.logTexts().size() - 4),
             (QStringList{"BatchVote_KeyStatus:BaseTag=1,KeyID=2,CommitOK=1,KeyValue=1=1,3=2",
                          "BatchEvaluation_KeyStatus:BaseTag=2,KeyID=4,CommitOK=0,KeyValue=2=3,x,9=1",
                          "BatchScore_KeyStatus:BaseTag=1,KeyID=5,CommitOK=-1,KeyValue=1=99",
                          "BatchScore_KeyStatus:BaseTag=1,KeyID=11,CommitOK=1,KeyValue=1=50"}));
    // Row 2 has item 1 = 1, item 2 empty, item 3 = 2 and CommitOK 1 in column 4. Row 4 has only
    // item 2 = 3 with commit 0. Row 5 has score 99 and commit -1.
    QCOMPARE((QStringList{cell(2, 1), cell(2, 2), cell(2, 3), cell(2, 4)}), (QStringList{"1", "", "2", "1"}));
    QCOMPARE((QStringList{cell(4, 1), cell(4, 2), cell(4, 3), cell(4, 4)}), (QStringList{"", "3", "", "0"}));
    QCOMPARE((QStringList{cell(5, 1), cell(5, 4)}), (QStringList{"99", "-1"}));

    // By serial number: same prefixes, the statistics window untouched.
    auto snapshot = [] {
        QStringList cells;
        for (int r = 1; r < frmKeypadResponse->sgKeyPadValue->rowCount(); ++r)
            for (int c = 1; c < frmKeypadResponse->sgKeyPadValue->columnCount(); ++c)
                cells.append(cell(r, c));
        return cells;
    };
    const QStringList before = snapshot();
    // Serial-number reports are logged with KeySN in place of KeyID but change no cell. The empty
    // KeyList afterwards shows that no batch report, by number or by serial, feeds that list.
    emit frmMain->BatchVote->OnKeyStatusSN(QStringLiteral("1"), QStringLiteral("100000000002"), 1, QStringLiteral("1=3"));
    // An empty value is logged as "KeyValue=" with nothing after it.
    emit frmMain->BatchEvaluation->OnKeyStatusSN(QStringLiteral("3"), QStringLiteral("100000000004"), 0, QString());
    QCOMPARE(app.logTexts().mid(app.logTexts().size() - 2),
             (QStringList{"BatchVote_KeyStatus:BaseTag=1,KeySN=100000000002,CommitOK=1,KeyValue=1=3",
                          "BatchEvaluation_KeyStatus:BaseTag=3,KeySN=100000000004,CommitOK=0,KeyValue="}));
    QCOMPARE(snapshot(), before);
    QVERIFY(frmKeypadResponse->KeyList().isEmpty());
}

// With ItemNum=3 and RuleNum=4 the grid has item rows 1–3, rule columns 1–4 and a commit column 5.
// It shows only the keypad chosen in speSelectKey, and value keys read "row_col".
void TestBatch::multipleAssessReports()
{
    AppFixture app("[Main]\r\nItemNum=3\r\nRuleNum=4\r\n");
    app.create();
    app.settle();
    frmMain->pgcAppDemo->setCurrentIndex(kMultipleAssessPage);
    frmMain->btnStart->click();
    frmKeypadResponse->speSelectKey->setValue(7);
    sdk::MultipleAssess *ma = frmMain->MultipleAssess;

    // "1_2=90" fills cell (1, 2) and "3_4=75" fills cell (3, 4). The commit value goes into column
    // 5 of every item row, not only the rows named in the value.
    emit ma->OnKeyStatus(QStringLiteral("1"), 7, 1, QStringLiteral("1_2=90,3_4=75"));
    QCOMPARE(app.logTexts().last(), QStringLiteral("MultipleAssess_KeyStatus:BaseTag=1,KeyID=7,CommitOK=1,KeyValue=1_2=90,3_4=75"));
    QCOMPARE(cell(1, 2), QStringLiteral("90"));
    QCOMPARE(cell(3, 4), QStringLiteral("75"));
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(cell(r, 5), QStringLiteral("1"));

    // Another keypad's answer is kept but the grid shows the selected keypad only.
    emit ma->OnKeyStatus(QStringLiteral("1"), 8, 0, QStringLiteral("1_1=60"));
    QCOMPARE(cell(1, 1), QString());
    QCOMPARE(cell(1, 2), QStringLiteral("90"));
    // A later entry of keypad 7 overwrites its cell; the others stay.
    emit ma->OnKeyStatus(QStringLiteral("1"), 7, 0, QStringLiteral("1_2=85"));
    QCOMPARE(cell(1, 2), QStringLiteral("85"));
    QCOMPARE(cell(3, 4), QStringLiteral("75"));
    QCOMPARE(cell(2, 5), QStringLiteral("0"));
    // KeyList keeps each report as "id,commit,value" in arrival order, so a keypad that reports
    // again appears twice.
    QCOMPARE(frmKeypadResponse->KeyList(), (QStringList{"7,1,1_2=90,3_4=75", "8,0,1_1=60", "7,0,1_2=85"}));
    // Changing the selection redraws the grid from the stored reports: keypad 8 shows 60 at (1, 1)
    // and none of keypad 7's cells.
    frmKeypadResponse->speSelectKey->setValue(8);
    QCOMPARE(cell(1, 1), QStringLiteral("60"));
    QCOMPARE(cell(1, 2), QString());
}

// Each row gives the page, its log prefix and the range allowed for generated values: vote 1–3,
// evaluation 1–4, scores 60–100.
void TestBatch::demoBatchBallots_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("vote") << kBatchVotePage << "BatchVote_KeyStatus:BaseTag=" << 1 << 3;
    QTest::newRow("evaluation") << kBatchEvaluationPage << "BatchEvaluation_KeyStatus:BaseTag=" << 1 << 4;
    QTest::newRow("score") << kBatchScorePage << "BatchScore_KeyStatus:BaseTag=" << 60 << 100;
}

void TestBatch::demoBatchBallots()
{
    QFETCH(int, index);
    QFETCH(QString, prefix);
    QFETCH(int, low);
    QFETCH(int, high);
    // ItemNum=5 puts items in columns 1–5 and the commit value in column 6.
    AppFixture app("[Main]\r\nItemNum=5\r\n");
    app.create();
    app.settle();
    demoMode(QStringLiteral("1-6"));
    TBatchPage *p = batchPage(index);
    frmMain->pgcAppDemo->setCurrentIndex(index);
    // Numbers 2 to 4 together with LessMode 1 mean every ballot must carry exactly items 2, 3 and
    // 4, in that order.
    p->speNumBegin->setValue(2);
    p->speNumEnd->setValue(4);
    AppFixture::choose(p->cbbLessMode, 1); // every item required
    AppFixture::choose(p->cbbModifyMode, 0);
    frmMain->btnStart->click();
    // The wait gives the demo base station time to send every keypad's ballot before the log is
    // read.
    app.settle(3000);

    QList<int> commits;
    const QMap<int, QString> got = reports(app.logTexts(), prefix, &commits);
    QCOMPARE(got.keys(), (QList<int>{1, 2, 3, 4, 5, 6}));
    // Six commit values for six keypads means no keypad sent more than one report, and every
    // commit must be 1.
    QCOMPARE(commits.size(), 6); // one submission each, no revision
    QVERIFY(std::all_of(commits.cbegin(), commits.cend(), [](int c) { return c == 1; }));
    for (auto it = got.cbegin(); it != got.cend(); ++it) {
        const auto ps = pieces(it.value());
        QCOMPARE(ps.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Piece i names item i + 2, so the expected names are 2, 3 and 4.
            QCOMPARE(ps.at(i).first, QString::number(i + 2));
            const int v = ps.at(i).second.toInt();
            QVERIFY2(v >= low && v <= high, qPrintable(it.value()));
            // Each value lands under its item's header; the submit value in the last column.
            QCOMPARE(cell(it.key(), i + 2), ps.at(i).second);
        }
        // Column 6 is the commit column under ItemNum=5.
        QCOMPARE(cell(it.key(), 6), QStringLiteral("1"));
    }
}

// Restricted mode with "3,5-7" must give items 3, 5, 6 and 7 on every ballot. Ballot limit "1,0"
// allows at most one value 1 and no value 2, so only 1 and 3 may appear.
void TestBatch::demoBallotLimitsAndRestrictedNumbers()
{
    AppFixture app;
    app.create();
    app.settle();
    demoMode(QStringLiteral("1-8"));
    TBatchPage *p = batchPage(kBatchVotePage);
    frmMain->pgcAppDemo->setCurrentIndex(kBatchVotePage);
    thirdBatchMode(p);
    AppFixture::choose(p->cbbMode, 2); // restricted numbers
    p->edtLimitItemNumber->setText(QStringLiteral("3,5-7"));
    AppFixture::choose(p->cbbFixBallotMode, 1);
    p->edtBallots->setText(QStringLiteral("1,0")); // one agree at most, no oppose
    AppFixture::choose(p->cbbLessMode, 1);
    AppFixture::choose(p->cbbModifyMode, 0);
    frmMain->btnStart->click();
    app.settle(3000);

    const QMap<int, QString> got = reports(app.logTexts(), QStringLiteral("BatchVote_KeyStatus:BaseTag="));
    // Range "1-8" must yield one report for each of eight keypads.
    QCOMPARE(got.size(), 8);
    for (const QString &value : got) {
        const auto ps = pieces(value);
        QStringList items;
        int agree = 0;
        for (const auto &[n, v] : ps) {
            items.append(n);
            QVERIFY2(v == QLatin1String("1") || v == QLatin1String("3"), qPrintable(value));
            agree += v == QLatin1String("1");
        }
        QCOMPARE(items, (QStringList{"3", "5", "6", "7"}));
        QVERIFY2(agree <= 1, qPrintable(value));
    }

    // Downloaded items cut the consecutive numbers; avoidance drops the keypad's own item.
    frmMain->BatchVote->StartDownloadItems(QStringLiteral("1-8"),
                                           sdk::Table{{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}});
    app.settle(3000);
    AppFixture::choose(p->cbbMode, 0);
    p->speNumBegin->setValue(2);
    p->speNumEnd->setValue(9);
    AppFixture::choose(p->cbbFixBallotMode, 0);
    AppFixture::choose(p->cbbAvoidMode, 1);
    // Only lines logged after this point are parsed. A keypad missing from this round therefore
    // cannot be filled in from the first round's lines.
    const int before = app.logTexts().size();
    frmMain->btnStart->click();
    app.settle(3000);
    const QMap<int, QString> second = reports(app.logTexts().mid(before), QStringLiteral("BatchVote_KeyStatus:BaseTag="));
    QCOMPARE(second.size(), 8);
    for (auto it = second.cbegin(); it != second.cend(); ++it) {
        QStringList items;
        for (const auto &piece : pieces(it.value()))
            items.append(piece.first);
        QStringList expected{"2", "3", "4"};
        // removeAll does nothing for keypads outside 2–4, which keep all three items.
        expected.removeAll(QString::number(it.key()));
        QCOMPARE(items, expected);
    }

    // A downloaded avoid list decides instead: keypad 2 avoids item 4, keypad 3 none.
    frmMain->AvoidItemsDownload->StartDownload(QStringLiteral("1-8"), sdk::Table{{"2", "4", "x"}, {"7", "3", "y"}});
    app.settle(3000);
    const int third = app.logTexts().size();
    frmMain->btnStart->click();
    app.settle(3000);
    const QMap<int, QString> avoided = reports(app.logTexts().mid(third), QStringLiteral("BatchVote_KeyStatus:BaseTag="));
    auto itemsOf = [&](int key) {
        QStringList items;
        for (const auto &piece : pieces(avoided.value(key)))
            items.append(piece.first);
        return items;
    };
    QCOMPARE(itemsOf(2), (QStringList{"2", "3"}));
    QCOMPARE(itemsOf(3), (QStringList{"2", "3", "4"}));
    QCOMPARE(itemsOf(7), (QStringList{"2", "4"}));
}

void TestBatch::demoSerialNumbers()
{
    // ProtocolType=4 makes the evaluation reports carry a serial number in place of a keypad
    // number. The serials end in the keypad's number, so keypad 2 shows up as 100000000002.
    AppFixture app("[Connect]\r\nProtocolType=4\r\n");
    app.create();
    app.settle();
    demoMode(QStringLiteral("2-3"));
    frmMain->pgcAppDemo->setCurrentIndex(kBatchEvaluationPage);
    frmMain->btnStart->click();
    app.settle(3000);
    const QStringList lines = app.logTexts().filter(QStringLiteral("BatchEvaluation_KeyStatus:"));
    // At least two lines are required, not exactly two, and each of keypads 2 and 3 must show up
    // at least once.
    QVERIFY(lines.size() >= 2);
    for (const QString &line : lines)
        QVERIFY2(line.startsWith(QStringLiteral("BatchEvaluation_KeyStatus:BaseTag=1,KeySN=10000000000")), qPrintable(line));
    QVERIFY(lines.filter(QStringLiteral("KeySN=100000000002,")).size() >= 1);
    QVERIFY(lines.filter(QStringLiteral("KeySN=100000000003,")).size() >= 1);

    // Scoring has no serial-number event: its ballots come by keypad number.
    frmMain->pgcAppDemo->setCurrentIndex(kBatchScorePage);
    frmMain->btnStart->click();
    app.settle(3000);
    // Under the same protocol the scoring reports still match the KeyID pattern, for keypads 2 and
    // 3.
    QCOMPARE(reports(app.logTexts(), QStringLiteral("BatchScore_KeyStatus:BaseTag=")).keys(), (QList<int>{2, 3}));
}

void TestBatch::demoMultipleAssessment()
{
    // ItemNum=2 and RuleNum=3 set up the grid: two person rows, rule columns 1–3 and a commit
    // column 4.
    AppFixture app("[Main]\r\nItemNum=2\r\nRuleNum=3\r\n");
    app.create();
    app.settle();
    demoMode(QStringLiteral("1-4"));
    // Two persons and three criteria downloaded to every keypad.
    sdk::MultipleAssess *m = frmMain->MultipleAssess;
    // Reads the keypad numbers the last download failed on. downloadToAll gets this together with
    // the start call for the names and for the rules.
    auto failed = [m] { return m->DownloadErrorKeyIDs.value(); };
    downloadToAll(app, QStringLiteral("1-4"), [m](const QString &keys) { return m->StartDownloadItemsName(keys, {"Li", "Wang"}); },
                  failed);
    downloadToAll(app, QStringLiteral("1-4"),
                  [m](const QString &keys) { return m->StartDownloadAssessRules(keys, sdk::Table{{"1", "A"}, {"2", "B"}, {"3", "C"}}); },
                  failed);
    TMultipleAssessPage *p = assessPage();
    frmMain->pgcAppDemo->setCurrentIndex(kMultipleAssessPage);
    // The end number 9 exceeds the two downloaded persons, so only rows 1 and 2 appear in the
    // reports.
    p->speMulAssessNumEnd->setValue(9); // cut to the two persons
    // Format 2 enables the rule range, so begin 2 and end 7 apply and cut the three rules to 2 and
    // 3.
    AppFixture::choose(p->cbbMulAssessDisplayFormat, 2);
    p->speMulAssessRuleBegin->setValue(2);
    p->speMulAssessRuleEnd->setValue(7); // cut to criteria 2 and 3
    AppFixture::choose(p->cbbMulAssessLessMode, 1);
    AppFixture::choose(p->cbbMulAssessModifyMode, 0);
    // The selection is made before Start, so the grid shows keypad 3's table once its report
    // arrives.
    frmKeypadResponse->speSelectKey->setValue(3);
    frmMain->btnStart->click();
    app.settle(3000);

    const QMap<int, QString> got = reports(app.logTexts(), QStringLiteral("MultipleAssess_KeyStatus:BaseTag="));
    QCOMPARE(got.keys(), (QList<int>{1, 2, 3, 4}));
    for (const QString &value : got) {
        QStringList cellsOf;
        for (const auto &[rc, v] : pieces(value)) {
            cellsOf.append(rc);
            QVERIFY2(v.toInt() >= 60 && v.toInt() <= 100, qPrintable(value));
        }
        // Row-major order: each person row lists rules 2 and 3 before the next row.
        QCOMPARE(cellsOf, (QStringList{"1_2", "1_3", "2_2", "2_3"}));
    }
    // The window shows the selected keypad's table.
    for (const auto &[rc, v] : pieces(got.value(3)))
        QCOMPARE(cell(rc.section(QLatin1Char('_'), 0, 0).toInt(), rc.section(QLatin1Char('_'), 1, 1).toInt()), v);
    // Column 4 holds the commit value, and cell (1, 1) stays empty because rule 1 lies outside the
    // range.
    QCOMPARE(cell(1, 4), QStringLiteral("1"));
    QCOMPARE(cell(1, 1), QString());
    // Four stored entries, one for each keypad, because ModifyMode 0 allows no second submission.
    QCOMPARE(frmKeypadResponse->KeyList().size(), 4);
}

void TestBatch::demoStopDropsPendingBallots()
{
    AppFixture app;
    app.create();
    app.settle();
    // Twenty keypads make sure the demo is still sending ballots when Stop is clicked after 150
    // ms.
    demoMode(QStringLiteral("1-20"));
    frmMain->pgcAppDemo->setCurrentIndex(kBatchScorePage);
    frmMain->btnStart->click();
    app.settle(150);
    const int early = app.logTexts().filter(QStringLiteral("BatchScore_KeyStatus:")).size();
    // Fewer than twenty reports by then shows that Stop really interrupts the run. Without this
    // check the final comparison could pass with every ballot already sent.
    QVERIFY(early < 20);
    frmMain->btnStop->click();
    app.settle(3000);
    // After the long wait the count must not grow, so ballots still pending at Stop are dropped,
    // not delivered late.
    QCOMPARE(app.logTexts().filter(QStringLiteral("BatchScore_KeyStatus:")).size(), early);
}

// QTEST_MAIN builds the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestBatch)
#include "tst_batch.moc"
