/*
 * Drives one EqualizerView through its parts and checks three places after each step: the shared
 * records in AllData, the graph or chart, and the notices caught by a spy. Tests fill the records
 * under a RecordsLock, load them with show(), then act by mouse, by typed text, by emitting a
 * graph's signal or by handing the panel a notice. Edits must end in the record and in a notice of
 * kind and value, while reloads and selections must send nothing. init() gives each test row fresh
 * records, a new panel and a new spy, so no row depends on another.
 */
#include "alldata.h"
#include "chartview.h"
#include "dpeqdrawview.h"
#include "eqvalues.h"
#include "equalizerview.h"
#include "namedchild.h"
#include "pagefixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <memory>

namespace {

using PageFixture::Notice;
using Mode = EqualizerView::EqMode;

// Channel numbers count from 0, so output 3 has number 2. Its record is row Channel::FirstOutput +
// 2, while inputs A and B are rows 0 and 1.
const TypeNumCH kInputA(TypeNumCH::Input, 0);
const TypeNumCH kInputB(TypeNumCH::Input, 1);
const TypeNumCH kOutput3(TypeNumCH::Output, 2);

// The notices as "kind/value" pairs, tag and channel checked on the way.
QStringList kindsAndValues(PageFixture::NoticeSpy &spy, const QString &tag, TypeNumCH ch)
{
    // The channel part of a line is swapped for a slash, so a notice of kind 30 and value 2 on the
    // expected channel ends up as "30/2". A notice for another channel does not contain this
    // prefix, keeps its long form and so fails the comparison.
    const QString prefix = QStringLiteral(" ch %1,%2 value ").arg(ch.type).arg(ch.num);
    QStringList out;
    for (QString line : spy.takeLines(tag))
        out << line.replace(prefix, QStringLiteral("/"));
    return out;
}

// The reference points straight into the shared table, so callers hold a RecordsLock for as long
// as they use it. Tests that need values after the lock is gone copy the record first.
ChannelData &record(int row)
{
    return AllData::channelTable[row];
}

} // namespace

// The equaliser panel: its modes and graphs, the reload from the records,
// the band pages' notices, the live DEQ gains and every edit made on its
// bar and graphs (record written, then the notice of its mode).
class tst_EqualizerView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void modes_data();
    void modes();
    void frameColour_data();
    void frameColour();
    void dynamicReload();
    void parametricReload();
    void graphicReload_data();
    void graphicReload();
    void crossoverEdits_data();
    void crossoverEdits();
    void curvePoints_data();
    void curvePoints();
    void dynamicDragKeepsItsDirection();
    void verticalDragKeepsTheFrequency_data();
    void verticalDragKeepsTheFrequency();
    void dynamicBandSelection_data();
    void dynamicBandSelection();
    void chartPoints_data();
    void chartPoints();
    void bypassAndReset();
    void viewButtons();
    void bandPageNotices_data();
    void bandPageNotices();
    void liveGains();
    void languageChange();

private:
    // Looks the child up again at each call. init() builds a new panel for each row, so a pointer
    // kept from an earlier row would dangle.
    template<typename T>
    T *part(const char *name) const
    {
        return namedChild<T>(panel.get(), name);
    }
    DPeqDrawView *dynamicGraph() const { return part<DPeqDrawView>("Deqview"); }
    DPeqDrawView *parametricGraph() const { return part<DPeqDrawView>("PEQ"); }
    Chartview *chart() const { return part<Chartview>("chartview"); }
    // Reads the graph's own copy of the band on curve 0, not the record. Comparing it with the
    // stored word is what shows that a reload reached the graph.
    const EqBand &band(DPeqDrawView *graph, int b) const { return graph->curve(0)->band[size_t(b)]; }
    // The mode is set before the reload, because refreshView takes no mode of its own. Emptying
    // the spy at the end means later checks count only what the test does next. Notices raised by
    // the switch itself are dropped here, so tests interested in those call refreshView directly.
    void show(int mode, TypeNumCH ch)
    {
        panel->setMode(mode);
        panel->refreshView(ch);
        spy->take();
    }

    // The spy watches the panel, so it is declared after it and goes first when members are
    // destroyed, the same order as in cleanup().
    std::unique_ptr<EqualizerView> panel;
    std::unique_ptr<PageFixture::NoticeSpy> spy;
};

void tst_EqualizerView::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    registerSharedTypes();
}

// Runs before each data row. The records are renewed before the panel is built, so the panel never
// sees values left by an earlier row. The window must be exposed because later tests ask for
// visible children and send mouse events to it. The spy comes last and so misses anything sent
// during construction.
void tst_EqualizerView::init()
{
    PageFixture::freshRecords();
    panel = std::make_unique<EqualizerView>();
    panel->resize(700, 340);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    spy = std::make_unique<PageFixture::NoticeSpy>(panel.get());
}

// The spy is released while the panel it listens to still exists. Destroying the panel also ends
// the connections that tests made from its signals.
void tst_EqualizerView::cleanup()
{
    spy.reset();
    panel.reset();
}

void tst_EqualizerView::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<TypeNumCH>("ch");
    QTest::addColumn<int>("stackPage");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("crossovers");
    QTest::addColumn<QString>("tag");

    // The titles are the source texts, spelt exactly as shown when no translator is installed.
    // languageChange() loads en.qm and expects the translated wording instead, so the two tests
    // compare against different strings.
    QTest::newRow("graphic") << int(Mode::EqModeGeq) << kInputB << 0 << "INPUT Garphics EQ" << false << "UI_EQ_GEQ";
    QTest::newRow("dynamic") << int(Mode::EqModeDeq) << kInputA << 1 << "INPUT Garphics EQ" << false << "UI_EQ_DEQ";
    // Both parametric modes use stack page 2 and show the crossover controls. They differ in title
    // and in notice tag, which is why the tag is checked for each mode.
    QTest::newRow("parametric input") << int(Mode::EqModePeqInput) << kInputB << 2 << "INPUT Garphics EQ" << true
                                      << "UI_EQ_PEQ_IN";
    QTest::newRow("parametric output") << int(Mode::EqModePeqOutput) << kOutput3 << 2 << "OUTPUT Garphics EQ" << true
                                       << "UI_EQ_PEQ_AUX";
}

