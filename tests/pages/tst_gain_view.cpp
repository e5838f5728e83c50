/*
 * Drives a real Gain_View through simulated input and direct handler calls, then compares three
 * things: the records in AllData, the notices caught from sigDataChange and the state of the
 * widgets. Each data row starts in init, which resets the shared AllData tables, puts the gains at
 * 80, builds and shows a new page and attaches the spy last, so signals from the set-up are not
 * counted. Tests that alter the records directly must then call a refresh or a handler before they
 * look at the widgets. The static tables outlive the page, so the reset in init is what keeps rows
 * independent; access to them here goes through RecordsLock or the fixture helpers.
 */
#include "alldata.h"
#include "dlevelbar.h"
#include "dslider.h"
#include "gain_view.h"
#include "gainstrip.h"
#include "pagefixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QWheelEvent>
#include <QTest>

#include <memory>

namespace {

// Indexed by channel number: 0 to 3 are the inputs A to D, 4 to 11 the outputs 1 to 8. The order
// must match the rows of AllData::channelTable, because the tests use one number for both.
const char *const kStrips[Channel::Count] = {"widget_InA", "widget_InB", "widget_InC", "widget_InD",
                                             "widget_Out_1", "widget_Out_2", "widget_Out_3", "widget_Out_4",
                                             "widget_Out_5", "widget_Out_6", "widget_Out_7", "widget_Out_8"};

// Test columns hold these as int, which needs no meta-type registration; userActions casts the
// value back for its switch. Field picks the byte of the channel record that is compared after the
// action.
enum Action { Drag, WheelUp, WheelDown, Key, DoubleClick, Type, Mute, Phase, Link };
enum Field { Gain, MuteByte, PhaseByte, LinkByte };

// Saves a cast at each call. In most rows type 0 is an input and type 1 an output, with num
// counted from 0 within that row: output 8 is pair(1, 7), which is channel 11.
TypeNumCH pair(int type, int num) { return TypeNumCH(quint8(type), quint8(num)); }

}

// The gain page: what each user action writes into the records and sends,
// how it redraws from notices, link groups and the device variant.
class tst_Gain_View : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void userActions_data();
    void userActions();
    void typedGain_data();
    void typedGain();
    void gainText_data();
    void gainText();
    void meters_data();
    void meters();
    void linkButtons_data();
    void linkButtons();
    void outsideLinkDataStaysInItsRow_data();
    void outsideLinkDataStaysInItsRow();
    void aStaleGroupListCountsAsUnlinked();
    void noticesRedraw_data();
    void noticesRedraw();
    void variantHidesStrips();
    void silentUntilADeviceAnswers();

private:
    GainStrip *strip(int channel) const
    {
        // Callers use the result without a null check, so a missing strip must end the run here.
        // QVERIFY cannot do that job: on failure it executes a plain return, which does not fit a
        // function that returns a pointer.
        auto *s = page->findChild<GainStrip *>(QLatin1String(kStrips[channel]));
        if (!s)
            qFatal("no strip %s", kStrips[channel]);
        return s;
    }
    template<typename T>
    T *part(int channel, const QString &name) const
    {
        // The search starts at the strip and not at the page, because object names such as
        // verticalSlider_gain repeat on each strip and a search from the page could return another
        // channel's widget.
        T *found = strip(channel)->findChild<T *>(name);
        if (!found)
            qFatal("no %s on strip %s", qPrintable(name), kStrips[channel]);
        return found;
    }
    DSlider *fader(int channel) const { return part<DSlider>(channel, QStringLiteral("verticalSlider_gain")); }
    QLineEdit *edit(int channel) const { return part<QLineEdit>(channel, QStringLiteral("lineEdit_gain")); }
    QToolButton *linkButton(int channel, int button) const
    {
        return PageFixture::linkButton(strip(channel), channel, button);
    }
    QList<int> litButtons(int channel) const { return PageFixture::litLinkButtons(strip(channel), channel); }
    QList<MessageCtl> notices() const;

    std::unique_ptr<Gain_View> page;
    std::unique_ptr<QSignalSpy> spy;
};

void tst_Gain_View::initTestCase()
{
    // Qt Test calls initTestCase once before the first test, so this precedes the creation of any
    // spy. QSignalSpy can record an argument only if the meta-type system knows its type.
    registerSharedTypes();
}

