// Switching the shown channel on the equaliser area, under the offscreen
// platform (or at a device pixel ratio of 2 with --dpr2): the panel and the
// band page below it reload from the records and repaint, as when a channel
// button is pressed: what the switch changed repaints as the event loop
// would paint it (whole:0), or the whole area repaints (whole:1). Aim: under 5
// ms a switch at scale 1, under 8 ms at scale 2.
// - Inputs: the panel in the graphic, dynamic or parametric mode with the
//   page of that mode, inputs A and B in turn.
// - Outputs: the panel with the parametric page, outputs 1 and 2 in turn.
//   bench_eqpages [--dpr2] [Google Benchmark flags]

#include "alldata.h"
#include "consolepage.h"
#include "deqview.h"
#include "equalizerview.h"
#include "geqview.h"
#include "guibenchmain.h"
#include "peqview.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

// Distinct bands on both channels of each side, so every switch changes
// every curve.
void fillRecords()
{
    AllData::initDefaultData();
    RecordsLock lock;
    AllData::deviceModel = QByteArray("\x01H", 2);
    for (int ch = 0; ch < Channel::Count; ++ch) {
        ChannelData &d = AllData::channelTable[ch];
        for (int b = 0; b < EqBlock::MaxBands; ++b) {
            d.peq.gain[b] = quint16(400 + ((b * 37 + ch * 11) % 121) - 60);
            d.geq.gain[b] = quint16(400 + ((b * 53 + ch * 7) % 161) - 80);
        }
        for (int b = 0; b < EqBlock::DeqBands; ++b) {
            d.deqMode[b] = quint8(1 + (b + ch) % 4);
            d.deq.gain[b] = quint16(420 + 20 * b);
        }
        d.hpType = quint8(ch % 18);
        d.hpFreq = 40 + ch;
        d.lpType = quint8((ch + 5) % 18);
        d.lpFreq = 16000 - ch;
    }
}

// The panel above a band page, at the size the window gives them.
struct EqArea
{
    QWidget frame;
    EqualizerView *panel = nullptr;
    ConsolePage *page = nullptr;

    EqArea(int mode, ConsolePage *bandPage)
        : panel(new EqualizerView(&frame))
        , page(bandPage)
    {
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(panel, 5);
        layout->addWidget(bandPage->pageWidget(), 3);
        frame.resize(700, 560);
        frame.show();
        QApplication::processEvents();
        panel->setMode(mode);
        page->setDeviceVariant('H');
    }

    // wholeArea: everything repaints; otherwise what the switch changed, as
    // the event loop does it.
    void show(TypeNumCH ch, bool wholeArea)
    {
        panel->refreshView(ch);
        page->showChannel(ch);
        if (wholeArea)
            frame.repaint();
        else
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
};

void runSwitches(benchmark::State &state, EqArea &area, TypeNumCH first, TypeNumCH second, bool wholeArea)
{
    area.show(first, true);
    bool other = false;
    for (auto _ : state) {
        area.show(other ? second : first, wholeArea);
        other = !other;
    }
}

void BM_SwitchInput(benchmark::State &state)
{
    fillRecords();
    const int mode = int(state.range(0));
    ConsolePage *page = mode == EqualizerView::EqModeGeq   ? static_cast<ConsolePage *>(new GeqView)
                        : mode == EqualizerView::EqModeDeq ? static_cast<ConsolePage *>(new DeqView)
                                                           : static_cast<ConsolePage *>(new PeqView);
    EqArea area(mode, page);
    runSwitches(state, area, TypeNumCH(0, 0), TypeNumCH(0, 1), state.range(1) != 0);
}
BENCHMARK(BM_SwitchInput)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"mode", "whole"})
    ->Unit(benchmark::kMillisecond);

void BM_SwitchOutput(benchmark::State &state)
{
    fillRecords();
    EqArea area(EqualizerView::EqModePeqOutput, new PeqView);
    runSwitches(state, area, TypeNumCH(1, 0), TypeNumCH(1, 1), state.range(0) != 0);
}
BENCHMARK(BM_SwitchOutput)->Arg(0)->Arg(1)->ArgName("whole")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, QStringLiteral("*.debug=false"));
}
