/*
 * Shows the base stations' connection states, demo mode and the running activity in status bar
 * fields. TStatusField keeps each field's whole text and shows an elided copy that fits its width.
 * TMainStatusBar updates its state (bases_, run_, answered_) from the base connection's Open,
 * Close and online signals, the shell notifier's activity and language signals, and SDK events
 * passed on by the event tap. Each handler then calls a render method, which rebuilds the field
 * texts from language messages. A one-second timer re-renders the elapsed time while an activity
 * runs.
 */
#include "app/TMainStatusBar.h"

#include "app/Shell.h"
#include "app/TSdkEventTap.h"
#include "sdk/IdList.h"
#include "sdk/SdkClasses.h"
#include "sdk/TcpLink.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

// ---------------------------------------------------------------- TStatusField

TStatusField::TStatusField(const QString &name, QWidget *parent) : QLabel(parent)
{
    setObjectName(name);
    setProperty("runtimeText", true); // texts from the pack's messages
    setTextFormat(Qt::PlainText);
}

void TStatusField::setTone(Tone tone)
{
    // Skips the palette rebuild when the tone is already set.
    if (tone == tone_)
        return;
    tone_ = tone;
    // Normal takes this widget's usual application colour, so a field going back from Good or Bad
    // loses its green or red.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, tone == Tone::Good ? QColor(27, 110, 32)
                                     : tone == Tone::Bad ? QColor(183, 28, 28)
                                                         : QApplication::palette(this).color(QPalette::WindowText));
    setPalette(p);
}

void TStatusField::setFullText(const QString &text)
{
    // Unchanged texts cost nothing: the same report may come thousands of times.
    if (text == full_)
        return;
    full_ = text;
    setToolTip(text);
    // The size hint depends on full_, so the layout is asked again and may give the field more
    // room before fit() elides.
    updateGeometry();
    fit();
}

QSize TStatusField::sizeHint() const
{
    const QMargins m = contentsMargins();
    // A few pixels over the text's advance: the eliding measures more finely than the advance's whole pixels.
    return QSize(fontMetrics().horizontalAdvance(full_) + 2 * margin() + m.left() + m.right() + 8,
                 QLabel::sizeHint().height());
}

QSize TStatusField::minimumSizeHint() const
{
    // The minimum is twelve average characters, or less when the whole text is shorter; below the
    // size hint the text is elided rather than cut.
    return QSize(std::min(sizeHint().width(), fontMetrics().averageCharWidth() * 12), QLabel::minimumSizeHint().height());
}

void TStatusField::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // A new width may show more or less of the text.
    fit();
}

void TStatusField::fit()
{
    // Never a cut-off text: what does not fit ends in an ellipsis.
    const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, std::max(0, contentsRect().width()));
    // Calls setText only when the elided text changes, which avoids needless repaints.
    if (shown != text())
        setText(shown);
}

// ---------------------------------------------------------------- TMainStatusBar

namespace {

// Events by which a keypad answers an activity: key reports and results.
bool isAnswer(const char *name)
{
    const QLatin1String n(name);
    // Any key report counts, e.g. a name that starts with "OnKey" and contains "Status".
    if (n.startsWith(QLatin1String("OnKey")) && n.contains(QLatin1String("Status")))
        return true;
    static const char *const kResults[] = {"OnOneQustionResult", "OnSubmittedDataSN", "OnExamResult", "OnExamResultSN",
                                           "OnHomeworkResult", "OnHomeworkResultSN", "OnKeyLoginInfoSN"};
    for (const char *r : kResults) {
        if (n == QLatin1String(r))
            return true;
    }
    return false;
}

// The answering keypad: its number, or its serial number.
QString keypadOf(const sdk::MemberInfo &event, const sdk::Values &values)
{
    // Arguments are matched by name in order, and the first one with a usable value wins; a KeyID
    // of 0 counts as no number, so with (KeyID=0, KeySN="A1") the result is "SN:A1".
    for (int i = 0; i < event.argCount && i < values.size(); ++i) {
        const QLatin1String arg(event.args[i].name ? event.args[i].name : "");
        if (arg == QLatin1String("KeyID")) {
            if (const int *id = std::get_if<int>(&values[i]); id && *id != 0)
                return QString::number(*id);
        } else if (arg == QLatin1String("KeySN") || arg == QLatin1String("HSerial")) {
            if (const QString *sn = std::get_if<QString>(&values[i]); sn && !sn->isEmpty())
                return QStringLiteral("SN:") + *sn;
        }
    }
    // Empty when the event names no keypad; eventRaised then ignores it.
    return QString();
}

} // namespace

