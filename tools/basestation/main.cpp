// tallyra-basestation: the virtual base stations of the SDK behind a TCP
// port, for tools that connect with connect type 2 (TCP/IP).

#include "BaseStationServer.h"
#include "StopSignals.h"

#include "sdk/IdList.h"
#include "sdk/TcpLink.h"
#include "sdk/sim/VirtualBus.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

#ifndef TALLYRA_VERSION
#define TALLYRA_VERSION "1.0.0.0"
#endif

namespace {

// Each line is flushed at once so a reader on a pipe sees it without waiting for buffering.
void printLine(FILE *to, const QString &line)
{
    std::fputs(qUtf8Printable(line + QLatin1Char('\n')), to);
    std::fflush(to);
}

// Usage errors exit with 2, while a failure to listen returns 1.
[[noreturn]] void usageError(const QString &text)
{
    printLine(stderr, QStringLiteral("tallyra-basestation: ") + text);
    printLine(stderr, QStringLiteral("Try 'tallyra-basestation --help'."));
    std::exit(2);
}

// Accepts "localhost" and "any" in any case, a bracketed IPv6 address such as "[::1]" (reduced to
// "::1"), or a plain address. Anything else yields a null address, which the caller rejects.
QHostAddress parseListenAddress(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::LocalHost);
    if (t.compare(QLatin1String("any"), Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::Any);
    QString bare = t;
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
        bare = bare.mid(1, bare.size() - 2);
    return QHostAddress(bare);
}

QString hostText(const QHostAddress &a)
{
    return a.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + a.toString() + QLatin1Char(']')
                                                         : a.toString();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tallyra-basestation"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYRA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves the virtual base stations and keypads of the Tallyra SDK on a TCP port.\n"
        "A tool connects with connect type \"2-TCP/IP\" and base IP \"<address>:<port>\".\n"
        "One tool holds a base station at a time; another is told it is busy.\n"
        "Stops on SIGINT or SIGTERM."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("TCP port to listen on (default %1; 0 picks a free port, printed when listening).")
            .arg(sdk::TcpLink::kDefaultPort),
        QStringLiteral("N"), QString::number(sdk::TcpLink::kDefaultPort));
    const QCommandLineOption listenOption(
        QStringLiteral("listen"),
        QStringLiteral("Address to listen on: an IPv4 or IPv6 address, \"localhost\" or \"any\" (default 127.0.0.1)."),
        QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption basesOption(
        QStringLiteral("bases"), QStringLiteral("Base stations served, numbers 1-255 such as \"1,3-5\" (default 1)."),
        QStringLiteral("LIST"), QStringLiteral("1"));
    const QCommandLineOption keypadsOption(
        QStringLiteral("keypads"), QStringLiteral("Keypads present, numbers 1-65535 (default 1-40)."),
        QStringLiteral("LIST"), QStringLiteral("1-40"));
    const QCommandLineOption demoOption(
        QStringLiteral("demo"),
        QStringLiteral("Keypads answer activities even when the tool leaves demo mode off "
                       "(the keypads present, or --demo-keypads). The tool's own demo mode, "
                       "when on, decides which keypads answer."));
    const QCommandLineOption demoKeypadsOption(
        QStringLiteral("demo-keypads"), QStringLiteral("Keypads that answer under --demo (implies --demo)."),
        QStringLiteral("LIST"));
    const QCommandLineOption seedOption(
        QStringLiteral("seed"),
        QStringLiteral("Seed of the simulated answers (default %1): the same seed and the same calls give the same answers.")
            .arg(sdk::sim::VirtualBus::kDefaultSeed),
        QStringLiteral("N"), QString::number(sdk::sim::VirtualBus::kDefaultSeed));
    const QCommandLineOption speedOption(
        QStringLiteral("speed"),
        QStringLiteral("Time scale of the simulation: 2 runs every delay twice as fast, 0.5 half as fast (default 1)."),
        QStringLiteral("X"), QStringLiteral("1"));
    parser.addOptions({portOption, listenOption, basesOption, keypadsOption, demoOption, demoKeypadsOption,
                       seedOption, speedOption});
    // process() exits by itself for --help, --version and parse errors.
    parser.process(app); // --help, --version and unknown options end here

    if (!parser.positionalArguments().isEmpty())
        usageError(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));

