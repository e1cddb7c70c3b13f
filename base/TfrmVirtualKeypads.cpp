/*
 * Shows the keypads of a virtual bus's hall in a table and drives the selected one through an
 * on-screen keypad face. The model reads every cell from the hall when a view asks, so bus events
 * only mark rows dirty. A single-shot timer then sends one dataChanged for the marked range and
 * refreshes the face. A one-second clock timer repaints the table and face so power states that
 * depend on the bus clock stay current. Face actions call the bus's pressKeys, sendText and
 * setPower. The outcome goes to a status line kept as a message key plus arguments, so a language
 * switch can render it again.
 */
#include "base/TfrmVirtualKeypads.h"

#include "app/Controls.h"
#include "app/Shell.h"
#include "app/uActiveSetLanguage.h"
#include "sdk/sim/VirtualBus.h"

#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using sdk::sim::Keypad;

// ~30 repaints per second at most, whatever the rate of changes.
constexpr int kRefreshMs = 33;
// The power column follows keypads that come back on by themselves (a
// remote power-off ends) without an event of their own.
constexpr int kClockRefreshMs = 1000;
// Set as the keys field's maximum length, so QLineEdit cuts anything past 255 characters, whether
// typed, pasted or appended by the face buttons.
constexpr int kMaxKeys = 255;
constexpr int kMaxText = 256; // what a keypad's message holds

// The keys of the face in grid order: caption, what the key types, name suffix.
struct FaceKey {
    const char *caption;
    const char *key;
    const char *name;
};
// Eighteen keys in row-major order for a five-column grid; the true and false keys show their own
// symbols but type "1" and "2".
constexpr FaceKey kFaceKeys[] = {
    {"1", "1", "1"}, {"2", "2", "2"}, {"3", "3", "3"}, {"A", "A", "A"}, {"B", "B", "B"},
    {"4", "4", "4"}, {"5", "5", "5"}, {"6", "6", "6"}, {"C", "C", "C"}, {"D", "D", "D"},
    {"7", "7", "7"}, {"8", "8", "8"}, {"9", "9", "9"}, {"E", "E", "E"}, {"F", "F", "F"},
    // True and false are keys 1 and 2, as on a true/false keypad.
    {"\u221A", "1", "True"}, {"0", "0", "0"}, {"\u00D7", "2", "False"},
};
// With 18 keys this gives three full rows of five and a fourth row holding only the true, 0 and
// false keys.
constexpr int kFaceColumns = 5;

// Gives the button a Latin-1 object name alongside its caption, so the face keys can be found by
// names such as "btnVKKeyTrue".
QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Tags the label with the runtimeText property; this window marks only the labels whose text it
// sets itself (the selected-keypad line and the status line) this way.
QLabel *runtimeLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setProperty("runtimeText", true);
    l->setWordWrap(true);
    return l;
}

} // namespace

// ---------------------------------------------------------------- model

TVirtualKeypadModel::TVirtualKeypadModel(sdk::sim::VirtualBus *bus, QObject *parent)
    : QAbstractTableModel(parent), bus_(bus), rows_(bus ? bus->hall().keypadCount() : 0)
{
}

// A flat table: only the invisible root has children, and the count is the cached rows_, which
// changes only in rebuild inside a model reset.
int TVirtualKeypadModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int TVirtualKeypadModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Bounds are checked against the hall's live count, and the answer depends on the bus clock's
// current time, so it can change without any bus event.
bool TVirtualKeypadModel::isOn(int slot) const
{
    return bus_ && slot >= 0 && slot < bus_->hall().keypadCount()
           && bus_->hall().keypad(slot).isOn(bus_->clock().now());
}

// Row bounds use the hall's live count rather than rows_, so a row the view still shows but the
// hall no longer has yields an empty value instead of a bad read.
QVariant TVirtualKeypadModel::data(const QModelIndex &index, int role) const
{
    if (!bus_ || !index.isValid() || index.row() >= bus_->hall().keypadCount())
        return QVariant();
    const Keypad &k = bus_->hall().keypad(index.row());
    if (role == Qt::TextAlignmentRole)
        return int((index.column() == ColLastAnswer || index.column() == ColPower ? Qt::AlignLeft : Qt::AlignRight)
                   | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case ColNumber: return k.number;
    case ColSerial: return k.serialText();
    case ColBase: return k.baseId;
    case ColChannel: return k.channel;
    case ColPower: return isOn(index.row()) ? on_ : off_;
    // Millivolts shown as volts with two decimals, e.g. 2950 becomes "2.95".
    case ColBattery: return QString::number(k.millivolts / 1000.0, 'f', 2);
    case ColSignal: return k.signal;
    case ColLastAnswer: return k.lastAnswer;
    default: return QVariant();
    }
}

