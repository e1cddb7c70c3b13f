#include "app/uActiveSetLanguage.h"

#include "app/Controls.h"
#include "app/uFMain.h"
#include "app/uStringOperate.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTextDocument>

namespace {

// The kinds of translated controls, each with its pack section.
enum class Kind { Label, CheckBox, Button, BitBtn, TabSheet, ComboBox, GroupBox, Memo };

const QString &sectionOf(Kind kind)
{
    static const QString names[] = {QStringLiteral("TLabel"),      QStringLiteral("TCheckBox"),
                                    QStringLiteral("TButton"),     QStringLiteral("TRzBitBtn"),
                                    QStringLiteral("TRzTabSheet"), QStringLiteral("TComboBox"),
                                    QStringLiteral("TGroupBox"),   QStringLiteral("TMemo")};
    return names[int(kind)];
}

constexpr Kind AllKinds[] = {Kind::Label, Kind::CheckBox, Kind::Button, Kind::BitBtn,
                             Kind::TabSheet, Kind::ComboBox, Kind::GroupBox, Kind::Memo};

// The escape of the pack values: these four characters stand for a line
// break (labels, memos) or separate the items of a combo box.
const QString PackBreak = QStringLiteral("\\r\\n");

// Image buttons; every other push button is a plain button.
const QSet<QString> &bitButtons()
{
    static const QSet<QString> names{QStringLiteral("btnAbout"), QStringLiteral("btnClear")};
    return names;
}

// The only group boxes and memos a pack translates; the others (gb1, gb2,
// gbDelay, mmoZoneKeySN, mmoAttrKeySNTime, ...) hold data or frames only.
const QSet<QString> &translatedGroupBoxes()
{
    static const QSet<QString> names{QStringLiteral("grpLoginSetDynamicID"), QStringLiteral("grpLoginAuthorize")};
    return names;
}

const QSet<QString> &translatedMemos()
{
    // mmoReceiveMsg holds the last message a keypad sent: run-time text.
    static const QSet<QString> names{QStringLiteral("mmoMsg"),
                                     QStringLiteral("mmoShareholder"), QStringLiteral("mmoWordStock"),
                                     QStringLiteral("mmoScoreRuleExplain"), QStringLiteral("mmoEvaluationRuleExplain")};
    return names;
}

struct Visit {
    Kind kind;
    QString key;
    QWidget *control;
    QTabWidget *tabs = nullptr; // tab sheets: their page control and index
    int index = -1;
};

// Controls of our own carry a component name; Qt's inner widgets are
// unnamed or named "qt_...".
bool isComponent(const QWidget *w)
{
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Another window embedded in this one (a TfrmXxx): it is translated on its own.
bool isOtherWindow(const QWidget *w)
{
    return w->isWindow() || qstrncmp(w->metaObject()->className(), "Tfrm", 4) == 0;
}

template<typename F>
void classify(QWidget *w, F &visit)
{
    if (TLanguage::HasRuntimeText(w))
        return;
    const QString name = w->objectName();
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            if (page && isComponent(page) && !TLanguage::HasRuntimeText(page))
                visit(Visit{Kind::TabSheet, page->objectName() + QStringLiteral(".Caption"), page, tabs, i});
        }
        return;
    }
    if (!isComponent(w))
        return;
    if (auto *label = qobject_cast<QLabel *>(w)) {
        // Link labels show addresses; a label showing a picture has no caption.
        if (!qobject_cast<TLinkLabel *>(label) && label->pixmap().isNull())
            visit(Visit{Kind::Label, name + QStringLiteral(".Caption"), w});
    } else if (qobject_cast<QCheckBox *>(w)) {
        visit(Visit{Kind::CheckBox, name + QStringLiteral(".Caption"), w});
    } else if (qobject_cast<QPushButton *>(w)) {
        visit(Visit{bitButtons().contains(name) ? Kind::BitBtn : Kind::Button, name + QStringLiteral(".Caption"), w});
    } else if (qobject_cast<QComboBox *>(w)) {
        visit(Visit{Kind::ComboBox, name + QStringLiteral(".Items"), w});
    } else if (qobject_cast<QGroupBox *>(w)) {
        if (translatedGroupBoxes().contains(name))
            visit(Visit{Kind::GroupBox, name + QStringLiteral(".Caption"), w});
    } else if (qobject_cast<QPlainTextEdit *>(w)) {
        if (translatedMemos().contains(name))
            visit(Visit{Kind::Memo, name + QStringLiteral(".Text"), w});
    }
}

// Depth first over the window's widgets in creation order.
template<typename F>
void walk(QWidget *parent, F &visit)
{
    const QObjectList children = parent->children(); // a copy: a visit may add widgets
    for (QObject *o : children) {
        if (!o->isWidgetType())
            continue;
        auto *w = static_cast<QWidget *>(o);
        if (isOtherWindow(w))
            continue;
        classify(w, visit);
        walk(w, visit);
    }
}

