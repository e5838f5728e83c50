#pragma once

#include "channeladdress.h"
#include "channeldata.h"
#include "filtertypes.h"
#include "framesplitstate.h"
#include "messagekinds.h"
#include "messagetypes.h"

#include <QByteArray>
#include <QList>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>

struct CarriedParts;

// The console's image of the device: the twelve channel records, the link
// groups and the device-wide values, with the functions that work on them.
// Never instantiated; everything is static and lives for the whole run.
//
// Thread safety: the GUI thread (pages, dialogs, main window) and the protocol
// core's thread (encoder, decoder, link copy, level reports) both use these
// tables. One recursive mutex, `AllData::recordsMutex`, guards all of them,
// the QString, QByteArray and QList values included: take it with a
// RecordsLock around every access, and around a whole read-modify-write
// (an edit handler writing several fields, the decode of one device message,
// the build of one command) so the other thread never sees half an update.
// A page writes under the lock, releases it and only then sends its notice,
// so the core always reads the new value. The functions of AllData that read
// or write the tables take the lock themselves; it is recursive so callers
// that already hold it may call them. Never block on another thread while
// holding it. `frameSeq` is atomic and needs no lock.
// Everything a state image carries: the channel records, the link groups and
// the device-wide values that device records set. The console's own image is
// `AllData::state`; the codec can also decode into or write from another
// instance (a scratch copy while a project file is checked, the emulator's
// model of the device).
struct DeviceState
{
    ChannelData channelTable[Channel::Count];
    QList<TypeNumCH> linkGroups[32];
    QString presetNames[32];
    quint8 recallPreset = 0;
    quint8 storePreset = 0;
    quint8 deviceId = 0;
    quint8 genType = 0;
    quint8 genMute = 0;              // 0 running, 127 stopped
    quint8 genLevel = 0;
    quint8 genSweepTime = 0;
    quint16 genFreq = 0;
    quint8 genOutputs[8] = {};

    DeviceState();                   // start values: every byte 0
};

class AllData
{
public:
    AllData() = delete;

    static QRecursiveMutex recordsMutex;

    // The console's image of the device. The names below are views into it.
    static DeviceState state;

    // --- records ---
    static ChannelData (&channelTable)[Channel::Count];
    static QList<TypeNumCH> (&linkGroups)[32];

    // --- device-wide values ---
    static QByteArray deviceModel;      // two identity bytes once a device answered
    static QString deviceIp;
    static SendType deviceLink;         // empty while no device is connected
    // True from a connect until a disconnect or a give-up: only then do the
    // device's messages count.
    static bool sessionOpen;
    static int language;                // 0 Chinese, 1 English
    static QString appTitle;
    static QString appVersion;
    static QString (&presetNames)[32];
    static quint8 &recallPreset;
    static quint8 &storePreset;
    static quint8 &deviceId;
    static quint8 &genType;
    static quint8 &genMute;             // 0 running, 127 stopped
    static quint8 &genLevel;
    static quint8 &genSweepTime;
    static quint16 &genFreq;
    static quint8 (&genOutputs)[8];
    static std::atomic<quint8> frameSeq;

    // The link to the device, read or cleared under the lock. Connected means
    // a device answered from a known address.
    static SendType currentLink();
    static bool connected();
    static void clearDeviceLink();

    // 'H' (4 x 8), 'F' (3 x 6), or 0 while no device has identified itself.
    static char deviceVariant();
    static int inputCount();            // 4 unless the device is an 'F'
    static int outputCount();           // 8 unless the device is an 'F'

    // Start values of every table, as at program start (all zero, model "M612").
    static void resetToStartValues();
    // The defaults the main window writes once before any page is built.
    static void initDefaultData(DeviceState &target = state);

