/*
 * Checks with QTest that sdk::formatFloat and sdk::formatFloatLocale turn doubles into text.
 * format_data builds a table of rows, each with a value, a decimal-point character and the
 * expected string, and QTest runs format once per row. systemLocale checks the locale-driven
 * variant against a German system locale, which main sets in the environment before the Qt
 * application object exists.
 */
#include "sdk/FloatText.h"

#include <QLocale>
#include <QTest>

#include <cfloat>
#include <limits>

using sdk::formatFloat;
using sdk::formatFloatLocale;

class TestFloatText : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void systemLocale();
};

void TestFloatText::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QChar>("point");
    QTest::addColumn<QString>("expected");

    const QChar dot(u'.');
    const QChar comma(u',');
    const double inf = std::numeric_limits<double>::infinity();

    // Plain decimal form
    QTest::newRow("whole") << 3.0 << dot << "3";
    QTest::newRow("hundred") << 100.0 << dot << "100";
    QTest::newRow("half") << 2.5 << dot << "2.5";
    QTest::newRow("fraction") << 0.734 << dot << "0.734";
    QTest::newRow("negative") << -1.5 << dot << "-1.5";
    QTest::newRow("mixed") << -123456.789 << dot << "-123456.789";
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << dot << "0.3";
    QTest::newRow("third") << 1 / 3.0 << dot << "0.333333333333333";
    QTest::newRow("two thirds rounds up") << 2 / 3.0 << dot << "0.666666666666667";
    QTest::newRow("smallest plain") << 0.00001 << dot << "0.00001";
    QTest::newRow("small plain") << 0.000015 << dot << "0.000015";
    QTest::newRow("15 integer digits") << 123456789012345.0 << dot << "123456789012345";
    QTest::newRow("1E14") << 1e14 << dot << "100000000000000";
    // The value has 16 significant digits. Rounding to 15 carries up to 1E14, which is still below
    // 1E15, so the plain form stays.
    QTest::newRow("16 digits rounded") << 99999999999999.99 << dot << "100000000000000";
    // Rounding happens before the form is chosen. The value rounds to 1E-5, which is the smallest
    // magnitude the rows expect in plain form.
    QTest::newRow("rounds up to 0.00001") << 9.999999999999999e-6 << dot << "0.00001";

    // Scientific form
    QTest::newRow("1E-6") << 0.000001 << dot << "1E-6";
    // Just under 1E-5, so the scientific form is used. The exponent is written with no plus sign
    // and no leading zeros.
    QTest::newRow("just below 0.00001") << 0.0000099999 << dot << "9.9999E-6";
    QTest::newRow("negative small") << -2.5e-7 << dot << "-2.5E-7";
    QTest::newRow("1E15") << 1e15 << dot << "1E15";
    // Rounding reaches 1E15, the magnitude where the large side switches to the scientific form.
    QTest::newRow("rounds up to 1E15") << 999999999999999.9 << dot << "1E15";
    QTest::newRow("1.5E20") << 1.5e20 << dot << "1.5E20";
    QTest::newRow("long mantissa") << 1234567890123456789.0 << dot << "1.23456789012346E18";
    QTest::newRow("1E100") << 1e100 << dot << "1E100";
    QTest::newRow("max") << DBL_MAX << dot << "1.79769313486232E308";
    QTest::newRow("denormal") << 5e-324 << dot << "4.94065645841247E-324";

    // Special values
    QTest::newRow("zero") << 0.0 << dot << "0";
    // Negative zero is expected without its sign, while -INF keeps its sign.
    QTest::newRow("negative zero") << -0.0 << dot << "0";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << dot << "NAN";
    QTest::newRow("inf") << inf << dot << "INF";
    QTest::newRow("-inf") << -inf << dot << "-INF";

    // Other decimal point
    QTest::newRow("comma") << 2.5 << comma << "2,5";
    // A whole number has no fractional part, so the decimal-point character never appears.
    QTest::newRow("comma whole") << 3.0 << comma << "3";
    QTest::newRow("comma small") << 0.00001 << comma << "0,00001";
    QTest::newRow("comma scientific") << 1.5e-7 << comma << "1,5E-7";
}

void TestFloatText::format()
{
    QFETCH(double, value);
    QFETCH(QChar, point);
    QFETCH(QString, expected);
    // Each QFETCH name and type must match a column added in format_data, or the row cannot be
    // fetched.
    QCOMPARE(formatFloat(value, point), expected);
}

void TestFloatText::systemLocale()
{
    // main() selects a German system locale, whose decimal point is a comma.
    QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    QCOMPARE(formatFloatLocale(2.5), QStringLiteral("2,5"));
    QCOMPARE(formatFloatLocale(-1.5e-7), QStringLiteral("-1,5E-7"));
    QCOMPARE(formatFloatLocale(42), QStringLiteral("42"));
    // Where the C library has that locale, it must not change the plain form.
    QCOMPARE(formatFloat(0.734), QStringLiteral("0.734"));
}

int main(int argc, char *argv[])
{
    // Set before Qt reads the environment, so that QLocale::system() uses it.
    qputenv("LC_ALL", "de_DE.UTF-8");
    QCoreApplication app(argc, argv);
    TestFloatText test;
    // Each private slot runs as a test function, and format runs once for every row of
    // format_data.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_floattext.moc"
