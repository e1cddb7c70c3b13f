// Layout of every page in both languages and in every mode a page offers:
// visible controls never overlap, no label, check box or button text is
// cut, and every combo box shows its longest item whole.
#include "support/AppFixture.h"

#include "activities/uFKeypadResponse.h"
#include "app/uFAbout.h"
#include "windows/uFDataMonitor.h"
#include "windows/uFDeskBrand.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>

#include <functional>

namespace {

// Controls whose children are the toolkit's inner parts.
bool isControl(const QWidget *w)
{
    // checkTree compares and measures any widget this accepts but never recurses into it, so the
    // spin box's line edit, a scroll area's viewport or a tab bar's scroll buttons are never
    // compared with each other.
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w)
           || qobject_cast<const QProgressBar *>(w) || qobject_cast<const QTabBar *>(w)
           || qobject_cast<const QAbstractSlider *>(w);
}

// Qt gives its own helper widgets object names that start with "qt_". They are left out of the
// overlap comparison only; checkTree still measures their text and recurses into them.
bool isInner(const QWidget *w)
{
    return w->objectName().startsWith(QLatin1String("qt_"));
}

// Falls back to the class name, so an unnamed widget still gets a readable report; two unnamed
// widgets of one class then read alike.
QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Returns only direct children. Windows are dropped because their geometry is not in the parent's
// coordinates. isVisible() is false when any ancestor is hidden, so the pages of inactive tabs
// drop out here.
QList<QWidget *> visibleChildren(QWidget *parent)
{
    QList<QWidget *> out;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow() && w->isVisible())
            out.append(w);
    }
    return out;
}

// Collects problems across every checkTree call of the run. The caller sets where before each
// call, and it prefixes every line reported during that call.
class LayoutCheck {
public:
    QStringList problems;
    QString where;

    // Geometry is in parent coordinates, so overlap is tested only among siblings, pair by pair,
    // with each pair once (j starts after i). Then every child is measured, and non-controls are
    // searched the same way one level down.
    void checkTree(QWidget *root)
    {
        const QList<QWidget *> children = visibleChildren(root);
        for (qsizetype i = 0; i < children.size(); ++i) {
            for (qsizetype j = i + 1; j < children.size(); ++j) {
                const QWidget *a = children[i], *b = children[j];
                if (isInner(a) || isInner(b))
                    continue;
                // QRect::intersects needs a shared pixel. Two buttons at x 0..99 and x 100..199
                // touch but pass; one pixel of overlap is reported.
                if (a->geometry().intersects(b->geometry()))
                    report(QStringLiteral("%1 overlaps %2").arg(nameOf(a), nameOf(b)));
            }
        }
        for (QWidget *w : children) {
            checkText(w);
            if (!isControl(w))
                checkTree(w);
        }
    }

private:
    // A line with the same location and text is kept once, however often the state that shows it
    // is checked again.
    void report(const QString &what)
    {
        const QString line = where + QStringLiteral(": ") + what;
        if (!problems.contains(line))
            problems.append(line);
    }

