#pragma once
// One log file: every line is a complete open-append-close, so the file holds
// every line written before a crash.

#include <QString>

class TLogFile {
public:
    // A bare name lives in the program folder; a relative folder is taken
    // relative to it and created (with its parents) when missing.
    explicit TLogFile(const QString &FileName);

    const QString &FileName() const { return FFileName; }
    bool FileExist() const;
    // Appends "yyyy-mm-dd hh:nn:ss:zzz  Description  ClassFunctionName" + CR LF.
    // Returns false with the operating system's reason when it cannot write.
    bool WriteErrLog(const QString &Description, const QString &ClassFunctionName, QString *error = nullptr);

private:
    QString FFileName;
};
