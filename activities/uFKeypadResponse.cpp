/*
 * Shows what the keypads answered in the current activity, in two forms: the string grid
 * sgKeyPadValue with one row per keypad (or per object) and the per-activity answer lists in
 * Lists, which also feed a TResponseCounts object that fills sgVoteValue and the chart.
 * FormatStringGrid must lay the grid out for an activity before answers arrive. It saves the key
 * scope, reads RuleNum and ItemNum from the system ini file, sizes the grid, writes headers and
 * resets the counts through layoutCounts. SetKeyValue, SetBatchValue and SetMultipleValue write
 * cells through setCell, which records non-empty data cells in filled_ so that
 * btnClearResponesClick blanks only those. AddVoteValue and AddKeyValue record answers for the
 * counts and for ExportCsv.
 */
#include "activities/uFKeypadResponse.h"

#include "activities/TResponseCounts.h"
#include "app/Controls.h"
#include "app/IniFile.h"
#include "app/uActiveSetLanguage.h"
#include "app/uFMain.h"
#include "app/uStringOperate.h"
#include "sdk/FloatText.h"

#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QScrollBar>

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <list>
#include <vector>

namespace {

// Section of the system ini file that holds RuleNum, ItemNum and KeyScope.
const QString MainSection = QStringLiteral("Main");

// Decimal only, through QString::toInt. On failure toInt yields 0, so *out is 0 and callers must
// check the result.
bool wholeNumber(const QString &text, int *out)
{
    bool ok = false;
    *out = text.toInt(&ok, 10);
    return ok;
}

// A value that shows as something once split at "," (what CountSignNum counts).
bool hasContent(const QString &value)
{
    for (const QChar c : value) {
        if (c != u',' && !c.isSpace())
            return true;
    }
    return false;
}

// Packs the row into the high 32 bits and the column into the low 32, so row 3, column 2 gives
// 0x0000000300000002. btnClearResponesClick unpacks it the same way.
quint64 cellKey(int row, int column)
{
    return (quint64(quint32(row)) << 32) | quint32(column);
}

// Row 0 and column 0 are the grid's fixed header cells.
class HeaderCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The native headers are hidden, so the grid's own row 0 and column 0 are painted with the
    // button colours and centred text to look like headers.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() == 0 || index.column() == 0) {
            option->backgroundBrush = option->palette.button();
            option->palette.setBrush(QPalette::Text, option->palette.buttonText());
            option->displayAlignment = Qt::AlignCenter;
        }
    }
};

// A string grid fed by events: the model takes each answer at once, the view
// repaints from a timer, so a burst of answers costs no more paints than a
// quiet second.
class ResponseGrid : public QTableWidget {
public:
    // Each row is the font height plus 6 pixels high. The single-shot 33 ms timer merges every
    // change made within one interval into a single viewport update.
    ResponseGrid(int rows, int columns, QWidget *parent) : QTableWidget(rows, columns, parent)
    {
        horizontalHeader()->hide();
        verticalHeader()->hide();
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        horizontalHeader()->setDefaultSectionSize(72);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setItemDelegate(new HeaderCellDelegate(this));
        repaint_.setSingleShot(true);
        repaint_.setInterval(33);
        QObject::connect(&repaint_, &QTimer::timeout, this, [this]() { viewport()->update(); });
    }

protected:
    // Replaces the base class handling. It only starts the timer, and only while the grid is
    // visible and no update is already pending. A hidden grid schedules nothing and shows its
    // current model when it is next painted.
    void dataChanged(const QModelIndex &, const QModelIndex &, const QList<int> &) override
    {
        // Nothing is edited in place, so there is no editor to refresh.
        if (isVisible() && !repaint_.isActive())
            repaint_.start();
    }

private:
    QTimer repaint_;
};

// A plain container widget carrying an object name.
QWidget *panel(const QString &name, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

} // namespace