    // --- link groups ---
    static int minValue(int a, int b);
    static void sortLinkGroup(QList<TypeNumCH> &group);
    static bool linkChannel(int channel, int key);
    static bool unlinkChannel(int channel, int key);
    // A link button of `channel` pressed for `target`: joins target to
    // channel's group, or takes it out of it (join false); with no group the
    // lower of the two leads a new one. False when nothing changed (taking
    // out while channel is in no group, or a join refused by linkChannel).
    // Channels outside the records change nothing.
    static bool linkButtonPressed(int channel, int target, bool join);
    // The key of the channel's group, or -1 when it is in none. A link byte of
    // 0, above 32, or naming a list that does not hold the channel, counts as
    // not linked.
    static int linkGroupKey(int channel);
    // Members of the channel's group as channel numbers (empty when not
    // linked): those on its side whose own link byte names the group;
    // members that name no channel record are left out.
    static QList<int> linkGroupMembers(int channel);
    // The members of the channel's group, or the channel alone when it is not
    // linked (what a copy onto it or a FIR write on it reaches).
    static QList<int> membersOrSelf(int channel);
    // A channel copy: source's record over target's and over every member of
    // target's group, each keeping its own link byte and live readings.
    // False, and nothing copied, unless both are channel records of one
    // side. The copy is kept until the core sends it (takeUnsentCopy):
    // those same rows take it again when the device replaces them meanwhile
    // (reapplyUnsentCopies), so what goes out is what was shown.
    static bool copyChannel(int source, int target);
    static void reapplyUnsentCopies();
    // The rows the oldest unsent copy onto `target` went over when it was
    // made, else target's group; the records are left as they are. That copy
    // and any older one are then forgotten.
    static QList<int> takeUnsentCopy(int target);
    static void forgetUnsentCopies();

    // --- value conversions ---
    static QString numericText(const QString &text);
    static int qToIndex(float q);
    static int clampFrequency(int hz);
    // A frequency the user typed, in whole hertz within 20..20000: a decimal
    // rounds to the nearest hertz; text that is no number reads as 0.
    static int typedFrequency(const QString &text);
    static QString ratioText(unsigned int r);
    static void appendInt32BE(const int *values, QByteArray *out, int count);
    // Reads at most the whole values `in` holds; returns how many it read.
    static int readInt32BE(const QByteArray &in, int *values, int count);

    // --- command encoder ---
    // The device command byte of a message kind (0 when it has none) and the
    // inverse; only the low 8 bits of a command count.
    static quint8 commandByte(int kind);
    static int kindOfCommand(quint8 command);
    // Whether a device message carries records (a full state, device records
    // or EQ records): they predate the frames the device had not yet taken.
    static bool carriesRecords(const QByteArray &message);
    // The command body of an encoder kind; parameters are -1 when absent.
    // Values are read from `source` now, so write the records first.
    static QByteArray buildCommand(int kind, int p1 = -1, int p2 = -1, int p3 = -1, int p4 = -1,
                                   int p5 = -1, const DeviceState &source = state);
    // A preset name as the store command carries it: cut to 255 UTF-8 bytes
    // at a character boundary. Whatever keeps a stored name keeps this one.
    static QString presetNameAsSent(const QString &name);

    // --- module records ---
    static QByteArray rangeHeader(int type, int x = -1, int y = -1);
    static QByteArray moduleBlock(int command, int type, int x = -1, int y = -1,
                                  const DeviceState &source = state);
    static QByteArray moduleRecord(int command, int type, int x = -1, int y = -1,
                                   const DeviceState &source = state);
    // E1 and the records of the whole state, in the fixed order.
    static QByteArray stateRecords(const DeviceState &source = state);

