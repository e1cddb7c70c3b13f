#pragma once
// The response statistics window: per keypad, what the keypads answered in
// the current activity. Fed whether shown or not.

#include "app/PublicVariable.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>

class QChartView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TResponseCounts;
class TSpinEdit;

class TfrmKeypadResponse : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKeypadResponse(QWidget *parent = nullptr);
    ~TfrmKeypadResponse() override;

    void ClearValueList();
    void FormatStringGrid(TSDKAppType ResType);
    void SetKeyValue(int KeyId, const QString &KeyValue, double KeyTime);
    void AddVoteValue(int KeyId, const QString &KeyValue);
    void CountSignNum();
    void SetBatchValue(int KeyId, int Submit, const QString &KeyValue);
    void AddKeyValue(int KeyId, int Submit, const QString &KeyValue);
    void speSelectKeyChange();
    void SetMultipleValue(int KeyId);
    void btnClearResponesClick();
    void SetLanguage();

    // The two answer lists, in order (for tests and diagnostics).
    QStringList KeyList() const;
    QStringList VoteList() const;

    // The answer counts behind sgVoteValue and the chart.
    TResponseCounts *Counts() const { return counts_; }

public slots:
    // Writes both grids and both answer lists as CSV (UTF-8 with a byte-order
    // mark); false, with a message, when the file cannot be written.
    bool ExportCsv(const QString &path);

public:

    // Largest number of data rows or item columns a layout may ask for; a
    // larger layout is refused and the grid kept.
    static constexpr int MaxGridRows = 65535;
    static constexpr int MaxItemColumns = 65535;
    // Cap on the cells of one layout (rows times columns), so that two
    // admissible dimensions cannot multiply into billions of cells.
    static constexpr qint64 MaxGridCells = qint64(1) << 22;

    QWidget *pnlCenter = nullptr;
    QLabel *lblKeyScope = nullptr;
    QLineEdit *edtKeyScope = nullptr;
    QPushButton *btnClearRespones = nullptr;
    QPushButton *btnExportCsv = nullptr;
    QLabel *lblSelectKey = nullptr;
    TSpinEdit *speSelectKey = nullptr;
    QWidget *pnlBottom = nullptr;
    QTableWidget *sgKeyPadValue = nullptr; // cell (column c, row r) is item (r, c)
    QWidget *pnlRight = nullptr;
    QTableWidget *sgVoteValue = nullptr;
    QLabel *lblResponseNumber = nullptr;
    QLabel *lblHasSignNum = nullptr;
    QChartView *chartResponses = nullptr;

private:
    enum class Layout { ValueTime, Items, MultipleAssess };

    void buildForm();
    QString msg(const char *key) const;
    void writeRowLabels();
    void writeHeaders();
    // Writes a cell of sgKeyPadValue that lies inside the grid.
    void setCell(int row, int column, const QString &text);
    void applyMultiplePieces(const QString &value, int skipColumn);
    void edtKeyScopeReturn();
    void btnExportCsvClick();
    // Which answers sgVoteValue counts follows the activity laid out last.
    void layoutCounts(TSDKAppType type);
    void showAnswered();

    struct Lists;
    Lists *lists_ = nullptr;

    QHash<QString, QString> messages_; // by lower-case key
    int ruleNum_ = 0;
    int itemNum_ = 0;
    Layout layout_ = Layout::ValueTime;
    TSDKAppType laidOut_ = satNull; // activity of the last layout
    bool keepCounts_ = false;       // laying out again for a new key scope
    TResponseCounts *counts_ = nullptr;
    // Data cells (row >= 1, column >= 1) written with a non-empty text since
    // the last clear, as (row << 32 | column): clearing touches only these.
    QSet<quint64> filled_;
};
