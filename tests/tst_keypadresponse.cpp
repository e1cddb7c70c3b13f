// The response statistics window: grid layouts, the answer lists, batch and
// multiple-assessment values, clearing, failures of the settings file and of
// the key scope, and the language texts.
#include "support/AppFixture.h"

#include "activities/uFKeypadResponse.h"
#include "app/Controls.h"
#include "app/IniFile.h"

#include <QDir>
#include <QLocale>
#include <QTableWidget>

namespace {

// Written as Language/Chinese.ini, the pack the window starts with; English words keep the checks
// readable. lblSelectKey has no entry, so that label keeps the form's own text, and only this pack
// carries the two error messages the tests expect.
const QByteArray ChinesePack = "[TLabel]\r\nlblKeyScope.Caption=Range\r\n"
                               "[TButton]\r\nbtnClearRespones.Caption=Clear\r\n"
                               "[Message]\r\n"
                               "CaptionResponse=Responses\r\nMsgKeypad=Keypad\r\nMsgValue=Value\r\n"
                               "MsgTime=Time\r\nMsgItem=Item\r\nMsgSubmit=Submit\r\nMsgObject=Object\r\n"
                               "MsgAgree=Agree\r\nMsgOppose=Oppose\r\nMsgAbstain=Abstain\r\nMsgTotal=Total\r\n"
                               "MsgReadFileError=Cannot use System.ini\r\nMsgGridTooLarge=Grid too large\r\n";
// Written as Language/English.ini for the language switch. It has no [TButton] section and no
// error messages, so after a switch the clear button keeps the text it already had.
const QByteArray EnglishPack = "[TLabel]\r\nlblKeyScope.Caption=Keypads\r\n"
                               "[Message]\r\n"
                               "CaptionResponse=Answers\r\nMsgKeypad=Pad\r\nMsgValue=Val\r\nMsgTime=Secs\r\n"
                               "MsgItem=Q\r\nMsgSubmit=Sent\r\nMsgObject=Obj\r\nMsgAgree=Yes\r\n"
                               "MsgOppose=No\r\nMsgAbstain=Pass\r\nMsgTotal=Sum\r\n";

// The program folder of one test with our own packs, and the windows in it.
class StatsApp : public AppFixture {
public:
    // The packs are written before create() so the windows read them while being built. The
    // optional argument becomes the System.ini contents.
    explicit StatsApp(const char *systemIni = nullptr) : AppFixture(systemIni, false)
    {
        writeFile(QStringLiteral("Language/Chinese.ini"), ChinesePack);
        writeFile(QStringLiteral("Language/English.ini"), EnglishPack);
        create(false);
        w = frmKeypadResponse;
        // Drops whatever messages creation raised, so each test's takeMessages() sees only its
        // own.
        takeMessages();
    }
    // FormatStringGrid reads the key scope from the edit, so the text must be set before the call.
    void layout(const QString &scope, TSDKAppType type)
    {
        w->edtKeyScope->setText(scope);
        w->FormatStringGrid(type);
    }
    QString savedKeyScope() const
    {
        // Reads the file from disk again, so it shows what FormatStringGrid wrote rather than the
        // edit's text.
        return IniFile(path(QStringLiteral("System.ini"))).readString(QStringLiteral("Main"), QStringLiteral("KeyScope"));
    }
    TfrmKeypadResponse *w = nullptr;
};

// Cell (column c, row r), as the grid's fixed header row and column count.
QString cell(const QTableWidget *grid, int column, int row)
{
    // QTableWidget takes the row first, the helpers the column first. A cell never set has no item
    // and reads as an empty string, so untouched cells compare equal to "".
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Includes the header row at index 0.
QStringList column(const QTableWidget *grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out.append(cell(grid, c, r));
    return out;
}

QStringList row(const QTableWidget *grid, int r)
{
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c)
        out.append(cell(grid, c, r));
    return out;
}

// Every cell, row by row: compares whole grids before and after.
QStringList snapshot(const QTableWidget *grid)
{
    // The size comes first as rows, "x", columns, e.g. "4x6", so a grid that only changed size
    // still differs.
    QStringList out{QString::number(grid->rowCount()) + u'x' + QString::number(grid->columnCount())};
    for (int r = 0; r < grid->rowCount(); ++r)
        out += row(grid, r);
    return out;
}

// Both ends are included. A from greater than to gives an empty list, as numbered(QString(), 1, 0)
// does for a zero scope.
QStringList numbered(const QString &prefix, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out.append(prefix + QString::number(i));
    return out;
}

} // namespace

