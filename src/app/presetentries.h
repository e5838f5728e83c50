#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QListWidget;

// The 32 preset slots as the store and recall dialogs list them: "01:" to
// "32:" and the name the records hold for that slot.
namespace PresetEntries {

constexpr int Count = 32;

// "07:" for row 6.
QString prefix(int row);

// The 32 entries from AllData::presetNames and, as the current row, the
// slot that `currentSlot` (a field of the records) names; a slot outside
// 0..31, which a device record may carry, leaves no row current.
struct Entries
{
    QStringList texts;
    int row = -1;
};
Entries read(const quint8 &currentSlot);
// Lists the entries in `list`.
void show(QListWidget *list, const Entries &entries);

} // namespace PresetEntries
