#include "sdk/Wire.h"

#include <QtEndian>

#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace sdk::wire {

namespace {

// The wire tag of a value is its index in Value; keep the two in step.
static_assert(std::is_same_v<std::variant_alternative_t<int(ValueType::Int), Value>, int>);
static_assert(std::is_same_v<std::variant_alternative_t<int(ValueType::Text), Value>, QString>);
static_assert(std::is_same_v<std::variant_alternative_t<int(ValueType::Bool), Value>, Bool16>);
static_assert(std::is_same_v<std::variant_alternative_t<int(ValueType::Double), Value>, double>);
static_assert(std::is_same_v<std::variant_alternative_t<int(ValueType::TextList), Value>, QStringList>);
static_assert(std::is_same_v<std::variant_alternative_t<int(ValueType::Bytes), Value>, QByteArray>);
static_assert(std::is_same_v<std::variant_alternative_t<int(ValueType::Table), Value>, Table>);
static_assert(std::variant_size_v<Value> == int(ValueType::Table) + 1);

constexpr int kPayloadHeaderSize = 8; // kind, baseId, classId, memberId, value count
constexpr int kMaxValues = 0xFFFF;

// ------------------------------------------------------------------ CRC-8

// CRC-8, polynomial x^8 + x^2 + x + 1 (0x07), initial value 0, not reflected.
constexpr std::array<quint8, 256> makeCrcTable()
{
    std::array<quint8, 256> table{};
    for (int i = 0; i < 256; ++i) {
        quint8 crc = quint8(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
        table[i] = crc;
    }
    return table;
}

constexpr auto kCrcTable = makeCrcTable();

quint8 crc8(const quint8* data, qsizetype size)
{
    quint8 crc = 0;
    for (qsizetype i = 0; i < size; ++i)
        crc = kCrcTable[crc ^ data[i]];
    return crc;
}

// ------------------------------------------------------------------ payload writer

class Writer {
public:
    explicit Writer(QByteArray& out) : out_(out) {}

    void u8(quint8 v) { out_.append(char(v)); }
    void u16(quint16 v) { put(v); }
    void u32(quint32 v) { put(v); }
    void u64(quint64 v) { put(v); }

    void text(const QString& s)
    {
        const QByteArray utf8 = s.toUtf8();
        u32(quint32(utf8.size()));
        out_.append(utf8);
    }

    void textList(const QStringList& list)
    {
        u32(quint32(list.size()));
        for (const QString& s : list)
            text(s);
    }

    void value(const Value& v)
    {
        u8(quint8(v.index()));
        switch (ValueType(v.index())) {
        case ValueType::Int: u32(quint32(std::get<int>(v))); break;
        case ValueType::Text: text(std::get<QString>(v)); break;
        case ValueType::Bool: u16(quint16(std::get<Bool16>(v).value())); break;
        case ValueType::Double: u64(std::bit_cast<quint64>(std::get<double>(v))); break;
        case ValueType::TextList: textList(std::get<QStringList>(v)); break;
        case ValueType::Bytes: {
            const QByteArray& bytes = std::get<QByteArray>(v);
            u32(quint32(bytes.size()));
            out_.append(bytes);
            break;
        }
        case ValueType::Table: {
            const Table& table = std::get<Table>(v);
            u32(quint32(table.size()));
            for (const QStringList& row : table)
                textList(row);
            break;
        }
        }
    }

private:
    template <typename T> void put(T v)
    {
        char le[sizeof(T)];
        qToLittleEndian(v, le);
        out_.append(le, sizeof(T));
    }

    QByteArray& out_;
};

// ------------------------------------------------------------------ payload reader

// Every length and count is checked against the bytes that remain before anything
// is allocated, so a hostile count costs nothing and memory stays proportional
// to the input.
class Reader {
public:
    explicit Reader(QByteArrayView in)
        : p_(reinterpret_cast<const uchar*>(in.data())), end_(p_ + in.size()) {}

    qsizetype remaining() const { return end_ - p_; }

    bool u8(quint8& v) { return get(v); }
    bool u16(quint16& v) { return get(v); }
    bool u32(quint32& v) { return get(v); }
    bool u64(quint64& v) { return get(v); }

    bool text(QString& out)
    {
        quint32 size;
        if (!u32(size) || size > quint64(remaining()))
            return false;
        out = QString::fromUtf8(reinterpret_cast<const char*>(p_), qsizetype(size)); // lossy
        p_ += size;
        return true;
    }

    bool bytes(QByteArray& out)
    {
        quint32 size;
        if (!u32(size) || size > quint64(remaining()))
            return false;
        out = QByteArray(reinterpret_cast<const char*>(p_), qsizetype(size));
        p_ += size;
        return true;
    }

    bool textList(QStringList& out)
    {
        quint32 count;
        // Each text takes at least its 4-byte length.
        if (!u32(count) || count > quint64(remaining() / 4))
            return false;
        out.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            QString s;
            if (!text(s))
                return false;
            out.append(std::move(s));
        }
        return true;
    }

    bool table(Table& out)
    {
        quint32 rows;
        // Each row takes at least its 4-byte count.
        if (!u32(rows) || rows > quint64(remaining() / 4))
            return false;
        out.reserve(rows);
        for (quint32 i = 0; i < rows; ++i) {
            QStringList row;
            if (!textList(row))
                return false;
            out.append(std::move(row));
        }
        return true;
    }

    bool value(Value& out)
    {
        quint8 tag;
        if (!u8(tag))
            return false;
        switch (tag) {
        case quint8(ValueType::Int): {
            quint32 v;
            if (!u32(v))
                return false;
            out = int(qint32(v));
            return true;
        }
        case quint8(ValueType::Text): {
            QString s;
            if (!text(s))
                return false;
            out = std::move(s);
            return true;
        }
        case quint8(ValueType::Bool): {
            quint16 v;
            if (!u16(v))
                return false;
            out = Bool16::fromRaw(qint16(v));
            return true;
        }
        case quint8(ValueType::Double): {
            quint64 v;
            if (!u64(v))
                return false;
            out = std::bit_cast<double>(v);
            return true;
        }
        case quint8(ValueType::TextList): {
            QStringList list;
            if (!textList(list))
                return false;
            out = std::move(list);
            return true;
        }
        case quint8(ValueType::Bytes): {
            QByteArray b;
            if (!bytes(b))
                return false;
            out = std::move(b);
            return true;
        }
        case quint8(ValueType::Table): {
            Table t;
            if (!table(t))
                return false;
            out = std::move(t);
            return true;
        }
        default:
            return false;
        }
    }

private:
    template <typename T> bool get(T& v)
    {
        if (remaining() < qsizetype(sizeof(T)))
            return false;
        v = qFromLittleEndian<T>(p_);
        p_ += sizeof(T);
        return true;
    }

    const uchar* p_;
    const uchar* end_;
};

// ------------------------------------------------------------------ frame scanner

enum class FrameAt { Valid, Incomplete, LengthTooLarge, BadCheck };

// Checks the frame that starts with the sync byte at p[0], with n bytes
// available; *size receives its size when the length byte is readable.
FrameAt frameAt(const quint8* p, qsizetype n, qsizetype* size)
{
    if (n < kHeaderSize + 1)
        return FrameAt::Incomplete;
    const int length = p[kHeaderSize];
    if (length > kMaxFrameData)
        return FrameAt::LengthTooLarge;
    *size = kHeaderSize + 1 + length + 1;
    if (n < *size)
        return FrameAt::Incomplete;
    return crc8(p, *size - 1) == p[*size - 1] ? FrameAt::Valid : FrameAt::BadCheck;
}

// Finds the valid frames in `data` and calls onFrame for each. Returns where it
// stopped: data.size(), or the start of a frame that is still incomplete (shorter
// than kMaxFrameSize, beginning with a sync byte). Every byte before that point is
// either part of a valid frame or counted in `skipped`.
template <typename OnFrame>
qsizetype scanFrames(QByteArrayView data, qint64& skipped, OnFrame&& onFrame)
{
    const auto* p = reinterpret_cast<const quint8*>(data.data());
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n) {
        if (p[i] != kSync) {
            const void* sync = std::memchr(p + i, kSync, size_t(n - i));
            const qsizetype next = sync ? static_cast<const quint8*>(sync) - p : n;
            skipped += next - i;
            i = next;
            continue;
        }
        qsizetype size = 0;
        const FrameAt at = frameAt(p + i, n - i, &size);
        if (at == FrameAt::Incomplete)
            break;
        // A rejected frame costs only its sync byte: a real frame may start inside it.
        if (at != FrameAt::Valid) {
            ++skipped;
            ++i;
            continue;
        }
        onFrame(data.sliced(i, size));
        i += size;
    }
    return i;
}

} // namespace