QVariant TVirtualKeypadModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    // QStringList::value gives an empty string for a section past the titles set so far.
    return headers_.value(section);
}

// Only the power column takes its cell text from on_/off_, so it is the only column re-announced.
// With no rows the range is skipped, because index(-1, …) would be invalid.
void TVirtualKeypadModel::setTexts(const QStringList &headers, const QString &on, const QString &off)
{
    headers_ = headers;
    on_ = on;
    off_ = off;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (rows_ > 0)
        emit dataChanged(index(0, ColPower), index(rows_ - 1, ColPower), {Qt::DisplayRole});
}

// Keeps one span, not a set. Marking 7, then 3, then 12 gives 3..12, so unchanged rows between
// them are repainted too. Slots outside the current rows are ignored.
void TVirtualKeypadModel::markDirty(int slot)
{
    if (slot < 0 || slot >= rows_)
        return;
    dirtyFirst_ = dirtyFirst_ < 0 ? slot : qMin(dirtyFirst_, slot);
    dirtyLast_ = qMax(dirtyLast_, slot);
}

void TVirtualKeypadModel::rebuild()
{
    beginResetModel();
    rows_ = bus_ ? bus_->hall().keypadCount() : 0;
    // The old row numbers mean nothing after a rebuild, so a pending range is dropped rather than
    // flushed against the new rows.
    dirtyFirst_ = dirtyLast_ = -1;
    endResetModel();
}

bool TVirtualKeypadModel::flush()
{
    if (dirtyFirst_ < 0)
        return false;
    // The end is clamped to the current rows, e.g. a span of 3..12 with 10 rows reports 3..9. The
    // span is cleared before emitting, so marks made during the notification start a new span.
    const int first = dirtyFirst_, last = qMin(dirtyLast_, rows_ - 1);
    dirtyFirst_ = dirtyLast_ = -1;
    // One notification for the whole range: a view repaints what it shows once.
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1), {Qt::DisplayRole});
    // True even when clamping left nothing to emit; the flag only says that marks were pending.
    return true;
}

// ---------------------------------------------------------------- window