void tst_Gain_View::init()
{
    AllData::resetToStartValues();
    {
        // The lock's scope ends before the page is built, so page code that runs from here on does
        // not find it held by the test.
        RecordsLock lock;
        for (ChannelData &d : AllData::channelTable)
            d.gain = 80;
    }
    page = std::make_unique<Gain_View>();
    // The variant has to be set before refreshView, which applies it. 'H' shows all twelve strips,
    // so tests can reach any channel without caring about hidden ones.
    PageFixture::setVariant(page.get(), 'H');
    page->refreshView();
    page->resize(1500, 320);
    page->show();
    QApplication::setActiveWindow(page.get());
    // Widgets get keyboard focus only in an active window, so the input has to wait for that. If
    // the wait times out, QVERIFY leaves init before the spy exists, and Qt Test skips the test
    // function for that row.
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    spy = std::make_unique<QSignalSpy>(page.get(), &Gain_View::sigDataChange);
}

void tst_Gain_View::cleanup()
{
    // The spy goes before the page it listens to. Both resets also work on a null pointer, which
    // matters when init stopped early.
    spy.reset();
    page.reset();
}

QList<MessageCtl> tst_Gain_View::notices() const
{
    // Unpacks each recorded emission: argument 0 is the tag, argument 1 the message. A tag other
    // than UI_GAIN aborts the run, so a test that calls this also checks the tag of whatever it
    // counts.
    QList<MessageCtl> out;
    for (const QList<QVariant> &args : *spy) {
        if (args.at(0).toString() != QLatin1String("UI_GAIN"))
            qFatal("tag %s", qPrintable(args.at(0).toString()));
        out.append(args.at(1).value<MessageCtl>());
    }
    return out;
}

void tst_Gain_View::userActions_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("arg");
    // The byte that changes need not belong to the strip that was operated: pressing B on strip A
    // is checked in channel 1. Hence fieldChannel stands apart from channel.
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("fieldChannel");
    QTest::addColumn<int>("expected");
    // The expected notices in order of sending, one kind per notice. The comparison expects the
    // same chType and chNum for each of them.
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<int>("chType");
    QTest::addColumn<int>("chNum");

    // Every gain starts at 80 (0 dB), no channel is linked.
    QTest::newRow("drag input A to the top") << 0 << int(Drag) << "" << int(Gain) << 0 << 92 << QList<int>{2} << 0 << 0;
    QTest::newRow("drag output 2 to the top") << 5 << int(Drag) << "" << int(Gain) << 5 << 92 << QList<int>{2} << 1 << 1;
    QTest::newRow("drag output 8 down") << 11 << int(Drag) << "down" << int(Gain) << 11 << 0 << QList<int>{2} << 1 << 7;
    QTest::newRow("wheel up on input B") << 1 << int(WheelUp) << "" << int(Gain) << 1 << 81 << QList<int>{2} << 0 << 1;
    QTest::newRow("wheel down on output 1") << 4 << int(WheelDown) << "" << int(Gain) << 4 << 79 << QList<int>{2} << 1 << 0;
    QTest::newRow("key up on input C") << 2 << int(Key) << "Up" << int(Gain) << 2 << 81 << QList<int>{2} << 0 << 2;
    // A page step is 10 gain steps, so 80 becomes 70; the arrow keys and one wheel notch move by
    // 1.
    QTest::newRow("page down on output 3") << 6 << int(Key) << "PageDown" << int(Gain) << 6 << 70 << QList<int>{2} << 1 << 2;
    QTest::newRow("end on input D") << 3 << int(Key) << "End" << int(Gain) << 3 << 92 << QList<int>{2} << 0 << 3;
    QTest::newRow("double-click on output 4") << 7 << int(DoubleClick) << "" << int(Gain) << 7 << 92 << QList<int>{2} << 1 << 3;
    // Gain is dB plus 80, rounded to a whole step: -5.4 + 80 = 74.6, stored as 75. An input strip
    // sends one notice for this, unlike the output strip below.
    QTest::newRow("type -5.4 on input A") << 0 << int(Type) << "-5.4" << int(Gain) << 0 << 75 << QList<int>{2} << 0 << 0;
    // The output strip reports the page's own fader write: fader path, then edit path.
    QTest::newRow("type -5.4 on output 5") << 8 << int(Type) << "-5.4" << int(Gain) << 8 << 75 << QList<int>{2, 2} << 1 << 4;
    // 0 dB is gain 80, where the fader already stands. With no change of value the fader path
    // stays quiet and the single notice comes from the edit path.
    QTest::newRow("type 0 on output 5, no move") << 8 << int(Type) << "0" << int(Gain) << 8 << 80 << QList<int>{2} << 1 << 4;
    QTest::newRow("mute input B") << 1 << int(Mute) << "" << int(MuteByte) << 1 << 127 << QList<int>{3} << 0 << 1;
    QTest::newRow("mute output 8") << 11 << int(Mute) << "" << int(MuteByte) << 11 << 127 << QList<int>{3} << 1 << 7;
    QTest::newRow("phase input D") << 3 << int(Phase) << "" << int(PhaseByte) << 3 << 127 << QList<int>{52} << 0 << 3;
    QTest::newRow("phase output 1") << 4 << int(Phase) << "" << int(PhaseByte) << 4 << 127 << QList<int>{52} << 1 << 0;
    // Link notices carry the strip's channel number itself in the type byte.
    QTest::newRow("link B on strip A") << 0 << int(Link) << "B" << int(LinkByte) << 1 << 1 << QList<int>{79} << 0 << 0;
    // A link byte is the leader's channel number plus 1, and the lowest channel leads. Pressing A
    // on strip C makes channel 0 the leader, so channel 2 gets byte 1, while the notice still
    // carries strip C's own number, 2.
    QTest::newRow("link A on strip C") << 2 << int(Link) << "A" << int(LinkByte) << 2 << 1 << QList<int>{79} << 2 << 0;
    // Strip 2 is channel 5 and button 8 stands for channel 11. Channel 5 is the lower and leads,
    // so channel 11 gets byte 5 + 1 = 6.
    QTest::newRow("link 8 on strip 2") << 5 << int(Link) << "8" << int(LinkByte) << 11 << 6 << QList<int>{79} << 5 << 0;
    QTest::newRow("link 1 on strip 2") << 5 << int(Link) << "1" << int(LinkByte) << 5 << 5 << QList<int>{79} << 5 << 0;
}

