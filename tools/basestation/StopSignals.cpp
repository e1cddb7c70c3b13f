/*
 * Turns SIGINT and SIGTERM into a Qt signal through a Unix socketpair. The handler writes the
 * signal number as one byte into one end, and a QSocketNotifier on the other end reads it and
 * emits stopRequested. The descriptors are file-static, so while one instance holds them a second
 * one installs nothing and stays inactive. On other platforms both members do nothing.
 */
#include "StopSignals.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Index 0 is written by the handler and index 1 is read by the notifier; -1 means not set up.
int pipeFds[2] = {-1, -1};

extern "C" void onStopSignal(int signalNumber)
{
    const char byte = char(signalNumber);
    // Only async-signal-safe calls here.
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[0], &byte, 1);
}
} // namespace

StopSignals::StopSignals(QObject *parent) : QObject(parent)
{
    // An existing pair means another instance is active. The write end is made non-blocking so the
    // handler can never stall on a full buffer.
    if (pipeFds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeFds) != 0)
        return;
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    auto *notifier = new QSocketNotifier(pipeFds[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this]() {
        char byte = 0;
        // Each activation reads one byte; any further bytes trigger the notifier again.
        if (::read(pipeFds[1], &byte, 1) == 1)
            emit stopRequested(int(byte));
    });
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls interrupted by the signal.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    active_ = true;
}

StopSignals::~StopSignals()
{
    // An inactive instance owns no descriptors and must not close those of the active one.
    if (!active_)
        return;
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    // Resetting to -1 lets a later instance set up again.
    pipeFds[0] = pipeFds[1] = -1;
}

#else

// Elsewhere the default handlers end the process; the clients see the
// connection drop just the same.
StopSignals::StopSignals(QObject *parent) : QObject(parent) {}
StopSignals::~StopSignals() = default;

#endif
