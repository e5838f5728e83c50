/*
 * Drives a real Comp_Gate_View window through Qt Test and checks the bytes in
 * AllData::channelTable, the notices the page sends, and what its sliders, value fields,
 * compressor curve and gate markers show. Each test begins with records holding known values and a
 * fresh page, and the notice spy is attached last so that set-up traffic is not counted. Tests of
 * actions that must not write compare a byte snapshot of the whole table before and after. Widgets
 * are found by object name, and one row index links a slider, its value field and its record byte,
 * so the tables at the top must keep the same order.
 */
#include "alldata.h"
#include "comp_gate_view.h"
#include "comp_view.h"
#include "gate_view.h"
#include "messagekinds.h"
#include "namedchild.h"
#include "pagefixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <memory>

using Row = Comp_Gate_View::Row;
using PageFixture::Notice;

namespace {

// Indexed by Row: entry n has to be the slider of the row whose enum value is n. kFields and the
// pointer list in field() follow the same order; if one of them were out of step, a test would
// move one row's slider and check another row's byte.
const char *const kSliders[Comp_Gate_View::RowCount] = {
    "horizontalSlider_gate_level", "horizontalSlider_gate_attck", "horizontalSlider_gate_hold",
    "horizontalSlider_gate_release", "horizontalSlider_comp_level", "horizontalSlider_comp_ratio",
    "horizontalSlider_comp_attck", "horizontalSlider_comp_release", "horizontalSlider_comp_threshold"};
const char *const kFields[Comp_Gate_View::RowCount] = {
    "lineEdit_gate_level", "lineEdit_gate_attck", "lineEdit_gate_hold", "lineEdit_gate_release",
    "lineEdit_comp_level", "lineEdit_comp_ratio", "lineEdit_comp_attck", "lineEdit_comp_release",
    "lineEdit_comp_threshold"};
// The position is the mode byte a button stores: 0 hard, 1 medium, 2 soft. userActions() relies on
// this when it uses the stored value as the index of the button that must be highlighted.
const char *const kModeButtons[] = {"toolButton_hard", "toolButton_medium", "toolButton_soft"};
// Compared as a whole string with the button's style sheet, so even a changed space in the page's
// style has to be repeated here.
const QString kSelectedMode = QStringLiteral("border:1px solid black;background-color: rgb(20, 20, 230);");

// A record field the page writes: one of the rows' bytes, or the mode byte.
constexpr int ModeField = Comp_Gate_View::RowCount;

// Maps a row index, or ModeField, to the byte of that record through pointers to members. It
// returns a reference, so one function reads the live table and also patches a copy. There is no
// range check: f must be 0 to ModeField, and callers have to filter out the -1 that means no
// field.
quint8 &field(ChannelData &d, int f)
{
    quint8 ChannelData::*const bytes[] = {&ChannelData::gateLevel,    &ChannelData::gateAttack,
                                          &ChannelData::gateHold,     &ChannelData::gateRelease,
                                          &ChannelData::compLevel,    &ChannelData::compRatio,
                                          &ChannelData::compAttack,   &ChannelData::compRelease,
                                          &ChannelData::compThreshold, &ChannelData::compMode};
    return d.*bytes[f];
}


// Every channel's bytes differ from every other's, all inside the sliders'
// ranges: input i has gate level 40 + i, attack 10 + i, hold 20 + i, release
// 30 + i; output o (0..7) has compressor level 100 + o, ratio 10 + o, attack
// 40 + o, release 50 + o, threshold 70 + o and mode o % 3.
void fillRecords()
{
    // Held over both loops, so the table is not seen half filled by other code that takes the
    // lock.
    RecordsLock lock;
    for (int i = 0; i < Channel::InputCount; ++i) {
        ChannelData &d = AllData::channelTable[i];
        d.gateLevel = quint8(40 + i);
        d.gateAttack = quint8(10 + i);
        d.gateHold = quint8(20 + i);
        d.gateRelease = quint8(30 + i);
    }
    for (int o = 0; o < Channel::OutputCount; ++o) {
        ChannelData &d = AllData::channelTable[Channel::FirstOutput + o];
        d.compLevel = quint8(100 + o);
        d.compRatio = quint8(10 + o);
        d.compAttack = quint8(40 + o);
        d.compRelease = quint8(50 + o);
        d.compThreshold = quint8(70 + o);
        // Modes repeat over the outputs: 1, 4 and 7 are hard, 2, 5 and 8 medium, 3 and 6 soft. A
        // test that needs the mode to change when the channel does must pick its outputs
        // accordingly.
        d.compMode = quint8(o % 3);
    }
}

// Copies the raw bytes of all channels, so a later comparison catches a write to any field of any
// channel, not only to those the page shows. The copy is deep and stays as it was when the table
// changes.
QByteArray snapshot()
{
    RecordsLock lock;
    return QByteArray(reinterpret_cast<const char *>(AllData::channelTable), sizeof(ChannelData) * Channel::Count);
}

// Builds the address a notice carries, counting from 0, so input C is input(2). The number is not
// checked against the channel count; gateMarkersOfALinkGroup() uses input(9) on purpose.
TypeNumCH input(int i)
{
    return TypeNumCH(TypeNumCH::Input, quint8(i));
}

TypeNumCH output(int o)
{
    return TypeNumCH(TypeNumCH::Output, quint8(o));
}

} // namespace

