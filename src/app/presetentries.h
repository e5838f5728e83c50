#pragma once

#include <QString>
#include <QtGlobal>

class QListWidget;

// The 32 preset slots as the store and recall dialogs list them: "01:" to
// "32:" and the name the records hold for that slot.
namespace PresetEntries {

constexpr int Count = 32;

// "07:" for row 6.
QString prefix(int row);

// Lists the 32 entries from AllData::presetNames and makes the slot that
// `currentSlot` (a field of the records) names the current row; a slot
// outside 0..31, which a device record may carry, leaves no row current.
void fill(QListWidget *list, const quint8 &currentSlot);

} // namespace PresetEntries
