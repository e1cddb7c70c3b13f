#include "app/Controls.h"

#include "app/PublicVariable.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QUrl>

void Guarded(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        ShowMessage(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowMessage(QStringLiteral("An unexpected error ended the operation."));
    }
}

// ---------------------------------------------------------------- TSpinEdit

TSpinEdit::TSpinEdit(QWidget *parent) : QSpinBox(parent)
{
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

static bool parseWhole(const QString &text, int *out)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok && out)
        *out = v;
    return ok;
}

int TSpinEdit::typedValue() const
{
    int v = 0;
    return parseWhole(cleanText(), &v) ? v : value();
}

void TSpinEdit::setValueSilently(int v)
{
    const QSignalBlocker block(this);
    setValue(std::clamp(v, minimum(), maximum()));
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
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+"))
        return QValidator::Intermediate;
    return parseWhole(t, nullptr) ? QValidator::Acceptable : QValidator::Invalid;
}

void TSpinEdit::fixup(QString &input) const
{
    int v = 0;
    if (!parseWhole(input, &v))
        input = QString::number(value());
}

// ---------------------------------------------------------------- memo, link label

QString MemoText(const QPlainTextEdit *memo)
{
    QString text = memo->toPlainText();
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
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        QString address = text().trimmed();
        if (!address.contains(QLatin1String("://")))
            address.prepend(QLatin1String("https://"));
        QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
    }
    QLabel::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- FormBuilder

FormBuilder::FormBuilder(QWidget *page, int columns) : owner_(page), columns_(columns)
{
    grid_ = new QGridLayout(page);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(6);
}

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
    auto *c = named(new QComboBox(owner_), name);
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
    if (col_ > 0) {
        ++row_;
        col_ = 0;
    }
}

void FormBuilder::addLabelled(QLabel *label, QWidget *widget)
{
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
    grid_->setColumnStretch(columns_ * 2, 1);
}