void tst_Gain_View::userActions()
{
    QFETCH(int, channel);
    QFETCH(int, action);
    QFETCH(QString, arg);
    QFETCH(int, field);
    QFETCH(int, fieldChannel);
    QFETCH(int, expected);
    QFETCH(QList<int>, kinds);
    QFETCH(int, chType);
    QFETCH(int, chNum);

    DSlider *f = fader(channel);
    switch (Action(action)) {
    case Drag:
        // 1000 pixels is far more than the page's height of 320, so the handle runs into the end
        // of its range wherever it started.
        PageFixture::dragHandle(f, QPoint(0, arg == QLatin1String("down") ? 1000 : -1000));
        break;
    case WheelUp:
    case WheelDown: {
        // An angle delta of 120 is one notch of a standard wheel. Sending the event straight to
        // the fader makes the result independent of where the real mouse pointer is.
        QWheelEvent wheel(QPointF(3, 3), f->mapToGlobal(QPoint(3, 3)), QPoint(),
                          QPoint(0, action == WheelUp ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(f, &wheel);
        break;
    }
    case Key: {
        // An arg that is neither Up nor PageDown falls through to End, so a new key row needs its
        // own branch here.
        const Qt::Key key = arg == QLatin1String("Up") ? Qt::Key_Up
                            : arg == QLatin1String("PageDown") ? Qt::Key_PageDown
                                                                : Qt::Key_End;
        QTest::keyClick(f, key);
        break;
    }
    case DoubleClick: {
        // QTest::mouseDClick would also send presses and releases, which could move the fader by
        // themselves. A lone double-click event leaves its handler as the one source of the
        // change.
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(f, &click);
        break;
    }
    case Type:
        PageFixture::typeText(edit(channel), arg);
        break;
    case Mute:
        QTest::mouseClick(part<QToolButton>(channel, QStringLiteral("toolButton_mute")), Qt::LeftButton);
        break;
    case Phase:
        QTest::mouseClick(part<QToolButton>(channel, QStringLiteral("toolButton_phaser")), Qt::LeftButton);
        break;
    case Link:
        QTest::mouseClick(part<QToolButton>(channel, QStringLiteral("toolButton_") + arg), Qt::LeftButton);
        break;
    }

    {
        // The records are compared before the widgets, so a failure tells a wrong write from a
        // wrong display. If QCOMPARE returns early, the lock is still released at the end of its
        // scope.
        RecordsLock lock;
        const ChannelData &d = AllData::channelTable[fieldChannel];
        const int got = field == Gain ? d.gain : field == MuteByte ? d.mute : field == PhaseByte ? d.phase : d.linkByte;
        QCOMPARE(got, expected);
    }
    const QList<MessageCtl> sent = notices();
    // Must come before the loop: a mismatch returns here, so kinds[i] below stays within its list.
    QCOMPARE(sent.size(), kinds.size());
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(int(sent[i].kind), kinds[i]);
        QCOMPARE(sent[i].ch, pair(chType, chNum));
        // The same -1, zero pair and empty list are expected for each action: a notice tells what
        // kind of thing changed and where, and the new value is found in the records.
        QCOMPARE(sent[i].value, -1);
        QCOMPARE(sent[i].ch2, pair(0, 0));
        QVERIFY(sent[i].chList.isEmpty());
    }
    // The two displays must agree with the stored gain. For 75 the fader stands at 75 and the edit
    // reads -5dB, even where -5.4 was typed.
    if (field == Gain) {
        QCOMPARE(f->value(), expected);
        QCOMPARE(edit(channel)->text(), Gain_View::gainText(expected));
    }
}

void tst_Gain_View::typedGain_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("-5.4") << "-5.4" << 75 << "-5dB";
    // -5.5 + 80 = 74.5 goes up to 75. Rounding the dB figure away from zero first would give -6
    // and so 74, which is the difference this row pins down.
    QTest::newRow("-5.5 rounds half up") << "-5.5" << 75 << "-5dB";
    QTest::newRow("11.5") << "11.5" << 92 << "12dB";
    QTest::newRow("0.4") << "0.4" << 80 << "0dB";
    QTest::newRow("not a number") << "abc" << 80 << "0dB";
    // 20 + 80 = 100 lies above the top step and is held at 92. In the next row -100 + 80 = -20 is
    // held at 0.
    QTest::newRow("above the top") << "20" << 92 << "12dB";
    QTest::newRow("below the bottom") << "-100" << 0 << "-80dB";
    // The edit shows its text with the unit, so a user who confirms it unchanged submits "-3dB";
    // the suffix must be accepted.
    QTest::newRow("the shown text again") << "-3dB" << 77 << "-3dB";
    // Fifty nines is about 1e50, beyond the float limit of roughly 3.4e38. The text must still end
    // at the top step and not overflow or count as unreadable.
    QTest::newRow("far beyond any float") << QString(50, QLatin1Char('9')) << 92 << "12dB";
}

