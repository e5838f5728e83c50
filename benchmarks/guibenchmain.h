#pragma once

#include "consoleapplication.h"

#include <benchmark/benchmark.h>

#include <QLoggingCategory>

#include <cstring>

// The main of a benchmark program that needs widgets, with the console's
// application object: headless unless a platform is named, at a device pixel
// ratio of 2 with --dpr2.
inline int runGuiBenchmarks(int argc, char **argv, const QString &logRules)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dpr2") == 0)
            qputenv("QT_SCALE_FACTOR", "2");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(logRules);
    ConsoleApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
