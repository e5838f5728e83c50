/*
 * Converts between the numbers kept in the channel records and what the equaliser pages show or
 * take from typing and dragging. Words become dB through one shared linear step with limits that
 * differ by equaliser, and dB becomes a word again through gainWord. For dynamic bands the mode
 * supplies the sign in both directions. Nothing here keeps state or touches a record, so each
 * result depends on the arguments alone.
 */
#include "eqvalues.h"

#include <algorithm>
#include <cmath>

namespace EqValues {

namespace {

float tenthsAbove400(int word)
{
    return float(word - ZeroDbWord) / 10.0f;
}

} // namespace

int bandsInUse(int count, int controls)
{
    return std::clamp(count, 0, controls);
}

float graphicDb(int word)
{
    if (word > 600)
        return 20.0f;
    // 200 itself still reads -20 dB, so the chart drops straight from -20 to -30 at 199.
    if (word < 200)
        return -30.0f;
    return tenthsAbove400(word);
}

float dynamicDb(int word)
{
    if (word > 600)
        return 20.0f;
    if (word < 200)
        return -20.0f;
    return tenthsAbove400(word);
}

float parametricDb(int word)
{
    // With no lower limit, word 0 reads as -40 dB.
    return word > 600 ? 20.0f : tenthsAbove400(word);
}

float maximumEffectDb(int word)
{
    if (word > 600)
        return 20.0f;
    if (word < ZeroDbWord)
        return 0.0f;
    return tenthsAbove400(word);
}

bool isCutMode(int mode)
{
    return mode == FilterType::CutAbove || mode == FilterType::CutBelow;
}

bool isBoostMode(int mode)
{
    return mode == FilterType::BoostAbove || mode == FilterType::BoostBelow;
}

// Word 460 shows as -6 dB in a cut mode and as +6 dB in a boost mode. When the result is false,
// *db is left untouched.
bool dynamicBandDb(int word, int mode, float *db)
{
    if (isCutMode(mode))
        *db = -dynamicDb(word);
    else if (isBoostMode(mode))
        *db = dynamicDb(word);
    else
        return false;
    return true;
}

int gainWord(double db)
{
    // Typed text can hold any number: keep it far inside the int range, so
    // the callers' clamps see its sign and size (no NaN, no overflow).
    if (std::isnan(db))
        db = 0;
    db = std::clamp(db, -1e6, 1e6);
    double x = 10.0 * db + ZeroDbWord;
    // The graphs and fields hand over single-precision values: 12.9 arrives
    // as 12.8999996, which must still write 529.
    const double nearest = std::round(x);
    if (std::abs(x - nearest) < 1e-3)
        x = nearest;
    // After the snap above, floor drops what is left of a tenth: 0.05 dB is 400.5 and becomes 400,
    // -0.05 dB is 399.5 and becomes 399.
    return int(std::floor(x));
}

int wholeDb(double typed, int lowest, int highest)
{
    if (std::isnan(typed))
        typed = 0;
    return int(std::clamp(std::trunc(typed), double(lowest), double(highest)));
}

int dynamicGainWord(double db, int mode)
{
    if (isCutMode(mode))
        db = -db;
    else if (!isBoostMode(mode))
        return -1;
    // A cut band dragged to -6 dB is negated first and stores 460. Dragged above 0 dB it would
    // fall below 400, so it stops at 400, no effect.
    return std::clamp(gainWord(db), ZeroDbWord, 600);
}

int qByte(float q)
{
    return int(std::lround(double(q) * 10.0));
}

QString dbText(float db)
{
    const QString number = QString::number(double(db), 'g', 6);
    return (db >= 0.0f ? QStringLiteral("+") : QString()) + number + QStringLiteral("dB");
}

QStringList cutTypeNames()
{
    return {
        QStringLiteral("Bypass"),       QStringLiteral("Bworth-12dB"),   QStringLiteral("Bessel-12dB"),
        QStringLiteral("Linkwitz-12dB"), QStringLiteral("Bworth-18dB"),  QStringLiteral("Bessel-18dB"),
        QStringLiteral("Bworth-24dB"),  QStringLiteral("Bessel-24dB"),   QStringLiteral("Linkwitz-24dB"),
        QStringLiteral("Bworth-30dB"),  QStringLiteral("Bessel-30dB"),   QStringLiteral("Bworth-36dB"),
        QStringLiteral("Bessel-36dB"),  QStringLiteral("Bworth-42dB"),   QStringLiteral("Bessel-42dB"),
        QStringLiteral("Bworth-48dB"),  QStringLiteral("Bessel-48dB"),   QStringLiteral("Linkwitz-48dB"),
    };
}

// The rows follow the order of cutTypeNames, so a type index means the same in both: index 4 is
// "Bworth-18dB" and {2, 18}. Change the two lists together.
CutShape cutShape(int cutType)
{
    // Family 1 Linkwitz-Riley, 2 Butterworth, 3 Bessel; slope in dB/octave.
    static const CutShape shapes[FilterType::CutTypeCount] = {
        {0, 0},  {2, 12}, {3, 12}, {1, 12}, {2, 18}, {3, 18}, {2, 24}, {3, 24}, {1, 24},
        {2, 30}, {3, 30}, {2, 36}, {3, 36}, {2, 42}, {3, 42}, {2, 48}, {3, 48}, {1, 48},
    };
    if (cutType < 0 || cutType >= FilterType::CutTypeCount)
        return {};
    return shapes[cutType];
}

} // namespace EqValues
