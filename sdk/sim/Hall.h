#pragma once
// The virtual hall: base stations and keypads as typed records, one model
// that every family of operations reads and writes. What pairing,
// renumbering, a remote power-off, a settings write or a download changes is
// what every later activity, report and read-back sees.

#include "sdk/Types.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace sdk::sim {

class DeviceSession;

// ---------------------------------------------------------------- configuration

// Size, seed and pace of a hall. Both ways in share it: System.ini
// [VirtualHall] for the in-process base stations, the options of
// tallyra-basestation for the server.
struct HallConfig {
    static constexpr quint32 kDefaultSeed = 0x7A11u;
    static constexpr int kMaxBases = 255;
    static constexpr int kMaxKeypads = 65535;

    QList<int> bases{1};
    QList<int> keypads; // default 1-40 (see defaults())
    quint32 seed = kDefaultSeed;
    double speed = 1.0;

    static HallConfig defaults();

    // Reads the four texts as System.ini holds them ("Bases=1,3-5",
    // "Keypads=1-40", "Seed=31249", "Speed=2"). An empty text keeps the
    // default; a text that is not a valid value keeps the default too and
    // adds one sentence to `problems` naming the key, the text and the rule.
    static HallConfig parse(const QString &bases, const QString &keypads, const QString &seed, const QString &speed,
                            QStringList *problems);
};

// ---------------------------------------------------------------- keypads

// Contents a keypad keeps from downloads, one of each kind.
enum class Content : quint8 {
    VoteRules,
    HomeworkQuestions,
    HomeworkAnswers,
    SelfExerciseQuestions,
    ExamQuestions,
    ExamAnswers,
    EvaluationRules,
    BatchEvaluationItems,
    BatchEvaluationRandomItems,
    BatchEvaluationRules,
    BatchVoteItems,
    BatchVoteRandomItems,
    BatchScoreItems,
    BatchScoreRandomItems,
    BatchScoreRules,
    AssessPersons,
    AssessRules,
    AssessScoreRules,
    AssessEvaluationRules,
    ElectionItems,
    ElectionRandomItems,
    ScoreRuleText,
    EvaluationRuleText,
    File,
    AvoidItems,
    WordStock,
    ShareholderInfo,
    Ballots,
};

// An examination as one keypad works through it: answer times are relative
// to the start; what counts is what was delivered before the answering ended.
struct ExamSheet {
    qint64 start = 0;   // virtual time of the Start
    qint64 stop = 0;    // when the answering ended (0: still running)
    bool handedIn = false;
    QList<qint64> at;   // when each answer was delivered, relative to start (-1: not yet / not shown)
    QStringList values; // every answer the keypad has given so far
    QString name;       // the examination's name
    int firstNumber = 1;

    QStringList answers() const; // one text per question, empty where not answered
};

struct HomeworkWork {
    QString name;
    QStringList answers;
};

struct Keypad {
    static constexpr qint64 kOffUntilSwitchedOn = std::numeric_limits<qint64>::max();

    int slot = 0;        // index in the hall, for life
    int number = 0;      // keypad number (KeyID): changes with pairing and renumbering
    qint64 serial = 0;   // twelve digits, for life
    int baseId = 0;      // base station it is paired to (0: none)
    int channel = 0;
    QString matchCode;   // pairing code of its base station
    qint64 offUntil = 0; // switched off until this virtual time

    // Hardware.
    int millivolts = 3000;
    bool charging = false;
    int signal = 70;     // 0..100

    // Settings.
    QString studentId;
    QString studentName;
    qint16 offTime = 10; // minutes
    qint8 matchMode = 1;
    qint8 showMode = 0;
    qint8 selfTestMode = 0;
    quint8 selfTestOn = 1;
    quint8 selfTestOff = 1;

    // Records and work.
    bool voteRecord = false;
    bool scoreRecord = false;
    int ballots = -1;    // weighted-election ballots downloaded for it (-1: none)
    QList<std::pair<Content, Value>> content;
    std::shared_ptr<ExamSheet> exam;
    QMap<int, HomeworkWork> homework; // by homework number

    // Attendance gates (hardware test).
    int passes = 0;
    qint64 lastPassAt = 0;

    // What it sent last, for the operator's view of the hall.
    QString lastAnswer;

    QString serialText() const { return QString::number(serial); }
    bool isOn(qint64 now) const { return offUntil <= now; }
    const Value *contentOf(Content kind) const;
    void keep(Content kind, const Value &value);
    Table table(Content kind) const;
    QStringList list(Content kind) const;
    int rows(Content kind) const; // rows of a table or entries of a list (0: none)
};

// The serial number a keypad numbered n is born with.
constexpr qint64 serialForNumber(int n) { return 100000000000LL + n; }

// ---------------------------------------------------------------- base stations

// Sub-activities of an object whose answers a newer start or a stop drops
// (the object's own activity is Lane::Activity).
enum class Lane : quint8 { Activity, Download, Ballots, Shareholder, CommTest, Match, ChannelEvaluate, Results, DeskTime, Capture };

// A desk name plate or a data collector, addressed by number like a keypad.
struct DeskPlate {
    int mode = 0;
    int mode1 = 0;
    QString lamps;       // configured lamps, "0"/"1" per lamp
    QString shown;       // lamps shown now
    QString board;       // channels of its lamp-control board
    int syncKey = 0;
    int counting = 0;    // 1 counting up, 2 counting down
    bool running = false;
    bool paused = false;
    qint64 startedAt = 0;
    qint64 leftMs = 0;
    QString score;
    QString leds;
};

