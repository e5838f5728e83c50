#pragma once

#include "logging.h"

// Traces of the pages and painted widgets: a line per notice, edit or
// selection ("console.ui"). Off by default; QT_LOGGING_RULES="console.ui.debug=true"
// switches them on. Failures stay on through KT_WARN.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
