#pragma once

#include "channeladdress.h"
#include "channelstrip.h"

#include <QLatin1String>

// Which link buttons of the twelve strips of the gain and delay pages are
// lit: each strip's own button, and those of the members of its group on
// its side. Link button k of a strip stands for channel k on an input strip
// and channel k + 4 on an output strip.
class LinkButtonTable
{
public:
    static constexpr const char *LitStyle = "border:1px solid black;background-color: rgb(227, 142, 48);";

    static int buttonCount(int channel);
    // The button of the strip's own channel.
    static int ownButton(int channel);
    // The channel that link button `num` of a strip stands for.
    static int buttonChannel(int channel, int num);

    // A press of link button `num` on the strip of `channel`, whose new link
    // state is `state`: joins the button's channel to the strip's group,
    // forms a group of the two led by the lower, or takes it out of the
    // group. False when nothing changed (a button that names no channel, or
    // a release while the strip's channel is in no group).
    static bool press(int channel, int num, bool state);

    // Every row holds only its own button.
    LinkButtonTable();
    // Lights the groups as the link bytes name them; a member of the other
    // side, or one that names no channel, lights nothing.
    void compute();
    bool lit(int channel, int button) const { return rows[channel][button] != 0; }

    // Styles every link button lit or dark and gives the strips their link states.
    template<typename Strip>
    void apply(Strip *const (&strips)[Channel::Count]) const
    {
        for (int ch = 0; ch < Channel::Count; ++ch)
            applyRow(strips[ch], ch);
    }
    // The own buttons cannot be pressed: no channel links to itself.
    template<typename Strip>
    static void disableOwnButtons(Strip *const (&strips)[Channel::Count])
    {
        for (int ch = 0; ch < Channel::Count; ++ch)
            strips[ch]->setLinkButtonEnabled(ownButton(ch), false);
    }

private:
    void resetToOwnButtons();
    void applyRow(ChannelStrip *strip, int channel) const;

    quint8 rows[Channel::Count][Channel::OutputCount] = {};
};