// The answer lists keep the order their texts describe and an index by
// keypad, so that no call walks the whole list.
struct TfrmKeypadResponse::Lists {
    // The latest vote of each keypad. voteOf points into votes, and std::list iterators stay valid
    // when other entries are erased. A repeated vote is therefore one erase and one push_back,
    // with no search.
    struct Vote {
        int keyId;
        QString value;
        bool counts; // what CountSignNum counts: a value that is not empty
    };
    // Kept equal to the number of entries in votes whose counts flag is set; only AddVoteValue and
    // clear change it.
    std::list<Vote> votes; // most recently answering keypad last
    QHash<int, std::list<Vote>::iterator> voteOf;
    int signCount = 0;

    // Every AddKeyValue call adds one entry and none is ever replaced. keysOf lists each keypad's
    // positions in ascending order, because each position is recorded as it is appended.
    struct Key {
        int keyId;
        int submit;
        QString value;
    };
    std::vector<Key> keys;                       // in arrival order
    QHash<int, std::vector<std::size_t>> keysOf; // positions in keys, per keypad

    // The lists and their indexes are cleared together; an index left behind would point at erased
    // entries.
    void clear()
    {
        votes.clear();
        voteOf.clear();
        signCount = 0;
        keys.clear();
        keysOf.clear();
    }
};

// buildForm must run first because it creates edtKeyScope and counts_. The default scope "1-10" is
// replaced only by a non-empty saved KeyScope. SetLanguage then writes the headers.
TfrmKeypadResponse::TfrmKeypadResponse(QWidget *parent) : QWidget(parent, Qt::Window), lists_(new Lists)
{
    setObjectName(QStringLiteral("frmKeypadResponse"));
    setWindowTitle(QStringLiteral("frmKeypadResponse"));
    buildForm();

    const IniFile ini(SystemIniPath.Path);
    ruleNum_ = ini.readInteger(MainSection, QStringLiteral("RuleNum"), 0);
    itemNum_ = ini.readInteger(MainSection, QStringLiteral("ItemNum"), 0);
    const QString keyScope = ini.readString(MainSection, QStringLiteral("KeyScope"));
    if (!keyScope.isEmpty())
        edtKeyScope->setText(keyScope);

    writeRowLabels();
    SetLanguage();
}

// Only lists_ is owned by hand; the widgets and counts_ are children of this window.
TfrmKeypadResponse::~TfrmKeypadResponse()
{
    delete lists_;
}

