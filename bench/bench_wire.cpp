// Wire protocol throughput: encode a message, cut it into frames, feed the
// frames to a decoder and decode the payload again.

#include "sdk/Wire.h"

#include <QElapsedTimer>

#include <cstdio>

using namespace sdk;
using namespace sdk::wire;

namespace {

// Totals for one roundTrips call; main divides each count by messages for the per-message figures
// and by seconds for the rates.
struct Run {
    qint64 messages = 0;
    qint64 frames = 0;
    qint64 payloadBytes = 0;
    double seconds = 0;
};

// Repeats the whole trip for at least `minSeconds`.
Run roundTrips(const Message& message, double minSeconds)
{
    // One decoder is reused for every trip, and each feed must still yield exactly one message, so
    // every stream handed in has to hold one complete message.
    FrameDecoder decoder;
    Run run;
    QElapsedTimer timer;
    timer.start();
    do {
        // Trips run in batches of 64 between clock checks, which keeps timer reads out of most of
        // the measured time; the do-while runs at least one batch even when minSeconds is zero.
        for (int i = 0; i < 64; ++i) {
            const QByteArray payload = encodePayload(message);
            QByteArray stream;
            const QList<QByteArray> frames = encodeFrames(payload, message.baseId);
            for (const QByteArray& f : frames)
                stream += f;
            // The frames are first joined into one buffer, so the decoder gets the whole stream in
            // a single feed call rather than frame by frame.
            const auto result = decoder.feed(stream);
            if (result.messages.size() != 1) {
                std::fprintf(stderr, "decoder lost the message\n");
                std::exit(1);
            }
            const auto decoded = decodePayload(result.messages.front());
            // A failed decode (empty optional) and a changed message both end the program with
            // status 1, so rates are only printed when every trip reproduced the message.
            if (!decoded || *decoded != message) {
                std::fprintf(stderr, "round trip changed the message\n");
                std::exit(1);
            }
            ++run.messages;
            run.frames += result.frames.size();
            run.payloadBytes += payload.size();
        }
    } while (timer.nsecsElapsed() < qint64(minSeconds * 1e9));
    // Read after the last batch, so the time covers every counted trip.
    run.seconds = timer.nsecsElapsed() / 1e9;
    return run;
}

} // namespace

int main()
{
    // A keypad answer as a base station reports it.
    const Message event{Kind::Event, 2, 14, 3,
                        {QStringLiteral("B02"), 117, QStringLiteral("C"), 12.375}};
    const Run e = roundTrips(event, 1.0);
    std::printf("event message (%lld bytes, %lld frames each)\n",
                e.payloadBytes / e.messages, e.frames / e.messages);
    std::printf("  %.0f messages/s, %.0f frames/s\n", e.messages / e.seconds, e.frames / e.seconds);

    // Download data: a table of about 64 KiB.
    Table table;
    Message download{Kind::Call, 1, 20, 5, {}};
    // The size is checked before each row, so the table ends with the first row that brings the
    // payload to 64 KiB or more; values is replaced by the whole table on every pass.
    for (int row = 0; encodePayload(download).size() < 64 * 1024; ++row) {
        table.append({QString::number(row), QStringLiteral("Question %1").arg(row),
                      QStringLiteral("Answer A"), QStringLiteral("Answer B"), QStringLiteral("Ü-ß-€")});
        download.values = {table};
    }
    const Run t = roundTrips(download, 1.0);
    std::printf("table message (%lld bytes, %lld frames each)\n",
                t.payloadBytes / t.messages, t.frames / t.messages);
    std::printf("  %.1f MB/s, %.0f messages/s, %.0f frames/s\n", t.payloadBytes / t.seconds / 1e6,
                t.messages / t.seconds, t.frames / t.seconds);
    return 0;
}
