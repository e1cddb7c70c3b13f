// Wire protocol: payload encoding, framing, and the decoder's behaviour on a
// noisy link (docs/protocol.md).

#include "sdk/Wire.h"

#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include <bit>
#include <limits>

#include <QFile>

using namespace sdk;
using namespace sdk::wire;

// Lets Message be stored in QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(sdk::wire::Message)

namespace {

// Bit-by-bit CRC-8 (0x07, init 0), written independently of the table-driven one.
quint8 refCrc8(QByteArrayView bytes)
{
    // MSB-first: each byte is xored into the register, which then shifts eight times, xoring 0x07
    // whenever the top bit falls out. There is no reflection and no final xor, so "123456789"
    // gives 0xF4 as crcMatchesReference checks.
    quint8 crc = 0;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x80) ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
    }
    return crc;
}

// A frame built by hand, for flag combinations the encoder never produces.
QByteArray makeFrame(quint8 flags, QByteArrayView data, quint8 address = 0)
{
    // Layout: sync, flags, address, length, the data, then a CRC over every earlier byte including
    // the sync. The whole frame is data size plus five bytes.
    QByteArray f;
    f.append(char(kSync)).append(char(flags)).append(char(address)).append(char(data.size()));
    f.append(data.data(), data.size());
    f.append(char(refCrc8(f)));
    return f;
}

QByteArray joined(const QList<QByteArray>& parts)
{
    QByteArray out;
    for (const QByteArray& p : parts)
        out += p;
    return out;
}

QByteArray framed(QByteArrayView payload, quint8 address = 0)
{
    // All frames of one payload, concatenated as they would arrive on the link.
    return joined(encodeFrames(payload, address));
}