void TfrmKeypadResponse::buildForm()
{
    // Wide enough for the grid, the counts and their chart side by side.
    resize(1040, 560);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);

    pnlCenter = panel(QStringLiteral("pnlCenter"), this);
    auto *top = new QHBoxLayout(pnlCenter);
    top->setContentsMargins(0, 0, 0, 0);
    lblKeyScope = new QLabel(QStringLiteral("键盘范围"), pnlCenter);
    lblKeyScope->setObjectName(QStringLiteral("lblKeyScope"));
    edtKeyScope = new QLineEdit(QStringLiteral("1-10"), pnlCenter);
    edtKeyScope->setObjectName(QStringLiteral("edtKeyScope"));
    btnClearRespones = new QPushButton(QStringLiteral("清除数据"), pnlCenter);
    btnClearRespones->setObjectName(QStringLiteral("btnClearRespones"));
    btnExportCsv = new QPushButton(QStringLiteral("导出CSV"), pnlCenter);
    btnExportCsv->setObjectName(QStringLiteral("btnExportCsv"));
    lblSelectKey = new QLabel(QStringLiteral("选择键盘"), pnlCenter);
    lblSelectKey->setObjectName(QStringLiteral("lblSelectKey"));
    speSelectKey = new TSpinEdit(pnlCenter);
    speSelectKey->setObjectName(QStringLiteral("speSelectKey"));
    // The range 1 to 10 matches the default scope "1-10"; FormatStringGrid later sets the maximum
    // to the scope's highest keypad.
    speSelectKey->setRange(1, 10);
    speSelectKey->setValue(1);
    top->addWidget(lblKeyScope);
    top->addWidget(edtKeyScope, 1);
    top->addWidget(btnClearRespones);
    top->addWidget(btnExportCsv);
    top->addSpacing(16);
    top->addWidget(lblSelectKey);
    top->addWidget(speSelectKey);
    v->addWidget(pnlCenter);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    pnlBottom = panel(QStringLiteral("pnlBottom"), this);
    pnlBottom->setFixedWidth(540);
    auto *left = new QVBoxLayout(pnlBottom);
    left->setContentsMargins(0, 0, 0, 0);
    // 11 rows and 3 columns: the header row plus keypads 1 to 10, and the label column plus value
    // and time.
    sgKeyPadValue = new ResponseGrid(11, 3, pnlBottom);
    sgKeyPadValue->setObjectName(QStringLiteral("sgKeyPadValue"));
    left->addWidget(sgKeyPadValue);

    pnlRight = panel(QStringLiteral("pnlRight"), this);
    auto *right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    // Two rows to begin with; counts_ lays this grid out from now on.
    sgVoteValue = new ResponseGrid(2, 4, pnlRight);
    sgVoteValue->setObjectName(QStringLiteral("sgVoteValue"));
    // Room for the total row or a few batch items; more scroll.
    sgVoteValue->setMinimumHeight(2 * sgVoteValue->verticalHeader()->defaultSectionSize() + 2 * sgVoteValue->frameWidth()
                                  + sgVoteValue->horizontalScrollBar()->sizeHint().height());
    sgVoteValue->setMaximumHeight(7 * sgVoteValue->verticalHeader()->defaultSectionSize());
    lblResponseNumber = new QLabel(QStringLiteral("计数："), pnlRight);
    lblResponseNumber->setObjectName(QStringLiteral("lblResponseNumber"));
    lblResponseNumber->hide();
    lblHasSignNum = new QLabel(pnlRight);
    lblHasSignNum->setObjectName(QStringLiteral("lblHasSignNum"));
    // Holds a number that showAnswered or CountSignNum writes at run time.
    lblHasSignNum->setProperty("runtimeText", true); // the count, never from a pack
    lblHasSignNum->hide();
    auto *signCount = new QHBoxLayout;
    signCount->setContentsMargins(0, 0, 0, 0);
    signCount->addWidget(lblResponseNumber);
    signCount->addWidget(lblHasSignNum);
    signCount->addStretch(1);
    chartResponses = new QChartView(pnlRight);
    chartResponses->setObjectName(QStringLiteral("chartResponses"));
    chartResponses->setMinimumSize(320, 220);
    // counts_ fills sgVoteValue and the chart; this window only tells it the layout and each
    // answer.
    counts_ = new TResponseCounts(sgVoteValue, chartResponses, this);
    right->addWidget(sgVoteValue);
    right->addLayout(signCount);
    right->addWidget(chartResponses, 1);

    body->addWidget(pnlBottom);
    body->addWidget(pnlRight, 1);
    v->addLayout(body, 1);

    // Bind, declared outside this file, connects each control to its handler.
    Bind(btnClearRespones, &QPushButton::clicked, this, &TfrmKeypadResponse::btnClearResponesClick);
    Bind(btnExportCsv, &QPushButton::clicked, this, &TfrmKeypadResponse::btnExportCsvClick);
    Bind(edtKeyScope, &QLineEdit::returnPressed, this, &TfrmKeypadResponse::edtKeyScopeReturn);
    Bind(speSelectKey, &QSpinBox::valueChanged, this, &TfrmKeypadResponse::speSelectKeyChange);
}

// ---------------------------------------------------------------- language

QString TfrmKeypadResponse::msg(const char *key) const
{
    // Keys are lower-cased to match messages_. A key that is missing from the pack yields an empty
    // string.
    return messages_.value(QString::fromLatin1(key).toLower());
}