// Needed so TSDKAppType can be a QTest data column.
Q_DECLARE_METATYPE(TSDKAppType)

class TestKeypadResponse : public QObject {
    Q_OBJECT
private slots:
    void windowAtCreation();
    void creationTakesSettings();
    void keyScopeGivesRows_data();
    void keyScopeGivesRows();
    void answersOutsideTheGridOnlyEnterTheVoteList();
    void voteListKeepsLatestValuePerKeypad();
    void keyTimeCell();
    void voteAfterBatchVote();
    void batchPiecesLandUnderTheirHeaders();
    void multipleAssessment();
    void laterEntriesOverwriteEarlierOnes();
    void clearThenSelectionRestores();
    void layoutChangesSelectorSilently();
    void clearValueListLeavesGrid();
    void tooLargeGridRefused_data();
    void tooLargeGridRefused();
    void largestGridAccepted();
    void keyScopeWithoutNumber_data();
    void keyScopeWithoutNumber();
    void unusableSettingsFile();
    void languageSwitchReappliesHeaders();
};

void TestKeypadResponse::windowAtCreation()
{
    StatsApp app;
    TfrmKeypadResponse *w = app.w;
    QCOMPARE(w->objectName(), QStringLiteral("frmKeypadResponse"));
    // Each widget is looked up by object name, the name the language packs use as their key.
    for (const char *name : {"pnlCenter", "lblKeyScope", "edtKeyScope", "btnClearRespones", "lblSelectKey",
                             "speSelectKey", "pnlBottom", "sgKeyPadValue", "pnlRight", "sgVoteValue",
                             "lblResponseNumber", "lblHasSignNum"})
        QVERIFY2(w->findChild<QWidget *>(QLatin1String(name)), name);

    QCOMPARE(w->windowTitle(), QStringLiteral("Responses"));
    QCOMPARE(w->lblKeyScope->text(), QStringLiteral("Range"));
    QCOMPARE(w->btnClearRespones->text(), QStringLiteral("Clear"));
    QCOMPARE(w->lblSelectKey->text(), QStringLiteral("选择键盘")); // not in the pack: form default
    // The default scope 1-10 gives ten keypad rows under one header row, hence eleven rows and a
    // selector maximum of 10.
    QCOMPARE(w->edtKeyScope->text(), QStringLiteral("1-10"));
    QCOMPARE(w->speSelectKey->minimum(), 1);
    QCOMPARE(w->speSelectKey->maximum(), 10);
    QCOMPARE(w->speSelectKey->value(), 1);

    QCOMPARE(w->sgKeyPadValue->columnCount(), 3);
    QCOMPARE(w->sgKeyPadValue->rowCount(), 11);
    QCOMPARE(column(w->sgKeyPadValue, 0), QStringList{"Keypad"} + numbered(QString(), 1, 10));
    QCOMPARE(row(w->sgKeyPadValue, 0), (QStringList{"Keypad", "Value", "Time"}));
    // The vote grid has one header row and one total row, a label column and three vote columns.
    QCOMPARE(w->sgVoteValue->columnCount(), 4);
    QCOMPARE(w->sgVoteValue->rowCount(), 2);
    QCOMPARE(row(w->sgVoteValue, 0), (QStringList{"", "Agree", "Oppose", "Abstain"}));
    QCOMPARE(cell(w->sgVoteValue, 0, 1), QStringLiteral("Total"));
    QVERIFY(w->lblResponseNumber->isHidden());
    QVERIFY(w->lblHasSignNum->isHidden());
    // Both lists start empty, which later tests rely on when they count.
    QVERIFY(w->KeyList().isEmpty());
    QVERIFY(w->VoteList().isEmpty());
}

void TestKeypadResponse::creationTakesSettings()
{
    // The saved key scope returns to the edit; the grid keeps its first size
    // until a start lays it out. The counts are those read at creation.
    StatsApp app("[Main]\r\nKeyScope=3-7\r\nItemNum=2\r\n");
    QCOMPARE(app.w->edtKeyScope->text(), QStringLiteral("3-7"));
    QCOMPARE(app.w->sgKeyPadValue->rowCount(), 11);
    app.w->FormatStringGrid(satBatchVote);
    QCOMPARE(row(app.w->sgKeyPadValue, 0), (QStringList{"Keypad", "Item1", "Item2", "Submit"}));
    // Only the last number of 3-7 counts: seven keypads plus the header give eight rows.
    QCOMPARE(app.w->sgKeyPadValue->rowCount(), 8);
}