TfrmVirtualKeypads::TfrmVirtualKeypads(IShell &shell, sdk::sim::VirtualBus *bus, QWidget *parent)
    : QWidget(parent, Qt::Window), shell_(shell), bus_(bus), model_(new TVirtualKeypadModel(bus, this))
{
    setObjectName(QStringLiteral("frmVirtualKeypads"));
    // Set again from the language pack by SetLanguage at the end of the constructor.
    setWindowTitle(QStringLiteral("虚拟键盘"));

    tblVirtualKeypads = new QTableView(this);
    tblVirtualKeypads->setObjectName(QStringLiteral("tblVirtualKeypads"));
    tblVirtualKeypads->setModel(model_);
    // Whole-row, single, read-only selection: the current row is what picks the keypad for the
    // face.
    tblVirtualKeypads->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblVirtualKeypads->setSelectionMode(QAbstractItemView::SingleSelection);
    tblVirtualKeypads->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblVirtualKeypads->setWordWrap(false);
    // Fixed row heights: no per-row measuring, whatever the number of keypads.
    tblVirtualKeypads->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed height of the font's line height plus 6 pixels for every row.
    tblVirtualKeypads->verticalHeader()->setDefaultSectionSize(tblVirtualKeypads->fontMetrics().height() + 6);
    tblVirtualKeypads->verticalHeader()->hide();
    tblVirtualKeypads->horizontalHeader()->setStretchLastSection(true);

    // The face.
    auto *face = new QWidget(this);
    face->setObjectName(QStringLiteral("pnlVKFace"));
    lblVKKeypad = runtimeLabel(face, "lblVKKeypad");
    lblVKKeys = new QLabel(QStringLiteral("按键"), face);
    lblVKKeys->setObjectName(QStringLiteral("lblVKKeys"));
    edtVKKeys = new QLineEdit(face);
    edtVKKeys->setObjectName(QStringLiteral("edtVKKeys"));
    edtVKKeys->setMaxLength(kMaxKeys);
    QFont big = edtVKKeys->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    edtVKKeys->setFont(big);
    lblVKKeys->setBuddy(edtVKKeys);

    auto *keys = new QGridLayout;
    keys->setSpacing(4);
    int i = 0;
    for (const FaceKey &fk : kFaceKeys) {
        // The temporary QByteArray lives until the end of this statement, so constData stays valid
        // for the whole call.
        auto *b = namedButton(face, QByteArray("btnVKKey").append(fk.name).constData(), QString::fromUtf8(fk.caption));
        // The keys field keeps the focus, as on a keypad: Enter there is OK.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(36);
        const QString key = QString::fromLatin1(fk.key);
        // The typed text is captured by value, so each button keeps its own key after the loop
        // moves on.
        BindFn(b, &QPushButton::clicked, this, [this, key]() { btnVKKeyClick(key); });
        // Position from the array index, e.g. index 15 (true) goes to row 3, column 0.
        keys->addWidget(b, i / kFaceColumns, i % kFaceColumns);
        // keyButtons keeps the same order as kFaceKeys; refreshFace enables or disables them
        // together.
        keyButtons.append(b);
        ++i;
    }
    btnVKClear = namedButton(face, "btnVKClear", QStringLiteral("清除"));
    btnVKOK = namedButton(face, "btnVKOK", QStringLiteral("确定"));
    auto *commit = new QHBoxLayout;
    commit->addWidget(btnVKClear);
    commit->addWidget(btnVKOK);

    lblVKText = new QLabel(QStringLiteral("短信"), face);
    lblVKText->setObjectName(QStringLiteral("lblVKText"));
    edtVKText = new QLineEdit(face);
    edtVKText->setObjectName(QStringLiteral("edtVKText"));
    edtVKText->setMaxLength(kMaxText);
    lblVKText->setBuddy(edtVKText);
    btnVKSendText = namedButton(face, "btnVKSendText", QStringLiteral("发送短信"));
    auto *text = new QHBoxLayout;
    // The text field takes the spare width and the send button keeps its natural size.
    text->addWidget(edtVKText, 1);
    text->addWidget(btnVKSendText);

    btnVKPowerOn = namedButton(face, "btnVKPowerOn", QStringLiteral("开机"));
    btnVKPowerOff = namedButton(face, "btnVKPowerOff", QStringLiteral("关机"));
    auto *power = new QHBoxLayout;
    power->addWidget(btnVKPowerOn);
    power->addWidget(btnVKPowerOff);

    auto *f = new QVBoxLayout(face);
    f->setContentsMargins(0, 0, 0, 0);
    f->addWidget(lblVKKeypad);
    f->addWidget(lblVKKeys);
    f->addWidget(edtVKKeys);
    f->addLayout(keys);
    f->addLayout(commit);
    f->addSpacing(8);
    f->addWidget(lblVKText);
    f->addLayout(text);
    f->addSpacing(8);
    f->addLayout(power);
    f->addStretch(1);
    // The face keeps a fixed width, and the table, with stretch 1 below, takes all the width left
    // over when the window is resized.
    face->setFixedWidth(300);

    lblVKStatus = runtimeLabel(this, "lblVKStatus");

    auto *top = new QHBoxLayout;
    top->addWidget(tblVirtualKeypads, 1);
    top->addWidget(face);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top, 1);
    v->addWidget(lblVKStatus);

    Bind(btnVKClear, &QPushButton::clicked, this, &TfrmVirtualKeypads::btnVKClearClick);
    Bind(btnVKOK, &QPushButton::clicked, this, &TfrmVirtualKeypads::btnVKOKClick);
    // Enter in the keys field sends like OK; the face buttons take no focus, so the field keeps
    // it.
    Bind(edtVKKeys, &QLineEdit::returnPressed, this, &TfrmVirtualKeypads::btnVKOKClick);
    Bind(btnVKSendText, &QPushButton::clicked, this, &TfrmVirtualKeypads::btnVKSendTextClick);
    Bind(edtVKText, &QLineEdit::returnPressed, this, &TfrmVirtualKeypads::btnVKSendTextClick);
    Bind(btnVKPowerOn, &QPushButton::clicked, this, &TfrmVirtualKeypads::btnVKPowerOnClick);
    Bind(btnVKPowerOff, &QPushButton::clicked, this, &TfrmVirtualKeypads::btnVKPowerOffClick);
    // The view's current row drives the face; losing the current index selects nothing (-1).
    BindFn(tblVirtualKeypads->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
           [this](const QModelIndex &current, const QModelIndex &) { SelectSlot(current.isValid() ? current.row() : -1); });

    // Changes of the hall only mark rows; the timer repaints.
    refreshTimer_ = new QTimer(this);
    // Single-shot and started only when idle (see scheduleRefresh): the first change of a burst
    // fixes the deadline, and every change within the next 33 ms joins the same flush.
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(kRefreshMs);
    connect(refreshTimer_, &QTimer::timeout, this, &TfrmVirtualKeypads::refresh);
    clockTimer_ = new QTimer(this);
    clockTimer_->setInterval(kClockRefreshMs);
    // Repainting the viewport makes the view call data() again, so the power column follows the
    // clock without a dataChanged signal; hidden windows skip the work.
    connect(clockTimer_, &QTimer::timeout, this, [this]() {
        if (isVisible()) {
            tblVirtualKeypads->viewport()->update();
            refreshFace();
        }
    });
    clockTimer_->start();
    if (bus_) {
        connect(bus_, &sdk::sim::VirtualBus::keypadChanged, this, [this](int slot) {
            model_->markDirty(slot);
            scheduleRefresh();
        });
        // A rebuilt hall changes the row count, which needs a model reset rather than a dirty
        // mark.
        connect(bus_, &sdk::sim::VirtualBus::hallRebuilt, this, &TfrmVirtualKeypads::onHallRebuilt);
    }
    connect(&shell_.Notifier(), &ShellNotifier::languageApplied, this, &TfrmVirtualKeypads::SetLanguage);

    SetLanguage();
    // Starts on the first keypad when the hall has any, so the face is usable at once.
    SelectSlot(model_->rowCount() > 0 ? 0 : -1);
    resize(1000, 620);
}