// Only the MultipleAssess row labels contain translated text (MsgObject), so only that layout
// needs its labels rewritten.
void TfrmKeypadResponse::SetLanguage()
{
    const TLanguage language;
    language.SetActiveLanguage(this);
    messages_ = language.Messages();
    setWindowTitle(msg("CaptionResponse"));
    writeHeaders();
    if (layout_ == Layout::MultipleAssess)
        writeRowLabels();
}

// ---------------------------------------------------------------- grid layout

void TfrmKeypadResponse::setCell(int row, int column, const QString &text)
{
    // An empty text creates no item, and an unchanged text is not set again, so no needless
    // dataChanged repaint is scheduled. Only data cells (row and column of at least 1) are tracked
    // in filled_.
    QTableWidgetItem *item = sgKeyPadValue->item(row, column);
    if (!item) {
        if (text.isEmpty())
            return;
        sgKeyPadValue->setItem(row, column, new QTableWidgetItem(text));
    } else if (item->text() != text) {
        item->setText(text);
    }
    if (row > 0 && column > 0) {
        if (text.isEmpty())
            filled_.remove(cellKey(row, column));
        else
            filled_.insert(cellKey(row, column));
    }
}

// Row r is labelled with the number r, which is the keypad number in the keypad layouts. In
// MultipleAssess the rows are objects, so each label is MsgObject followed by the number.
void TfrmKeypadResponse::writeRowLabels()
{
    const QString object = layout_ == Layout::MultipleAssess ? msg("MsgObject") : QString();
    const int rows = sgKeyPadValue->rowCount();
    for (int r = 1; r < rows; ++r)
        setCell(r, 0, object + QString::number(r));
}

// With 5 columns in an item layout the headers read MsgItem1, MsgItem2, MsgItem3 and MsgSubmit.
// ValueTime names only columns 1 and 2. The same texts also go to counts_.
void TfrmKeypadResponse::writeHeaders()
{
    const int columns = sgKeyPadValue->columnCount();
    setCell(0, 0, msg("MsgKeypad"));
    if (layout_ == Layout::ValueTime) {
        if (columns > 1)
            setCell(0, 1, msg("MsgValue"));
        if (columns > 2)
            setCell(0, 2, msg("MsgTime"));
    } else {
        const QString item = msg("MsgItem");
        for (int c = 1; c < columns - 1; ++c)
            setCell(0, c, item + QString::number(c));
        if (columns > 1)
            setCell(0, columns - 1, msg("MsgSubmit"));
    }

    counts_->setTexts({msg("MsgTotal"), msg("MsgItem"), msg("MsgCountOthers"), msg("MsgAgree"), msg("MsgOppose"),
                       msg("MsgAbstain")});
}