void TestKeypadResponse::keyScopeGivesRows_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<int>("rows");
    // Rows follow the last number in the scope. Blanks are trimmed, and an empty piece after a
    // trailing separator is passed over. A scope of 0 leaves only the header.
    QTest::newRow("1-10") << "1-10" << 10;
    QTest::newRow("first number does not matter") << "5-8" << 8;
    QTest::newRow("blanks") << " 2 - 6 " << 6;
    QTest::newRow("trailing separator") << "1-4-" << 4;
    QTest::newRow("single number") << "3" << 3;
    QTest::newRow("zero") << "0" << 0;
}

void TestKeypadResponse::keyScopeGivesRows()
{
    QFETCH(QString, scope);
    QFETCH(int, rows);
    StatsApp app;
    app.layout(scope, satVote);
    QVERIFY(app.takeMessages().isEmpty());
    QCOMPARE(app.w->sgKeyPadValue->rowCount(), rows + 1);
    QCOMPARE(column(app.w->sgKeyPadValue, 0), QStringList{"Keypad"} + numbered(QString(), 1, rows));
    // The selector maximum never drops below 1, so the zero scope still allows 1.
    QCOMPARE(app.w->speSelectKey->maximum(), std::max(rows, 1));
    // A vote layout has one row per keypad, so there is nothing to select.
    QVERIFY(!app.w->speSelectKey->isEnabled());
    QCOMPARE(app.savedKeyScope(), scope); // as typed, blanks included
}

void TestKeypadResponse::answersOutsideTheGridOnlyEnterTheVoteList()
{
    StatsApp app;
    app.layout(QStringLiteral("1-10"), satVote);
    const QStringList before = snapshot(app.w->sgKeyPadValue);
    // Keypad 11 lies outside 1-10 and -1 lies below it. The grid setters ignore both, while
    // AddVoteValue still records 11.
    app.w->AddVoteValue(11, QStringLiteral("A"));
    app.w->SetKeyValue(11, QStringLiteral("A"), 2.0);
    app.w->SetKeyValue(-1, QStringLiteral("A"), 2.0);
    app.w->SetBatchValue(11, 1, QStringLiteral("1=A"));
    QCOMPARE(snapshot(app.w->sgKeyPadValue), before);
    QCOMPARE(app.w->VoteList(), QStringList{"11,A"});

    // Row 10 is the last data row, so the upper bound itself is accepted.
    app.w->SetKeyValue(10, QStringLiteral("B"), 0);
    QCOMPARE(cell(app.w->sgKeyPadValue, 1, 10), QStringLiteral("B"));
}

void TestKeypadResponse::voteListKeepsLatestValuePerKeypad()
{
    StatsApp app;
    TfrmKeypadResponse *w = app.w;
    // VoteList entries read "keypad,value". A keypad given again moves to the end with its new
    // value, hence 5 before 3.
    w->AddVoteValue(3, QStringLiteral("A"));
    w->AddVoteValue(5, QStringLiteral("C"));
    w->AddVoteValue(3, QStringLiteral("B"));
    QCOMPARE(w->VoteList(), (QStringList{"5,C", "3,B"}));

    // Empty values (also blanks and commas only) are not counted; a keypad
    // counts by its latest value only.
    w->AddVoteValue(4, QString());
    // So far keypads 3, 5 and 7 are counted. Keypad 4 is empty and 6 holds only a blank and a
    // comma, while "1,2" has characters besides these.
    w->AddVoteValue(6, QStringLiteral(" , "));
    w->AddVoteValue(7, QStringLiteral("1,2"));
    w->CountSignNum();
    QCOMPARE(w->lblHasSignNum->text(), QStringLiteral("3"));
    // After this step keypads 3, 4 and 7 are counted and 5 no longer is, so the count stays at 3
    // though four keypads changed.
    w->AddVoteValue(5, QString());
    w->AddVoteValue(4, QStringLiteral("D"));
    w->AddVoteValue(7, QStringLiteral("E"));
    w->CountSignNum();
    QCOMPARE(w->lblHasSignNum->text(), QStringLiteral("3"));
    // Each re-added keypad moved to the end, which gives this order; the stored values keep their
    // blanks.
    QCOMPARE(w->VoteList(), (QStringList{"3,B", "6, , ", "5,", "4,D", "7,E"}));

    w->ClearValueList();
    w->CountSignNum();
    QCOMPARE(w->lblHasSignNum->text(), QStringLiteral("0"));
    // After ClearValueList a keypad starts a fresh list entry.
    w->AddVoteValue(3, QStringLiteral("F"));
    QCOMPARE(w->VoteList(), QStringList{"3,F"});
}

