// The data monitor's column ruler: every marker stands over its byte's
// column at any font size, and the two lists and the ruler scroll together.
#include "support/AppFixture.h"

#include "app/LogListView.h"
#include "windows/uFDataMonitor.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>

namespace {

constexpr int kBytes = 35; // three header bytes, L, 31 data bytes

// A list line as the connection page writes it: the time, a blank, then
// each byte as two blanks and two hexadecimal digits.
QString frameLine()
{
    QString line = QStringLiteral("12:34:56.789 ");
    for (int i = 0; i < kBytes; ++i)
        line += QStringLiteral("  %1").arg((i * 7 + 0xA0) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

// Centre of byte `byte`'s two digits in `list`, in window coordinates.
int byteCentre(LogListView *list, const QString &line, int byte)
{
    const QFontMetrics fm = list->fontMetrics();
    const int start = 13 + 4 * byte + 2;
    return list->viewport()->mapTo(list->window(), QPoint(0, 0)).x() + list->textMargin()
           - list->horizontalScrollBar()->value() + fm.horizontalAdvance(line.left(start))
           + fm.horizontalAdvance(line.mid(start, 2)) / 2;
}

int markerCentre(int byte)
{
    return frmDataMonitor->lblNum->mapTo(frmDataMonitor, QPoint(0, 0)).x() + frmDataMonitor->RulerMarkerCentre(byte);
}

void checkAlignment(const QString &line)
{
    for (LogListView *list : {frmDataMonitor->lbInputData, frmDataMonitor->lbOutputData}) {
        for (int b = 0; b < kBytes; ++b) {
            const int diff = markerCentre(b) - byteCentre(list, line, b);
            QVERIFY2(std::abs(diff) <= 1, qPrintable(QStringLiteral("%1, byte %2: marker %3 px off")
                                                         .arg(list->objectName()).arg(b).arg(diff)));
        }
    }
}

} // namespace

class TestDataMonitor : public QObject {
    Q_OBJECT
private slots:
    void rulerMarksTheByteColumns_data();
    void rulerMarksTheByteColumns();
};

void TestDataMonitor::rulerMarksTheByteColumns_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::newRow("7 pt") << 7;
    QTest::newRow("10 pt") << 10;
    QTest::newRow("19 pt") << 19;
}

void TestDataMonitor::rulerMarksTheByteColumns()
{
    QFETCH(int, pointSize);
    AppFixture app;
    app.create();
    frmMain->chkMonitor->setChecked(true);
    QVERIFY(QTest::qWaitForWindowExposed(frmDataMonitor));
    QFont font = frmDataMonitor->lbInputData->font();
    font.setPointSize(pointSize);
    for (QWidget *w : {static_cast<QWidget *>(frmDataMonitor->lbInputData), static_cast<QWidget *>(frmDataMonitor->lbOutputData),
                       static_cast<QWidget *>(frmDataMonitor->lblNum)})
        w->setFont(font);
    frmDataMonitor->resize(420, frmDataMonitor->height()); // narrower than a line
    const QString line = frameLine();
    frmDataMonitor->AddLine(true, line);
    frmDataMonitor->AddLine(false, line.left(13 + 4 * 6)); // a short frame
    QTest::qWait(100); // the lists lay out on their timer
    QCOMPARE(frmDataMonitor->lblNum->text().split(' ', Qt::SkipEmptyParts).size(), kBytes);
    checkAlignment(line);
    if (QTest::currentTestFailed())
        return;

    // Scrolling either list scrolls the other and the ruler alike, over the
    // full width of the widest line.
    QScrollBar *in = frmDataMonitor->lbInputData->horizontalScrollBar();
    QScrollBar *out = frmDataMonitor->lbOutputData->horizontalScrollBar();
    QVERIFY(in->maximum() > 0);
    QCOMPARE(out->maximum(), in->maximum());
    out->setValue(out->maximum());
    QCOMPARE(in->value(), out->maximum());
    checkAlignment(line);
    in->setValue(in->maximum() / 3);
    QCOMPARE(out->value(), in->maximum() / 3);
    checkAlignment(line);
}

QTEST_MAIN(TestDataMonitor)
#include "tst_datamonitor.moc"