void TfrmKeypadResponse::FormatStringGrid(TSDKAppType ResType)
{
    // Save the key scope and take the counts of the last conversion. A file
    // that cannot be read is not written either: saving it would drop the
    // settings it holds.
    const QString iniPath = SystemIniPath.Path;
    // A path that does not exist yet can be created by the save. An existing path must be a file
    // that opens for reading, so a directory or an unreadable file stops the layout.
    const QFileInfo info(iniPath);
    bool usable = !info.exists();
    if (!usable && info.isFile()) {
        QFile probe(iniPath);
        usable = probe.open(QIODevice::ReadOnly);
    }
    if (usable) {
        IniFile ini(iniPath);
        ini.writeString(MainSection, QStringLiteral("KeyScope"), edtKeyScope->text());
        // RuleNum and ItemNum are read again only after a successful save, so the counts use the
        // values now in the file.
        usable = ini.save();
        if (usable) {
            ruleNum_ = ini.readInteger(MainSection, QStringLiteral("RuleNum"), 0);
            itemNum_ = ini.readInteger(MainSection, QStringLiteral("ItemNum"), 0);
        }
    }
    if (!usable) {
        ShowMessage(msg("MsgReadFileError"));
        return;
    }

    // The highest keypad number is the scope's last whole number.
    const QStringList pieces = SplitPieces(edtKeyScope->text(), u'-');
    const QString lastPiece = pieces.isEmpty() ? QString() : pieces.last();
    int highest = 0;
    if (!wholeNumber(lastPiece, &highest)) {
        ShowMessage(QStringLiteral("'%1' is not a valid integer value").arg(lastPiece));
        return;
    }

    const bool multiple = ResType == satMultipleAssess;
    const bool items = multiple || ResType == satBatchEvaluation || ResType == satBatchScore || ResType == satBatchVote;
    // In MultipleAssess the rows are objects (ItemNum) and the columns are rules (RuleNum).
    // Otherwise the rows are keypads up to the scope's highest number. Negative settings become 0.
    const int rows = std::max(0, multiple ? itemNum_ : highest);
    const int itemColumns = std::max(0, multiple ? ruleNum_ : itemNum_);
    // Item layouts add the label column and the submit column, so ItemNum 5 gives 7 columns.
    // ValueTime always has label, value and time.
    const int columns = items ? itemColumns + 2 : 3;
    // rows is checked first, so rows + 1 cannot exceed 65536. The product is taken in 64 bits:
    // 10000 rows by 500 columns gives 5,000,500 cells, which is above the 4,194,304 cap and is
    // refused.
    if (rows > MaxGridRows || (items && itemColumns > MaxItemColumns) || qint64(rows + 1) * columns > MaxGridCells) {
        QString text = msg("MsgGridTooLarge");
        if (text.isEmpty())
            text = QStringLiteral("The statistics grid would be too large (at most 65535 rows and 65535 item "
                                  "columns); its layout was kept.");
        ShowMessage(text);
        return;
    }

    // The spin box's minimum is kept; only its maximum follows the scope.
    speSelectKey->setRangeSilently(speSelectKey->minimum(), highest);
    layout_ = multiple ? Layout::MultipleAssess : items ? Layout::Items : Layout::ValueTime;
    sgKeyPadValue->setRowCount(rows + 1);
    sgKeyPadValue->setColumnCount(columns);
    writeRowLabels();
    writeHeaders();
    // Choosing a keypad only matters where a keypad's entries fill the grid, so the spin box is
    // enabled only for item layouts.
    speSelectKey->setEnabled(items);
    layoutCounts(ResType);
}

void TfrmKeypadResponse::layoutCounts(TSDKAppType type)
{
    // The key scope confirmed with Enter keeps the counts; a Start (or
    // another activity) counts afresh from the vote list.
    const TResponseCounts::Mode mode = TResponseCounts::ModeFor(type);
    // Counts survive only when Enter in the key scope lays out the same activity again in the same
    // counting mode. Anything else rebuilds them.
    const bool keep = keepCounts_ && type == laidOut_ && mode == counts_->mode();
    laidOut_ = type;
    if (!keep) {
        // A vote by keys (not by title) has for, against and abstain: keys 1, 2 and 3.
        const int voteMode = type == satVote && frmMain ? frmMain->Vote->Mode.value() : 2;
        const QStringList keys = voteMode == 0 ? QStringList{"1", "2", "3"}
                                 : voteMode == 1 ? QStringList{"1", "2"} : QStringList{};
        counts_->setLayout(mode, itemNum_, !keys.isEmpty(), keys);
        // After a rebuild, single-answer counts are replayed from the vote list with no previous
        // value, so each keypad's latest vote counts once.
        if (mode == TResponseCounts::Mode::Single) {
            for (const Lists::Vote &v : lists_->votes)
                counts_->singleChanged(nullptr, v.value);
        }
    }
    const bool counting = mode != TResponseCounts::Mode::None;
    lblResponseNumber->setVisible(counting);
    lblHasSignNum->setVisible(counting);
    if (counting)
        showAnswered();
}

// Shows the total from counts_, which can differ from the signCount that CountSignNum shows.
void TfrmKeypadResponse::showAnswered()
{
    lblHasSignNum->setText(QString::number(counts_->answered()));
}

