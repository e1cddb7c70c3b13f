/*
 * Drives the download panel and two extra download buttons on the election and message pages. Two
 * static tables map the active page's activity type, plus for starts the chosen file kind, to an
 * SDK call and the line it logs. btnStartDownloadClick builds a StartContext from the panel, runs
 * the first matching row, logs prefix, result and ResultSuffix, and announces a "0" result through
 * the shell's notifier. The file field is filled by cbbSelectFileChange from the kind or by the
 * lazily built file dialog; fileDownloadPath_ keeps the path browsed on the file-download page and
 * restores it when that kind is chosen again.
 */
#include "download/TDownloadDispatcher.h"

#include "app/Controls.h"
#include "app/PlainTextEditor.h"
#include "app/uFMain.h"
#include "download/uDownloadDataOperate.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>

namespace {

// Blanks and control characters removed at both ends.
QString stripped(const QString &text)
{
    // Every code unit at or below 0x20 counts as blank, so tabs, CR and LF go too: "\t12,13 \r\n"
    // gives "12,13". An all-blank string gives an empty result because b reaches e in the first
    // loop.
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

// What one start-download row gets to work with.
struct StartContext {
    const SdkObjects &sdk;
    TDownloadOperate &op;
    QString file;     // btnDownloadFile
    QString keys;     // trimmed keypad field
    bool sn = false;  // chkUseKeySN
    // Filled by btnStartDownloadClick for every type except satFileDownload, whatever the row's
    // conversion; it stays empty for file downloads.
    sdk::Table table; // the two-dimensional conversion of the file
    // The main form, where rows look up their extra controls by object name.
    QWidget *window = nullptr;
};

// Table rows pass c.table, List rows get the file read as a flat list just before their call, and
// None rows use neither, sending memo text or the file path instead.
enum class Conversion { Table, List, None };

struct StartRow {
    TSDKAppType value;
    // A null kind matches whatever kind is chosen; since the first matching row wins, such a row
    // must be the only one of its type or it would shadow the rest.
    const char *kind; // language message of the file kind; nullptr: any kind
    const char *word; // source word of its progress reports
    Conversion conversion;
    const char *prefix;
    // With a null prefixSN the row ignores chkUseKeySN, calls the plain method and logs prefix.
    const char *prefixSN; // nullptr: no serial-number form
    // Gives the SDK object named as the source of the downloadStarted notice.
    QObject *(*object)(const SdkObjects &);
    // The list argument is filled only for Conversion::List rows and is empty otherwise.
    std::function<QString(StartContext &, const QStringList &list, bool sn)> call;
};

template<typename W>
W *child(QWidget *window, const char *name)
{
    // Searches all descendants by object name; gives null when no child of that name and type
    // exists.
    return window->findChild<W *>(QLatin1String(name));
}

int spinValue(QWidget *window, const char *name)
{
    auto *s = child<TSpinEdit>(window, name);
    // A missing spin box reads as 0, as editText and memoText give an empty string for a missing
    // control.
    return s ? s->typedValue() : 0;
}

QString editText(QWidget *window, const char *name)
{
    auto *e = child<QLineEdit>(window, name);
    return e ? e->text() : QString();
}

QString memoText(QWidget *window, const char *name)
{
    auto *m = child<QPlainTextEdit>(window, name);
    return m ? MemoText(m) : QString();
}

// Each lambda captures nothing, so it converts to the plain function pointer StartRow::object
// holds.
#define OBJ(member) [](const SdkObjects &s) -> QObject * { return s.member; }

const QList<StartRow> &startRows()
{
    using C = StartContext;
    using L = const QStringList &;
    // Built once on first call. A row matches when its type equals the active page and its kind is
    // null or equals LangMsg of that kind at click time; types such as BatchEvaluation or
    // MultipleAssess have one row per file kind.
    static const QList<StartRow> rows = {
        {satVote, nullptr, "Vote", Conversion::Table, "Vote: StartDownloadRules state=", "Vote: StartDownloadRulesSN state=",
         OBJ(Vote),
         [](C &c, L, bool sn) { return sn ? c.sdk.Vote->StartDownloadRulesSN(c.keys, c.table) : c.sdk.Vote->StartDownloadRules(c.keys, c.table); }},
        {satHomework, "MsgHomework", "Homework", Conversion::Table, "Homework:StartDownload State=", nullptr, OBJ(Homework),
         [](C &c, L, bool) {
             return c.sdk.Homework->StartDownload(c.keys, spinValue(c.window, "speHWDownId"), editText(c.window, "edtHWDownName"), c.table);
         }},
        {satHomework, "MsgHomeworkAnswer", "Homework", Conversion::Table, "Homework:StartDownloadAnswers state=",
         "Homework:StartDownloadAnswersSN state=", OBJ(Homework),
         [](C &c, L, bool sn) {
             // Each key starts at 0, so ParamInt reads 0 for any key LoadParam leaves untouched.
             QStringList params{QStringLiteral("HomeworkID=0"), QStringLiteral("Score=0"), QStringLiteral("DataType=0")};
             c.op.LoadParam(c.file, params);
             const int id = TDownloadOperate::ParamInt(params, QStringLiteral("HomeworkID"));
             const int score = TDownloadOperate::ParamInt(params, QStringLiteral("Score"));
             const int type = TDownloadOperate::ParamInt(params, QStringLiteral("DataType"));
             return sn ? c.sdk.Homework->StartDownloadAnswersSN(c.keys, id, score, type, c.table)
                       : c.sdk.Homework->StartDownloadAnswers(c.keys, id, score, type, c.table);
         }},
        {satSelfExercise, nullptr, "SelfExercise", Conversion::Table, "SelfExercise:StartDownload State=", nullptr, OBJ(SelfExercise),
         [](C &c, L, bool) {
             return c.sdk.SelfExercise->StartDownload(c.keys, spinValue(c.window, "speSEID"), editText(c.window, "edtSEName"), c.table);
         }},
        {satExamination, "MsgExamination", "Examination", Conversion::Table, "Examination:StartDownload State=", nullptr,
         OBJ(Examination),
         [](C &c, L, bool) { return c.sdk.Examination->StartDownload(c.keys, editText(c.window, "edtExamName"), c.table); }},
        {satExamination, "MsgExaminationAnswer", "Examination", Conversion::Table, "Examination:StartDownloadAnswers state=",
         "Examination:StartDownloadAnswersSN state=", OBJ(Examination),
         [](C &c, L, bool sn) {
             QStringList params{QStringLiteral("Score=0"), QStringLiteral("DataType=0")};
             c.op.LoadParam(c.file, params);
             const int score = TDownloadOperate::ParamInt(params, QStringLiteral("Score"));
             const int type = TDownloadOperate::ParamInt(params, QStringLiteral("DataType"));
             return sn ? c.sdk.Examination->StartDownloadAnswersSN(c.keys, score, type, c.table)
                       : c.sdk.Examination->StartDownloadAnswers(c.keys, score, type, c.table);
         }},
        {satEvaluationRuleExplain, nullptr, "EvaluationRuleExplain", Conversion::None, "EvaluationRuleExplain: StartDownload state=",
         nullptr, OBJ(EvaluationRuleExplain),
         [](C &c, L, bool) {
             // The rule rows send the memo from the rule page, found by name and split by
             // ConvertStrToArray; the data file and c.table are not used.
             return c.sdk.EvaluationRuleExplain->StartDownload(c.keys, c.op.ConvertStrToArray(memoText(c.window, "mmoEvaluationRuleExplain")));
         }},
        {satScoreRuleExplain, nullptr, "ScoreRuleExplain", Conversion::None, "ScoreRuleExplain: StartDownload state=", nullptr,
         OBJ(ScoreRuleExplain),
         [](C &c, L, bool) {
             return c.sdk.ScoreRuleExplain->StartDownload(c.keys, c.op.ConvertStrToArray(memoText(c.window, "mmoScoreRuleExplain")));
         }},
        {satBatchEvaluation, "MsgItemInfo", "BatchEvaluation", Conversion::Table, "BatchEvaluation: StartDownloadItems state=",
         "BatchEvaluation: StartDownloadItemsSN state=", OBJ(BatchEvaluation),
         [](C &c, L, bool sn) {
             return sn ? c.sdk.BatchEvaluation->StartDownloadItemsSN(c.keys, c.table) : c.sdk.BatchEvaluation->StartDownloadItems(c.keys, c.table);
         }},
        {satBatchEvaluation, "MsgRandomItem", "BatchEvaluation", Conversion::List, "BatchEvaluation: StartDownloadRandomItems state=",
         "BatchEvaluation: StartDownloadRandomItemsSN state=", OBJ(BatchEvaluation),
         [](C &c, L list, bool sn) {
             return sn ? c.sdk.BatchEvaluation->StartDownloadRandomItemsSN(c.keys, list) : c.sdk.BatchEvaluation->StartDownloadRandomItems(c.keys, list);
         }},
        {satBatchEvaluation, "MsgEvaluationRule", "BatchEvaluation", Conversion::Table, "BatchEvaluation: StartDownloadRules state=",
         "BatchEvaluation: StartDownloadRulesSN state=", OBJ(BatchEvaluation),
         [](C &c, L, bool sn) {
             return sn ? c.sdk.BatchEvaluation->StartDownloadRulesSN(c.keys, c.table) : c.sdk.BatchEvaluation->StartDownloadRules(c.keys, c.table);
         }},
        {satBatchScore, "MsgItemInfo", "BatchScore", Conversion::Table, "BatchScore: StartDownloadItems state=", nullptr, OBJ(BatchScore),
         [](C &c, L, bool) { return c.sdk.BatchScore->StartDownloadItems(c.keys, c.table); }},
        {satBatchScore, "MsgRandomItem", "BatchScore", Conversion::List, "BatchScore: StartDownloadRandomItems state=", nullptr,
         OBJ(BatchScore), [](C &c, L list, bool) { return c.sdk.BatchScore->StartDownloadRandomItems(c.keys, list); }},
        {satBatchScore, "MsgScoreRule", "BatchScore", Conversion::Table, "BatchScore: StartDownloadRules state=", nullptr, OBJ(BatchScore),
         [](C &c, L, bool) { return c.sdk.BatchScore->StartDownloadRules(c.keys, c.table); }},
        {satBatchVote, "MsgItemInfo", "BatchVote", Conversion::Table, "BatchVote: StartDownloadItems state=",
         "BatchVote: StartDownloadItemsSN state=", OBJ(BatchVote),
         [](C &c, L, bool sn) { return sn ? c.sdk.BatchVote->StartDownloadItemsSN(c.keys, c.table) : c.sdk.BatchVote->StartDownloadItems(c.keys, c.table); }},
        {satBatchVote, "MsgRandomItem", "BatchVote", Conversion::List, "BatchVote: StartDownloadRandomItems state=",
         "BatchVote: StartDownloadRandomItemsSN state=", OBJ(BatchVote),
         [](C &c, L list, bool sn) {
             return sn ? c.sdk.BatchVote->StartDownloadRandomItemsSN(c.keys, list) : c.sdk.BatchVote->StartDownloadRandomItems(c.keys, list);
         }},
        {satElection, "MsgItemInfo", "Election", Conversion::List, "Election: StartDownloadItems state=",
         "Election: StartDownloadItemsSN state=", OBJ(Election),
         [](C &c, L list, bool sn) { return sn ? c.sdk.Election->StartDownloadItemsSN(c.keys, list) : c.sdk.Election->StartDownloadItems(c.keys, list); }},
        {satElection, "MsgRandomItem", "Election", Conversion::List, "Election: StartDownloadRandomItems state=",
         "Election: StartDownloadRandomItemsSN state=", OBJ(Election),
         [](C &c, L list, bool sn) {
             return sn ? c.sdk.Election->StartDownloadRandomItemsSN(c.keys, list) : c.sdk.Election->StartDownloadRandomItems(c.keys, list);
         }},
        {satEvaluation, nullptr, "Evaluation", Conversion::Table, "Evaluation: StartDownloadRules state=",
         "Evaluation: StartDownloadRulesSN state=", OBJ(Evaluation),
         [](C &c, L, bool sn) { return sn ? c.sdk.Evaluation->StartDownloadRulesSN(c.keys, c.table) : c.sdk.Evaluation->StartDownloadRules(c.keys, c.table); }},
        {satMultipleAssess, "MsgItemInfo", "MultipleAssess", Conversion::List, "MultipleAssess: StartDownloadItemsName state=", nullptr,
         OBJ(MultipleAssess), [](C &c, L list, bool) { return c.sdk.MultipleAssess->StartDownloadItemsName(c.keys, list); }},
        {satMultipleAssess, "MsgMultipleAssess", "MultipleAssess", Conversion::Table, "MultipleAssess: StartDownloadAssessRules state=",
         nullptr, OBJ(MultipleAssess), [](C &c, L, bool) { return c.sdk.MultipleAssess->StartDownloadAssessRules(c.keys, c.table); }},
        {satMultipleAssess, "MsgScoreRule", "MultipleAssess", Conversion::Table, "MultipleAssess: StartDownloadScoreRules state=",
         nullptr, OBJ(MultipleAssess), [](C &c, L, bool) { return c.sdk.MultipleAssess->StartDownloadScoreRules(c.keys, c.table); }},
        {satMultipleAssess, "MsgEvaluationRule", "MultipleAssess", Conversion::Table,
         "MultipleAssess: StartDownloadEvaluationRules state=", nullptr, OBJ(MultipleAssess),
         [](C &c, L, bool) { return c.sdk.MultipleAssess->StartDownloadEvaluationRules(c.keys, c.table); }},
        {satFileDownload, nullptr, "FileDownload", Conversion::None, "FileDownload: StartDownload State=", nullptr, OBJ(FileDownload),
         [](C &c, L, bool) { return c.sdk.FileDownload->StartDownload(c.keys, c.file); }},
        {satAvoidItemsDownload, nullptr, "AvoidItemsDownload", Conversion::Table, "AvoidItemsDownload: StartDownload State=",
         "AvoidItemsDownload: StartDownloadSN State=", OBJ(AvoidItemsDownload),
         [](C &c, L, bool sn) {
             return sn ? c.sdk.AvoidItemsDownload->StartDownloadSN(c.keys, c.table) : c.sdk.AvoidItemsDownload->StartDownload(c.keys, c.table);
         }},
    };
    return rows;
}

// One row per activity type with no file kind, so a stop goes to the type's object whatever kind
// was started.
struct StopRow {
    TSDKAppType value;
    void (*stop)(const SdkObjects &);
    const char *line;
};

const QList<StopRow> &stopRows()
{
    static const QList<StopRow> rows = {
        {satVote, [](const SdkObjects &s) { s.Vote->StopDownload(); }, "Vote: Stop Download"},
        {satHomework, [](const SdkObjects &s) { s.Homework->StopDownload(); }, "Homework: Stop Download"},
        {satSelfExercise, [](const SdkObjects &s) { s.SelfExercise->StopDownload(); }, "SelfExercise: Stop Download"},
        {satExamination, [](const SdkObjects &s) { s.Examination->StopDownload(); }, "Examination: Stop Download"},
        {satEvaluationRuleExplain, [](const SdkObjects &s) { s.EvaluationRuleExplain->StopDownload(); }, "EvaluationRuleExplain: Stop Download"},
        {satScoreRuleExplain, [](const SdkObjects &s) { s.ScoreRuleExplain->StopDownload(); }, "ScoreRuleExplain: Stop Download"},
        {satBatchEvaluation, [](const SdkObjects &s) { s.BatchEvaluation->StopDownload(); }, "BatchEvaluation: Stop Download"},
        {satBatchScore, [](const SdkObjects &s) { s.BatchScore->StopDownload(); }, "BatchScore: Stop Download"},
        {satBatchVote, [](const SdkObjects &s) { s.BatchVote->StopDownload(); }, "BatchVote: Stop Download"},
        {satElection, [](const SdkObjects &s) { s.Election->StopDownload(); }, "Election: Stop Download"},
        {satEvaluation, [](const SdkObjects &s) { s.Evaluation->StopDownload(); }, "Evaluation: Stop Download"},
        {satMultipleAssess, [](const SdkObjects &s) { s.MultipleAssess->StopDownload(); }, "MultipleAssess: Stop Download"},
        {satFileDownload, [](const SdkObjects &s) { s.FileDownload->StopDownload(); }, "FileDownload: Stop Download!"},
        {satAvoidItemsDownload, [](const SdkObjects &s) { s.AvoidItemsDownload->StopDownload(); }, "AvoidItemsDownload: Stop Download!"},
    };
    return rows;
}

// File names of the kinds other than the item files, by language message.
const QList<std::pair<const char *, const char *>> &kindFiles()
{
    // A kind that is neither listed here nor MsgItemInfo or MsgFileDownload leaves the name empty,
    // so the field gets DataFilePath of the bare DownloadData/ prefix.
    static const QList<std::pair<const char *, const char *>> files = {
        {"MsgRandomItem", "RandomItem.ini"},         {"MsgEvaluationRule", "EvaluationRule.ini"},
        {"MsgScoreRule", "ScoreRule.ini"},           {"MsgMultipleAssess", "MultipleAssessRule.ini"},
        {"MsgSelfExercise", "SelfExercise.ini"},     {"MsgHomework", "Homework.ini"},
        {"MsgHomeworkAnswer", "HomeworkAnswer.ini"}, {"MsgExamination", "Examination.ini"},
        {"MsgExaminationAnswer", "ExaminationAnswer.ini"}, {"MsgVoteRule", "VoteRule.ini"},
        {"MsgAvoidItemsDownload", "AvoidItem.ini"},
    };
    return files;
}

} // namespace

TDownloadDispatcher::TDownloadDispatcher(TfrmMain &main) : QObject(&main), main_(main), shell_(main)
{
    setObjectName(QStringLiteral("downloadDispatcher"));
    // initialDir_ stays empty until the shell runs this handler, and every browse opens in
    // whatever it holds then.
    shell_.RegisterHandler(QStringLiteral("FormCreate.DownloadFolder"), [this]() {
        initialDir_ = ExePath + QStringLiteral("DownloadData");
    });
    shell_.RegisterHandler(QStringLiteral("cbbSelectFileChange"), [this]() { cbbSelectFileChange(); });
    shell_.RegisterHandler(QStringLiteral("btnDownloadFileButtonClick"), [this]() { btnDownloadFileButtonClick(); });

    Bind(main.cbbSelectFile, &QComboBox::activated, this, &TDownloadDispatcher::cbbSelectFileChange);
    Bind(main.btnStartDownload, &QPushButton::clicked, this, &TDownloadDispatcher::btnStartDownloadClick);
    Bind(main.btnStopDownload, &QPushButton::clicked, this, &TDownloadDispatcher::btnStopDownloadClick);
    // QLineEdit has no double-click signal, so eventFilter catches the mouse event instead.
    main.btnDownloadFile->installEventFilter(this);

    // These buttons are looked up by name and skipped when absent, so the dispatcher works without
    // the election and message pages.
    if (auto *b = control<QPushButton>("btnElectionStartDownloadBallots"))
        Bind(b, &QPushButton::clicked, this, &TDownloadDispatcher::btnElectionStartDownloadBallotsClick);
    if (auto *b = control<QPushButton>("btnElectionStopDownloadBallots"))
        Bind(b, &QPushButton::clicked, this, &TDownloadDispatcher::btnElectionStopDownloadBallotsClick);
    if (auto *b = control<QPushButton>("btnStartDownShareholderInfo"))
        Bind(b, &QPushButton::clicked, this, &TDownloadDispatcher::btnStartDownShareholderInfoClick);
}

template<typename T>
T *TDownloadDispatcher::control(const char *name) const
{
    return main_.findChild<T *>(QLatin1String(name));
}

TSDKAppType TDownloadDispatcher::activeType() const
{
    return TfrmMain::GetAppType(main_.pgcAppDemo->currentIndex());
}

QString TDownloadDispatcher::kindText() const
{
    // An empty combo has index -1; the empty text then matches no row that names a kind.
    return main_.cbbSelectFile->currentIndex() < 0 ? QString() : main_.cbbSelectFile->currentText();
}

// Only "0", "-1", "-2" and "-3" get a suffix; any other result, say "-4", is logged as the bare
// number.
QString TDownloadDispatcher::ResultSuffix(const QString &result)
{
    if (result == QLatin1String("0"))
        return QStringLiteral("  Start download success");
    if (result == QLatin1String("-1"))
        return QStringLiteral("  Not set the baseConnection property");
    if (result == QLatin1String("-2"))
        return QStringLiteral("  The keyIDs is invalid");
    if (result == QLatin1String("-3"))
        return QStringLiteral("  The download data is invalid or out of range");
    return QString();
}

// ---------------------------------------------------------------- file choice

void TDownloadDispatcher::cbbSelectFileChange()
{
    // With nothing selected the field keeps its text.
    if (main_.cbbSelectFile->currentIndex() < 0)
        return;
    const TSDKAppType value = activeType();
    const QString text = main_.cbbSelectFile->currentText();
    QString name;
    // Item files depend on the page: on any other type the name stays empty.
    if (text == shell_.LangMsg(QStringLiteral("MsgItemInfo"))) {
        switch (value) {
        case satBatchEvaluation: name = QStringLiteral("BatchEvaluationItem.ini"); break;
        case satBatchScore: name = QStringLiteral("BatchScoreItem.ini"); break;
        case satBatchVote: name = QStringLiteral("BatchVoteItem.ini"); break;
        case satElection: name = QStringLiteral("ElectionItem.ini"); break;
        case satMultipleAssess: name = QStringLiteral("MultipleAssessItem.ini"); break;
        default: break;
        }
    } else if (text == shell_.LangMsg(QStringLiteral("MsgFileDownload"))) {
        // The remembered path is shown as is, without DataFilePath or moving the cursor; it is
        // empty until a file is browsed on the file-download page.
        main_.btnDownloadFile->setText(fileDownloadPath_);
        return;
    } else {
        for (const auto &[key, file] : kindFiles()) {
            if (text == shell_.LangMsg(QString::fromLatin1(key))) {
                name = QString::fromLatin1(file);
                break;
            }
        }
    }
    // The user's copy of the file, or the shipped one when the user has none.
    main_.btnDownloadFile->setText(QDir::toNativeSeparators(DataFilePath(QStringLiteral("DownloadData/") + name)));
    // The cursor goes to the end so the file name, not the folder, shows in a narrow field.
    main_.btnDownloadFile->setCursorPosition(int(main_.btnDownloadFile->text().size()));
}

void TDownloadDispatcher::btnDownloadFileButtonClick()
{
    // open() does not block, so the user may switch pages before choosing; fileChosen tests the
    // page saved here, not the current one.
    browsedOn_ = activeType();
    if (!dlgOpenDownloadData) {
        // Built on first use: a file dialog is costly, and many sessions never browse.
        dlgOpenDownloadData = new QFileDialog(&main_);
        dlgOpenDownloadData->setObjectName(QStringLiteral("dlgOpenDownloadData"));
        dlgOpenDownloadData->setFileMode(QFileDialog::ExistingFile);
        dlgOpenDownloadData->setAcceptMode(QFileDialog::AcceptOpen);
        // A filter of * shows every file.
        dlgOpenDownloadData->setNameFilter(QStringLiteral("* (*)"));
        dlgOpenDownloadData->setWindowModality(Qt::ApplicationModal);
        BindFn(dlgOpenDownloadData, &QFileDialog::fileSelected, this, [this](const QString &path) { fileChosen(path); });
    }
    dlgOpenDownloadData->setDirectory(initialDir_); // opens in its initial folder each time
    dlgOpenDownloadData->open();
}

void TDownloadDispatcher::fileChosen(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    main_.btnDownloadFile->setText(native);
    // A browse begun on any other page changes only the field, leaving fileDownloadPath_ as it
    // was.
    if (browsedOn_ == satFileDownload)
        fileDownloadPath_ = native;
}

void TDownloadDispatcher::btnDownloadFileDblClick()
{
    // The desktop's plain text editor with the field's text; a failure to
    // start is ignored.
    OpenInPlainTextEditor(main_.btnDownloadFile->text());
}

bool TDownloadDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == main_.btnDownloadFile && event->type() == QEvent::MouseButtonDblClick)
        Guarded([this]() { btnDownloadFileDblClick(); });
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- start and stop

