/*
 * Builds the trace dock: a bar with an object choice, a text filter and record, copy, save and
 * clear controls above a LogListView showing TSdkTraceModel. The controls only forward to the
 * model: filter changes go to setFilter, the record button to setRecording and clear to clear. The
 * model's droppedChanged and the shell's languageApplied refresh the dropped-count label and the
 * texts. Copy and save read rows back through rowText, so they see exactly the rows the filter
 * leaves.
 */
#include "app/TSdkTraceDock.h"

#include "app/Controls.h"
#include "app/LogListView.h"
#include "app/PublicVariable.h"
#include "app/Shell.h"
#include "app/TSdkTraceModel.h"
#include "sdk/SdkObject.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSaveFile>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Texts of this dock come from the pack's messages; no control has a pack entry.
template<typename W>
W *runtime(W *widget, const char *name)
{
    // Marking the control as run-time text makes TLanguage's walk skip it, so the language pack
    // never overwrites what applyLanguage sets.
    widget->setObjectName(QString::fromLatin1(name));
    widget->setProperty("runtimeText", true);
    return widget;
}

} // namespace

TSdkTraceDock::TSdkTraceDock(IShell &shell, TSdkTraceModel *model, QWidget *parent)
    : QDockWidget(parent), shell_(shell), model_(model)
{
    setObjectName(QStringLiteral("dockSdkTrace"));
    setWindowTitle(QStringLiteral("SDK"));
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlSdkTrace"));
    auto *v = new QVBoxLayout(body);
    v->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    cbbTraceObject = runtime(new QComboBox(body), "cbbTraceObject");
    cbbTraceObject->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Item 0 carries no data, so its currentData() gives an empty object filter, which shows every
    // object; applyLanguage gives it its text.
    cbbTraceObject->addItem(QString());
    // Only the direct children of the parent window are listed; without a parent the list holds
    // the empty entry alone.
    for (QObject *o : parent ? parent->children() : QObjectList()) {
        // The SDK objects of the window, under their component names.
        if (qobject_cast<sdk::SdkObject *>(o))
            cbbTraceObject->addItem(o->objectName(), o->objectName());
    }
    edtTraceFilter = runtime(new QLineEdit(body), "edtTraceFilter");
    edtTraceFilter->setClearButtonEnabled(true);
    btnTraceRecord = runtime(new QPushButton(body), "btnTraceRecord");
    btnTraceRecord->setCheckable(true);
    // The button starts in the model's state, so a dock built while recording is paused shows the
    // button up.
    btnTraceRecord->setChecked(model_->recording());
    btnTraceCopy = runtime(new QPushButton(body), "btnTraceCopy");
    btnTraceSave = runtime(new QPushButton(body), "btnTraceSave");
    btnTraceClear = runtime(new QPushButton(body), "btnTraceClear");
    lblTraceDropped = runtime(new QLabel(body), "lblTraceDropped");
    bar->addWidget(cbbTraceObject);
    bar->addWidget(edtTraceFilter, 1);
    bar->addWidget(btnTraceRecord);
    bar->addWidget(btnTraceCopy);
    bar->addWidget(btnTraceSave);
    bar->addWidget(btnTraceClear);
    bar->addWidget(lblTraceDropped);
    v->addLayout(bar);

    lvSdkTrace = new LogListView(body);
    lvSdkTrace->setObjectName(QStringLiteral("lvSdkTrace"));
    lvSdkTrace->setModel(model_);
    lvSdkTrace->setHeaderVisible(true);
    lvSdkTrace->setFollowTail(true);
    lvSdkTrace->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QHeaderView *header = lvSdkTrace->header();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Widths are counted in digit widths of the dock's font, e.g. 14 for the 12 characters of
    // hh:mm:ss.zzz with room to spare.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    header->resizeSection(TSdkTraceModel::ColTime, digit * 14);
    header->resizeSection(TSdkTraceModel::ColObject, digit * 16);
    header->resizeSection(TSdkTraceModel::ColMember, digit * 22);
    header->resizeSection(TSdkTraceModel::ColArguments, digit * 48);
    v->addWidget(lvSdkTrace, 1);
    setWidget(body);

    auto *copy = new QAction(lvSdkTrace);
    copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C copies only while the list has focus, not anywhere in the window.
    copy->setShortcutContext(Qt::WidgetShortcut);
    lvSdkTrace->addAction(copy);
    BindFn(copy, &QAction::triggered, this, [this]() { copySelection(); });

    // activated fires only on the user's choice, not when code changes the index or the item
    // texts.
    BindFn(cbbTraceObject, &QComboBox::activated, this, [this]() { applyFilter(); });
    BindFn(edtTraceFilter, &QLineEdit::textChanged, this, [this]() { applyFilter(); });
    BindFn(btnTraceRecord, &QPushButton::toggled, this, [this](bool on) { model_->setRecording(on); });
    BindFn(btnTraceCopy, &QPushButton::clicked, this, [this]() { copySelection(); });
    BindFn(btnTraceSave, &QPushButton::clicked, this, [this]() { saveAs(); });
    BindFn(btnTraceClear, &QPushButton::clicked, this, [this]() { model_->clear(); });
    BindFn(model_, &TSdkTraceModel::droppedChanged, this, [this]() { showDropped(); });
    BindFn(&shell_.Notifier(), &ShellNotifier::languageApplied, this, [this]() { applyLanguage(); });
    // Called once here so the dock starts with the current pack's texts instead of the placeholder
    // title.
    applyLanguage();
}