void tst_EqualizerView::modes()
{
    QFETCH(int, mode);
    QFETCH(TypeNumCH, ch);
    QFETCH(int, stackPage);
    QFETCH(QString, title);
    QFETCH(bool, crossovers);
    QFETCH(QString, tag);

    // The title stands where it stood in the parametric mode: the hidden
    // controls keep their room.
    show(Mode::EqModePeqInput, kInputA);
    // The layout has to settle before the position is measured. The same is done after the mode
    // change below, so both positions come from a finished layout.
    QApplication::processEvents();
    const QPoint titleAt = part<QLabel>("label_CH")->mapTo(panel.get(), QPoint());

    // setMode and refreshView are called here one by one instead of through show(). The title can
    // then be checked before the reload, and the spy still holds whatever either call might send.
    panel->setMode(mode);
    QCOMPARE(part<QLabel>("label_CH")->text(), title);
    panel->refreshView(ch);
    QApplication::processEvents();
    QCOMPARE(panel->shownChannel(), ch);
    QCOMPARE(part<QStackedWidget>("stackedWidget")->currentIndex(), stackPage);
    for (const char *box : {"a1", "a2", "a", "a4", "a6", "a7", "a8"})
        QCOMPARE(part<QWidget>(box)->isVisible(), crossovers);
    QVERIFY(part<QLabel>("label_CH")->isVisible());
    QCOMPARE(part<QLabel>("label_CH")->mapTo(panel.get(), QPoint()), titleAt);
    QCOMPARE(EqualizerView::tagOf(mode), tag);
    QCOMPARE(spy->take().size(), 0);
}

void tst_EqualizerView::frameColour_data()
{
    QTest::addColumn<TypeNumCH>("ch");
    QTest::addColumn<QString>("colour");

    // First and later channels of both types are covered, because the colour belongs to the
    // channel and not just to input or output.
    QTest::newRow("input A") << kInputA << "rgb(9, 132, 227)";
    QTest::newRow("input D") << TypeNumCH(0, 3) << "rgb(171, 50, 189)";
    QTest::newRow("output 3") << kOutput3 << "rgb(200, 22, 29)";
    QTest::newRow("output 8") << TypeNumCH(1, 7) << "rgb(192, 57, 43)";
}

void tst_EqualizerView::frameColour()
{
    QFETCH(TypeNumCH, ch);
    QFETCH(QString, colour);
    show(ch.type == TypeNumCH::Input ? Mode::EqModePeqInput : Mode::EqModePeqOutput, ch);
    // The border colour is picked by a style sheet selector on the frame's "channel" property. The
    // property must hold the channel number as text, and the sheet must contain a rule for that
    // same number with the expected colour.
    auto *frame = part<QWidget>("Equalizer_widget");
    const QString channel = frame->property("channel").toString();
    QCOMPARE(channel, QString::number(typeIndexToChannel(ch)));
    QVERIFY(frame->styleSheet().contains(
        QStringLiteral("#Equalizer_widget[channel=\"%1\"]{border: 1px solid %2;}").arg(channel, colour)));
}

void tst_EqualizerView::dynamicReload()
{
    {
        RecordsLock lock;
        // Input B: band 4 a boost of 8 dB, band 2 a cut.
        record(1).deqMode[4] = FilterType::BoostAbove;
        record(1).deq.gain[4] = 480;
        record(1).deqMode[2] = FilterType::CutBelow;
        // A dynamic gain word holds a size of (word - 400) / 10 dB and the mode byte gives its
        // direction. Word 450 is -5 dB for a cut and +5 dB for a boost. Word 700 would be 30 dB
        // and is held at 20, which as a cut gives -20 dB.
        const quint8 modes[5] = {FilterType::CutAbove, FilterType::BoostAbove, FilterType::CutBelow,
                                 FilterType::BoostBelow, 0};
        const quint16 words[5] = {450, 450, 700, 520, 460};
        for (int b = 0; b < 5; ++b) {
            record(0).deqMode[b] = modes[b];
            record(0).deq.gain[b] = words[b];
        }
        record(0).deq.q[1] = 23;
        record(0).deq.freq[1] = 1234;
        record(0).deq.bypass[3] = 1;
    }
    // Input B is loaded first so that the graph already holds 8 dB in band 4. Input A has mode 0
    // there with word 460, and the checks below show that neither 6 dB nor 0 dB replaces the
    // earlier value.
    show(Mode::EqModeDeq, kInputB);
    show(Mode::EqModeDeq, kInputA);

    DPeqDrawView *g = dynamicGraph();
    QCOMPARE(band(g, 0).gain, -5.f);
    QCOMPARE(band(g, 1).gain, 5.f);
    QCOMPARE(band(g, 1).q, 2.3f);
    QCOMPARE(band(g, 1).freq, 1234u);
    QCOMPARE(band(g, 2).gain, -20.f);
    QCOMPARE(band(g, 3).gain, 12.f);
    QCOMPARE(int(band(g, 3).bypass), 1);
    // A band of no mode keeps what the graph held (input B's band 4).
    QCOMPARE(band(g, 4).gain, 8.f);
    // Each band's limits follow its own mode.
    const float top[5] = {0, 20, 0, 20, 20};
    const float bottom[5] = {-20, 0, -20, 0, 0};
    for (int b = 0; b < 5; ++b) {
        QCOMPARE(g->gainLimitMax(b), top[b]);
        QCOMPARE(g->gainLimitMin(b), bottom[b]);
    }
    // Both crossovers off; the band the dynamic EQ page starts with is the
    // graph's selection, not the last band loaded.
    QCOMPARE(int(g->curve(0)->lowCut.off), 127);
    QCOMPARE(int(g->curve(0)->highCut.off), 127);
    QCOMPARE(int(g->selectedItem()), 0);
    QCOMPARE(spy->take().size(), 0);
}

