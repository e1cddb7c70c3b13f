#pragma once
// The virtual keypads window: the keypads of the in-process virtual hall in
// a table that follows the hall live, and a keypad face on which the
// operator presses keys, sends a text or switches the selected keypad on or
// off. What the face sends goes into the running activity exactly as a demo
// answer would, so it reaches the log and the statistics window through the
// same events.

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class IShell;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace sdk::sim { class VirtualBus; }

// The hall's keypads, one row per keypad in hall order. Cells are read from
// the hall when asked, so the model is always current; a change only marks
// its row dirty, and flush() (run from the window's timer) tells the views
// once about every row changed since the last flush.
class TVirtualKeypadModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColNumber, ColSerial, ColBase, ColChannel, ColPower, ColBattery, ColSignal, ColLastAnswer, ColumnCount };

    explicit TVirtualKeypadModel(sdk::sim::VirtualBus *bus, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Column titles and the power texts of the active language.
    void setTexts(const QStringList &headers, const QString &on, const QString &off);

    // A keypad changed: O(1), nothing is repainted yet.
    void markDirty(int slot);
    // The hall was rebuilt: rows follow at once.
    void rebuild();
    // Reports the rows marked since the last flush as one change; false when none were.
    bool flush();
    // Whether the keypad of `slot` is switched on now.
    bool isOn(int slot) const;

private:
    QPointer<sdk::sim::VirtualBus> bus_;
    int rows_ = 0;
    int dirtyFirst_ = -1;
    int dirtyLast_ = -1;
    QStringList headers_;
    QString on_;
    QString off_;
};

class TfrmVirtualKeypads : public QWidget {
    Q_OBJECT
public:
    // A window of its own (Qt::Window) owned by `parent`, so that it ends with it.
    TfrmVirtualKeypads(IShell &shell, sdk::sim::VirtualBus *bus, QWidget *parent);

    // The keypad of the face (hall slot), -1 when none is selected.
    int SelectedSlot() const { return selected_; }
    void SelectSlot(int slot);

    // Texts of the active language pack (controls, titles, run-time texts).
    void SetLanguage();

    void btnVKKeyClick(const QString &key);
    void btnVKClearClick();
    void btnVKOKClick();
    void btnVKSendTextClick();
    void btnVKPowerOnClick();
    void btnVKPowerOffClick();

    TVirtualKeypadModel *Model() const { return model_; }

    QTableView *tblVirtualKeypads = nullptr;
    QLabel *lblVKKeypad = nullptr; // the selected keypad (run-time text)
    QLabel *lblVKKeys = nullptr;
    QLineEdit *edtVKKeys = nullptr;
    QList<QPushButton *> keyButtons; // 1-9, 0, A-F, true, false
    QPushButton *btnVKClear = nullptr;
    QPushButton *btnVKOK = nullptr;
    QLabel *lblVKText = nullptr;
    QLineEdit *edtVKText = nullptr;
    QPushButton *btnVKSendText = nullptr;
    QPushButton *btnVKPowerOn = nullptr;
    QPushButton *btnVKPowerOff = nullptr;
    QLabel *lblVKStatus = nullptr; // outcome of the last action (run-time text)

private:
    void scheduleRefresh();
    void refresh();
    void refreshFace();
    void onHallRebuilt();
    // Says on the status line why a keypad can send nothing (switched off,
    // not paired, its base station not held by this program); false when
    // none of these holds.
    bool explainUnreachable(int slot);
    bool haveKeypad();
    void setPower(bool on);
    void setStatus(QString key, QStringList args, bool failure);
    void showStatus();
    int keypadNumber(int slot) const;

    IShell &shell_;
    QPointer<sdk::sim::VirtualBus> bus_;
    TVirtualKeypadModel *model_ = nullptr;
    QTimer *refreshTimer_ = nullptr;
    QTimer *clockTimer_ = nullptr;
    int selected_ = -1;
    // The status line as a message key and its arguments, so that a
    // language switch can say it again.
    QString statusKey_;
    QStringList statusArgs_;
    bool statusFailure_ = false;
};