void TDownloadDispatcher::announce(QObject *source, const QString &word, DownloadEvents events, const QString &keys,
                                   bool bySerial, const QString &result)
{
    // Only a "0" result is announced; any other result is only logged by the caller.
    if (result == QLatin1String("0"))
        emit shell_.Notifier().downloadStarted(source, word, events, keys, bySerial);
}

void TDownloadDispatcher::btnStartDownloadClick()
{
    // The operate helper lives for this click only.
    TDownloadOperate op(&shell_);
    const TSDKAppType value = activeType();
    const QString kind = kindText();
    // The keys are stripped of blanks at both ends; the file path is taken from the field as it
    // stands.
    StartContext c{shell_.Sdk(), op, main_.btnDownloadFile->text(), stripped(main_.edtDownloadKeyIds->text()),
                   shell_.UseKeySN(), {}, &main_};
    // File download skips the conversion since it sends the file itself.
    if (value != satFileDownload)
        c.table = op.ConvertIniToArray2(c.file);
    for (const StartRow &row : startRows()) {
        if (row.value != value || (row.kind && kind != shell_.LangMsg(QString::fromLatin1(row.kind))))
            continue;
        QStringList list;
        if (row.conversion == Conversion::List)
            list = op.ConvertIniToArray(c.file); // throws on a missing middle section: no start, no line
        // The serial form needs both the checkbox and a row that has one.
        const bool sn = c.sn && row.prefixSN;
        const QString result = row.call(c, list, sn);
        // With serial numbers on and the result "-2" a Vote start logs "Vote: StartDownloadRulesSN
        // state=-2  The keyIDs is invalid".
        shell_.ShowMsg(QString::fromLatin1(sn ? row.prefixSN : row.prefix) + result + ResultSuffix(result));
        announce(row.object(c.sdk), QString::fromLatin1(row.word), DownloadEvents::Data, c.keys, sn, result);
        // Only the first matching row runs; when none matches, nothing is started or logged.
        return;
    }
}

