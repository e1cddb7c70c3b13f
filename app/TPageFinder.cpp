/*
 * Lets the operator find a tab page of the main window by typing, and jumps to it. Open() runs
 * collect() to take a snapshot of the reachable pages, with their captions in the active and the
 * other language pack and the captions of the pages around them. It then runs filter() to rank and
 * list them, and place() to position the frame under the button. Typing filters again; Enter, a
 * click or activation calls goToCurrent(), which hides the frame, and GoToPage() then selects each
 * enclosing tab from the outside in. Escape or focus moving elsewhere hides the frame.
 */
#include "app/TPageFinder.h"

#include "app/Controls.h"
#include "app/IniFile.h"
#include "app/PublicVariable.h"
#include "app/Shell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The item role that holds the page widget.
constexpr int kPageRole = Qt::UserRole + 1;

// The page control whose page `w` is, if any.
QTabWidget *tabsOf(QWidget *w)
{
    QWidget *stack = w ? w->parentWidget() : nullptr;
    // A tab page's parent is the QTabWidget's internal QStackedWidget.
    if (!qobject_cast<QStackedWidget *>(stack))
        return nullptr;
    auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
    // The indexOf check rejects widgets in some other stacked widget placed directly in a
    // QTabWidget.
    return tabs && tabs->indexOf(w) >= 0 ? tabs : nullptr;
}

} // namespace

TPageFinder::TPageFinder(IShell &shell, QWidget *window, QPushButton *button)
    : QFrame(window), shell_(shell), button_(button)
{
    setObjectName(QStringLiteral("pnlFindPage"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    edtFindPage = new QLineEdit(this);
    edtFindPage->setObjectName(QStringLiteral("edtFindPage"));
    edtFindPage->setClearButtonEnabled(true);
    lstFindPage = new QListWidget(this);
    lstFindPage->setObjectName(QStringLiteral("lstFindPage"));
    lstFindPage->setProperty("runtimeText", true);
    v->addWidget(edtFindPage);
    v->addWidget(lstFindPage, 1);
    // Hidden until Open().
    hide();

    // The filter handles Up, Down and Escape while the edit has focus.
    edtFindPage->installEventFilter(this);
    BindFn(edtFindPage, &QLineEdit::textChanged, this, [this](const QString &text) { filter(text); });
    BindFn(edtFindPage, &QLineEdit::returnPressed, this, [this]() { goToCurrent(); });
    BindFn(lstFindPage, &QListWidget::itemActivated, this, [this]() { goToCurrent(); });
    BindFn(lstFindPage, &QListWidget::itemClicked, this, [this]() { goToCurrent(); });
    // The shortcut belongs to the window, so it works wherever the focus is in it.
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), window);
    shortcut->setObjectName(QStringLiteral("scFindPage"));
    BindFn(shortcut, &QShortcut::activated, this, [this]() { Open(); });
    if (button_)
        BindFn(button_.data(), &QPushButton::clicked, this, [this]() { Open(); });
    // Closes when the operator turns to something else.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus moving to no widget (null) leaves the frame open.
        if (isVisible() && now && now != this && !isAncestorOf(now))
            hide();
    });
    // The hint and tooltip are set only when a language is applied.
    BindFn(&shell_.Notifier(), &ShellNotifier::languageApplied, this, [this]() { applyLanguage(); });
}

void TPageFinder::applyLanguage()
{
    edtFindPage->setPlaceholderText(shell_.LangMsg(QStringLiteral("MsgFindPageHint")));
    if (button_)
        button_->setToolTip(shell_.LangMsg(QStringLiteral("MsgFindPageTip")));
}

void TPageFinder::Open()
{
    // The pages are collected again on each Open, so visibility, enabled state and captions are
    // current.
    collect();
    edtFindPage->clear();
    filter(QString());
    place();
    show();
    raise();
    edtFindPage->setFocus(Qt::ShortcutFocusReason);
}

void TPageFinder::place()
{
    QWidget *w = parentWidget();
    // The width is at least 440 pixels or 60 average characters, whichever is larger, but no more
    // than the window width minus 8; the height is at most 380.
    const int width = std::min(w->width() - 8, std::max(440, fontMetrics().averageCharWidth() * 60));
    const int height = std::min(w->height() - 8, 380);
    QPoint at(w->width() - width - 4, 4);
    if (button_) {
        // Under the button, kept inside the window.
        const QPoint below = button_->mapTo(w, QPoint(button_->width(), button_->height()));
        // The frame's right edge lines up with the button's right edge, kept 4 pixels inside the
        // window. With a 1000-wide window, a width of 440 and the button's corner at (300, 30), x
        // is clamped to 4 and y is 32.
        at = QPoint(std::clamp(below.x() - width, 4, std::max(4, w->width() - width - 4)), below.y() + 2);
    }
    // The height shrinks so the bottom stays 4 pixels inside the window.
    setGeometry(QRect(at, QSize(width, std::min(height, w->height() - at.y() - 4))));
}

