/*
 * Builds a table of screenshot rows and takes one shot at a time from it. Each row holds a
 * function that brings a view on show and returns the widget to grab: some press buttons of the
 * main window by object name, others build a widget of their own. take() resets the shared AllData
 * records, builds a new window, fills in sample data, refreshes the pages and only then runs the
 * row. A row that changes the records again must refresh the pages itself. Widgets that a row
 * builds are handed to take(), which keeps them alive until the picture is saved.
 */
#include "pageshots.h"

#include "alldata.h"
#include "chartview.h"
#include "consolepage.h"
#include "cs_slider.h"
#include "dfirdrawview.h"
#include "dpeqdrawview.h"
#include "kt_label.h"
#include "kttoolbtn.h"
#include "level_view.h"
#include "loginview.h"
#include "mainwindow.h"
#include "messagerouting.h"
#include "qprogressindicator.h"
#include "startup.h"
#include "switchbutton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QPixmap>
#include <QTranslator>

#include <cmath>

namespace PageShots {

namespace {

// Presses a button of the window's form, as the user would.
void press(MainWindow &window, const char *button)
{
    // The search goes by object name through all descendants. A name without a match is passed
    // over silently, so the shot then shows whatever was already up.
    if (auto *b = window.findChild<QAbstractButton *>(QLatin1String(button)))
        b->click();
}

// A row that shows a page of the window by pressing its buttons and grabs
// the whole window.
Shot windowShot(const char *name, QStringList buttons)
{
    // The list is captured by value because the row stays in a static table long after this call
    // has returned.
    return Shot{QString::fromLatin1(name), [buttons](MainWindow &window, std::unique_ptr<QWidget> &) -> QWidget * {
                    for (const QString &b : buttons)
                        press(window, b.toLatin1().constData());
                    return &window;
                }};
}

// A row that opens a tool-bar dialog and grabs it.
Shot dialogShot(const char *name, const char *button, int page)
{
    return Shot{QString::fromLatin1(name),
                [button, page](MainWindow &window, std::unique_ptr<QWidget> &) -> QWidget * {
                    press(window, button);
                    // A null page becomes a null widget, which take() reports as a shot that
                    // showed nothing.
                    ConsolePage *dialog = window.page(page);
                    return dialog ? dialog->pageWidget() : nullptr;
                }};
}

// A row that builds a painted widget of its own with sample data.
template <typename Build>
Shot widgetShot(const char *name, Build build)
{
    return Shot{QString::fromLatin1(name), [build](MainWindow &, std::unique_ptr<QWidget> &owned) -> QWidget * {
                    // The new widget goes straight into take()'s pointer, so it outlives this
                    // function and still exists when the picture is grabbed. The builders return
                    // parentless widgets, which leaves that pointer as their only owner.
                    owned.reset(build());
                    owned->show();
                    return owned.get();
                }};
}

// The parametric graph of an equaliser panel: 15 bands, both crossovers at
// their steepest; or the dynamic graph with its live gains.
QWidget *eqCurve(bool dynamic, bool phase)
{
    // Both graphs draw on this list: the parametric one uses all 15 entries as its bands, the
    // dynamic one every third entry starting from the second.
    static const uint freqs[15] = {40, 63, 100, 160, 250, 400, 620, 1000, 1600, 2500, 4000, 6300, 10000, 14000, 16000};
    auto *view = new DPeqDrawView;
    view->resize(800, 300);
    view->setAutoUpdate(false);
    view->setFreqLabels({20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000});
    QList<float> gains;
    // Twelve labels, from -42 to 24 in steps of 6, so the first and last fall on the ends of the
    // range given to setDbRange() below. Change both together.
    for (int db = -42; db <= 24; db += 6)
        gains << float(db);
    view->setGainLabels(gains);
    view->setFreqRange(23500, dynamic ? 17 : 10);
    view->setDbRange(24, -42);
    view->setGainLimit(dynamic ? 0 : 20, dynamic ? -20 : -40, -1);
    view->setMargin(5, 40, dynamic ? 20 : 40, 20);
    view->setCutShow(!dynamic);
    view->setBandNum(dynamic ? 5 : 15, 0);
    view->setBandCurveShow(dynamic);
    view->setDynCurveShow(dynamic);
    QList<float> degrees;
    for (int d = -180; d <= 180; d += 45)
        degrees << float(d);
    view->setPhaseRange(24, -24);
    view->setPhaseLabels(degrees);
    if (dynamic) {
        // The index 3 * i + 1 picks entries 1, 4, 7, 10 and 13, that is 63, 250, 1000, 4000 and
        // 14000. The gains run from -4 down to -20, the last one just reaching the lower gain
        // limit set above.
        for (int i = 0; i < 5; ++i)
            view->setBandValue(i, -4.0f * float(i + 1), 2.0f, freqs[3 * i + 1], 0, 0, 0);
        // The array length must match the count passed with it in the next call.
        const float live[5] = {-2, -8, -6, -20, -3};
        view->setDEQ_Gain(5, live);
    } else {
        view->setLcut(30, 1, 48, 0, 0);
        view->setHcut(18000, 2, 48, 0, 0);
        // The gains repeat every seven bands from -7.5 to 7.5, and the value after them cycles
        // through 0.7, 1.0, 1.3 and 1.6, so neighbouring bands differ in height and shape. Only
        // the first and last band get a type other than 0.
        for (int i = 0; i < 15; ++i)
            view->setBandValue(i, float((i % 7) - 3) * 2.5f, 0.7f + 0.3f * float(i % 4), freqs[i],
                               quint8(i == 0 ? 1 : i == 14 ? 2 : 0), 0, 0);
        view->setSelectPoint(7);
    }
    view->setPhaseMode(phase);
    view->setAutoUpdate(true);
    return view;
}

QWidget *geqChart()
{
    auto *chart = new Chartview;
    chart->resize(590, 365);
    chart->setCutType(0, 9, 0);
    chart->setCutType(1, 3, 0);
    chart->setHLP_VAL(0, 40);
    chart->setHLP_VAL(1, 12000);
    chart->resetOutChart(31);
    // A rounded sine keeps these values between -10 and 10; j = 3, for example, gives 10.
    for (int j = 0; j < 31; ++j)
        chart->setvalue_G(j, float(std::lround(10.0 * std::sin(0.45 * j))));
    // These two must follow the loop, which would otherwise overwrite them. They replace -8 and 4
    // with values well outside the sine's range, so the chart also shows a tall boost and a deep
    // cut.
    chart->setvalue_G(12, 22);
    chart->setvalue_G(20, -18);
    chart->selectSegment(14);
    return chart;
}

QWidget *firResponse(bool external)
{
    auto *view = new DFirDrawView;
    view->resize(600, 300);
    if (external) {
        std::vector<double> coefs(600);
        // A cosine under a bell-shaped envelope, which makes a band-pass centred on 0.6 radians a
        // sample. The centre 299.5 lies between the two middle taps, so the 600 values are
        // symmetric; both middle taps come to about 0.08, and the ends fade to practically
        // nothing.
        for (int i = 0; i < 600; ++i) {
            const double x = (i - 299.5) / 40.0;
            coefs[size_t(i)] = std::exp(-x * x) * std::cos(0.6 * (i - 299.5)) / 12.0;
        }
        view->setFirData(coefs.data(), int(coefs.size()));
    } else {
        view->setFirParam(300, 3000, 6, 2, 60, 512);
    }
    return view;
}

// Graphic-EQ band sliders with their captions, as a column of the page.
QWidget *bandSliders()
{
    static const char *const captions[] = {"20", "25", "31.5", "40", "50", "63", "80", "100"};
    // The sliders and captions are created as children of this host, so whoever deletes the host
    // deletes them too.
    auto *host = new QWidget;
    host->setStyleSheet(QStringLiteral("background-color: rgb(38, 38, 38); color: white;"));
    auto *grid = new QGridLayout(host);
    // The count must match the number of captions, as each column takes one of them.
    for (int j = 0; j < 8; ++j) {
        auto *slider = new CS_Slider(host);
        slider->setRange(200, 600);
        // The sine moves the value at most 150 either side of 400, so it stays inside the range of
        // 200 to 600. At j = 2 it is 549, at j = 6 it is 251.
        slider->setValue(400 + int(150 * std::sin(0.8 * j)));
        slider->setFixedSize(20, 220);
        auto *caption = new KT_Label(host);
        caption->setCaption(QString::fromLatin1(captions[j]));
        caption->setFixedSize(20, 50);
        grid->addWidget(slider, 0, j);
        grid->addWidget(caption, 1, j);
    }
    return host;
}

// The small painted widgets side by side: the switch in each look, a level
// wedge, the busy spinner and the painted tool button.
QWidget *smallWidgets()
{
    auto *host = new QWidget;
    host->setStyleSheet(QStringLiteral("background-color: rgb(38, 38, 38);"));
    host->resize(560, 220);
    auto *grid = new QGridLayout(host);
    const SwitchButton::ButtonStyle looks[] = {SwitchButton::ButtonStyle_CircleIn, SwitchButton::ButtonStyle_Rect,
                                               SwitchButton::ButtonStyle_CircleOut};
    for (int k = 0; k < 3; ++k) {
        // Each look takes one grid column, with the switch off in row 0 and on in row 1.
        for (int on = 0; on < 2; ++on) {
            auto *sw = new SwitchButton(host);
            sw->setButtonStyle(looks[k]);
            sw->setFixedSize(k == 0 ? 60 : 100, 30);
            sw->setChecked(on != 0);
            grid->addWidget(sw, on, k);
        }
    }
    for (int k = 0; k < 2; ++k) {
        auto *level = new Level_View(host);
        level->setMinValue(0);
        level->setMaxValue(75);
        level->setValue(k == 0 ? 50 : 75);
        level->setFixedSize(40, 180);
        // The wedges stand in columns 3 and 4 and span all three rows, beside the switches and the
        // bottom row. One is at two thirds of its range, the other at its maximum.
        grid->addWidget(level, 0, 3 + k, 3, 1);
    }
    auto *spinner = new QProgressIndicator(host);
    spinner->setFixedSize(48, 48);
    spinner->startAnimation();
    grid->addWidget(spinner, 2, 0);
    auto *button = new KTToolBtn(host);
    button->setFixedSize(100, 50);
    grid->addWidget(button, 2, 1);
    return host;
}

// The FIR pages with output 1's filter set by `setup`.
Shot firShot(const char *name, void (*setup)(ChannelData &output))
{
    // The setup is a plain function pointer, so the lambdas that the table passes here must not
    // capture anything.
    return Shot{QString::fromLatin1(name), [setup](MainWindow &window, std::unique_ptr<QWidget> &) -> QWidget * {
                    {
                        // The inner block ends the lock before the window's own code runs below.
                        RecordsLock lock;
                        setup(AllData::channelTable[Channel::FirstOutput]);
                    }
                    // take() has already refreshed the pages before it runs a row, so without this
                    // second refresh they would not yet have been told of the new filter.
                    window.refreshPages();
                    press(window, "toolButton_FIR");
                    return &window;
                }};
}

} // namespace

// The table is built on the first call and shared from then on. It is returned by a plain
// reference, so a change made by one caller is seen by all later ones.
QVector<Shot> &table()
{
    namespace PageId = MessageRouting::PageId;
    static QVector<Shot> shots = {
        windowShot("gain", {"ToolButton_Gain"}),
        windowShot("delay", {"ToolButton_Delay"}),
        windowShot("dynamics", {"ToolButton_Comp"}),
        windowShot("matrix", {"ToolButton_Matrix"}),
        windowShot("deq", {"ToolBtn_DEQ"}),
        windowShot("geq", {"ToolBtn_GEQ"}),
        windowShot("peq", {"ToolBtn_PEQ"}),
        windowShot("fir", {"toolButton_FIR"}),
        firShot("fir-lowpass", [](ChannelData &d) {
            d.fir = FirParam{1000, 8000, FirLowPass, -72, WindowHamming, 60, 384};
        }),
        firShot("fir-bandpass", [](ChannelData &d) {
            d.fir = FirParam{300, 3000, FirBandPass, -96, WindowKaiser, 60, 512};
        }),
        firShot("fir-external", [](ChannelData &d) {
            d.fir = FirParam{20, 20000, FirExternal, -48, WindowRectangular, 21, 256};
            // A windowed half-band low-pass of 301 taps.
            d.firCoefCount = 301;
            for (int i = 0; i < 301; ++i) {
                const double m = i - 150;
                // The middle tap needs its own case because the formula would divide zero by zero
                // there; 0.5 is its limit. The taps on either side are about 0.318, and every
                // other even distance from the middle gives practically zero, as a half-band
                // filter should.
                const double sinc = m == 0 ? 0.5 : std::sin(M_PI * 0.5 * m) / (M_PI * m);
                // The factor is a Hamming window, 1 at tap 150 and 0.08 at taps 0 and 300, which
                // keeps the set symmetric.
                d.firCoefs[i] = float(sinc * (0.54 - 0.46 * std::cos(2 * M_PI * i / 300)));
            }
        }),
        firShot("fir-external-unknown", [](ChannelData &d) {
            // The device answered with a count alone: no set to show.
            d.fir = FirParam{20, 20000, FirExternal, -48, WindowRectangular, 21, 256};
            d.firCoefCount = 0;
            d.firCoefsStale = true;
        }),
        dialogShot("link", "ToolBtn_Groups", PageId::LinkDialog),
        dialogShot("copy", "ToolBtn_Copy", PageId::CopyDialog),
        dialogShot("signal", "ToolBtn_Signal", PageId::SignalDialog),
        dialogShot("setting", "ToolBtn_Setting", PageId::SettingDialog),
        dialogShot("store", "toolButton_Save", PageId::StoreDialog),
        dialogShot("recall", "toolButton_Load", PageId::RecallDialog),
        widgetShot("widget-eqcurve", [] { return eqCurve(false, false); }),
        widgetShot("widget-eqcurve-phase", [] { return eqCurve(false, true); }),
        widgetShot("widget-eqcurve-deq", [] { return eqCurve(true, false); }),
        widgetShot("widget-geqchart", geqChart),
        widgetShot("widget-fir-design", [] { return firResponse(false); }),
        widgetShot("widget-fir-external", [] { return firResponse(true); }),
        widgetShot("widget-geq-sliders", bandSliders),
        widgetShot("widget-small", smallWidgets),
        Shot{QStringLiteral("setting-network"),
             [](MainWindow &window, std::unique_ptr<QWidget> &) -> QWidget * {
                 press(window, "ToolBtn_Setting");
                 QWidget *dialog = window.page(PageId::SettingDialog)->pageWidget();
                 // The dialog is open by now, and this click moves it on to its network side. If
                 // the button is not found, the dialog is grabbed as it opened.
                 if (auto *side = dialog->findChild<QAbstractButton *>(QStringLiteral("toolButton_network")))
                     side->click();
                 return dialog;
             }},
        // The login window of a start behind the lock, in the start language.
        Shot{QStringLiteral("login"),
             [](MainWindow &, std::unique_ptr<QWidget> &owned) -> QWidget * {
                 owned = std::make_unique<LoginView>();
                 owned->resize(350, 350);
                 owned->show();
                 return owned.get();
             }},
    };
    return shots;
}

// Writes only some of the fields and leaves the others as they are, so a repeatable picture
// depends on the records having been reset first. It takes the records lock itself for the whole
// run.
void fillSampleRecords()
{
    RecordsLock lock;
    // The tables here are sized by the channel count. If that count grew, the missing entries
    // would silently become 0; if it shrank, the code would not compile.
    const quint8 gains[Channel::Count] = {80, 74, 86, 60, 80, 92, 70, 80, 20, 80, 85, 0};
    const int levels[Channel::Count] = {130, 110, 146, 0, 140, 150, 120, 80, 100, 143, 90, 76};
    for (int ch = 0; ch < Channel::Count; ++ch) {
        AllData::channelTable[ch].gain = gains[ch];
        AllData::channelTable[ch].level = levels[ch];
    }
    const quint8 gateLevels[Channel::InputCount] = {60, 30, 84, 45};
    // Gates are filled for the inputs only, and the compressors further down for the outputs only.
    for (int ch = 0; ch < Channel::InputCount; ++ch) {
        AllData::channelTable[ch].gateLevel = gateLevels[ch];
        AllData::channelTable[ch].gateAttack = 5;
        AllData::channelTable[ch].gateHold = 20;
        AllData::channelTable[ch].gateRelease = 40;
    }
    for (int ch = Channel::FirstOutput; ch < Channel::Count; ++ch) {
        ChannelData &d = AllData::channelTable[ch];
        d.compLevel = 120;
        d.compRatio = 75;
        d.compAttack = 10;
        d.compRelease = 25;
        d.compThreshold = 83;
        d.compMode = 1;
    }
    const quint16 delays[Channel::Count] = {0, 125, 2500, 6800, 10, 0, 480, 0, 1200, 35, 0, 6000};
    for (int ch = 0; ch < Channel::Count; ++ch)
        AllData::channelTable[ch].delay = delays[ch];
    AllData::channelTable[2].delayBypass = 127;
    AllData::channelTable[9].delayBypass = 127;
    // Input A feeds outputs 1 and 2, B output 3, C outputs 4 to 6, D outputs 7 and 8.
    const int routes[][2] = {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 6}, {3, 7}};
    for (const auto &r : routes)
        AllData::channelTable[r[0]].routeToOutput[r[1]] = 1;
    AllData::channelTable[1].mute = 127;
    AllData::channelTable[6].phase = 127;
    AllData::linkChannel(1, 0);
    AllData::linkChannel(2, 0);
    AllData::linkChannel(5, 4);
    AllData::deviceId = 7;
    AllData::genType = 3;
    AllData::genLevel = 68;
    AllData::genFreq = 1000;
    AllData::genSweepTime = 10;
    AllData::genOutputs[0] = 1;
    AllData::genOutputs[2] = 1;

