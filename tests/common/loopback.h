#pragma once

#include <QString>

// The loopback addresses of the test programs. Programs run side by side
// (ctest -j), so each one that opens a socket or names a device address has
// addresses of its own here; take a free one for a new program.
namespace Loopback {

inline QString address(int n)
{
    return QStringLiteral("127.0.0.%1").arg(n);
}

// Transports and the worker, against stand-in peers.
inline const QString SocketDevice = address(2);
inline const QString SocketStranger = address(5);
inline const QString WorkerDevice = address(3);
inline const QString WorkerStranger = address(6);
inline const QString WorkerOtherDevice = address(7);
inline const QString TraceCategories = address(8);
inline const QString Singletons = address(4);
inline const QString BenchComm = address(20);

// The emulator's own tests.
inline const QString EmulatorAnswers = address(21);
inline const QString EmulatorCommands = address(22);
inline const QString EmulatorFaults = address(23);
inline const QString EmulatorProgram = address(24);

// The core, main window and start-up.
inline const QString CoreEndToEnd = address(42);
inline const QString CBridgeDevice = address(43);
inline const QString DeviceMessages = address(58);
inline const QString DeviceMessagesEarlier = address(59);
inline const QString ControlCore = address(60);
inline const QString DeviceSession = address(61);
inline const QString ConnectionManager = address(62);
inline const QString MainWindowIp = address(64);
inline const QString MainWindowSetting = address(65);
inline const QString MainWindowLink = address(66);
inline const QString CBridgeSettings = address(67);
inline const QString CBridgeEmptyLanguage = address(68);
inline const QString MessageRouting = address(76);
inline const QString Connection = address(91);
inline const QString ConnectionLink = address(92);
inline const QString ProjectFiles = address(93);
inline const QString WriteFailuresProgram = address(94);

// Pages against the emulator.
inline const QString GainLive = address(71);
inline const QString CompGateLive = address(117);
inline const QString DialogsLive = address(74);
inline const QString DelayLive = address(125);
inline const QString MatrixLive = address(126);
inline const QString FirLive = address(119);
inline const QString EqLive = address(131);

// The whole console.
inline const QString EndToEnd = address(81);
inline const QString PresetsEndToEnd = address(123);
inline const QString LockEndToEnd = address(124);
inline const QString SerialEndToEnd = address(82);
// A second device beside EndToEnd's, for switching between the two.
inline const QString EndToEndOther = address(83);
inline const QString BenchConsole = address(99);
inline const QString RunConsole = address(100);

} // namespace Loopback