    // The casts are tried in order and the first that matches decides. QCheckBox is not a
    // QPushButton, so each button kind lands in its own branch.
    void checkText(QWidget *w)
    {
        if (auto *label = qobject_cast<QLabel *>(w)) {
            // Pixmaps and rich text are not what fontMetrics measures, so such labels are skipped
            // rather than judged by the wrong size.
            if (label->text().isEmpty() || !label->pixmap().isNull() || Qt::mightBeRichText(label->text()))
                return;
            const int m = label->margin();
            // contentsRect already excludes the frame. The label's margin is then taken off every
            // side, e.g. a 100x20 contents rect with margin 2 leaves 96x16.
            const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
            // As the label measures itself: centring only moves the text.
            const int flags = int(label->alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter))
                              | (label->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
            // The box is as wide as the room and practically unbounded in height. Wrapped text
            // then grows downward and fails on height, while unwrapped text fails on width, e.g.
            // 230 px of text in 200 px of room.
            const QRect need = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), flags, label->text());
            if (need.width() > room.width() || need.height() > room.height())
                report(QStringLiteral("label %1 \"%2\" needs %3x%4, has %5x%6")
                           .arg(nameOf(w), label->text())
                           .arg(need.width()).arg(need.height()).arg(room.width()).arg(room.height()));
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            // The size hint covers indicator, spacing and text. It is only compared when there is
            // text, so a bare tick box of any size passes.
            const QSize need = check->sizeHint();
            if (!check->text().isEmpty() && (need.width() > check->width() || need.height() > check->height()))
                report(QStringLiteral("check box %1 \"%2\" needs %3x%4, has %5x%6")
                           .arg(nameOf(w), check->text())
                           .arg(need.width()).arg(need.height()).arg(check->width()).arg(check->height()));
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            if (button->text().isEmpty())
                return;
            // The room the style needs around the text, without its minimum button width.
            QStyleOptionButton option;
            option.initFrom(button);
            // Measured with TextShowMnemonic, so the "&" of a shortcut adds no width.
            const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
            // The style pads the text size with its bevel and margins. Width is judged on that
            // padded size, but height only on the bare text, so a button lower than the style's
            // preferred height passes as long as the text fits.
            const QSize need = button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button);
            if (need.width() > button->width() || text.height() > button->height())
                report(QStringLiteral("button %1 \"%2\" needs %3x%4, has %5x%6")
                           .arg(nameOf(w), button->text())
                           .arg(need.width()).arg(text.height()).arg(button->width()).arg(button->height()));
        } else if (auto *bar = qobject_cast<QProgressBar *>(w)) {
            // text() is the bar's formatted value, so a finished download gives its longest form.
            const QString text = bar->text();
            const int need = bar->fontMetrics().horizontalAdvance(text);
            // Four pixels of the contents width are held back, and the bar is judged only while
            // its text is shown.
            if (bar->isTextVisible() && need > bar->contentsRect().width() - 4)
                report(QStringLiteral("progress bar %1 \"%2\" needs %3, has %4")
                           .arg(nameOf(w), text).arg(need).arg(bar->contentsRect().width() - 4));
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // The longest item is chosen by pixel width, not character count; on a tie the first
            // keeps its place. An empty combo leaves longest at 0 and fails only if the field is
            // under 2 px.
            int longest = 0;
            QString longestText;
            for (int i = 0; i < combo->count(); ++i) {
                const int width = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
                if (width > longest) {
                    longest = width;
                    longestText = combo->itemText(i);
                }
            }
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            // The style's edit-field rectangle excludes frame and arrow. editable is set because
            // styles lay out the field differently for editable combos.
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            // The label is drawn one pixel inside the field on each side.
            if (longest + 2 > field.width())
                report(QStringLiteral("combo box %1 shows %2 of the %3 pixels of \"%4\"")
                           .arg(nameOf(w)).arg(field.width() - 2).arg(longest).arg(longestText));
        }
    }
};

// Flushing the posted LayoutRequest events makes layouts assign geometry before anything is
// measured. The round is done three times because applying one layout can post requests for
// widgets above or below it.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// The page control tabs inside `page` (the desk name-plate window has one).
QList<QTabWidget *> innerTabs(QWidget *page)
{
    // findChildren searches all descendants, hidden ones included.
    return page->findChildren<QTabWidget *>();
}

} // namespace

// One test walks every page, tab, combo item, language and protocol mode, then fails once with the
// full list.
class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void everyPageEveryModeBothLanguages();
};

