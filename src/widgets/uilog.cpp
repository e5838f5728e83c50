/*
 * Defines the console.ui logging category, which passes warnings and above by default.
 */
#include "uilog.h"

Q_LOGGING_CATEGORY(lcUi, "console.ui", QtWarningMsg)
