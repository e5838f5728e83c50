#pragma once

#include "alldata.h"

#include <QLoggingCategory>

// The records as the console starts with them, made once; the codec's debug
// lines stay off for the many inputs.
inline const DeviceState &fuzzStartState()
{
    static const DeviceState defaults = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
        DeviceState s;
        AllData::initDefaultData(s);
        return s;
    }();
    return defaults;
}
