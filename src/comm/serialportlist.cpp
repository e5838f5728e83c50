/*
 * Picks the serial port names from the first source that applies: an installed provider, the
 * environment variable, then the system.
 */
#include "serialportlist.h"

#include <QSerialPortInfo>

#include <utility>

namespace SerialPortList {

namespace {
Provider &providerSlot()
{
    static Provider provider;
    return provider;
}
}

QStringList names()
{
    if (providerSlot())
        return providerSlot()();
    static const char *const variable = "VELTRANE_SERIAL_PORTS";
    // A variable set to nothing counts too: the split leaves no parts, and the system is not
    // asked.
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports.append(info.portName());
    return ports;
}

Provider setProvider(Provider provider)
{
    return std::exchange(providerSlot(), std::move(provider));
}

}
