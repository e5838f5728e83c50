// The painted response widgets under a drag, offscreen at a device pixel
// ratio of 1 (or 2 with --dpr2, which sets QT_SCALE_FACTOR=2):
// - a graphic-EQ chart drag step: 31 bands, one marker dragged, the selection
//   recomputed, drawn and copied to the screen;
// - a FIR slider step: design of 513 taps, its response on 4801 points, the
//   curve drawn and copied to the screen.
// Aim: under 2 ms each.

#include "chartview.h"
#include "dfirdrawview.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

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
BENCHMARK(BM_FirSliderStep)->Arg(0)->Arg(5)->ArgName("window")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dpr2") == 0)
            qputenv("QT_SCALE_FACTOR", "2");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\nconsole.fir.debug=false"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