// The compressor and noise-gate page: what each user action writes and
// sends, how it shows a channel, the curves, the variant and the texts.
class tst_Comp_Gate_View : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, then init() and cleanup() around each test function and
    // around each data row of it. No row therefore sees records or widgets left behind by another.
    // A slot ending in _data only fills the table for the slot of the same name.
    void initTestCase();
    void init();
    void cleanup();

    void rowText_data();
    void rowText();
    void rowValue_data();
    void rowValue();
    void userActions_data();
    void userActions();
    void choosingAChannelOnlyShowsIt_data();
    void choosingAChannelOnlyShowsIt();
    void outsideBytesAreClampedBeforeTheCurves();
    void curvesFollowTheSliders();
    void gateMarkersOfALinkGroup();
    void variantHidesChannels();
    void languageChangeSetsTheListedTexts();
    void beforeADeviceAnswers();
    void setUpWhenFirstShown();

private:
    template<typename T>
    T *named(const char *name) const
    {
        return namedChild<T>(page.get(), name);
    }
    QSlider *slider(int row) const { return named<QSlider>(kSliders[row]); }
    QLineEdit *valueField(int row) const { return named<QLineEdit>(kFields[row]); }
    COMP_VIEW *curve() const { return named<COMP_VIEW>("widget_comp_view"); }
    Gate_View *gate() const { return named<Gate_View>("widget_gate_view"); }
    // Takes a channel counted from 0, while the object names count from 1: selectInput(2) clicks
    // toolButton_InCH_3. The text from qPrintable lives only until the end of the full expression,
    // so it is passed straight on and not kept in a variable.
    void selectInput(int i) const
    {
        PageFixture::click(named<QToolButton>(qPrintable(QStringLiteral("toolButton_InCH_%1").arg(i + 1))));
    }
    void selectOutput(int o) const
    {
        PageFixture::click(named<QToolButton>(qPrintable(QStringLiteral("toolButton_OutCH_%1").arg(o + 1))));
    }
    // Channels whose holders carry the selection mark.
    QList<int> markedHolders(const char *prefix, int count) const;
    // The counts are those of the largest layout, four inputs and eight outputs. Holders of
    // channels hidden by a variant are examined too, so a mark left on one of them would show up
    // in the list.
    QList<int> markedInputs() const { return markedHolders("widget_InCH", 4); }
    QList<int> markedOutputs() const { return markedHolders("widget_OutCH", 8); }

    std::unique_ptr<Comp_Gate_View> page;
    std::unique_ptr<PageFixture::NoticeSpy> notices;
};

void tst_Comp_Gate_View::initTestCase()
{
    // Done once before the first init(), so the types are registered before any page or spy
    // exists.
    registerSharedTypes();
}

// The order matters: the records are filled before the page loads them, and the variant is set
// before refreshView(), because a page without a variant loads nothing. beforeADeviceAnswers()
// checks that second case.
void tst_Comp_Gate_View::init()
{
    AllData::resetToStartValues();
    fillRecords();
    page = std::make_unique<Comp_Gate_View>();
    PageFixture::setVariant(page.get(), 'H');
    page->refreshView();
    page->resize(1353, 338);
    page->show();
    QApplication::setActiveWindow(page.get());
    // Keyboard focus is only real in the active window. Without this wait, the tests that check
    // hasFocus() or expect an edit to end with a focus change could fail by chance.
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    notices = std::make_unique<PageFixture::NoticeSpy>(page.get());
}

// The spy was built on the page, so it goes first and never refers to a destroyed page.
void tst_Comp_Gate_View::cleanup()
{
    notices.reset();
    page.reset();
}

// Returns the indexes, from 0, of the holders that carry the selection frame; a marked
// widget_OutCH_6 gives 5. Returning a list lets callers prove that exactly one channel is marked.
// The style must match in full or be empty: anything else ends the run through qFatal, so that a
// changed frame is not mistaken for no mark.
QList<int> tst_Comp_Gate_View::markedHolders(const char *prefix, int count) const
{
    QList<int> marked;
    for (int i = 0; i < count; ++i) {
        const QString holder = QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i + 1);
        const QString style = named<QWidget>(qPrintable(holder))->styleSheet();
        if (style == QStringLiteral("#%1{border:2px solid white;border-radius: 3px;}").arg(holder))
            marked.append(i);
        else if (!style.isEmpty())
            qFatal("unexpected mark %s", qPrintable(style));
    }
    return marked;
}

