/*
 * A Qt Test suite that drives TDownloadOperate's conversions of downloaded INI files into a table
 * (ConvertIniToArray2), a list (ConvertIniToArray), text lines (ConvertStrToArray) and parameter
 * lists (LoadParam). It checks the returned values, the messages shown and the numbers recorded in
 * System.ini. initTestCase points the executable path at a temporary folder, writes a language
 * pack of marker texts there and collects every shown message in messages_. init rewrites
 * System.ini with ItemNum=77 and RuleNum=88 and empties messages_ before each test, so any other
 * number read back through mainValue was written by the conversion under test.
 */
#include "app/Controls.h"
#include "app/IniFile.h"
#include "app/PublicVariable.h"
#include "download/uDownloadDataOperate.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using Table = QList<QStringList>;

namespace {

// Settings before every test: a conversion that records nothing leaves these.
const QByteArray InitialSystemIni = "[Language]\r\nActive=Test.ini\r\n[Main]\r\nItemNum=77\r\nRuleNum=88\r\n";

// Marker texts, so a test sees which message was shown and with what numbers.
const QByteArray TestPack = "[Message]\r\n"
                            "MsgItemNumError=E-ITEMNUM\r\n"
                            "MsgItemNumTooLarge=E-TOOMANY %1 > %2\r\n"
                            "MsgItemSectionMissing=E-SECTION %1\r\n"
                            "MsgDataFileTooLarge=E-FILE %1\r\n"
                            "MsgDownloadTableTooLarge=E-TABLE %1x%2\r\n"
                            "MsgReadFileError=E-SETTINGS\r\n";

} // namespace

// QTest runs each private slot in turn; a slot ending in _data supplies the rows for the slot of
// the same name without it. The System.ini, the language pack and every fixture live in dir_ for
// the whole run.
class TestDownloadOperate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void table_data();
    void table();
    void encoding_data();
    void encoding();
    void list_data();
    void list();
    void listMissingMiddleSectionThrows();
    void strToArray_data();
    void strToArray();
    void loadParam();
    void badInput_data();
    void badInput();
    void oversizedFileIsNotRead();
    void messageTexts();
    void unwritableSettings();
    void sampleFiles_data();
    void sampleFiles();

private:
    QString fixture(const QByteArray &bytes);
    int mainValue(const char *key) const;

    // Holds System.ini, Language/Test.ini and the numbered fixtures; it is removed when the test
    // object is destroyed.
    QTemporaryDir dir_;
    // Every text the message sink received, in order; init empties it, and tests that check more
    // than one step clear it between steps.
    QStringList messages_;
    // Numbers the fixture files, so each call gets a new name and never overwrites a file another
    // step still reads, such as the path badInput converts twice.
    int count_ = 0;
};

void TestDownloadOperate::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The tests below rely on the conversions reading Language/<Active> and writing System.ini in
    // this folder.
    SetExePath(dir_.path());
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("Language")));
    QFile pack(dir_.filePath(QStringLiteral("Language/Test.ini")));
    QVERIFY(pack.open(QIODevice::WriteOnly));
    pack.write(TestPack);
    // The lambda captures this, so cleanupTestCase removes the sink before the test object goes
    // away.
    SetMessageSink([this](const QString &text) { messages_ << text; });
}

void TestDownloadOperate::init()
{
    messages_.clear();
    QFile ini(dir_.filePath(QStringLiteral("System.ini")));
    // Truncate drops whatever a previous test left, so each test starts from exactly
    // InitialSystemIni.
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(InitialSystemIni);
}

void TestDownloadOperate::cleanupTestCase()
{
    SetMessageSink(nullptr);
}

