#include "presetentries.h"

#include "alldata.h"

#include <QListWidget>
#include <QStringList>

namespace PresetEntries {

QString prefix(int row)
{
    return QStringLiteral("%1:").arg(row + 1, 2, 10, QLatin1Char('0'));
}

void fill(QListWidget *list, const quint8 &currentSlot)
{
    QStringList entries;
    int row = -1;
    {
        RecordsLock lock;
        for (int i = 0; i < Count; ++i)
            entries.append(prefix(i) + AllData::presetNames[i]);
        row = currentSlot < Count ? currentSlot : -1;
    }
    list->clear();
    list->addItems(entries);
    list->setCurrentRow(row);
}

} // namespace PresetEntries
