#pragma once

#include <QDebug>

// Every own log line starts with [source path][line].
#define KT_LOG() (qDebug().noquote() << QStringLiteral("[" __FILE__ "][%1]").arg(__LINE__))
#define KT_WARN() (qWarning().noquote() << QStringLiteral("[" __FILE__ "][%1]").arg(__LINE__))
