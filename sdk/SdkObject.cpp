/*
 * Looks members up in the generated class table and carries out the journaling of SDK objects. A
 * property write or operation call first appends "Object.Member=value" or "Object.Member(args)" to
 * the journal of the object's connection, then hands the write or call to that connection. Without
 * a connection nothing is journaled. LinkProperty moves an object between connections by detaching
 * it from the old one before attaching it to the new, and LinkedObject detaches itself when
 * destroyed.
 */
#include "sdk/SdkObject.h"

#include "sdk/BaseConnectionCore.h"
#include "sdk/JournalText.h"

namespace sdk {

const MemberInfo *memberInfo(quint16 classId, int member)
{
    const ClassInfo *info = classInfo(classId);
    if (!info || member < 0 || member >= info->memberCount)
        return nullptr;
    return &info->members[member];
}

int memberIdByName(quint16 classId, QStringView name)
{
    const ClassInfo *info = classInfo(classId);
    if (!info)
        return -1;
    for (int i = 0; i < info->memberCount; ++i) {
        // Entries without a name are skipped. The comparison is case-sensitive and the first match
        // wins.
        if (info->members[i].name && name == QLatin1String(info->members[i].name))
            return i;
    }
    return -1;
}

bool valuesMatch(quint16 classId, int member, const Values &values)
{
    const MemberInfo *mi = memberInfo(classId, member);
    if (!mi || values.size() != mi->argCount)
        return false;
    for (int i = 0; i < mi->argCount; ++i) {
        // This works because ValueType lists the Value alternatives in order. An int passed where
        // Double is declared compares index 0 with 3 and fails.
        if (values[i].index() != size_t(mi->args[i].type))
            return false;
    }
    return true;
}

SdkObject::SdkObject(quint16 classId, QObject *parent) : QObject(parent), classId_(classId) {}

SdkObject::~SdkObject() = default;

QString SdkObject::memberName(int member) const
{
    const MemberInfo *mi = memberInfo(classId_, member);
    return mi ? QString::fromLatin1(mi->name) : QString();
}

void SdkObject::propertyWritten(int member, const Value &value)
{
    BaseConnectionCore *c = connection();
    if (!c)
        return;
    // The journal line is written before the link acts on the change, so it precedes anything the
    // link records.
    c->appendJournal(objectName() + QLatin1Char('.') + memberName(member) + QLatin1Char('=') + journalValue(value));
    c->propertyChanged(*this, member, value);
}

QString SdkObject::invoke(int member, const Values &args)
{
    BaseConnectionCore *c = connection();
    // "-1" is the failure state that stateNumber reads back as -1.
    if (!c)
        return QStringLiteral("-1");
    c->appendJournal(objectName() + QLatin1Char('.') + memberName(member) + QLatin1Char('(') + journalArgs(args) + QLatin1Char(')'));
    return c->perform(*this, member, args);
}

int SdkObject::stateNumber(const QString &state)
{
    bool ok = false;
    // Surrounding blanks are ignored: " 12 " gives 12, while "ok" or "" give -1.
    const int n = state.trimmed().toInt(&ok, 10);
    return ok ? n : -1;
}

LinkProperty &LinkProperty::operator=(BaseConnectionCore *connection)
{
    if (connection_ != connection) {
        if (connection_)
            connection_->detachObject(owner_);
        connection_ = connection;
        if (connection_)
            connection_->attachObject(owner_);
    }
    // This runs outside the change check, so assigning the same connection again still writes a
    // journal line.
    if (connection_) {
        connection_->appendJournal(owner_->objectName() + QLatin1String(".BaseConnection=")
                                   + connection_->objectName());
    }
    return *this;
}

LinkedObject::~LinkedObject()
{
    // The QPointer is null once the connection has been destroyed, and then there is nothing to
    // detach from.
    if (BaseConnectionCore *c = BaseConnection.get())
        c->detachObject(this);
}

} // namespace sdk
