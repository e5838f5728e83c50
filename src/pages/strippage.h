#pragma once

#include "channelstrip.h"
#include "linkbuttontable.h"

#include <QScopedValueRollback>

// What the gain and delay pages share around their twelve channel strips:
// the device variant, the update flag and the link buttons. A mix-in beside
// QWidget and ConsolePage; its functions are used where Strip is complete.
template<typename Strip>
class StripPage
{
protected:
    // The device identified itself as 'H', 'F', or a model of another
    // letter (0, all strips stay as they are).
    void takeVariant(char deviceVariant)
    {
        identified = true;
        variant = deviceVariant;
        if (strips[0])
            ChannelStrip::showForVariant(strips, variant);
    }
    bool knownVariant() const { return variant == 'H' || variant == 'F'; }

    // Lights every strip's link buttons from the link groups.
    void showLinkGroups()
    {
        linkTable.compute();
        linkTable.apply(strips);
    }
    void redrawLinkButtons()
    {
        const QScopedValueRollback<bool> quiet(updating, true);
        showLinkGroups();
    }
    // A link button press on the strip of `channel`; true when the groups
    // changed and the page sends its link notice.
    bool pressLink(int channel, int num, bool state)
    {
        const bool changed = LinkButtonTable::press(channel, num, state);
        showLinkGroups();
        return changed;
    }

    Strip *strips[Channel::Count] = {};
    LinkButtonTable linkTable;
    // Raised while the page writes into its own strips, whose faders may
    // report the page's own moves as user moves: those reports are ignored.
    bool updating = false;
    // Set once a device has identified itself; until then the faders and
    // value fields stay silent.
    bool identified = false;
    char variant = 0;
};