QString TestDownloadOperate::fixture(const QByteArray &bytes)
{
    // Pre-increment makes the first fixture data1.ini, the second data2.ini, and so on.
    const QString path = dir_.filePath(QStringLiteral("data%1.ini").arg(++count_));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

int TestDownloadOperate::mainValue(const char *key) const
{
    // A missing key reads as -1, which no expected value uses, so a deleted entry cannot pass for
    // 77 or 88.
    return IniFile(dir_.filePath(QStringLiteral("System.ini"))).readInteger(QStringLiteral("Main"), QString::fromLatin1(key), -1);
}

// ---------------------------------------------------------------- two-dimensional

void TestDownloadOperate::table_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Table>("expected");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("itemNum"); // [Main] afterwards (77 and 88 before)
    QTest::addColumn<int>("ruleNum");

    const QStringList none;
    const QStringList itemNumError{QStringLiteral("E-ITEMNUM")};

    // Row width follows the last section: Item3 has three entries, so the two-entry first row gets
    // one empty cell.
    QTest::newRow("short first row padded")
        << QByteArray("[Info]\nTableType=1\nItemNum=3\n[Item1]\na=1\nb=2\n[Item2]\na=3\nb=4\nc=5\n[Item3]\nx=6\ny=7\nz=8\n")
        << Table{{"1", "2", ""}, {"3", "4", "5"}, {"6", "7", "8"}} << none << 3 << 88;
    // Without TableType nothing is recorded, so [Main] keeps 77 and 88; the absent Item1 becomes
    // an empty row of the last section's width.
    QTest::newRow("missing first section: empty row, no message")
        << QByteArray("[Info]\nItemNum=2\n[Item2]\nx=1\ny=2\n")
        << Table{{"", ""}, {"1", "2"}} << none << 77 << 88;
    // Only the lower-case pair \r\n becomes CR LF: in s's value a backslash follows \r, so nothing
    // there is replaced.
    QTest::newRow("escape replaced everywhere, lower case only")
        << QByteArray("[Info]\nTableType=2\nItemNum=1\n[Item1]\nq=A\\r\\nB\\r\\nC\nr=a\\R\\Nb\ns=\\r\\\\n\n")
        << Table{{"A\r\nB\r\nC", "a\\R\\Nb", "\\r\\\\n"}} << none << 1 << 88;
    // TableType 9 writes ItemNum's value into RuleNum (4) and leaves ItemNum at 77; Item1 to Item3
    // are absent and become one-cell empty rows.
    QTest::newRow("rule table records RuleNum")
        << QByteArray("[Info]\nTableType=9\nItemNum=4\n[Item4]\nname=Rule\n")
        << Table{{""}, {""}, {""}, {"Rule"}} << none << 77 << 4;
    // 265 is 256 + 9, so its low byte gives type 9 and RuleNum takes ItemNum's 1.
    QTest::newRow("only the low 8 bits of TableType count")
        << QByteArray("[Info]\nTableType=265\nItemNum=1\n[Item1]\na=x\n")
        << Table{{"x"}} << none << 77 << 1;
    // Across these rows types 1, 2, 3 and 8 record ItemNum, type 9 records RuleNum, and type 5, a
    // missing type or a non-numeric type record nothing.
    QTest::newRow("TableType 8 records ItemNum")
        << QByteArray("[Info]\nTableType=8\nItemNum=2\n[Item1]\na=x\n[Item2]\na=y\n")
        << Table{{"x"}, {"y"}} << none << 2 << 88;
    QTest::newRow("TableType 5 records nothing")
        << QByteArray("[Info]\nTableType=5\nItemNum=1\n[Item1]\na=x\n")
        << Table{{"x"}} << none << 77 << 88;
    QTest::newRow("non-numeric TableType records nothing")
        << QByteArray("[Info]\nTableType=one\nItemNum=1\n[Item1]\na=x\n")
        << Table{{"x"}} << none << 77 << 88;
    // A missing last section is the one case among these that shows E-ITEMNUM; the table comes
    // back empty and nothing is recorded.
    QTest::newRow("last section missing")
        << QByteArray("[Info]\nTableType=1\nItemNum=3\n[Item1]\na=1\n[Item2]\na=2\n")
        << Table{} << itemNumError << 77 << 88;
    // A section holding only a comment line counts as missing.
    QTest::newRow("last section without entries")
        << QByteArray("[Info]\nTableType=1\nItemNum=2\n[Item1]\na=1\n[Item2]\n; nothing here\n")
        << Table{} << itemNumError << 77 << 88;
    // Section names must read Item followed by exactly the number, so neither a leading zero nor a
    // bare Item counts as Item1.
    QTest::newRow("Item01 and Item are not Item1")
        << QByteArray("[Info]\nTableType=1\nItemNum=1\n[Item01]\na=1\n[Item]\na=2\n")
        << Table{} << itemNumError << 77 << 88;
    // Keys match without regard to case: A takes a's first value, 1, yet still fills its own
    // column.
    QTest::newRow("repeated key repeats its first value")
        << QByteArray("[Info]\nItemNum=1\n[Item1]\na=1\nb=2\nA=3\n")
        << Table{{"1", "2", "1"}} << none << 77 << 88;
    // The same holds past the first few entries: K3 at the end repeats k3's value, 3.
    QByteArray longSection = "[Info]\nItemNum=1\n[Item1]\n";
    Table longRow{{}};
    for (int i = 0; i < 20; ++i) {
        longSection += "k" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
        longRow[0] << QString::number(i);
    }
    longSection += "K3=late\n";
    longRow[0] << QStringLiteral("3");
    QTest::newRow("repeated key in a long section") << longSection << longRow << none << 77 << 88;
    // When a section name repeats, only its first occurrence is used: ItemNum is 1 and Item1 holds
    // "first".
    QTest::newRow("first of two equal sections wins")
        << QByteArray("[Info]\nTableType=1\nItemNum=1\n[Item1]\na=first\n[Info]\nItemNum=2\n[Item1]\na=second\nb=x\n")
        << Table{{"first"}} << none << 1 << 88;
    // ItemNum=5 before any section header is skipped, so the recorded ItemNum is 1 from [INFO].
    QTest::newRow("names without regard to case; lines before any section ignored")
        << QByteArray("ItemNum=5\n[INFO]\ntabletype=3\nitemnum=1\n[iTeM1]\nKey=v\n")
        << Table{{"v"}} << none << 1 << 88;
    // Blanks and control characters are trimmed around names, keys and values, lines starting with
    // ; are skipped, and b keeps an empty value.
    QTest::newRow("blanks, control characters and comments")
        << QByteArray("\t[ Info ] \x01\n ItemNum = 1 \n[Item1]\n;a=comment\n  a = one two \x02\r\n\n b= \n")
        << Table{{"one two", ""}} << none << 77 << 88;
    QTest::newRow("a line without = is an entry with an empty value")
        << QByteArray("[Info]\nItemNum=1\n[Item1]\nnoequals\na=1\n")
        << Table{{"", "1"}} << none << 77 << 88;
    // The last section has two entries, so Item1's c and d are cut off.
    QTest::newRow("wider middle section loses its extra values")
        << QByteArray("[Info]\nItemNum=2\n[Item1]\na=1\nb=2\nc=3\nd=4\n[Item2]\na=5\nb=6\n")
        << Table{{"1", "2"}, {"5", "6"}} << none << 77 << 88;
    // A CR on its own ends a line just as LF does.
    QTest::newRow("lone CR line breaks")
        << QByteArray("[Info]\rTableType=1\rItemNum=1\r[Item1]\ra=1\rb=2\r")
        << Table{{"1", "2"}} << none << 1 << 88;
    // 200 one-entry sections and a last one of 6000: 1.2 million padded cells
    // from a 30 kB file.
    QByteArray ragged = "[Info]\nTableType=1\nItemNum=200\n";
    for (int i = 1; i < 200; ++i)
        ragged += "[Item" + QByteArray::number(i) + "]\na=1\n";
    // The width, 6000, comes from this last section, so the 199 earlier one-entry rows are padded
    // to it.
    ragged += "[Item200]\n";
    for (int i = 0; i < 6000; ++i)
        ragged += "k" + QByteArray::number(i) + "=v\n";
    // The message gives rows x width, here 200 x 6000.
    QTest::newRow("table of mostly padding refused") << ragged << Table{} << QStringList{"E-TABLE 200x6000"} << 77 << 88;
    // Only the last of 65535 sections, with 3000 entries: the missing ones
    // would be 196 million empty cells.
    QByteArray lastOnly = "[Info]\nTableType=1\nItemNum=65535\n[Item65535]\n";
    for (int i = 0; i < 3000; ++i)
        lastOnly += "k" + QByteArray::number(i) + "=v\n";
    // Absent sections still count: 65535 rows of 3000 cells, about 196.6 million, are refused.
    QTest::newRow("missing sections count as padding") << lastOnly << Table{} << QStringList{"E-TABLE 65535x3000"} << 77 << 88;
    // In the table a missing middle section becomes an empty row; the list conversion raises an
    // error for the same gap.
    QTest::newRow("a few missing sections are fine")
        << QByteArray("[Info]\nItemNum=3\n[Item1]\na=1\nb=2\n[Item3]\na=3\nb=4\n")
        << Table{{"1", "2"}, {"", ""}, {"3", "4"}} << none << 77 << 88;
    // The value is split at the first =, and an empty key still yields a column.
    QTest::newRow("value keeps everything after the first =")
        << QByteArray("[Info]\nItemNum=1\n[Item1]\na=x=y\n=z\n")
        << Table{{"x=y", "z"}} << none << 77 << 88;
}

