#include "consolepage.h"

#include <QWidget>

void ConsolePage::onMessageHandle(QString send, MessageCtl msg)
{
    Q_UNUSED(send)
    Q_UNUSED(msg)
}

void ConsolePage::showChannel(TypeNumCH ch)
{
    Q_UNUSED(ch)
    refreshView();
}

TypeNumCH ConsolePage::shownChannel() const
{
    return TypeNumCH(TypeNumCH::NoChannel, 0);
}

void ConsolePage::refreshLinkButtons()
{
}

void ConsolePage::showLevels()
{
}

void ConsolePage::clearLevels()
{
}

void ConsolePage::setDeviceVariant(char variant)
{
    Q_UNUSED(variant)
}

namespace ConsolePages {

bool connectNotices(ConsolePage *page, QObject *receiver, const char *slot)
{
    QWidget *sender = page->pageWidget();
    if (sender->metaObject()->indexOfSignal("sigDataChange(QString,MessageCtl)") < 0)
        return true;
    // A page may be put into a table more than once (a test's recorder takes
    // its place); its notices still arrive once.
    QObject::disconnect(sender, SIGNAL(sigDataChange(QString, MessageCtl)), receiver, slot);
    return bool(QObject::connect(sender, SIGNAL(sigDataChange(QString, MessageCtl)), receiver, slot));
}

} // namespace ConsolePages
