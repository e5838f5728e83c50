/*
 * Defines the start-up log category, silent below warnings by default.
 */
#include "applog.h"

Q_LOGGING_CATEGORY(lcApp, "console.app", QtWarningMsg)
