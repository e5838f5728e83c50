#pragma once

#include "logging.h"

// Frame traces of the queue, the worker and the transports ("console.comm"):
// on by default, switched off by a filter rule where they cost too much.
Q_DECLARE_LOGGING_CATEGORY(lcComm)
