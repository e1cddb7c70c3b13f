// Converting a 20,000-item download file with 8 entries per item into its
// table, against only reading the same file's bytes; and the peak memory the
// conversion adds, against the file's size.
#include "app/PublicVariable.h"
#include "download/uDownloadDataOperate.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

// Peak resident set size so far, in kB (VmHWM).
long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Lowers the peak mark to the current resident size, where the kernel allows it.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    SetExePath(dir.path());
    SetMessageSink([](const QString &text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });

    constexpr int kItems = 20000, kEntries = 8, kRuns = 10;
    QByteArray data = "; generated examination file\r\n[Info]\r\nTableType=1\r\nItemNum=" + QByteArray::number(kItems) + "\r\n";
    for (int i = 1; i <= kItems; ++i) {
        data += "[Item" + QByteArray::number(i) + "]\r\n";
        data += "No=" + QByteArray::number(i) + "\r\n";
        data += "Type=" + QByteArray::number(1 + i % 5) + "\r\n";
        data += "Options=4\r\nScore=5\r\n";
        data += "Title=第" + QByteArray::number(i) + "题 Which of these is right?\\r\\nChoose one.\r\n";
        data += "A=选项 A\r\nB=选项 B\r\nC=Option C\r\n";
    }
    const QString path = dir.filePath(QStringLiteral("Examination.ini"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return 1;
    }

    // Best of kRuns in this thread's CPU time: on a shared machine the wall
    // clock also counts other processes' work.
    auto best = [](auto prepare, auto f) {
        qint64 bestNs = std::numeric_limits<qint64>::max();
        for (int i = 0; i < kRuns; ++i) {
            prepare();
            const qint64 start = threadCpuNs();
            f();
            bestNs = std::min(bestNs, threadCpuNs() - start);
        }
        return bestNs;
    };
    auto nothing = [] {};

    qint64 sink = 0; // keeps the reads from being optimised away
    const qint64 readNs = best(nothing, [&] {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            sink += f.readAll().size();
    });
    const qint64 decodeNs = best(nothing, [&] {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            sink += QString::fromUtf8(f.readAll()).size();
    });

    // Memory of one conversion first, while no earlier table is alive.
    resetPeak();
    const long before = peakKb();
    QList<QStringList> table = TDownloadOperate().ConvertIniToArray2(path);
    const long after = peakKb();
    // Freeing the previous table is not part of a conversion.
    const qint64 convertNs = best([&] { table.clear(); },
                                  [&] { table = TDownloadOperate().ConvertIniToArray2(path); });

    if (table.size() != kItems || table.constLast().size() != kEntries) {
        std::printf("unexpected table %lld x %lld\n", qlonglong(table.size()),
                    qlonglong(table.isEmpty() ? 0 : table.constLast().size()));
        return 1;
    }
    std::printf("file: %d items x %d entries, %.2f MB\n", kItems, kEntries, data.size() / 1048576.0);
    std::printf("CPU time, best of %d: read bytes %.2f ms; read and decode to text %.2f ms; ConvertIniToArray2 %.2f ms\n",
                kRuns,
                readNs / 1e6, decodeNs / 1e6, convertNs / 1e6);
    std::printf("conversion / read bytes: %.1f (goal <= 10); conversion / read and decode: %.1f\n",
                double(convertNs) / readNs, double(convertNs) / decodeNs);
    std::printf("peak memory: %ld kB before, %ld kB after conversion: +%.1f MB, %.1f x the file size\n", before,
                after, (after - before) / 1024.0, (after - before) * 1024.0 / data.size());
    return sink > 0 ? 0 : 1;
}