void TDownloadDispatcher::btnStopDownloadClick()
{
    const TSDKAppType value = activeType();
    for (const StopRow &row : stopRows()) {
        // A type with no stop row does nothing and logs nothing.
        if (row.value == value) {
            row.stop(shell_.Sdk());
            shell_.ShowMsg(QString::fromLatin1(row.line));
            return;
        }
    }
}

void TDownloadDispatcher::btnElectionStartDownloadBallotsClick()
{
    sdk::Election *election = shell_.Sdk().Election;
    const QString modes = control<QLineEdit>("edtElectionDownBallotsModes")->text();
    // The modes are set and logged before the start, so that line appears whatever the start
    // returns.
    election->DownloadBallotsModes = modes;
    shell_.ShowMsg(QStringLiteral("Election.DownloadBallotsModes=") + modes);
    // These keys go as typed, without the stripping the panel's key field gets.
    const QString keys = control<QLineEdit>("edtElectionDownBallotsKeys")->text();
    const QString ballots = control<QLineEdit>("edtElectionDownBallots")->text();
    const bool sn = shell_.UseKeySN();
    const QString result = sn ? election->StartDownloadBallotsSN(keys, ballots) : election->StartDownloadBallots(keys, ballots);
    shell_.ShowMsg((sn ? QStringLiteral("Election: StartDownloadBallotsSN") : QStringLiteral("Election: StartDownloadBallots"))
                   + QStringLiteral(" state=") + result + ResultSuffix(result));
    // Announced as a ballots download, not a data download, with the same rule that only "0" is
    // announced.
    announce(election, QStringLiteral("Election"), DownloadEvents::Ballots, keys, sn, result);
}

void TDownloadDispatcher::btnElectionStopDownloadBallotsClick()
{
    // Unlike the panel's stop, this writes no line.
    shell_.Sdk().Election->StoptDownloadBallots();
}

void TDownloadDispatcher::btnStartDownShareholderInfoClick()
{
    sdk::Message *message = shell_.Sdk().Message;
    const QString keys = control<QLineEdit>("edtDownShareholderKeyIDs")->text();
    const QString info = MemoText(control<QPlainTextEdit>("mmoShareholder"));
    const bool sn = shell_.UseKeySN();
    const QString result = sn ? message->StartDownShareholderInfoSN(keys, info) : message->StartDownShareholderInfo(keys, info);
    // This line carries the raw result without ResultSuffix.
    shell_.ShowMsg((sn ? QStringLiteral("Message.StartDownShareholderInfoSN=") : QStringLiteral("Message.StartDownShareholderInfo="))
                   + result);
    // Announced as a sending event; as elsewhere, only a "0" result leads to a notice.
    announce(message, QStringLiteral("Message"), DownloadEvents::Sending, keys, sn, result);
}
