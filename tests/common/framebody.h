#pragma once

#include "alldata.h"

#include <QByteArray>

// The command body of a whole frame: behind the header, before the sum byte.
inline QByteArray frameBody(const QByteArray &frame)
{
    return AllData::commandBody(frame);
}
