#include "activities/uFKeypadResponse.h"

// The window is being built; until then it keeps empty lists.
struct TfrmKeypadResponse::Lists {
    QStringList keys;
    QStringList votes;
};

TfrmKeypadResponse::TfrmKeypadResponse(QWidget *parent) : QWidget(parent, Qt::Window), lists_(new Lists)
{
    setObjectName(QStringLiteral("frmKeypadResponse"));
    setWindowTitle(QStringLiteral("frmKeypadResponse"));
    resize(800, 600);
}

TfrmKeypadResponse::~TfrmKeypadResponse() { delete lists_; }
void TfrmKeypadResponse::ClearValueList() { lists_->keys.clear(); lists_->votes.clear(); }
void TfrmKeypadResponse::FormatStringGrid(TSDKAppType) {}
void TfrmKeypadResponse::SetKeyValue(int, const QString &, double) {}
void TfrmKeypadResponse::AddVoteValue(int, const QString &) {}
void TfrmKeypadResponse::CountSignNum() {}
void TfrmKeypadResponse::SetBatchValue(int, int, const QString &) {}
void TfrmKeypadResponse::AddKeyValue(int, int, const QString &) {}
void TfrmKeypadResponse::speSelectKeyChange() {}
void TfrmKeypadResponse::SetMultipleValue(int) {}
void TfrmKeypadResponse::btnClearResponesClick() {}
void TfrmKeypadResponse::SetLanguage() {}
QStringList TfrmKeypadResponse::KeyList() const { return lists_->keys; }
QStringList TfrmKeypadResponse::VoteList() const { return lists_->votes; }