void tst_Gain_View::typedGain()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shown);

    // One input and one output, since the two kinds of strip handle typed text by different paths.
    // The lock lasts for one pass of the loop, so it is free again when the next text is typed.
    for (int channel : {2, 9}) {
        PageFixture::typeText(edit(channel), typed);
        RecordsLock lock;
        QCOMPARE(int(AllData::channelTable[channel].gain), stored);
        QCOMPARE(edit(channel)->text(), shown);
        QCOMPARE(fader(channel)->value(), stored);
    }
}

void tst_Gain_View::gainText_data()
{
    QTest::addColumn<int>("gain");
    QTest::addColumn<QString>("text");

    QTest::newRow("bottom") << 0 << "-80dB";
    QTest::newRow("-5 dB") << 75 << "-5dB";
    QTest::newRow("0 dB") << 80 << "0dB";
    QTest::newRow("top, no plus sign") << 92 << "12dB";
}

void tst_Gain_View::gainText()
{
    QFETCH(int, gain);
    QFETCH(QString, text);
    QCOMPARE(Gain_View::gainText(gain), text);
    // The conversion must also work backwards: 75 gives "-5dB", and that text gives 75 again.
    QCOMPARE(Gain_View::gainFromText(text), gain);
}

void tst_Gain_View::meters_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("shown");

    // The bar shows the level minus 75, held between 0 and 75: 76 gives 1, 120 gives 45, and 255
    // gives 75 instead of 180.
    QTest::newRow("75 stays dark") << 75 << 0;
    QTest::newRow("76 lights the bottom") << 76 << 1;
    QTest::newRow("120") << 120 << 45;
    QTest::newRow("150 is full") << 150 << 75;
    QTest::newRow("above full") << 255 << 75;
    QTest::newRow("negative") << -20 << 0;
}