TMainStatusBar::TMainStatusBar(IShell &shell, TSdkEventTap *tap, QWidget *parent) : QStatusBar(parent), shell_(shell)
{
    setObjectName(QStringLiteral("sbMain"));
    setSizeGripEnabled(true);
    // more_ is the first normal widget and stays hidden until there are more than kMaxBaseFields
    // base stations; base fields are inserted before it, and the demo, activity and answered
    // fields sit on the right as permanent widgets.
    more_ = new TStatusField(QStringLiteral("lblSbBaseMore"), this);
    demo_ = new TStatusField(QStringLiteral("lblSbDemo"), this);
    activity_ = new TStatusField(QStringLiteral("lblSbActivity"), this);
    answeredField_ = new TStatusField(QStringLiteral("lblSbAnswered"), this);
    addWidget(more_);
    more_->hide();
    addPermanentWidget(demo_);
    addPermanentWidget(activity_);
    addPermanentWidget(answeredField_);

    sdk::BaseConnection *link = shell.Sdk().baseConnection;
    connect(link, &sdk::BaseConnectionCore::OpenRequested, this, &TMainStatusBar::opened);
    connect(link, &sdk::BaseConnectionCore::CloseRequested, this, &TMainStatusBar::closed);
    connect(link, &sdk::BaseConnection::OnBaseOnLine, this, &TMainStatusBar::baseOnLine);
    ShellNotifier &n = shell.Notifier();
    connect(&n, &ShellNotifier::activityStarted, this, &TMainStatusBar::activityStarted);
    connect(&n, &ShellNotifier::activityStopped, this, &TMainStatusBar::activityStopped);
    connect(&n, &ShellNotifier::languageApplied, this, &TMainStatusBar::renderAll);
    if (tap) {
        // Only events from the current activity's object count, and only while it runs; events
        // after a stop or from other objects are dropped.
        tap->addObserver(this, [this](sdk::SdkObject *object, int member, const sdk::Values &values) {
            if (object == object_ && run_ == Run::Running)
                eventRaised(object, member, values);
        });
    }
    // Ticks each second so the running activity's seconds count up.
    ticker_.setInterval(1000);
    connect(&ticker_, &QTimer::timeout, this, &TMainStatusBar::renderActivity);
    // Gives every field its text before any signal arrives.
    renderAll();
}

QString TMainStatusBar::msg(const char *key) const
{
    return shell_.LangMsg(QString::fromLatin1(key));
}

// ---------------------------------------------------------------- base stations

void TMainStatusBar::opened(int mode, const QString &baseIds)
{
    mode_ = mode;
    address_.clear();
    // In mode 2 the address comes from BaseIP. A parsed host and port are rebuilt, with a host
    // containing ':' bracketed (host "fe80::1", port 5000 gives "[fe80::1]:5000"); text that does
    // not parse is shown trimmed.
    if (mode == 2) {
        const QString typed = shell_.Sdk().baseConnection->BaseIP.value();
        QString host;
        quint16 port = 0;
        if (sdk::TcpLink::parseAddress(typed, &host, &port))
            address_ = (host.contains(u':') ? u'[' + host + u']' : host) + u':' + QString::number(port);
        else
            address_ = typed.trimmed();
    }
    bases_.clear();
    // Each requested base station waits for its report; "0" (all of them)
    // or a list too long to show waits as one.
    const QString trimmed = baseIds.trimmed();
    // Ids are taken in the range 1 to 255. "3,5" makes entries 3 and 5, both connecting. "0", a
    // result without ids, or more than kMaxBaseFields ids (e.g. ten) gives the single entry 0.
    const auto ids = trimmed == QLatin1String("0") ? std::nullopt : sdk::parseIdList(trimmed, 1, 255);
    if (ids && ids->size() <= kMaxBaseFields) {
        for (int id : *ids)
            bases_.insert(id, kConnecting);
    } else {
        bases_.insert(0, kConnecting);
    }
    renderBases();
}

void TMainStatusBar::closed()
{
    // Keeps every key so the same fields stay and only their state becomes 0.
    for (auto it = bases_.begin(); it != bases_.end(); ++it)
        it.value() = 0;
    renderBases();
}

void TMainStatusBar::baseOnLine(int baseId, int state)
{
    if (baseId == 0) {
        // A report for the link as a whole concerns every base station of the Open.
        if (bases_.isEmpty())
            bases_.insert(0, state);
        for (auto it = bases_.begin(); it != bases_.end(); ++it)
            it.value() = state;
    } else {
        // The first report of a base station replaces the waiting "all of them".
        if (bases_.value(0, 0) == kConnecting && bases_.contains(0))
            bases_.remove(0);
        bases_.insert(baseId, state);
    }
    renderBases();
}

