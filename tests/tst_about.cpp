// Version information and the About window.
#include "support/AppFixture.h"

#include "app/Controls.h"
#include "app/IniFile.h"
#include "app/uFAbout.h"
#include "app/uVersion.h"

#include <QRegularExpression>

// Registers the optional record with the meta-type system so aboutText_data can put it in data
// columns and QFETCH can read it back out.
Q_DECLARE_METATYPE(std::optional<VersionRecord>)

namespace {

// A null fileVersion or description leaves that key out of Strings altogether, which is how the
// rows below build records that lack a string.
VersionRecord record(std::optional<std::array<quint16, 4>> fixed, const QString &fileVersion, const QString &description)
{
    VersionRecord r;
    r.FixedVersion = fixed;
    if (!fileVersion.isNull())
        r.Strings.insert(QStringLiteral("FileVersion"), fileVersion);
    if (!description.isNull())
        r.Strings.insert(QStringLiteral("FileDescription"), description);
    return r;
}

using Fixed = std::array<quint16, 4>;

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    // Resetting in both init and cleanup keeps records set by one test function from reaching the
    // next, even when a check fails partway and the function returns early.
    void init() { ResetVersionRecords(); }
    void cleanup() { ResetVersionRecords(); }
    void versionProperties();
    void builtInRecords();
    void aboutText_data();
    void aboutText();
    void aboutWindow();
};

// Fills a record with all nine strings, each valued as its own key plus " value", then reads every
// property back through a TVersion built from another folder and another letter case.
void TestAbout::versionProperties()
{
    VersionRecord r;
    r.FixedVersion = Fixed{9, 8, 7, 6};
    const QStringList names = {"CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                               "LegalTrademarks", "OriginalFilename", "ProductName", "ProductVersion"};
    for (const QString &name : names)
        r.Strings.insert(name, name + QStringLiteral(" value"));
    SetVersionRecord(QStringLiteral("Full.dll"), r);

    // Found by its name alone, without regard to case or folder.
    const TVersion v(QStringLiteral("/some/folder/FULL.DLL"));
    const QStringList values = {v.CompanyName(), v.FileDescription(), v.FileVersion(), v.InternalName(),
                                v.LegalCopyright(), v.LegalTradeMarks(), v.OriginalFileName(), v.ProductName(),
                                v.ProductVersion()};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(values[i], names[i] + QStringLiteral(" value"));
    // AboutVerDesc joins FileVersion, a dash and FileDescription.
    QCOMPARE(v.AboutVerDesc(), QStringLiteral("FileVersion value-FileDescription value"));

    // A missing string leaves its property empty; the fixed part does not stand in.
    SetVersionRecord(QStringLiteral("Sparse.dll"), record(Fixed{1, 2, 3, 4}, QString(), QStringLiteral("Only")));
    const TVersion sparse(QStringLiteral("Sparse.dll"));
    QCOMPARE(sparse.FileVersion(), QString());
    QCOMPARE(sparse.CompanyName(), QString());
    // With no FileVersion string but a description, the dash still appears, giving "-Only".
    QCOMPARE(sparse.AboutVerDesc(), QStringLiteral("-Only"));

    // Removing a record makes the file one without.
    SetVersionRecord(QStringLiteral("Full.dll"), std::nullopt);
    QVERIFY(!FindVersionRecord(QStringLiteral("Full.dll")));
    QCOMPARE(TVersion(QStringLiteral("Full.dll")).CompanyName(), QString());
}

// Checks the records that exist without any SetVersionRecord call: the program's own FileVersion
// must be four dotted numbers that equal its fixed version, and "tallyra.DLL" finds the SDK file's
// record, whose OriginalFileName is spelled "Tallyra.dll".
void TestAbout::builtInRecords()
{
    const TVersion own(ProgramFileName());
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(own.FileVersion()).hasMatch(),
             qPrintable(own.FileVersion()));
    QVERIFY(!own.FileDescription().isEmpty());
    QCOMPARE(own.AboutVerDesc(), own.FileVersion() + QLatin1Char('-') + own.FileDescription());
    const std::optional<VersionRecord> ownRecord = FindVersionRecord(ProgramFileName());
    QVERIFY(ownRecord && ownRecord->FixedVersion);
    const Fixed f = *ownRecord->FixedVersion;
    QCOMPARE(own.FileVersion(), QStringLiteral("%1.%2.%3.%4").arg(f[0]).arg(f[1]).arg(f[2]).arg(f[3]));

    const TVersion sdkFile(QStringLiteral("tallyra.DLL"));
    QVERIFY(!sdkFile.FileVersion().isEmpty());
    QVERIFY(!sdkFile.ProductName().isEmpty());
    QCOMPARE(sdkFile.OriginalFileName(), QStringLiteral("Tallyra.dll"));

    // A file without a record shows the program's fixed version, nothing else.
    const TVersion unknown(QStringLiteral("Unknown.dll"));
    // A file with no record takes the program's fixed version as its FileVersion and has no
    // description, so its AboutVerDesc has no dash.
    QCOMPARE(unknown.FileVersion(), own.FileVersion());
    QCOMPARE(unknown.FileDescription(), QString());
    QCOMPARE(unknown.AboutVerDesc(), own.FileVersion());
}