void TfrmVirtualKeypads::SetLanguage()
{
    TLanguage(nullptr).SetActiveLanguage(this);
    setWindowTitle(shell_.LangMsg(QStringLiteral("CaptionVirtualKeypads")));
    QStringList headers;
    // The order of these keys must match the Column enum, since headerData looks titles up by
    // section index.
    for (const char *key : {"MsgVKColNumber", "MsgVKColSerial", "MsgVKColBase", "MsgVKColChannel", "MsgVKColPower",
                            "MsgVKColBattery", "MsgVKColSignal", "MsgVKColLastAnswer"})
        headers.append(shell_.LangMsg(QString::fromLatin1(key)));
    model_->setTexts(headers, shell_.LangMsg(QStringLiteral("MsgVKOn")), shell_.LangMsg(QStringLiteral("MsgVKOff")));
    // Widths from the titles and the widest value a column can hold, not
    // from the rows: measuring thousands of rows would cost more than it shows.
    const QFontMetrics fm = tblVirtualKeypads->fontMetrics();
    // One sample string per column up to the battery column. Power has none, so its width comes
    // from its title alone.
    const char *widest[] = {"65535", "100000000000", "255", "255", "", "3.00", "100"};
    // Stops before ColLastAnswer; that last column is sized by the header's stretch of the last
    // section.
    for (int c = 0; c < TVirtualKeypadModel::ColLastAnswer; ++c) {
        const int text = qMax(fm.horizontalAdvance(headers.value(c)), fm.horizontalAdvance(QString::fromLatin1(widest[c])));
        // Width is the wider of title and sample plus three average character widths of padding.
        tblVirtualKeypads->setColumnWidth(c, text + 3 * fm.averageCharWidth());
    }
    // Redraws the face and the status line so their run-time texts switch language too.
    refreshFace();
    showStatus();
}

void TfrmVirtualKeypads::scheduleRefresh()
{
    // Restarting an active timer would push its deadline back, so a steady stream of changes could
    // delay the repaint indefinitely.
    if (!refreshTimer_->isActive())
        refreshTimer_->start();
}