void TestKeypadResponse::keyTimeCell()
{
    StatsApp app;
    TfrmKeypadResponse *w = app.w;
    // The time cell uses the system locale's decimal separator, so the expected 1.5 is built from
    // that character rather than a fixed point.
    const QString point = QLocale::system().decimalPoint();
    w->SetKeyValue(2, QStringLiteral("A"), 1.5);
    QCOMPARE(row(w->sgKeyPadValue, 2), (QStringList{"2", "A", "1" + point + "5"}));
    // A time of zero or below keeps the time already shown, while the value is still replaced.
    w->SetKeyValue(2, QStringLiteral("B"), 0);
    QCOMPARE(row(w->sgKeyPadValue, 2), (QStringList{"2", "B", "1" + point + "5"}));
    w->SetKeyValue(2, QStringLiteral("C"), -3);
    QCOMPARE(row(w->sgKeyPadValue, 2), (QStringList{"2", "C", "1" + point + "5"}));
    // An empty value is written as such, blanking the value cell, and a positive time replaces 1.5
    // with 3.
    w->SetKeyValue(2, QString(), 3);
    QCOMPARE(row(w->sgKeyPadValue, 2), (QStringList{"2", "", "3"}));
}

void TestKeypadResponse::voteAfterBatchVote()
{
    StatsApp app("[Main]\r\nItemNum=3\r\n");
    TfrmKeypadResponse *w = app.w;
    app.layout(QStringLiteral("1-10"), satBatchVote);
    // ItemNum=3 gives three item columns between the keypad column and the submit column.
    QCOMPARE(row(w->sgKeyPadValue, 0), (QStringList{"Keypad", "Item1", "Item2", "Item3", "Submit"}));
    QVERIFY(w->speSelectKey->isEnabled());
    // The second argument, 1, is what appears under Submit.
    w->SetBatchValue(2, 1, QStringLiteral("1=A,2=B,3=C"));
    QCOMPARE(row(w->sgKeyPadValue, 2), (QStringList{"2", "A", "B", "C", "1"}));

    // Back to a vote layout: the grid drops to three columns, and the old Item1 and Item2 cells
    // stay where they are, now under Value and Time.
    app.layout(QStringLiteral("1-10"), satVote);
    QCOMPARE(w->sgKeyPadValue->columnCount(), 3);
    QCOMPARE(row(w->sgKeyPadValue, 0), (QStringList{"Keypad", "Value", "Time"}));
    QCOMPARE(row(w->sgKeyPadValue, 2), (QStringList{"2", "A", "B"}));
    QVERIFY(!w->speSelectKey->isEnabled());

    // Growing back does not bring back what the smaller grid dropped.
    app.layout(QStringLiteral("1-10"), satBatchScore);
    // The batch-score layout regains five columns, but the cells cut off before come back empty.
    QCOMPARE(row(w->sgKeyPadValue, 2), (QStringList{"2", "A", "B", "", ""}));
}

void TestKeypadResponse::batchPiecesLandUnderTheirHeaders()
{
    StatsApp app("[Main]\r\nItemNum=3\r\n");
    TfrmKeypadResponse *w = app.w;
    app.layout(QStringLiteral("1-5"), satBatchEvaluation);
    // Malformed pieces, item 0 and items beyond the grid are skipped; the rest applies.
    w->SetBatchValue(4, 2, QStringLiteral("1=X,bad,2=,x=3,9=Z,0=Q,1_1=P,3=W=V, 2 = Y ,,3=W"));
    // Trace: 1=X fills item 1. 2= leaves item 2 empty, then " 2 = Y ", once trimmed, sets Y. 3=W
    // sets item 3. The pieces bad, x=3, 9=Z, 0=Q and 1_1=P, and the empty piece, change nothing.
    // Submit shows 2.
    QCOMPARE(row(w->sgKeyPadValue, 4), (QStringList{"4", "X", "Y", "W", "2"}));
    QCOMPARE(row(w->sgKeyPadValue, 0), (QStringList{"Keypad", "Item1", "Item2", "Item3", "Submit"}));
    // Later events are handled as usual; an empty value clears its item.
    w->SetBatchValue(5, 0, QStringLiteral("3=K"));
    // Keypad 5 had nothing before, so items 1 and 2 stay empty and Submit shows 0.
    QCOMPARE(row(w->sgKeyPadValue, 5), (QStringList{"5", "", "", "K", "0"}));
    // 3= clears item 3 while Submit takes the new 1.
    w->SetBatchValue(5, 1, QStringLiteral("3="));
    QCOMPARE(row(w->sgKeyPadValue, 5), (QStringList{"5", "", "", "", "1"}));

    // A scoring batch in the value layout: item 1 under the value header,
    // no submit value over the time column, other items dropped.
    app.layout(QStringLiteral("1-5"), satScore);
    w->SetBatchValue(3, 1, QStringLiteral("1=88,2=70"));
    QCOMPARE(row(w->sgKeyPadValue, 3), (QStringList{"3", "88", ""}));
}

