/*
 * Qt Test suite for IniFile that checks reading, type conversion and saving against files written
 * byte for byte into one temporary folder. Each test builds its input with fixture(), opens it
 * with IniFile, and compares readString, readInteger, readBool, hasKey and section() with the
 * expected values. The save tests then compare the whole file on disk with exact expected bytes.
 * They also reread it through a second IniFile, so the object's in-memory view and a fresh reader
 * of the saved file must agree.
 */
#include "app/IniFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

// QVERIFY2 and QCOMPARE inside this void helper return only from the helper on failure; the
// failure is recorded but the calling test carries on with whatever was written.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(f.errorString()));
    QCOMPARE(f.write(data), data.size());
}

// Returns an empty array when the file cannot be opened, so a file that was never created compares
// equal to empty content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace

// QTest runs the private slots in declaration order; each slot ending in _data supplies the rows
// for the slot of the same name without the suffix.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void missingFile();
    void read_data();
    void read();
    void longValue();
    void garbage();
    void section();
    void readInteger_data();
    void readInteger();
    void readBool_data();
    void readBool();
    void saveLayout_data();
    void saveLayout();
    void saveNewFile();
    void writeThenRead();
    void writtenValuesSurviveReload();
    void saveFailure();

private:
    // Writes data to a fresh file and returns its path.
    QString fixture(const QByteArray &data);

    // One temporary folder holds every fixture of the run and is deleted with the test object.
    QTemporaryDir m_dir;
    // Counter that gives each fixture its own file name, so rows of data-driven tests never share
    // a file.
    int m_count = 0;
};

QString TestIniFile::fixture(const QByteArray &data)
{
    // The counter is raised before use, so the first fixture is f1.ini, then f2.ini, and so on.
    const QString path = m_dir.filePath(QStringLiteral("f%1.ini").arg(++m_count));
    writeFile(path, data);
    return path;
}

// A missing file must behave as empty: every reader returns its default and nothing is written to
// disk.
void TestIniFile::missingFile()
{
    const QString path = m_dir.filePath(QStringLiteral("absent.ini"));
    IniFile ini(path);
    QCOMPARE(ini.path(), path);
    QVERIFY(!ini.hasKey(QStringLiteral("Main"), QStringLiteral("Key")));
    QCOMPARE(ini.readString(QStringLiteral("Main"), QStringLiteral("Key"), QStringLiteral("def")),
             QStringLiteral("def"));
    QCOMPARE(ini.readInteger(QStringLiteral("Main"), QStringLiteral("Key"), 7), 7);
    QCOMPARE(ini.readBool(QStringLiteral("Main"), QStringLiteral("Key"), true), true);
    QVERIFY(ini.section(QStringLiteral("Main")).isEmpty());
    QVERIFY(!QFile::exists(path)); // reading never creates the file

    // A directory cannot be read as a file: empty, no crash.
    IniFile dir(m_dir.path());
    // The empty section name addresses keys that stand before any header, as the "before any
    // section" row of read_data shows.
    QVERIFY(!dir.hasKey(QString(), QStringLiteral("Key")));
}

