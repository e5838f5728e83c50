#pragma once

#include <QtGlobal>

// The numbers carried by MessageCtl::kind between the pages, the main window
// and the protocol core. Where a kind has a device command of its own,
// AllData::commandByte names it.
enum MessageKind : int {
    KindDeviceRecords = 0,      // notice: a device record message (FB) was applied
    KindGain = 2,               // gain, or generator level for target FD
    KindMute = 3,               // mute, or generator on/off for target FD
    KindReserved4 = 4,
    KindModuleState = 5,        // value = module sub of the F2 body
    KindRequest = 6,            // FF and the requested bytes
    KindRoute = 7,              // ch = input, ch2 = output
    KindDeqThreshold = 8,
    KindGeq = 10,               // encoder kind of D0
    KindDeq = 11,               // encoder kind of D1
    KindGeqCurveBand = 12,
    KindGeqBand = 13,
    KindGeqPass = 17,
    KindDeqBandReload = 18,
    KindDeqCurveBand = 19,
    KindDeqGain = 20,
    KindDeqQ = 21,
    KindDeqFreq = 22,
    KindDeqType = 23,
    KindDeqBypass = 24,
    KindDeqMode = 25,
    KindDeqRatio = 26,
    KindDeqAttack = 27,
    KindDeqRelease = 28,
    KindPeqPass = 29,
    KindPeqCurveBand = 30,      // also the encoder kind of 04
    KindPeqGain = 31,
    KindPeqFreq = 32,
    KindPeqQ = 33,
    KindPeqType = 34,
    KindEqReceived = 35,
    KindPeqReset = 36,
    KindDeqReset = 37,
    KindGeqReset = 38,
    KindHpFreq = 39,
    KindLpFreq = 40,
    KindHpType = 41,
    KindLpType = 42,
    KindCompSwitch = 45,
    KindComp = 46,              // value = compressor parameter 2..7
    KindGateSwitch = 47,
    KindGate = 48,              // value = gate parameter 2..5
    KindDelay = 49,
    KindReserved50 = 50,
    KindReserved51 = 51,
    KindPhase = 52,
    KindParam09 = 53,
    KindGenerator = 54,         // encoder kind of FD
    KindGenType = 55,
    KindGenLevel = 56,
    KindGenRoute = 57,
    KindGenMute = 58,
    KindGenFreq = 59,
    KindGenSweepTime = 60,
    KindRecallCommand = 62,     // encoder kind of F3
    KindFullState = 64,
    KindConnectionState = 66,
    KindDeviceStatus = 67,
    KindStorePreset = 70,
    KindRecallPreset = 71,
    KindLevels = 72,
    KindChannelList = 73,
    KindIdentity = 74,
    KindReserved75 = 75,
    KindLinkGroups = 79,
    KindEqReset = 81,
    KindDeviceId = 82,
    KindFirParam = 83,          // value = FirParamId
    KindFirCoefs = 91,          // notice: coefficients received; module sub: upload
    KindExternalFir = 93,
    KindRouteReset = 94,
    KindDelayBypass = 95,
    KindReserved96 = 96,
};

// MessageCtl::value of a KindFirParam notice: which FIR parameter changed.
enum FirParamId : int {
    FirIdType = 84,
    FirIdOrder = 85,
    FirIdWindow = 86,
    FirIdFreq1 = 87,
    FirIdFreq2 = 88,
    FirIdAttenuation = 89,
    FirIdGraphOnly = 90,
};

// First byte of a command body, a device message or a module record.
enum DeviceCommand : quint8 {
    CmdGain = 0x01,
    CmdMute = 0x02,
    CmdReserved03 = 0x03,
    CmdEq = 0x04,
    CmdComp = 0x05,
    CmdGate = 0x06,
    CmdDelay = 0x07,
    CmdPhase = 0x08,
    CmdParam09 = 0x09,
    CmdReserved0B = 0x0B,
    CmdReserved20 = 0x20,
    CmdRoute = 0x21,
    CmdGeq = 0xD0,
    CmdDeq = 0xD1,
    CmdDelayBypass = 0xD3,
    CmdFir = 0xD4,
    CmdFirCoefs = 0xD5,         // state image only
    CmdStorePreset = 0xDA,
    CmdDeviceId = 0xDC,
    CmdImage = 0xE1,            // first byte of a state image
    CmdConnection = 0xF0,       // as a record: the current preset
    CmdStatus = 0xF1,
    CmdModuleState = 0xF2,
    CmdRecall = 0xF3,
    CmdEqReset = 0xF4,
    CmdLevels = 0xF5,
    CmdChannelList = 0xF6,
    CmdIdentity = 0xF7,
    CmdReservedF8 = 0xF8,
    CmdLinkGroup = 0xF9,
    CmdHeartbeat = 0xFA,
    CmdDeviceRecords = 0xFB,
    CmdGenerator = 0xFD,
    CmdRequest = 0xFF,
};
