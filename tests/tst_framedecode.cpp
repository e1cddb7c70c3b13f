// The data monitor decodes frames: a selected line of either list shows the
// message it belongs to (class, member, every value with its type; an
// event's name), gathered from the neighbouring lines when it spans frames,
// decoded by the SDK's own decoder; a line that does not decode says why.
#include "support/AppFixture.h"

#include "app/LogListView.h"
#include "base/TConnectBasePage.h"
#include "sdk/SdkClasses.h"
#include "sdk/Wire.h"
#include "windows/TFrameDecodePane.h"
#include "windows/uFDataMonitor.h"

#include <QPushButton>

namespace wire = sdk::wire;

namespace {

QList<QByteArray> framesOf(const wire::Message &m)
{
    return wire::encodeFrames(wire::encodePayload(m), m.baseId);
}

wire::Message keyStatus()
{
    wire::Message m;
    m.kind = wire::Kind::Event;
    m.baseId = 1;
    m.classId = sdk::Vote::kClassId;
    m.memberId = sdk::Vote::M_OnKeyStatus;
    m.values = {sdk::Value(QStringLiteral("1")), sdk::Value(5), sdk::Value(QStringLiteral("A"))};
    return m;
}

// Vote.Start as the link sends it: the object's properties, no arguments.
wire::Message voteStart()
{
    wire::Message m;
    m.kind = wire::Kind::Call;
    m.classId = sdk::Vote::kClassId;
    m.memberId = sdk::Vote::M_Start;
    m.values = frmMain->Vote->propertyValues();
    return m;
}

// Clicks line `row` (0: the newest) of a data monitor list.
QString clickLine(LogListView *list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QWidget *window = list->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      list->viewport()->mapTo(window, QPoint(30, list->visualRect(index).center().y())));
    return frmDataMonitor->mmoDecodedFrame->toPlainText();
}

void received(const QByteArray &bytes)
{
    emit frmMain->baseConnection->OnInputData(bytes);
}

} // namespace

class TestFrameDecode : public QObject {
    Q_OBJECT
private slots:
    void init();
    void knownEvent();
    void messageOverSeveralFrames();
    void whyALineDoesNotDecode_data();
    void whyALineDoesNotDecode();
    void linkTrafficDecodes();

private:
    std::unique_ptr<AppFixture> app_;
};

void TestFrameDecode::init()
{
    app_.reset();
    app_ = std::make_unique<AppFixture>("[Main]\nItemID=1\n"); // advanced mode: the monitor is on
    app_->create();
    app_->settle();
    QVERIFY(frmDataMonitor->isVisible());
    AppFixture::click(frmMain->btnClear);
}

void TestFrameDecode::knownEvent()
{
    received(framesOf(keyStatus()).first());
    QCOMPARE(clickLine(frmDataMonitor->lbInputData, 0),
             QStringLiteral("事件：Vote.OnKeyStatus\n"
                            "基站 1，第 1/1 帧，消息 25 字节\n"
                            "  BaseTag (QString) = \"1\"\n"
                            "  KeyID (int) = 5\n"
                            "  KeyValue (QString) = \"A\""));
    // The words follow the language.
    AppFixture::choose(frmMain->cbbSelectLanguage, 1);
    QVERIFY(frmDataMonitor->mmoDecodedFrame->toPlainText().startsWith(
        QStringLiteral("Event: Vote.OnKeyStatus\nbase 1, frame 1 of 1, message 25 bytes\n")));
}

void TestFrameDecode::messageOverSeveralFrames()
{
    const QList<QByteArray> frames = framesOf(voteStart());
    QVERIFY(frames.size() >= 3);
    for (const QByteArray &f : frames)
        emit frmMain->baseConnection->OnOutputData(f);
    // Line 1 is the message's last frame but one (the newest line is its last).
    const QStringList lines = clickLine(frmDataMonitor->lbOutputData, 1).split(u'\n');
    const int props = int(frmMain->Vote->propertyValues().size());
    QCOMPARE(lines.size(), 3 + props);
    QCOMPARE(lines[0], QStringLiteral("调用：Vote.Start"));
    QCOMPARE(lines[1], QStringLiteral("基站 0，第 %1/%2 帧，消息 %3 字节")
                           .arg(frames.size() - 1)
                           .arg(frames.size())
                           .arg(wire::encodePayload(voteStart()).size()));
    QCOMPARE(lines[2], QStringLiteral("属性："));
    QVERIFY(lines.contains(QStringLiteral("  Mode (int) = 0")));
    QVERIFY(lines.contains(QStringLiteral("  Title (QString) = \"\"")));
    // The first line of it says the same.
    QCOMPARE(clickLine(frmDataMonitor->lbOutputData, frames.size() - 1).split(u'\n')[0], QStringLiteral("调用：Vote.Start"));
}