// The expected column is used only when present is true; otherwise the test compares with its own
// default.
void TestIniFile::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QByteArray("[Main]\nName=value\n") << "Main" << "Name" << true << "value";
    // The UTF-8 byte order mark is skipped and CRLF breaks are accepted.
    QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF[Main]\r\nName=value\r\n") << "Main" << "Name" << true << "value";
    QTest::newRow("case-insensitive") << QByteArray("[MaIn]\nnAmE=value\n") << "MAIN" << "name" << true << "value";
    QTest::newRow("non-ascii names") << QByteArray("[Über]\nSchlüssel=Grüße\n") << "ÜBER" << "SCHLÜSSEL" << true << "Grüße";
    QTest::newRow("trimmed") << QByteArray("  [ Main ]  \n\t Name \t=  value \t\n") << "Main" << "Name" << true << "value";
    QTest::newRow("header comment") << QByteArray("[Main] ; the main section\nName=value\n") << "Main" << "Name" << true << "value";
    // The line is split at the first '='; the rest, trimmed, is the value with its inner '=' and
    // blanks kept.
    QTest::newRow("first '='") << QByteArray("[Main]\nName= a=b = c\n") << "Main" << "Name" << true << "a=b = c";
    QTest::newRow("empty value") << QByteArray("[Main]\nName=\n") << "Main" << "Name" << true << "";
    // Exactly one pair of outer quotes is removed after trimming, so blanks inside the quotes
    // survive.
    QTest::newRow("quotes") << QByteArray("[Main]\nName=\" a b \"\n") << "Main" << "Name" << true << " a b ";
    QTest::newRow("quotes after trim") << QByteArray("[Main]\nName=  \"x\"  \n") << "Main" << "Name" << true << "x";
    QTest::newRow("one pair only") << QByteArray("[Main]\nName=\"\"x\"\"\n") << "Main" << "Name" << true << "\"x\"";
    QTest::newRow("empty quotes") << QByteArray("[Main]\nName=\"\"\n") << "Main" << "Name" << true << "";
    // A single quote character is not a pair and stays part of the value, as does an unclosed
    // opening quote below.
    QTest::newRow("lone quote") << QByteArray("[Main]\nName=\"\n") << "Main" << "Name" << true << "\"";
    QTest::newRow("open quote") << QByteArray("[Main]\nName=\"abc\n") << "Main" << "Name" << true << "\"abc";
    QTest::newRow("inner quotes") << QByteArray("[Main]\nName=a \"b\" c\n") << "Main" << "Name" << true << "a \"b\" c";
    // A line whose first non-blank character is ';' is a comment and never defines a key.
    QTest::newRow("comment") << QByteArray("[Main]\n;Name=x\nName=y\n") << "Main" << "Name" << true << "y";
    QTest::newRow("indented comment") << QByteArray("[Main]\n   ; Name=x\n") << "Main" << "Name" << false << "";
    QTest::newRow("key without '='") << QByteArray("[Main]\nName\nOther=1\n") << "Main" << "Name" << false << "";
    QTest::newRow("line after key without '='") << QByteArray("[Main]\nName\nOther=1\n") << "Main" << "Other" << true << "1";
    QTest::newRow("empty key") << QByteArray("[Main]\n=value\n") << "Main" << "" << false << "";
    // Key lookup ignores case and the first occurrence wins, so NAME=2 is never read.
    QTest::newRow("repeated key") << QByteArray("[Main]\nName=1\nNAME=2\n") << "Main" << "Name" << true << "1";
    // Headers with the same name, in any case, form one section; earlier keys win and later keys
    // are still found.
    QTest::newRow("duplicated section, first wins")
        << QByteArray("[Main]\nA=1\n[Other]\nA=9\n[main]\nA=2\nB=3\n") << "Main" << "A" << true << "1";
    QTest::newRow("duplicated section, later key")
        << QByteArray("[Main]\nA=1\n[Other]\nA=9\n[main]\nA=2\nB=3\n") << "Main" << "B" << true << "3";
    QTest::newRow("other section") << QByteArray("[Main]\nA=1\n[Other]\nA=9\n") << "Other" << "A" << true << "9";
    QTest::newRow("wrong section") << QByteArray("[Main]\nA=1\n") << "Other" << "A" << false << "";
    QTest::newRow("before any section") << QByteArray("A=1\n[Main]\nB=2\n") << "" << "A" << true << "1";
    QTest::newRow("not in named section") << QByteArray("A=1\n[Main]\nB=2\n") << "Main" << "A" << false << "";
    // A line starting with '[' but lacking ']' is neither a header nor a key, so A still belongs
    // to Main.
    QTest::newRow("unclosed header is no header")
        << QByteArray("[Main]\n[Broken\nA=1\n") << "Main" << "A" << true << "1";
    // A lone CR ends a line just as LF does.
    QTest::newRow("lone CR breaks") << QByteArray("[Main]\rA=1\rB=2") << "Main" << "B" << true << "2";
    // An invalid UTF-8 byte decodes to U+FFFD and the rest of the value is kept.
    QTest::newRow("invalid utf-8") << QByteArray("[Main]\nName=\xFF" "ok\n") << "Main" << "Name" << true << "\uFFFDok";
    static const char withNul[] = "[Main]\nName=a\0b\nNext=2\n";
    // Subtracting one drops only the literal's terminating NUL; the embedded NUL stays, which a
    // plain const char* conversion would cut off.
    const QByteArray nulContent(withNul, sizeof withNul - 1);
    // The explicit length of 3 keeps the NUL inside the expected string as well.
    QTest::newRow("NUL byte") << nulContent << "Main" << "Name" << true << QString::fromUtf8("a\0b", 3);
    QTest::newRow("after NUL byte") << nulContent << "Main" << "Next" << true << "2";
}

void TestIniFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, present);
    QFETCH(QString, expected);

    IniFile ini(fixture(content));
    // The three read paths must agree: hasKey, readString with a default, and the section map.
    QCOMPARE(ini.hasKey(section, key), present);
    const QString def = QStringLiteral("<default>");
    QCOMPARE(ini.readString(section, key, def), present ? expected : def);
    // section() stores keys in lower case, so the lookup lowers the key; for "non-ascii names"
    // SCHLÜSSEL becomes schlüssel.
    QCOMPARE(ini.section(section).value(key.toLower(), def), present ? expected : def);
}

// Values are cut to MaxValueLength characters when read, whether quoted or not, while the file
// keeps the full lines.
void TestIniFile::longValue()
{
    const QByteArray big(10000, 'x');
    const QByteArray longLine = "Long=" + big;
    const QByteArray content = "[Main]\r\n" + longLine + "\r\nQuoted=\"" + big + "\"\r\nShort=1\r\n";
    const QString path = fixture(content);

    IniFile ini(path);
    // Expected result of the cut: 2047 copies of 'x', checked against the constant on the next
    // line.
    const QString cut(IniFile::MaxValueLength, u'x');
    QCOMPARE(IniFile::MaxValueLength, 2047);
    QCOMPARE(ini.readString(QStringLiteral("Main"), QStringLiteral("Long")), cut);
    QCOMPARE(ini.readString(QStringLiteral("Main"), QStringLiteral("Quoted")), cut);
    QCOMPARE(ini.section(QStringLiteral("Main")).value(QStringLiteral("long")), cut);

    // Saving another key leaves the long lines untouched.
    ini.writeString(QStringLiteral("Main"), QStringLiteral("Short"), QStringLiteral("2"));
    // Saving rewrites only the changed Short line, so the 10000-character lines reach the disk
    // unchanged and the cut applies to reading only.
    QVERIFY(ini.save());
    QByteArray expected = content;
    expected.replace("Short=1", "Short=2");
    QCOMPARE(readFile(path), expected);
}

void TestIniFile::garbage()
{
    // Random bytes, with NULs, CRs, LFs and broken UTF-8 in plenty.
    QRandomGenerator rng(4711);
    // Qt::Uninitialized skips the zero fill, since the loop overwrites every byte.
    QByteArray junk(64 * 1024, Qt::Uninitialized);
    for (char &c : junk)
        c = char(rng.bounded(256));
    const QString path = fixture(junk);

    IniFile ini(path);
    QVERIFY(!ini.hasKey(QStringLiteral("Tallyra"), QStringLiteral("Key")));
    ini.writeInteger(QStringLiteral("Tallyra"), QStringLiteral("Key"), 5);
    QCOMPARE(ini.readInteger(QStringLiteral("Tallyra"), QStringLiteral("Key"), 0), 5);
    QVERIFY(ini.save());

    // The garbage is kept byte for byte; the new section follows it.
    const QByteArray saved = readFile(path);
    QVERIFY(saved.startsWith(junk));
    // The new section takes its line break from the first break in the file, which for random
    // bytes may be LF, a lone CR counted as LF, or CRLF; hence either ending is accepted.
    QVERIFY(saved.endsWith("[Tallyra]\nKey=5\n") || saved.endsWith("[Tallyra]\r\nKey=5\r\n"));
    // A fresh reader of the saved file must find the new key after the junk.
    QCOMPARE(IniFile(path).readInteger(QStringLiteral("Tallyra"), QStringLiteral("Key"), 0), 5);
}

