#pragma once

#include "logging.h"

// Notes of start-up and the composition root ("console.app"): which logo and
// language were read, whether the lock is on. Off by default; on with
// QT_LOGGING_RULES="console.app.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcApp)
