/*
 * Implements the widget helpers: the exception guard behind bound handlers, a spin box that keeps
 * a number typed outside its range, combo boxes and progress bars sized to their text, caption and
 * link helpers, and a grid builder for pages. TSpinEdit keeps typed_ in step through three signal
 * handlers and reads it in textFromValue. FormBuilder keeps a row and column cursor that each of
 * its add methods moves forward.
 */
#include "app/Controls.h"

#include "app/PublicVariable.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyle>
#include <QUrl>
#include <QWindow>

void Guarded(const std::function<void()> &f)
{
    // Messages from std::exception are shown as UTF-8 text; anything else gets a fixed message, so
    // no exception leaves f.
    try {
        f();
    } catch (const std::exception &e) {
        ShowMessage(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowMessage(QStringLiteral("An unexpected error ended the operation."));
    }
}

// ---------------------------------------------------------------- TSpinEdit

static bool parseWhole(const QString &text, int *out)
{
    bool ok = false;
    // Base 10 after trimming: "  42 " reads as 42, while "4.2", "0x10" and an empty text fail.
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok && out)
        *out = v;
    return ok;
}

TSpinEdit::TSpinEdit(QWidget *parent) : QSpinBox(parent)
{
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // The toolkit rewrites the field from value() whenever the focus leaves
    // it, the page is shown again or the style changes; textFromValue() keeps
    // the typed number there until something else is written.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        // Only operator edits set typed_; text the program writes fires textChanged but not
        // textEdited.
        int v = 0;
        if (parseWhole(text, &v))
            typed_ = v;
        else
            typed_.reset();
    });
    // Another value written into the field ends the typed number.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        int v = 0;
        // typed_ is kept while the field still shows that number, for example when the toolkit
        // rewrites "150" with textFromValue's "150"; any other text drops it.
        if (typed_ && !(parseWhole(text, &v) && v == *typed_))
            typed_.reset();
    });
    connect(this, &QSpinBox::valueChanged, this, [this](int v) {
        // A value other than the typed number's clamp means something else set the value. With
        // range 0..100 and 150 typed, value 100 keeps typed_ and value 99 drops it.
        if (typed_ && std::clamp(*typed_, minimum(), maximum()) != v)
            typed_.reset();
    });
}

int TSpinEdit::typedValue() const
{
    int v = 0;
    // Reads the field's text rather than typed_, so an out-of-range number comes back as typed:
    // 150 in a 0..100 field gives 150 while value() is 100.
    return parseWhole(cleanText(), &v) ? v : value();
}

void TSpinEdit::setValue(int v)
{
    // Reset first, so textFromValue shows the written value and not an older typed number.
    typed_.reset();
    QSpinBox::setValue(std::clamp(v, minimum(), maximum()));
}

void TSpinEdit::setValueSilently(int v)
{
    // The blocker covers this spin box's signals only for this scope; typed_ is still reset by
    // setValue itself.
    const QSignalBlocker block(this);
    setValue(v);
}

void TSpinEdit::setRangeSilently(int min, int max)
{
    const QSignalBlocker block(this);
    setRange(min, max);
}

QValidator::State TSpinEdit::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    const QString t = input.trimmed();
    // An empty text or a lone sign counts as unfinished typing. Any whole number is Acceptable,
    // even outside the range, so it can be typed.
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+"))
        return QValidator::Intermediate;
    return parseWhole(t, nullptr) ? QValidator::Acceptable : QValidator::Invalid;
}

void TSpinEdit::fixup(QString &input) const
{
    int v = 0;
    // Text that is not a whole number is replaced by the digits of the current value.
    if (!parseWhole(input, &v))
        input = QString::number(value());
}

int TSpinEdit::valueFromText(const QString &text) const
{
    int v = 0;
    if (!parseWhole(text, &v))
        return value();
    // value() becomes the clamped number, while typed_ keeps the unclamped one.
    return std::clamp(v, minimum(), maximum());
}

QString TSpinEdit::textFromValue(int v) const
{
    // Shows the typed number in place of its clamp: with max 100, a typed 150 shows "150" for
    // value 100.
    if (typed_ && std::clamp(*typed_, minimum(), maximum()) == v)
        return QString::number(*typed_);
    return QSpinBox::textFromValue(v);
}

