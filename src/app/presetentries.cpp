/*
 * Copies the preset names out of the records under the lock, then fills the list widget from that
 * copy without holding it.
 */
#include "presetentries.h"

#include "alldata.h"

#include <QListWidget>
#include <QStringList>

namespace PresetEntries {

QString prefix(int row)
{
    return QStringLiteral("%1:").arg(row + 1, 2, 10, QLatin1Char('0'));
}

// The slot comes by reference so that it is read under the lock taken here, not at the call.
Entries read(const quint8 &currentSlot)
{
    Entries entries;
    RecordsLock lock;
    for (int i = 0; i < Count; ++i)
        entries.texts.append(prefix(i) + AllData::presetNames[i]);
    // The slot is unsigned, so only the upper end needs a test: 31 stays 31, 32 gives -1.
    entries.row = currentSlot < Count ? currentSlot : -1;
    return entries;
}

void show(QListWidget *list, const Entries &entries)
{
    list->clear();
    list->addItems(entries.texts);
    list->setCurrentRow(entries.row);
}

} // namespace PresetEntries
