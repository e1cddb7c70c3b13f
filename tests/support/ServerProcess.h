#pragma once
// A tallyra-basestation process for tests of the TCP link; killed when it
// goes out of scope.

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

class ServerProcess {
public:
    static inline const QString kServerBinary = QStringLiteral(TALLYRA_BINARY_DIR "/tallyra-basestation");

    ServerProcess()
    {
        QObject::connect(&process_, &QProcess::readyReadStandardError, [this]() { err_ += process_.readAllStandardError(); });
    }
    ~ServerProcess() { kill(); }

    // Starts the server and waits (bounded) for its "listening on" line.
    bool start(quint16 port = 0, const QStringList &extra = {})
    {
        out_.clear();
        err_.clear();
        process_.setProgram(kServerBinary);
        process_.setArguments(QStringList{QStringLiteral("--port"), QString::number(port)} + extra);
        process_.start();
        if (!process_.waitForStarted(10000))
            return false;
        static const QRegularExpression listening(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$"),
                                                  QRegularExpression::MultilineOption);
        QElapsedTimer t;
        t.start();
        // The loop also ends as soon as the process stops running, so a server that dies on
        // startup returns false before the ten seconds are up; the whole collected output is
        // matched again on each pass.
        while (t.elapsed() < 10000 && process_.state() == QProcess::Running) {
            out_ += process_.readAllStandardOutput();
            const auto m = listening.match(QString::fromUtf8(out_));
            if (m.hasMatch()) {
                port_ = quint16(m.captured(1).toUInt());
                return true;
            }
            QTest::qWait(10);
        }
        return false;
    }
    // SIGTERM, then waits for the clean end.
    bool stop()
    {
        process_.terminate();
        const bool ended = process_.waitForFinished(10000);
        err_ += process_.readAllStandardError();
        return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    void kill()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    quint16 port() const { return port_; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QString errors() const { return QString::fromUtf8(err_); }

private:
    QProcess process_;
    QByteArray out_;
    QByteArray err_;
    quint16 port_ = 0;
};
