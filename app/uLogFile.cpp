/*
 * Resolves a log file's path against the program folder, then appends timestamped UTF-8 lines to
 * it, reporting failures with the system's reason. The constructor fixes the path once;
 * WriteErrLog reopens the file in append mode for each line, so no handle is held between calls.
 */
#include "app/uLogFile.h"

#include "app/PublicVariable.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

TLogFile::TLogFile(const QString &FileName)
{
    // Only '/' separates folder from name. Example: "logs/a.txt" gives sep 4, folder "logs" and
    // name "a.txt", so the path becomes ExePath + "logs/a.txt".
    const qsizetype sep = FileName.lastIndexOf(QLatin1Char('/'));
    const QString folder = sep < 0 ? QString() : FileName.left(sep);
    const QString name = sep < 0 ? FileName : FileName.mid(sep + 1);
    if (folder.isEmpty()) {
        FFileName = ExePath + FileName;
        return;
    }
    QString dir = folder;
    if (QDir::isRelativePath(folder)) {
        dir = ExePath + folder;
        FFileName = dir + QLatin1Char('/') + name;
    } else {
        // Absolute paths are kept as given, but their folder is still created below.
        FFileName = FileName;
    }
    QDir().mkpath(dir); // a failure shows up as a write error with its reason
}

bool TLogFile::FileExist() const
{
    return QFileInfo::exists(FFileName);
}

bool TLogFile::WriteErrLog(const QString &Description, const QString &ClassFunctionName, QString *error)
{
    const QString line = Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz")) + QStringLiteral("  ")
                         + Description + QStringLiteral("  ") + ClassFunctionName + QStringLiteral("\r\n");
    const QByteArray bytes = line.toUtf8();
    // Plain C I/O: one open, append and close per line, and errno for the reason.
    FILE *f = std::fopen(QFile::encodeName(FFileName).constData(), "ab");
    if (!f) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(FFileName), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    // Saved before fclose, which may overwrite errno.
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (written != size_t(bytes.size()) || !closed) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(FFileName),
                                                  QString::fromLocal8Bit(std::strerror(closed ? writeErrno : errno)));
        return false;
    }
    return true;
}