// A word-wrapped label would let its layout squeeze it to its longest word
// and cut the extra lines; it keeps at least the width of its widest line,
// so it breaks only where its text does.
void keepLinesWhole(QLabel *label)
{
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
        label->setMinimumWidth(0);
        return;
    }
    const QMargins m = label->contentsMargins();
    const int text = label->fontMetrics().size(Qt::TextShowMnemonic, label->text()).width();
    label->setMinimumWidth(text + m.left() + m.right() + 2 * (label->margin() + label->frameWidth()) + 2);
}

QString withLineBreaks(QString text)
{
    text.replace(PackBreak, QStringLiteral("\n"));
    return text;
}

QString readActive()
{
    return IniFile(SystemIniPath.Path).readString(QStringLiteral("Language"), QStringLiteral("Active"),
                                                  QStringLiteral("Chinese.ini"));
}

} // namespace

TLanguage::TLanguage() : TLanguage(frmMain ? frmMain->cbbSelectLanguage : nullptr) {}

TLanguage::TLanguage(QComboBox *languageSelector)
    : active_(readActive()), pack_(DataFilePath(QStringLiteral("Language/") + active_))
{
    if (languageSelector)
        languageSelector->setCurrentIndex(active_ == QLatin1String("Chinese.ini") ? 0 : 1);
    for (const Kind kind : AllKinds)
        sections_.insert(sectionOf(kind), pack_.section(sectionOf(kind)));
    messages_ = pack_.section(QStringLiteral("Message"));
}

const QString *TLanguage::lookup(const QString &section, const QString &key) const
{
    const auto sec = sections_.constFind(section);
    if (sec == sections_.cend())
        return nullptr;
    const auto it = sec->constFind(key.toLower());
    return it == sec->cend() ? nullptr : &*it;
}

QString TLanguage::getMsgByName(const QString &msgName) const
{
    return messages_.value(msgName.trimmed().toLower());
}

void TLanguage::SetActiveLanguage(QWidget *frmName) const
{
    if (!frmName)
        return;
    auto apply = [this](const Visit &v) {
        const QString *value = lookup(sectionOf(v.kind), v.key);
        if (v.kind == Kind::Label) {
            auto *label = static_cast<QLabel *>(v.control);
            if (value)
                label->setText(withLineBreaks(*value));
            label->setWordWrap(true);
            keepLinesWhole(label);
        } else if (!value) {
            return; // the control keeps its text
        } else if (v.kind == Kind::TabSheet) {
            v.tabs->setTabText(v.index, *value);
        } else if (v.kind == Kind::ComboBox) {
            const QStringList items = SplitL(*value, PackBreak);
            if (items.isEmpty())
                return;
            auto *box = static_cast<QComboBox *>(v.control);
            const int index = box->currentIndex();
            // Replacing the list is no choice of the operator: no handler runs.
            const QSignalBlocker block(box);
            box->clear();
            box->addItems(items);
            box->setCurrentIndex(index < box->count() ? index : -1);
        } else if (v.kind == Kind::GroupBox) {
            static_cast<QGroupBox *>(v.control)->setTitle(*value);
        } else if (v.kind == Kind::Memo) {
            static_cast<QPlainTextEdit *>(v.control)->setPlainText(withLineBreaks(*value));
        } else if (auto *button = qobject_cast<QAbstractButton *>(v.control)) {
            button->setText(*value); // check boxes, buttons, image buttons
        }
    };
    walk(frmName, apply);
}

QList<TLanguage::Entry> TLanguage::TranslatableEntries(QWidget *window)
{
    QList<Entry> entries;
    if (!window)
        return entries;
    auto collect = [&entries](const Visit &v) { entries.append(Entry{sectionOf(v.kind), v.key, v.control}); };
    walk(window, collect);
    return entries;
}

const QSet<QString> &TLanguage::RuntimeTextNames()
{
    // cbbSelectFile: its entries are the download contents, filled from the
    // message texts whenever the activity or the language changes.
    // mmoReceiveMsg: the last message received, kept until the next one.
    static const QSet<QString> names{QStringLiteral("lblDemoMode"), QStringLiteral("lblHasSignNum"),
                                     QStringLiteral("lblAttrKeySNCount"), QStringLiteral("lblVersionValue"),
                                     QStringLiteral("lblNum"), QStringLiteral("cbbSelectFile"),
                                     QStringLiteral("mmoReceiveMsg")};
    return names;
}

bool TLanguage::HasRuntimeText(const QWidget *control)
{
    return control
           && (RuntimeTextNames().contains(control->objectName()) || control->property("runtimeText").toBool());
}