void TestKeypadResponse::multipleAssessment()
{
    StatsApp app("[Main]\r\nItemNum=3\r\nRuleNum=4\r\n");
    TfrmKeypadResponse *w = app.w;
    app.layout(QStringLiteral("1-10"), satMultipleAssess);
    // In this layout rows are objects, not keypads. ItemNum=3 gives three object rows and
    // RuleNum=4 gives four item columns, plus Submit.
    QCOMPARE(w->sgKeyPadValue->rowCount(), 4);
    QCOMPARE(w->sgKeyPadValue->columnCount(), 6);
    QCOMPARE(column(w->sgKeyPadValue, 0), (QStringList{"Keypad", "Object1", "Object2", "Object3"}));
    QCOMPARE(row(w->sgKeyPadValue, 0), (QStringList{"Keypad", "Item1", "Item2", "Item3", "Item4", "Submit"}));
    QVERIFY(w->speSelectKey->isEnabled());
    // The selector still spans the key scope 1-10 and picks which keypad's answers fill the grid.
    QCOMPARE(w->speSelectKey->maximum(), 10);

    w->speSelectKey->setValue(7);
    // Each piece is object_item=value: 1_2=90 goes to object 1, item 2, and 3_4=75 goes to object
    // 3, item 4.
    w->AddKeyValue(7, 1, QStringLiteral("1_2=90,3_4=75"));
    w->AddKeyValue(8, 4, QStringLiteral("1_1=10"));
    // Shows only the selected keypad, 7. Keypad 8's entry stays in KeyList without reaching the
    // grid.
    w->speSelectKeyChange();
    QCOMPARE(w->KeyList(), (QStringList{"7,1,1_2=90,3_4=75", "8,4,1_1=10"}));
    QCOMPARE(row(w->sgKeyPadValue, 1), (QStringList{"Object1", "", "90", "", "", "1"}));
    // Every object row gets the submit value, even one with no piece of its own.
    QCOMPARE(row(w->sgKeyPadValue, 2), (QStringList{"Object2", "", "", "", "", "1"}));
    QCOMPARE(row(w->sgKeyPadValue, 3), (QStringList{"Object3", "", "", "", "75", "1"}));
}

void TestKeypadResponse::laterEntriesOverwriteEarlierOnes()
{
    StatsApp app("[Main]\r\nItemNum=3\r\nRuleNum=4\r\n");
    TfrmKeypadResponse *w = app.w;
    app.layout(QStringLiteral("1-10"), satMultipleAssess);
    // Three entries for keypad 7, each later one filling over the earlier ones.
    w->AddKeyValue(7, 1, QStringLiteral("1_2=90,2_5=X,2_1=keep"));
    w->AddKeyValue(7, 2, QStringLiteral("1_2=80,3_1=Y"));
    // Of these pieces only 2_5=Z and 2_3=ok land. Junk and 1_x=5 are malformed, and object 4, item
    // 9 and object 0 lie outside the grid. 1_3=ok=no leaves item 3 of object 1 empty.
    w->AddKeyValue(7, 3, QStringLiteral("2_5=Z, junk ,1_x=5,4_1=out,1_9=out,0_1=hdr,1_3=ok=no,2_3=ok"));
    w->SetMultipleValue(7);
    // The last column takes the last submit value, then that entry's own pieces.
    QCOMPARE(row(w->sgKeyPadValue, 0), (QStringList{"Keypad", "Item1", "Item2", "Item3", "Item4", "Submit"}));
    // Object 1, item 2 holds 90 from the first entry, then 80 from the second.
    QCOMPARE(row(w->sgKeyPadValue, 1), (QStringList{"Object1", "", "80", "", "", "3"}));
    // keep stays from the first entry. That entry's 2_5=X was covered by the submit value 3, and
    // entry three's 2_5=Z then covered that.
    QCOMPARE(row(w->sgKeyPadValue, 2), (QStringList{"Object2", "keep", "", "ok", "", "Z"}));
    QCOMPARE(row(w->sgKeyPadValue, 3), (QStringList{"Object3", "Y", "", "", "", "3"}));

    // A keypad without entries writes nothing.
    const QStringList before = snapshot(w->sgKeyPadValue);
    // Keypad 9 has no KeyList entry.
    w->SetMultipleValue(9);
    QCOMPARE(snapshot(w->sgKeyPadValue), before);
}

