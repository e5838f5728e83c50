#pragma once

#include <QDebug>
#include <QLoggingCategory>

// Every own log line starts with [source path][line].
#define KT_LOG() (qDebug().noquote() << QStringLiteral("[" __FILE__ "][%1]").arg(__LINE__))
#define KT_WARN() (qWarning().noquote() << QStringLiteral("[" __FILE__ "][%1]").arg(__LINE__))

// The same prefix in a logging category, for bulky traces (frames and records
// in hexadecimal) that can be switched off with a filter rule; the stream is
// not even built while the category is off.
#define KT_CLOG(category) \
    for (bool kt_on = category().isDebugEnabled(); kt_on; kt_on = false) \
        QMessageLogger(__FILE__, __LINE__, nullptr, category().categoryName()).debug().noquote() \
            << QStringLiteral("[" __FILE__ "][%1]").arg(__LINE__)