void tst_Gain_View::meters()
{
    QFETCH(int, level);
    QFETCH(int, shown);

    {
        RecordsLock lock;
        // The other channels get 150, a full bar, so a level drawn on the wrong strip shows up as
        // a wrong value there or on channel 6.
        for (int ch = 0; ch < Channel::Count; ++ch)
            AllData::channelTable[ch].level = ch == 6 ? level : 150;
    }
    page->onLevelChange();
    for (int ch = 0; ch < Channel::Count; ++ch)
        QCOMPARE(part<DLevelBar>(ch, QStringLiteral("widget_level"))->value(), ch == 6 ? shown : 75);

    // A level report through the page's handler does the same; a disconnect zeroes.
    {
        RecordsLock lock;
        AllData::channelTable[6].level = 0;
    }
    MessageCtl report;
    report.kind = 72;
    page->onMessageHandle(QStringLiteral("RECV_DATA"), report);
    QCOMPARE(part<DLevelBar>(6, QStringLiteral("widget_level"))->value(), 0);
    QCOMPARE(spy->count(), 0);
}

void tst_Gain_View::linkButtons_data()
{
    // The leader comes first because linkButtons uses the first member as the group's key when it
    // sets up the records.
    QTest::addColumn<QList<QList<int>>>("groups");   // starting groups, leader first
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<QList<int>>>("after");    // every group afterwards, sorted
    // Rows list just the channels of the row they act on: inputs for input cases, outputs for
    // output cases.
    QTest::addColumn<QList<int>>("unlinked");        // channels with link byte 0 afterwards

    using G = QList<QList<int>>;
    QTest::newRow("B on unlinked A: A leads") << G{} << 0 << 1 << G{{0, 1}} << QList<int>{2, 3};
    QTest::newRow("A on unlinked B: A leads") << G{} << 1 << 0 << G{{0, 1}} << QList<int>{2, 3};
    QTest::newRow("C joins the group of A") << G{{0, 1}} << 1 << 2 << G{{0, 1, 2}} << QList<int>{3};
    // A lower channel joining takes over the lead, so the whole group is re-keyed: the link bytes
    // of B and D change from 2 to 1.
    QTest::newRow("A joins and leads the group of B") << G{{1, 3}} << 3 << 0 << G{{0, 1, 3}} << QList<int>{2};
    QTest::newRow("a lit member leaves") << G{{0, 1, 2}} << 0 << 2 << G{{0, 1}} << QList<int>{2, 3};
    // One remaining member is no group, so B's link byte is cleared along with A's.
    QTest::newRow("a group of two dissolves") << G{{0, 1}} << 1 << 0 << G{} << QList<int>{0, 1, 2, 3};
    // Pressing the lit A on strip C removes A, not C. B is then the lowest member and leads, so B
    // and C change from byte 1 to byte 2.
    QTest::newRow("the leader leaves, the rest re-key") << G{{0, 1, 2}} << 2 << 0 << G{{1, 2}} << QList<int>{0, 3};
    QTest::newRow("output 3 takes output 1") << G{} << 6 << 0 << G{{4, 6}} << QList<int>{5, 7, 8, 9, 10, 11};
    // Button 7 is channel 11. It leaves channel 4, which is then alone and becomes unlinked, and
    // joins the group of channel 5. Both changes come from one click and are covered by one
    // notice.
    QTest::newRow("output 8 moves between groups") << G{{4, 11}, {5, 6}} << 5 << 7 << G{{5, 6, 11}}
                                                   << QList<int>{4, 7, 8, 9, 10};
}