void TestDownloadOperate::table()
{
    QFETCH(QByteArray, file);
    QFETCH(Table, expected);
    QFETCH(QStringList, shown);
    QFETCH(int, itemNum);
    QFETCH(int, ruleNum);

    // A new object per row, so no state carries over between rows.
    TDownloadOperate op;
    QCOMPARE(op.ConvertIniToArray2(fixture(file)), expected);
    QCOMPARE(messages_, shown);
    QCOMPARE(mainValue("ItemNum"), itemNum);
    QCOMPARE(mainValue("RuleNum"), ruleNum);
}

// ---------------------------------------------------------------- encodings

void TestDownloadOperate::encoding_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QString text = QStringLiteral("[Info]\r\nItemNum=1\r\n[Item1]\r\n名称=你好，世界\r\n");
    // The encoder writes no byte-order mark; the rows that want one prepend it themselves.
    auto encode = [&](QStringConverter::Encoding e) { return QByteArray(QStringEncoder(e).encode(text)); };

    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + encode(QStringConverter::Utf8);
    QTest::newRow("UTF-8 without mark") << encode(QStringConverter::Utf8);
    QTest::newRow("UTF-16 LE with mark") << QByteArray("\xFF\xFE") + encode(QStringConverter::Utf16LE);
    QTest::newRow("UTF-16 BE with mark") << QByteArray("\xFE\xFF") + encode(QStringConverter::Utf16BE);
    // 你好，世界 in the GB code page, written out so the test does not depend
    // on the codec under test.
    QTest::newRow("GB18030 without mark")
        << QByteArray("[Info]\r\nItemNum=1\r\n[Item1]\r\n\xC3\xFB\xB3\xC6=\xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7\r\n");
}

