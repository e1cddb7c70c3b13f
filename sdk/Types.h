#pragma once
// Value types of the response-system SDK.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <variant>

namespace sdk {

// The SDK's 16-bit boolean: true is -1, false 0; any non-zero value reads as true.
class Bool16 {
public:
    constexpr Bool16() = default;
    constexpr Bool16(bool b) : raw_(b ? -1 : 0) {}
    static constexpr Bool16 fromRaw(qint16 raw) { Bool16 v; v.raw_ = raw; return v; }
    constexpr operator bool() const { return raw_ != 0; }
    // Always -1 or 0 when written out.
    constexpr qint16 value() const { return raw_ != 0 ? -1 : 0; }
    constexpr qint16 raw() const { return raw_; }
    friend constexpr bool operator==(Bool16 a, Bool16 b) { return bool(a) == bool(b); }

private:
    qint16 raw_ = 0;
};

// Two-dimensional text table, row by row (download data).
using Table = QList<QStringList>;

// One value as it travels through the journal, the wire and the virtual base station.
using Value = std::variant<int, QString, Bool16, double, QStringList, QByteArray, Table>;
using Values = QList<Value>;

// Index of each alternative in Value; also the type tag on the wire.
enum class ValueType : quint8 { Int = 0, Text = 1, Bool = 2, Double = 3, TextList = 4, Bytes = 5, Table = 6 };

} // namespace sdk

Q_DECLARE_METATYPE(sdk::Bool16)
Q_DECLARE_METATYPE(sdk::Table)