// Deterministic payload bytes; sync bytes occur in them too.
QByteArray patternPayload(int size, int salt = 0)
{
    // Because 37 is odd, any 256 consecutive positions take each byte value exactly once. The sync
    // value therefore occurs in every payload of 256 bytes or more, and salt shifts which
    // positions it lands on.
    QByteArray p(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        p[i] = char((i * 37 + salt * 11 + 5) & 0xFF);
    return p;
}

// Little-endian helpers matching the byte order of counts and lengths in workedExampleBytes.
QByteArray le16(quint16 v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; }
QByteArray le32(quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; }

// Payload header: an event for base 1, class 3, member 2, with `count` values.
QByteArray payloadHeader(quint16 count, quint8 kind = 2)
{
    // An 8-byte header: kind, base, then class, member and value count as 16-bit little-endian
    // numbers. Kind defaults to 2, the event kind of the worked example.
    return QByteArray(1, char(kind)) + QByteArray(1, char(1)) + le16(3) + le16(2) + le16(count);
}

Message sampleOfEveryType()
{
    // One value of each of the seven types, with edge cases: an empty string inside a list, a
    // non-ASCII character, bytes holding zero and the sync value, and a table with an empty row
    // and a one-empty-cell row.
    return Message{Kind::Call, 9, 300, 7,
                   {-5, QStringLiteral("tag"), Bool16(true), 2.5, QStringList{"a", "", "ü"},
                    QByteArray("\x00\xA5\xFF", 3), Table{{"r1c1", "r1c2"}, {}, {""}}}};
}

// Peak virtual memory of the process in bytes, or -1 where unknown. Virtual size
// catches an over-eager reserve() that overcommit would leave untouched in RAM.
qint64 peakVirtualMemory()
{
    // Only Linux provides this file. Elsewhere open fails, -1 is returned, and malformedPayload
    // skips its memory check.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmPeak:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Collects the frames and messages of every feed call. skipped and dropped are the decoder's
// running totals, read once at the end.
struct Feed {
    QList<QByteArray> frames;
    QList<QByteArray> messages;
    qint64 skipped = 0;
    qint64 dropped = 0;
};

// Feeds `stream` in chunks of `chunk` bytes (0 = all at once).
Feed feedAll(QByteArrayView stream, qsizetype chunk = 0)
{
    FrameDecoder d;
    Feed out;
    // A chunk of 0 means the whole stream in one call. The maximum with 1 keeps the step positive,
    // and an empty stream then feeds nothing.
    if (chunk <= 0)
        chunk = qMax<qsizetype>(1, stream.size());
    for (qsizetype i = 0; i < stream.size(); i += chunk) {
        // The last slice is shorter: a 10-byte stream in chunks of 3 is fed as 3, 3, 3 and 1
        // bytes.
        auto r = d.feed(stream.sliced(i, qMin(chunk, stream.size() - i)));
        out.frames += r.frames;
        out.messages += r.messages;
    }
    out.skipped = d.skippedBytes();
    out.dropped = d.droppedMessages();
    return out;
}

qint64 totalSize(const QList<QByteArray>& parts)
{
    qint64 n = 0;
    for (const QByteArray& p : parts)
        n += p.size();
    return n;
}

} // namespace

// Each slot builds its own FrameDecoder or calls the stateless encode and decode functions, so no
// state carries between tests.
class TestWire : public QObject {
    Q_OBJECT

private slots:
    void crcMatchesReference();
    void roundTrip_data();
    void roundTrip();
    void doubleBitsPreserved();
    void workedExampleBytes();
    void boolReadsAnyNonZeroAsTrue();
    void invalidUtf8DecodesLossily();
    void encoderRejectsWhatTheWireCannotCarry();
    void malformedPayload_data();
    void malformedPayload();
    void everyStrictPrefixIsRejected();
    void frameBoundaries_data();
    void frameBoundaries();
    void byteAtATimeMatchesAllAtOnce();
    void noisyLink_data();
    void noisyLink();
    void oversizedMessageIsDropped();
    void resetForgetsPartialState();
    void randomGarbageFuzz();
};

void TestWire::crcMatchesReference()
{
    // Standard check value of this CRC-8 variant.
    QCOMPARE(refCrc8("123456789"), quint8(0xF4));
    // All these sizes fit in one frame. Its last byte must equal the reference CRC of every byte
    // before it, sync included.
    for (int size : {0, 1, 17, 31}) {
        const QByteArray frame = encodeFrames(patternPayload(size, size))[0];
        QCOMPARE(quint8(frame.back()), refCrc8(QByteArrayView(frame).chopped(1)));
    }
}

void TestWire::roundTrip_data()
{
    QTest::addColumn<Message>("message");

    Table big;
    for (int r = 0; r < 300; ++r)
        big.append({QString::number(r), QStringLiteral("keypad %1").arg(r), QStringLiteral("Antwort ä€𝄞"), {}});

    QTest::newRow("no values") << Message{Kind::Control, 0, 0, 0, {}};
    QTest::newRow("int limits") << Message{Kind::Event, 1, 2, 3,
                                            {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    QTest::newRow("texts") << Message{Kind::Call, 255, 65535, 65535,
                                      {QString(), QStringLiteral("plain"), QStringLiteral("Grüße — 日本語 🎉 e\u0301")}};
    QTest::newRow("bools") << Message{Kind::SetProperty, 2, 4, 5, {Bool16(true), Bool16(false)}};
    QTest::newRow("doubles") << Message{Kind::Event, 3, 1, 1,
                                        {0.0, 3.141592653589793, -1e308, 4.9e-324,
                                         -std::numeric_limits<double>::infinity()}};
    QTest::newRow("text lists") << Message{Kind::Call, 1, 1, 1,
                                           {QStringList{}, QStringList{QString()}, QStringList{"a", "ü", "🎉"}}};
    QTest::newRow("bytes") << Message{Kind::Call, 1, 1, 1, {QByteArray(), QByteArray("\x00\xA5\x00\xFF", 4)}};
    QTest::newRow("tables") << Message{Kind::Call, 1, 1, 1,
                                       {Table{}, Table{QStringList{}}, Table{{"a", "b"}, {""}, {}}}};
    QTest::newRow("every type") << sampleOfEveryType();
    QTest::newRow("large table, many frames") << Message{Kind::Call, 4, 10, 11, {big}};
}

void TestWire::roundTrip()
{
    QFETCH(Message, message);

    const QByteArray payload = encodePayload(message);
    QVERIFY(!payload.isEmpty());
    QCOMPARE(decodePayload(payload), std::optional<Message>(message));

    // And through the framing layer.
    const QList<QByteArray> frames = encodeFrames(payload, message.baseId);
    // Frames hold at most 31 payload bytes, with at least one frame even for an empty payload. For
    // example, 62 bytes need 2 frames and 63 bytes need 3.
    QCOMPARE(frames.size(), qMax<qsizetype>(1, (payload.size() + 30) / 31));
    const Feed fed = feedAll(joined(frames));
    QCOMPARE(fed.messages, QList<QByteArray>{payload});
    // The decoder hands back the exact frame bytes it accepted, in order, besides the reassembled
    // message.
    QCOMPARE(fed.frames, frames);
    QCOMPARE(decodePayload(fed.messages.value(0)), std::optional<Message>(message));
}

void TestWire::doubleBitsPreserved()
{
    // == cannot tell -0.0 from 0.0 nor compare NaNs; compare the bits.
    const double values[] = {-0.0, std::numeric_limits<double>::quiet_NaN(), std::bit_cast<double>(0x7FF0000000000123ULL)};
    for (double d : values) {
        const auto decoded = decodePayload(encodePayload(Message{Kind::Event, 0, 0, 0, {d}}));
        QVERIFY(decoded);
        QCOMPARE(std::bit_cast<quint64>(std::get<double>(decoded->values.at(0))), std::bit_cast<quint64>(d));
    }
}

void TestWire::workedExampleBytes()
{
    // The example in docs/protocol.md: base 1 reports class 3, member 2 with 17 and 42.
    const QByteArray payload = encodePayload(Message{Kind::Event, 1, 3, 2, {17, 42}});
    // Each int is a type byte plus four little-endian bytes, so the 8-byte header and two ints
    // make 18 bytes.
    QCOMPARE(payload.toHex(' '), QByteArray("02 01 03 00 02 00 02 00 00 11 00 00 00 00 2a 00 00 00"));
    const QList<QByteArray> frames = encodeFrames(payload, 1);
    QCOMPARE(frames.size(), 1);
    // A single frame carries both the first (0x80) and last (0x40) flags, hence 0xC0. Address 1,
    // length 18 and the CRC wrap the 18 payload bytes into 23.
    QCOMPARE(frames[0].toHex(' '),
             QByteArray("a5 c0 01 12 02 01 03 00 02 00 02 00 00 11 00 00 00 00 2a 00 00 00 4b"));

    // Every type's body, byte for byte.
    QCOMPARE(encodePayload(sampleOfEveryType()).toHex(' '),
             QByteArray("01 09 2c 01 07 00 07 00 "
                        "00 fb ff ff ff "                                  // int -5
                        "01 03 00 00 00 74 61 67 "                         // text "tag"
                        "02 ff ff "                                        // bool true
                        "03 00 00 00 00 00 00 04 40 "                      // double 2.5
                        "04 03 00 00 00 01 00 00 00 61 00 00 00 00 02 00 00 00 c3 bc " // list
                        "05 03 00 00 00 00 a5 ff "                         // bytes
                        "06 03 00 00 00 "                                  // table, 3 rows
                        "02 00 00 00 04 00 00 00 72 31 63 31 04 00 00 00 72 31 63 32 "
                        "00 00 00 00 "
                        "01 00 00 00 00 00 00 00"));
}

void TestWire::boolReadsAnyNonZeroAsTrue()
{
    // The header announces two bools, with raw values 5 and 0.
    const QByteArray payload = payloadHeader(2) + QByteArray("\x02\x05\x00\x02\x00\x00", 6);
    const auto m = decodePayload(payload);
    QVERIFY(m);
    const Bool16 b = std::get<Bool16>(m->values.at(0));
    QVERIFY(bool(b));
    QCOMPARE(b.raw(), qint16(5));
    QVERIFY(!std::get<Bool16>(m->values.at(1)));
    // Written back as -1 and 0.
    QCOMPARE(encodePayload(*m).sliced(8).toHex(), QByteArray("02ffff020000"));
}

void TestWire::invalidUtf8DecodesLossily()
{
    // A 3-byte text whose middle byte is not valid UTF-8 is accepted. The bad byte becomes U+FFFD
    // instead of failing the payload.
    const QByteArray payload = payloadHeader(1) + "\x01" + le32(3) + "a\xFF" "b";
    const auto m = decodePayload(payload);
    QVERIFY(m);
    QCOMPARE(std::get<QString>(m->values.at(0)), QStringLiteral("a\uFFFDb"));
}

void TestWire::encoderRejectsWhatTheWireCannotCarry()
{
    Message many{Kind::Call, 0, 0, 0, {}};
    // 0xFFFF is the most values the 16-bit count can hold. At five bytes per int the payload is 8
    // + 327675 bytes. One more value must give an empty encoding, the encoder's failure signal.
    many.values.fill(Value(1), 0xFFFF);
    const QByteArray ok = encodePayload(many);
    QCOMPARE(ok.size(), 8 + 0xFFFF * 5);
    QCOMPARE(decodePayload(ok), std::optional<Message>(many));
    many.values.append(2);
    QVERIFY(encodePayload(many).isEmpty());

    // A byte-array value spends five bytes on its type and length. `fits` data bytes make the
    // payload exactly kMaxPayload, and one more byte must fail.
    const int fits = kMaxPayload - 8 - 5; // header, tag and length
    QCOMPARE(encodePayload(Message{Kind::Call, 0, 0, 0, {QByteArray(fits, 'x')}}).size(), kMaxPayload);
    QVERIFY(encodePayload(Message{Kind::Call, 0, 0, 0, {QByteArray(fits + 1, 'x')}}).isEmpty());
}

void TestWire::malformedPayload_data()
{
    QTest::addColumn<QByteArray>("payload");

    const QByteArray huge = le32(0xFFFFFFFFu);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header cut short") << payloadHeader(0).chopped(1);
    QTest::newRow("kind 0") << payloadHeader(0, 0);
    QTest::newRow("kind 5") << payloadHeader(0, 5);
    QTest::newRow("unknown tag") << payloadHeader(1) + "\x07" + le32(0);
    QTest::newRow("fewer values than counted") << payloadHeader(2) + QByteArray("\x00\x01\x00\x00\x00", 5);
    // The header claims 65535 values but none follow. This must fail without building room for
    // them.
    QTest::newRow("65535 values, none present") << payloadHeader(0xFFFF);
    QTest::newRow("int cut short") << payloadHeader(1) + QByteArray("\x00\x01\x00\x00", 4);
    QTest::newRow("bool cut short") << payloadHeader(1) + QByteArray("\x02\x01", 2);
    // A double needs eight bytes after its type byte, and only seven are present.
    QTest::newRow("double cut short") << payloadHeader(1) + QByteArray("\x03\x00\x00\x00\x00\x00\x00\xF0", 8);
    QTest::newRow("text length 4G") << payloadHeader(1) + "\x01" + huge + "abc";
    // The length says 4 but only 3 bytes follow.
    QTest::newRow("text one byte short") << payloadHeader(1) + "\x01" + le32(4) + "abc";
    QTest::newRow("text list count 4G") << payloadHeader(1) + "\x04" + huge + le32(0);
    QTest::newRow("text list count beyond data") << payloadHeader(1) + "\x04" + le32(3) + le32(0) + le32(0);
    QTest::newRow("bytes length 4G") << payloadHeader(1) + "\x05" + huge;
    QTest::newRow("table rows 4G") << payloadHeader(1) + "\x06" + huge + le32(0);
    QTest::newRow("table row cells 4G") << payloadHeader(1) + "\x06" + le32(1) + huge;
    // Small enough that a careless reserve() would succeed and show in the peak.
    const QByteArray large = le32(64u << 20);
    QTest::newRow("text list count 64M") << payloadHeader(1) + "\x04" + large + le32(0);
    QTest::newRow("table rows 64M") << payloadHeader(1) + "\x06" + large + le32(0);
    // One complete int followed by an extra byte: bytes left after the counted values reject the
    // payload.
    QTest::newRow("trailing byte") << payloadHeader(1) + QByteArray("\x00\x01\x00\x00\x00", 5) + "x";

    // Well formed apart from its size.
    const int body = kMaxPayload + 1 - 8 - 5;
    QTest::newRow("larger than kMaxPayload")
            << payloadHeader(1) + "\x05" + le32(quint32(body)) + QByteArray(body, 'x');
}

void TestWire::malformedPayload()
{
    QFETCH(QByteArray, payload);
    const qint64 peakBefore = peakVirtualMemory();
    QVERIFY(!decodePayload(payload));
    // A count of 4G must not be reserved for: the peak stays within reach of the input.
    if (peakBefore > 0)
        QVERIFY2(peakVirtualMemory() - peakBefore < 256 << 20, "decoder reserved memory the input cannot fill");
}

void TestWire::everyStrictPrefixIsRejected()
{
    const QByteArray payload = encodePayload(sampleOfEveryType());
    // Every truncation from empty up to one byte short must be rejected.
    for (qsizetype n = 0; n < payload.size(); ++n)
        QVERIFY2(!decodePayload(QByteArrayView(payload).first(n)), qPrintable(QString::number(n)));

    // A corrupted byte anywhere must never crash; what decodes must re-encode.
    for (qsizetype i = 0; i < payload.size(); ++i) {
        // Flips the lowest bit, the highest bit, and all bits of each byte in turn.
        for (int bits : {0x01, 0x80, 0xFF}) {
            QByteArray bad = payload;
            bad[i] = char(bad[i] ^ bits);
            if (const auto m = decodePayload(bad))
                QVERIFY(!encodePayload(*m).isEmpty());
        }
    }
}

void TestWire::frameBoundaries_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("frameCount");
    // Sizes around the 31-byte boundary. At 64 * 31 = 1984 bytes there are exactly 64 frames. One
    // more byte makes 65, whose last frame's sequence wraps from 63 to 0 through i % 64.
    for (int size : {0, 1, 30, 31, 32, 62, 63, 64 * 31, 64 * 31 + 1}) {
        const int count = qMax(1, (size + 30) / 31);
        QTest::addRow("%d bytes", size) << size << count;
    }
}

void TestWire::frameBoundaries()
{
    QFETCH(int, size);
    QFETCH(int, frameCount);

    const QByteArray payload = patternPayload(size);
    const QList<QByteArray> frames = encodeFrames(payload, 7);
    QCOMPARE(frames.size(), frameCount);

    QByteArray data;
    for (int i = 0; i < frames.size(); ++i) {
        const QByteArray& f = frames[i];
        // The last frame takes the remainder: 63 bytes give frames of 31, 31 and 1, and 0 bytes
        // give one empty frame.
        const int length = qMin(31, size - i * 31);
        // The low six bits hold the sequence number. 0x80 marks the first frame and 0x40 the last,
        // so a lone frame carries 0xC0.
        quint8 flags = quint8(i % 64);
        if (i == 0)
            flags |= 0x80;
        if (i == frames.size() - 1)
            flags |= 0x40;
        QCOMPARE(f.size(), 5 + length);
        QCOMPARE(quint8(f[0]), quint8(0xA5));
        QCOMPARE(quint8(f[1]), flags);
        QCOMPARE(quint8(f[2]), quint8(7));
        QCOMPARE(quint8(f[3]), quint8(length));
        QCOMPARE(quint8(f.back()), refCrc8(QByteArrayView(f).chopped(1)));
        // Data starts after the four header bytes and excludes the CRC.
        data += f.sliced(4, length);
    }
    QCOMPARE(data, payload);

    const Feed fed = feedAll(joined(frames));
    QCOMPARE(fed.messages, QList<QByteArray>{payload});
    QCOMPARE(fed.frames.size(), frameCount);
    QCOMPARE(fed.skipped, qint64(0));
    QCOMPARE(fed.dropped, qint64(0));
}

void TestWire::byteAtATimeMatchesAllAtOnce()
{
    const QByteArray a = patternPayload(70, 1), b = patternPayload(5, 2);
    // Leading noise with sync bytes and a header-like run between frames both provoke false
    // starts. The third message is cut nine bytes short, so it never completes.
    const QByteArray stream = QByteArray("\x00\xA5\xA5\x13", 4) + framed(a) + QByteArray("\xA5\x80\x00\x30 junk", 9)
            + framed(b) + framed(patternPayload(40, 3)).chopped(9); // ends inside a message

    // The chunked feeds below must match this single feed in frames, messages, skipped bytes and
    // dropped count.
    const Feed whole = feedAll(stream);
    QCOMPARE(whole.messages, (QList<QByteArray>{a, b}));
    for (qsizetype chunk : {1, 2, 3, 7, 36}) {
        const Feed parts = feedAll(stream, chunk);
        QCOMPARE(parts.frames, whole.frames);
        QCOMPARE(parts.messages, whole.messages);
        QCOMPARE(parts.skipped, whole.skipped);
        QCOMPARE(parts.dropped, whole.dropped);
    }
}

void TestWire::noisyLink_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<QByteArray>>("messages");
    QTest::addColumn<int>("validFrames");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("dropped");

    const QByteArray a = patternPayload(18, 1);          // one frame
    const QByteArray b = patternPayload(9, 2);           // one frame
    const QList<QByteArray> three = encodeFrames(patternPayload(80, 3)); // three frames
    const QByteArray fa = framed(a), fb = framed(b);

    const QByteArray noise1("noise\xA5\x01", 7), noise2("\xA5\xA5\xFF\x00\xA5", 5);
    // Every noise byte is skipped and none belongs to a frame: 7 + 5 = 12.
    QTest::newRow("garbage before and between") << noise1 + fa + noise2 + fb << QList{a, b} << 2 << 12 << 0;

    QByteArray badCrc = fa;
    badCrc.back() = char(badCrc.back() ^ 0x01);
    // A frame failing its CRC is skipped whole, so skipped equals fa.size(). A frame that never
    // became valid does not count as a dropped message.
    QTest::newRow("corrupted check byte") << badCrc + fb << QList{b} << 1 << int(fa.size()) << 0;

    QByteArray badMiddle = three[1];
    // Byte 6 lies in the data after the four header bytes, so the CRC fails. The skipped middle
    // frame breaks the sequence, and the three-frame message is dropped once.
    badMiddle[6] = char(badMiddle[6] ^ 0x10);
    QTest::newRow("corrupted middle frame") << three[0] + badMiddle + three[2] + fb << QList{b} << 3
                                            << int(badMiddle.size()) << 1;

    // A declared length of 32 exceeds the 31-byte limit. Only those four bytes are skipped, and
    // decoding resumes at fa.
    QTest::newRow("length above 31") << QByteArray("\xA5\x00\x00\x20", 4) + fa << QList{a} << 1 << 4 << 0;
    // A false sync claiming 31 bytes swallows a real frame; it is still found.
    QTest::newRow("frame hidden behind false sync")
            << QByteArray("\xA5\xC0\x00\x1F", 4) + fa + fb << QList{a, b} << 2 << 4 << 0;
    // The ten truncated bytes are skipped, and fb is found right after them.
    QTest::newRow("truncated frame, then a good one") << fa.first(10) + fb << QList{b} << 1 << 10 << 0;
    // The sequence gap from 0 to 2 drops the message, yet three[0], three[2] and fb are each valid
    // frames.
    QTest::newRow("missing middle frame") << three[0] + three[2] + fb << QList{b} << 3 << 0 << 1;
    // The repeated sequence number drops the message once, even though all five frames pass their
    // CRC.
    QTest::newRow("duplicated middle frame") << three[0] + three[1] + three[1] + three[2] + fb << QList{b} << 5 << 0 << 1;
    // Flags 0x41 mark a last frame with sequence 1 but no first flag: a continuation with no
    // message in progress.
    QTest::newRow("lone continuation") << makeFrame(0x41, "xy") + fb << QList{b} << 2 << 0 << 1;
    // The rest of a message whose first frame was lost counts as one dropped message.
    QTest::newRow("first frame lost") << three[1] + three[2] + fb << QList{b} << 3 << 0 << 1;
    // A new first frame arriving before three[1] abandons the unfinished message.
    QTest::newRow("new message before the last frame") << three[0] + fb << QList{b} << 2 << 0 << 1;
    // Flags 0xC5 set first and last with sequence 5. A first frame must start at sequence 0, so
    // the message is dropped.
    QTest::newRow("first frame with non-zero sequence") << makeFrame(0xC5, "xy") + fb << QList{b} << 2 << 0 << 1;
    // A single frame with no data and both flags yields one empty message.
    QTest::newRow("empty message") << makeFrame(0xC0, {}) << QList{QByteArray()} << 1 << 0 << 0;
}

void TestWire::noisyLink()
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<QByteArray>, messages);
    QFETCH(int, validFrames);
    QFETCH(int, skipped);
    QFETCH(int, dropped);

    // Feeding all at once and byte by byte must give identical counts.
    for (qsizetype chunk : {0, 1}) {
        const Feed fed = feedAll(stream, chunk);
        QCOMPARE(fed.messages, messages);
        QCOMPARE(fed.frames.size(), validFrames);
        QCOMPARE(fed.skipped, qint64(skipped));
        QCOMPARE(fed.dropped, qint64(dropped));
        // Nothing left over: every byte was either a valid frame or skipped.
        QCOMPARE(totalSize(fed.frames) + fed.skipped, qint64(stream.size()));
    }
}