void TSpinEdit::stepBy(int steps)
{
    // Stepping starts from the value in the range.
    typed_.reset();
    QSpinBox::stepBy(steps);
}

// ---------------------------------------------------------------- reported texts, combo box, progress bar

void SetReportedText(QLineEdit *edit, const QString &text)
{
    bool known = false;
    // On first use, the edit's own max length is stored as typingLimit. The property also marks
    // that the textEdited connection exists, so each edit is connected only once.
    int limit = edit->property("typingLimit").toInt(&known);
    if (!known) {
        limit = edit->maxLength();
        edit->setProperty("typingLimit", limit);
        // The limit shrinks back as the operator shortens a longer text.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &typed) {
            const int limit = edit->property("typingLimit").toInt();
            // Never below the typing limit. With limit 10 and a 25-character report, cutting the
            // text to 18 characters sets 18; cutting it to 8 sets 10 again.
            edit->setMaxLength(std::max(limit, int(typed.size())));
        });
    }
    // Raised before setText, because QLineEdit truncates text longer than maxLength.
    edit->setMaxLength(std::max(limit, int(text.size())));
    edit->setText(text);
}

TComboBox::TComboBox(QWidget *parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

QSize TComboBox::sizeHint() const
{
    return QComboBox::sizeHint() + QSize(2, 0);
}

QSize TComboBox::minimumSizeHint() const
{
    return QComboBox::minimumSizeHint() + QSize(2, 0);
}

TProgressBar::TProgressBar(QWidget *parent) : QProgressBar(parent)
{
    // A new value can change the shown percentage text, and with it the needed width.
    connect(this, &QProgressBar::valueChanged, this, [this]() { updateGeometry(); });
}

void TProgressBar::paintEvent(QPaintEvent *event)
{
    // Checked at every paint, because a change of format or range changes the text without any
    // valueChanged.
    followText();
    QProgressBar::paintEvent(event);
}

void TProgressBar::followText()
{
    // Compared with the text last laid out, so updateGeometry runs only on a real change and
    // painting does not keep asking for layout.
    if (const QString shown = text(); shown != laidOutText_) {
        laidOutText_ = shown;
        updateGeometry();
    }
}

QSize TProgressBar::sizeHint() const
{
    QSize size = QProgressBar::sizeHint();
    if (!isTextVisible() || orientation() != Qt::Horizontal)
        return size;
    // The bar draws its text centred on one line; a few characters of slack
    // keep it clear of the frame.
    const QFontMetrics fm = fontMetrics();
    // For example, text 60 px wide, an average character width of 7 and a frame width of 2 need 60
    // + 28 + 4 = 92 px.
    const int needed = fm.horizontalAdvance(text()) + 4 * fm.averageCharWidth()
                       + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    size.setWidth(std::max(size.width(), needed));
    size.setHeight(std::max(size.height(), fm.height() + 4));
    return size;
}

QSize TProgressBar::minimumSizeHint() const
{
    // The minimum equals the hint, so the layout can never squeeze the text.
    return sizeHint();
}

// ---------------------------------------------------------------- window captions

namespace {

class CaptionKeeper : public QObject {
public:
    explicit CaptionKeeper(QWidget *window) : QObject(window), window_(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
        case QEvent::Show:
        case QEvent::WinIdChange:
            // Acts only for the watched window and only when its caption is empty. The native
            // title becomes a space, while windowTitle() stays empty.
            if (watched == window_ && window_->windowTitle().isEmpty()) {
                if (QWindow *handle = window_->windowHandle())
                    handle->setTitle(QStringLiteral(" "));
            }
            break;
        default:
            break;
        }
        // Never consumes the event, so the window still handles it normally.
        return false;
    }

private:
    QWidget *window_;
};

} // namespace

void ShowCaptionAsIs(QWidget *window)
{
    // The captionAsIs property marks a window that is already watched, so repeated calls install
    // no second filter.
    if (!window || window->property("captionAsIs").toBool())
        return;
    window->setProperty("captionAsIs", true);
    // Parented to the window, which owns and deletes it.
    new CaptionKeeper(window);
}

