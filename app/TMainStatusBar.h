#pragma once
// The main window's status bar: the state of each base station of the last
// Open in words, with what to do next; demo mode; the running activity with
// the seconds since its Start, and how many keypads answered it.

#include "app/PublicVariable.h"
#include "sdk/Types.h"

#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QTimer>

class IShell;
class QPushButton;
class QWidget;
class TSdkEventTap;
namespace sdk { class SdkObject; }

// A field that shows as much of its text as fits, the whole text as its tooltip.
class TStatusField : public QLabel {
    Q_OBJECT
public:
    explicit TStatusField(const QString &name, QWidget *parent = nullptr);
    void setFullText(const QString &text);
    // Green, red or the usual colour.
    enum class Tone { Normal, Good, Bad };
    void setTone(Tone tone);
    const QString &fullText() const { return full_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();
    QString full_;
    Tone tone_ = Tone::Normal;
};

class TMainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // Base stations shown one by one; any further ones share one field.
    static constexpr int kMaxBaseFields = 8;
    static constexpr int kConnecting = 1000; // no report yet since the Open

    TMainStatusBar(IShell &shell, TSdkEventTap *tap, QWidget *parent);

    void ShowDemo(bool on);

    // The fields (texts in the active language).
    QStringList BaseTexts() const;
    QString DemoText() const;
    QString ActivityText() const;
    QString AnsweredText() const;
    int Answered() const { return int(answered_.size()); }

private:
    void opened(int mode, const QString &baseIds);
    void closed();
    void baseOnLine(int baseId, int state);
    void activityStarted(TSDKAppType type, QWidget *page, const QString &state, bool succeeded);
    void activityStopped(TSDKAppType type, QWidget *page, const QString &state, bool succeeded);
    void eventRaised(sdk::SdkObject *object, int member, const sdk::Values &values);
    sdk::SdkObject *activityObject(TSDKAppType type) const;

    QString baseText(int baseId, int state) const;
    void renderBases();
    void renderActivity();
    void renderAll();
    QString msg(const char *key) const;
    // A message with its %1... filled (empty without a pack, and no complaint).
    template<typename... Args>
    QString text(const char *key, const Args &...args) const
    {
        const QString t = msg(key);
        if constexpr (sizeof...(Args) == 0)
            return t;
        else
            return t.isEmpty() ? t : t.arg(args...);
    }

    IShell &shell_;
    QPointer<QPushButton> connectButton_; // named in what to do next
    TStatusField *more_ = nullptr;
    QList<TStatusField *> baseFields_;
    TStatusField *demo_ = nullptr;
    TStatusField *activity_ = nullptr;
    TStatusField *answeredField_ = nullptr;

    int mode_ = 1;
    QString address_;
    QMap<int, int> bases_; // base station (0: the link as a whole) -> state
    bool demoOn_ = false;

    enum class Run { None, Running, Stopped, StartFailed };
    Run run_ = Run::None;
    QPointer<QWidget> page_;
    QPointer<sdk::SdkObject> object_;
    QString startState_;
    quint32 startTick_ = 0;
    quint32 stopTick_ = 0;
    QSet<QString> answered_;
    QTimer ticker_;
};