// The flag is set for this one call so that layoutCounts keeps the counts. It is reset even when
// FormatStringGrid returns early.
void TfrmKeypadResponse::edtKeyScopeReturn()
{
    keepCounts_ = true;
    FormatStringGrid(laidOut_);
    keepCounts_ = false;
}

// ---------------------------------------------------------------- answers

void TfrmKeypadResponse::ClearValueList()
{
    // The grid cells are left as they are; btnClearResponesClick blanks those.
    lists_->clear();
    counts_->clearCounts();
}

void TfrmKeypadResponse::SetKeyValue(int KeyId, const QString &KeyValue, double KeyTime)
{
    // KeyId is the grid row, and keypads beyond the laid-out rows are ignored. The time is written
    // only when it is positive.
    if (KeyId < 0 || KeyId >= sgKeyPadValue->rowCount())
        return;
    const int columns = sgKeyPadValue->columnCount();
    if (columns > 1)
        setCell(KeyId, 1, KeyValue);
    if (KeyTime > 0 && columns > 2)
        setCell(KeyId, 2, sdk::formatFloatLocale(KeyTime));
}

void TfrmKeypadResponse::AddVoteValue(int KeyId, const QString &KeyValue)
{
    // A repeated keypad's old vote is erased and the new one is appended, so votes 3, 5, 3 leave
    // the order 5, 3. The old value goes to counts_ so that it can move that keypad's answer
    // rather than add a second one.
    Lists &l = *lists_;
    const auto found = l.voteOf.constFind(KeyId);
    QString previous;
    const bool hadPrevious = found != l.voteOf.cend();
    if (hadPrevious) {
        if (found.value()->counts)
            --l.signCount;
        previous = found.value()->value;
        l.votes.erase(found.value());
    }
    const bool counts = hasContent(KeyValue);
    l.votes.push_back({KeyId, KeyValue, counts});
    l.voteOf.insert(KeyId, std::prev(l.votes.end()));
    if (counts)
        ++l.signCount;
    if (counts_->mode() == TResponseCounts::Mode::Single) {
        counts_->singleChanged(hadPrevious ? &previous : nullptr, KeyValue);
        showAnswered();
    }
}

void TfrmKeypadResponse::CountSignNum()
{
    // Shows how many keypads' latest vote has content, as kept in signCount.
    lblHasSignNum->setText(QString::number(lists_->signCount));
}

void TfrmKeypadResponse::SetBatchValue(int KeyId, int Submit, const QString &KeyValue)
{
    // Counting happens before the row check, so keypads outside the grid are still counted.
    if (counts_->mode() == TResponseCounts::Mode::Batch) {
        // Counted for every keypad, as the vote list keeps every keypad.
        for (const QString &piece : SplitPieces(KeyValue, u',')) {
            const qsizetype eq = piece.indexOf(u'=');
            int item = 0;
            if (eq > 0 && piece.indexOf(u'=', eq + 1) < 0 && wholeNumber(piece.left(eq).trimmed(), &item))
                counts_->batchValue(KeyId, item, piece.mid(eq + 1).trimmed());
        }
        showAnswered();
    }
    if (KeyId < 0 || KeyId >= sgKeyPadValue->rowCount())
        return;
    // The SDK numbers batch items from 1. Each value lands under its header:
    // in the item layouts item n in column n and the submit value in the last
    // column (MsgSubmit); in the value layout (a scoring batch) item 1 under
    // the value header, and neither the submit value nor other items have a
    // column. Pieces that are not "n=v" with a whole n and one "=" are
    // skipped; an empty v is written (the keypad cleared that item).
    const bool items = layout_ != Layout::ValueTime;
    // Example: in an item layout with ItemNum 3 (5 columns), "1=A,3=B" with Submit 1 writes A in
    // column 1, B in column 3 and 1 in column 4. In ValueTime submitColumn is 2, so only item 1
    // lands, in column 1.
    const int submitColumn = items ? sgKeyPadValue->columnCount() - 1 : 2;
    if (items && submitColumn >= 1)
        setCell(KeyId, submitColumn, QString::number(Submit));
    for (const QString &piece : SplitPieces(KeyValue, u',')) {
        const qsizetype eq = piece.indexOf(u'=');
        int item = 0;
        if (eq < 0 || piece.indexOf(u'=', eq + 1) >= 0 || !wholeNumber(piece.left(eq).trimmed(), &item))
            continue;
        if (item >= 1 && item < submitColumn)
            setCell(KeyId, item, piece.mid(eq + 1).trimmed());
    }
}

