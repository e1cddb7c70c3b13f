/*
 * Decodes the monitor line selected in the input or output log into a readable account of one wire
 * message, shown in a read-only fixed-width pane. The hex bytes of the line are checked as a
 * frame. Neighbouring rows are then gathered until the message's first and last frames are found,
 * all frames are fed together through wire::FrameDecoder, and the one resulting payload is decoded
 * with wire::decodePayload. Class, member and value names come from the generated metadata. Every
 * shown text is looked up by key through the given text function, so the pane redraws its last
 * line when the language changes.
 */
#include "windows/TFrameDecodePane.h"

#include "app/Controls.h"
#include "app/LogListModel.h"
#include "app/LogListView.h"
#include "app/uFMain.h"
#include "sdk/JournalText.h"
#include "sdk/LinkControl.h"
#include "sdk/SdkObject.h"
#include "sdk/Wire.h"

#include <QFontDatabase>

#include <optional>

namespace {

namespace wire = sdk::wire;

// The bytes of a monitor line: "hh:mm:ss.zzz" and then two hex digits per byte.
std::optional<QByteArray> lineBytes(const QString &line)
{
    // Token 0 is the timestamp and is skipped, so a line with only a timestamp gives an empty byte
    // array, not nothing.
    const QStringList tokens = line.split(u' ', Qt::SkipEmptyParts);
    if (tokens.isEmpty())
        return std::nullopt;
    QByteArray bytes;
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        bool ok = false;
        const uint b = tokens[i].toUInt(&ok, 16);
        // A token may have at most two hex digits, so "100" fails the whole line; the ok flag
        // catches non-hex text such as "zz".
        if (!ok || tokens[i].size() > 2 || b > 0xFF)
            return std::nullopt;
        bytes.append(char(b));
    }
    return bytes;
}

// A valid frame on line `row`, or nothing.
std::optional<QByteArray> frameAt(const LogListModel &lines, int row)
{
    // An out-of-range row gives nothing, which callers treat like a line that is no frame.
    if (row < 0 || row >= lines.count())
        return std::nullopt;
    auto bytes = lineBytes(lines.line(row));
    if (!bytes || wire::checkFrame(*bytes) != wire::FrameProblem::None)
        return std::nullopt;
    return bytes;
}

// Only called on frames that passed checkFrame.
quint8 flagsOf(const QByteArray &frame) { return quint8(frame.at(1)); }

// Uses the schema's type spellings, so decoded value lines read like the declaration table.
const char *typeName(sdk::ValueType t)
{
    switch (t) {
    case sdk::ValueType::Int: return "int";
    case sdk::ValueType::Text: return "QString";
    case sdk::ValueType::Bool: return "Bool16";
    case sdk::ValueType::Double: return "double";
    case sdk::ValueType::TextList: return "QStringList";
    case sdk::ValueType::Bytes: return "QByteArray";
    case sdk::ValueType::Table: return "Table";
    }
    return "?";
}

QString valueLine(const QString &name, const sdk::Value &v)
{
    // The value's type is its variant index read as a ValueType, which holds only while Value's
    // alternatives follow ValueType's order.
    return QStringLiteral("  %1 (%2) = %3").arg(name, QLatin1String(typeName(sdk::ValueType(v.index()))), sdk::journalValue(v));
}

const char *controlName(quint16 id)
{
    // Gives null for an id that is no known control, so the caller shows the number instead.
    switch (sdk::Control(id)) {
    case sdk::Control::Hello: return "Hello";
    case sdk::Control::Online: return "Online";
    case sdk::Control::Busy: return "Busy";
    case sdk::Control::Bye: return "Bye";
    case sdk::Control::NotFound: return "NotFound";
    case sdk::Control::Config: return "Config";
    }
    return nullptr;
}