// The main window gets a fixed size, so the results do not depend on the screen the test runs on.
void TestLayout::everyPageEveryModeBothLanguages()
{
    AppFixture app("[Main]\nItemID=1\n"); // advanced mode: every page and control there is
    app.create();
    // The size the program gives its window on a 1600x1000 screen.
    frmMain->resize(1120, 970);
    // A finished download leaves the panel's progress bar with its longest text.
    demoMode(QStringLiteral("1-3"));
    frmMain->pgcAppDemo->setCurrentIndex(16); // tsVote: its rules
    frmMain->btnStartDownload->click();
    app.settle(3000);
    // Without this the bar would be hidden, visibleChildren would drop it, and its text would go
    // unmeasured.
    QVERIFY(app.find<QProgressBar>(QStringLiteral("pbDownload"))->isVisible());
    LayoutCheck check;
    // These two combos are set by the outer loops. Cycling them inside a page would change the
    // mode without changing the location in the report.
    const QSet<QString> shellCombos{QStringLiteral("cbbSelectLanguage"), QStringLiteral("cbbProtocolType")};

    // Settles layouts, then checks the whole tree under root with where as the label for every
    // problem it finds.
    auto checkState = [&](QWidget *root, const QString &where) {
        settle();
        check.where = where;
        check.checkTree(root);
    };
    // The page as it is, then with every item of each of its combo boxes in
    // turn (the modes that show and hide controls), in each nested tab.
    std::function<void(QWidget *, const QString &)> walkPage = [&](QWidget *page, const QString &where) {
        // The whole main window is checked in every state, but only the combos inside page are
        // cycled. Hidden or disabled combos are skipped.
        checkState(frmMain, where);
        for (QComboBox *combo : page->findChildren<QComboBox *>()) {
            if (!combo->isVisible() || !combo->isEnabled() || shellCombos.contains(combo->objectName()))
                continue;
            // Each combo goes back to its first index before the next one is tried, so states vary
            // one combo at a time; combinations of two combos are never checked.
            const int original = combo->currentIndex();
            for (int i = 0; i < combo->count(); ++i) {
                AppFixture::choose(combo, i);
                checkState(frmMain, where + QStringLiteral(" %1=%2").arg(combo->objectName()).arg(i));
            }
            AppFixture::choose(combo, original);
        }
    };

    // The mode text maps language 1 to "English" and 0 to "Chinese".
    for (int language : {0, 1}) {
        AppFixture::choose(frmMain->cbbSelectLanguage, language);
        // Two mode sets: protocol 3 without keypad serial numbers, and protocol 4 with them.
        for (const auto &[protocol, bySerial] : {std::pair{3, false}, std::pair{4, true}}) {
            AppFixture::choose(frmMain->cbbProtocolType, protocol);
            frmMain->chkUseKeySN->setChecked(bySerial);
            const QString mode = QStringLiteral("%1, protocol %2%3")
                                     .arg(language ? "English" : "Chinese")
                                     .arg(protocol)
                                     .arg(bySerial ? ", keypad SN" : "");
            for (int m = 0; m < frmMain->pgcMain->count(); ++m) {
                frmMain->pgcMain->setCurrentIndex(m);
                // Main pages 1, 2 and 3 hold tab widgets whose tabs are visited one by one; every
                // other main page is walked as a whole.
                QTabWidget *tabs = m == 1 ? frmMain->pgcAppDemo : m == 2 ? frmMain->pgcBaseManager : m == 3 ? frmMain->pgcKey : nullptr;
                if (!tabs) {
                    walkPage(frmMain->pgcMain->currentWidget(), mode + QStringLiteral(", ") + frmMain->pgcMain->currentWidget()->objectName());
                    continue;
                }
                for (int t = 0; t < tabs->count(); ++t) {
                    // Tabs hidden in the current mode are skipped.
                    if (!tabs->isTabVisible(t))
                        continue;
                    tabs->setCurrentIndex(t);
                    QWidget *page = tabs->widget(t);
                    const QString where = mode + QStringLiteral(", ") + page->objectName();
                    // When a tab holds inner tab widgets, each inner tab is walked instead of the
                    // tab as a whole. Its location gets "/" and the inner page's name.
                    const QList<QTabWidget *> nested = innerTabs(page);
                    if (nested.isEmpty()) {
                        walkPage(page, where);
                        continue;
                    }
                    for (QTabWidget *inner : nested) {
                        for (int n = 0; n < inner->count(); ++n) {
                            inner->setCurrentIndex(n);
                            walkPage(inner->widget(n), where + QStringLiteral("/") + inner->widget(n)->objectName());
                        }
                    }
                }
            }
            // The windows of their own.
            frmKeypadResponse->show();
            // A separate window is its own root, since visibleChildren never crosses into windows.
            // It is hidden again so it cannot cover the next mode's checks.
            checkState(frmKeypadResponse, mode + QStringLiteral(", frmKeypadResponse"));
            frmKeypadResponse->hide();
            frmMain->btnAbout->click();
            // The About dialog opens from its button and is closed with reject after its check.
            checkState(frmAbout, mode + QStringLiteral(", frmAbout"));
            frmAbout->reject();
        }
    }
    // Every problem is printed before the single verify, so one failing run lists all of them.
    for (const QString &problem : std::as_const(check.problems))
        qWarning().noquote() << problem;
    QVERIFY2(check.problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, listed above").arg(check.problems.size())));
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