void tst_EqualizerView::parametricReload()
{
    {
        RecordsLock lock;
        ChannelData &o = record(Channel::FirstOutput + 2);
        // A parametric word carries its own sign: 100 gives -30 dB and 523 gives 12.3 dB. Word 610
        // would be 21 dB and is held at 20.
        o.peq.gain[0] = 100;
        o.peq.gain[1] = 610;
        o.peq.gain[2] = 523;
        // A stored bypass byte other than 0 or 1 must reach the graph as a plain 1.
        o.peq.bypass[3] = 5;
        o.peq.type[4] = FilterType::HighShelf;
        o.hpType = FilterType::Linkwitz24;
        o.hpFreq = 80;
        // A bypassed low-pass is marked off on the graph, yet its stored 12000 Hz must still be
        // shown on the graph and in the field.
        o.lpType = FilterType::CutBypass;
        o.lpFreq = 12000;
        o.peqBypass = 0;
        // This prepares output 4 for the last step, where a type number past the end of the combo
        // box has to be ignored.
        record(Channel::FirstOutput + 3).hpType = 18;
    }
    show(Mode::EqModePeqOutput, kOutput3);
    DPeqDrawView *g = parametricGraph();
    QCOMPARE(band(g, 0).gain, -30.f);
    QCOMPARE(band(g, 1).gain, 20.f);
    QCOMPARE(band(g, 2).gain, 12.3f);
    QCOMPARE(int(band(g, 3).bypass), 1);
    QCOMPARE(int(band(g, 4).type), int(FilterType::HighShelf));
    const EqCut &low = g->curve(0)->lowCut;
    QCOMPARE(low.freq, 80u);
    QCOMPARE(int(low.family), 1);
    QCOMPARE(int(low.slope), 24);
    QCOMPARE(int(low.off), 0);
    QCOMPARE(int(g->curve(0)->highCut.off), 1);
    QCOMPARE(g->curve(0)->highCut.freq, 12000u);
    QCOMPARE(part<QComboBox>("comboBox_HP")->currentIndex(), 8);
    QCOMPARE(part<QComboBox>("comboBox_LP")->currentIndex(), 0);
    QCOMPARE(part<QLineEdit>("lineEdit_HF")->text(), QStringLiteral("80Hz"));
    QCOMPARE(part<QLineEdit>("lineEdit_LF")->text(), QStringLiteral("12000Hz"));
    // The button is checked when the stored flag is 0, so the flag and the button read the
    // opposite way round.
    QVERIFY(part<QToolButton>("ToolBtn_Bypass")->isChecked());
    // Showing the stored crossover types sends nothing.
    QCOMPARE(spy->count(), 0);

    // A type beyond the list leaves the box as it was.
    panel->refreshView(TypeNumCH(1, 3));
    QCOMPARE(part<QComboBox>("comboBox_HP")->currentIndex(), 8);
    // Output 4 still has the bypass flag of a fresh record, so the button must come back up when
    // the channel changes. The reload was made without show(), so the count below also covers what
    // that reload could have sent.
    QVERIFY(!part<QToolButton>("ToolBtn_Bypass")->isChecked());
    QCOMPARE(spy->count(), 0);
}

void tst_EqualizerView::graphicReload_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shownCount");

    // The stored band count is held to 0..31 before it is used as a loop limit: 40 shows 31 bands
    // and -2 shows none.
    QTest::newRow("31 bands") << 31 << 31;
    QTest::newRow("a count past the arrays") << 40 << 31;
    QTest::newRow("a negative count") << -2 << 0;
}

void tst_EqualizerView::graphicReload()
{
    QFETCH(int, count);
    QFETCH(int, shownCount);
    {
        RecordsLock lock;
        record(1).geq.count = count;
        record(1).geq.gain[0] = 150;
        record(1).geq.gain[1] = 610;
        record(1).geq.gain[2] = 523;
        record(1).geq.q[2] = 43;
        record(1).geqBypass = 0;
    }
    show(Mode::EqModeGeq, kInputB);
    const ChartData &data = chart()->chartData();
    QCOMPARE(data.count, shownCount);
    // With no bands loaded there is nothing to compare in the arrays, so only the count and the
    // controls are checked for the negative row.
    if (shownCount > 0) {
        QCOMPARE(data.G[0], -30.f);
        QCOMPARE(data.G[1], 20.f);
        QCOMPARE(data.G[2], 12.3f);
        QCOMPARE(data.Q[2], 4.3f);
        QCOMPARE(data.F[30], 20000.f);
    }
    // The graphic EQ chart shows neither of the two crossover handles.
    QVERIFY(!chart()->cutShown[0]);
    QVERIFY(!chart()->cutShown[1]);
    QVERIFY(part<QToolButton>("ToolBtn_Bypass")->isChecked());
    QCOMPARE(spy->count(), 0);
}

// ---------------------------------------------------------------- edits

enum CrossoverAction { ChooseHp, ChooseLp, TypeHf, TypeLf, DragLowCut, DragHighCut };
// Names the record field a row expects to change. It also decides which cut of the graph is
// compared afterwards.
enum CrossoverField { HpType, LpType, HpFreq, LpFreq };

void tst_EqualizerView::crossoverEdits_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("notices");

    QTest::newRow("high-pass Linkwitz-24dB") << int(ChooseHp) << "8" << int(HpType) << 8 << QStringList{"41/-1"};
    QTest::newRow("low-pass Bworth-48dB") << int(ChooseLp) << "15" << int(LpType) << 15 << QStringList{"42/-1"};
    QTest::newRow("high-pass back to Bypass") << int(ChooseHp) << "0" << int(HpType) << 0 << QStringList{"41/-1"};
    // Reading stops at the first character that is not part of a number, so "25 kHz" stores 25 and
    // the unit does not multiply it. The result is rounded, 1000.5 to 1001, and held to 20..20000
    // Hz, so 30000 stores 20000 and -50 stores 20.
    QTest::newRow("25 kHz typed reads 25") << int(TypeHf) << "25 kHz" << int(HpFreq) << 25 << QStringList{"39/100"};
    QTest::newRow("30000 typed") << int(TypeHf) << "30000" << int(HpFreq) << 20000 << QStringList{"39/100"};
    QTest::newRow("-50 typed") << int(TypeHf) << "-50" << int(HpFreq) << 20 << QStringList{"39/100"};
    QTest::newRow("1000.5 typed") << int(TypeHf) << "1000.5" << int(HpFreq) << 1001 << QStringList{"39/100"};
    QTest::newRow("low-pass 8000 typed") << int(TypeLf) << "8000Hz" << int(LpFreq) << 8000 << QStringList{"40/200"};
    // A dragged handle reports twice, the type notice first and the frequency notice second, while
    // a typed frequency reports only the latter. The frequency notice carries 100 for the
    // high-pass and 200 for the low-pass. The drag is held to the same range, so 15 Hz stores 20.
    QTest::newRow("low cut dragged to 15 Hz")
        << int(DragLowCut) << "15" << int(HpFreq) << 20 << QStringList{"41/-1", "39/100"};
    QTest::newRow("high cut dragged to 9500 Hz")
        << int(DragHighCut) << "9500" << int(LpFreq) << 9500 << QStringList{"42/-1", "40/200"};
}