    // Equalisers that draw a curve: input A and output 1.
    const qint16 peqGains[EqBlock::PeqBands] = {60, -30, 0, 25, -45, 0, 0, 35, -20, 0, 0, -60, 40, 0, 15};
    for (int ch : {0, Channel::FirstOutput}) {
        ChannelData &d = AllData::channelTable[ch];
        // Gains are stored unsigned with 400 added, so a negative value fits: 60 becomes 460 and
        // -60 becomes 340.
        for (int b = 0; b < EqBlock::PeqBands; ++b)
            d.peq.gain[b] = quint16(400 + peqGains[b]);
        d.peq.q[4] = 30;
        d.peq.type[0] = FilterType::LowShelf;
        d.peq.type[14] = FilterType::HighShelf;
        d.hpType = FilterType::Linkwitz24;
        d.hpFreq = 40;
        d.lpType = FilterType::Bworth18;
        d.lpFreq = 16000;
    }
    ChannelData &a = AllData::channelTable[0];
    // The same offset of 400, with a sawtooth that climbs from 325 to 475 over seven bands and
    // then starts again.
    for (int b = 0; b < EqBlock::GeqBands; ++b)
        a.geq.gain[b] = quint16(400 + (b % 7 - 3) * 25);
    const quint8 modes[EqBlock::DeqBands] = {FilterType::CutAbove, FilterType::BoostBelow, FilterType::CutBelow,
                                             FilterType::BoostAbove, FilterType::CutAbove};
    // Gain and threshold rise with the band: the first gets 440 and 110, the fifth 560 and 142.
    // The threshold is cast to eight bits, so a steeper step or many more bands would wrap it.
    for (int b = 0; b < EqBlock::DeqBands; ++b) {
        a.deqMode[b] = modes[b];
        a.deq.gain[b] = quint16(440 + 30 * b);
        a.deqThreshold[b] = quint8(110 + 8 * b);
    }
}

