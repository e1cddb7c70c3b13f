#pragma once
// Pieces of the keypad-hardware report lines shared by the hardware-monitor
// and hardware-test pages.

#include <QString>

// " Not Press From Begin" (0), " Not Submit" (1), " Has Submit" (2), " Offline" (-1), else empty.
QString InputStatusWord(int InputStatus);
// " Not Charge" (0), " Charging" (1), else empty.
QString ChargeStatusWord(int ChargeStatus);

// "BaseTag=" BaseTag + who ("KeyID=5" or "KeySN=...") + ",InputStatus=" n [word]
// + ",ChargeStatus=" n [word] + ",BatteryVoltage=" v + ",RfIntensity=" n.
// withInputWord false leaves the input word out.
QString KeyStateFields(const QString &BaseTag, const QString &who, int InputStatus, int ChargeStatus,
                       double BatteryVoltage, int RfIntensity, bool withInputWord = true);

// "BaseTag=" ... ",KeySN=" ... ",KeyModel=" ... ",KeyHVer=" ... ",KeySVer=" ...
// ",BatteryVoltage=" ... ",RfIntensity=" ...
QString KeyHardwareFields(const QString &BaseTag, const QString &KeySN, int KeyModel, const QString &KeyHVer,
                          const QString &KeySVer, double BatteryVoltage, int RfIntensity);