void TestFrameDecode::whyALineDoesNotDecode_data()
{
    QTest::addColumn<QList<QByteArray>>("lines"); // received in this order
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("why");
    const QByteArray one = framesOf(keyStatus()).first();
    QByteArray badCheck = one;
    badCheck[badCheck.size() - 1] = char(badCheck.at(badCheck.size() - 1) ^ 0x5A);
    const QList<QByteArray> call = wire::encodeFrames(wire::encodePayload([] {
        wire::Message m = keyStatus();
        m.values[2] = sdk::Value(QString(80, u'x')); // three frames
        return m;
    }()), 1);
    QTest::newRow("check byte") << QList<QByteArray>{badCheck} << 0 << "校验字节不符";
    QTest::newRow("no sync byte") << QList<QByteArray>{QByteArray("\x00\x01\x02", 3)} << 0 << "首字节不是同步字节 A5";
    QTest::newRow("extra byte") << QList<QByteArray>{one + '\x00'} << 0 << "字节数多于帧头和长度字节所示";
    QTest::newRow("cut short") << QList<QByteArray>{one.left(10)} << 0 << "字节数少于帧头和长度字节所示";
    QTest::newRow("empty") << QList<QByteArray>{QByteArray()} << 0 << "该行没有字节";
    QTest::newRow("first frame gone") << call.mid(1) << 0 << "该消息的第一帧已不在列表中";
    QTest::newRow("rest not here") << call.mid(0, 2) << 1 << "该消息的其余帧尚未到达或不在列表中";
    QTest::newRow("another message between") << QList<QByteArray>{call[0], one, call[1], call[2]} << 0
                                             << "该消息的第一帧已不在列表中";
    QTest::newRow("unknown kind") << wire::encodeFrames(QByteArray("\x09\x01\x00\x00\x02\x00\x00\x00", 8), 1) << 0
                                  << "未知的消息类别";
    QTest::newRow("value cut short") << wire::encodeFrames(QByteArray("\x02\x01\x00\x00\x00\x00\x01\x00\x00\x05\x00", 11), 1)
                                     << 0 << "第 1 个值被截断或类型未知";
    QTest::newRow("bytes after the values") << wire::encodeFrames(wire::encodePayload(keyStatus()) + 'x', 1) << 0
                                            << "最后一个值之后还有多余字节";
}

void TestFrameDecode::whyALineDoesNotDecode()
{
    QFETCH(QList<QByteArray>, lines);
    QFETCH(int, row);
    QFETCH(QString, why);
    for (const QByteArray &l : lines)
        received(l);
    QCOMPARE(clickLine(frmDataMonitor->lbInputData, row), QStringLiteral("无法解码：") + why);
}

void TestFrameDecode::linkTrafficDecodes()
{
    // What the link itself sent and received at the connection: the hello
    // going out, the base station's answer coming in.
    frmMain->pgcMain->setCurrentWidget(frmMain->tsConnectBase);
    AppFixture::click(frmMain->connectPage->btnConnectBase);
    app_->settle();
    auto decodeAll = [](const LogListModel *m) {
        QStringList firstLines;
        for (int r = 0; r < m->count(); ++r)
            firstLines.append(DescribeFrameLine(*m, r, [](const char *key) { return frmMain->LangMsg(QString::fromLatin1(key)); })
                                  .section(u'\n', 0, 0));
        return firstLines;
    };
    QVERIFY(decodeAll(frmDataMonitor->inputModel()).contains(QStringLiteral("链路控制：Online")));
    QVERIFY(decodeAll(frmDataMonitor->outputModel()).contains(QStringLiteral("链路控制：Hello")));
}

QTEST_MAIN(TestFrameDecode)
#include "tst_framedecode.moc"
