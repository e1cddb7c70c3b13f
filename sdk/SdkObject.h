#pragma once
// Base classes of every SDK object: journaling properties, operations handed
// to the shared link, and the metadata each generated class registers.

#include "sdk/Types.h"

#include <QObject>
#include <QPointer>
#include <QStringView>

namespace sdk {

class BaseConnectionCore;
class SdkObject;

enum class MemberKind : quint8 { Property, ReadOnly, Operation, Event };

struct ArgInfo {
    ValueType type;
    const char *name;
};

struct MemberInfo {
    MemberKind kind;
    const char *name;
    bool returnsState; // operation returning a state text
    int argCount;      // properties: 1 (their value)
    const ArgInfo *args;
    bool live = false; // property: a write reaches the base stations at once
};

struct ClassInfo {
    const char *name;
    int memberCount;
    const MemberInfo *members;
};

// The declaration table (generated from sdk.schema).
const ClassInfo *classInfo(quint16 classId);
int classCount();
int classIdByName(QStringView name);
const MemberInfo *memberInfo(quint16 classId, int member);
int memberIdByName(quint16 classId, QStringView name);
// True when the values have exactly the types the member declares.
bool valuesMatch(quint16 classId, int member, const Values &values);

// A plain value behind a journaling wrapper: `Vote->Mode = 2;` stores 2 and
// records "Vote.Mode=2" in the journal of the object's link.
template<typename T>
class Property {
public:
    Property(SdkObject *owner, int member, T initial = T{})
        : owner_(owner), member_(member), value_(std::move(initial)) {}
    Property(const Property &) = delete;

    Property &operator=(const T &value);
    Property &operator=(const Property &other) { return *this = other.value(); }

    operator const T &() const { return value_; }
    const T &value() const { return value_; }
    // Filled by the SDK itself (values reported by the link): not journaled.
    void setSilently(const T &value) { value_ = value; }

private:
    SdkObject *owner_;
    int member_;
    T value_;
};

// The `BaseConnection` property of every object but BaseConnection itself.
class LinkProperty {
public:
    explicit LinkProperty(SdkObject *owner) : owner_(owner) {}
    LinkProperty(const LinkProperty &) = delete;
    LinkProperty &operator=(BaseConnectionCore *connection);
    operator BaseConnectionCore *() const { return connection_.data(); }
    BaseConnectionCore *get() const { return connection_.data(); }

private:
    SdkObject *owner_;
    QPointer<BaseConnectionCore> connection_;
};

class SdkObject : public QObject {
    Q_OBJECT
public:
    SdkObject(quint16 classId, QObject *parent);
    ~SdkObject() override;

    quint16 classId() const { return classId_; }
    const ClassInfo &info() const { return *classInfo(classId_); }
    QString memberName(int member) const;

    // The link this object talks through (itself for BaseConnection).
    virtual BaseConnectionCore *connection() const = 0;

    // Generated per class.
    virtual Values propertyValues() const = 0;
    virtual void setPropertyFromLink(int member, const Value &value) = 0;
    virtual bool deliverEvent(int member, const Values &values) = 0;

    // Called by Property<T> after a write.
    void propertyWritten(int member, const Value &value);

protected:
    // Records the call, hands it to the link and returns the state text
    // ("-1" without a link; void operations ignore it).
    QString invoke(int member, const Values &args);
    // The state of an operation that returns an integer. A state that is no
    // whole number is no success: it reads as -1, a failure.
    static int stateNumber(const QString &state);

private:
    quint16 classId_;
};

class LinkedObject : public SdkObject {
    Q_OBJECT
public:
    LinkedObject(quint16 classId, QObject *parent) : SdkObject(classId, parent), BaseConnection(this) {}
    ~LinkedObject() override;

    LinkProperty BaseConnection;
    BaseConnectionCore *connection() const override { return BaseConnection.get(); }
};

template<typename T>
Property<T> &Property<T>::operator=(const T &value)
{
    value_ = value;
    owner_->propertyWritten(member_, Value(value_));
    return *this;
}

} // namespace sdk