QString TMainStatusBar::baseText(int baseId, int state) const
{
    // Entry 0 is named as all base stations, any other entry by its number.
    QString name = baseId == 0 ? msg("MsgSbAllBases") : text("MsgSbBase", QString::number(baseId));
    if (mode_ == 2 && !address_.isEmpty())
        name += QStringLiteral(" (") + address_ + u')';
    // What to do next names the connect button as the operator sees it.
    if (!connectButton_ && window())
        const_cast<TMainStatusBar *>(this)->connectButton_ = window()->findChild<QPushButton *>(QStringLiteral("btnConnectBase"));
    const QString button = connectButton_ ? connectButton_->text() : QString();
    QString what;
    // Each known state has its own message, and most of them name the connect button; an unknown
    // state shows its number, and -5 also names BaseUsedByApp.
    switch (state) {
    case kConnecting: what = msg("MsgSbConnecting"); break;
    case 1: what = msg("MsgSbOnline"); break;
    case 0: what = text("MsgSbClosed", button); break;
    case -1: what = text("MsgSbUnsupported", button); break;
    case -2: what = text("MsgSbNotFound", button); break;
    case -3: what = text("MsgSbPortError", button); break;
    case -4: what = text("MsgSbLost", button); break;
    case -5: what = text("MsgSbUsed", button, shell_.Sdk().baseConnection->BaseUsedByApp.value()); break;
    default: what = text("MsgSbState", QString::number(state)); break;
    }
    return text("MsgSbField", name, what);
}

void TMainStatusBar::renderBases()
{
    int i = 0;
    QStringList hidden;
    // bases_ is a QMap, so the fields follow ascending keys and entry 0 comes first.
    for (auto it = bases_.cbegin(); it != bases_.cend(); ++it, ++i) {
        const QString text = baseText(it.key(), it.value());
        // Entries past kMaxBaseFields get no field; they are counted in more_ and listed in its
        // tooltip.
        if (i >= kMaxBaseFields) {
            hidden.append(text);
            continue;
        }
        // Fields are created on demand at index i, so they stay in map order ahead of more_.
        if (i >= baseFields_.size()) {
            auto *field = new TStatusField(QString(), this);
            insertWidget(i, field);
            baseFields_.append(field);
        }
        TStatusField *field = baseFields_[i];
        // Renames the field after its current key (e.g. lblSbBase3), because a field is reused for
        // whatever entry now sits at its index.
        const QString name = QStringLiteral("lblSbBase%1").arg(it.key());
        if (field->objectName() != name)
            field->setObjectName(name);
        field->setFullText(text);
        // Green when online, red when the operator has something to do.
        const int state = it.value();
        field->setTone(state == 1 ? TStatusField::Tone::Good
                       : state == kConnecting ? TStatusField::Tone::Normal : TStatusField::Tone::Bad);
        field->setVisible(true);
    }
    // Deletes surplus fields. With 10 entries i ends at 10, 8 fields stay and more_ reports 2;
    // with 3 entries, fields past the third are deleted.
    while (baseFields_.size() > std::min(i, int(kMaxBaseFields))) {
        delete baseFields_.takeLast();
    }
    more_->setFullText(hidden.isEmpty() ? QString() : text("MsgSbMoreBases", QString::number(hidden.size())));
    // The tooltip is set after setFullText, so it lists the hidden stations one per line instead
    // of the summary text.
    more_->setToolTip(hidden.join(u'\n'));
    more_->setVisible(!hidden.isEmpty());
}

QStringList TMainStatusBar::BaseTexts() const
{
    QStringList out;
    // Only the shown fields are returned, not the stations folded into more_.
    for (const TStatusField *f : baseFields_)
        out.append(f->fullText());
    return out;
}

// ---------------------------------------------------------------- demo and activity

void TMainStatusBar::ShowDemo(bool on)
{
    demoOn_ = on;
    demo_->setFullText(msg(on ? "MsgBaseDemoOpen" : "MsgBaseDemoClose"));
}

QString TMainStatusBar::DemoText() const { return demo_->fullText(); }
QString TMainStatusBar::ActivityText() const { return activity_->fullText(); }
QString TMainStatusBar::AnsweredText() const { return answeredField_->fullText(); }

