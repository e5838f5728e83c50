#pragma once

#include <QtGlobal>

// The EQ and FIR vocabularies stored in the channel records.
namespace FilterType {

// EqBlock::type
enum BandType : quint8 {
    Peak = 0,
    LowShelf = 1,
    HighShelf = 2,
    AllPass1 = 3,
    AllPass2 = 4,
};

// ChannelData::hpType / lpType: index of the crossover list.
enum CutType : quint8 {
    CutBypass = 0,
    Bworth12 = 1,
    Bessel12 = 2,
    Linkwitz12 = 3,
    Bworth18 = 4,
    Bessel18 = 5,
    Bworth24 = 6,
    Bessel24 = 7,
    Linkwitz24 = 8,
    Bworth30 = 9,
    Bessel30 = 10,
    Bworth36 = 11,
    Bessel36 = 12,
    Bworth42 = 13,
    Bessel42 = 14,
    Bworth48 = 15,
    Bessel48 = 16,
    Linkwitz48 = 17,
};
constexpr int CutTypeCount = 18;

// ChannelData::deqMode: the mode list index plus one.
enum DeqMode : quint8 {
    CutAbove = 1,
    CutBelow = 2,
    BoostAbove = 3,
    BoostBelow = 4,
};

} // namespace FilterType

// FirParam::type
enum FirType : quint8 {
    FirBypass = 0,
    FirLowPass = 1,
    FirHighPass = 2,
    FirBandPass = 3,
    FirBandStop = 4,
    FirExternal = 5,
};

// FirParam::window
enum FirWindow : quint8 {
    WindowRectangular = 0,
    WindowTukey = 1,
    WindowTriangular = 2,
    WindowHanning = 3,
    WindowHamming = 4,
    WindowBlackman = 5,
    WindowKaiser = 6,
};
