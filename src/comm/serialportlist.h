#pragma once

#include <QStringList>

#include <functional>

// The serial ports a connect attempt tries, in the order the system lists
// them. Tests install a provider; the run command can name the ports in the
// environment variable VELTRANE_SERIAL_PORTS (comma-separated, empty for
// none), e.g. to connect to the bundled emulator over UDP only.
namespace SerialPortList {

using Provider = std::function<QStringList()>;

QStringList names();

// Installs the provider that answers from now on; an empty one brings the
// system's list back. Returns the provider it replaces.
Provider setProvider(Provider provider);

}