sdk::SdkObject *TMainStatusBar::activityObject(TSDKAppType type) const
{
    const SdkObjects &s = shell_.Sdk();
    switch (type) {
    case satSign: case satPressSign: case satLoginSign: return s.signIn;
    case satChoices: return s.choices;
    case satTrueFalse: return s.trueFalse;
    case satSequence: return s.sequence;
    case satNumber: return s.Number;
    case satCloze: return s.Cloze;
    case satRushAnswer: return s.rushAnswer;
    case satHardwareTest: return s.hardwareTest;
    case satHardwareMonitor: return s.hardwareMonitor;
    case satExamination: return s.Examination;
    case satHomework: return s.Homework;
    case satSelfExercise: return s.SelfExercise;
    case satRequest: return s.Request;
    case satMessage: return s.Message;
    case satVote: return s.Vote;
    case satEvaluation: return s.Evaluation;
    case satScore: return s.Score;
    case satBatchVote: return s.BatchVote;
    case satBatchEvaluation: return s.BatchEvaluation;
    case satBatchScore: return s.BatchScore;
    case satMultipleAssess: return s.MultipleAssess;
    case satElection: return s.Election;
    case satWordStock: return s.WordStock;
    case satDeskBrand: return s.DeskBrand;
    default: return nullptr;
    }
}

void TMainStatusBar::activityStarted(TSDKAppType type, QWidget *page, const QString &state, bool succeeded)
{
    // A start resets the answered keypads and the start time; GetTickCount gives milliseconds.
    page_ = page;
    object_ = activityObject(type);
    startState_ = state;
    answered_.clear();
    startTick_ = GetTickCount();
    run_ = succeeded ? Run::Running : Run::StartFailed;
    // Only a successful start runs the timer; a failed one shows its state text instead of
    // seconds.
    if (succeeded)
        ticker_.start();
    else
        ticker_.stop();
    renderActivity();
}

void TMainStatusBar::activityStopped(TSDKAppType type, QWidget *page, const QString &, bool)
{
    Q_UNUSED(type);
    // Only the running activity's page stops it.
    if (run_ != Run::Running || page != page_)
        return;
    // A stop before any start, or a second stop, is ignored by the check above.
    run_ = Run::Stopped;
    // The stop time freezes the shown seconds.
    stopTick_ = GetTickCount();
    ticker_.stop();
    renderActivity();
}

void TMainStatusBar::eventRaised(sdk::SdkObject *object, int member, const sdk::Values &values)
{
    // Events whose member info is unknown, or which are not answers, are ignored.
    const sdk::MemberInfo *mi = sdk::memberInfo(object->classId(), member);
    if (!mi || !isAnswer(mi->name))
        return;
    const QString keypad = keypadOf(*mi, values);
    // Each keypad counts once, however often it answers.
    if (keypad.isEmpty() || answered_.contains(keypad))
        return;
    answered_.insert(keypad);
    answeredField_->setFullText(text("MsgSbAnswered", QString::number(answered_.size())));
}

void TMainStatusBar::renderActivity()
{
    QString caption;
    if (page_) {
        // A tab page's parent is the tab widget's internal stack, whose parent is the QTabWidget;
        // other pages have no caption.
        if (auto *tabs = qobject_cast<QTabWidget *>(page_->parentWidget() ? page_->parentWidget()->parentWidget() : nullptr))
            caption = tabs->tabText(tabs->indexOf(page_));
    }
    const quint32 end = run_ == Run::Stopped ? stopTick_ : GetTickCount();
    // The subtraction wraps in 32 bits, so a tick counter wrap still gives the right time: start
    // 4294967000 and end 704 give 1000 ms, which is 1 second.
    const qint64 seconds = qint64(quint32(end - startTick_)) / 1000;
    switch (run_) {
    case Run::None: activity_->setFullText(msg("MsgSbNoActivity")); break;
    case Run::Running: activity_->setFullText(text("MsgSbActivityRunning", caption, QString::number(seconds))); break;
    case Run::Stopped: activity_->setFullText(text("MsgSbActivityStopped", caption, QString::number(seconds))); break;
    case Run::StartFailed: activity_->setFullText(text("MsgSbActivityFailed", caption, startState_)); break;
    }
    answeredField_->setFullText(text("MsgSbAnswered", QString::number(answered_.size())));
    // The answered count shows only for an activity that actually started.
    answeredField_->setVisible(run_ == Run::Running || run_ == Run::Stopped);
}

void TMainStatusBar::renderAll()
{
    // Also runs after a language change, so every text is rebuilt in the new language.
    renderBases();
    ShowDemo(demoOn_);
    renderActivity();
}