void tst_Gain_View::linkButtons()
{
    QFETCH(QList<QList<int>>, groups);
    QFETCH(int, channel);
    QFETCH(int, button);
    QFETCH(QList<QList<int>>, after);
    QFETCH(QList<int>, unlinked);

    for (const QList<int> &g : groups) {
        QList<TypeNumCH> members;
        for (int ch : g)
            members.append(channelToTypeNum(ch));
        PageFixture::setGroup(g.first(), members);
    }
    // Brings the buttons in line with the starting groups, so the click meets the lit state the
    // row describes. The count after it shows that a refresh sends nothing.
    page->refreshLinkButtons();
    QCOMPARE(spy->count(), 0);

    QTest::mouseClick(linkButton(channel, button), Qt::LeftButton);

    const QList<MessageCtl> sent = notices();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(int(sent[0].kind), 79);
    QCOMPARE(sent[0].ch, pair(channel, 0));

    RecordsLock lock;
    for (const QList<int> &g : after) {
        // Comparing the sizes catches extra members left in the list, which the loop over the
        // expected members would not notice.
        QCOMPARE(AllData::linkGroupMembers(g.first()).size(), g.size());
        for (int ch : g) {
            QCOMPARE(int(AllData::channelTable[ch].linkByte), g.first() + 1);
            // Every member's strip lights exactly the group.
            QCOMPARE(litButtons(ch), g);
        }
    }
    for (int ch : unlinked) {
        QCOMPARE(int(AllData::channelTable[ch].linkByte), 0);
        // An unlinked channel still lights its own button, so the expected list is the channel
        // itself and not an empty list.
        QCOMPARE(litButtons(ch), QList<int>{ch});
    }
    // Every other channel's own button stays disabled, the rest enabled.
    for (int ch = 0; ch < Channel::Count; ++ch) {
        // Buttons are numbered within their row, so channel 6, output 3, has its own button at
        // index 2.
        const int own = Channel::isInput(ch) ? ch : ch - Channel::FirstOutput;
        QVERIFY(!linkButton(ch, own)->isEnabled());
    }
}

void tst_Gain_View::outsideLinkDataStaysInItsRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<TypeNumCH>>("members");
    QTest::addColumn<QList<QList<int>>>("lit");   // per channel 0..11

    using L = QList<QList<int>>;
    // The picture with no links: each strip lights its own button. Each case copies it and changes
    // the two channels that remain validly linked, so a foreign member that leaks into any strip
    // breaks the comparison.
    const L alone{{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}};
    L inputs = alone;
    inputs[0] = inputs[1] = {0, 1};
    QTest::newRow("output 8 in an input group") << 0 << QList<TypeNumCH>{pair(0, 0), pair(0, 1), pair(1, 7)} << inputs;
    QTest::newRow("device target in an input group")
        << 0 << QList<TypeNumCH>{pair(0, 0), pair(0, 1), pair(0xFD, 0), pair(0xFF, 3)} << inputs;
    QTest::newRow("input index beyond D") << 0 << QList<TypeNumCH>{pair(0, 0), pair(0, 1), pair(0, 7)} << inputs;
    L outputs = alone;
    outputs[5] = outputs[6] = {5, 6};
    QTest::newRow("input B in an output group") << 5 << QList<TypeNumCH>{pair(1, 1), pair(1, 2), pair(0, 1)} << outputs;
    QTest::newRow("device target in an output group")
        << 5 << QList<TypeNumCH>{pair(1, 1), pair(1, 2), pair(0xFD, 0)} << outputs;
    // Output indexes run from 0 to 7. Index 9 would be channel 4 + 9 = 13, past the last channel,
    // 11.
    QTest::newRow("output index beyond 8") << 5 << QList<TypeNumCH>{pair(1, 1), pair(1, 2), pair(1, 9)} << outputs;
    // Input index 7 is no output, though its number is output 4's row.
    QTest::newRow("input index beyond D in an output group")
        << 5 << QList<TypeNumCH>{pair(1, 1), pair(1, 2), pair(0, 7)} << outputs;
    // The link bytes name the list, so the inputs are linked whatever its key.
    QTest::newRow("input group under an output key") << 5 << QList<TypeNumCH>{pair(0, 0), pair(0, 1)} << inputs;
}

void tst_Gain_View::outsideLinkDataStaysInItsRow()
{
    QFETCH(int, key);
    QFETCH(QList<TypeNumCH>, members);
    QFETCH(QList<QList<int>>, lit);

    PageFixture::setGroup(key, members);
    page->refreshLinkButtons();
    for (int ch = 0; ch < Channel::Count; ++ch)
        QCOMPARE(litButtons(ch), lit[ch]);
    QCOMPARE(spy->count(), 0);
}

