#pragma once
// The wire protocol between the SDK and a base station (docs/protocol.md).
//
// Two layers:
//  - framing: a frame is 3 header bytes, a length byte L (0..31), L data bytes
//    and one check byte; a message (payload) longer than 31 bytes spans frames;
//  - payload: a message kind, addressing and a list of typed values.
// Nothing read from the wire is trusted: lengths and counts are checked against
// what remains, and every allocation is bounded by kMaxPayload.

#include "sdk/Types.h"

#include <QByteArrayView>
#include <optional>

namespace sdk::wire {

constexpr quint8 kSync = 0xA5;
constexpr int kHeaderSize = 3;       // sync, flags/sequence, address
constexpr int kMaxFrameData = 31;
constexpr int kMaxFrameSize = kHeaderSize + 1 + kMaxFrameData + 1;
constexpr int kMaxPayload = 1 << 20; // one message at most 1 MiB

// Second header byte: flags and the frame's sequence number within its message.
constexpr quint8 kFirstFrame = 0x80;
constexpr quint8 kLastFrame = 0x40;
constexpr quint8 kSequenceMask = 0x3F;

enum class Kind : quint8 {
    Call = 1,        // host -> base: an operation, with the object's properties and the arguments
    Event = 2,       // base -> host: an event of an object, with its fields
    SetProperty = 3, // host -> base: a link-wide property changed (BaseConnection)
    Control = 4,     // either way: link management (hello, online, busy, bye)
};

struct Message {
    Kind kind = Kind::Call;
    quint8 baseId = 0;     // base station the message is for or from; 0 = all / host
    quint16 classId = 0;   // SDK class (index in the declaration table)
    quint16 memberId = 0;  // member of that class (index in the declaration table)
    Values values;
    friend bool operator==(const Message&, const Message&) = default;
};

// Payload layer. decodePayload returns nullopt for anything malformed.
// encodePayload returns an empty array for a message the wire cannot carry
// (more than 65535 values, or an encoding larger than kMaxPayload).
QByteArray encodePayload(const Message& message);
std::optional<Message> decodePayload(QByteArrayView payload);

// Why a payload does not decode (diagnostics, e.g. the data monitor): the
// same checks as decodePayload, with the first one that failed.
enum class PayloadProblem : quint8 {
    None,
    TooLarge,      // longer than kMaxPayload
    ShortHeader,   // fewer bytes than the fixed header
    BadKind,       // message kind outside Kind
    BadCount,      // more values announced than the bytes can hold
    BadValue,      // value `valueIndex` is cut short or has an unknown type tag
    TrailingBytes, // bytes left after the last value
};
struct PayloadDiagnosis {
    PayloadProblem problem = PayloadProblem::None;
    int valueIndex = -1;
};
std::optional<Message> decodePayload(QByteArrayView payload, PayloadDiagnosis *why);

// Whether `bytes` are exactly one valid frame, by the checks the decoder makes.
enum class FrameProblem : quint8 {
    None,
    Empty,
    NoSync,         // the first byte is not kSync
    TooShort,       // shorter than its header and length byte say
    LengthTooLarge, // length byte above kMaxFrameData
    ExtraBytes,     // longer than its header and length byte say
    BadCheck,       // the check byte does not match
};
FrameProblem checkFrame(QByteArrayView bytes);

// Framing layer: one QByteArray per frame, ready to send. `address` goes into
// the third header byte (the base station number, 0 for the host).
QList<QByteArray> encodeFrames(QByteArrayView payload, quint8 address = 0);

class FrameDecoder {
public:
    struct Result {
        QList<QByteArray> frames;   // every valid frame received, raw bytes (for the data monitor)
        QList<QByteArray> messages; // every message completed by these bytes
    };
    // Feed any number of bytes (a partial frame, several frames, garbage).
    Result feed(QByteArrayView bytes);
    void reset(); // back to a fresh decoder, counters included
    // Counters for diagnostics and tests.
    qint64 skippedBytes() const { return skipped_; }
    qint64 droppedMessages() const { return dropped_; }

private:
    QByteArray buffer_;   // bytes not yet forming a complete frame (bounded)
    QByteArray message_;  // payload being reassembled (bounded by kMaxPayload)
    bool inMessage_ = false;
    bool discarding_ = false; // rest of a dropped message: ignore continuations until it ends
    int nextSeq_ = 0;
    qint64 skipped_ = 0;
    qint64 dropped_ = 0;
};

} // namespace sdk::wire