void TestKeypadResponse::clearThenSelectionRestores()
{
    StatsApp app("[Main]\r\nItemNum=3\r\nRuleNum=4\r\n");
    TfrmKeypadResponse *w = app.w;
    app.layout(QStringLiteral("1-10"), satMultipleAssess);
    w->AddKeyValue(7, 1, QStringLiteral("1_2=90,3_4=75"));
    w->speSelectKey->setValue(7);
    // The grid as shown for keypad 7, kept to compare after the round trip below.
    const QStringList shown = snapshot(w->sgKeyPadValue);
    QCOMPARE(cell(w->sgKeyPadValue, 2, 1), QStringLiteral("90"));

    // A number in the agree cell of the total row, so the clear has something to remove in the
    // vote grid.
    w->sgVoteValue->setItem(1, 2, new QTableWidgetItem(QStringLiteral("5")));
    w->CountSignNum();
    // The button empties every data cell of both grids but keeps the headers, and it leaves the
    // sign count label empty rather than "0".
    w->btnClearRespones->click();
    QCOMPARE(snapshot(w->sgKeyPadValue),
             (QStringList{"4x6", "Keypad", "Item1", "Item2", "Item3", "Item4", "Submit"}
              + QStringList{"Object1", "", "", "", "", ""} + QStringList{"Object2", "", "", "", "", ""}
              + QStringList{"Object3", "", "", "", "", ""}));
    QCOMPARE(row(w->sgVoteValue, 1), (QStringList{"Total", "", "", ""}));
    QCOMPARE(row(w->sgVoteValue, 0), (QStringList{"", "Agree", "Oppose", "Abstain"}));
    QCOMPARE(w->lblHasSignNum->text(), QString());
    // The stored answers survive the clear, which is what lets the selector bring them back.
    QCOMPARE(w->KeyList().size(), 1);

    // Another keypad shows nothing; coming back shows its answers again.
    w->speSelectKey->setValue(8);
    // Setting the selector runs its change handler, which clears the cells and shows keypad 8's
    // answers, of which there are none.
    QCOMPARE(cell(w->sgKeyPadValue, 2, 1), QString());
    QCOMPARE(cell(w->sgKeyPadValue, 5, 1), QString());
    // Back on keypad 7, the grid is rebuilt from KeyList and matches the picture taken before the
    // clear.
    w->speSelectKey->setValue(7);
    QCOMPARE(snapshot(w->sgKeyPadValue), shown);
}

void TestKeypadResponse::layoutChangesSelectorSilently()
{
    StatsApp app("[Main]\r\nItemNum=2\r\n");
    TfrmKeypadResponse *w = app.w;
    w->speSelectKey->setValue(10);
    w->SetKeyValue(1, QStringLiteral("A"), 0);
    app.layout(QStringLiteral("1-5"), satBatchVote);
    QCOMPARE(w->speSelectKey->maximum(), 5);
    // The new maximum of 5 pulls the value of 10 down to 5.
    QCOMPARE(w->speSelectKey->value(), 5);
    // The change handler would have cleared the data cells.
    QCOMPARE(cell(w->sgKeyPadValue, 1, 1), QStringLiteral("A"));
}

void TestKeypadResponse::clearValueListLeavesGrid()
{
    StatsApp app;
    TfrmKeypadResponse *w = app.w;
    w->SetKeyValue(1, QStringLiteral("A"), 1);
    w->AddVoteValue(1, QStringLiteral("A"));
    w->AddKeyValue(1, 1, QStringLiteral("1_1=A"));
    const QStringList before = snapshot(w->sgKeyPadValue);
    // ClearValueList empties both lists but leaves the grid as it is.
    w->ClearValueList();
    QVERIFY(w->VoteList().isEmpty());
    QVERIFY(w->KeyList().isEmpty());
    QCOMPARE(snapshot(w->sgKeyPadValue), before);
    // With the list empty, SetMultipleValue finds nothing for keypad 1 and leaves the grid alone.
    w->SetMultipleValue(1);
    QCOMPARE(snapshot(w->sgKeyPadValue), before);
}