void TestWire::oversizedMessageIsDropped()
{
    const QByteArray b = patternPayload(9, 2);
    // One byte past the limit. encodeFrames still frames it, so the decoder must refuse it while
    // reassembling.
    const QByteArray tooBig(kMaxPayload + 1, 'x');
    const QList<QByteArray> frames = encodeFrames(tooBig);

    FrameDecoder d;
    auto r = d.feed(joined(frames) + framed(b));
    QCOMPARE(r.messages, QList<QByteArray>{b});
    QCOMPARE(r.frames.size(), frames.size() + 1);
    QCOMPARE(d.droppedMessages(), qint64(1)); // once, not once per remaining frame

    const QByteArray largest(kMaxPayload, 'y');
    // The largest allowed message passes, so the limit is inclusive, and the decoder has recovered
    // from the earlier drop.
    r = d.feed(framed(largest));
    QCOMPARE(r.messages.size(), 1);
    QVERIFY(r.messages[0] == largest);
    QCOMPARE(d.droppedMessages(), qint64(1));
}

void TestWire::resetForgetsPartialState()
{
    const QByteArray b = framed(patternPayload(9, 2));
    const QList<QByteArray> three = encodeFrames(patternPayload(80, 3));

    FrameDecoder d;
    // "zz" is skipped, three[0] starts a message, and the first six bytes of b are left buffered
    // as a half frame.
    d.feed(QByteArray("zz") + three[0] + b.first(6));
    QVERIFY(d.skippedBytes() > 0);
    QCOMPARE(d.droppedMessages(), qint64(0));
    d.reset();
    QCOMPARE(d.skippedBytes(), qint64(0));

    // Neither the half frame nor the unfinished message survives the reset.
    auto r = d.feed(b + three[1] + three[2]);
    QCOMPARE(r.messages, QList<QByteArray>{patternPayload(9, 2)});
    QCOMPARE(d.skippedBytes(), qint64(0));
    QCOMPARE(d.droppedMessages(), qint64(1)); // the two orphaned continuations
}