void TSdkTraceDock::applyLanguage()
{
    auto text = [this](const char *key) { return shell_.LangMsg(QString::fromLatin1(key)); };
    setWindowTitle(text("CaptionSdkTrace"));
    cbbTraceObject->setItemText(0, text("MsgTraceAllObjects"));
    edtTraceFilter->setPlaceholderText(text("MsgTraceFilter"));
    btnTraceRecord->setText(text("MsgTraceRecord"));
    btnTraceCopy->setText(text("MsgTraceCopy"));
    btnTraceSave->setText(text("MsgTraceSave"));
    btnTraceClear->setText(text("MsgTraceClear"));
    // The model holds the header texts, so the view and SaveText's header line agree.
    model_->setHeaders({text("MsgTraceTime"), text("MsgTraceObject"), text("MsgTraceMember"), text("MsgTraceArguments"),
                        text("MsgTraceResult")});
    showDropped();
}

void TSdkTraceDock::applyFilter()
{
    model_->setFilter(cbbTraceObject->currentData().toString(), edtTraceFilter->text().trimmed());
}

void TSdkTraceDock::showDropped()
{
    const qint64 n = model_->dropped();
    const QString text = shell_.LangMsg(QStringLiteral("MsgTraceDropped"));
    // With no dropped entries the label is hidden; a missing message leaves it shown but blank.
    lblTraceDropped->setText(n > 0 && !text.isEmpty() ? text.arg(n) : QString());
    lblTraceDropped->setVisible(n > 0);
}

QString TSdkTraceDock::SelectedText() const
{
    QList<int> rows;
    if (const QItemSelectionModel *selection = lvSdkTrace->selectionModel()) {
        for (const QItemSelectionRange &range : selection->selection()) {
            for (int r = range.top(); r <= range.bottom(); ++r)
                rows.append(r);
        }
    }
    // Ranges of an extended selection may overlap or come in any order, so their rows are sorted
    // and deduplicated into model order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // When nothing is selected, every row the filter shows is copied.
    if (rows.isEmpty()) {
        for (int r = 0; r < model_->rowCount(); ++r)
            rows.append(r);
    }
    // Each row ends with a newline, the last one included.
    QString out;
    for (int r : std::as_const(rows))
        out += model_->rowText(r) + u'\n';
    return out;
}

void TSdkTraceDock::copySelection()
{
    QApplication::clipboard()->setText(SelectedText());
}

bool TSdkTraceDock::SaveText(const QString &path)
{
    // Written whole or not at all: a failed save leaves no partial file.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (ok) {
        QStringList header;
        for (int c = 0; c < TSdkTraceModel::ColumnCount; ++c)
            header.append(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        QByteArray bytes = header.join(u'\t').toUtf8() + '\n';
        // The dropped count goes under the header, so a saved trace shows that it starts late.
        if (model_->dropped() > 0)
            bytes += shell_.LangMsg(QStringLiteral("MsgTraceDropped")).arg(model_->dropped()).toUtf8() + '\n';
        // Each write must take all its bytes. The first short write stops the loop and skips
        // commit, so the target stays as it was.
        ok = file.write(bytes) == bytes.size();
        for (int r = 0; ok && r < model_->rowCount(); ++r) {
            const QByteArray line = model_->rowText(r).toUtf8() + '\n';
            ok = file.write(line) == line.size();
        }
        ok = ok && file.commit();
    }
    if (!ok) {
        // errorString covers a failed open, write or commit alike.
        ShowMessage(shell_.LangMsg(QStringLiteral("MsgTraceSaveError")).arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

void TSdkTraceDock::saveAs()
{
    // The quoted parts of the format are literal text around the timestamp, so each save proposes
    // a fresh name.
    const QString proposed = ExePath + Now().toString(QStringLiteral("'SdkTrace' yyyy-MM-dd hh.mm.ss'.txt'"));
    const QString path = QFileDialog::getSaveFileName(this, windowTitle(), proposed, QStringLiteral("*.txt"));
    // An empty path means the dialog was cancelled, and nothing is written.
    if (!path.isEmpty())
        SaveText(path);
}