// The rows fix one formula per kind of row: both levels show the byte minus 135 dB, the threshold
// the byte minus 80 dB, attack and hold twice the byte in ms, and release eight times the byte.
// For example, a release byte of 250 gives 2000 ms.
void tst_Comp_Gate_View::rowText_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    // The cast is needed because the column was declared as int, and Qt Test checks the type of
    // each value streamed into a row.
    QTest::newRow("gate level bottom") << int(Row::GateLevel) << 0 << "-135 dB";
    QTest::newRow("gate level top") << int(Row::GateLevel) << 96 << "-39 dB";
    QTest::newRow("gate attack bottom") << int(Row::GateAttack) << 1 << "2 ms";
    QTest::newRow("gate attack top") << int(Row::GateAttack) << 250 << "500 ms";
    QTest::newRow("gate hold top") << int(Row::GateHold) << 250 << "500 ms";
    QTest::newRow("gate release bottom") << int(Row::GateRelease) << 1 << "8 ms";
    QTest::newRow("gate release top") << int(Row::GateRelease) << 250 << "2000 ms";
    QTest::newRow("compressor level bottom") << int(Row::CompLevel) << 85 << "-50 dB";
    QTest::newRow("compressor level top, no plus") << int(Row::CompLevel) << 155 << "20 dB";
    // Text is made from the byte as given, with no clamping to the slider's 85 to 155: 0 - 135 =
    // -135.
    QTest::newRow("compressor level byte below the slider") << int(Row::CompLevel) << 0 << "-135 dB";
    // The ratio is 100 / (100 - value): 50 gives 100 / 50 = 2.00 and 75 gives 100 / 25 = 4.00. At
    // 100 the divisor would be zero, so that value has its own text.
    QTest::newRow("ratio 0") << int(Row::CompRatio) << 0 << "1.00 : 1";
    QTest::newRow("ratio 50") << int(Row::CompRatio) << 50 << "2.00 : 1";
    QTest::newRow("ratio 75") << int(Row::CompRatio) << 75 << "4.00 : 1";
    QTest::newRow("ratio 99") << int(Row::CompRatio) << 99 << "100.00 : 1";
    QTest::newRow("ratio 100") << int(Row::CompRatio) << 100 << "INF : 1";
    QTest::newRow("compressor attack top") << int(Row::CompAttack) << 250 << "500 ms";
    QTest::newRow("compressor release bottom") << int(Row::CompRelease) << 1 << "8 ms";
    QTest::newRow("threshold bottom") << int(Row::CompThreshold) << 68 << "-12 dB";
    QTest::newRow("threshold 0 dB") << int(Row::CompThreshold) << 80 << "0 dB";
    QTest::newRow("threshold top") << int(Row::CompThreshold) << 92 << "12 dB";
}

void tst_Comp_Gate_View::rowText()
{
    QFETCH(int, row);
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(Comp_Gate_View::rowText(Row(row), value), text);
}

// The reverse of rowText(): the number in the text is turned back into a byte and then held within
// the slider's range. Text without a number counts as 0, and what that yields depends on the row:
// a time gives 0 and is raised to 1, a threshold gives 80.
void tst_Comp_Gate_View::rowValue_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("gate level shown") << int(Row::GateLevel) << "-75 dB" << 60;
    QTest::newRow("gate level bottom") << int(Row::GateLevel) << "-135 dB" << 0;
    // 0 + 135 = 135 lies above the gate slider's top, so the result is 96, not 135.
    QTest::newRow("gate level above the slider") << int(Row::GateLevel) << "0 dB" << 96;
    QTest::newRow("gate level below the slider") << int(Row::GateLevel) << "-200 dB" << 0;
    // No number reads as 0 dB.
    QTest::newRow("gate level no number") << int(Row::GateLevel) << "abc" << 96;
    // Division drops the remainder: 21 / 2 gives 10, and in the release row below 327 / 8 gives
    // 40. Typing an in-between time therefore selects the step beneath it.
    QTest::newRow("gate attack halves") << int(Row::GateAttack) << "21 ms" << 10;
    QTest::newRow("gate attack below 2 ms") << int(Row::GateAttack) << "1 ms" << 1;
    QTest::newRow("gate attack above the slider") << int(Row::GateAttack) << "600 ms" << 250;
    QTest::newRow("gate attack no number") << int(Row::GateAttack) << "" << 1;
    QTest::newRow("gate hold top") << int(Row::GateHold) << "500 ms" << 250;
    QTest::newRow("gate hold negative") << int(Row::GateHold) << "-20 ms" << 1;
    QTest::newRow("gate release eighths") << int(Row::GateRelease) << "327 ms" << 40;
    QTest::newRow("gate release top") << int(Row::GateRelease) << "2000 ms" << 250;
    QTest::newRow("compressor level top") << int(Row::CompLevel) << "20 dB" << 155;
    QTest::newRow("compressor level below the slider") << int(Row::CompLevel) << "-135 dB" << 85;
    QTest::newRow("compressor level no number") << int(Row::CompLevel) << "x dB" << 135;
    // The largest int: adding 135 to it in int arithmetic would overflow, so this row requires the
    // limit to hold for extreme input as well.
    QTest::newRow("compressor level far above") << int(Row::CompLevel) << "2147483647 dB" << 155;
    QTest::newRow("compressor attack") << int(Row::CompAttack) << "80 ms" << 40;
    QTest::newRow("compressor release bottom") << int(Row::CompRelease) << "8 ms" << 1;
    QTest::newRow("threshold shown") << int(Row::CompThreshold) << "-12 dB" << 68;
    QTest::newRow("threshold no number") << int(Row::CompThreshold) << "dB" << 80;
    QTest::newRow("threshold above the slider") << int(Row::CompThreshold) << "15 dB" << 92;
    // -1 lies outside every slider's range and marks a text that gives no value. It fits the ratio
    // field's behaviour in userActions(), where Return sends a notice but stores nothing.
    QTest::newRow("ratio is not read back") << int(Row::CompRatio) << "2.00 : 1" << -1;
}

void tst_Comp_Gate_View::rowValue()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(Comp_Gate_View::rowValue(Row(row), text), value);
}

