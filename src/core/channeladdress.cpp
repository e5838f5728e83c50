/*
 * Maps a channel number to its (type, index) pair and back, one function the inverse of the other
 * for valid pairs; an index past its side is not caught, so (0, 5) gives 5, which converts back to
 * (1, 1).
 */
#include "channeladdress.h"

int typeIndexToChannel(quint8 type, quint8 num)
{
    switch (type) {
    case TypeNumCH::Input:
        return num;
    case TypeNumCH::Output:
        return num + Channel::FirstOutput;
    case TypeNumCH::DeviceWide:
        return Channel::DeviceWide;
    default:
        return Channel::None;
    }
}

void channelToTypeIndex(int channel, quint8 &type, quint8 &num)
{
    if (channel >= 0 && channel < Channel::InputCount) {
        type = TypeNumCH::Input;
        num = quint8(channel);
    } else if (Channel::isOutput(channel)) {
        type = TypeNumCH::Output;
        num = quint8(channel - Channel::FirstOutput);
    } else if (channel == Channel::DeviceWide) {
        type = TypeNumCH::DeviceWide;
        num = 0;
    } else {
        type = 0;
        num = 0;
    }
}
