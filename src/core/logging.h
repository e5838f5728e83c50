#pragma once

#include <QDebug>
#include <QLoggingCategory>

// Every own log line starts with [source path][line]; the build maps the
// source path to one relative to the project. Warnings and failures go
// through KT_WARN and always show.
#define KT_WARN() (qWarning().noquote() << QStringLiteral("[" __FILE__ "][%1]").arg(__LINE__))

// The same prefix in a logging category, for the debug notes and the traces
// of every frame, record and notice. Their categories are off by default and
// switched on with QT_LOGGING_RULES (see the README); the stream is not even
// built while a category is off.
#define KT_CLOG(category) \
    for (bool kt_on = category().isDebugEnabled(); kt_on; kt_on = false) \
        QMessageLogger(__FILE__, __LINE__, nullptr, category().categoryName()).debug().noquote() \
            << QStringLiteral("[" __FILE__ "][%1]").arg(__LINE__)