void TfrmKeypadResponse::AddKeyValue(int KeyId, int Submit, const QString &KeyValue)
{
    Lists &l = *lists_;
    // The position is taken before push_back, so it is the index of the new entry.
    l.keysOf[KeyId].push_back(l.keys.size());
    l.keys.push_back({KeyId, Submit, KeyValue});
}

void TfrmKeypadResponse::speSelectKeyChange()
{
    // The shown cells are blanked first so that the newly chosen keypad's entries do not mix with
    // the previous one's.
    btnClearRespones->click();
    SetMultipleValue(speSelectKey->typedValue());
}

// Writes the "r_c=v" pieces of a multiple-assessment value. Malformed pieces
// and cells outside the data area are skipped; the others still apply.
void TfrmKeypadResponse::applyMultiplePieces(const QString &value, int skipColumn)
{
    const int rows = sgKeyPadValue->rowCount();
    const int columns = sgKeyPadValue->columnCount();
    for (const QString &piece : SplitPieces(value, u',')) {
        const qsizetype eq = piece.indexOf(u'=');
        if (eq < 0 || piece.indexOf(u'=', eq + 1) >= 0)
            continue;
        const QStringList cell = SplitPieces(piece.left(eq), u'_');
        int row = 0;
        int column = 0;
        if (cell.size() != 2 || !wholeNumber(cell.at(0), &row) || !wholeNumber(cell.at(1), &column))
            continue;
        if (row < 1 || row >= rows || column < 1 || column >= columns || column == skipColumn)
            continue;
        setCell(row, column, piece.mid(eq + 1).trimmed());
    }
}

void TfrmKeypadResponse::SetMultipleValue(int KeyId)
{
    // A keypad with no recorded entries leaves the grid as it is.
    const auto found = lists_->keysOf.constFind(KeyId);
    if (found == lists_->keysOf.cend() || found->empty())
        return;
    const std::vector<std::size_t> &positions = found.value();
    const int submitColumn = sgKeyPadValue->columnCount() - 1;

    // Entries apply in order, later ones overwriting earlier ones. Every entry
    // fills the whole last column with its submit value, so only the last
    // entry's submit survives there, along with the last column's pieces
    // written after it: earlier entries skip that column.
    for (std::size_t i = 0; i + 1 < positions.size(); ++i)
        applyMultiplePieces(lists_->keys[positions[i]].value, submitColumn);

    // For example, entries "1_4=X" (submit 1) and "2_1=Y" (submit 2) with submitColumn 4: the
    // first entry skips column 4, so X is not written, and the last entry writes 2 in every row of
    // column 4 and Y at row 2, column 1.
    const Lists::Key &last = lists_->keys[positions.back()];
    if (submitColumn >= 1) {
        const QString submit = QString::number(last.submit);
        const int rows = sgKeyPadValue->rowCount();
        for (int r = 1; r < rows; ++r)
            setCell(r, submitColumn, submit);
    }
    applyMultiplePieces(last.value, -1);
}