    bool ok = false;
    // toUInt rejects "-1" and non-digits. Port 0 lets the system pick one, and the real port is
    // printed once listening.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535)
        usageError(QStringLiteral("--port: \"%1\" is not a port number 0-65535").arg(parser.value(portOption)));

    const QHostAddress listenAddress = parseListenAddress(parser.value(listenOption));
    if (listenAddress.isNull())
        usageError(QStringLiteral("--listen: \"%1\" is not an IP address").arg(parser.value(listenOption)));

    const auto bases = sdk::parseIdList(parser.value(basesOption), 1, sdk::sim::HallConfig::kMaxBases,
                                        sdk::sim::HallConfig::kMaxBases);
    if (!bases)
        usageError(QStringLiteral("--bases: \"%1\" is not a list of base-station numbers 1-255")
                       .arg(parser.value(basesOption)));

    const auto keypads = sdk::parseIdList(parser.value(keypadsOption), 1, sdk::sim::HallConfig::kMaxKeypads,
                                          sdk::sim::HallConfig::kMaxKeypads);
    if (!keypads)
        usageError(QStringLiteral("--keypads: \"%1\" is not a list of keypad numbers 1-65535")
                       .arg(parser.value(keypadsOption)));

    // --demo-keypads takes precedence over --demo, and --demo alone reuses the keypads list. With
    // neither option set, the list stays empty.
    QList<int> demoKeypads;
    if (parser.isSet(demoKeypadsOption)) {
        // Demo keypads are checked against 1-65535 only, not against the keypads present.
        const auto list = sdk::parseIdList(parser.value(demoKeypadsOption), 1, 65535);
        if (!list)
            usageError(QStringLiteral("--demo-keypads: \"%1\" is not a list of keypad numbers 1-65535")
                           .arg(parser.value(demoKeypadsOption)));
        demoKeypads = *list;
    } else if (parser.isSet(demoOption)) {
        demoKeypads = *keypads;
    }

    // QString::toUInt fails on anything above 4294967295, so ok is false there.
    const quint32 seed = parser.value(seedOption).toUInt(&ok);
    if (!ok)
        usageError(QStringLiteral("--seed: \"%1\" is not a number 0-4294967295").arg(parser.value(seedOption)));

    const double speed = parser.value(speedOption).toDouble(&ok);
    // !(speed > 0) also rejects NaN, which the comparison speed <= 0 would let through.
    if (!ok || !(speed > 0) || speed > 1e6)
        usageError(QStringLiteral("--speed: \"%1\" is not a time scale above 0").arg(parser.value(speedOption)));

    // Starts from the hall defaults and overrides only the fields the options cover.
    sdk::sim::HallConfig hall = sdk::sim::HallConfig::defaults();
    hall.bases = *bases;
    hall.keypads = *keypads;
    hall.seed = seed;
    hall.speed = speed;
    sdk::sim::VirtualBus bus;
    bus.configure(hall);
    bus.setStandingDemoKeypads(demoKeypads);

    // Declared after the bus, so it is destroyed first and its destructor's stop closes sessions
    // while the bus still exists.
    BaseStationServer server(&bus);
    server.setLogger([](const QString &line) { printLine(stderr, line); });
    QString error;
    // If listening fails, the process exits before any signal handler is installed.
    if (!server.listen(listenAddress, quint16(port), &error)) {
        printLine(stderr, QStringLiteral("tallyra-basestation: cannot listen on %1:%2: %3")
                              .arg(hostText(listenAddress)).arg(port).arg(error));
        return 1;
    }

    StopSignals stopSignals;
    // Capturing by reference is sound because main's locals outlive exec. The server is stopped
    // before the loop quits.
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &app, [&](int) {
        printLine(stderr, QStringLiteral("stopping"));
        server.stop();
        QCoreApplication::quit();
    });

    // Prints the bound address and port, so a requested port 0 shows the one actually chosen.
    printLine(stdout, QStringLiteral("listening on %1:%2").arg(hostText(server.address())).arg(server.port()));
    const int code = QCoreApplication::exec();
    // A second stop after a signal finds the listener closed and no clients left, so it changes
    // nothing.
    server.stop();
    return code;
}