void tst_EqualizerView::crossoverEdits()
{
    QFETCH(int, action);
    QFETCH(QString, arg);
    QFETCH(int, field);
    QFETCH(int, stored);
    QFETCH(QStringList, notices);

    const int out3 = Channel::FirstOutput + 2;
    {
        RecordsLock lock;
        // Both filters start with a type other than bypass. Choosing "0" is then a real change of
        // the combo box, which would emit no change signal for the index it already has.
        record(out3).hpType = FilterType::Bessel12;
        record(out3).lpType = FilterType::Bessel12;
    }
    show(Mode::EqModePeqOutput, kOutput3);
    switch (CrossoverAction(action)) {
    case ChooseHp:
    case ChooseLp: {
        QComboBox *box = part<QComboBox>(action == ChooseHp ? "comboBox_HP" : "comboBox_LP");
        box->setFocus();
        box->setCurrentIndex(arg.toInt());
        break;
    }
    case TypeHf:
    case TypeLf:
        PageFixture::typeText(part<QLineEdit>(action == TypeHf ? "lineEdit_HF" : "lineEdit_LF"), arg);
        break;
    case DragLowCut:
        // The graph's signal is emitted directly, so the panel receives an exact frequency that
        // does not depend on pixel positions.
        emit parametricGraph()->sigLcut(arg.toUInt());
        break;
    case DragHighCut:
        emit parametricGraph()->sigHcut(arg.toUInt());
        break;
    }

    // The record is copied under the lock and compared after it is released, so the checks on the
    // spy and the widgets run without holding it.
    ChannelData d;
    {
        RecordsLock lock;
        d = record(out3);
    }
    const int got = field == HpType ? d.hpType : field == LpType ? d.lpType : field == HpFreq ? d.hpFreq : d.lpFreq;
    QCOMPARE(got, stored);
    QCOMPARE(kindsAndValues(*spy, QStringLiteral("UI_EQ_PEQ_AUX"), kOutput3), notices);

    // The graph and the fields show what was stored.
    const CurveData *c = parametricGraph()->curve(0);
    // The high-pass filter is the graph's low cut and the low-pass filter its high cut, so the
    // names cross over here.
    const EqCut &cut = (field == HpType || field == HpFreq) ? c->lowCut : c->highCut;
    const int type = (field == HpType || field == HpFreq) ? d.hpType : d.lpType;
    QCOMPARE(int(cut.family), int(EqValues::cutShape(type).family));
    QCOMPARE(int(cut.slope), int(EqValues::cutShape(type).slope));
    QCOMPARE(int(cut.off), type == 0 ? 1 : 0);
    if (action == TypeHf || action == TypeLf) {
        // A dragged handle stands where the graph put it already.
        QCOMPARE(cut.freq, uint(stored));
        QCOMPARE(part<QLineEdit>(field == HpFreq ? "lineEdit_HF" : "lineEdit_LF")->text(),
                 QString::number(stored) + QStringLiteral("Hz"));
    }
}

void tst_EqualizerView::curvePoints_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("bandSetting");   // parametric: band type; dynamic: mode byte
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("word");          // -1: the word stays as it was (410)
    QTest::addColumn<int>("qByte");
    QTest::addColumn<QStringList>("notices");

    const int peq = Mode::EqModePeqInput;
    const int deq = Mode::EqModeDeq;
    // The word is 400 plus ten times the gain with the fraction cut off: -0.05 dB gives 399.5 and
    // stores 399, +0.05 dB gives 400.5 and stores 400. The Q byte is cut the same way, 0.35 to 3,
    // but 0.9 must give 9 although the nearest float lies slightly below it.
    QTest::newRow("parametric -0.05 dB") << peq << 2 << 0 << -0.05f << 0.9f << 500 << 399 << 9 << QStringList{"30/2"};
    QTest::newRow("parametric +0.05 dB") << peq << 2 << 0 << 0.05f << 0.35f << 500 << 400 << 3 << QStringList{"30/2"};
    QTest::newRow("parametric +12.9 dB") << peq << 14 << 0 << 12.9f << 2.f << 16000 << 529 << 20
                                         << QStringList{"30/14"};
    // The band's type overrides the gain from the graph: 6 dB comes in, but 400, which is 0 dB, is
    // stored. Q and frequency are taken as given.
    QTest::newRow("all-pass band keeps 0 dB") << peq << 5 << int(FilterType::AllPass2) << 6.f << 1.f << 700 << 400
                                              << 10 << QStringList{"30/5"};
    // A cut of 7.5 dB and a boost of 7.5 dB both store 475, because the word keeps only the size
    // and the mode byte keeps the direction.
    QTest::newRow("dynamic cut band -7.5 dB") << deq << 1 << int(FilterType::CutAbove) << -7.5f << 1.2f << 800 << 475
                                              << 12 << QStringList{"19/1"};
    QTest::newRow("dynamic boost band +7.5 dB") << deq << 3 << int(FilterType::BoostBelow) << 7.5f << 1.2f << 800
                                                << 475 << 12 << QStringList{"19/3"};
    // Without a mode the gain has no direction to be stored under, so the word stays. Q and
    // frequency are still written and the notice still goes out.
    QTest::newRow("dynamic band of no mode") << deq << 0 << 0 << -7.5f << 3.f << 90 << -1 << 30 << QStringList{"19/0"};
}

