#include "app/DataFolders.h"

#include "app/PublicVariable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

const QString AppFolder = QStringLiteral("tallyra-sdk-test");

QString withSeparator(const QString &path)
{
    QString p = QDir::cleanPath(QDir(path).absolutePath());
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// <prefix>/share/tallyra-sdk-test/ when programDir is <prefix>/bin of an installed tree, else empty.
QString installedShare(const QString &programDir)
{
    const QDir bin(programDir);
    if (bin.dirName() != QLatin1String("bin") || QFileInfo::exists(bin.filePath(QStringLiteral("Language"))))
        return QString();
    const QString share = bin.filePath(QStringLiteral("../share/") + AppFolder);
    return QFileInfo(share).isDir() ? withSeparator(share) : QString();
}

bool canWrite(const QString &folder)
{
    // Permission bits alone do not say it (root, read-only mounts): try it.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
    return probe.open();
}

void copyMissingFolder(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to) || !QFileInfo(from).isDir() || !QDir().mkpath(to))
        return;
    const QDir src(from);
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files)) {
        const QString target = QDir(to).filePath(fi.fileName());
        // Shipped files are read-only; the user's copies are theirs to edit.
        if (QFile::copy(fi.filePath(), target))
            QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    }
}

} // namespace

DataFolders ChooseDataFolders(const QString &programDir, bool programDirWritable, const QString &configHome,
                              const QString &dataHome)
{
    DataFolders f;
    const QString share = installedShare(programDir);
    if (share.isEmpty() && programDirWritable) {
        f.exePath = withSeparator(programDir);
        f.systemIni = f.exePath + QStringLiteral("System.ini");
        return f;
    }
    f.userFolders = true;
    f.exePath = withSeparator(QDir(dataHome).filePath(AppFolder));
    f.systemIni = withSeparator(QDir(configHome).filePath(AppFolder)) + QStringLiteral("System.ini");
    if (!share.isEmpty())
        f.sharedData = share;
    else if (QFileInfo::exists(QDir(programDir).filePath(QStringLiteral("Language"))))
        f.sharedData = withSeparator(programDir); // a read-only copy of the build folder
    return f;
}

DataFolders ChooseDataFolders(const QString &programDir)
{
    // The installed layout decides without a probe: nothing is ever created in <prefix>/bin.
    const bool writable = installedShare(programDir).isEmpty() ? canWrite(programDir) : false;
    return ChooseDataFolders(programDir, writable,
                             QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

void UseDataFolders(const DataFolders &folders)
{
    SetExePath(folders.exePath);
    if (!folders.userFolders)
        return;
    SystemIniPath.Path = folders.systemIni;
    SharedDataPath = folders.sharedData;
    // A folder that cannot be made shows up later as the error of the write that needs it.
    QDir().mkpath(QFileInfo(folders.systemIni).path());
    QDir().mkpath(ExePath);
    if (!SharedDataPath.isEmpty())
        copyMissingFolder(SharedDataPath + QStringLiteral("DownloadData"), ExePath + QStringLiteral("DownloadData"));
}