void tst_Gain_View::aStaleGroupListCountsAsUnlinked()
{
    // A group list that the link bytes do not name (outside data): the
    // buttons show A unlinked, as the buttons' handler takes it, so no lit
    // button offers a group to leave.
    {
        RecordsLock lock;
        // Writes the list alone and leaves the link bytes of A and B as init set them, which
        // produces the disagreement under test. The 200 on channel 2 prepares the last part of the
        // test.
        AllData::linkGroups[0] = {pair(0, 0), pair(0, 1)};
        AllData::channelTable[2].linkByte = 200;
    }
    page->refreshLinkButtons();
    QCOMPARE(litButtons(0), QList<int>{0});
    QCOMPARE(litButtons(1), QList<int>{1});
    // The first press of B takes B out of the stale list, which leaves the
    // list empty; the second links A and B.
    QTest::mouseClick(linkButton(0, 1), Qt::LeftButton);
    QCOMPARE(spy->count(), 1);
    QCOMPARE(litButtons(0), QList<int>{0});
    {
        RecordsLock lock;
        QVERIFY(AllData::linkGroups[0].isEmpty());
        QCOMPARE(int(AllData::channelTable[0].linkByte), 0);
        QCOMPARE(int(AllData::channelTable[1].linkByte), 0);
    }
    QTest::mouseClick(linkButton(0, 1), Qt::LeftButton);
    QCOMPARE(spy->count(), 2);
    QCOMPARE(litButtons(0), (QList<int>{0, 1}));
    QCOMPARE(litButtons(1), (QList<int>{0, 1}));
    {
        RecordsLock lock;
        QCOMPARE(AllData::linkGroupMembers(0), (QList<int>{0, 1}));
    }
    // The count starts again from 0, so the check after the next click concerns that click alone.
    spy->clear();

    // A link byte beyond the 32 groups counts as not linked: pressing D on
    // strip C forms a new group.
    QTest::mouseClick(linkButton(2, 3), Qt::LeftButton);
    QCOMPARE(spy->count(), 1);
    RecordsLock lock;
    QCOMPARE(AllData::linkGroupMembers(2), (QList<int>{2, 3}));
    // Channel 2 leads the new group, so the byte is 2 + 1 = 3; the 200 on channel 2 must not have
    // led to some other group.
    QCOMPARE(int(AllData::channelTable[3].linkByte), 3);
}

void tst_Gain_View::noticesRedraw_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("gains");
    QTest::addColumn<bool>("mutes");
    QTest::addColumn<bool>("phases");
    QTest::addColumn<bool>("links");

    QTest::newRow("LINK_GAIN gain") << "LINK_GAIN" << 2 << true << false << false << false;
    QTest::newRow("LINK_GAIN mute") << "LINK_GAIN" << 3 << false << true << false << false;
    QTest::newRow("LINK_GAIN phase") << "LINK_GAIN" << 52 << false << false << true << false;
    QTest::newRow("UI_GAIN gain") << "UI_GAIN" << 2 << true << false << false << false;
    QTest::newRow("UI_LINK links") << "UI_LINK" << 79 << false << false << false << true;
    // Kind 64 on this tag must leave gains, mutes, phases and links as they were, although the
    // records have changed underneath.
    QTest::newRow("RECV_DATA full state kind") << "RECV_DATA" << 64 << false << false << false << false;
    QTest::newRow("LINK_DELAY is not ours") << "LINK_DELAY" << 2 << false << false << false << false;
    QTest::newRow("tags match exactly") << "UI_GAIN_X" << 3 << false << false << false << false;
}

void tst_Gain_View::noticesRedraw()
{
    QFETCH(QString, tag);
    QFETCH(int, kind);
    QFETCH(bool, gains);
    QFETCH(bool, mutes);
    QFETCH(bool, phases);
    QFETCH(bool, links);

    {
        RecordsLock lock;
        for (int ch = 0; ch < Channel::Count; ++ch) {
            // A different gain for each channel, none of them 80, tells a redrawn strip from a
            // stale one and also exposes strips that load a neighbour's record.
            AllData::channelTable[ch].gain = quint8(10 + ch);
            AllData::channelTable[ch].mute = 127;
            AllData::channelTable[ch].phase = 127;
        }
    }
    PageFixture::setGroup(4, {pair(1, 0), pair(1, 3)});
    MessageCtl msg;
    msg.kind = quint16(kind);
    // Names a single output, yet the loop below expects the matching field to be redrawn on all
    // twelve strips.
    msg.ch = pair(1, 5);
    page->onMessageHandle(tag, msg);

    for (int ch = 0; ch < Channel::Count; ++ch) {
        QCOMPARE(fader(ch)->value(), gains ? 10 + ch : 80);
        QCOMPARE(edit(ch)->text(), Gain_View::gainText(gains ? 10 + ch : 80));
        QCOMPARE(part<QToolButton>(ch, QStringLiteral("toolButton_mute"))->isChecked(), mutes);
        QCOMPARE(part<QToolButton>(ch, QStringLiteral("toolButton_phaser"))->isChecked(), phases);
    }
    QCOMPARE(litButtons(7), links ? (QList<int>{4, 7}) : QList<int>{7});
    // Redrawing sends nothing, and the page listens to the user again afterwards.
    QCOMPARE(spy->count(), 0);
    // Catches a page that stays muted after loading its widgets: one key press must give exactly
    // one notice, whether the fader was redrawn to 19 or still stands at 80.
    QTest::keyClick(fader(9), Qt::Key_Up);
    QCOMPARE(spy->count(), 1);
}