// ------------------------------------------------------------------ payload layer

QByteArray encodePayload(const Message& message)
{
    if (message.values.size() > kMaxValues)
        return {};
    QByteArray out;
    out.reserve(kPayloadHeaderSize + 16 * message.values.size());
    Writer w(out);
    w.u8(quint8(message.kind));
    w.u8(message.baseId);
    w.u16(message.classId);
    w.u16(message.memberId);
    w.u16(quint16(message.values.size()));
    for (const Value& v : message.values)
        w.value(v);
    if (out.size() > kMaxPayload)
        return {};
    return out;
}

std::optional<Message> decodePayload(QByteArrayView payload)
{
    return decodePayload(payload, nullptr);
}

std::optional<Message> decodePayload(QByteArrayView payload, PayloadDiagnosis* why)
{
    auto fail = [why](PayloadProblem problem, int valueIndex = -1) -> std::optional<Message> {
        if (why)
            *why = PayloadDiagnosis{problem, valueIndex};
        return std::nullopt;
    };
    if (payload.size() > kMaxPayload)
        return fail(PayloadProblem::TooLarge);
    Reader r(payload);
    Message m;
    quint8 kind;
    quint16 count;
    if (!r.u8(kind) || !r.u8(m.baseId) || !r.u16(m.classId) || !r.u16(m.memberId) || !r.u16(count))
        return fail(PayloadProblem::ShortHeader);
    if (kind < quint8(Kind::Call) || kind > quint8(Kind::Control))
        return fail(PayloadProblem::BadKind);
    m.kind = Kind(kind);
    // Each value takes at least three bytes (a tag and a Bool).
    if (count > r.remaining() / 3)
        return fail(PayloadProblem::BadCount);
    m.values.reserve(count);
    for (int i = 0; i < count; ++i) {
        Value v;
        if (!r.value(v))
            return fail(PayloadProblem::BadValue, i);
        m.values.append(std::move(v));
    }
    if (r.remaining() != 0)
        return fail(PayloadProblem::TrailingBytes);
    if (why)
        *why = PayloadDiagnosis{};
    return m;
}

