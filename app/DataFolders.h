#pragma once
// Where the program keeps its files, decided once at program start.
//
// Run from a folder it can write (the build folder, an unpacked copy), the
// program keeps everything beside itself: System.ini, Language/,
// DownloadData/ and RecordData/. Installed (<prefix>/bin with
// <prefix>/share/tallyra-sdk-test beside it and no Language/ beside the
// program), or in a folder it cannot write, it keeps System.ini in the XDG
// config home and everything else in the XDG data home, and reads the packs
// and data files it ships from the share folder (or from its own folder).
//
// The installed layout decides even when the folder could be written (root
// can write /usr/bin), so an installed program never writes beside itself.

#include <QString>

struct DataFolders {
    bool userFolders = false; // false: everything beside the program
    QString exePath;          // becomes ExePath: Language/, DownloadData/, RecordData/
    QString systemIni;        // becomes SystemIniPath
    QString sharedData;       // becomes SharedDataPath; empty when nothing is shipped apart
};

// The decision itself; `configHome` and `dataHome` are the XDG base folders.
DataFolders ChooseDataFolders(const QString &programDir, bool programDirWritable, const QString &configHome,
                              const QString &dataHome);
// For this process: the XDG folders from the environment and, unless the
// layout is the installed one, a real write probe of the program's folder.
DataFolders ChooseDataFolders(const QString &programDir);

// Sets ExePath, SystemIniPath and SharedDataPath. With user folders it makes
// the folders and, on first use, copies the shipped DownloadData/ into the
// user's, so the data-file dialog starts among files the user may edit.
void UseDataFolders(const DataFolders &folders);