// Each row is one gesture on one channel with its complete effect. In this table gate rows expect
// kind 48 with sub 2 to 5, and compressor rows kind 46 with sub 2 to 6, plus 7 for the mode
// buttons. Starting bytes come from fillRecords(): input C has attack 10 + 2 = 12, so one step
// right stores 13 and shows 26 ms.
void tst_Comp_Gate_View::userActions_data()
{
    QTest::addColumn<int>("select");       // input 0..3 or output 4..11 chosen first
    QTest::addColumn<QString>("target");   // object the user acts on
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("field");        // record field written, -1 none
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");    // the row's value field afterwards
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("sub");
    QTest::addColumn<int>("notices");      // how many, all alike

    QTest::newRow("gate level to the top on A") << 0 << kSliders[0] << "End" << int(Row::GateLevel) << 96 << "-39 dB" << 48 << 2 << 1;
    QTest::newRow("gate attack up on C") << 2 << kSliders[1] << "Right" << int(Row::GateAttack) << 13 << "26 ms" << 48 << 3 << 1;
    QTest::newRow("gate hold to the bottom on D") << 3 << kSliders[2] << "Home" << int(Row::GateHold) << 1 << "2 ms" << 48 << 4 << 1;
    QTest::newRow("gate release dragged on B") << 1 << kSliders[3] << "drag" << int(Row::GateRelease) << 250 << "2000 ms" << 48 << 5 << 1;
    QTest::newRow("compressor level up on 1") << 4 << kSliders[4] << "Right" << int(Row::CompLevel) << 101 << "-34 dB" << 46 << 2 << 1;
    QTest::newRow("ratio to the top on 8") << 11 << kSliders[5] << "End" << int(Row::CompRatio) << 100 << "INF : 1" << 46 << 3 << 1;
    // Output 3 starts at 40 + 2 = 42, and the expected 32 fixes the page step at 10.
    QTest::newRow("compressor attack page down on 3") << 6 << kSliders[6] << "PageDown" << int(Row::CompAttack) << 32 << "64 ms" << 46 << 4 << 1;
    QTest::newRow("compressor release down on 2") << 5 << kSliders[7] << "Left" << int(Row::CompRelease) << 50 << "400 ms" << 46 << 5 << 1;
    QTest::newRow("threshold to the top on 6") << 9 << kSliders[8] << "End" << int(Row::CompThreshold) << 92 << "12 dB" << 46 << 6 << 1;
    // Output 1 starts hard and output 2 medium, so both button rows really change the mode byte.
    // The shown text stays empty because the mode has no value field.
    QTest::newRow("soft on 1") << 4 << kModeButtons[2] << "click" << ModeField << 2 << "" << 46 << 7 << 1;
    QTest::newRow("hard on 2") << 5 << kModeButtons[0] << "click" << ModeField << 0 << "" << 46 << 7 << 1;
    // Finishing a value field's edit sends the shown value again.
    QTest::newRow("Return in the gate hold field on B") << 1 << kFields[2] << "Return" << int(Row::GateHold) << 21 << "42 ms" << 48 << 4 << 1;
    // Leaving a field the user did not edit is no entry: nothing is sent.
    QTest::newRow("focus leaves the threshold field on 4") << 7 << kFields[8] << "leave" << int(Row::CompThreshold) << 73 << "-7 dB" << 46 << 6 << 0;
    QTest::newRow("Return in the level field on 5") << 8 << kFields[4] << "Return" << int(Row::CompLevel) << 104 << "-31 dB" << 46 << 2 << 1;
    // The ratio field sends sub-command 3 again and changes nothing.
    QTest::newRow("Return in the ratio field on 7") << 10 << kFields[5] << "Return" << -1 << 0 << "1.19 : 1" << 46 << 3 << 1;
}

// Runs one row: choose the channel, take a snapshot, perform the gesture, then check notices,
// records and widgets in turn. The locals field and notices hide the helper function and the
// member of the same name, hence ::field and this->notices below.
void tst_Comp_Gate_View::userActions()
{
    QFETCH(int, select);
    QFETCH(QString, target);
    QFETCH(QString, gesture);
    QFETCH(int, field);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(int, kind);
    QFETCH(int, sub);
    QFETCH(int, notices);

    const bool onInput = Channel::isInput(select);
    if (onInput)
        selectInput(select);
    else
        selectOutput(select - Channel::FirstOutput);
    // Choosing the channel must be silent; otherwise its notices would be counted as the
    // gesture's.
    QCOMPARE(this->notices->count(), 0);
    const QByteArray before = snapshot();

    QWidget *w = named<QWidget>(qPrintable(target));
    if (gesture == QLatin1String("click")) {
        PageFixture::click(w);
    } else if (gesture == QLatin1String("drag")) {
        // 2000 pixels is more than the page's width of 1353, so the handle reaches its end
        // wherever it started.
        PageFixture::dragHandle(qobject_cast<QSlider *>(w), QPoint(2000, 0));
    } else if (gesture == QLatin1String("Return")) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
    } else if (gesture == QLatin1String("leave")) {
        w->setFocus();
        // Makes sure there is focus to lose. If the field had never gained it, the row would pass
        // without testing anything.
        QVERIFY(w->hasFocus());
        named<QWidget>(kSliders[0])->setFocus();
    } else {
        const QMap<QString, Qt::Key> keys{{"End", Qt::Key_End},       {"Home", Qt::Key_Home},
                                          {"Right", Qt::Key_Right},   {"Left", Qt::Key_Left},
                                          {"PageDown", Qt::Key_PageDown}};
        QTest::keyClick(w, keys.value(gesture));
    }

    const TypeNumCH ch = onInput ? input(select) : output(select - Channel::FirstOutput);
    const QList<Notice> sent = this->notices->take();
    // Checked before the loop, because an empty list would pass the loop without a single
    // comparison.
    QCOMPARE(sent.size(), notices);
    for (const Notice &n : sent)
        QCOMPARE(n, (Notice{QStringLiteral("UI_COMP_GATE"), kind, ch, sub, TypeNumCH(0, 0)}));

    // Exactly the one byte of the chosen channel changed.
    QByteArray expected = before;
    // Builds the expected table from the old snapshot with one byte replaced. With field -1 it
    // stays equal to the old snapshot, so the comparison below then means that nothing was
    // written. The lock's scope ends before snapshot() takes it again.
    if (field >= 0) {
        RecordsLock lock;
        QCOMPARE(int(::field(AllData::channelTable[select], field)), stored);
        ChannelData copy;
        memcpy(&copy, before.constData() + select * int(sizeof(ChannelData)), sizeof(ChannelData));
        ::field(copy, field) = quint8(stored);
        expected.replace(select * int(sizeof(ChannelData)), int(sizeof(ChannelData)),
                         QByteArray(reinterpret_cast<const char *>(&copy), sizeof(ChannelData)));
    }
    // Catches stray writes as well as missing ones, since any other byte that moved makes the
    // tables differ.
    QCOMPARE(snapshot(), expected);

    if (field >= 0 && field < Comp_Gate_View::RowCount) {
        QCOMPARE(slider(field)->value(), stored);
        QCOMPARE(valueField(field)->text(), shown);
    } else if (field == ModeField) {
        QCOMPARE(named<QToolButton>(kModeButtons[stored])->styleSheet(), kSelectedMode);
    } else {
        // Reached only with field -1, the ratio row: output 7 holds 16, and 100 / 84 shows as
        // 1.19.
        QCOMPARE(valueField(Row::CompRatio)->text(), shown);
    }
    // Return finishes the edit and gives up the focus. Only one notice is expected for it, so the
    // loss of focus must not send a second.
    if (gesture == QLatin1String("Return"))
        QVERIFY(!w->hasFocus());
}

