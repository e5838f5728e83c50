/*
 * Works out which link buttons are lit on each strip and hands that to the strips. compute()
 * starts from the own buttons and adds group members of the same side; applyRow() copies a
 * finished row out, so a change of groups shows after both have run in that order. Presses go the
 * other way, into AllData, and leave the table as it was.
 */
#include "linkbuttontable.h"

#include "alldata.h"

#include <cstring>

int LinkButtonTable::buttonCount(int channel)
{
    return Channel::isInput(channel) ? Channel::InputCount : Channel::OutputCount;
}

int LinkButtonTable::ownButton(int channel)
{
    // The inverse of buttonChannel(): channel 6 is an output, so its own button is 6 - 4 = 2.
    return Channel::isInput(channel) ? channel : channel - Channel::FirstOutput;
}

int LinkButtonTable::buttonChannel(int channel, int num)
{
    return Channel::isInput(channel) ? num : num + Channel::FirstOutput;
}

bool LinkButtonTable::press(int channel, int num, bool state)
{
    if (!Channel::isRecord(channel) || num < 0 || num >= buttonCount(channel))
        return false;
    return AllData::linkButtonPressed(channel, buttonChannel(channel, num), state);
}

LinkButtonTable::LinkButtonTable()
{
    resetToOwnButtons();
}

void LinkButtonTable::resetToOwnButtons()
{
    std::memset(rows, 0, sizeof rows);
    for (int ch = 0; ch < Channel::Count; ++ch)
        rows[ch][ownButton(ch)] = 1;
}

void LinkButtonTable::compute()
{
    // Starting over darkens the buttons of members that have left a group.
    resetToOwnButtons();
    // Linked as the buttons' handler sees it; a strip lights only the members
    // of its own side.
    RecordsLock lock;
    for (int ch = 0; ch < Channel::Count; ++ch) {
        for (int member : AllData::linkGroupMembers(ch)) {
            const bool sameSide = Channel::isInput(ch) ? Channel::isInput(member) : Channel::isOutput(member);
            if (sameSide)
                rows[ch][ownButton(member)] = 1;
        }
    }
}

void LinkButtonTable::applyRow(ChannelStrip *strip, int channel) const
{
    for (int button = 0; button < buttonCount(channel); ++button) {
        const bool on = lit(channel, button);
        strip->setLinkButtonStyle(button, on ? QLatin1String(LitStyle) : QString());
        strip->setLinkState(button, on);
    }
}