// ---------------------------------------------------------------- memo, link label

QString MemoText(const QPlainTextEdit *memo)
{
    QString text = memo->toPlainText();
    // Normalised to LF first, so existing CR LF pairs do not turn into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

TLinkLabel::TLinkLabel(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 238));
    setPalette(p);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Opens only when the button is released inside the label, so dragging off the label cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        QString address = text().trimmed();
        // A text without a scheme is opened as an https address.
        if (!address.contains(QLatin1String("://")))
            address.prepend(QLatin1String("https://"));
        QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
    }
    QLabel::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- FormBuilder

FormBuilder::FormBuilder(QWidget *page, int columns) : owner_(page), columns_(columns)
{
    // The grid becomes the page's layout.
    grid_ = new QGridLayout(page);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(6);
}

// Builds into an existing grid; new controls are parented to owner.
FormBuilder::FormBuilder(QGridLayout *grid, QWidget *owner, int columns)
    : owner_(owner), grid_(grid), columns_(columns)
{
}

template<typename W>
static W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

QLabel *FormBuilder::label(const QString &name, const QString &caption)
{
    return named(new QLabel(caption, owner_), name);
}

QLineEdit *FormBuilder::edit(const QString &name, const QString &text, int maxLength)
{
    auto *e = named(new QLineEdit(owner_), name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setText(text);
    return e;
}

TSpinEdit *FormBuilder::spin(const QString &name, int min, int max, int value)
{
    auto *s = named(new TSpinEdit(owner_), name);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

QComboBox *FormBuilder::combo(const QString &name, const QStringList &items, int index)
{
    auto *c = named(new TComboBox(owner_), name);
    c->addItems(items);
    c->setCurrentIndex(index);
    return c;
}

QCheckBox *FormBuilder::check(const QString &name, const QString &caption, bool checked)
{
    auto *c = named(new QCheckBox(caption, owner_), name);
    c->setChecked(checked);
    return c;
}

QPushButton *FormBuilder::button(const QString &name, const QString &caption)
{
    return named(new QPushButton(caption, owner_), name);
}

QPlainTextEdit *FormBuilder::memo(const QString &name, const QString &text)
{
    auto *m = named(new QPlainTextEdit(owner_), name);
    m->setPlainText(text);
    return m;
}

QGroupBox *FormBuilder::group(const QString &name, const QString &caption)
{
    return named(new QGroupBox(caption, owner_), name);
}

void FormBuilder::nextRow()
{
    // Only a row that has something in it is left; an empty current row is reused.
    if (col_ > 0) {
        ++row_;
        col_ = 0;
    }
}

void FormBuilder::addLabelled(QLabel *label, QWidget *widget)
{
    // Each captioned control takes two grid columns. With columns 2, a third pair starts a new row
    // at columns 0 and 1.
    if (col_ + 2 > columns_ * 2)
        nextRow();
    grid_->addWidget(label, row_, col_, Qt::AlignRight | Qt::AlignVCenter);
    grid_->addWidget(widget, row_, col_ + 1);
    col_ += 2;
    if (col_ >= columns_ * 2)
        nextRow();
}

void FormBuilder::add(QWidget *widget, int columnSpan)
{
    nextRow();
    // A negative span covers all label and control columns.
    grid_->addWidget(widget, row_, 0, 1, columnSpan < 0 ? columns_ * 2 : columnSpan);
    ++row_;
}

void FormBuilder::line(std::initializer_list<QWidget *> widgets)
{
    nextRow();
    auto *box = new QWidget(owner_);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        h->addWidget(w);
    h->addStretch(1);
    grid_->addWidget(box, row_, 0, 1, columns_ * 2);
    ++row_;
}

void FormBuilder::stretch()
{
    nextRow();
    grid_->setRowStretch(row_, 1);
    // The row below the last one and the column after the last pair take the spare space, so the
    // form stays packed at the top left.
    grid_->setColumnStretch(columns_ * 2, 1);
}