FrameProblem checkFrame(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return FrameProblem::Empty;
    const auto* p = reinterpret_cast<const quint8*>(bytes.data());
    if (p[0] != kSync)
        return FrameProblem::NoSync;
    qsizetype size = 0;
    switch (frameAt(p, bytes.size(), &size)) {
    case FrameAt::Incomplete: return FrameProblem::TooShort;
    case FrameAt::LengthTooLarge: return FrameProblem::LengthTooLarge;
    case FrameAt::BadCheck: return FrameProblem::BadCheck;
    case FrameAt::Valid: break;
    }
    return size == bytes.size() ? FrameProblem::None : FrameProblem::ExtraBytes;
}

// ------------------------------------------------------------------ framing layer

QList<QByteArray> encodeFrames(QByteArrayView payload, quint8 address)
{
    const qsizetype count = qMax<qsizetype>(1, (payload.size() + kMaxFrameData - 1) / kMaxFrameData);
    QList<QByteArray> frames;
    frames.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView data = payload.sliced(i * kMaxFrameData,
                                                   qMin<qsizetype>(kMaxFrameData, payload.size() - i * kMaxFrameData));
        quint8 flags = quint8(i & kSequenceMask);
        if (i == 0)
            flags |= kFirstFrame;
        if (i == count - 1)
            flags |= kLastFrame;
        QByteArray frame(kHeaderSize + 1 + data.size() + 1, Qt::Uninitialized);
        auto* f = reinterpret_cast<quint8*>(frame.data());
        f[0] = kSync;
        f[1] = flags;
        f[2] = address;
        f[3] = quint8(data.size());
        if (!data.isEmpty())
            std::memcpy(f + 4, data.data(), size_t(data.size()));
        f[frame.size() - 1] = crc8(f, frame.size() - 1);
        frames.append(std::move(frame));
    }
    return frames;
}

FrameDecoder::Result FrameDecoder::feed(QByteArrayView bytes)
{
    Result result;

    // Reassembly of one valid frame.
    auto onFrame = [this, &result](QByteArrayView frame) {
        result.frames.append(frame.toByteArray());
        const quint8 flags = quint8(frame[1]);
        const int seq = flags & kSequenceMask;
        const bool last = flags & kLastFrame;
        const QByteArrayView data = frame.sliced(kHeaderSize + 1, frame.size() - kHeaderSize - 2);

        // Gives up the message in progress (if any) and ignores the rest of it.
        auto drop = [&] {
            ++dropped_;
            message_.clear();
            inMessage_ = false;
            discarding_ = !last;
        };

        if (flags & kFirstFrame) {
            if (inMessage_)
                ++dropped_; // superseded before its last frame
            // A first frame numbered other than 0 fails the sequence check below.
            message_.clear();
            discarding_ = false;
            inMessage_ = true;
            nextSeq_ = 0;
        } else if (!inMessage_) {
            // A continuation whose start we never saw: count the lost message once.
            if (discarding_)
                discarding_ = !last;
            else
                drop();
            return;
        }

        if (seq != nextSeq_ || message_.size() + data.size() > kMaxPayload) {
            drop();
            return;
        }
        message_.append(data.data(), data.size());
        nextSeq_ = (nextSeq_ + 1) & kSequenceMask;
        if (last) {
            result.messages.append(std::exchange(message_, QByteArray()));
            inMessage_ = false;
        }
    };

    if (!buffer_.isEmpty()) {
        // Join the buffered partial frame with just enough new bytes to finish any
        // frame that starts inside it; the rest is scanned in place.
        const qsizetype held = buffer_.size();
        const qsizetype take = qMin<qsizetype>(bytes.size(), kMaxFrameSize);
        QByteArray head = std::exchange(buffer_, QByteArray());
        head.append(bytes.data(), take);
        const qsizetype stop = scanFrames(head, skipped_, onFrame);
        if (take == bytes.size()) {
            buffer_ = head.sliced(stop);
            return result;
        }
        // Whatever of `head` is left is shorter than a frame, so it starts in `bytes`.
        Q_ASSERT(stop > held);
        bytes = bytes.sliced(stop - held);
    }

    const qsizetype stop = scanFrames(bytes, skipped_, onFrame);
    buffer_ = bytes.sliced(stop).toByteArray();
    Q_ASSERT(buffer_.size() < kMaxFrameSize);
    return result;
}

void FrameDecoder::reset()
{
    *this = FrameDecoder();
}

} // namespace sdk::wire