void TestAbout::aboutText_data()
{
    QTest::addColumn<std::optional<VersionRecord>>("program");
    QTest::addColumn<std::optional<VersionRecord>>("sdkFile");
    QTest::addColumn<QString>("text");
    QTest::newRow("program 2.1.0.5 Test")
        << std::optional(record(Fixed{2, 1, 0, 5}, "2.1.0.5", "Test"))
        << std::optional(record(Fixed{3, 0, 1, 7}, "3.0.1.7", "SDK")) << "2.1.0.5-Test     Tallyra.dll 3.0.1.7-SDK";
    QTest::newRow("SDK file without record: program's fixed version")
        << std::optional(record(Fixed{2, 1, 0, 5}, "2.1.0.5 (build 5)", "Test"))
        << std::optional<VersionRecord>() << "2.1.0.5 (build 5)-Test     Tallyra.dll 2.1.0.5";
    QTest::newRow("no description, no dash")
        << std::optional(record(Fixed{4, 0, 0, 1}, "4.0.0.1", QString()))
        << std::optional(record(Fixed{1, 0, 0, 0}, "", "")) << "4.0.0.1     Tallyra.dll ";
    // With no record on either side both halves are empty, leaving only the five spaces and
    // "Tallyra.dll ".
    QTest::newRow("neither has a record") << std::optional<VersionRecord>() << std::optional<VersionRecord>()
                                          << "     Tallyra.dll ";
    // When the program's record has no fixed version, the SDK file without a record shows -1 in
    // place of a version.
    QTest::newRow("fixed version unreadable") << std::optional(record(std::nullopt, "2.0", "X"))
                                              << std::optional<VersionRecord>() << "2.0-X     Tallyra.dll -1";
}

void TestAbout::aboutText()
{
    QFETCH(std::optional<VersionRecord>, program);
    QFETCH(std::optional<VersionRecord>, sdkFile);
    QFETCH(QString, text);
    SetVersionRecord(ProgramFileName(), program);
    SetVersionRecord(QStringLiteral("Tallyra.dll"), sdkFile);
    AppFixture app;
    app.create();
    frmMain->btnAbout->click();
    QVERIFY(frmAbout->isVisible());
    QCOMPARE(frmAbout->lblVersionValue->text(), text);
    frmAbout->reject();
    QVERIFY(!frmAbout->isVisible());
}

// Compares captions with the pack files in the fixture's Language folder; the window starts in the
// Chinese pack, which is item 0 of the language box.
void TestAbout::aboutWindow()
{
    AppFixture app;
    app.create();
    const QString zh = app.path("Language/Chinese.ini");
    const QString en = app.path("Language/English.ini");
    QCOMPARE(frmAbout->lblVersionValue->text(), QStringLiteral("V 1.0.0.0"));
    QCOMPARE(frmAbout->windowTitle(), QStringLiteral("关于我们"));
    const QString site1 = frmAbout->lblSite1->text();
    const QString site2 = frmAbout->lblSite2->text();

    frmMain->btnAbout->click();
    QVERIFY(frmAbout->isVisible());
    // The window blocks the whole application while it is shown.
    QCOMPARE(frmAbout->windowModality(), Qt::ApplicationModal);
    QCOMPARE(frmAbout->windowTitle(), IniFile(zh).readString("Message", "CaptionAbout"));
    QVERIFY(!frmAbout->windowTitle().isEmpty());
    QCOMPARE(frmAbout->lblVersion->text(), IniFile(zh).readString("TLabel", "lblVersion.Caption"));
    // Fixed border, centred over the main window.
    QCOMPARE(frmAbout->minimumSize(), frmAbout->maximumSize());
    // The two frame centres may differ by at most two pixels in total.
    const QPoint offset = frmAbout->frameGeometry().center() - frmMain->frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    frmAbout->btnOK->click();
    QVERIFY(!frmAbout->isVisible());

    // A language change re-translates the window; the addresses stay.
    AppFixture::choose(frmMain->cbbSelectLanguage, 1);
    // Item 1 of the language box is the English pack: the title must now equal English.ini's
    // caption and differ from Chinese.ini's.
    QCOMPARE(frmAbout->windowTitle(), IniFile(en).readString("Message", "CaptionAbout"));
    QVERIFY(frmAbout->windowTitle() != IniFile(zh).readString("Message", "CaptionAbout"));
    QCOMPARE(frmAbout->lblVersion->text(), IniFile(en).readString("TLabel", "lblVersion.Caption"));
    QCOMPARE(frmAbout->lblSite1->text(), site1);
    QCOMPARE(frmAbout->lblSite2->text(), site2);
    frmMain->btnAbout->click();
    // After the language change, showing the window again rebuilds the version text with the SDK
    // file part.
    QVERIFY(frmAbout->lblVersionValue->text().contains(QStringLiteral("     Tallyra.dll ")));
    frmAbout->reject();
    // No message box was routed to the sink during the whole sequence.
    QVERIFY(app.messages.isEmpty());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