void TfrmVirtualKeypads::refresh()
{
    // The face is refreshed even when nothing was flushed, since a change may have concerned the
    // selected keypad's power state.
    model_->flush();
    refreshFace();
}

// Keeps the previous selection when it is still a valid row, else falls back to the first row,
// else none. For example, slot 5 in a hall rebuilt with 3 keypads becomes slot 0.
void TfrmVirtualKeypads::onHallRebuilt()
{
    const int was = selected_;
    model_->rebuild();
    selected_ = -1;
    const int rows = model_->rowCount();
    SelectSlot(rows == 0 ? -1 : was >= 0 && was < rows ? was : 0);
}

void TfrmVirtualKeypads::SelectSlot(int slot)
{
    // A slot at or beyond the row count becomes -1, and -1 leaves the view's current row as it is.
    if (slot >= model_->rowCount())
        slot = -1;
    selected_ = slot;
    // The view's current-row handler comes back here with the same slot.
    if (slot >= 0 && tblVirtualKeypads->currentIndex().row() != slot)
        tblVirtualKeypads->setCurrentIndex(model_->index(slot, 0));
    refreshFace();
}

int TfrmVirtualKeypads::keypadNumber(int slot) const
{
    // 0 when there is no bus or the slot is outside the hall.
    return bus_ && slot >= 0 && slot < bus_->hall().keypadCount() ? bus_->hall().keypad(slot).number : 0;
}

void TfrmVirtualKeypads::refreshFace()
{
    // The face is usable only for a slot that is in range of the live hall; everything below is
    // enabled or disabled from this one test.
    const bool have = bus_ && selected_ >= 0 && selected_ < bus_->hall().keypadCount();
    const bool on = have && model_->isOn(selected_);
    if (have) {
        const Keypad &k = bus_->hall().keypad(selected_);
        // MsgVKSelected takes four arguments: number, serial text, base ID and the on/off word.
        lblVKKeypad->setText(shell_.LangMsg(QStringLiteral("MsgVKSelected"))
                                 .arg(QString::number(k.number), k.serialText(), QString::number(k.baseId),
                                      shell_.LangMsg(on ? QStringLiteral("MsgVKOn") : QStringLiteral("MsgVKOff"))));
    } else {
        lblVKKeypad->setText(shell_.LangMsg(QStringLiteral("MsgVKNoneSelected")));
    }
    for (QPushButton *b : std::as_const(keyButtons))
        b->setEnabled(have);
    for (QWidget *w : std::initializer_list<QWidget *>{edtVKKeys, btnVKClear, btnVKOK, edtVKText, btnVKSendText})
        w->setEnabled(have);
    // Only the power button that changes something is enabled: power on while off, power off while
    // on.
    btnVKPowerOn->setEnabled(have && !on);
    btnVKPowerOff->setEnabled(have && on);
}

void TfrmVirtualKeypads::setStatus(QString key, QStringList args, bool failure)
{
    // Stored rather than rendered only once, so showStatus can rebuild the text after a language
    // switch.
    statusKey_ = std::move(key);
    statusArgs_ = std::move(args);
    statusFailure_ = failure;
    showStatus();
}

void TfrmVirtualKeypads::showStatus()
{
    QString text = shell_.LangMsg(statusKey_);
    // One pass over the text: a typed "%1" in the keys stays as typed.
    const QStringList &a = statusArgs_;
    // One to three arguments are substituted in a single multi-argument call. Any other count
    // leaves the message text as it is.
    switch (a.size()) {
    case 1: text = text.arg(a[0]); break;
    case 2: text = text.arg(a[0], a[1]); break;
    case 3: text = text.arg(a[0], a[1], a[2]); break;
    default: break;
    }
    // An empty key clears the line; failures are shown in red, and a success removes the colour
    // again.
    lblVKStatus->setText(statusKey_.isEmpty() ? QString() : text);
    lblVKStatus->setStyleSheet(statusFailure_ ? QStringLiteral("color: #c00000;") : QString());
}

