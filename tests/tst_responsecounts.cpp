// The statistics window's answer counts: sgVoteValue and the bar chart fed
// live from the vote list (and per item for a batch vote), the sign count
// shown, the key scope taken on Enter, a Start emptying the cells of the
// activity before, and the CSV export.
#include "support/AppFixture.h"

#include "activities/TResponseCounts.h"
#include "activities/TVotePage.h"
#include "activities/uFKeypadResponse.h"
#include "app/IniFile.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

namespace {

// Drives the main window as a user would and checks what the statistics window shows. Each test
// builds an AppFixture, creates and settles it, and presses Start on a pgcAppDemo page picked by
// one of the page constants. Answers come either from demo keypads or from emitting the SDK
// objects' OnKeyStatus signals directly. The checks read sgVoteValue row by row (row 0 holds the
// value headers, later rows the counts), sgKeyPadValue with one row per keypad, lblHasSignNum and
// the bar chart. frmMain and frmKeypadResponse are reached as globals, and every test calls
// create() before touching them.
constexpr int kChoicePage = 3;
constexpr int kVotePage = 16;
constexpr int kBatchVotePage = 19;

// A cell with no item reads as an empty string, so rows of unfilled cells compare equal to lists
// of empty strings.
QStringList row(const QTableWidget *grid, int r)
{
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QTableWidgetItem *item = grid->item(r, c);
        out.append(item ? item->text() : QString());
    }
    return out;
}

void showStatistics()
{
    // QVERIFY in a void helper only returns from the helper, so a failure here is recorded but the
    // calling test keeps running.
    AppFixture::click(frmMain->btnCountData);
    QVERIFY(QTest::qWaitForWindowExposed(frmKeypadResponse));
}

void start(int page)
{
    // The page index only chooses among pgcAppDemo's pages, so the demo tab is made current before
    // Start is pressed.
    frmMain->pgcMain->setCurrentWidget(frmMain->tsAppDemo);
    frmMain->pgcAppDemo->setCurrentIndex(page);
    AppFixture::click(frmMain->btnStart);
}

// The chart's bars as drawn now: category -> height, per bar set (it is
// redrawn from a timer: compare with QTRY_COMPARE).
QMap<QString, QList<int>> chartBars()
{
    QChart *chart = frmKeypadResponse->chartResponses->chart();
    auto *series = qobject_cast<QBarSeries *>(chart->series().value(0));
    auto *axis = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
    QMap<QString, QList<int>> out;
    // The chart may not have a series or axis yet; an empty map lets QTRY_COMPARE retry instead of
    // dereferencing null.
    if (!series || !axis)
        return out;
    const QStringList categories = axis->categories();
    // For category i, each bar set adds its i-th value. A single-set chart therefore maps each
    // category to one height, while a batch vote with sets for values 1, 2 and 3 maps item 1 to
    // {0, 1, 1}.
    for (int i = 0; i < categories.size(); ++i) {
        for (QBarSet *set : series->barSets())
            out[categories[i]].append(int(set->at(i)));
    }
    return out;
}

} // namespace

class TestResponseCounts : public QObject {
    Q_OBJECT
private slots:
    void demoVoteFillsCountsAndChart();
    void countsFollowChangedAnswers();
    void batchVoteCountsPerItem();
    void startEmptiesTheCellsOfTheActivityBefore();
    void keyScopeTakenOnEnter();
    void csvExport();
    void csvUnwritablePath();
};