// Every call resets the records and builds its own window, so a shot does not depend on those
// taken before it. `error` is written only on failure and must not be null.
bool take(const Shot &shot, char variant, int language, const QString &path, QString *error)
{
    AllData::resetToStartValues();
    {
        // Set before the window is constructed, so that anything its constructor reads from these
        // two is already in place.
        RecordsLock lock;
        AllData::language = language;
        AllData::deviceIp = QStringLiteral("192.168.1.100");
    }
    MainWindow window;
    QTranslator translator;
    if (!translator.load(Startup::catalogue(language))) {
        *error = QStringLiteral("no catalogue for language %1").arg(language);
        return false;
    }
    window.setTranslator(&translator);
    // The model is two bytes, 0x01 followed by the variant. The same value goes into the records
    // and to modelSwitch(), so the two agree.
    const QByteArray model = QByteArray("\x01", 1) + variant;
    {
        RecordsLock lock;
        AllData::deviceModel = model;
    }
    // Called outside the lock above, since it takes the lock itself, and before the refresh below
    // so that the pages pick up the sample values.
    fillSampleRecords();
    // As an identity does: a 3 x 6 device hides input D and outputs 7 and 8.
    window.modelSwitch(model);
    window.ModeChange();
    window.updateDeviceId();
    window.refreshPages();
    window.resize(WindowWidth, WindowHeight);
    window.show();

    // Stays empty for rows that return the window or one of its dialogs. Being declared after the
    // window, it is destroyed before it.
    std::unique_ptr<QWidget> owned;
    QWidget *target = shot.show(window, owned);
    if (!target) {
        *error = QStringLiteral("shot %1 showed nothing").arg(shot.name);
        return false;
    }
    // Let layouts, style sheets and deferred paints settle.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // The format is fixed, so the file is a PNG whatever ending the path has. Saving fails if the
    // path cannot be written, for instance when its folder does not exist.
    const bool saved = target->grab().save(path, "PNG");
    // Done after the grab, so the picture still carries the texts of the chosen language. The
    // translator is a local of this call and must not stay installed beyond it.
    QCoreApplication::removeTranslator(&translator);
    if (!saved)
        *error = QStringLiteral("could not write %1").arg(path);
    return saved;
}

} // namespace PageShots