void TestWire::randomGarbageFuzz()
{
    // A fixed seed makes every run feed the same garbage, so a failure can be reproduced.
    QRandomGenerator rng(20240611);
    const QByteArray payload = encodePayload(Message{Kind::Event, 3, 5, 6,
                                                     {QStringLiteral("B3"), 17, QStringLiteral("answer text"), 12.5,
                                                      QByteArray(40, '\xA5')}});
    const QList<QByteArray> good = encodeFrames(payload, 3);
    QVERIFY(good.size() > 2);

    for (int iteration = 0; iteration < 1000; ++iteration) {
        // Garbage rich in sync bytes and fragments of real frames, to provoke false starts.
        QByteArray garbage;
        const int length = int(rng.bounded(600));
        while (garbage.size() < length) {
            // Out of eight choices, one appends a sync byte, one a prefix of a real frame, one a
            // whole real frame, and five a random byte.
            switch (rng.bounded(8)) {
            case 0: garbage += char(kSync); break;
            case 1: {
                const QByteArray& f = good[rng.bounded(good.size())];
                garbage += f.first(rng.bounded(f.size() + 1));
                break;
            }
            case 2: garbage += good[rng.bounded(good.size())]; break;
            default: garbage += char(rng.bounded(256)); break;
            }
        }
        // A frame starting in the garbage can reach at most kMaxFrameSize bytes past
        // it; this much filler without a sync byte ends any such frame before the real
        // message begins, so that message must then decode whatever the garbage was.
        const QByteArray stream = garbage + QByteArray(kMaxFrameSize, '\0') + joined(good);

        FrameDecoder whole;
        const auto all = whole.feed(stream);
        QVERIFY(!all.messages.isEmpty());
        QCOMPARE(all.messages.back(), payload);
        // Every byte of the stream ends up either in an accepted frame or in the skipped count.
        QCOMPARE(totalSize(all.frames) + whole.skippedBytes(), qint64(stream.size()));

        // Random chunking gives the same result, and never holds a frame's worth of bytes.
        FrameDecoder chunked;
        FrameDecoder::Result sum;
        qint64 fed = 0, inFrames = 0;
        for (qsizetype i = 0; i < stream.size();) {
            // Chunks of 1 to 50 bytes, the last one clipped to what remains.
            const qsizetype n = qMin<qsizetype>(stream.size() - i, 1 + rng.bounded(50));
            auto r = chunked.feed(QByteArrayView(stream).sliced(i, n));
            i += n;
            fed += n;
            inFrames += totalSize(r.frames);
            // Bytes fed but neither returned in frames nor counted as skipped are the decoder's
            // buffered bytes. That buffer must stay below one maximal frame.
            const qint64 held = fed - inFrames - chunked.skippedBytes();
            QVERIFY2(held >= 0 && held < kMaxFrameSize, qPrintable(QString::number(held)));
            sum.frames += r.frames;
            sum.messages += r.messages;
        }
        QCOMPARE(sum.frames, all.frames);
        QCOMPARE(sum.messages, all.messages);
        QCOMPARE(chunked.skippedBytes(), whole.skippedBytes());
        QCOMPARE(chunked.droppedMessages(), whole.droppedMessages());
    }
}

QTEST_GUILESS_MAIN(TestWire)
#include "tst_wire.moc"