void tst_EqualizerView::curvePoints()
{
    QFETCH(int, mode);
    QFETCH(int, band);
    QFETCH(int, bandSetting);
    QFETCH(float, gain);
    QFETCH(float, q);
    QFETCH(int, freq);
    QFETCH(int, word);
    QFETCH(int, qByte);
    QFETCH(QStringList, notices);

    const bool dynamic = mode == Mode::EqModeDeq;
    {
        RecordsLock lock;
        EqBlock &block = dynamic ? record(0).deq : record(0).peq;
        // 410 is a word that no row expects to be written, so an untouched word can be told from a
        // written one.
        block.gain[band] = 410;
        if (dynamic)
            record(0).deqMode[band] = quint8(bandSetting);
        else
            block.type[band] = quint8(bandSetting);
    }
    show(mode, kInputA);
    // The lambda below notes how many selections had been seen when the data notice arrived, which
    // turns the order of the two signals into a number to compare. The spy is also the
    // connection's context object, so the connection ends with this function and cannot outlive
    // the locals it refers to.
    QSignalSpy selected(panel.get(), &EqualizerView::selectDEQ);
    int selectedFirst = 0;
    connect(panel.get(), &EqualizerView::sigDataChange, &selected,
            [&] { selectedFirst = selected.count(); });
    emit (dynamic ? dynamicGraph() : parametricGraph())->sigGQF(band, gain, q, uint(freq));

    EqBlock block;
    {
        RecordsLock lock;
        block = dynamic ? record(0).deq : record(0).peq;
    }
    // A negative word in the table means that the prepared 410 must still be there.
    QCOMPARE(int(block.gain[band]), word < 0 ? 410 : word);
    QCOMPARE(int(block.q[band]), qByte);
    QCOMPARE(int(block.freq[band]), freq);
    QCOMPARE(kindsAndValues(*spy, EqualizerView::tagOf(mode), kInputA), notices);
    QCOMPARE(selected.count(), dynamic ? 1 : 0);
    // The band is selected on the DEQ page before its notice goes out.
    QCOMPARE(selectedFirst, dynamic ? 1 : 0);
    if (dynamic)
        QCOMPARE(selected.first().at(0).toInt(), band);
}

// Each dynamic band keeps the direction of its own mode when dragged: a cut
// band never becomes a boost however far it is pulled up, and what is
// written stays a size of 0..20 dB.
void tst_EqualizerView::dynamicDragKeepsItsDirection()
{
    {
        RecordsLock lock;
        // Four cut bands and one boost band, each starting at 5 dB, leave room to drag in both
        // directions.
        for (int b = 0; b < 5; ++b) {
            record(0).deqMode[b] = b == 4 ? FilterType::BoostAbove : FilterType::CutAbove;
            record(0).deq.gain[b] = 450;
        }
    }
    show(Mode::EqModeDeq, kInputA);
    DPeqDrawView *g = dynamicGraph();
    // The mouse events go to the top-level window and Qt passes them to the widget under the
    // point, as with a real mouse. The panel is that window, so positions are mapped to the panel.
    QWindow *window = panel->windowHandle();
    const QTimer *tick = g->findChild<QTimer *>();

    // To the top or the bottom edge of the graph.
    auto drag = [&](int b, bool up) {
        // The point is looked up at the moment of the press, since an earlier drag may have moved
        // the bands. Only the height changes between the two points, and the target stays just
        // inside the graph's edge. The button is released only after the graph's timer has
        // stopped, so the move has been worked off by then.
        const QPoint at = g->mapTo(panel.get(), g->bandPointRect(b).center().toPoint());
        const QPoint to(at.x(), g->mapTo(panel.get(), QPoint(0, up ? 1 : g->height() - 2)).y());
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, to);
        QVERIFY(QTest::qWaitFor([tick] { return !tick->isActive(); }, 2000));
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    };
    // Band 0 is a cut pulled to the top and band 4 a boost pulled to the bottom. Both stop at 0
    // dB, word 400. Band 2 is a cut pulled to the bottom and ends at -20 dB, stored as the size
    // 600.
    drag(0, true);
    QCOMPARE(band(g, 0).gain, 0.f);
    drag(4, false);
    QCOMPARE(band(g, 4).gain, 0.f);
    drag(2, false);
    QCOMPARE(band(g, 2).gain, -20.f);
    {
        RecordsLock lock;
        QCOMPARE(int(record(0).deq.gain[0]), 400);
        QCOMPARE(int(record(0).deq.gain[4]), 400);
        QCOMPARE(int(record(0).deq.gain[2]), 600);
    }
    // How many notices a drag produces depends on how its moves are handled, so only their kind is
    // checked, together with there being at least one.
    const QStringList sent = kindsAndValues(*spy, QStringLiteral("UI_EQ_DEQ"), kInputA);
    QVERIFY(!sent.isEmpty());
    for (const QString &n : sent)
        QVERIFY2(n.startsWith(QStringLiteral("19/")), qPrintable(n));
}

// A drag straight up or down moves a band's gain on either graph; its
// frequency stays as stored however often that is done.
void tst_EqualizerView::verticalDragKeepsTheFrequency_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("freq");

    // The rows pair low and high frequencies on both graphs. 16000 Hz is the last parametric band,
    // close to the upper end of the range.
    QTest::newRow("dynamic band at 5000 Hz") << int(Mode::EqModeDeq) << 2 << 5000;
    QTest::newRow("dynamic band at 250 Hz") << int(Mode::EqModeDeq) << 0 << 250;
    QTest::newRow("parametric band at 5000 Hz") << int(Mode::EqModePeqInput) << 11 << 5000;
    QTest::newRow("parametric band at 16000 Hz") << int(Mode::EqModePeqInput) << 14 << 16000;
}