void TestDownloadOperate::encoding()
{
    QFETCH(QByteArray, bytes);
    TDownloadOperate op;
    // Whatever the encoding, the single key's value must decode to the same text.
    QCOMPARE(op.ConvertIniToArray2(fixture(bytes)), Table{{QStringLiteral("你好，世界")}});
    QVERIFY(messages_.isEmpty());
}

// ---------------------------------------------------------------- one-dimensional

void TestDownloadOperate::list_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("itemNum");

    // The list keeps each section's first value only and leaves \r\n as written, unlike the table;
    // TableType 4 records ItemNum 3.
    QTest::newRow("first value of each section, escape kept")
        << QByteArray("[Info]\nTableType=4\nItemNum=3\n[Item1]\nn=Zhang\\r\\nSan\nx=9\n[Item2]\nn=Li\n[Item3]\nn=Wang\n")
        << QStringList{"Zhang\\r\\nSan", "Li", "Wang"} << QStringList() << 3;
    QTest::newRow("last section missing: message, nothing recorded")
        << QByteArray("[Info]\nTableType=4\nItemNum=2\n[Item1]\nn=a\n")
        << QStringList() << QStringList{"E-ITEMNUM"} << 77;
    // Without ItemNum the result is empty and no message is shown, unlike a missing last section.
    QTest::newRow("no table")
        << QByteArray("[Info]\nTableType=4\n[Item1]\nn=a\n")
        << QStringList() << QStringList() << 77;
}

void TestDownloadOperate::list()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, shown);
    QFETCH(int, itemNum);

    TDownloadOperate op;
    QCOMPARE(op.ConvertIniToArray(fixture(file)), expected);
    QCOMPARE(messages_, shown);
    QCOMPARE(mainValue("ItemNum"), itemNum);
}