void tst_Comp_Gate_View::choosingAChannelOnlyShowsIt_data()
{
    QTest::addColumn<bool>("linked");
    QTest::newRow("alone") << false;
    // On a linked channel a reload that sent would push its values onto the group.
    QTest::newRow("in a link group") << true;
}

void tst_Comp_Gate_View::choosingAChannelOnlyShowsIt()
{
    QFETCH(bool, linked);
    // Table channels 1 and 2 are inputs B and C, 5 and 9 are outputs 2 and 6. Both channels chosen
    // below thus belong to a group. Linking comes before the snapshot, so anything it alters in
    // the records is not blamed on the selection.
    if (linked) {
        PageFixture::linkChannels({1, 2});
        PageFixture::linkChannels({5, 9});
    }
    const QByteArray before = snapshot();

    // Every byte of output 6 differs from output 1's, so every slider moves.
    selectOutput(5);
    QCOMPARE(page->selectedOutput(), 5);
    QCOMPARE(markedOutputs(), QList<int>{5});
    // Output 6 has o = 5: level 105 shows -30 dB, attack 45 shows 90 ms, release 55 shows 440 ms
    // and threshold 75 shows -5 dB. Its mode 5 % 3 = 2 is soft, which is the knee of 50.
    QCOMPARE(slider(Row::CompLevel)->value(), 105);
    QCOMPARE(valueField(Row::CompLevel)->text(), QStringLiteral("-30 dB"));
    QCOMPARE(valueField(Row::CompRatio)->text(), AllData::ratioText(15));
    QCOMPARE(valueField(Row::CompAttack)->text(), QStringLiteral("90 ms"));
    QCOMPARE(valueField(Row::CompRelease)->text(), QStringLiteral("440 ms"));
    QCOMPARE(valueField(Row::CompThreshold)->text(), QStringLiteral("-5 dB"));
    QCOMPARE(named<QToolButton>(kModeButtons[2])->styleSheet(), kSelectedMode);
    QCOMPARE(curve()->level(), -30);
    QCOMPARE(curve()->ratio(), 15);
    QCOMPARE(curve()->threshold(), -5);
    QCOMPARE(curve()->knee(), 50);

    selectInput(2);
    QCOMPARE(page->selectedInput(), 2);
    QCOMPARE(markedInputs(), QList<int>{2});
    QCOMPARE(slider(Row::GateLevel)->value(), 42);
    QCOMPARE(valueField(Row::GateAttack)->text(), QStringLiteral("24 ms"));
    QCOMPARE(valueField(Row::GateHold)->text(), QStringLiteral("44 ms"));
    QCOMPARE(valueField(Row::GateRelease)->text(), QStringLiteral("256 ms"));

    // The same channel again, and a reload: still nothing.
    selectInput(2);
    page->refreshView();
    QCOMPARE(notices->count(), 0);
    QCOMPARE(snapshot(), before);

    // The user is heard again afterwards.
    QTest::keyClick(slider(Row::GateLevel), Qt::Key_Right);
    QVERIFY(notices->takeOne(QStringLiteral("UI_COMP_GATE"), 48, input(2)));
}

