#pragma once
// Version information of files: the program's own and the SDK component's.
//
// The records are built into the program (this program's version comes from
// the build, the SDK component "Tallyra.dll" has its own record) and a test
// may replace or remove them with SetVersionRecord().

#include <QHash>
#include <QString>

#include <array>
#include <optional>

struct VersionRecord {
    // The fixed version: major, minor, release, build; nullopt when the
    // record's fixed part cannot be read.
    std::optional<std::array<quint16, 4>> FixedVersion;
    // The string table of the record's first translation, by string name:
    // "CompanyName", "FileDescription", "FileVersion", "InternalName",
    // "LegalCopyright", "LegalTrademarks", "OriginalFilename", "ProductName",
    // "ProductVersion". A missing string reads as empty.
    QHash<QString, QString> Strings;
};

// The program's own file name (no folder).
QString ProgramFileName();
// The record of a file, looked up by its name without folder and without
// regard to case (a bare name is found like a shared library's); nullopt
// when the file has none.
std::optional<VersionRecord> FindVersionRecord(const QString &fileName);
// Replaces the record of a file; nullopt removes it.
void SetVersionRecord(const QString &fileName, const std::optional<VersionRecord> &record);
// Back to the built-in records.
void ResetVersionRecords();

class TVersion {
public:
    // Reads the version record of the named file once.
    explicit TVersion(const QString &FileName);

    QString CompanyName() const { return companyName_; }
    QString FileDescription() const { return fileDescription_; }
    QString FileVersion() const { return fileVersion_; }
    QString InternalName() const { return internalName_; }
    QString LegalCopyright() const { return legalCopyright_; }
    QString LegalTradeMarks() const { return legalTradeMarks_; }
    QString OriginalFileName() const { return originalFileName_; }
    QString ProductName() const { return productName_; }
    QString ProductVersion() const { return productVersion_; }

    // FileVersion, followed by "-" and FileDescription when that is not empty.
    QString AboutVerDesc() const;

private:
    QString companyName_;
    QString fileDescription_;
    QString fileVersion_;
    QString internalName_;
    QString legalCopyright_;
    QString legalTradeMarks_;
    QString originalFileName_;
    QString productName_;
    QString productVersion_;
};
