#!/usr/bin/python3
"""Writes tests/dsp/dspreference.h: reference levels for the filter math.

Run with Debian's interpreter, which has python3-scipy:
    /usr/bin/python3 tools/reference/make_dsp_reference.py

Where scipy has a named design for the same filter (Butterworth cascades,
even Linkwitz-Riley slopes as a squared Butterworth, the 12 dB Bessel pair,
the rectangular, Bartlett, Hann, Hamming and Blackman windows and firwin's
unscaled boxcar sinc) the reference is that design. Everything else is
designed here a second time from the formulas and only its response comes
from scipy (freqz, sosfreqz, freqs).
"""

import math
import os
import sys

import numpy as np
import scipy
from scipy import signal

FS = 48000.0
PI = 3.141592653589793
F32 = np.float32

# ---------------------------------------------------------------- biquads

BUTTERWORTH_TWO_Q = [float(F32(v)) for v in (
    1.41421354, 2.0, 2.61312604, 1.08239222, 3.23606801, 1.23606801,
    3.86370325, 1.41421354, 1.03527617, 4.49395943, 1.60387552, 1.10991621,
    5.12583113, 1.79995251, 1.20268977, 1.01959121)]
BESSEL_TWO_Q = float(F32(1.15470054))


def design_section(kind, f, gain, q, index):
    """(b0, b1, b2), (a0, a1, a2) of one section, as the designer writes them."""
    f = min(max(float(F32(f)), 1.0), FS / 2 - 1.0)
    A = 10.0 ** (float(F32(gain)) / 40.0)
    w0 = 2 * PI * f / FS
    s, c = math.sin(w0), math.cos(w0)
    q = float(F32(q))
    alpha = s / (2 * (q if q >= 0.05 else 0.05))
    if kind in (6, 7):
        alpha = s / BUTTERWORTH_TWO_Q[index]
    if kind in (8, 9):
        alpha = s / BESSEL_TWO_Q
    sA = math.sqrt(A)
    if kind == 0:
        a, b = (1, 0, 0), (1, 0, 0)
    elif kind == 1:
        a = (1 + alpha / A, -2 * c, 1 - alpha / A)
        b = (1 + alpha * A, -2 * c, 1 - alpha * A)
    elif kind == 2:
        a = ((A + 1) + (A - 1) * c + 2 * sA * alpha, -2 * ((A - 1) + (A + 1) * c),
             (A + 1) + (A - 1) * c - 2 * sA * alpha)
        b = (A * ((A + 1) - (A - 1) * c + 2 * sA * alpha), 2 * A * ((A - 1) - (A + 1) * c),
             A * ((A + 1) - (A - 1) * c - 2 * sA * alpha))
    elif kind == 3:
        a = ((A + 1) - (A - 1) * c + 2 * sA * alpha, 2 * ((A - 1) - (A + 1) * c),
             (A + 1) - (A - 1) * c - 2 * sA * alpha)
        b = (A * ((A + 1) + (A - 1) * c + 2 * sA * alpha), -2 * A * ((A - 1) + (A + 1) * c),
             A * ((A + 1) + (A - 1) * c - 2 * sA * alpha))
    elif kind in (4, 6, 8):
        a, b = (1 + alpha, -2 * c, 1 - alpha), ((1 - c) / 2, 1 - c, (1 - c) / 2)
    elif kind in (5, 7, 9):
        a, b = (1 + alpha, -2 * c, 1 - alpha), ((1 + c) / 2, -(1 + c), (1 + c) / 2)
    elif kind == 10:
        a, b = (1 + c + s, s - c - 1, 0), (1 + c, -(1 + c), 0)
    elif kind == 11:
        a, b = (1 + c + s, s - c - 1, 0), (s, s, 0)
    elif kind == 12:
        p = math.exp(-w0)
        a, b = (1, -p, 0), (-p, 1, 0)
    elif kind in (13, 16):
        a, b = (1 + alpha, -2 * c, 1 - alpha), (1 - alpha, -2 * c, 1 + alpha)
    elif kind == 14:
        a, b = (1 + alpha, -2 * c, 1 - alpha), (alpha, 0, -alpha)
    elif kind == 15:
        a, b = (1 + alpha, -2 * c, 1 - alpha), (1, -2 * c, 1)
    return [float(v) for v in b], [float(v) for v in a]


def section_sos(kind, f, index=0):
    b, a = design_section(kind, f, 0.0, 0.5, index)
    return [b[0] / a[0], b[1] / a[0], b[2] / a[0], 1.0, a[1] / a[0], a[2] / a[0]]