void TestIniFile::section()
{
    // A language pack is applied from one section in one pass.
    IniFile ini(fixture("[Strings]\r\nOK=Okay\r\nCancel=\"Abbrechen \"\r\n; Help=Hilfe\r\nok=Later\r\nBroken\r\n"
                        "[Other]\r\nHelp=x\r\n[STRINGS]\r\nClose=Schließen\r\n"));
    // The section name is matched without regard to case and the result holds lower-case keys.
    const QHash<QString, QString> strings = ini.section(QStringLiteral("strings"));
    // ok keeps Okay because the first occurrence wins over ok=Later; the commented Help, the line
    // Broken and Other's Help are absent; Close comes from the second STRINGS header; Cancel keeps
    // its blank inside the quotes.
    const QHash<QString, QString> expected{{QStringLiteral("ok"), QStringLiteral("Okay")},
                                           {QStringLiteral("cancel"), QStringLiteral("Abbrechen ")},
                                           {QStringLiteral("close"), QStringLiteral("Schließen")}};
    QCOMPARE(strings, expected);
    QVERIFY(ini.section(QStringLiteral("Missing")).isEmpty());
}

void TestIniFile::readInteger_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");

    // Must equal the -99 that readInteger() passes as default; rows expecting def are values the
    // parser rejects.
    const int def = -99;
    QTest::newRow("plain") << QByteArray("42") << 42;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("leading zeros") << QByteArray("007") << 7;
    QTest::newRow("negative") << QByteArray("-7") << -7;
    QTest::newRow("plus") << QByteArray("+3") << 3;
    QTest::newRow("blanks") << QByteArray("  12\t") << 12;
    QTest::newRow("quoted") << QByteArray("\" 5 \"") << 5;
    // Hex needs a 0x or 0X prefix, its digits may be in either case, and a sign may come before
    // the prefix.
    QTest::newRow("hex") << QByteArray("0x1F") << 31;
    QTest::newRow("hex upper") << QByteArray("0XaB") << 171;
    QTest::newRow("negative hex") << QByteArray("-0x10") << -16;
    QTest::newRow("max") << QByteArray("2147483647") << std::numeric_limits<int>::max();
    QTest::newRow("min") << QByteArray("-2147483648") << std::numeric_limits<int>::min();
    QTest::newRow("above max") << QByteArray("2147483648") << def;
    QTest::newRow("below min") << QByteArray("-2147483649") << def;
    QTest::newRow("huge") << QByteArray("99999999999999999999999") << def;
    // 0xFFFFFFFF is rejected rather than wrapped to -1: hex values must also fit the signed int
    // range.
    QTest::newRow("hex above max") << QByteArray("0xFFFFFFFF") << def;
    QTest::newRow("empty") << QByteArray("") << def;
    QTest::newRow("text") << QByteArray("abc") << def;
    QTest::newRow("trailing text") << QByteArray("12abc") << def;
    // Blanks are trimmed only at the ends, so any blank inside the number, including after the
    // sign, rejects it.
    QTest::newRow("inner blank") << QByteArray("1 2") << def;
    QTest::newRow("fraction") << QByteArray("1.5") << def;
    QTest::newRow("exponent") << QByteArray("1e3") << def;
    QTest::newRow("sign only") << QByteArray("-") << def;
    QTest::newRow("blank after sign") << QByteArray("- 5") << def;
    QTest::newRow("double sign") << QByteArray("--5") << def;
    QTest::newRow("bare 0x") << QByteArray("0x") << def;
    QTest::newRow("bad hex digit") << QByteArray("0x1G") << def;
    QTest::newRow("hex digits without 0x") << QByteArray("FF") << def;
    // Only ASCII digits count; a digit from another script gives the default.
    QTest::newRow("non-ascii digit") << QByteArray("\xD9\xA3") << def; // ARABIC-INDIC DIGIT THREE
}

void TestIniFile::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    IniFile ini(fixture("[Main]\nValue=" + value + "\n"));
    QCOMPARE(ini.readInteger(QStringLiteral("Main"), QStringLiteral("Value"), -99), expected);
}