// Puts bytes into the records that no slider can reach and checks that showing them neither writes
// them back nor passes them to the curves.
void tst_Comp_Gate_View::outsideBytesAreClampedBeforeTheCurves()
{
    {
        RecordsLock lock;
        ChannelData &out2 = AllData::channelTable[Channel::FirstOutput + 1];
        out2.compLevel = 0;
        out2.compRatio = 250;
        out2.compThreshold = 200;
        out2.compMode = 9;
        // One value far above the gate slider's 96 and one just above it. Both markers must stop
        // at 96 - 135 = -39.
        AllData::channelTable[1].gateLevel = 200;
        AllData::channelTable[2].gateLevel = 97;
    }
    const QByteArray before = snapshot();
    // Output 3 is soft.
    selectOutput(2);
    // The soft output is shown first so that the knee is 50 before the output with the unknown
    // mode appears. The later check for 50 then proves that the knee was kept; a reset to hard
    // would give 0.
    QCOMPARE(curve()->knee(), 50);
    selectOutput(1);
    // A second load of the same bytes: it has to stay as silent as the first.
    page->refreshView();

    // The sliders stop at their ends and the curve takes those; the fields
    // show the bytes as they are.
    QCOMPARE(slider(Row::CompLevel)->value(), 85);
    QCOMPARE(curve()->level(), -50);
    QCOMPARE(valueField(Row::CompLevel)->text(), QStringLiteral("-135 dB"));
    QCOMPARE(curve()->ratio(), 100);
    QCOMPARE(valueField(Row::CompRatio)->text(), QStringLiteral("INF : 1"));
    QCOMPARE(curve()->threshold(), 12);
    QCOMPARE(valueField(Row::CompThreshold)->text(), QStringLiteral("120 dB"));
    // A mode of no button selects none and keeps the knee.
    QCOMPARE(curve()->knee(), 50);
    for (const char *b : kModeButtons)
        QVERIFY(named<QToolButton>(b)->styleSheet() != kSelectedMode);
    // Gate markers stay on the scale.
    QCOMPARE(gate()->marker(1).value, -39.0f);
    QCOMPARE(gate()->marker(2).value, -39.0f);

    QCOMPARE(notices->count(), 0);
    QCOMPARE(snapshot(), before);

    // Finishing the level field's edit stores the clamped value.
    valueField(Row::CompLevel)->setFocus();
    // Until now the record still holds 0 although the slider stands at 85. Finishing the edit
    // counts as user input, so this is the point where 85 replaces it and the field changes to 85
    // - 135 = -50 dB.
    QTest::keyClick(valueField(Row::CompLevel), Qt::Key_Return);
    QVERIFY(notices->takeOne(QStringLiteral("UI_COMP_GATE"), 46, output(1)));
    // Taken only after the key has been handled, so the page's handler does not run while this
    // test holds the lock.
    RecordsLock lock;
    QCOMPARE(int(AllData::channelTable[Channel::FirstOutput + 1].compLevel), 85);
    QCOMPARE(valueField(Row::CompLevel)->text(), QStringLiteral("-50 dB"));
}

void tst_Comp_Gate_View::curvesFollowTheSliders()
{
    // Output 1 starts at level 100 (-35 dB), ratio 10, threshold 70 (-10 dB), hard.
    QCOMPARE(curve()->level(), -35);
    QCOMPARE(curve()->ratio(), 10);
    QCOMPARE(curve()->threshold(), -10);
    QCOMPARE(curve()->knee(), 0);
    QVERIFY(curve()->isActive());

    // The curve works in dB for level and threshold but takes the ratio as the slider's raw value.
    // The top level 155 therefore arrives as 155 - 135 = 20, and the lowest ratio as plain 0.
    QTest::keyClick(slider(Row::CompLevel), Qt::Key_End);
    QCOMPARE(curve()->level(), 20);
    QTest::keyClick(slider(Row::CompRatio), Qt::Key_Home);
    QCOMPARE(curve()->ratio(), 0);
    QTest::keyClick(slider(Row::CompThreshold), Qt::Key_Right);
    QCOMPARE(curve()->threshold(), -9);
    // Times do not move the curve.
    QTest::keyClick(slider(Row::CompAttack), Qt::Key_End);
    QTest::keyClick(slider(Row::CompRelease), Qt::Key_End);
    QCOMPARE(curve()->level(), 20);
    QCOMPARE(curve()->threshold(), -9);

    // Indexed by mode: hard, medium, soft.
    const int knees[] = {0, 20, 50};
    // The output starts hard, so beginning with medium and ending with hard makes each of the
    // three clicks a real change.
    for (int mode : {1, 2, 0}) {
        PageFixture::click(named<QToolButton>(kModeButtons[mode]));
        QCOMPARE(curve()->knee(), knees[mode]);
        // Looks at all three buttons after each click, so a highlight left on the previous one is
        // caught too.
        for (int b = 0; b < 3; ++b)
            QCOMPARE(named<QToolButton>(kModeButtons[b])->styleSheet() == kSelectedMode, b == mode);
    }

    // The gate level moves the selected input's marker.
    QTest::keyClick(slider(Row::GateLevel), Qt::Key_End);
    QCOMPARE(gate()->marker(0).value, -39.0f);
}