// The values of a message under the names the declaration table gives them.
QStringList describeValues(const wire::Message &m, const std::function<QString(const char *)> &text)
{
    // names[i] labels value i. headingAt and headings run in parallel: headings[k] is printed just
    // before value headingAt[k].
    QStringList out;
    const sdk::ClassInfo *ci = sdk::classInfo(m.classId);
    QList<QString> names;
    QList<int> headingAt; // value index -> heading before it
    QStringList headings;
    auto propertyNames = [&]() {
        QStringList n;
        // A null ci, for an unknown class id, yields no names.
        for (int i = 0; ci && i < ci->memberCount; ++i) {
            const sdk::MemberInfo &mi = ci->members[i];
            if (mi.kind == sdk::MemberKind::Property || mi.kind == sdk::MemberKind::ReadOnly)
                n.append(QString::fromLatin1(mi.name));
        }
        return n;
    };
    // For controls, memberId holds a control id rather than a member index, so no member is looked
    // up.
    const sdk::MemberInfo *mi = m.kind == wire::Kind::Control ? nullptr : sdk::memberInfo(m.classId, m.memberId);
    auto argNames = [&](const sdk::MemberInfo &member) {
        QStringList n;
        for (int i = 0; i < member.argCount; ++i)
            n.append(QString::fromLatin1(member.args[i].name ? member.args[i].name : ""));
        return n;
    };
    switch (m.kind) {
    case wire::Kind::Call:
        // The object's properties go with every call, then the arguments.
        if (mi) {
            const QStringList props = propertyNames();
            const QStringList args = mi->kind == sdk::MemberKind::Operation ? argNames(*mi) : QStringList();
            // Names are used only when the counts match exactly. Two properties plus one argument
            // need three values; otherwise every value gets a numbered label and no heading
            // appears.
            if (props.size() + args.size() == m.values.size()) {
                names = props + args;
                if (!props.isEmpty()) {
                    headingAt.append(0);
                    headings.append(text("MsgDecodeProperties"));
                }
                if (!args.isEmpty()) {
                    headingAt.append(int(props.size()));
                    headings.append(text("MsgDecodeArguments"));
                }
            }
        }
        break;
    case wire::Kind::Event:
        // An event's values are its arguments alone, in declaration order.
        if (mi && mi->argCount == m.values.size())
            names = argNames(*mi);
        break;
    case wire::Kind::SetProperty:
        // A property update carries exactly one value, named after the member itself.
        if (mi && m.values.size() == 1)
            names = {QString::fromLatin1(mi->name)};
        break;
    case wire::Kind::Control:
        // A Config control carries the class's property values, named in declaration order.
        if (sdk::Control(m.memberId) == sdk::Control::Config) {
            const QStringList props = propertyNames();
            if (props.size() == m.values.size())
                names = props;
        }
        break;
    }
    // Example: props {A, B}, args {x}, three values: the Properties heading, A, B, the Arguments
    // heading, x.
    for (int i = 0; i < m.values.size(); ++i) {
        const int h = headingAt.indexOf(i);
        if (h >= 0)
            out.append(headings[h]);
        // An unnamed value is labelled by its 1-based position, e.g. value 0 becomes label 1.
        out.append(valueLine(i < names.size() && !names[i].isEmpty() ? names[i] : text("MsgDecodeValue").arg(i + 1), m.values[i]));
    }
    return out;
}

QString frameProblemText(wire::FrameProblem p, const std::function<QString(const char *)> &text)
{
    switch (p) {
    case wire::FrameProblem::None: return QString();
    case wire::FrameProblem::Empty: return text("MsgDecodeEmpty");
    case wire::FrameProblem::NoSync: return text("MsgDecodeNoSync");
    case wire::FrameProblem::TooShort: return text("MsgDecodeTooShort");
    case wire::FrameProblem::LengthTooLarge: return text("MsgDecodeLength");
    case wire::FrameProblem::ExtraBytes: return text("MsgDecodeExtraBytes");
    case wire::FrameProblem::BadCheck: return text("MsgDecodeBadCheck");
    }
    return QString();
}

QString payloadProblemText(const wire::PayloadDiagnosis &d, const std::function<QString(const char *)> &text)
{
    switch (d.problem) {
    case wire::PayloadProblem::None: return QString();
    case wire::PayloadProblem::TooLarge: return text("MsgDecodePayloadTooLarge");
    case wire::PayloadProblem::ShortHeader: return text("MsgDecodeShortHeader");
    case wire::PayloadProblem::BadKind: return text("MsgDecodeBadKind");
    case wire::PayloadProblem::BadCount: return text("MsgDecodeBadCount");
    case wire::PayloadProblem::BadValue: return text("MsgDecodeBadValue").arg(d.valueIndex + 1);
    case wire::PayloadProblem::TrailingBytes: return text("MsgDecodeTrailing");
    }
    return QString();
}

} // namespace

