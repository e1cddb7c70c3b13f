// Integer reading as operators type numbers into the activity pages.
#include "activities/TextConvert.h"

#include <QTest>

#include <climits>

class TestTextConvert : public QObject
{
    Q_OBJECT

private slots:
    void parseInteger_data();
    void parseInteger();
};

// Each row gives a typed text, whether ParseInteger accepts it and, if it does, the int it yields.
// Refused rows carry 0, which parseInteger never compares.
void TestTextConvert::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << " 12" << true << 12;
    QTest::newRow("trailing text") << "12 " << false << 0;
    QTest::newRow("lowest decimal") << "-2147483648" << true << INT_MIN;
    QTest::newRow("beyond 32 bits") << "2147483648" << false << 0;
    QTest::newRow("hex") << "0x1F" << true << 31;
    // Hex texts are read as a 32-bit pattern, so $FFFFFFFF, the all-ones pattern, yields -1
    // instead of being refused. $100000000 needs a 33rd bit and is refused.
    QTest::newRow("hex pattern wraps") << "$FFFFFFFF" << true << -1;
    QTest::newRow("negated hex") << "-$1" << true << -1;
    QTest::newRow("negated lowest pattern") << "-$80000000" << true << INT_MIN;
    QTest::newRow("hex beyond 32 bits") << "$100000000" << false << 0;
    QTest::newRow("not a number") << "abc" << false << 0;
}

void TestTextConvert::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<int> got = ParseInteger(text);
    // A refused text must come back empty, and only then is the expected value skipped.
    QCOMPARE(got.has_value(), valid);
    if (valid)
        QCOMPARE(*got, value);
}

QTEST_APPLESS_MAIN(TestTextConvert)
#include "tst_textconvert.moc"
