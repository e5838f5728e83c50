/*
 * Defines the trace category; its QtWarningMsg threshold keeps debug output disabled.
 */
#include "commlog.h"

Q_LOGGING_CATEGORY(lcComm, "console.comm", QtWarningMsg)
