/*
 * Serves version records of files by name. The test table from SetVersionRecord is asked first,
 * then records built from the compile-time version for the program's own file and for the SDK
 * component. recordKey normalizes every name, so lookups ignore folder and case. TVersion copies
 * one record into its fields in its constructor, so later SetVersionRecord or ResetVersionRecords
 * calls reach only objects built afterwards.
 */
#include "app/uVersion.h"

#include <QCoreApplication>
#include <QFileInfo>

// The build gives the project's version; a build without it still compiles.
#ifndef TALLYRA_VERSION
#define TALLYRA_VERSION "1.0.0.0"
#endif
#ifndef TALLYRA_VERSION_MAJOR
#define TALLYRA_VERSION_MAJOR 1
#endif
#ifndef TALLYRA_VERSION_MINOR
#define TALLYRA_VERSION_MINOR 0
#endif
#ifndef TALLYRA_VERSION_PATCH
#define TALLYRA_VERSION_PATCH 0
#endif
#ifndef TALLYRA_VERSION_TWEAK
#define TALLYRA_VERSION_TWEAK 0
#endif

namespace {

// Compared through recordKey, so this name in any case or behind a folder finds the SDK record.
const QString SdkFileName = QStringLiteral("Tallyra.dll");

// A project version with fewer than four parts leaves the rest empty: "+ 0".
constexpr std::array<quint16, 4> BuildVersion{quint16(TALLYRA_VERSION_MAJOR + 0), quint16(TALLYRA_VERSION_MINOR + 0),
                                              quint16(TALLYRA_VERSION_PATCH + 0), quint16(TALLYRA_VERSION_TWEAK + 0)};

QString versionText(const std::array<quint16, 4> &v)
{
    return QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

VersionRecord programRecord()
{
    // FileVersion is rebuilt from the four numbers, while ProductVersion takes the build's version
    // text as given, so the two can differ when that text has fewer parts.
    const QString version = versionText(BuildVersion);
    VersionRecord r;
    r.FixedVersion = BuildVersion;
    r.Strings = {
        {QStringLiteral("CompanyName"), QStringLiteral("Tallyra")},
        {QStringLiteral("FileDescription"), QStringLiteral("Tallyra SDK Test")},
        {QStringLiteral("FileVersion"), version},
        {QStringLiteral("InternalName"), QStringLiteral("tallyra-sdk-test")},
        {QStringLiteral("LegalCopyright"), QStringLiteral("Copyright (C) Tallyra")},
        {QStringLiteral("OriginalFilename"), QStringLiteral("tallyra-sdk-test")},
        {QStringLiteral("ProductName"), QStringLiteral("Tallyra SDK Test")},
        {QStringLiteral("ProductVersion"), QStringLiteral(TALLYRA_VERSION)},
    };
    return r;
}

// The SDK component is built from this source tree, so it carries the same version.
VersionRecord sdkRecord()
{
    VersionRecord r;
    r.FixedVersion = BuildVersion;
    r.Strings = {
        {QStringLiteral("CompanyName"), QStringLiteral("Tallyra")},
        {QStringLiteral("FileDescription"), QStringLiteral("Tallyra SDK")},
        {QStringLiteral("FileVersion"), versionText(BuildVersion)},
        {QStringLiteral("InternalName"), QStringLiteral("Tallyra")},
        {QStringLiteral("LegalCopyright"), QStringLiteral("Copyright (C) Tallyra")},
        {QStringLiteral("OriginalFilename"), SdkFileName},
        {QStringLiteral("ProductName"), QStringLiteral("Tallyra SDK")},
        {QStringLiteral("ProductVersion"), QStringLiteral(TALLYRA_VERSION)},
    };
    return r;
}

// Trims, keeps only the name after the last folder and lowercases it: "  bin/App.EXE " becomes
// "app.exe". A blank name gives an empty key.
QString recordKey(const QString &fileName)
{
    return QFileInfo(fileName.trimmed()).fileName().toLower();
}

// Records set by SetVersionRecord, by recordKey; nullopt marks a removed one.
QHash<QString, std::optional<VersionRecord>> &replaced()
{
    // Created on first use and shared by FindVersionRecord, SetVersionRecord and
    // ResetVersionRecords.
    static QHash<QString, std::optional<VersionRecord>> table;
    return table;
}

} // namespace

QString ProgramFileName()
{
    // Without a QCoreApplication instance no path is asked for, and an empty path leads to the
    // same fixed fallback name.
    const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return path.isEmpty() ? QStringLiteral("tallyra-sdk-test") : QFileInfo(path).fileName();
}

std::optional<VersionRecord> FindVersionRecord(const QString &fileName)
{
    const QString key = recordKey(fileName);
    if (key.isEmpty())
        return std::nullopt;
    // The test table wins over the built-in records. An entry holding nullopt is returned as
    // nullopt, which is how SetVersionRecord removes a built-in record.
    const auto it = replaced().constFind(key);
    if (it != replaced().cend())
        return *it;
    // The program's name is compared before the SDK name, so if both keys were equal the program
    // record would be returned.
    if (key == recordKey(ProgramFileName()))
        return programRecord();
    if (key == recordKey(SdkFileName))
        return sdkRecord();
    return std::nullopt;
}

void SetVersionRecord(const QString &fileName, const std::optional<VersionRecord> &record)
{
    // insert overwrites an earlier entry under the same key, so the last call for a file counts.
    replaced().insert(recordKey(fileName), record);
}

void ResetVersionRecords()
{
    replaced().clear();
}

TVersion::TVersion(const QString &FileName)
{
    // Strings missing from the record become empty through QHash::value's default.
    if (const std::optional<VersionRecord> record = FindVersionRecord(FileName)) {
        const QHash<QString, QString> &s = record->Strings;
        companyName_ = s.value(QStringLiteral("CompanyName"));
        fileDescription_ = s.value(QStringLiteral("FileDescription"));
        fileVersion_ = s.value(QStringLiteral("FileVersion"));
        internalName_ = s.value(QStringLiteral("InternalName"));
        legalCopyright_ = s.value(QStringLiteral("LegalCopyright"));
        legalTradeMarks_ = s.value(QStringLiteral("LegalTrademarks"));
        originalFileName_ = s.value(QStringLiteral("OriginalFilename"));
        productName_ = s.value(QStringLiteral("ProductName"));
        productVersion_ = s.value(QStringLiteral("ProductVersion"));
        return;
    }
    // No record: the fixed version of the program's own file stands in.
    const std::optional<VersionRecord> own = FindVersionRecord(ProgramFileName());
    // Only fileVersion_ is filled here and every other field stays empty. If the program's own
    // record was removed the version is empty, and if that record has no fixed part the version is
    // "-1".
    if (!own)
        fileVersion_.clear();
    else if (!own->FixedVersion)
        fileVersion_ = QStringLiteral("-1");
    else
        fileVersion_ = versionText(*own->FixedVersion);
}

QString TVersion::AboutVerDesc() const
{
    return fileDescription_.isEmpty() ? fileVersion_ : fileVersion_ + QLatin1Char('-') + fileDescription_;
}
