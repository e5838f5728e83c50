#pragma once

#include <QtGlobal>

// One equaliser band block: room for 31 bands, `count` of them in use.
struct EqBlock
{
    static constexpr int MaxBands = 31;
    static constexpr int PeqBands = 15;
    static constexpr int DeqBands = 5;
    static constexpr int GeqBands = 31;
    // The parametric bands' frequencies at start and after an EQ reset.
    static constexpr qint32 PeqStartFreqs[PeqBands] = {
        40, 63, 100, 160, 250, 400, 620, 1000, 1600, 2500, 4000, 6300, 10000, 14000, 16000,
    };

    quint16 gain[MaxBands];   // 400 = 0 dB, steps of 0.1 dB
    quint8 q[MaxBands];       // Q times ten
    qint32 freq[MaxBands];    // Hz
    quint8 type[MaxBands];    // FilterType::BandType
    quint8 bypass[MaxBands];  // 1 = band bypassed
    qint32 count;
};

// FIR filter parameters of an output.
struct FirParam
{
    qint32 freq1;
    qint32 freq2;
    quint8 type;        // FirType
    qint8 dbFloor;      // floor of the response graph; never sent
    quint8 window;      // FirWindow
    quint8 attenuation; // stop-band attenuation in dB
    quint16 order;
};

// The fixed parameter record of one channel. Fields of the other side
// (routing on an output, FIR on an input, ...) exist but are unused.
struct ChannelData
{
    static constexpr int MaxFirCoefs = 600;
    // The coefficient counts the device sends and the FIR page imports.
    static constexpr int MinSetFirCoefs = 257;
    static constexpr int MaxSetFirCoefs = 513;

    quint8 gain;          // dB = value - 80
    quint8 mute;          // 127 muted, 0 sounding
    quint8 param09;
    quint8 phase;         // 127 inverted
    quint16 delay;        // 0.1 ms steps
    quint8 gateLevel;
    quint8 gateAttack;
    quint8 gateHold;
    quint8 gateRelease;
    quint8 gateSwitch;
    quint8 compLevel;
    quint8 compRatio;
    quint8 compAttack;
    quint8 compRelease;
    quint8 compSwitch;
    quint8 compThreshold;
    quint8 compMode;
    quint8 routeToOutput[8];
    quint8 delayBypass;   // 127 bypassed
    quint8 linkByte;      // 0 = not linked, else group key + 1
    quint8 deqThreshold[5];
    quint8 deqMode[5];
    quint8 deqRatio[5];
    quint8 deqAttack[5];
    quint8 deqRelease[5];
    quint16 deqLiveGain[5];
    qint32 hpFreq;
    qint32 lpFreq;
    quint8 hpType;
    quint8 lpType;
    quint8 peqBypass;     // 1 = in use, 0 = bypassed
    EqBlock peq;
    EqBlock deq;
    quint8 geqBypass;
    EqBlock geq;
    qint32 level;         // latest meter byte
    FirParam fir;
    quint16 firCoefCount;
    float firCoefs[MaxFirCoefs];
    // The device reported a count outside 257..513, which was stored without
    // its coefficients: firCoefs still hold an earlier set, not the device's.
    // Cleared when the device or a project file gives a whole set; a count of
    // 257..513 written with a new set makes it moot (Codec::firCoefsHeld).
    // A project file's block without coefficients leaves the same mark.
    bool firCoefsStale;
    // The console put coefficients of its own here (write, project, copy,
    // link, upload) since the latest coefficient request went out: the
    // answer to that request is older than them and is not taken. A set the
    // console does not know (Codec::firCoefsUnknown) is never its own: the
    // device is asked for it instead.
    bool firCoefsWritten;
    // A page or a project put that set here and the core has not queued its
    // upload yet: a request sent meanwhile is answered with the set it
    // replaces, so the request leaves firCoefsWritten as it is.
    bool firUploadPending;
};