// Any accepted nonzero integer reads as true and zero as false; anything that is not an integer,
// including the word true and the empty string, yields the default.
void TestIniFile::readBool_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("def");
    QTest::addColumn<bool>("expected");

    QTest::newRow("1") << QByteArray("1") << false << true;
    QTest::newRow("0") << QByteArray("0") << true << false;
    QTest::newRow("-1") << QByteArray("-1") << false << true;
    QTest::newRow("hex zero") << QByteArray("0x0") << true << false;
    QTest::newRow("text, default false") << QByteArray("true") << false << false;
    QTest::newRow("text, default true") << QByteArray("no") << true << true;
    QTest::newRow("empty") << QByteArray("") << true << true;
}

void TestIniFile::readBool()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, def);
    QFETCH(bool, expected);
    IniFile ini(fixture("[Main]\nValue=" + value + "\n"));
    QCOMPARE(ini.readBool(QStringLiteral("Main"), QStringLiteral("Value"), def), expected);
    // A missing key returns the default unchanged for both defaults.
    QCOMPARE(ini.readBool(QStringLiteral("Main"), QStringLiteral("Missing"), def), def);
}

void TestIniFile::saveLayout_data()
{
    // Every row writes Main/B=2 and checks the whole saved file.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // Appending uses the file's own break style when the file has a break.
    QTest::newRow("append LF") << QByteArray("[Main]\nA=1\n") << QByteArray("[Main]\nA=1\nB=2\n");
    QTest::newRow("append CRLF") << QByteArray("[Main]\r\nA=1\r\n") << QByteArray("[Main]\r\nA=1\r\nB=2\r\n");
    // Only the first break in the file decides: it is LF here, so B=2 ends in LF although A=1 ends
    // in CRLF.
    QTest::newRow("first break decides")
        << QByteArray("[Main]\nA=1\r\n") << QByteArray("[Main]\nA=1\r\nB=2\n");
    // Existing lone CRs are kept as they are, and the new line ends in LF.
    QTest::newRow("lone CR counts as LF")
        << QByteArray("[Main]\rA=1\r") << QByteArray("[Main]\rA=1\rB=2\n");
    // The unterminated last line first gets a break in the file's style, then the new line
    // follows.
    QTest::newRow("no final break") << QByteArray("[Main]\r\nA=1") << QByteArray("[Main]\r\nA=1\r\nB=2\r\n");
    // With no break to copy, as in an empty file or a BOM alone, CRLF is used.
    QTest::newRow("no break at all") << QByteArray("[Main]") << QByteArray("[Main]\r\nB=2\r\n");
    QTest::newRow("empty file") << QByteArray("") << QByteArray("[Main]\r\nB=2\r\n");
    QTest::newRow("bom kept")
        << QByteArray("\xEF\xBB\xBF[Main]\nA=1\n") << QByteArray("\xEF\xBB\xBF[Main]\nA=1\nB=2\n");
    QTest::newRow("bom only") << QByteArray("\xEF\xBB\xBF") << QByteArray("\xEF\xBB\xBF[Main]\r\nB=2\r\n");
    // A replaced line is rewritten as key=value with no blanks, keeping the key's spelling from
    // the file rather than the written one.
    QTest::newRow("replace in place")
        << QByteArray("[Main]\n  b  =  old \nC=3\n") << QByteArray("[Main]\nb=2\nC=3\n");
    // The replaced line keeps its own break, LF here, and bB is a different key, so only B is
    // matched.
    QTest::newRow("replace keeps spelling and break")
        << QByteArray("[MAIN]\r\nbB=0\r\nB =x\nC=3\r\n") << QByteArray("[MAIN]\r\nbB=0\r\nB=2\nC=3\r\n");
    QTest::newRow("replace first of repeated key")
        << QByteArray("[Main]\nB=1\nB=9\n") << QByteArray("[Main]\nB=2\nB=9\n");
    QTest::newRow("replace in duplicated section")
        << QByteArray("[Main]\nA=1\n[Other]\n[Main]\nB=1\n") << QByteArray("[Main]\nA=1\n[Other]\n[Main]\nB=2\n");
    // A new key goes into the first occurrence of a repeated section.
    QTest::newRow("append to first of duplicated section")
        << QByteArray("[Main]\nA=1\n[Main]\nC=3\n") << QByteArray("[Main]\nA=1\nB=2\n[Main]\nC=3\n");
    // A new key is placed after the section's last non-blank line, so blank lines stay before the
    // next header.
    QTest::newRow("append before blank lines")
        << QByteArray("[Main]\nA=1\n\n\n[Next]\nC=3\n") << QByteArray("[Main]\nA=1\nB=2\n\n\n[Next]\nC=3\n");
    QTest::newRow("append to empty section")
        << QByteArray("[Main]\n[Next]\n") << QByteArray("[Main]\nB=2\n[Next]\n");
    // A comment counts as content, so the new key comes after it.
    QTest::newRow("append after comment")
        << QByteArray("[Main]\nA=1\n; end of main\n\n[Next]\n") << QByteArray("[Main]\nA=1\n; end of main\nB=2\n\n[Next]\n");
    // A commented-out key does not match; the key is appended as new.
    QTest::newRow("commented key is not replaced")
        << QByteArray("[Main]\n;B=1\n") << QByteArray("[Main]\n;B=1\nB=2\n");
    // A new section is set off by one blank line unless the file already ends with one.
    QTest::newRow("new section")
        << QByteArray("[Other]\nA=1\n") << QByteArray("[Other]\nA=1\n\n[Main]\nB=2\n");
    QTest::newRow("new section after blank line")
        << QByteArray("[Other]\nA=1\n\n") << QByteArray("[Other]\nA=1\n\n[Main]\nB=2\n");
    // Every line not being replaced, including quoted values with blanks, junk lines and invalid
    // bytes, is kept byte for byte.
    QTest::newRow("everything else kept")
        << QByteArray("; settings\r\n\r\n[Other]\r\nX = \"keep\"  \r\njunk line\r\n\xFF\xFE\r\n[Main]\r\nB=1\r\n[Tail]\r\nY=1\r\n")
        << QByteArray("; settings\r\n\r\n[Other]\r\nX = \"keep\"  \r\njunk line\r\n\xFF\xFE\r\n[Main]\r\nB=2\r\n[Tail]\r\nY=1\r\n");
}