void TestKeypadResponse::tooLargeGridRefused_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<TSDKAppType>("type");
    // There is one row per keypad plus the header, so 1-65536 needs 65537 rows, one more than
    // largestGridAccepted shows to be allowed.
    QTest::newRow("hundred million keypads") << QByteArray() << "1-99999999" << satVote;
    QTest::newRow("65536 keypads") << QByteArray() << "1-65536" << satChoices;
    // In the batch layouts the item count sets the columns, so a huge ItemNum is refused even with
    // ten keypads.
    QTest::newRow("batch items") << QByteArray("[Main]\nItemNum=65536\n") << "1-10" << satBatchVote;
    // In the assessment layout ItemNum sets the object rows and RuleNum sets the item columns.
    QTest::newRow("assessment objects") << QByteArray("[Main]\nItemNum=9000000\nRuleNum=2\n") << "1-10"
                                        << satMultipleAssess;
    QTest::newRow("assessment rules") << QByteArray("[Main]\nItemNum=2\nRuleNum=70000\n") << "1-10"
                                      << satMultipleAssess;
    // 60001 rows and 60002 columns each fit on their own; together they make too many cells.
    QTest::newRow("rows times items") << QByteArray("[Main]\nItemNum=60000\n") << "1-60000" << satBatchScore;
}

void TestKeypadResponse::tooLargeGridRefused()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, scope);
    QFETCH(TSDKAppType, type);
    // An empty data row passes no settings at all.
    StatsApp app(ini.isEmpty() ? nullptr : ini.constData());
    TfrmKeypadResponse *w = app.w;
    // A valid layout first, with one value, so the refused layout has something to leave
    // untouched.
    app.layout(QStringLiteral("1-10"), satVote);
    w->SetKeyValue(3, QStringLiteral("A"), 1);
    const QStringList before = snapshot(w->sgKeyPadValue);
    app.layout(scope, type);
    QCOMPARE(app.takeMessages(), QStringList{"Grid too large"});
    // The grid keeps its size and contents, and the selector keeps its maximum and disabled state.
    QCOMPARE(snapshot(w->sgKeyPadValue), before);
    QCOMPARE(w->speSelectKey->maximum(), 10);
    QVERIFY(!w->speSelectKey->isEnabled());
    // The scope is saved even though the layout is refused.
    QCOMPARE(app.savedKeyScope(), scope);
}

void TestKeypadResponse::largestGridAccepted()
{
    // Item counts do not limit a value/time layout.
    StatsApp app("[Main]\nItemNum=9000000\n");
    // 9000000 items would be refused in a batch layout; here they are ignored.
    TfrmKeypadResponse *w = app.w;
    app.layout(QStringLiteral("1-65535"), satVote);
    QVERIFY(app.takeMessages().isEmpty());
    // 65535 keypads and the header give 65536 rows, the largest count accepted.
    QCOMPARE(w->sgKeyPadValue->rowCount(), 65536);
    QCOMPARE(w->sgKeyPadValue->columnCount(), 3);
    QCOMPARE(cell(w->sgKeyPadValue, 0, 65535), QStringLiteral("65535"));
    w->SetKeyValue(65535, QStringLiteral("Z"), 0);
    QCOMPARE(cell(w->sgKeyPadValue, 1, 65535), QStringLiteral("Z"));
    w->btnClearRespones->click();
    // The clear reaches the last row too.
    QCOMPARE(cell(w->sgKeyPadValue, 1, 65535), QString());
}

void TestKeypadResponse::keyScopeWithoutNumber_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("message");
    // The text after the last separator must be a whole integer. "3,5" is one piece, a scope with
    // no number gives '', and 99999999999 does not fit in 32 bits.
    QTest::newRow("letters") << "1-x" << "'x' is not a valid integer value";
    QTest::newRow("comma") << "1-3,5" << "'3,5' is not a valid integer value";
    QTest::newRow("empty") << "" << "'' is not a valid integer value";
    QTest::newRow("separators only") << " - - " << "'' is not a valid integer value";
    QTest::newRow("beyond 32 bits") << "1-99999999999" << "'99999999999' is not a valid integer value";
}