void TPageFinder::collect()
{
    pages_.clear();
    // The other pack offered to the operator: English beside Chinese, else Chinese.
    const QString active = IniFile(SystemIniPath.Path)
                               .readString(QStringLiteral("Language"), QStringLiteral("Active"), QStringLiteral("Chinese.ini"));
    const QString otherFile = active == QLatin1String("Chinese.ini") ? QStringLiteral("English.ini") : QStringLiteral("Chinese.ini");
    // The other pack's captions come from its TRzTabSheet section, keyed by the page's lowercase
    // object name plus ".caption".
    const QHash<QString, QString> other = IniFile(ExePath + QStringLiteral("Language/") + otherFile).section(QStringLiteral("TRzTabSheet"));

    const QList<QTabWidget *> controls = parentWidget()->findChildren<QTabWidget *>();
    for (QTabWidget *tabs : controls) {
        // Only page controls in this finder's own window are listed.
        if (!tabs->window() || tabs->window() != window())
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            if (!page || !tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                continue;
            // Pages inside a page that cannot be reached are left out too.
            QStringList around;
            bool reachable = true;
            // Walks up from the page control; each enclosing page adds its caption at the front,
            // so the path reads from the outside in, and one hidden or disabled enclosing tab
            // makes the page unreachable.
            for (QWidget *w = tabs; w; w = w->parentWidget()) {
                if (QTabWidget *outer = tabsOf(w)) {
                    const int at = outer->indexOf(w);
                    reachable = reachable && outer->isTabVisible(at) && outer->isTabEnabled(at);
                    around.prepend(outer->tabText(at));
                }
            }
            if (!reachable)
                continue;
            const QString caption = tabs->tabText(i);
            QString otherCaption = other.value(page->objectName().toLower() + QStringLiteral(".caption"));
            // A caption that is the same in both languages is not shown twice.
            if (otherCaption == caption)
                otherCaption.clear();
            pages_.append(Page{page, caption, otherCaption, around.join(QStringLiteral(" › "))});
        }
    }
}

void TPageFinder::filter(const QString &text)
{
    const QString wanted = text.trimmed();
    // Whole captions first, then captions that begin with the text, then the rest.
    auto rank = [&wanted](const Page &p) {
        // 3 means no match; a page ranks by the better of its two captions.
        int best = 3;
        for (const QString &c : {p.caption, p.other}) {
            if (c.isEmpty() || !c.contains(wanted, Qt::CaseInsensitive))
                continue;
            best = std::min(best, c.compare(wanted, Qt::CaseInsensitive) == 0 ? 0
                                  : c.startsWith(wanted, Qt::CaseInsensitive) ? 1 : 2);
        }
        return best;
    };
    QList<std::pair<int, const Page *>> found;
    for (const Page &p : std::as_const(pages_)) {
        if (!p.page)
            continue;
        // An empty text lists every page, with the same rank, in the order they were collected.
        const int r = wanted.isEmpty() ? 2 : rank(p);
        if (r < 3)
            found.append({r, &p});
    }
    // The stable sort keeps the collected order within each rank.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    lstFindPage->clear();
    for (const auto &[r, p] : std::as_const(found)) {
        QString label = p->caption;
        if (!p->other.isEmpty())
            label += QStringLiteral("  ·  ") + p->other;
        if (!p->path.isEmpty())
            label += QStringLiteral("    (") + p->path + u')';
        auto *item = new QListWidgetItem(label, lstFindPage);
        // Holds the page pointer; if the page has been deleted the stored value is null and
        // goToCurrent does nothing.
        item->setData(kPageRole, QVariant::fromValue<QObject *>(p->page.data()));
        item->setToolTip(label);
    }
    // The first row is made current so Enter goes straight to the best match.
    if (lstFindPage->count() > 0)
        lstFindPage->setCurrentRow(0);
}

void TPageFinder::goToCurrent()
{
    QListWidgetItem *item = lstFindPage->currentItem();
    // Without a current row, Enter takes the first item.
    if (!item && lstFindPage->count() > 0)
        item = lstFindPage->item(0);
    if (!item)
        return;
    auto *page = qobject_cast<QWidget *>(item->data(kPageRole).value<QObject *>());
    hide();
    if (page) {
        GoToPage(page);
        page->setFocus(Qt::OtherFocusReason);
    }
}

void TPageFinder::GoToPage(QWidget *page)
{
    // From the outermost page control inwards, as the operator would click.
    QList<QWidget *> chain;
    // The walk goes from the inside out and prepending reverses it, so outer tabs are selected
    // first and each inner control becomes visible in turn.
    for (QWidget *w = page; w; w = w->parentWidget()) {
        if (tabsOf(w))
            chain.prepend(w);
    }
    for (QWidget *w : std::as_const(chain))
        tabsOf(w)->setCurrentWidget(w);
}

bool TPageFinder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtFindPage && event->type() == QEvent::KeyPress) {
        // The keys are handled here and consumed (true), so the edit does not move its cursor on
        // Up or Down.
        auto *key = static_cast<QKeyEvent *>(event);
        const int rows = lstFindPage->count();
        switch (key->key()) {
        case Qt::Key_Down:
            if (rows > 0)
                lstFindPage->setCurrentRow(std::min(rows - 1, lstFindPage->currentRow() + 1));
            return true;
        case Qt::Key_Up:
            if (rows > 0)
                lstFindPage->setCurrentRow(std::max(0, lstFindPage->currentRow() - 1));
            return true;
        case Qt::Key_Escape:
            hide();
            if (parentWidget())
                parentWidget()->setFocus(Qt::OtherFocusReason);
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}