void TestIniFile::saveLayout()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    const QString path = fixture(before);
    IniFile ini(path);
    ini.writeString(QStringLiteral("Main"), QStringLiteral("B"), QStringLiteral("2"));
    QString error;
    // save() fills the error string on failure; QVERIFY2 prints it.
    QVERIFY2(ini.save(&error), qPrintable(error));
    QCOMPARE(readFile(path), after);
    // A fresh reader with lower-case names must find the saved value.
    QCOMPARE(IniFile(path).readString(QStringLiteral("main"), QStringLiteral("b")), QStringLiteral("2"));
}

void TestIniFile::saveNewFile()
{
    const QString path = m_dir.filePath(QStringLiteral("new.ini"));
    IniFile ini(path);
    ini.writeString(QStringLiteral("Main"), QStringLiteral("Name"), QStringLiteral("Grüße"));
    ini.writeInteger(QStringLiteral("Main"), QStringLiteral("Count"), -3);
    ini.writeBool(QStringLiteral("Flags"), QStringLiteral("On"), true);
    // A new file gets its sections in write order with a blank line between them; writeBool stores
    // 1. The expected bytes below split \x9F and e into two literals because e is a hex digit and
    // would otherwise join the escape.
    QVERIFY(ini.save());
    // UTF-8 without BOM, CRLF breaks.
    QCOMPARE(readFile(path), QByteArray("[Main]\r\nName=Gr\xC3\xBC\xC3\x9F" "e\r\nCount=-3\r\n\r\n[Flags]\r\nOn=1\r\n"));
}