// A missing or empty middle section raises EConvertError naming the section number, and nothing
// goes to the sink.
void TestDownloadOperate::listMissingMiddleSectionThrows()
{
    // Item2 missing, and then Item3 present but empty: each names its section.
    const struct { QByteArray file; QString text; } cases[] = {
        {"[Info]\nTableType=1\nItemNum=3\n[Item1]\nn=a\n[Item3]\nn=c\n", QStringLiteral("E-SECTION 2")},
        {"[Info]\nTableType=1\nItemNum=4\n[Item1]\nn=a\n[Item2]\nn=b\n[Item3]\n[Item4]\nn=d\n", QStringLiteral("E-SECTION 3")},
    };
    for (const auto &c : cases) {
        TDownloadOperate op;
        try {
            op.ConvertIniToArray(fixture(c.file));
            QFAIL("no error raised");
        } catch (const EConvertError &e) {
            QCOMPARE(QString::fromStdString(e.what()), c.text);
        }
        QVERIFY(messages_.isEmpty());
        QCOMPARE(mainValue("ItemNum"), 77); // the failed conversion recorded nothing
    }
}

// ---------------------------------------------------------------- text lines

void TestDownloadOperate::strToArray_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // A trailing break ends the last line and does not start an empty one.
    QTest::newRow("final break adds nothing") << QStringLiteral("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("mixed breaks") << QStringLiteral("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
    // \n, \n, \r and \r are four separate breaks, giving three empty lines between a and b.
    QTest::newRow("empty lines kept") << QStringLiteral("a\n\n\r\rb") << QStringList{"a", "", "", "", "b"};
    QTest::newRow("only a break") << QStringLiteral("\r\n") << QStringList{""};
    // Only CR followed by LF counts as one break; LF followed by CR counts as two.
    QTest::newRow("LF CR is two breaks") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("blanks kept") << QStringLiteral(" x \n") << QStringList{" x "};
}

void TestDownloadOperate::strToArray()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(TDownloadOperate().ConvertStrToArray(text), expected);
}

// ---------------------------------------------------------------- parameters

void TestDownloadOperate::loadParam()
{
    // One object serves every call below, so each call must not depend on earlier ones.
    TDownloadOperate op;
    const QStringList defaults{"HomeworkID=0", "Score=0", "DataType=0"};

    // No Info section (and no file at all): defaults unchanged.
    for (const QString &path : {fixture("[Item1]\nScore=5\n"), dir_.filePath(QStringLiteral("absent.ini"))}) {
        QStringList params = defaults;
        op.LoadParam(path, params);
        QCOMPARE(params, defaults);
    }

    QStringList params = defaults;
    // The first [info] wins over the later [Info]; keys match regardless of case but keep the
    // caller's spelling, values are trimmed, non-numbers are stored as text and Extra is not
    // added.
    op.LoadParam(fixture("[info]\nscore=abc\nDATATYPE= 2 \nHomeworkID=12\nExtra=1\n[Info]\nScore=9\n"), params);
    QCOMPARE(params, (QStringList{"HomeworkID=12", "Score=abc", "DataType=2"}));
    QCOMPARE(TDownloadOperate::ParamInt(params, "HomeworkID"), 12);
    QCOMPARE(TDownloadOperate::ParamInt(params, "datatype"), 2);
    // ParamInt gives 0 for a non-number, a missing name, a value beyond 32 bits and a hex value.
    QCOMPARE(TDownloadOperate::ParamInt(params, "Score"), 0); // not a number
    QCOMPARE(TDownloadOperate::ParamInt(params, "Missing"), 0);
    // Only the named entry is parsed, so the other two values do not matter here.
    QCOMPARE(TDownloadOperate::ParamInt({"Score=-3", "Big=99999999999", "Hex=0x10"}, "Score"), -3);
    QCOMPARE(TDownloadOperate::ParamInt({"Big=99999999999"}, "Big"), 0);
    QCOMPARE(TDownloadOperate::ParamInt({"Hex=0x10"}, "Hex"), 0);
    QVERIFY(messages_.isEmpty());
}

// ---------------------------------------------------------------- bad input

