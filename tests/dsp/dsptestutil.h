#pragma once

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

// Levels below this are "deep": only their being deep is compared, since a
// response zero makes the exact figure meaningless.
constexpr double DeepDb = -200.0;

// Compares two levels in dB within tol; deep references only need a deep result.
inline bool levelMatches(double actual, double expected, double tol)
{
    if (!std::isfinite(actual) && !(std::isinf(actual) && actual < 0))
        return false;
    if (expected < DeepDb)
        return actual < DeepDb + 50.0;
    return std::abs(actual - expected) <= tol;
}

inline double angleDifference(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

#define COMPARE_LEVEL(actual, expected, tol, what)                                                          \
    QVERIFY2(levelMatches((actual), (expected), (tol)),                                                     \
             qPrintable(QStringLiteral("%1: %2 dB, expected %3 dB (tolerance %4)")                          \
                            .arg(what)                                                                      \
                            .arg((actual), 0, 'g', 12)                                                      \
                            .arg((expected), 0, 'g', 12)                                                    \
                            .arg(tol)))