void TestKeypadResponse::keyScopeWithoutNumber()
{
    QFETCH(QString, scope);
    QFETCH(QString, message);
    StatsApp app("[Main]\r\nItemNum=2\r\n");
    TfrmKeypadResponse *w = app.w;
    const QStringList before = snapshot(w->sgKeyPadValue);
    app.layout(scope, satBatchVote);
    // Exactly one message, with the offending text in quotes.
    QCOMPARE(app.takeMessages(), QStringList{message});
    // A failed parse changes neither the grid nor the selector's maximum of 10.
    QCOMPARE(snapshot(w->sgKeyPadValue), before);
    QCOMPARE(w->speSelectKey->maximum(), 10);
    QCOMPARE(app.savedKeyScope(), scope); // as typed, blanks included
}

void TestKeypadResponse::unusableSettingsFile()
{
    StatsApp app("[Main]\r\nItemNum=2\r\n");
    TfrmKeypadResponse *w = app.w;
    // A folder named System.ini leaves no settings file that can be used.
    QVERIFY(QFile::remove(app.path(QStringLiteral("System.ini"))));
    QVERIFY(QDir().mkdir(app.path(QStringLiteral("System.ini"))));
    const QStringList before = snapshot(w->sgKeyPadValue);
    app.layout(QStringLiteral("1-5"), satBatchVote);
    // The failure is reported with the pack's message, and the layout is abandoned.
    QCOMPARE(app.takeMessages(), QStringList{"Cannot use System.ini"});
    QCOMPARE(snapshot(w->sgKeyPadValue), before);
    QCOMPARE(w->speSelectKey->maximum(), 10);
    QVERIFY(QFileInfo(app.path(QStringLiteral("System.ini"))).isDir());
    QVERIFY(QDir().rmdir(app.path(QStringLiteral("System.ini")))); // lets closing save its settings
}

void TestKeypadResponse::languageSwitchReappliesHeaders()
{
    StatsApp app("[Main]\r\nItemNum=2\r\nRuleNum=2\r\n");
    TfrmKeypadResponse *w = app.w;
    app.layout(QStringLiteral("1-10"), satMultipleAssess);
    // One answer for keypad 1, shown through the selector, and one vote, counted, so the switch
    // meets filled cells and a run-time count.
    w->AddKeyValue(1, 1, QStringLiteral("1_1=A"));
    w->speSelectKey->setValue(1);
    w->speSelectKeyChange();
    w->AddVoteValue(1, QStringLiteral("A"));
    w->CountSignNum();

    IniFile ini(app.path(QStringLiteral("System.ini")));
    // SetLanguage takes the pack name from System.ini, so the file must be saved first.
    ini.writeString(QStringLiteral("Language"), QStringLiteral("Active"), QStringLiteral("English.ini"));
    QVERIFY(ini.save());
    w->SetLanguage();
    QCOMPARE(w->windowTitle(), QStringLiteral("Answers"));
    QCOMPARE(w->lblKeyScope->text(), QStringLiteral("Keypads"));
    QCOMPARE(w->btnClearRespones->text(), QStringLiteral("Clear")); // no English entry: unchanged
    // Headers are rebuilt from the new pack's messages with the numbers appended as before:
    // MsgItem Q gives Q1 and Q2, and MsgObject Obj gives Obj1 and Obj2.
    QCOMPARE(row(w->sgKeyPadValue, 0), (QStringList{"Pad", "Q1", "Q2", "Sent"}));
    QCOMPARE(column(w->sgKeyPadValue, 0), (QStringList{"Pad", "Obj1", "Obj2"}));
    // Data cells survive: the answer A and the submit value 1 stay under the new headers.
    QCOMPARE(row(w->sgKeyPadValue, 1), (QStringList{"Obj1", "A", "", "1"}));
    QCOMPARE(row(w->sgVoteValue, 0), (QStringList{"", "Yes", "No", "Pass"}));
    QCOMPARE(cell(w->sgVoteValue, 0, 1), QStringLiteral("Sum"));
    QCOMPARE(w->lblHasSignNum->text(), QStringLiteral("1")); // run-time text stays

    // Later layouts use the new pack's words too.
    app.layout(QStringLiteral("1-2"), satVote);
    QCOMPARE(row(w->sgKeyPadValue, 0), (QStringList{"Pad", "Val", "Secs"}));
    QCOMPARE(column(w->sgKeyPadValue, 0), (QStringList{"Pad", "1", "2"}));
}

QTEST_MAIN(TestKeypadResponse)
#include "tst_keypadresponse.moc"