void tst_EqualizerView::verticalDragKeepsTheFrequency()
{
    QFETCH(int, mode);
    QFETCH(int, point);
    QFETCH(int, freq);

    const bool dynamic = mode == Mode::EqModeDeq;
    {
        RecordsLock lock;
        if (dynamic) {
            record(0).deqMode[point] = FilterType::CutAbove;
            record(0).deq.gain[point] = 450;
            record(0).deq.freq[point] = freq;
        } else {
            record(0).peq.freq[point] = freq;
        }
    }
    show(mode, kInputA);
    DPeqDrawView *g = dynamic ? dynamicGraph() : parametricGraph();
    QWindow *window = panel->windowHandle();
    const QTimer *tick = g->findChild<QTimer *>();
    // Takes and releases the lock within the call, so it can be used between mouse events without
    // holding the records while the panel writes them.
    const auto gainNow = [dynamic, point] {
        RecordsLock lock;
        return int((dynamic ? record(0).deq : record(0).peq).gain[point]);
    };
    for (int drag = 0; drag < 3; ++drag) {
        const int gain = gainNow();
        // The band's centre is rounded to whole pixels, so a frequency worked out again from the
        // mouse position need not equal the stored one. Repeating the drag three times would let
        // such small errors add up and show.
        const QPoint at = g->mapTo(panel.get(), g->bandPointRect(point).center().toPoint());
        // The moves are 8 pixels up, 12 down and 8 up. Each changes the gain, and together they
        // end only 4 pixels above the start, well away from the gain limits.
        const QPoint to = at + QPoint(0, drag == 1 ? 12 : -8);
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, to);
        QVERIFY(QTest::qWaitFor([tick] { return !tick->isActive(); }, 2000));
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
        // The drag moved the gain and left the frequency.
        QVERIFY(gainNow() != gain);
        RecordsLock lock;
        QCOMPARE(int((dynamic ? record(0).deq : record(0).peq).freq[point]), freq);
    }
    QCOMPARE(band(g, point).freq, uint(freq));
    // The gain moved: each drag went out.
    QVERIFY(!kindsAndValues(*spy, EqualizerView::tagOf(mode), kInputA).isEmpty());
}

// The dynamic EQ page and the dynamic graph select the same band: the page
// tells the panel (onDot_ButtonObj), a press on the graph tells the page
// (selectDEQ), and a reload keeps the selection. Selecting sends nothing.
void tst_EqualizerView::dynamicBandSelection_data()
{
    QTest::addColumn<QList<int>>("dots");   // bands the page selects, in order
    QTest::addColumn<int>("pressed");       // band pressed on the graph afterwards, -1: none
    QTest::addColumn<int>("selected");

    QTest::newRow("first screen") << QList<int>{} << -1 << 0;
    QTest::newRow("page selects DEQ3") << QList<int>{2} << -1 << 2;
    QTest::newRow("page selects DEQ5, then DEQ2") << QList<int>{4, 1} << -1 << 1;
    // 7 and -1 are passed on through DotChange like the others, but they must leave the graph's
    // selection at band 3.
    QTest::newRow("a band number outside the five") << QList<int>{3, 7, -1} << -1 << 3;
    QTest::newRow("graph press after the page") << QList<int>{2} << 4 << 4;
}

void tst_EqualizerView::dynamicBandSelection()
{
    QFETCH(QList<int>, dots);
    QFETCH(int, pressed);
    QFETCH(int, selected);

    {
        RecordsLock lock;
        for (int b = 0; b < 5; ++b)
            record(0).deqMode[b] = FilterType::CutAbove;
    }
    show(Mode::EqModeDeq, kInputA);
    DPeqDrawView *g = dynamicGraph();
    QSignalSpy dotChange(panel.get(), &EqualizerView::DotChange);
    QSignalSpy picked(panel.get(), &EqualizerView::selectDEQ);
    for (int b : dots)
        panel->onDot_ButtonObj(b);
    QCOMPARE(dotChange.count(), dots.size());
    // Calls are compared one by one and in order, including those with a band number outside the
    // range.
    for (int i = 0; i < dots.size(); ++i)
        QCOMPARE(dotChange.at(i).at(0).toInt(), dots.at(i));
    QCOMPARE(spy->count(), 0);
    // A press on the graph must report its band exactly once through selectDEQ. Data notices that
    // the click may have raised are not the subject here, so they are cleared before the final
    // count.
    if (pressed >= 0) {
        const QPoint at = g->mapTo(panel.get(), g->bandPointRect(pressed).center().toPoint());
        QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.at(0).at(0).toInt(), pressed);
        spy->take();
    }
    QCOMPARE(int(g->selectedItem()), selected);

    // A channel switch, a band reloaded by its notice and a band bypass all
    // reload the graph: the selection stays with the page's band.
    show(Mode::EqModeDeq, kInputB);
    QCOMPARE(int(g->selectedItem()), selected);
    show(Mode::EqModeDeq, kInputA);
    QCOMPARE(int(g->selectedItem()), selected);
    // The notices name the band after the selected one, wrapping from 4 to 0. If a reload left its
    // own band selected, the checks below would see it.
    const int other = (selected + 1) % 5;
    panel->onMessageHandle(QStringLiteral("UI_DEQ"), MessageCtl::of(KindDeqGain, kInputA, other));
    QCOMPARE(int(g->selectedItem()), selected);
    panel->onMessageHandle(QStringLiteral("UI_DEQ"), MessageCtl::of(KindDeqBypass, kInputA, other));
    QCOMPARE(int(g->selectedItem()), selected);
    QCOMPARE(spy->count(), 0);
}

void tst_EqualizerView::chartPoints_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("hpFreq");
    QTest::addColumn<int>("lpFreq");
    QTest::addColumn<QStringList>("notices");

    // With index -1 no band is written and nothing is sent. The word in this row is never
    // compared, as the test reads words only for indexes 0 to 30.
    QTest::newRow("nothing picked") << -1 << 3.f << 1.f << 500 << 400 << 20 << 20000 << QStringList{};
    // The graphic EQ uses the same word scale: 3.2 dB gives 432 and -12.9 dB gives 271. The notice
    // carries the band's index.
    QTest::newRow("band 5 to +3.2 dB") << 5 << 3.2f << 2.5f << 70 << 432 << 20 << 20000 << QStringList{"12/5"};
    QTest::newRow("band 30 to -12.9 dB") << 30 << -12.9f << 1.f << 19000 << 271 << 20 << 20000
                                         << QStringList{"12/30"};
    // The chart reports its crossover handles as index 100 and 200, outside the bands. Gain and Q
    // are then unused, and the frequency goes to the high-pass or low-pass field, with 12 Hz
    // raised to 20.
    QTest::newRow("high-pass handle") << 100 << 0.f << 0.f << 150 << 400 << 150 << 20000
                                      << QStringList{"41/-1", "39/100"};
    QTest::newRow("low-pass handle below 20 Hz") << 200 << 0.f << 0.f << 12 << 400 << 20 << 20
                                                 << QStringList{"42/-1", "40/200"};
}