    // --- frames ---
    // Largest length field (body + sum) of any frame either side sends. The
    // biggest message is the device's full state: about 3.3 KB of records,
    // longer preset names and the external FIR coefficients (up to 600 per
    // output) on top, so it stays below 32 KB.
    static constexpr int MaxFrameLength = 32768;
    static constexpr int FrameHeaderSize = 6;
    // Advances frameSeq (1..201, then 1 again) in one atomic step; returns the new value.
    static quint8 nextFrameSeq();
    // AD 21 56 s, length, body, sum.
    static QByteArray commandFrame(quint8 seq, const QByteArray &body);
    // The body of a frame commandFrame built: behind the header, before the
    // sum byte; empty for a frame too short to hold one.
    static QByteArray commandBody(const QByteArray &frame);
    // FD 32 E2 s, then 00 00 for an empty payload, else length, payload, sum.
    static QByteArray replyFrame(quint8 seq, const QByteArray &payload = QByteArray());
    static void buildFrame(SendPack &out, int kind, int p1 = -1, int p2 = -1, int p3 = -1,
                           int p4 = -1, int p5 = -1);
    static void heartbeatFrame(SendPack &out, const QByteArray &body);
    // One splitting step over a connection's receive buffer and the state kept
    // beside it, at `nowMs` on the caller's clock; see frames.cpp. True when
    // bytes were taken and the caller should call again.
    static bool parseFrame(QByteArray &buffer, FrameSplitState &state, qint64 nowMs, QByteArray &ackKey,
                           QByteArray &message, QByteArray &reply);
    // The same over a buffer alone, searched from its front, with no cut-off.
    static bool parseFrame(QByteArray &buffer, QByteArray &ackKey, QByteArray &message, QByteArray &reply);

    // --- state records and state image ---
    static QByteArray nextRecord(QByteArray &data);
    // Both apply what they can, as the device's messages need; the result
    // tells whether every record had a known command byte and exactly the
    // bytes its layout needs for channels the tables hold (a project file
    // is checked by decoding it into a scratch state first). `carried`, when
    // given, gains the parts of target the records wrote.
    static bool applyRecords(QByteArray &data, DeviceState &target = state, CarriedParts *carried = nullptr);
    static bool applyRecord(QByteArray record, DeviceState &target = state);
    static QByteArray stateImage(const DeviceState &source = state);
    // 17 bytes: E1, the D4 record of one channel; empty for a channel with no row.
    static constexpr int FirHeaderSize = 17;
    static QByteArray firHeader(int channel);
    // Reads a firHeader back into the channel's FIR block and leaves its nine
    // parameter bytes in data. Refuses (false, nothing changed) data shorter
    // than 17 bytes or a channel with no row.
    static bool loadFirHeader(QByteArray &data, int channel);
    // Whether data is a ".fir" file the FIR page takes in: a firHeader of a
    // FirType and an order up to 1024. Bytes 0 to 7 and any after the 17th
    // are not looked at.
    static bool firHeaderFits(const QByteArray &data);

    // --- settings file ---
    static const QString iniFile;       // "./translations/user.ini"
    static bool readIni(const QString &file, const QString &key, QString &value);
    static bool writeIni(const QString &file, const QString &key, const QString &value);
};

// Holds AllData::recordsMutex for its scope. Each thread counts how deep it
// holds the lock, so code that must never run under it (a signal to the
// pages, a modal box, a wait on another thread) can say so.
class RecordsLock
{
public:
    RecordsLock() : m_locker(&AllData::recordsMutex) { ++depth(); }
    ~RecordsLock()
    {
        if (m_held)
            --depth();
    }
    RecordsLock(const RecordsLock &) = delete;
    RecordsLock &operator=(const RecordsLock &) = delete;

    void unlock()
    {
        m_locker.unlock();
        m_held = false;
        --depth();
    }
    void relock()
    {
        m_locker.relock();
        m_held = true;
        ++depth();
    }

    // True while the calling thread holds the records lock.
    static bool heldByThisThread() { return depth() > 0; }
    // Stops a debug build at once when the calling thread holds the lock;
    // `what` names what must not happen under it.
    static void assertNotHeld(const char *what)
    {
        Q_ASSERT_X(!heldByThisThread(), what, "the records lock is held");
        Q_UNUSED(what)
    }

private:
    static int &depth();

    QMutexLocker m_locker;
    bool m_held = true;
};