void TestDownloadOperate::badInput_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("shown");

    QByteArray binary(64 * 1024, '\0');
    // A fixed seed gives the same 64 KiB of noise on every run.
    QRandomGenerator rng(7);
    for (char &c : binary)
        c = char(rng.bounded(256));
    const QString utf16Text = QStringLiteral("[Info]\r\nItemNum=1\r\n[Item1]\r\na=1\r\n");
    // utf16() gives the raw code units in host byte order, with no mark in front.
    const QByteArray utf16NoMark(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);

    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("binary") << binary << QStringList();
    QTest::newRow("UTF-16 without mark") << utf16NoMark << QStringList();
    // The limit is 65535 and the message repeats the number as written in the file.
    QTest::newRow("ItemNum 10000000") << QByteArray("[Info]\nTableType=1\nItemNum=10000000\n")
                                      << QStringList{"E-TOOMANY 10000000 > 65535"};
    QTest::newRow("ItemNum 65536") << QByteArray("[Info]\nItemNum=65536\n[Item65536]\na=1\n")
                                   << QStringList{"E-TOOMANY 65536 > 65535"};
    // A negative or non-numeric ItemNum gives an empty result without a message.
    QTest::newRow("ItemNum -5") << QByteArray("[Info]\nTableType=1\nItemNum=-5\n[Item1]\na=1\n") << QStringList();
    QTest::newRow("ItemNum not a number") << QByteArray("[Info]\nTableType=1\nItemNum=3x\n[Item1]\na=1\n") << QStringList();
    // A count beyond 32 bits is still refused with its full digits.
    QTest::newRow("ItemNum beyond 32 bits") << QByteArray("[Info]\nItemNum=99999999999\n[Item1]\na=1\n")
                                            << QStringList{"E-TOOMANY 99999999999 > 65535"};
    QTest::newRow("1 MB line without break") << QByteArray(1024 * 1024, 'x') << QStringList();
    QTest::newRow("1 MB section name") << "[" + QByteArray(1024 * 1024, 'I') + "]\na=1\n" << QStringList();
}

void TestDownloadOperate::badInput()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, shown);

    const QString path = fixture(file);
    TDownloadOperate op;
    QCOMPARE(op.ConvertIniToArray2(path), Table());
    QCOMPARE(messages_, shown);
    // Cleared so the list conversion must show the same message again by itself.
    messages_.clear();
    QCOMPARE(op.ConvertIniToArray(path), QStringList());
    QCOMPARE(messages_, shown);
    QCOMPARE(mainValue("ItemNum"), 77);
    QCOMPARE(mainValue("RuleNum"), 88);
}

void TestDownloadOperate::oversizedFileIsNotRead()
{
    // A sparse file: large on paper, nothing written.
    const QString path = fixture("[Info]\nTableType=1\nItemNum=1\n[Item1]\na=1\n");
    QFile f(path);
    // One byte past TDownloadFile::MaxFileSize; the fixture text stays at the start of the file.
    QVERIFY(f.resize(TDownloadFile::MaxFileSize + 1));

    TDownloadOperate op;
    QCOMPARE(op.ConvertIniToArray2(path), Table());
    QStringList params{"Score=4"};
    op.LoadParam(path, params);
    QCOMPARE(params, QStringList{"Score=4"});
    // LoadParam refuses the file without a message, so only the table conversion's message
    // appears.
    QCOMPARE(messages_, (QStringList{"E-FILE 64"})); // told once, by the table conversion
    QCOMPARE(mainValue("ItemNum"), 77);

    // A large valid file is still read: one 1 MB value among ordinary entries.
    messages_.clear();
    // 1 MB is under MaxFileSize, so the long value must arrive whole next to b.
    const QByteArray big(1024 * 1024, 'v');
    QCOMPARE(op.ConvertIniToArray2(fixture("[Info]\nItemNum=1\n[Item1]\na=" + big + "\nb=2\n")),
             (Table{{QString::fromLatin1(big), "2"}}));
    QVERIFY(messages_.isEmpty());
}

// ---------------------------------------------------------------- message texts

