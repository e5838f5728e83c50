#pragma once

#include "messagetypes.h"

#include <QObject>

class QWidget;

// What the main window calls on every page and dialog it hosts or opens.
// Each of them is a QWidget that implements this beside it; a page that
// changes anything declares the signal sigDataChange(QString, MessageCtl),
// through which it reports every change it has written into the records. None of these calls sends a
// notice back.
class ConsolePage
{
public:
    virtual ~ConsolePage() = default;

    // The page itself: the window connects its sigDataChange and sees
    // whether it is shown.
    virtual QWidget *pageWidget() = 0;

    // A notice the window routes to this page, tag and notice unchanged.
    virtual void onMessageHandle(QString send, MessageCtl msg);
    // Reloads the controls from the records for the channel shown.
    virtual void refreshView() = 0;
    // Pages that show one channel at a time: show this one and reload.
    virtual void showChannel(TypeNumCH ch);
    // The channel shown; the no-channel pair where a page has none.
    virtual TypeNumCH shownChannel() const;
    // Redraws the link buttons from the link groups.
    virtual void refreshLinkButtons();
    // A level report arrived (the meters and the live DEQ curve follow it).
    virtual void showLevels();
    // The device went away: meters and live curves drop to rest.
    virtual void clearLevels();
    // The device identified itself as 'H' (4 x 8) or 'F' (3 x 6): input D
    // and outputs 7 and 8 are shown or hidden. Any other value changes
    // nothing.
    virtual void setDeviceVariant(char variant);
};

#define ConsolePage_iid "org.veltrane.console.ConsolePage/1"
Q_DECLARE_INTERFACE(ConsolePage, ConsolePage_iid)

namespace ConsolePages {

// Connects the page's sigDataChange(QString, MessageCtl), where it declares
// one, to the receiver's slot of the same arguments; false when a declared
// signal could not be connected.
bool connectNotices(ConsolePage *page, QObject *receiver, const char *slot);

} // namespace ConsolePages