void TestResponseCounts::demoVoteFillsCountsAndChart()
{
    AppFixture app;
    app.create();
    app.settle();
    // Demo keypads 1 to 8 vote on their own, so the expected counts are rebuilt from the log
    // rather than fixed.
    demoMode(QStringLiteral("1-8"));
    showStatistics();
    auto *vote = frmMain->findChild<TVotePage *>(QStringLiteral("tsVote"));
    AppFixture::choose(vote->cbbVoteMode, 0); // three keys: for, against, abstain
    start(kVotePage);
    app.settle(1000);

    // The demo keypads' votes as the log reports them.
    static const QRegularExpression re(QStringLiteral("^Vote_KeyStatus:BaseTag=1,KeyID=\\d+,KeyValue=([123])$"));
    QList<int> tally{0, 0, 0};
    // Each matching log line adds one to the slot for its key value, so KeyValue=2 increments
    // tally[1].
    for (const QString &line : app.logTexts()) {
        if (const auto m = re.match(line); m.hasMatch())
            ++tally[m.captured(1).toInt() - 1];
    }
    // One vote per keypad in 1-8: a missing or repeated log line fails here before the grid is
    // compared.
    QCOMPARE(tally[0] + tally[1] + tally[2], 8);
    const QTableWidget *grid = frmKeypadResponse->sgVoteValue;
    QCOMPARE(row(grid, 0), (QStringList{"", "赞成", "反对", "弃权"}));
    QCOMPARE(row(grid, 1), (QStringList{"合计", QString::number(tally[0]), QString::number(tally[1]), QString::number(tally[2])}));
    QVERIFY(frmKeypadResponse->lblHasSignNum->isVisible());
    QCOMPARE(frmKeypadResponse->lblHasSignNum->text(), QStringLiteral("8"));
    QTRY_COMPARE(chartBars(), (QMap<QString, QList<int>>{{"赞成", {tally[0]}}, {"反对", {tally[1]}}, {"弃权", {tally[2]}}}));
}

void TestResponseCounts::countsFollowChangedAnswers()
{
    AppFixture app;
    app.create();
    app.settle();
    showStatistics();
    start(kChoicePage);
    sdk::Choices *c = frmMain->choices;
    emit c->OnKeyStatus(QStringLiteral("1"), 1, QStringLiteral("B"), 1.0);
    emit c->OnKeyStatus(QStringLiteral("1"), 2, QStringLiteral("A"), 1.1);
    emit c->OnKeyStatus(QStringLiteral("1"), 3, QStringLiteral("B"), 1.2);
    emit c->OnKeyStatus(QStringLiteral("1"), 12, QStringLiteral("10"), 1.3); // outside the key scope: counted as listed
    emit c->OnKeyStatus(QStringLiteral("1"), 4, QString(), 1.4);              // nothing chosen: not counted
    emit c->OnKeyStatus(QStringLiteral("1"), 1, QStringLiteral("AC"), 2.0);   // keypad 1 changes its answer
    const QTableWidget *grid = frmKeypadResponse->sgVoteValue;
    // One column per value: numbers in numeric order, then texts.
    QCOMPARE(row(grid, 0), (QStringList{"", "10", "A", "AC", "B"}));
    // Only each keypad's latest answer counts. Keypad 1 moved from B to AC, so B keeps only keypad
    // 3, and every value counts 1. Keypad 4's empty answer adds no column.
    QCOMPARE(row(grid, 1), (QStringList{"合计", "1", "1", "1", "1"}));
    // Keypads 1, 2, 3 and 12 have answered; keypad 4's empty answer is left out.
    QCOMPARE(frmKeypadResponse->lblHasSignNum->text(), QStringLiteral("4"));
    QTRY_COMPARE(chartBars(), (QMap<QString, QList<int>>{{"10", {1}}, {"A", {1}}, {"AC", {1}}, {"B", {1}}}));

    // The clear button empties what is shown; the next answer shows every count again.
    AppFixture::click(frmKeypadResponse->btnClearRespones);
    // Clearing blanks the count cells rather than writing zeros, while the columns stay.
    QCOMPARE(row(grid, 1), (QStringList{"合计", "", "", "", ""}));
    QTRY_COMPARE(chartBars(), (QMap<QString, QList<int>>{{"10", {0}}, {"A", {0}}, {"AC", {0}}, {"B", {0}}}));
    emit c->OnKeyStatus(QStringLiteral("1"), 2, QStringLiteral("B"), 3.0);
    // Counts are recomputed from every stored answer, not from the moment of clearing. Keypad 2
    // moves from A to B, which gives 10=1, A=0, AC=1 and B=2 (keypads 2 and 3).
    QCOMPARE(row(grid, 1), (QStringList{"合计", "1", "0", "1", "2"}));
}