void TestIniFile::writeThenRead()
{
    IniFile ini(fixture("[Main]\nName=old\nCount=1\n"));
    const QString main = QStringLiteral("Main");

    // Writes are visible to reads before any save, and the key match ignores case, so NAME
    // replaces Name.
    ini.writeString(main, QStringLiteral("NAME"), QStringLiteral("new"));
    QCOMPARE(ini.readString(main, QStringLiteral("name")), QStringLiteral("new"));

    ini.writeInteger(main, QStringLiteral("Count"), 12);
    ini.writeInteger(main, QStringLiteral("Fresh"), -5);
    QCOMPARE(ini.readInteger(main, QStringLiteral("count"), 0), 12);
    QCOMPARE(ini.readInteger(main, QStringLiteral("fresh"), 0), -5);

    ini.writeBool(QStringLiteral("Other"), QStringLiteral("Flag"), true);
    QCOMPARE(ini.readBool(QStringLiteral("other"), QStringLiteral("flag"), false), true);
    ini.writeBool(QStringLiteral("Other"), QStringLiteral("Flag"), false);
    QCOMPARE(ini.readBool(QStringLiteral("other"), QStringLiteral("flag"), true), false);
    // writeBool(false) stores the text 0.
    QCOMPARE(ini.readString(QStringLiteral("Other"), QStringLiteral("Flag")), QStringLiteral("0"));

    // Inserting lines must not disturb what was read before.
    QCOMPARE(ini.readString(main, QStringLiteral("Name")), QStringLiteral("new"));
    QCOMPARE(ini.section(main).value(QStringLiteral("fresh")), QStringLiteral("-5"));
}

void TestIniFile::writtenValuesSurviveReload()
{
    const QString path = fixture("[Main]\r\nA=1\r\n");
    // These values test what the writer must protect: outer blanks and quotes that the reader
    // would strip, a lone quote, '=' and ';' inside, an empty value, and every kind of line break.
    const QStringList values{QStringLiteral("  padded  "), QStringLiteral("\"quoted\""), QStringLiteral("\""),
                             QStringLiteral("a=b;c"), QString(), QStringLiteral("line\r\nbreak\nand\rmore")};
    {
        IniFile ini(path);
        for (int i = 0; i < values.size(); ++i)
            ini.writeString(QStringLiteral("Main"), QStringLiteral("V%1").arg(i), values.at(i));
        // 3000 characters exceed MaxValueLength, so reads return only the first 2047.
        ini.writeString(QStringLiteral("Main"), QStringLiteral("Long"), QString(3000, u'y'));
        ini.writeString(QStringLiteral("Main"), QStringLiteral("A"), QStringLiteral("x\ny"));
        QVERIFY(ini.save());
        // The object reads what a fresh reader of the file will read.
        QCOMPARE(ini.readString(QStringLiteral("Main"), QStringLiteral("Long")).size(), IniFile::MaxValueLength);
        QCOMPARE(ini.readString(QStringLiteral("Main"), QStringLiteral("A")), QStringLiteral("x y"));
    }

    IniFile reread(path);
    for (int i = 0; i < values.size(); ++i) {
        QString expected = values.at(i);
        // CR and LF are each replaced by a space, so a CRLF inside a value reads back as two
        // spaces.
        expected.replace(u'\r', u' ').replace(u'\n', u' ');
        QCOMPARE(reread.readString(QStringLiteral("Main"), QStringLiteral("V%1").arg(i)), expected);
    }
    QCOMPARE(reread.readString(QStringLiteral("Main"), QStringLiteral("Long")), QString(IniFile::MaxValueLength, u'y'));
    QCOMPARE(reread.readString(QStringLiteral("Main"), QStringLiteral("A")), QStringLiteral("x y"));

    // Line breaks in values never split a line: header, A, Long and the values.
    QCOMPARE(readFile(path).count("\r\n"), 3 + values.size());
    // After removing the CRLFs, no LF may remain, so no value leaked a bare LF into the file.
    QVERIFY(!readFile(path).replace("\r\n", "").contains('\n'));
}

void TestIniFile::saveFailure()
{
    // The folder of the file is a regular file.
    const QString blocker = fixture("not a folder");
    // The parent of this path is a regular file, so the file cannot be created.
    IniFile ini(blocker + QStringLiteral("/System.ini"));
    ini.writeInteger(QStringLiteral("Main"), QStringLiteral("A"), 1);
    QString error;
    QVERIFY(!ini.save(&error));
    QVERIFY(!error.isEmpty());
    // Without an error pointer save() still fails and simply reports false.
    QVERIFY(!ini.save()); // no error pointer
    // The failed save must leave the blocking file untouched.
    QCOMPARE(readFile(blocker), QByteArray("not a folder"));
}

// Runs the slots under a QCoreApplication, with no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