struct Collector {
    QList<int> channels; // last readings (empty: not read since a reset)
};

struct BaseSettings {
    // Settings with one value.
    int keyLanguage = 0;
    int keyVibration = 0;
    int checkCodeFirst = 0;
    int keyIdHide = 0;
    int keySharesShow = 0;
    int enabledHomework = 0;
    int timedListenVoteAttrib = 0;
    int attSignalTimes = 3;
    int attSignalPower = 1;
    int keyNotPowerOff = 0;
    int attRemoveSameInSeconds = 0;
    // GetConfig / SetConfig.
    int configBaseId = 0; // 0: its bus number
    int channel = 0;      // 0: its default channel
    int keyIdMin = 1;
    int keyIdMax = 200;
    int rfPower = 0;
    // Basic features.
    int keyReportMode = 0;
    int keyOffTime = 10;
    int backLightMode = 0;
    int buzzerMode = 0;
    int commitMode = 0;
    // Additional configuration.
    int addMatchMode = 1;
    QString baseName;     // empty: "BASEnn"
    // Clock: the time of day last set and the virtual time it was set at.
    int timeOfDay = 8 * 3600;
    qint64 timeSetAt = 0;
    int att1 = 0;
    int att2 = 0;
    int autoAttn = 0;
    int autoReport = 0;
    int autoBeacon = 0;
    // Network and radio (empty texts: the defaults of this base station).
    QString ip;
    QString mac;
    QString mask;
    QString gateway;
    int relay = -1;
    int keyApplyRelay = -1;
    int multiCount = 4;
    int multiChannels[4] = {1, 3, 5, 7};
    int mobileBase = 0;
    int routerMode = 1;
    QString routerName;
    int routerAuth = 1;
    int routerEncry = 1;
    QString routerPwd;
    int testMode = 0;
    int testChannel = 0;
    int serverNetStatus = 1;
    // The voting machine behind the base station.
    QString evmRound;
    QMap<int, QString> evmBaseList;
    QMap<int, QString> evmMachineList;
    // Keypad whitelist.
    QStringList zoneKeySns;
};

// An activity a keypad can answer by hand: the properties of its Start.
struct RunningActivity {
    quint16 classId = 0;
    qint64 startedAt = 0;
    Values properties;
};

struct VirtualBase {
    int id = 1;
    DeviceSession *holder = nullptr; // the host session that has it attached
    BaseSettings settings;
    // Last properties and arguments of every operation, by "Class.Operation"
    // (what the base station heard; the families keep their state in the
    // typed records).
    QHash<QString, Values> lastCall;
    QHash<quint64, int> generations;
    QList<RunningActivity> running; // newest first
    QMap<int, DeskPlate> plates;
    QMap<int, Collector> collectors;
    // Switches the base station keeps.
    bool requestEnabled = false;
    bool monitorEnabled = false;
    int messageSendings = 0;
    int rushPresses = 0;      // buzz-in presses delivered since its Start
    int requests = 0;         // keypad requests since reporting was switched on
    QString shownResult;      // the last result display it sent to its keypads
    QString correctAnswer;    // the examination's correct answer it sent
    QString examName;

    int generation(quint16 classId, Lane lane = Lane::Activity, int index = 0) const;
    int bumpGeneration(quint16 classId, Lane lane = Lane::Activity, int index = 0);
    int channel() const;
    static int defaultChannel(int baseId);
    static QString serial(int baseId); // hardware serial, also its pairing code
};

// ---------------------------------------------------------------- the hall

class Hall {
public:
    Hall();

    // Rebuilds the hall: the base stations and keypads of `config`, keypads
    // shared out among the base stations in consecutive blocks (with 15 base
    // stations and 3,750 keypads, 250 each), all switched on.
    void build(const HallConfig &config);
    const HallConfig &config() const { return config_; }

    QList<int> baseIds() const;
    VirtualBase *base(int id);
    const std::map<int, VirtualBase> &bases() const { return bases_; }
    // Changes the set of base stations, keeping the keypads: keypads of a
    // base station that goes are shared out again.
    void setBaseIds(const QList<int> &ids);

    int keypadCount() const { return int(keypads_.size()); }
    Keypad &keypad(int slot) { return keypads_[size_t(slot)]; }
    const Keypad &keypad(int slot) const { return keypads_[size_t(slot)]; }
    std::vector<Keypad> &keypads() { return keypads_; }
    const std::vector<Keypad> &keypads() const { return keypads_; }

    // Keypads by their current number (renumbering can give two the same).
    QList<Keypad *> keypadsNumbered(int number);
    Keypad *keypadNumbered(int number); // the first of them, or nullptr
    // The keypad with this serial number (twelve digits, blanks around allowed).
    Keypad *keypadBySerial(QStringView serial);
    void renumber(Keypad &keypad, int number);

private:
    void rebuildIndex();

    HallConfig config_;
    std::map<int, VirtualBase> bases_;
    std::vector<Keypad> keypads_;
    QMultiHash<int, int> byNumber_;
    QHash<qint64, int> bySerial_;
};

} // namespace sdk::sim
