#pragma once

#include "channeldata.h"
#include "filtertypes.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// How the equaliser pages read and write the band values of the channel
// records: gain words (400 = 0 dB, 0.1 dB a step), Q in tenths, crossover
// types. No widgets here, so every rule is tested on its own.
namespace EqValues {

constexpr int ZeroDbWord = 400;
constexpr int PeqControls = EqBlock::PeqBands;
constexpr int DeqControls = EqBlock::DeqBands;
constexpr int GeqControls = EqBlock::GeqBands;

// The bands of a block a page may touch: its count held to the controls
// the page has (a count from the device or a file may be anything).
int bandsInUse(int count, int controls);

// A gain word as dB, one rule per equaliser: (w - 400) / 10 inside the
// range, the graphic chart -30 below 200, the dynamic graph -20 below
// 200, the parametric graph unbounded below; +20 above 600 for all three.
float graphicDb(int word);
float dynamicDb(int word);
float parametricDb(int word);
// The dynamic EQ page's maximum effect: 0 below 400, +20 above 600.
float maximumEffectDb(int word);

// Dynamic bands store the size of their gain; the mode gives the sign.
bool isCutMode(int mode);
bool isBoostMode(int mode);
// The signed gain a dynamic band shows on the graph; false for a mode
// outside 1..4 (the band is not shown).
bool dynamicBandDb(int word, int mode, float *db);

// dB to a gain word, rounded toward zero in tenths: -0.05 gives 399,
// +0.05 gives 400. A value that is a tenth but for the error of its
// single-precision form counts as that tenth, so a point pressed and
// written back keeps its word.
int gainWord(double db);
// Whole decibels of a typed value, truncated towards 0 and held to
// lowest..highest; any number, however large, and NaN (as 0) are safe.
int wholeDb(double typed, int lowest, int highest);
// The word of a dynamic band dragged to db: the size of the gain by the
// band's mode, held to 400..600 (0..20 dB); -1 for a mode outside 1..4.
int dynamicGainWord(double db, int mode);
// Q to its byte in tenths, to the nearest tenth.
int qByte(float q);

// "+3.5dB", "+0dB", "-12dB": a sign for values at or above 0, the number in
// its shortest form, "dB".
QString dbText(float db);

// Crossover types (FilterType::CutType): 18 names, and the family and slope
// the curve draws for each; a type outside the list draws as off.
struct CutShape
{
    quint8 family = 0;
    quint8 slope = 0;
};
QStringList cutTypeNames();
CutShape cutShape(int cutType);

} // namespace EqValues
