#pragma once

#include "logging.h"

// Frame traces of the queue, the worker and the transports ("console.comm"):
// off by default, on with QT_LOGGING_RULES="console.comm.debug=true".
// Warnings and failures do not go here.
Q_DECLARE_LOGGING_CATEGORY(lcComm)