void TestResponseCounts::batchVoteCountsPerItem()
{
    // ItemNum=2 gives two items, hence a header row plus one count row per item.
    AppFixture app("[Main]\r\nItemNum=2\r\n");
    app.create();
    app.settle();
    start(kBatchVotePage);
    sdk::BatchVote *b = frmMain->BatchVote;
    emit b->OnKeyStatus(QStringLiteral("1"), 1, 1, QStringLiteral("1=1,2=3"));
    emit b->OnKeyStatus(QStringLiteral("1"), 2, 1, QStringLiteral("1=2,2=3"));
    emit b->OnKeyStatus(QStringLiteral("1"), 1, 1, QStringLiteral("1=3,9=1,x")); // item 9 and "x" are not items
    const QTableWidget *grid = frmKeypadResponse->sgVoteValue;
    // Keypad 1's second submission changes item 1 from 1 to 3 but does not name item 2. Its
    // earlier 3 there still stands, so item 2 has two votes for 3.
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(row(grid, 0), (QStringList{"", "1", "2", "3"}));
    QCOMPARE(row(grid, 1), (QStringList{"题目1", "0", "1", "1"}));
    QCOMPARE(row(grid, 2), (QStringList{"题目2", "0", "0", "2"}));
    // Two keypads have answered, whatever the number of submissions.
    QCOMPARE(frmKeypadResponse->lblHasSignNum->text(), QStringLiteral("2"));
    // One group of bars per item, one bar per value.
    QTRY_COMPARE(chartBars(), (QMap<QString, QList<int>>{{"题目1", {0, 1, 1}}, {"题目2", {0, 0, 2}}}));
}

void TestResponseCounts::startEmptiesTheCellsOfTheActivityBefore()
{
    AppFixture app;
    app.create();
    app.settle();
    start(kChoicePage);
    emit frmMain->choices->OnKeyStatus(QStringLiteral("1"), 2, QStringLiteral("A"), 1.5);
    emit frmMain->choices->OnKeyStatus(QStringLiteral("1"), 3, QStringLiteral("B"), 2.5);
    const QTableWidget *keypads = frmKeypadResponse->sgKeyPadValue;
    // Row r holds keypad r, with its number, answer and time.
    QCOMPARE(row(keypads, 2), (QStringList{"2", "A", "1.5"}));

    // A vote starts: the choice's answers no longer stand beside it.
    start(kVotePage);
    // Row 0 is the header; every keypad row keeps its number, but its answer and time are blank.
    for (int r = 1; r < keypads->rowCount(); ++r)
        QCOMPARE(row(keypads, r), (QStringList{QString::number(r), "", ""}));
    // Every count cell after the row label is empty, whatever the column count.
    QCOMPARE(row(frmKeypadResponse->sgVoteValue, 1).mid(1), QStringList(row(frmKeypadResponse->sgVoteValue, 1).size() - 1, QString()));
    emit frmMain->Vote->OnKeyStatus(QStringLiteral("1"), 3, QStringLiteral("2"));
    QCOMPARE(row(keypads, 3), (QStringList{"3", "2", ""}));
    QCOMPARE(row(keypads, 2), (QStringList{"2", "", ""}));
    // The vote list holds only the vote's answer as "keypad,value"; the choice's answers from
    // keypads 2 and 3 are gone.
    QCOMPARE(frmKeypadResponse->VoteList(), QStringList{"3,2"});
}

