// Painted widgets under the offscreen platform, at a device pixel ratio of 1
// (or 2 with --dpr2, which sets QT_SCALE_FACTOR=2). Aim: under 2 ms a step at
// scale 1 and under 4 ms at scale 2.
// - An EQ curve drag step: a mouse move, the drag tick (recompute of the
//   curves and the curve image) and the repaint of an 800 x 300 widget: the
//   parametric graph with 15 bands and both crossovers at their steepest, in
//   the magnitude and the phase view, and the dynamic graph with 5 bands,
//   their own curves and live gains.
// - A graphic-EQ chart drag step: 31 bands, one marker dragged, the selection
//   recomputed, drawn and copied to the screen.
// - A FIR slider step: design of 513 taps, its response on 4801 points, the
//   curve drawn and copied to the screen.
//   bench_widgets [--dpr2] [Google Benchmark flags]

#include "chartview.h"
#include "dfirdrawview.h"
#include "dpeqdrawview.h"
#include "filtertypes.h"
#include "guibenchmain.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {


const float kFreqs[15] = {40, 63, 100, 160, 250, 400, 620, 1000, 1600, 2500, 4000, 6300, 10000, 14000, 16000};

// The graphs as the equaliser panel sets them up.
void configure(DPeqDrawView &view, bool dynamic, bool phase)
{
    view.setAutoUpdate(false);
    view.setFreqLabels({20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000});
    QList<float> gains;
    for (int db = -42; db <= 24; db += 6)
        gains << float(db);
    view.setGainLabels(gains);
    view.setFreqRange(23500, dynamic ? 17 : 10);
    view.setLcutRange(20000, 20);
    view.setHcutRange(20000, 20);
    view.setBandFreqRange(20000, 20);
    view.setDbRange(24, -42);
    view.setGainLimit(dynamic ? 0 : 20, dynamic ? -20 : -40, -1);
    view.setMargin(5, 40, dynamic ? 20 : 40, 20);
    view.setCutShow(!dynamic);
    view.setBandNum(dynamic ? 5 : 15, 0);
    view.setBandCurveShow(dynamic);
    view.setDynCurveShow(dynamic);
    view.setPhaseRange(24, -24);
    QList<float> degrees;
    for (int d = -180; d <= 180; d += 45)
        degrees << float(d);
    view.setPhaseLabels(degrees);
    if (dynamic) {
        view.setHcut(20000, 1, 0, 127, 0);
        view.setLcut(200, 1, 1, 127, 0);
        for (int i = 0; i < 5; ++i)
            view.setBandValue(i, -3.0f * float(i + 1), 2.0f, uint(kFreqs[3 * i + 1]), 0, 0, 0);
        const float live[5] = {-2, -5, -4, -10, -1};
        view.setDEQ_Gain(5, live);
    } else {
        view.setLcut(30, 1, 48, 0, 0);    // Linkwitz-Riley 48 dB/oct
        view.setHcut(18000, 2, 48, 0, 0); // Butterworth 48 dB/oct
        for (int i = 0; i < 15; ++i)
            view.setBandValue(i, float((i % 7) - 3) * 2.5f, 0.7f + 0.3f * float(i % 4), uint(kFreqs[i]),
                              quint8(i == 0 ? 1 : i == 14 ? 2 : 0), 0, 0);
    }
    view.setPhaseMode(phase);
    view.setAutoUpdate(true);
}

void send(DPeqDrawView &view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

void BM_EqCurveDragStep(benchmark::State &state)
{
    DPeqDrawView view;
    configure(view, state.range(0) != 0, state.range(1) != 0);
    view.resize(800, 300);
    view.show();
    QCoreApplication::processEvents();

    const QPointF grab = view.bandPointRect(state.range(0) != 0 ? 2 : 7).center();
    send(view, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 40 pixels, up and down over 20.
        const int phase = step++ % 40;
        const QPointF to = grab + QPointF(phase < 20 ? phase : 40 - phase, (phase % 20) - 10);
        send(view, QEvent::MouseMove, to, Qt::LeftButton);
        QMetaObject::invokeMethod(&view, "onTimeMove", Qt::DirectConnection);
        view.repaint();
    }
    send(view, QEvent::MouseButtonRelease, grab, Qt::NoButton);
}
BENCHMARK(BM_EqCurveDragStep)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->ArgNames({"dynamic", "phase"})
    ->Unit(benchmark::kMillisecond);


ChartData thirtyOneBands()
{
    ChartData data;
    data.count = 31;
    for (int j = 0; j < 31; ++j) {
        data.F[j] = 20.0f * std::pow(2.0f, float(j) / 3.0f);
        data.G[j] = float((j % 9) - 4) * 2.0f;
        data.Q[j] = 4.3f;
    }
    data.hpFreq = 20;
    data.lpFreq = 20000;
    return data;
}

void move(QWidget &w, QPointF pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(QEvent::MouseMove, pos, Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

void BM_GeqDragStep(benchmark::State &state)
{
    Chartview chart;
    chart.resize(590, 365);
    chart.show();
    chart.setChartData(thirtyOneBands());
    const int band = 15;
    const QPointF marker = chart.bandHitRect(band).center();
    QMouseEvent press(QEvent::MouseButtonPress, marker, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &press);
    int step = 0;
    for (auto _ : state) {
        // Of three moves the chart acts on one.
        const QPointF to = marker + QPointF(step % 40 - 20, (step % 24) - 12);
        for (int i = 0; i < 3; ++i)
            move(chart, to, Qt::LeftButton);
        chart.repaint();
        ++step;
    }
}
BENCHMARK(BM_GeqDragStep)->Unit(benchmark::kMicrosecond);

void BM_FirSliderStep(benchmark::State &state)
{
    DFirDrawView view;
    view.resize(600, 300);
    view.show();
    int step = 0;
    for (auto _ : state) {
        view.setFirParam(1000 + 10 * (step % 100), 8000, quint8(state.range(0)), 2, 60, 512);
        view.repaint();
        ++step;
    }
}
BENCHMARK(BM_FirSliderStep)->DenseRange(WindowRectangular, WindowKaiser)->ArgName("window")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, QStringLiteral("default.debug=false\nconsole.fir.debug=false"));
}