void tst_EqualizerView::chartPoints()
{
    QFETCH(int, index);
    QFETCH(float, gain);
    QFETCH(float, q);
    QFETCH(int, freq);
    QFETCH(int, word);
    QFETCH(int, hpFreq);
    QFETCH(int, lpFreq);
    QFETCH(QStringList, notices);

    show(Mode::EqModeGeq, kInputB);
    GEQ_Param p;
    p.index = qint16(index);
    p.gain = gain;
    p.q = q;
    p.freq = qint16(freq);
    // The signal is emitted by hand, so even the handles that the chart does not show in this mode
    // can be tested.
    emit chart()->valueChange(p);

    ChannelData d;
    {
        RecordsLock lock;
        d = record(1);
    }
    QCOMPARE(kindsAndValues(*spy, QStringLiteral("UI_EQ_GEQ"), kInputB), notices);
    QCOMPARE(d.hpFreq, hpFreq);
    QCOMPARE(d.lpFreq, lpFreq);
    if (index >= 0 && index < 31) {
        QCOMPARE(int(d.geq.gain[index]), word);
        QCOMPARE(int(d.geq.freq[index]), freq);
        QCOMPARE(int(d.geq.q[index]), EqValues::qByte(q));
    }
}

void tst_EqualizerView::bypassAndReset()
{
    {
        RecordsLock lock;
        // Ten of the 15 bands are in use. All 15 get values that differ from the reset ones, so
        // the test can tell which bands the reset touched.
        record(0).peq.count = 10;
        for (int b = 0; b < 15; ++b) {
            record(0).peq.gain[b] = 460;
            record(0).peq.freq[b] = 5000;
            record(0).peq.q[b] = 33;
        }
    }
    show(Mode::EqModePeqInput, kInputA);
    auto *bypass = part<QToolButton>("ToolBtn_Bypass");
    QVERIFY(!bypass->isChecked());
    QTest::mouseClick(bypass, Qt::LeftButton);
    {
        RecordsLock lock;
        // Pressing the button stores 0 and releasing it stores 1. Either change sends one notice
        // with the value -1, as it concerns no single band.
        QCOMPARE(int(record(0).peqBypass), 0);
    }
    QCOMPARE(kindsAndValues(*spy, QStringLiteral("UI_EQ_PEQ_IN"), kInputA), QStringList{"29/-1"});
    QTest::mouseClick(bypass, Qt::LeftButton);
    {
        RecordsLock lock;
        QCOMPARE(int(record(0).peqBypass), 1);
    }
    QCOMPARE(kindsAndValues(*spy, QStringLiteral("UI_EQ_PEQ_IN"), kInputA), QStringList{"29/-1"});

    // The reset sets the bands in use, reloads, then reports.
    connect(panel.get(), &EqualizerView::sigDataChange, this,
            [this] { QCOMPARE(band(parametricGraph(), 0).gain, 0.f); });
    // The check connected above runs while the notice is being sent and sees 0 dB on the graph, so
    // the reload must come first. It is connected only after the bypass clicks, when the graph
    // still held 6 dB.
    QTest::mouseClick(part<QToolButton>("ToolBtn_Reset"), Qt::LeftButton);
    QCOMPARE(kindsAndValues(*spy, QStringLiteral("UI_EQ_PEQ_IN"), kInputA), QStringList{"36/-1"});
    const int resetFreqs[10] = {40, 63, 100, 160, 250, 400, 620, 1000, 1600, 2500};
    RecordsLock lock;
    // Bands 0 to 9 go to 0 dB and their standard frequencies. Bands 10 to 14 keep 460 and 5000,
    // and Q stays 33 in all 15 because the reset does not touch it.
    for (int b = 0; b < 15; ++b) {
        QCOMPARE(int(record(0).peq.gain[b]), b < 10 ? 400 : 460);
        QCOMPARE(int(record(0).peq.freq[b]), b < 10 ? resetFreqs[b] : 5000);
        QCOMPARE(int(record(0).peq.q[b]), 33);
    }
}

void tst_EqualizerView::viewButtons()
{
    show(Mode::EqModePeqOutput, kOutput3);
    // The two buttons exclude each other: choosing one moves the highlight colour to it and puts
    // the other back to grey. This changes only the view, so no notice may go out.
    QTest::mouseClick(part<QToolButton>("ToolBtn_PH"), Qt::LeftButton);
    QVERIFY(part<QToolButton>("ToolBtn_PH")->styleSheet().contains(QStringLiteral("rgb(186, 64, 30)")));
    QVERIFY(part<QToolButton>("ToolBtn_EQpass")->styleSheet().contains(QStringLiteral("rgb(67, 67, 67)")));
    QTest::mouseClick(part<QToolButton>("ToolBtn_EQpass"), Qt::LeftButton);
    QVERIFY(part<QToolButton>("ToolBtn_EQpass")->styleSheet().contains(QStringLiteral("rgb(186, 64, 30)")));
    QVERIFY(part<QToolButton>("ToolBtn_PH")->styleSheet().contains(QStringLiteral("rgb(67, 67, 67)")));
    QCOMPARE(spy->count(), 0);
}

// ---------------------------------------------------------------- notices

