#pragma once

#include "alldata.h"

#include <QByteArray>

// The record walk as it stood before records were measured by their own
// layout: a record that does not fit where the marker cuts it is tried at
// every later marker and at the end, one decode each. Kept as the reference
// the present walk must agree with.
//
// readAgain is set when a record stretched to the end of the data was then
// searched again from its own start; with stopAtTheEnd the walk stops there
// instead.
bool earlierApplyRecords(QByteArray &data, DeviceState &target, bool stopAtTheEnd, bool *readAgain = nullptr);
