/*
 * Builds the comma-separated name=value text of keypad state and hardware reports. A known input
 * or charge status number gets a readable word straight after it, and voltages are formatted
 * through sdk::formatFloatLocale.
 */
#include "windows/HardwareReports.h"

#include "sdk/FloatText.h"

QString InputStatusWord(int InputStatus)
{
    switch (InputStatus) {
    case 0: return QStringLiteral(" Not Press From Begin");
    case 1: return QStringLiteral(" Not Submit");
    case 2: return QStringLiteral(" Has Submit");
    case -1: return QStringLiteral(" Offline");
    // Any other code, such as 3 or -2, adds nothing, so the field shows only the number.
    default: return QString();
    }
}

QString ChargeStatusWord(int ChargeStatus)
{
    switch (ChargeStatus) {
    case 0: return QStringLiteral(" Not Charge");
    case 1: return QStringLiteral(" Charging");
    default: return QString();
    }
}

// Example: InputStatus 1 and ChargeStatus 0 give ",InputStatus=1 Not Submit,ChargeStatus=0 Not
// Charge". Each word starts with a space so it sits right after the digits.
QString KeyStateFields(const QString &BaseTag, const QString &who, int InputStatus, int ChargeStatus,
                       double BatteryVoltage, int RfIntensity, bool withInputWord)
{
    // `who` follows a bare comma, so it must bring its own name=value form. Only the input word
    // can be left out; the charge word is looked up every time.
    return QStringLiteral("BaseTag=") + BaseTag + QLatin1Char(',') + who + QStringLiteral(",InputStatus=")
           + QString::number(InputStatus) + (withInputWord ? InputStatusWord(InputStatus) : QString())
           + QStringLiteral(",ChargeStatus=") + QString::number(ChargeStatus) + ChargeStatusWord(ChargeStatus)
           + QStringLiteral(",BatteryVoltage=") + sdk::formatFloatLocale(BatteryVoltage)
           + QStringLiteral(",RfIntensity=") + QString::number(RfIntensity);
}

QString KeyHardwareFields(const QString &BaseTag, const QString &KeySN, int KeyModel, const QString &KeyHVer,
                          const QString &KeySVer, double BatteryVoltage, int RfIntensity)
{
    return QStringLiteral("BaseTag=") + BaseTag + QStringLiteral(",KeySN=") + KeySN + QStringLiteral(",KeyModel=")
           + QString::number(KeyModel) + QStringLiteral(",KeyHVer=") + KeyHVer + QStringLiteral(",KeySVer=") + KeySVer
           + QStringLiteral(",BatteryVoltage=") + sdk::formatFloatLocale(BatteryVoltage)
           + QStringLiteral(",RfIntensity=") + QString::number(RfIntensity);
}
