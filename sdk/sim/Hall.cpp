/*
 * Builds and indexes the simulated hall. Configuration text is parsed into a HallConfig; a field
 * that is blank or does not parse keeps its default. Hall::build creates the base stations, gives
 * the keypads out to them in blocks and ends with rebuildIndex, which the number and serial
 * lookups depend on. Keypads store downloaded content as pairs of kind and value. Each base
 * station keeps generation counters, keyed by class, lane and index. setBaseIds and renumber
 * change the hall in place and keep keypad bases and the number index consistent.
 */
#include "sdk/sim/Hall.h"

#include "sdk/IdList.h"

#include <algorithm>

namespace sdk::sim {

// ---------------------------------------------------------------- configuration

HallConfig HallConfig::defaults()
{
    HallConfig c;
    // Keypads 1 through 40; the other fields keep their member defaults.
    for (int id = 1; id <= 40; ++id)
        c.keypads.append(id);
    return c;
}

HallConfig HallConfig::parse(const QString &bases, const QString &keypads, const QString &seed, const QString &speed,
                             QStringList *problems)
{
    HallConfig c = defaults();
    // Problems are collected only when the caller passes a list; a null pointer drops them.
    auto problem = [problems](const QString &text) {
        if (problems)
            problems->append(text);
    };
    if (!bases.trimmed().isEmpty()) {
        // When parseIdList returns no value, c.bases stays as set by defaults().
        if (const auto ids = parseIdList(bases, 1, kMaxBases, kMaxBases))
            c.bases = *ids;
        else
            problem(QStringLiteral("Bases=%1 is not a list of base-station numbers 1-%2; using 1.").arg(bases).arg(kMaxBases));
    }
    if (!keypads.trimmed().isEmpty()) {
        if (const auto ids = parseIdList(keypads, 1, kMaxKeypads, kMaxKeypads))
            c.keypads = *ids;
        else
            problem(QStringLiteral("Keypads=%1 is not a list of keypad numbers 1-%2; using 1-40.")
                        .arg(keypads)
                        .arg(kMaxKeypads));
    }
    if (!seed.trimmed().isEmpty()) {
        bool ok = false;
        // Base 10 only, so an input such as "-1" or "12abc" fails and the default seed stays.
        const uint v = seed.trimmed().toUInt(&ok, 10);
        if (ok)
            c.seed = v;
        else
            problem(QStringLiteral("Seed=%1 is not a whole number 0-4294967295; using %2.").arg(seed).arg(kDefaultSeed));
    }
    if (!speed.trimmed().isEmpty()) {
        bool ok = false;
        const double v = speed.trimmed().toDouble(&ok);
        // A NaN fails the v > 0 test, so it is rejected along with 0 and negative values.
        if (ok && v > 0 && v <= 1e6)
            c.speed = v;
        else
            problem(QStringLiteral("Speed=%1 is not a time scale above 0 and at most 1000000; using 1.").arg(speed));
    }
    return c;
}

// ---------------------------------------------------------------- keypads

QStringList ExamSheet::answers() const
{
    QStringList out;
    out.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        out.append(at.value(i, -1) >= 0 ? values.at(i) : QString());
    return out;
}

const Value *Keypad::contentOf(Content kind) const
{
    // Returns the first entry of that kind, or null when the keypad has none.
    for (const auto &[k, v] : content) {
        if (k == kind)
            return &v;
    }
    return nullptr;
}

void Keypad::keep(Content kind, const Value &value)
{
    for (auto &[k, v] : content) {
        // An existing kind is overwritten, so keep never adds a second entry for the same kind.
        if (k == kind) {
            v = value;
            return;
        }
    }
    content.append({kind, value});
}

Table Keypad::table(Content kind) const
{
    const Value *v = contentOf(kind);
    // The result is empty both when the content is absent and when it holds a different
    // alternative, such as a QStringList.
    const Table *t = v ? std::get_if<Table>(v) : nullptr;
    return t ? *t : Table();
}

QStringList Keypad::list(Content kind) const
{
    const Value *v = contentOf(kind);
    const QStringList *l = v ? std::get_if<QStringList>(v) : nullptr;
    return l ? *l : QStringList();
}

int Keypad::rows(Content kind) const
{
    const Value *v = contentOf(kind);
    if (!v)
        return 0;
    if (const auto *t = std::get_if<Table>(v))
        return int(t->size());
    if (const auto *l = std::get_if<QStringList>(v))
        return int(l->size());
    return 0;
}

// ---------------------------------------------------------------- base stations

static quint64 generationKey(quint16 classId, Lane lane, int index)
{
    // classId takes the top 16 bits, the lane bits 32 to 47 and the index the low 32 bits. For
    // example, class 2, lane value 1 and index 0 give 0x0002000100000000.
    return (quint64(classId) << 48) | (quint64(lane) << 32) | quint32(index);
}

int VirtualBase::generation(quint16 classId, Lane lane, int index) const
{
    // A counter that was never bumped reads 0, so the first bump returns 1.
    return generations.value(generationKey(classId, lane, index), 0);
}

int VirtualBase::bumpGeneration(quint16 classId, Lane lane, int index)
{
    return ++generations[generationKey(classId, lane, index)];
}

int VirtualBase::defaultChannel(int baseId)
{
    // Channels step by 4 and wrap at 128: base 1 gets 1, base 2 gets 5, and base 33 gets 1 again.
    return 1 + ((baseId - 1) * 4) % 128;
}

int VirtualBase::channel() const
{
    // A channel set above 0 overrides the default derived from the id.
    return settings.channel > 0 ? settings.channel : defaultChannel(id);
}

QString VirtualBase::serial(int baseId)
{
    // "30" followed by the id padded to 8 digits, so base 7 gives "3000000007".
    return QStringLiteral("30%1").arg(baseId, 8, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------- the hall

Hall::Hall()
{
    build(HallConfig::defaults());
}

void Hall::build(const HallConfig &config)
{
    config_ = config;
    bases_.clear();
    for (int id : config.bases) {
        if (id < 1 || id > HallConfig::kMaxBases)
            continue;
        VirtualBase b;
        b.id = id;
        // bases_ is a std::map, so baseIds() comes out in ascending order.
        bases_[id] = std::move(b);
    }
    keypads_.clear();
    QList<int> numbers = config.keypads;
    std::sort(numbers.begin(), numbers.end());
    // Numbers are sorted and duplicates removed, so each number gets exactly one keypad here.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    keypads_.reserve(size_t(numbers.size()));
    const QList<int> ids = baseIds();
    // Ceiling division: 10 keypads over 3 bases gives 4, so the blocks hold 4, 4 and 2. Since
    // i/perBase stays below ids.size(), the at() call cannot overrun.
    const qsizetype perBase = ids.isEmpty() ? 0 : (numbers.size() + ids.size() - 1) / ids.size();
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (numbers[i] < 1 || numbers[i] > HallConfig::kMaxKeypads)
            continue;
        Keypad k;
        // The slot equals the keypad's index in keypads_, which the lookups use as a position.
        k.slot = int(keypads_.size());
        k.number = numbers[i];
        k.serial = serialForNumber(numbers[i]);
        if (!ids.isEmpty()) {
            const VirtualBase &b = bases_.at(ids.at(i / perBase));
            k.baseId = b.id;
            k.channel = b.channel();
            k.matchCode = VirtualBase::serial(b.id);
        }
        // Batteries and signals differ from keypad to keypad.
        k.millivolts = 2950 + (k.number * 37) % 300;
        k.signal = 55 + (k.number * 13) % 35;
        keypads_.push_back(std::move(k));
    }
    rebuildIndex();
}

void Hall::setBaseIds(const QList<int> &ids)
{
    std::map<int, VirtualBase> next;
    for (int id : ids) {
        if (id < 1 || id > HallConfig::kMaxBases)
            continue;
        auto it = bases_.find(id);
        // Bases that remain keep their state; new ones start from a default VirtualBase.
        VirtualBase b = it != bases_.end() ? it->second : VirtualBase{};
        b.id = id;
        next[id] = std::move(b);
    }
    bases_ = std::move(next);
    config_.bases = baseIds();
    // Keypads of a base station that went are shared out among the others.
    const QList<int> now = baseIds();
    for (Keypad &k : keypads_) {
        // Keypads whose base still exists stay. The others are spread by slot % count: with bases
        // [2, 5], slot 3 goes to base 5.
        if (k.baseId != 0 && bases_.count(k.baseId))
            continue;
        if (now.isEmpty()) {
            // With no bases, a keypad is left unattached but keeps its old channel and match code.
            k.baseId = 0;
            continue;
        }
        const VirtualBase &b = bases_.at(now.at(k.slot % now.size()));
        k.baseId = b.id;
        k.channel = b.channel();
        k.matchCode = VirtualBase::serial(b.id);
    }
}

QList<int> Hall::baseIds() const
{
    QList<int> ids;
    ids.reserve(qsizetype(bases_.size()));
    for (const auto &[id, b] : bases_)
        ids.append(id);
    return ids;
}

VirtualBase *Hall::base(int id)
{
    auto it = bases_.find(id);
    return it == bases_.end() ? nullptr : &it->second;
}

void Hall::rebuildIndex()
{
    byNumber_.clear();
    bySerial_.clear();
    byNumber_.reserve(qsizetype(keypads_.size()));
    bySerial_.reserve(qsizetype(keypads_.size()));
    for (const Keypad &k : keypads_) {
        byNumber_.insert(k.number, k.slot);
        bySerial_.insert(k.serial, k.slot);
    }
}

QList<Keypad *> Hall::keypadsNumbered(int number)
{
    QList<Keypad *> out;
    // Walks every index entry for this number, since several slots may share it after renumber.
    for (auto it = byNumber_.constFind(number); it != byNumber_.constEnd() && it.key() == number; ++it)
        out.append(&keypads_[size_t(it.value())]);
    // Slots in ascending order, so "the first" is stable.
    std::sort(out.begin(), out.end(), [](const Keypad *a, const Keypad *b) { return a->slot < b->slot; });
    return out;
}

Keypad *Hall::keypadNumbered(int number)
{
    Keypad *first = nullptr;
    for (auto it = byNumber_.constFind(number); it != byNumber_.constEnd() && it.key() == number; ++it) {
        Keypad *k = &keypads_[size_t(it.value())];
        // The lowest slot wins, which matches the first element of keypadsNumbered.
        if (!first || k->slot < first->slot)
            first = k;
    }
    return first;
}

Keypad *Hall::keypadBySerial(QStringView serial)
{
    const QStringView t = serial.trimmed();
    // Only exactly 12 digits after trimming are accepted. The value is then parsed into an integer
    // key.
    if (t.size() != 12)
        return nullptr;
    qint64 v = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return nullptr;
        v = v * 10 + (c.unicode() - '0');
    }
    auto it = bySerial_.constFind(v);
    return it == bySerial_.constEnd() ? nullptr : &keypads_[size_t(it.value())];
}

void Hall::renumber(Keypad &keypad, int number)
{
    if (number == keypad.number)
        return;
    // Only this slot's entry moves; the serial index is untouched.
    byNumber_.remove(keypad.number, keypad.slot);
    keypad.number = number;
    byNumber_.insert(number, keypad.slot);
}

} // namespace sdk::sim