void TfrmKeypadResponse::btnClearResponesClick()
{
    // A cell recorded before the grid shrank may now lie outside it; it is skipped here and
    // dropped from filled_ with the rest. Items are blanked, not removed.
    const int rows = sgKeyPadValue->rowCount();
    const int columns = sgKeyPadValue->columnCount();
    for (const quint64 key : std::as_const(filled_)) {
        const int row = int(key >> 32);
        const int column = int(key & 0xffffffffu);
        if (row < rows && column < columns) {
            if (QTableWidgetItem *item = sgKeyPadValue->item(row, column))
                item->setText(QString());
        }
    }
    filled_.clear();

    // Only what is shown is cleared. The answer lists and the counts behind them stay, so
    // exporting or recounting still sees them.
    counts_->clearShown();
    lblHasSignNum->setText(QString());
}

// ---------------------------------------------------------------- lists

QStringList TfrmKeypadResponse::KeyList() const
{
    // One "keypad,submit,value" line per entry in arrival order. The value is appended as it is,
    // so commas inside it are not escaped.
    QStringList out;
    out.reserve(qsizetype(lists_->keys.size()));
    for (const Lists::Key &k : lists_->keys)
        out.append(QString::number(k.keyId) + u',' + QString::number(k.submit) + u',' + k.value);
    return out;
}

QStringList TfrmKeypadResponse::VoteList() const
{
    // One "keypad,value" line per keypad, ordered by each keypad's latest vote.
    QStringList out;
    out.reserve(qsizetype(lists_->votes.size()));
    for (const Lists::Vote &v : lists_->votes)
        out.append(QString::number(v.keyId) + u',' + v.value);
    return out;
}

// ---------------------------------------------------------------- CSV export

namespace {

// A CSV field: quoted when it holds a separator, a quote, a line break or
// blanks at either end; quotes inside are doubled.
QString csvField(const QString &text)
{
    // Leading or trailing blanks are quoted so that readers which trim fields keep them. For
    // example, ` a"b` becomes `" a""b"`.
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')
                       || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString out = text;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QString csvLine(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &f : fields)
        out.append(csvField(f));
    return out.join(u',') + QStringLiteral("\r\n");
}

// Cells without an item give empty fields, so every line has as many fields as the grid has
// columns.
QString csvGrid(const QTableWidget *grid)
{
    QString out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem *item = grid->item(r, c);
            fields.append(item ? item->text() : QString());
        }
        out += csvLine(fields);
    }
    return out;
}

} // namespace

bool TfrmKeypadResponse::ExportCsv(const QString &path)
{
    // The export has four sections (the keypad grid, the counts grid, the vote list and the key
    // list), each followed by a blank line.
    QString text = csvGrid(sgKeyPadValue) + QStringLiteral("\r\n") + csvGrid(sgVoteValue) + QStringLiteral("\r\n");
    text += csvLine({msg("MsgCsvVoteList")});
    text += csvLine({msg("MsgKeypad"), msg("MsgValue")});
    for (const Lists::Vote &v : lists_->votes)
        text += csvLine({QString::number(v.keyId), v.value});
    text += QStringLiteral("\r\n");
    text += csvLine({msg("MsgCsvKeyList")});
    text += csvLine({msg("MsgKeypad"), msg("MsgSubmit"), msg("MsgValue")});
    for (const Lists::Key &k : lists_->keys)
        text += csvLine({QString::number(k.keyId), QString::number(k.submit), k.value});

    // Written whole or not at all: a failed export leaves no file behind.
    QSaveFile file(path);
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial file.
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok) {
        const QString reason = file.errorString();
        ShowMessage(msg("MsgCsvWriteError").arg(QDir::toNativeSeparators(path), reason));
    }
    return ok;
}

void TfrmKeypadResponse::btnExportCsvClick()
{
    // The quoted parts of the format are literal text, so the proposed name is "Responses"
    // followed by the date and time, placed in ExePath.
    const QString proposed = ExePath + Now().toString(QStringLiteral("'Responses' yyyy-MM-dd hh.mm.ss'.csv'"));
    const QString path = QFileDialog::getSaveFileName(this, btnExportCsv->text(), proposed, QStringLiteral("CSV (*.csv)"));
    // A cancelled dialog returns an empty path, and nothing is written.
    if (!path.isEmpty())
        ExportCsv(path);
}