// Checks in a fixed order and reports only the first that holds: the keypad switched off, no base
// on the bus with the keypad's base ID, then that base without a holder. An invalid slot also
// returns false, leaving the caller's generic message.
bool TfrmVirtualKeypads::explainUnreachable(int slot)
{
    if (!bus_ || slot < 0 || slot >= bus_->hall().keypadCount())
        return false;
    const Keypad &k = bus_->hall().keypad(slot);
    const QString number = QString::number(k.number);
    if (!model_->isOn(slot)) {
        setStatus(QStringLiteral("MsgVKKeypadOff"), {number}, true);
        return true;
    }
    const sdk::sim::VirtualBase *b = bus_->base(k.baseId);
    if (!b) {
        setStatus(QStringLiteral("MsgVKNotPaired"), {number}, true);
        return true;
    }
    if (!b->holder) {
        setStatus(QStringLiteral("MsgVKBaseNotHeld"), {number, QString::number(k.baseId)}, true);
        return true;
    }
    return false;
}

// Which keypad an action concerns; says so when none is selected.
bool TfrmVirtualKeypads::haveKeypad()
{
    // Same range test as refreshFace, so an action from a stale button or Enter with no keypad
    // selected ends with a status message instead of a bad hall read.
    if (bus_ && selected_ >= 0 && selected_ < bus_->hall().keypadCount())
        return true;
    setStatus(QStringLiteral("MsgVKNoneSelected"), {}, true);
    return false;
}

void TfrmVirtualKeypads::btnVKKeyClick(const QString &key)
{
    // Appends to the current text; once the field holds 255 characters, QLineEdit drops the
    // excess.
    edtVKKeys->setText(edtVKKeys->text() + key);
}

void TfrmVirtualKeypads::btnVKClearClick()
{
    edtVKKeys->clear();
}

void TfrmVirtualKeypads::btnVKOKClick()
{
    if (!haveKeypad())
        return;
    // Surrounding spaces are dropped, and the keypad's number is taken before sending for the
    // status message.
    const QString keys = edtVKKeys->text().trimmed();
    const QString number = QString::number(keypadNumber(selected_));
    if (keys.isEmpty()) {
        setStatus(QStringLiteral("MsgVKNoKeys"), {}, true);
        return;
    }
    if (bus_->pressKeys(selected_, keys)) {
        // Sent, as a keypad clears its display after sending.
        edtVKKeys->clear();
        setStatus(QStringLiteral("MsgVKKeysSent"), {number, keys}, false);
        return;
    }
    // When none of the known causes applies, the generic message names the keypad, the keys and
    // the base ID.
    if (!explainUnreachable(selected_))
        setStatus(QStringLiteral("MsgVKKeysNotTaken"),
                  {number, keys, QString::number(bus_->hall().keypad(selected_).baseId)}, true);
}

void TfrmVirtualKeypads::btnVKSendTextClick()
{
    if (!haveKeypad())
        return;
    const QString text = edtVKText->text();
    // Only a blank text is refused; a non-blank one is sent with its surrounding spaces.
    if (text.trimmed().isEmpty()) {
        setStatus(QStringLiteral("MsgVKNoText"), {}, true);
        return;
    }
    if (bus_->sendText(selected_, text)) {
        edtVKText->clear();
        setStatus(QStringLiteral("MsgVKTextSent"), {QString::number(keypadNumber(selected_))}, false);
        return;
    }
    // When none of the known causes applies, this reuses the base-not-held message with the
    // keypad's number and base ID.
    if (!explainUnreachable(selected_))
        setStatus(QStringLiteral("MsgVKBaseNotHeld"),
                  {QString::number(keypadNumber(selected_)), QString::number(bus_->hall().keypad(selected_).baseId)},
                  true);
}

void TfrmVirtualKeypads::setPower(bool on)
{
    if (!haveKeypad())
        return;
    bus_->setPower(selected_, on);
    // The status always reports the switch, since no result of the bus call is checked.
    setStatus(on ? QStringLiteral("MsgVKSwitchedOn") : QStringLiteral("MsgVKSwitchedOff"),
              {QString::number(keypadNumber(selected_))}, false);
    // Redraws the face now rather than waiting for the next timed refresh, so the power buttons
    // and state text reflect the switch immediately.
    refreshFace();
}

void TfrmVirtualKeypads::btnVKPowerOnClick()
{
    setPower(true);
}

void TfrmVirtualKeypads::btnVKPowerOffClick()
{
    setPower(false);
}
