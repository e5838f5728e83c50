#pragma once

#include "alldata.h"

#include <QString>

// The notice alone, for a change that wrote nothing (or wrote earlier).
template <typename Page>
void notifyChange(Page *page, const QString &tag, const MessageCtl &msg)
{
    RecordsLock::assertNotHeld("a page notice");
    emit page->sigDataChange(tag, msg);
}

// Every user change on a page goes the same way: the new values into the
// records under the lock, the lock released, then the notice. The core reads
// the values back when it builds the command, so the order matters; a notice
// sent under the lock would also let a direct receiver run with it held.
template <typename Page, typename Write>
void writeAndNotify(Page *page, const QString &tag, const MessageCtl &msg, Write &&write)
{
    {
        RecordsLock lock;
        write();
    }
    notifyChange(page, tag, msg);
}