void tst_Gain_View::variantHidesStrips()
{
    {
        RecordsLock lock;
        AllData::channelTable[3].gain = 33;
        AllData::channelTable[11].mute = 127;
    }
    PageFixture::setVariant(page.get(), 'F');
    page->refreshView();
    for (int ch = 0; ch < Channel::Count; ++ch) {
        // Variant 'F' drops input D and outputs 7 and 8, which leaves three inputs and six
        // outputs.
        const bool hidden = ch == 3 || ch == 10 || ch == 11;
        // isHidden reports whether the strip itself was hidden, while isVisible would also depend
        // on its parents being shown.
        QCOMPARE(strip(ch)->isHidden(), hidden);
        if (hidden)
            QVERIFY(strip(ch)->sizePolicy().retainSizeWhenHidden());
    }
    // Hidden strips are loaded all the same.
    QCOMPARE(fader(3)->value(), 33);
    QVERIFY(part<QToolButton>(11, QStringLiteral("toolButton_mute"))->isChecked());
    // The link buttons that point at a hidden channel must go too, here D on strip A, 7 on output
    // 1 and 8 on output 6; otherwise a user could link to a strip that is not there.
    QVERIFY(linkButton(0, 3)->isHidden());
    QVERIFY(linkButton(4, 6)->isHidden());
    QVERIFY(linkButton(9, 7)->isHidden());
    // The hidden places keep their width: strip C does not move.
    const int stripCx = strip(2)->geometry().x();

    PageFixture::setVariant(page.get(), 'H');
    page->refreshView();
    for (int ch = 0; ch < Channel::Count; ++ch)
        QVERIFY(!strip(ch)->isHidden());
    QVERIFY(!linkButton(0, 3)->isHidden());
    QVERIFY(!linkButton(9, 7)->isHidden());
    // The same position in both variants proves that hiding and showing strips does not shift the
    // layout.
    QCOMPARE(strip(2)->geometry().x(), stripCx);
    QCOMPARE(spy->count(), 0);
}

void tst_Gain_View::silentUntilADeviceAnswers()
{
    // No device has identified itself to this page.
    page = std::make_unique<Gain_View>();
    page->show();
    // The spy from init watched the page that was just replaced, so a new one has to be attached
    // to the new page.
    spy = std::make_unique<QSignalSpy>(page.get(), &Gain_View::sigDataChange);

    QTest::keyClick(fader(0), Qt::Key_Up);
    QTest::keyClick(fader(5), Qt::Key_Up);
    PageFixture::typeText(edit(4), QStringLiteral("-10"));
    // This page had neither setVariant nor refreshView. Until then gain changes by key or by text
    // send nothing and, as checked next, leave the records at 80; the typed -10 would otherwise
    // have stored 70.
    QCOMPARE(spy->count(), 0);
    {
        RecordsLock lock;
        QCOMPARE(int(AllData::channelTable[0].gain), 80);
        QCOMPARE(int(AllData::channelTable[4].gain), 80);
    }
    // Mute does not wait for a device: the click sends its notice of kind 3 even in this state.
    QTest::mouseClick(part<QToolButton>(0, QStringLiteral("toolButton_mute")), Qt::LeftButton);
    QCOMPARE(notices().size(), 1);
    QCOMPARE(int(notices().first().kind), 3);
}

QTEST_MAIN(tst_Gain_View)
#include "tst_gain_view.moc"