// Gives an empty string for a row outside the list; otherwise a description, or MsgDecodeFailed
// wrapping the reason.
QString DescribeFrameLine(const LogListModel &lines, int row, const std::function<QString(const char *)> &text)
{
    auto failed = [&](const QString &why) { return text("MsgDecodeFailed").arg(why); };
    if (row < 0 || row >= lines.count())
        return QString();
    const auto bytes = lineBytes(lines.line(row));
    if (!bytes)
        return failed(text("MsgDecodeNotHex"));
    if (const wire::FrameProblem p = wire::checkFrame(*bytes); p != wire::FrameProblem::None)
        return failed(frameProblemText(p, text));

    // The frames of the message, oldest first: older lines lie below (higher
    // rows), newer ones above. A message never spans more frames than a list holds.
    QList<QByteArray> frames{*bytes};
    int first = row;
    // first ends as the row of the message's first frame and stays row when the selected frame is
    // itself first.
    for (int r = row; !(flagsOf(frames.first()) & wire::kFirstFrame);) {
        const auto older = frameAt(lines, ++r);
        // Another message's last frame, or no frame: the start is not in the list.
        if (!older || (flagsOf(*older) & wire::kLastFrame))
            return failed(text("MsgDecodeNoFirstFrame"));
        frames.prepend(*older);
        first = r;
    }
    // A frame flagged first on the way up starts the next message. A single frame flagged both
    // first and last skips both loops.
    for (int r = row; !(flagsOf(frames.last()) & wire::kLastFrame);) {
        const auto newer = frameAt(lines, --r);
        if (!newer || (flagsOf(*newer) & wire::kFirstFrame))
            return failed(text("MsgDecodeNoLastFrame"));
        frames.append(*newer);
    }

    // The link's decoder, fed as the link feeds it.
    wire::FrameDecoder decoder;
    QByteArray stream;
    // The frames are joined in order into one stream, as the decoder would receive them.
    for (const QByteArray &f : std::as_const(frames))
        stream += f;
    const wire::FrameDecoder::Result fed = decoder.feed(stream);
    // Zero messages (frames that complete none) and more than one both count as a bad sequence.
    if (fed.messages.size() != 1)
        return failed(text("MsgDecodeSequence"));
    const QByteArray &payload = fed.messages.first();
    wire::PayloadDiagnosis why;
    const std::optional<wire::Message> message = wire::decodePayload(payload, &why);
    if (!message)
        return failed(payloadProblemText(why, text));

    const wire::Message &m = *message;
    const sdk::ClassInfo *ci = sdk::classInfo(m.classId);
    const QString className = ci ? QString::fromLatin1(ci->name) : QString();
    QString member;
    // Given a value up front so the key is set even if the switch matches no case.
    const char *kindKey = "MsgDecodeCall";
    switch (m.kind) {
    case wire::Kind::Call: kindKey = "MsgDecodeCall"; break;
    case wire::Kind::Event: kindKey = "MsgDecodeEvent"; break;
    case wire::Kind::SetProperty: kindKey = "MsgDecodeProperty"; break;
    case wire::Kind::Control: kindKey = "MsgDecodeControl"; break;
    }
    if (m.kind == wire::Kind::Control) {
        const char *name = controlName(m.memberId);
        member = name ? QString::fromLatin1(name) : QString::number(m.memberId);
    } else if (const sdk::MemberInfo *mi = sdk::memberInfo(m.classId, m.memberId)) {
        member = QString::fromLatin1(mi->name);
    }
    QStringList out;
    // This warning is added before the title is prepended and the frame line inserted at 1, so the
    // final order is title, frame line, warning, values. In the frame line, first 12 and row 10
    // make the selected line frame 3.
    if (m.kind != wire::Kind::Control && (className.isEmpty() || member.isEmpty()))
        out.append(text("MsgDecodeUnknownMember").arg(m.classId).arg(m.memberId));
    // Controls show only their name or number, and an unknown class leaves just the member name.
    const QString what = m.kind == wire::Kind::Control || className.isEmpty() ? member : className + u'.' + member;
    out.prepend(text("MsgDecodeTitle").arg(text(kindKey), what));
    // The selected line is frame (first - row + 1) of the message, counted from its first.
    out.insert(1, text("MsgDecodeFrames").arg(int(m.baseId)).arg(first - row + 1).arg(frames.size()).arg(payload.size()));
    out += describeValues(m, text);
    return out.join(u'\n');
}

TFrameDecodePane::TFrameDecodePane(LogListView *input, LogListView *output, QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("mmoDecodedFrame"));
    setReadOnly(true);
    // The font is set before the heights below are measured, so the 6 to 12 line limits use the
    // fixed font's spacing.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setMinimumHeight(fontMetrics().lineSpacing() * 6);
    setMaximumHeight(fontMetrics().lineSpacing() * 12);
    // Both logs feed the same pane; whichever list was used last decides what is shown.
    for (LogListView *list : {input, output}) {
        // Clicking a line and moving through the list with the keys both select it.
        BindFn(list, &LogListView::clicked, this, [this, list]() { ShowLine(list); });
        // Moving with the keys changes the current index without a click, so currentChanged also
        // redraws, inside Guarded.
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, list]() {
            Guarded([&]() { ShowLine(list); });
        });
    }
    // With a main window, a language change redraws the last shown line so its texts follow the
    // new language.
    if (frmMain)
        BindFn(&frmMain->Notifier(), &ShellNotifier::languageApplied, this, [this]() {
            if (last_)
                ShowLine(last_);
        });
}

void TFrameDecodePane::ShowLine(LogListView *list)
{
    const QModelIndex current = list->currentIndex();
    const auto *model = qobject_cast<const LogListModel *>(list->model());
    // With no current line, or a model that is no LogListModel, the previous text stays.
    if (!current.isValid() || !model)
        return;
    // Remembered so a language change can redraw that list's current line.
    last_ = list;
    // Keys go through the main window's LangMsg; without a main window every text is empty.
    setPlainText(DescribeFrameLine(*model, current.row(), [](const char *key) {
        return frmMain ? frmMain->LangMsg(QString::fromLatin1(key)) : QString();
    }));
}