# Cascade rows in their low-pass form: ('q05',), ('lp1',), ('bes',), ('bw', i).
CASCADES = {
    1: {12: ['q05'], 18: ['q05', 'lp1'], 24: [0, 0], 30: [0, 0, 'lp1'], 36: [1, 1, 'q05'],
        42: [1, 1, 'q05', 'lp1'], 48: [2, 3, 2, 3]},
    2: {6: ['lp1'], 12: [0], 18: [1, 'lp1'], 24: [2, 3], 30: [4, 5, 'lp1'], 36: [6, 7, 8],
        42: [9, 10, 11, 'lp1'], 48: [12, 13, 14, 15]},
    3: {12: ['bes'], 18: ['bes', 'lp1'], 24: ['bes'] * 2, 30: ['bes', 'bes', 'lp1'], 36: ['bes'] * 3,
        42: ['bes', 'bes', 'bes', 'lp1'], 48: ['bes'] * 4},
}


def cascade_sos(high_cut, family, slope, f):
    rows = []
    for stage in CASCADES[family][slope]:
        if stage == 'q05':
            kind = 4
        elif stage == 'lp1':
            kind = 11
        elif stage == 'bes':
            kind = 8
        else:
            kind = 6
        if not high_cut:
            kind = {4: 5, 6: 7, 8: 9, 11: 10}[kind]
        rows.append(section_sos(kind, f, stage if isinstance(stage, int) else 0))
    return np.array(rows)