void TestResponseCounts::keyScopeTakenOnEnter()
{
    AppFixture app;
    app.create();
    app.settle();
    start(kChoicePage);
    emit frmMain->choices->OnKeyStatus(QStringLiteral("1"), 2, QStringLiteral("A"), 1.5);
    showStatistics();
    QLineEdit *scope = frmKeypadResponse->edtKeyScope;
    AppFixture::click(scope);
    // Ctrl+A selects the current scope so that the typed text replaces it instead of being
    // appended.
    AppFixture::key(scope, Qt::Key_A, Qt::ControlModifier);
    AppFixture::type(scope, QStringLiteral("1-5"));
    // Header plus ten keypads under the previous scope: typing alone does not apply the new one.
    QCOMPARE(frmKeypadResponse->sgKeyPadValue->rowCount(), 11); // not before Enter
    AppFixture::key(scope, Qt::Key_Return);
    QCOMPARE(frmKeypadResponse->sgKeyPadValue->rowCount(), 6);
    // The applied scope is also written to System.ini under Main/KeyScope.
    QCOMPARE(IniFile(app.path(QStringLiteral("System.ini"))).readString(QStringLiteral("Main"), QStringLiteral("KeyScope")),
             QStringLiteral("1-5"));
    // The answers and their counts stay.
    QCOMPARE(row(frmKeypadResponse->sgKeyPadValue, 2), (QStringList{"2", "A", "1.5"}));
    QCOMPARE(row(frmKeypadResponse->sgVoteValue, 1), (QStringList{"合计", "1"}));
}

void TestResponseCounts::csvExport()
{
    // Scope 1-3 limits the keypad table to three rows.
    AppFixture app("[Main]\r\nKeyScope=1-3\r\n");
    app.create();
    app.settle();
    start(kChoicePage);
    sdk::Choices *c = frmMain->choices;
    emit c->OnKeyStatus(QStringLiteral("1"), 1, QStringLiteral("A"), 1.5);
    emit c->OnKeyStatus(QStringLiteral("1"), 2, QStringLiteral("AB"), 2.25);
    emit c->OnKeyStatus(QStringLiteral("1"), 3, QStringLiteral("A"), 3);
    // A raw entry for keypad 7, outside the scope, which appears only in the final key list
    // section.
    frmKeypadResponse->AddKeyValue(7, 1, QStringLiteral("1_2=90,3_4=\"x\""));

    const QString path = app.path(QStringLiteral("answers.csv"));
    QVERIFY(frmKeypadResponse->ExportCsv(path));
    // A UTF-8 byte order mark, then four CRLF sections separated by blank lines: keypads, counts,
    // latest answer per keypad, all key entries. The time 3 is written as 3. A field holding a
    // comma or quote is quoted with inner quotes doubled.
    QCOMPARE(app.readFile(QStringLiteral("answers.csv")),
             QByteArray("\xEF\xBB\xBF"
                        "键盘,键值,时间\r\n1,A,1.5\r\n2,AB,2.25\r\n3,A,3\r\n"
                        "\r\n"
                        ",A,AB\r\n合计,2,1\r\n"
                        "\r\n"
                        "表决列表（每个键盘的最新答案）\r\n键盘,键值\r\n1,A\r\n2,AB\r\n3,A\r\n"
                        "\r\n"
                        "按键列表（全部答案）\r\n键盘,提交,键值\r\n7,1,\"1_2=90,3_4=\"\"x\"\"\"\r\n"));
    // A successful export shows no message.
    QVERIFY(app.takeMessages().isEmpty());
}

void TestResponseCounts::csvUnwritablePath()
{
    AppFixture app;
    app.create();
    // The parent folders do not exist, so the file cannot be opened for writing.
    const QString missing = app.path(QStringLiteral("no/such/folder/answers.csv"));
    QVERIFY(!frmKeypadResponse->ExportCsv(missing));
    QVERIFY(!QFile::exists(missing));
    const QStringList messages = app.takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("无法写入 CSV 文件 %1：").arg(QDir::toNativeSeparators(missing))),
             qPrintable(messages[0]));
    // The message carries a reason after the path prefix, not just the prefix.
    QVERIFY(messages[0].size() > QStringLiteral("无法写入 CSV 文件 %1：").arg(QDir::toNativeSeparators(missing)).size());

    // A folder in the file's place: refused, the folder untouched.
    QDir().mkpath(app.path(QStringLiteral("taken.csv")));
    QVERIFY(!frmKeypadResponse->ExportCsv(app.path(QStringLiteral("taken.csv"))));
    QVERIFY(QFileInfo(app.path(QStringLiteral("taken.csv"))).isDir());
    // The refused export again yields exactly one message.
    QCOMPARE(app.takeMessages().size(), 1);
}

QTEST_MAIN(TestResponseCounts)
#include "tst_responsecounts.moc"