void tst_Comp_Gate_View::gateMarkersOfALinkGroup()
{
    // Every input's marker shows its own level, not only the selected one's.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(gate()->marker(unsigned(i)).valid);
        // Input i holds 40 + i, so the markers stand at -95, -94, -93 and -92 dB, all different. A
        // marker fed from the wrong input would be noticed.
        QCOMPARE(gate()->marker(unsigned(i)).value, float(40 + i - 135));
    }

    PageFixture::linkChannels({0, 2, 3});
    selectInput(2);
    // Home takes C to 0, which is -135 dB. The page moves the markers of the whole group by itself
    // and sends one notice, for the selected input only.
    QTest::keyClick(slider(Row::GateLevel), Qt::Key_Home);
    QVERIFY(notices->takeOne(QStringLiteral("UI_COMP_GATE"), 48, input(2)));
    // The core copies the level to A and D: their markers go with it.
    for (int i : {0, 2, 3})
        QCOMPARE(gate()->marker(unsigned(i)).value, -135.0f);
    // B is outside the group and must keep its -94.
    QCOMPARE(gate()->marker(1).value, float(41 - 135));

    // A reload puts every marker back at its input's record.
    page->refreshView();
    // Nothing in this test copies the level into the records of A and D; the page only moved their
    // markers. The reload therefore returns them to -95 and -92, while C stays at -135 because its
    // own record was written.
    QCOMPARE(gate()->marker(0).value, float(40 - 135));
    QCOMPARE(gate()->marker(2).value, -135.0f);
    QCOMPARE(gate()->marker(3).value, float(43 - 135));

    // A group listing channels that are no inputs moves no other marker.
    PageFixture::setGroup(1, {input(1), TypeNumCH(TypeNumCH::Output, 0), TypeNumCH(0xFD, 0), input(9)});
    // Two entries of this group carry number 0 without being inputs. If the page went by the
    // number alone it would move input A's marker, so that marker is checked at the end. Input 9
    // must not create a marker beyond the fourth.
    selectInput(1);
    QTest::keyClick(slider(Row::GateLevel), Qt::Key_End);
    QCOMPARE(gate()->marker(1).value, -39.0f);
    QCOMPARE(gate()->marker(4).valid, false);
    QCOMPARE(gate()->marker(0).value, float(40 - 135));
}

void tst_Comp_Gate_View::variantHidesChannels()
{
    const char *const hidden[] = {"toolButton_InCH_4", "toolButton_OutCH_7", "toolButton_OutCH_8"};
    // Picks the last channel on each side, both of which variant F lacks, so that switching to it
    // has to replace both selections.
    selectInput(3);
    selectOutput(7);
    const QByteArray before = snapshot();

    // As checked here, F has three inputs and six outputs, while H has four and eight. The new
    // variant is followed by refreshView() before the widgets are examined.
    PageFixture::setVariant(page.get(), 'F');
    page->refreshView();
    for (const char *b : hidden)
        QVERIFY(named<QToolButton>(b)->isHidden());
    QVERIFY(!named<QToolButton>("toolButton_InCH_3")->isHidden());
    QVERIFY(!named<QToolButton>("toolButton_OutCH_6")->isHidden());
    QVERIFY(!gate()->marker(3).valid);
    QCOMPARE(gate()->currentLayout().markers.size(), 3);
    // A channel the device lacks does not stay selected: the first one
    // of its side is shown instead, and nothing is sent.
    QCOMPARE(page->selectedInput(), 0);
    QCOMPARE(page->selectedOutput(), 0);
    QCOMPARE(markedInputs(), QList<int>{0});
    QCOMPARE(markedOutputs(), QList<int>{0});
    QCOMPARE(slider(Row::GateLevel)->value(), 40);
    QCOMPARE(slider(Row::CompLevel)->value(), 100);
    // Their channels cannot be chosen.
    QMetaObject::invokeMethod(page.get(), "onOutCH_ButtonObj", Q_ARG(int, 6));
    QMetaObject::invokeMethod(page.get(), "onInCH_ButtonObj", Q_ARG(int, 3));
    QCOMPARE(page->selectedOutput(), 0);
    QCOMPARE(page->selectedInput(), 0);
    QCOMPARE(notices->count(), 0);
    QCOMPARE(snapshot(), before);

    // Going back must restore everything the smaller variant took away, including D's marker at
    // its record's level and the right to choose output 8.
    PageFixture::setVariant(page.get(), 'H');
    page->refreshView();
    for (const char *b : hidden)
        QVERIFY(!named<QToolButton>(b)->isHidden());
    QVERIFY(gate()->marker(3).valid);
    QCOMPARE(gate()->marker(3).value, float(43 - 135));
    QCOMPARE(gate()->marker(3).colour, QColor(255, 0, 255));
    selectOutput(7);
    QCOMPARE(page->selectedOutput(), 7);
    QCOMPARE(notices->count(), 0);
}