def named_cascade(high_cut, family, slope, f):
    """scipy's own design of the same filter, or None."""
    btype = 'lowpass' if high_cut else 'highpass'
    if family == 2:
        return signal.butter(slope // 6, f, btype, fs=FS, output='sos'), 'butter'
    if family == 1 and slope % 12 == 0:
        half = signal.butter(slope // 12, f, btype, fs=FS, output='sos')
        return np.vstack([half, half]), 'butter squared'
    if family == 3 and slope == 12:
        # Ours is 1/(s^2 + sqrt(3) s + 1) at the warped corner; scipy's
        # delay-normalised pair is 3/(p^2 + 3p + 3): p = sqrt(3) s.
        t = math.tan(PI * f / FS)
        t = t / math.sqrt(3) if high_cut else t * math.sqrt(3)
        fn = FS / PI * math.atan(t)
        return signal.bessel(2, fn, btype, norm='delay', fs=FS, output='sos'), 'bessel'
    return None, None


# ---------------------------------------------------------------- FIR

WINDOW_NAMES = {0: 'boxcar', 2: 'bartlett', 3: 'hann', 4: 'hamming', 5: 'blackman'}


def kaiser_beta(att):
    att = float(F32(att))
    if att > 50:
        beta = 0.1102 * (att - 8.7)
    elif att >= 21:
        beta = 0.5842 * (att - 21) ** 0.4 + 0.07886 * (att - 21)
    else:
        beta = 0.0
    return float(F32(beta))


def own_window(code, M, att):
    n = np.arange(M + 1, dtype=float)
    if code == 1:
        E = (M - 1) // 10
        w = np.ones(M + 1)
        head = n <= E
        tail = n >= M - E
        w[head] = 0.5 * (1 - np.cos(PI * n[head] / (E + 1)))
        w[tail] = 0.5 * (1 - np.cos(PI * (M - n[tail]) / (E + 1)))
        return w
    if code == 6:
        beta = kaiser_beta(att)
        s = np.sqrt(np.maximum(0.0, 1 - (2 * n / M - 1) ** 2))
        return (1 + (beta * s / 2) ** 2) / (1 + (beta / 2) ** 2)
    if code == 7:
        return np.sin(PI * n / M)
    raise ValueError(code)


def fir_design(kind, window, f1, f2, att, M):
    taps = M + 1
    if kind == 0:
        ideal = signal.firwin(taps, f1, window='boxcar', scale=False, fs=FS)
    elif kind == 1:
        ideal = signal.firwin(taps, f1, window='boxcar', scale=False, pass_zero=False, fs=FS)
    elif kind == 2:
        ideal = signal.firwin(taps, [f1, f2], window='boxcar', scale=False, pass_zero=False, fs=FS)
    else:
        ideal = signal.firwin(taps, [f1, f2], window='boxcar', scale=False, pass_zero=True, fs=FS)
    if window in WINDOW_NAMES:
        w = signal.get_window(WINDOW_NAMES[window], taps, fftbins=False)
        source = 'scipy ' + WINDOW_NAMES[window]
    else:
        w = own_window(window, M, att)
        source = 'own window'
    h = ideal * w
    h[M // 2] = ideal[M // 2]  # the centre tap carries no window factor
    return h, source


def level_db(h):
    return [20 * math.log10(abs(v)) if abs(v) > 0 else -math.inf for v in h]


def fir_levels(h, freqs):
    _, resp = signal.freqz(h, worN=2 * PI * np.asarray(freqs, dtype=float) / FS)
    return level_db(resp)


def grid_frequency(steps, j):
    r = F32(24000.0 ** (1.0 / steps))
    return float(F32(float(r) ** j))


def external_taps():
    k = np.arange(600, dtype=float)
    return np.sin(0.37 * k + 0.1) * np.exp(-k / 200.0)


# ---------------------------------------------------------------- analog chart prototypes

def analog_level(b, a, f):
    _, resp = signal.freqs(b, a, worN=[2 * PI * f])
    return 20 * math.log10(abs(resp[0]))


def chart_band(kind, fc, gain, q, f):
    A = float(F32(10.0 ** (gain / 40.0)))
    wc = 2 * PI * fc
    if kind == 'peak':
        b, a = [1, A / q * wc, wc * wc], [1, wc / (A * q), wc * wc]
    elif kind == 'lowshelf':
        k = math.sqrt(A) / q
        b, a = [A, A * k * wc, A * A * wc * wc], [A, k * wc, wc * wc]
    else:
        k = math.sqrt(A) / q
        b, a = [A * A, A * k * wc, A * wc * wc], [1, k * wc, A * wc * wc]
    return analog_level(b, a, f), A


def chart_cut(kind, fc, q, f):
    wc = 2 * PI * fc
    b = [1, 0, 0] if kind == 'highpass' else [wc * wc]
    return analog_level(b, [1, wc / q, wc * wc], f)


# ---------------------------------------------------------------- output

def num(v):
    if math.isinf(v):
        return '-INFINITY' if v < 0 else 'INFINITY'
    return '%.12g' % v


def arr(values):
    return '{' + ', '.join(num(v) for v in values) + '}'


def main():
    out = []
    w = out.append
    w('// Generated by tools/reference/make_dsp_reference.py with scipy %s, numpy %s.' %
      (scipy.__version__, np.__version__))
    w('// Do not edit; run the script again instead.')
    w('#pragma once')
    w('')
    w('#include <cmath>')
    w('')
    w('namespace DspReference {')
    w('')

    probes = [10, 47, 200, 999, 1000, 1001, 4700, 12000, 20000, 23900]
    w('constexpr int ProbeCount = %d;' % len(probes))
    w('constexpr float probeHz[ProbeCount] = %s;' % arr(probes))
    w('')
    w('// One section: design arguments, its coefficients (a0 a1 a2 b0 b1 b2) and')
    w('// freqz of those coefficients at probeHz (level in dB, phase in degrees).')
    w('struct SectionCase { int type; float freq; float gain; float q; int index;')
    w('                     double coeffs[6]; double db[ProbeCount]; double phase[ProbeCount]; };')
    w('const SectionCase sections[] = {')
    cases = []
    for kind in range(17):
        # Q 0 is drawn as Q 0.05.
        for f, g, q in ((1000, 6, 1.41), (80, -12, 0.0), (12000, 9, 4.0)):
            cases.append((kind, f, g, q, 5 if kind in (6, 7) else 0))
    for kind, f, g, q, index in cases:
        b, a = design_section(kind, f, g, q, index)
        _, resp = signal.freqz(b, a, worN=2 * PI * np.array(probes, dtype=float) / FS)
        w('    {%d, %s, %s, %s, %d, %s, %s, %s},' % (
            kind, num(f), num(g), num(q), index, arr(a + b), arr(level_db(resp)),
            arr(np.degrees(np.angle(resp)))))
    w('};')
    w('')

    w('// A crossover cascade (side 0 low cut, 1 high cut): its level at probeHz,')
    w('// from scipy\'s own design where one exists, else from sosfreqz of the rows.')
    w('struct CascadeCase { int side; int family; int slope; float freq; const char *reference;')
    w('                     double db[ProbeCount]; };')
    w('const CascadeCase cascades[] = {')
    for side in (0, 1):
        for family in (1, 2, 3):
            for slope in range(6, 49, 6):
                if slope not in CASCADES[family]:
                    continue
                for f in (120, 1000, 9000):
                    sos, name = named_cascade(side == 1, family, slope, f)
                    if sos is None:
                        sos, name = cascade_sos(side == 1, family, slope, f), 'rows'
                    _, resp = signal.sosfreqz(sos, worN=2 * PI * np.array(probes, dtype=float) / FS)
                    w('    {%d, %d, %d, %s, "%s", %s},' % (side, family, slope, num(f), name,
                                                          arr(level_db(resp))))
    w('};')
    w('')

    fir_probes = [1, 50, 300, 500, 700, 1000, 1500, 2000, 3000, 4000, 8000, 12000, 20000, 23999]
    w('constexpr int FirProbeCount = %d;' % len(fir_probes))
    w('constexpr int firProbeHz[FirProbeCount] = %s;' % arr(fir_probes).replace('.0', ''))
    w('constexpr int FirTapSamples = 17;')
    w('')
    w('// A FIR design: arguments, taps n = i M / 16 (i = 0..16) and freqz of the')
    w('// whole design at firProbeHz.')
    w('struct FirCase { int kind; int window; float freq1; float freq2; float attenuation; int order;')
    w('                 const char *reference; double taps[FirTapSamples]; double db[FirProbeCount]; };')
    w('const FirCase firs[] = {')
    fir_cases = []
    for window in range(8):
        for kind in range(4):
            fir_cases.append((kind, window, 60.0 if window == 6 else 0.0, 256))
    for window in (3, 6):
        for kind in range(4):
            fir_cases.append((kind, window, 80.0, 512))
    fir_cases.append((0, 6, 30.0, 384))
    fir_cases.append((0, 6, 15.0, 384))
    for kind, window, att, M in fir_cases:
        f1, f2 = (1000.0, 3000.0) if kind < 2 else (500.0, 3000.0)
        h, source = fir_design(kind, window, f1, f2, att, M)
        taps = [h[i * M // 16] for i in range(17)]
        w('    {%d, %d, %s, %s, %s, %d, "%s", %s, %s},' % (
            kind, window, num(f1), num(f2), num(att), M, source, arr(taps), arr(fir_levels(h, fir_probes))))
    w('};')
    w('')

    w('// The response on the FIR grid at sampled points j: the whole-hertz')
    w('// frequency trunc(gridFrequency(steps, j)) and freqz there.')
    w('struct FirGridPoint { int j; int hz; double db; };')
    designed, _ = fir_design(0, 3, 1000.0, 1000.0, 0.0, 512)
    external = external_taps()
    for name, h, steps, stride in (('designedGrid4800', designed, 4800, 100),
                                   ('designedGrid5000', designed, 5000, 125),
                                   ('externalGrid4800', external, 4800, 100)):
        js = list(range(0, steps + 1, stride))
        hz = [int(grid_frequency(steps, j)) for j in js]
        levels = fir_levels(h, hz)
        w('const FirGridPoint %s[] = {' % name)
        for j, F, L in zip(js, hz, levels):
            w('    {%d, %d, %s},' % (j, F, num(L)))
        w('};')
    w('')

    chart_probes = [20.617, 50, 100, 315, 1000, 3150, 10000, 20000]
    w('constexpr int ChartProbeCount = %d;' % len(chart_probes))
    w('constexpr float chartProbeHz[ChartProbeCount] = %s;' % arr([float(F32(v)) for v in chart_probes]))
    w('')
    w('// Analog band prototypes (0 peak, 1 low shelf, 2 high shelf) by scipy.freqs')
    w('// at chartProbeHz; amplitude is 10^(gain / 40) in single precision.')
    w('struct ChartBandCase { int kind; float fc; float gain; float q; float amplitude; double db[ChartProbeCount]; };')
    w('const ChartBandCase chartBands[] = {')
    for k, kind in enumerate(('peak', 'lowshelf', 'highshelf')):
        for fc, gain, q in ((1000, 6, 1.4), (100, -12, 0.7), (5000, 10, 4.0), (315, -3, 0.3)):
            levels = []
            for f in chart_probes:
                L, A = chart_band(kind, fc, gain, q, float(F32(f)))
                levels.append(L)
            w('    {%d, %s, %s, %s, %s, %s},' % (k, num(fc), num(gain), num(q), num(A), arr(levels)))
    w('};')
    w('')
    w('// Second-order cut sections (0 high-pass, 1 low-pass) by scipy.freqs.')
    w('struct ChartCutCase { int kind; float fc; float q; double db[ChartProbeCount]; };')
    w('const ChartCutCase chartCuts[] = {')
    for k, kind in enumerate(('highpass', 'lowpass')):
        for fc, q in ((1000, 0.5), (100, 0.707), (5000, 3.22), (315, 0.28)):
            levels = [chart_cut(kind, fc, q, float(F32(f))) for f in chart_probes]
            w('    {%d, %s, %s, %s},' % (k, num(fc), num(q), arr(levels)))
    w('};')
    w('')
    w('} // namespace DspReference')

    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'dsp', 'dspreference.h')
    with open(os.path.normpath(target), 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    sys.exit(main())
