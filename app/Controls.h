#pragma once
// The control kinds of the windows and the few helpers that build them and
// wire their handlers. Every handler connection goes through Guarded(): an
// exception escaping a handler is shown in a message box and ends that
// handler; the program keeps running.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>

// An error a handler raises for the operator (the toolkit's conversion
// messages and the like); shown by the guard.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Runs f; an exception is shown through ShowMessage and ends f.
void Guarded(const std::function<void()> &f);

// Connects a signal to a handler method through the guard. The handler may
// take the signal's arguments or none of them.
template<typename Sender, typename Signal, typename Receiver, typename Method>
QMetaObject::Connection Bind(Sender *sender, Signal signal, Receiver *receiver, Method method)
{
    return QObject::connect(sender, signal, receiver, [receiver, method](auto &&...args) {
        Guarded([&]() {
            if constexpr (std::is_invocable_v<Method, Receiver *, decltype(args)...>)
                std::invoke(method, receiver, std::forward<decltype(args)>(args)...);
            else
                std::invoke(method, receiver);
        });
    });
}

// Connects a signal to a callable through the guard; `context` ends the connection.
template<typename Sender, typename Signal, typename F>
QMetaObject::Connection BindFn(Sender *sender, Signal signal, QObject *context, F f)
{
    return QObject::connect(sender, signal, context, [f](auto &&...args) {
        Guarded([&]() {
            if constexpr (std::is_invocable_v<F, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else
                f();
        });
    });
}

// Spin edit: stepping and values the program writes stay in the range; a
// whole number the operator types is read as typed (typedValue), even outside
// it, and stays in the field when the focus leaves it. value() is the typed
// number clamped to the range.
class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget *parent = nullptr);
    // The typed whole number, or value() when the text is not one.
    int typedValue() const;
    // A value the program writes: clamped to the range; the typed number is forgotten.
    void setValue(int value);
    // The same without running the change handler.
    void setValueSilently(int value);
    void setRangeSilently(int min, int max);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
    void stepBy(int steps) override;

private:
    // The number the operator typed while the field shows it.
    std::optional<int> typed_;
};

// Combo box as wide as its longest item, also after a language pack replaced
// the items, with the pixel on each side that the style keeps free around
// the shown item.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// Shows a text received from the SDK in an edit whole: the edit's length
// limit is for typing only (the limit then grows to the text's length and
// shrinks back as the operator shortens it).
void SetReportedText(QLineEdit *edit, const QString &text);

// A progress bar whose size hints make room for its text on one line.
class TProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TProgressBar(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The toolkit does not tell the layout when the text changes.
    void paintEvent(QPaintEvent *event) override;
    // Asks the layout for room again when the shown text changed.
    void followText();

private:
    QString laidOutText_;
};

// The title bar of `window` shows exactly its caption: the toolkit would put
// the program's name into the bar of a window whose caption is empty, so an
// empty caption is shown as a blank bar. windowTitle() stays as set.
void ShowCaptionAsIs(QWidget *window);

// Memo text with its lines joined by CR LF.
QString MemoText(const QPlainTextEdit *memo);

// A label that opens its text as a web address when clicked; never translated.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// Builds a page's controls from a table-like sequence of calls. Controls are
// placed row by row in a grid: a caption label and its control, or a row of buttons.
class FormBuilder {
public:
    explicit FormBuilder(QWidget *page, int columns = 2);
    explicit FormBuilder(QGridLayout *grid, QWidget *owner, int columns = 2);

    QWidget *owner() const { return owner_; }
    QGridLayout *grid() const { return grid_; }

    QLabel *label(const QString &name, const QString &caption);
    QLineEdit *edit(const QString &name, const QString &text = QString(), int maxLength = 0);
    TSpinEdit *spin(const QString &name, int min, int max, int value);
    QComboBox *combo(const QString &name, const QStringList &items, int index);
    QCheckBox *check(const QString &name, const QString &caption, bool checked = false);
    QPushButton *button(const QString &name, const QString &caption);
    QPlainTextEdit *memo(const QString &name, const QString &text = QString());
    QGroupBox *group(const QString &name, const QString &caption);

    // Adds a captioned control on the current row (label named labelName).
    template<typename W>
    W *row(const QString &labelName, const QString &caption, W *widget)
    {
        addLabelled(label(labelName, caption), widget);
        return widget;
    }
    // Adds widgets side by side on a row of their own.
    void line(std::initializer_list<QWidget *> widgets);
    void add(QWidget *widget, int columnSpan = -1);
    void addLabelled(QLabel *label, QWidget *widget);
    void stretch();
    void nextRow();

private:
    QWidget *owner_;
    QGridLayout *grid_;
    int columns_;
    int row_ = 0;
    int col_ = 0;
};