void tst_Comp_Gate_View::languageChangeSetsTheListedTexts()
{
    struct Text
    {
        const char *widget;
        QString chinese;
        QString english;
    };
    // label_comp_level reads Threshold and label_comp_threshold reads Level, so object names and
    // displayed words cross here. Both expectations are deliberate entries of the table; go by the
    // object name when looking for the record byte.
    const QList<Text> texts = {
        {"label_gate_title", "噪声门", "Noise Gate"},
        {"label_gate_level", "阈值", "Level"},
        {"label_gate_attck", "启动", "Attack"},
        {"label_gate_hold", "等待", "Hold"},
        {"label_gate_release", "释放", "Release"},
        {"label_comp_title", "压限器", "Compressor"},
        {"label_OutCH", "通道：", "CH:"},
        {"label_comp_mode", "压限器模式", "Compressor mode"},
        {"label_comp_level", "阈值", "Threshold"},
        {"label_comp_threshold", "增益", "Level"},
        {"label_comp_ratio", "比例", "Ratio"},
        {"label_comp_attck", "启动", "Attack"},
        {"label_comp_release", "释放", "Release"},
        // Set only by the form.
        {"label_InCH", "CH:", "CH:"},
    };
    const QList<Text> buttons = {{"toolButton_hard", "硬压", "Hard"},
                                 {"toolButton_medium", "中等", "Medium"},
                                 {"toolButton_soft", "软压", "Soft"}};
    // A group box title is separate from the title label: the gate box reads Gate in English while
    // its label reads Noise Gate.
    const QList<Text> boxes = {{"groupBox_gate", "噪声门", "Gate"}, {"groupBox_comp", "压限器", "Compressor"}};

    // Chinese first, then English, on the same page, so the second round also shows that texts
    // already set are replaced.
    for (int language : {0, 1}) {
        {
            // The language value is set before the translator is installed, so it is in place when
            // the page handles the change. The inner scope releases the lock before any event
            // runs.
            RecordsLock lock;
            AllData::language = language;
        }
        QTranslator translator;
        QVERIFY(translator.load(language == 0 ? QStringLiteral(":/language/ch.qm") : QStringLiteral(":/language/en.qm")));
        QCoreApplication::installTranslator(&translator);
        // The language change reaches the windows as a posted event.
        QCoreApplication::processEvents();
        const bool chinese = language == 0;
        for (const Text &t : texts)
            QCOMPARE(named<QLabel>(t.widget)->text(), chinese ? t.chinese : t.english);
        for (const Text &t : buttons)
            QCOMPARE(named<QToolButton>(t.widget)->text(), chinese ? t.chinese : t.english);
        for (const Text &t : boxes)
            QCOMPARE(named<QGroupBox>(t.widget)->title(), chinese ? t.chinese : t.english);
        // The value fields keep what they show.
        QCOMPARE(valueField(Row::GateLevel)->text(), QStringLiteral("-95 dB"));
        QCOMPARE(valueField(Row::CompRatio)->text(), AllData::ratioText(10));
        // Only one translator is installed at a time, so the next round's texts cannot come from
        // this one.
        QCoreApplication::removeTranslator(&translator);
    }
    QCOMPARE(notices->count(), 0);
}

// Replaces the page from init() with one that is never given a variant. The records are filled,
// yet neither refreshView() nor choosing a channel may load them.
void tst_Comp_Gate_View::beforeADeviceAnswers()
{
    // No device has identified itself to this page: nothing is loaded.
    page = std::make_unique<Comp_Gate_View>();
    page->show();
    notices = std::make_unique<PageFixture::NoticeSpy>(page.get());
    QCOMPARE(valueField(Row::GateLevel)->text(), QStringLiteral("0"));
    // 85 is the slider's lowest value, not the record's 100, and the curve agrees with it: 85 -
    // 135 = -50. Likewise the gate markers stand at the level of byte 0, -135 dB.
    QCOMPARE(slider(Row::CompLevel)->value(), 85);
    QCOMPARE(curve()->level(), -50);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(gate()->marker(unsigned(i)).value, -135.0f);
    page->refreshView();
    selectOutput(3);
    // Output 4's record holds 103, so 85 proves that nothing was loaded, while the mark still
    // follows the choice.
    QCOMPARE(slider(Row::CompLevel)->value(), 85);
    QCOMPARE(markedOutputs(), QList<int>{3});
    QCOMPARE(notices->count(), 0);

    // A slider the user moves still writes the selected channel and tells.
    QTest::keyClick(slider(Row::CompRatio), Qt::Key_End);
    QVERIFY(notices->takeOne(QStringLiteral("UI_COMP_GATE"), 46, output(3)));
    RecordsLock lock;
    QCOMPARE(int(AllData::channelTable[Channel::FirstOutput + 3].compRatio), 100);
}

// The page from init() has already been shown, so a new one is needed to see what happens when
// variant, reload and language all arrive first. None of them may be lost by the time show()
// returns.
void tst_Comp_Gate_View::setUpWhenFirstShown()
{
    // What reaches the page before it is first shown: the variant, a reload
    // and a language change.
    notices.reset();
    page = std::make_unique<Comp_Gate_View>();
    notices = std::make_unique<PageFixture::NoticeSpy>(page.get());
    PageFixture::setVariant(page.get(), 'F');
    page->refreshView();
    {
        RecordsLock lock;
        AllData::language = 1;
    }
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/language/en.qm")));
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::processEvents();
    page->resize(1353, 338);
    page->show();

    // Same limits as in variantHidesChannels(), here applied although the variant came before the
    // first show. The records must have been loaded as well: gate level 40 on input A, and
    // threshold 70 - 80 = -10 dB on output 1.
    QVERIFY(named<QToolButton>("toolButton_OutCH_7")->isHidden());
    QVERIFY(!named<QToolButton>("toolButton_OutCH_6")->isHidden());
    QVERIFY(!gate()->marker(3).valid);
    QCOMPARE(markedInputs(), QList<int>{0});
    QCOMPARE(markedOutputs(), QList<int>{0});
    QCOMPARE(slider(Row::GateLevel)->value(), 40);
    QCOMPARE(valueField(Row::CompThreshold)->text(), QStringLiteral("-10 dB"));
    QCOMPARE(named<QLabel>("label_gate_attck")->text(), QStringLiteral("Attack"));
    QCOMPARE(named<QLabel>("label_comp_level")->text(), QStringLiteral("Threshold"));
    // Laid out at once, and each group box framed by its own style sheet:
    // a 6 px margin over a 2 px border above the rows.
    QVERIFY(named<QToolButton>("toolButton_OutCH_2")->width() > 0);
    for (const char *box : {"groupBox_gate", "groupBox_comp"})
        QCOMPARE(named<QGroupBox>(box)->contentsMargins().top(), 8);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(notices->count(), 0);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_Comp_Gate_View)
#include "tst_comp_gate_view.moc"