void TestDownloadOperate::messageTexts()
{
    const QString path = fixture("[Info]\nItemNum=2\n[Item1]\na=1\n");

    // The caller's language texts.
    TDownloadOperate shellTexts([](const QString &key) { return QStringLiteral("<%1>").arg(key); });
    shellTexts.ConvertIniToArray2(path);
    QCOMPARE(messages_, QStringList{"<MsgItemNumError>"});

    // No pack on disk: a built-in text, never the bare key.
    messages_.clear();
    // With the pack moved away the default object must fall back to built-in texts; it is moved
    // back before any compare can stop the test.
    QFile::rename(dir_.filePath(QStringLiteral("Language/Test.ini")), dir_.filePath(QStringLiteral("Language/Moved.ini")));
    TDownloadOperate().ConvertIniToArray2(path);
    // 70000 is over the 65535 limit, so this checks that the built-in text still shows both
    // numbers.
    TDownloadOperate().ConvertIniToArray2(fixture("[Info]\nItemNum=70000\n"));
    QFile::rename(dir_.filePath(QStringLiteral("Language/Moved.ini")), dir_.filePath(QStringLiteral("Language/Test.ini")));
    QCOMPARE(messages_.size(), 2);
    QVERIFY(!messages_.at(0).isEmpty() && !messages_.at(0).contains(QStringLiteral("MsgItemNumError")));
    QVERIFY2(messages_.at(1).contains(QStringLiteral("70000")) && messages_.at(1).contains(QStringLiteral("65535")),
             qPrintable(messages_.at(1)));
}

void TestDownloadOperate::unwritableSettings()
{
    // System.ini that is a folder cannot be written: the operator is told,
    // the table is still built.
    const QString ini = dir_.filePath(QStringLiteral("System.ini"));
    // Replacing the file with a folder makes writing System.ini fail.
    QVERIFY(QFile::remove(ini));
    QVERIFY(QDir().mkdir(ini));
    TDownloadOperate op([](const QString &key) {
        // Every key but MsgReadFileError gets an empty text, so only that message can show up.
        return key == QLatin1String("MsgReadFileError") ? QStringLiteral("E-SETTINGS") : QString();
    });
    const Table table = op.ConvertIniToArray2(fixture("[Info]\nTableType=1\nItemNum=1\n[Item1]\na=1\n"));
    // Removed before the compares, so a failing compare cannot leave a folder where the next init
    // must write System.ini.
    QVERIFY(QDir(ini).removeRecursively());
    QCOMPARE(table, Table{{"1"}});
    QCOMPARE(messages_, QStringList{"E-SETTINGS"});
}

// ---------------------------------------------------------------- shipped samples

void TestDownloadOperate::sampleFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("isList");

    // TALLYRA_SOURCE_DIR is the source folder given to the build; the samples are read in place.
    const QDir samples(QStringLiteral(TALLYRA_SOURCE_DIR "/data/DownloadData"));
    // These three samples must also convert as lists.
    const QStringList lists{"RandomItem.ini", "ElectionItem.ini", "MultipleAssessItem.ini"};
    const QStringList files = samples.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    // An added or lost sample changes this count and fails here.
    QCOMPARE(files.size(), 16);
    for (const QString &name : files)
        QTest::newRow(qPrintable(name)) << samples.filePath(name) << lists.contains(name);
}

void TestDownloadOperate::sampleFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, isList);

    // Every sample converts without a message, every row filled.
    TDownloadOperate op;
    const Table table = op.ConvertIniToArray2(path);
    QVERIFY(!table.isEmpty());
    // constFirst needs a non-empty row, and the check shows the whole row joined by | if its first
    // cell is empty.
    for (const QStringList &row : table)
        QVERIFY2(!row.constFirst().isEmpty(), qPrintable(row.join(u'|')));
    if (isList)
        QCOMPARE(op.ConvertIniToArray(path).size(), table.size());
    QStringList params{"HomeworkID=x", "Score=x", "DataType=x"};
    op.LoadParam(path, params);
    if (path.endsWith(QLatin1String("Answer.ini")))
        QCOMPARE(params.at(1), QStringLiteral("Score=1"));
    QVERIFY(messages_.isEmpty());
}

// Runs the suite without creating a GUI application object.
QTEST_GUILESS_MAIN(TestDownloadOperate)
#include "tst_downloadoperate.moc"