void tst_EqualizerView::bandPageNotices_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<TypeNumCH>("ch");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("followed");

    const int geq = Mode::EqModeGeq;
    const int deq = Mode::EqModeDeq;
    const int peq = Mode::EqModePeqInput;
    QTest::newRow("graphic gain") << geq << kInputA << 13 << 7 << true;
    QTest::newRow("graphic gain of another input") << geq << kInputB << 13 << 7 << false;
    QTest::newRow("graphic gain past the bands") << geq << kInputA << 13 << 31 << false;
    // The value of these notices is the band. A notice about one field reloads the whole band: the
    // mode and type rows expect the new gain as well.
    QTest::newRow("dynamic mode") << deq << kInputA << 25 << 2 << true;
    QTest::newRow("dynamic gain") << deq << kInputA << 20 << 2 << true;
    QTest::newRow("dynamic band past the bands") << deq << kInputA << 20 << 5 << false;
    // A kind that belongs to another page is ignored even when its band number is valid in the
    // present mode.
    QTest::newRow("parametric gain in the dynamic mode") << deq << kInputA << 31 << 2 << false;
    QTest::newRow("parametric gain") << peq << kInputA << 31 << 2 << true;
    QTest::newRow("parametric type") << peq << kInputA << 34 << 2 << true;
    QTest::newRow("parametric band past the bands") << peq << kInputA << 31 << 15 << false;
    QTest::newRow("dynamic kind in the parametric mode") << peq << kInputA << 20 << 2 << false;
}

void tst_EqualizerView::bandPageNotices()
{
    QFETCH(int, mode);
    QFETCH(TypeNumCH, ch);
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(bool, followed);

    // The graph is loaded before the records change, so it keeps the old values until a notice
    // makes it read again. That is how a row that must not be followed can be recognised.
    show(mode, kInputA);
    // The band page wrote band 2 (7 on the graphic EQ) of input A.
    {
        RecordsLock lock;
        record(0).geq.gain[7] = 523;
        record(0).deq.gain[2] = 470;
        record(0).deqMode[2] = FilterType::BoostBelow;
        record(0).peq.gain[2] = 350;
        record(0).peq.type[2] = FilterType::LowShelf;
    }
    // The tag is none of the panel's own, and the followed rows still expect a reload, so the
    // panel decides by kind, channel and band.
    panel->onMessageHandle(QStringLiteral("UI_X"), MessageCtl::of(kind, ch, value));

    if (mode == Mode::EqModeGeq) {
        // The written words read as 523 for 12.3 dB, 470 as a boost for 7 dB and 350 for -5 dB. A
        // notice that is not followed leaves the 0 dB of the fresh record.
        QCOMPARE(chart()->chartData().G[7], followed ? 12.3f : 0.f);
    } else if (mode == Mode::EqModeDeq) {
        QCOMPARE(band(dynamicGraph(), 2).gain, followed ? 7.f : 0.f);
        // A band turned into a boost takes the boost limits.
        QCOMPARE(dynamicGraph()->gainLimitMax(2), followed ? 20.f : 0.f);
    } else {
        QCOMPARE(band(parametricGraph(), 2).gain, followed ? -5.f : 0.f);
        QCOMPARE(int(band(parametricGraph(), 2).type), followed ? 1 : 0);
    }
    QCOMPARE(spy->count(), 0);
}

void tst_EqualizerView::liveGains()
{
    {
        RecordsLock lock;
        // In order: a cut set to 10 dB with 3 dB live shows -3, a boost of 10 with 5 live shows 5,
        // and a band of no mode shows 0. A cut set to 4 with more live stops at -4. The last boost
        // has a set gain held at 20, so its 25 dB live also stops at 20.
        const quint8 modes[5] = {FilterType::CutAbove, FilterType::BoostAbove, 0, FilterType::CutBelow,
                                 FilterType::BoostBelow};
        const quint16 set[5] = {500, 500, 500, 440, 700};
        const quint16 live[5] = {430, 450, 480, 700, 650};
        for (int b = 0; b < 5; ++b) {
            record(0).deqMode[b] = modes[b];
            record(0).deq.gain[b] = set[b];
            record(0).deqLiveGain[b] = live[b];
        }
    }
    // The set gains are loaded first because showLevels limits the live gains by them.
    show(Mode::EqModeDeq, kInputA);
    panel->showLevels();
    DPeqDrawView *g = dynamicGraph();
    // A cut band's live gain goes down like its set gain, each held
    // between 0 and the band's set gain.
    QCOMPARE(g->liveGainOf(0), -3.f);
    QCOMPARE(g->liveGainOf(1), 5.f);
    QCOMPARE(g->liveGainOf(2), 0.f);
    QCOMPARE(g->liveGainOf(3), -4.f);
    QCOMPARE(g->liveGainOf(4), 20.f);

    // The device went away: the live curves rest.
    panel->clearLevels();
    for (int b = 0; b < 5; ++b)
        QCOMPARE(g->liveGainOf(b), 0.f);
    QCOMPARE(spy->count(), 0);
}

void tst_EqualizerView::languageChange()
{
    show(Mode::EqModePeqOutput, kOutput3);
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/language/ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    // Lets the language change reach the widgets before their texts are read.
    QCoreApplication::processEvents();
    QCOMPARE(part<QLabel>("label_CH")->text(), QStringLiteral("输出均衡器"));
    QCOMPARE(part<QToolButton>("ToolBtn_Bypass")->text(), QStringLiteral("均衡旁通"));
    QCOMPARE(part<QToolButton>("ToolBtn_Reset")->text(), QStringLiteral("均衡复位"));
    QCOMPARE(part<QToolButton>("ToolBtn_PH")->text(), QStringLiteral("相位曲线"));
    // Each translator is taken out before the next is installed, so the English texts cannot come
    // from the Chinese one. The last removal leaves the application without a translator for the
    // tests that follow.
    QCoreApplication::removeTranslator(&chinese);
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/language/en.qm")));
    QCoreApplication::installTranslator(&english);
    QCoreApplication::processEvents();
    QCOMPARE(part<QLabel>("label_CH")->text(), QStringLiteral("OUTPUT Graphics EQ"));
    // The phase button's text comes from the form, and follows the language too.
    QCOMPARE(part<QToolButton>("ToolBtn_PH")->text(), QStringLiteral("Phase"));
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::processEvents();
    QCOMPARE(spy->count(), 0);
}

QTEST_MAIN(tst_EqualizerView)
#include "tst_equalizerview.moc"
