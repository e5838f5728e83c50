/*
 * Drives the delay page with simulated mouse, wheel, key and text input, then checks the shared
 * records, the notices the page sent and what its strips show. Each test begins with reset records
 * and a new page, and the notice spy is attached last so that set-up traffic is not counted. Data
 * functions supply rows that the test of the same name fetches. The helpers lead from a channel
 * number to its strip and from there to a widget on it. Direct access to the channel table is made
 * under a RecordsLock held for a short scope.
 */
#include "alldata.h"
#include "delay_view.h"
#include "delaystrip.h"
#include "dslider.h"
#include "linkbuttontable.h"
#include "pagefixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QToolButton>
#include <QTranslator>
#include <QTest>

#include <memory>

namespace {

// The index is the channel number used by all tests here: inputs A to D are 0 to 3, outputs 1 to 8
// are 4 to 11. Delay and bypass notices name the same channel as a side and a number within it, so
// output 8 is channel 11 here and pair(1, 7) there.
const char *const kStrips[Channel::Count] = {"widget_InA", "widget_InB", "widget_InC", "widget_InD",
                                             "widget_Out_1", "widget_Out_2", "widget_Out_3", "widget_Out_4",
                                             "widget_Out_5", "widget_Out_6", "widget_Out_7", "widget_Out_8"};
// An unlit unit button has an empty style sheet, so comparing against this text tells lit from
// unlit.
const QString kLit = QLatin1String(LinkButtonTable::LitStyle);
// The order must match Ms, M, Ft below, which index this array.
const QString kUnitButtons[] = {QStringLiteral("toolButton_ms"), QStringLiteral("toolButton_m"),
                                QStringLiteral("toolButton_ft")};
// Every delay starts at 10.0 ms.
constexpr int kStartDelay = 100;

// The data columns are declared as int, so rows cast these to int and the test casts back to
// Action for its switch.
enum Action { Drag, WheelUp, Key, DoubleClick, Type, Leave, Bypass, Link, Unit };
enum Field { Delay, BypassByte, LinkByte };
// These values index kUnitButtons and are also passed to Delay_View as its unit argument, so the
// order 0, 1, 2 is fixed from both sides.
enum { Ms, M, Ft };

// Narrowing here lets rows pass plain ints. The range is not checked, so a test can build a value
// that names no channel, such as type 0xFD.
TypeNumCH pair(int type, int num) { return TypeNumCH(quint8(type), quint8(num)); }

} // namespace

// The delay page: what each user action writes into the records and sends,
// the units of its value fields, how it redraws from notices, link groups
// and the device variant.
class tst_Delay_View : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void userActions_data();
    void userActions();
    void delayText_data();
    void delayText();
    void typedDelay_data();
    void typedDelay();
    void leavingAFieldAsShownChangesNothing_data();
    void leavingAFieldAsShownChangesNothing();
    void unitStaysWithItsStrip();
    void linkButtons_data();
    void linkButtons();
    void outsideLinkDataIsBounded();
    void noticesRedraw_data();
    void noticesRedraw();
    void variantHidesStrips();
    void silentUntilADeviceAnswers();
    void madeWhenFirstShown();

private:
    // Looked up on each call and not cached: some tests replace the page, and a page has no strips
    // until it is first shown.
    DelayStrip *strip(int channel) const { return namedStrip(page.get(), channel); }
    static DelayStrip *namedStrip(QWidget *page, int channel)
    {
        auto *s = page->findChild<DelayStrip *>(QLatin1String(kStrips[channel]));
        // Callers use the pointer unchecked, and QVERIFY cannot leave a function that returns a
        // value, so a missing strip ends the run here.
        if (!s)
            qFatal("no strip %s", kStrips[channel]);
        return s;
    }
    template<typename T>
    T *part(int channel, const QString &name) const
    {
        // Strips use the same object names inside, lineEdit_delay for example, so the search has
        // to start at the strip and not at the page.
        T *found = strip(channel)->findChild<T *>(name);
        if (!found)
            qFatal("no %s on strip %s", qPrintable(name), kStrips[channel]);
        return found;
    }
    DSlider *fader(int channel) const { return part<DSlider>(channel, QStringLiteral("verticalSlider_delay")); }
    QLineEdit *edit(int channel) const { return part<QLineEdit>(channel, QStringLiteral("lineEdit_delay")); }
    QToolButton *bypass(int channel) const { return part<QToolButton>(channel, QStringLiteral("toolButton_bypass")); }
    // The button counts from 0 on the strip's own side: button 2 on channel 8 stands for output 3,
    // which is channel 6.
    QToolButton *linkButton(int channel, int button) const
    {
        return PageFixture::linkButton(strip(channel), channel, button);
    }
    QList<int> litButtons(int channel) const { return PageFixture::litLinkButtons(strip(channel), channel); }
    void chooseUnit(int channel, int unit) const { PageFixture::click(part<QToolButton>(channel, kUnitButtons[unit])); }
    // Copies the value out under the lock, so callers compare it with the lock already released.
    static int delayOf(int channel)
    {
        RecordsLock lock;
        return AllData::channelTable[channel].delay;
    }

    // Declared before the spy, so the spy built on this page is destroyed first.
    std::unique_ptr<Delay_View> page;
    std::unique_ptr<PageFixture::NoticeSpy> spy;
};

void tst_Delay_View::initTestCase()
{
    registerSharedTypes();
    // The ms parser's debug line would bury the output.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
}

// The order matters. The records are static and outlive a page, so they are reset before a new one
// is made. The variant is set because without it the page ignores fader moves and typed delays, as
// silentUntilADeviceAnswers shows. The spy comes last so that notices from loading are not
// counted.
void tst_Delay_View::init()
{
    AllData::resetToStartValues();
    {
        RecordsLock lock;
        for (ChannelData &d : AllData::channelTable)
            d.delay = kStartDelay;
    }
    page = std::make_unique<Delay_View>();
    PageFixture::setVariant(page.get(), 'H');
    page->refreshView();
    page->resize(1200, 300);
    page->show();
    // Keyboard focus needs an active window, and the tests that type into a field or leave it
    // depend on focus.
    QApplication::setActiveWindow(page.get());
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    spy = std::make_unique<PageFixture::NoticeSpy>(page.get());
}

void tst_Delay_View::cleanup()
{
    // The spy goes before the page it was built on.
    spy.reset();
    page.reset();
}

// The kinds column lists the expected notices in order, and an empty list means that nothing may
// be sent. chType and chNum give the channel those notices name. One wheel notch turns 100 into
// 101 and one key press turns it into 99, so the smallest move is 0.1 ms.
void tst_Delay_View::userActions_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("fieldChannel");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<int>("chType");
    QTest::addColumn<int>("chNum");

    // Every delay starts at 100 (10.0 ms), no channel is bypassed or linked.
    QTest::newRow("drag input A to the top") << 0 << int(Drag) << "" << int(Delay) << 0 << 6800 << QList<int>{49} << 0 << 0;
    QTest::newRow("drag output 8 to the bottom") << 11 << int(Drag) << "down" << int(Delay) << 11 << 0 << QList<int>{49} << 1 << 7;
    QTest::newRow("wheel up on input B") << 1 << int(WheelUp) << "" << int(Delay) << 1 << 101 << QList<int>{49} << 0 << 1;
    QTest::newRow("key down on output 2") << 5 << int(Key) << "" << int(Delay) << 5 << 99 << QList<int>{49} << 1 << 1;
    QTest::newRow("double-click on output 4") << 7 << int(DoubleClick) << "" << int(Delay) << 7 << 120 << QList<int>{49} << 1 << 3;
    QTest::newRow("type 12.5 on input C") << 2 << int(Type) << "12.5" << int(Delay) << 2 << 125 << QList<int>{49} << 0 << 2;
    QTest::newRow("type 12.5 ms on output 8 and leave") << 11 << int(Leave) << "12.5 ms" << int(Delay) << 11 << 125 << QList<int>{49} << 1 << 7;
    // 10 ms reads back as 100, which the channel already holds, so there is no change to report.
    QTest::newRow("type the delay it has") << 4 << int(Type) << "10" << int(Delay) << 4 << 100 << QList<int>{} << 1 << 0;
    QTest::newRow("bypass input D") << 3 << int(Bypass) << "" << int(BypassByte) << 3 << 127 << QList<int>{95} << 0 << 3;
    QTest::newRow("bypass output 1") << 4 << int(Bypass) << "" << int(BypassByte) << 4 << 127 << QList<int>{95} << 1 << 0;
    // Link notices carry the strip's channel number itself in the type byte.
    QTest::newRow("link B on strip A") << 0 << int(Link) << "B" << int(LinkByte) << 1 << 1 << QList<int>{79} << 0 << 0;
    // Output 2 is channel 5 and output 8 is channel 11. The lower channel leads, and a member's
    // link byte is the leader's channel plus one, here 5 + 1 = 6.
    QTest::newRow("link 8 on strip 2") << 5 << int(Link) << "8" << int(LinkByte) << 11 << 6 << QList<int>{79} << 5 << 0;
    // A unit changes only the text: the record stays at 100 while the field turns to 3.40 m.
    QTest::newRow("unit m on output 5") << 8 << int(Unit) << "m" << int(Delay) << 8 << 100 << QList<int>{} << 1 << 4;
}

// Performs one action on one strip, then checks the record it should reach, the notices sent and,
// for delay rows, the fader and the field against the same number. The record checked may belong
// to another channel than the strip, as in the link rows.
void tst_Delay_View::userActions()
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
        // 1000 pixels is far more than the fader can travel in a page made 300 high, so the handle
        // ends at its stop, 6800 or 0.
        PageFixture::dragHandle(f, QPoint(0, arg == QLatin1String("down") ? 1000 : -1000));
        break;
    case WheelUp:
        PageFixture::wheel(f, 1);
        break;
    case Key:
        PageFixture::key(f, Qt::Key_Down);
        break;
    case DoubleClick:
        PageFixture::doubleClick(f, QPoint(3, 3));
        break;
    case Type:
        PageFixture::typeText(edit(channel), arg);
        break;
    case Leave:
        PageFixture::typeTextAndLeave(edit(channel), arg);
        break;
    case Bypass:
        PageFixture::click(bypass(channel));
        break;
    case Link:
        // The argument is the end of the button's object name: B gives toolButton_B. The unit rows
        // work the same way, with m giving toolButton_m.
        PageFixture::click(part<QToolButton>(channel, QStringLiteral("toolButton_") + arg));
        break;
    case Unit:
        PageFixture::click(part<QToolButton>(channel, QStringLiteral("toolButton_") + arg));
        break;
    }

    {
        RecordsLock lock;
        const ChannelData &d = AllData::channelTable[fieldChannel];
        const int got = field == Delay ? d.delay : field == BypassByte ? d.delayBypass : d.linkByte;
        QCOMPARE(got, expected);
    }
    const QList<PageFixture::Notice> sent = spy->take();
    // Compared before the loop because a failed QCOMPARE returns, which keeps the loop from
    // indexing past the end of kinds.
    QCOMPARE(sent.size(), kinds.size());
    for (int i = 0; i < sent.size(); ++i)
        QCOMPARE(PageFixture::describe(sent[i]),
                 PageFixture::describe({QStringLiteral("UI_DELAY"), kinds[i], pair(chType, chNum), -1, pair(0, 0)}));
    // The field is rewritten in full after an edit: 12.5 typed on input C stores 125 and then
    // reads 12.5 ms.
    if (field == Delay) {
        QCOMPARE(f->value(), expected);
        const int unit = action == Unit ? M : Ms;
        QCOMPARE(edit(channel)->text(), Delay_View::delayText(expected, unit));
    }
}

// A word counts steps of 0.1 ms. The rows fix one step at 0.034 m or about 0.11155 ft, shown with
// one decimal for ms, two for m and three for ft. The text is rounded: 147 steps are 4.998 m and
// show as 5.00 m.
void tst_Delay_View::delayText_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");

    QTest::newRow("6800 in ms") << 6800 << int(Ms) << "680.0 ms";
    QTest::newRow("6800 in m") << 6800 << int(M) << "231.20 m";
    QTest::newRow("6800 in ft") << 6800 << int(Ft) << "758.530 ft";
    QTest::newRow("1 in ms") << 1 << int(Ms) << "0.1 ms";
    QTest::newRow("1 in m") << 1 << int(M) << "0.03 m";
    QTest::newRow("1 in ft") << 1 << int(Ft) << "0.112 ft";
    QTest::newRow("0 in ms") << 0 << int(Ms) << "0.0 ms";
    QTest::newRow("0 in m") << 0 << int(M) << "0.00 m";
    QTest::newRow("0 in ft") << 0 << int(Ft) << "0.000 ft";
    QTest::newRow("147 in m") << 147 << int(M) << "5.00 m";
    QTest::newRow("8 in ft") << 8 << int(Ft) << "0.892 ft";
    QTest::newRow("6799 in ft") << 6799 << int(Ft) << "758.419 ft";
}

void tst_Delay_View::delayText()
{
    QFETCH(int, word);
    QFETCH(int, unit);
    QFETCH(QString, text);
    QCOMPARE(Delay_View::delayText(word, unit), text);
}

// The stored column is the typed amount in steps, with the fraction cut off and the result held
// within 0 to 6800. In metres 10 / 0.034 = 294.1 gives 294. Text that does not read as a number
// gives 0.
void tst_Delay_View::typedDelay_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");

    QTest::newRow("ms: 12.5") << int(Ms) << "12.5" << 125;
    QTest::newRow("ms: 12.5 ms") << int(Ms) << "12.5 ms" << 125;
    QTest::newRow("ms: blanks around") << int(Ms) << " 12.5 ms " << 125;
    // As a float, 0.7 is slightly too small. Multiplied by 10 in single precision it rounds to 7,
    // while a double product of 6.9999999 would be cut to 6. The 2.3 row is the same case, 23
    // against 22.
    QTest::newRow("ms: 0.7 in single precision") << int(Ms) << "0.7" << 7;
    QTest::newRow("ms: 2.3 in single precision") << int(Ms) << "2.3" << 23;
    QTest::newRow("ms: negative") << int(Ms) << "-5" << 0;
    QTest::newRow("ms: 700") << int(Ms) << "700" << 6800;
    // This still fits a float and is limited to the maximum. 1e39 in the next row exceeds the
    // float range of about 3.4e38 and ends as 0 instead.
    QTest::newRow("ms: far above") << int(Ms) << "10000000000" << 6800;
    QTest::newRow("ms: beyond a float") << int(Ms) << "1e39" << 0;
    QTest::newRow("ms: not a number") << int(Ms) << "abc" << 0;
    // NaN compares false with both limits, so a plain range check need not stop it, and it has no
    // integer value to store.
    QTest::newRow("ms: NaN") << int(Ms) << "nan" << 0;
    // The unit counts as a unit only after a blank: 12.5 ms is a delay, while 12ms is not a
    // number.
    QTest::newRow("ms: no blank before the unit") << int(Ms) << "12ms" << 0;
    QTest::newRow("ms: empty") << int(Ms) << "" << 0;
    QTest::newRow("m: 5") << int(M) << "5" << 147;
    QTest::newRow("m: the shown maximum") << int(M) << "231.20 m" << 6800;
    QTest::newRow("m: 10") << int(M) << "10" << 294;
    QTest::newRow("m: negative") << int(M) << "-1 m" << 0;
    // 1 / 0.11155 is 8.96, which is cut to 8 and not rounded up to 9.
    QTest::newRow("ft: 1") << int(Ft) << "1" << 8;
    // Typed, not left as shown: the value still truncates.
    QTest::newRow("ft: 758.530 ft typed") << int(Ft) << "758.530 ft" << 6799;
    // 1000 ft would be about 8964 steps, so the upper limit applies.
    QTest::newRow("ft: 1000") << int(Ft) << "1000 ft" << 6800;
}

// Tests the conversion by itself first, then the whole path on one input and one output: field,
// record, fader and the rewritten field. A failure in the first check points at the parsing, a
// later one at the page.
void tst_Delay_View::typedDelay()
{
    QFETCH(int, unit);
    QFETCH(QString, typed);
    QFETCH(int, stored);

    QCOMPARE(Delay_View::delayFromText(typed, unit), stored);
    for (int channel : {2, 9}) {
        chooseUnit(channel, unit);
        if (typed.isEmpty()) {
            // An emptied field.
            edit(channel)->setFocus();
            // With everything selected, one Backspace clears the field; the Return then commits
            // the empty text, which stores 0.
            edit(channel)->selectAll();
            PageFixture::key(edit(channel), Qt::Key_Backspace);
            QVERIFY(edit(channel)->text().isEmpty());
            PageFixture::key(edit(channel), Qt::Key_Return);
        } else {
            PageFixture::typeText(edit(channel), typed);
        }
        QCOMPARE(delayOf(channel), stored);
        QCOMPARE(fader(channel)->value(), stored);
        // The field shows the stored value again, in its unit.
        QCOMPARE(edit(channel)->text(), Delay_View::delayText(stored, unit));
        // Taking the notices also empties the spy, so the second channel is counted from zero.
        QCOMPARE(spy->take().size(), stored == kStartDelay ? 0 : 1);
    }
}

void tst_Delay_View::leavingAFieldAsShownChangesNothing_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("shown");

    // Each shown text, read back and truncated, would lower the delay.
    QTest::newRow("the maximum in feet") << int(Ft) << 6800 << "758.530 ft";
    // 3 steps are 0.102 m, shown as 0.10. Reading that back gives 0.10 / 0.034 = 2.94, which would
    // be cut to 2.
    QTest::newRow("0.3 ms in metres") << int(M) << 3 << "0.10 m";
    QTest::newRow("1.0 ms in feet") << int(Ft) << 10 << "1.115 ft";
    // 0.03 / 0.034 is below 1, so reading this text back would wipe out the delay altogether.
    QTest::newRow("0.1 ms in metres") << int(M) << 1 << "0.03 m";
    QTest::newRow("milliseconds read back whole") << int(Ms) << 6799 << "679.9 ms";
}

// An edit that ends with the text unchanged must leave the record alone. The text 758.530 ft
// stores 6799 when typed over another delay, as typedDelay checks, but here the field already
// shows it and 6800 has to stay.
void tst_Delay_View::leavingAFieldAsShownChangesNothing()
{
    QFETCH(int, unit);
    QFETCH(int, word);
    QFETCH(QString, shown);

    for (int channel : {1, 6}) {
        {
            RecordsLock lock;
            AllData::channelTable[channel].delay = quint16(word);
        }
        // The record was written without a notice, so the page must reload before its field can
        // show the new delay.
        page->refreshView();
        chooseUnit(channel, unit);
        QCOMPARE(edit(channel)->text(), shown);

        // Into the field and out to another, then Return on the text as it stands.
        edit(channel)->setFocus();
        edit(channel + 1)->setFocus();
        QVERIFY(!edit(channel)->hasFocus());
        PageFixture::typeText(edit(channel), shown);
        QCOMPARE(delayOf(channel), word);
        QCOMPARE(fader(channel)->value(), word);
        QCOMPARE(edit(channel)->text(), shown);
        QCOMPARE(spy->count(), 0);
    }
}

// The unit is a matter of one strip's display. With every record at 100, output 6 shows 11.155 ft
// while the other strips stay at 10.0 ms, and choosing the unit sends nothing.
void tst_Delay_View::unitStaysWithItsStrip()
{
    chooseUnit(9, Ft);
    QCOMPARE(edit(9)->text(), QStringLiteral("11.155 ft"));
    QCOMPARE(part<QToolButton>(9, kUnitButtons[Ft])->styleSheet(), kLit);
    for (int ch = 0; ch < Channel::Count; ++ch) {
        if (ch != 9)
            QCOMPARE(edit(ch)->text(), QStringLiteral("10.0 ms"));
    }
    QCOMPARE(spy->count(), 0);

    // A reload and a copy to the group keep the unit; a fader move shows in it.
    page->refreshView();
    // Kind 49 makes the page rewrite its delay fields, which is when a chosen unit could be lost.
    MessageCtl copy;
    copy.kind = 49;
    page->onMessageHandle(QStringLiteral("LINK_DELAY"), copy);
    QCOMPARE(edit(9)->text(), QStringLiteral("11.155 ft"));
    QCOMPARE(part<QToolButton>(9, kUnitButtons[Ms])->styleSheet(), QString());
    QCOMPARE(part<QToolButton>(9, kUnitButtons[Ft])->styleSheet(), kLit);
    PageFixture::key(fader(9), Qt::Key_End);
    QCOMPARE(edit(9)->text(), QStringLiteral("758.530 ft"));
    // Channel 9 is output 6, hence pair(1, 5).
    QVERIFY(spy->takeOne(QStringLiteral("UI_DELAY"), 49, pair(1, 5)));
}

// The lowest channel leads whichever strip was pressed: button 3 on output 5 joins channels 8 and
// 6 under 6, and button 7 joins 8 and 10 under 8. Pressing a button that is already lit unlinks,
// and a group of two then leaves no group behind.
void tst_Delay_View::linkButtons_data()
{
    QTest::addColumn<QList<QList<int>>>("groups");   // starting groups, leader first
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<QList<int>>>("after");    // every group afterwards, sorted

    using G = QList<QList<int>>;
    QTest::newRow("3 on output 5: output 3 leads") << G{} << 8 << 2 << G{{6, 8}};
    QTest::newRow("7 on output 5: output 5 leads") << G{} << 8 << 6 << G{{8, 10}};
    QTest::newRow("C joins the group of A") << G{{0, 1}} << 1 << 2 << G{{0, 1, 2}};
    QTest::newRow("a group of two dissolves") << G{{0, 1}} << 1 << 0 << G{};
}

void tst_Delay_View::linkButtons()
{
    QFETCH(QList<QList<int>>, groups);
    QFETCH(int, channel);
    QFETCH(int, button);
    QFETCH(QList<QList<int>>, after);

    for (const QList<int> &g : groups)
        PageFixture::linkChannels(g);
    // The starting groups went straight into the records. The refresh brings the buttons into line
    // with them before the click, and must itself send nothing.
    page->refreshLinkButtons();
    QCOMPARE(spy->count(), 0);

    PageFixture::click(linkButton(channel, button));
    QVERIFY(spy->takeOne(QStringLiteral("UI_DELAY"), 79, pair(channel, 0)));

    QList<int> grouped;
    for (const QList<int> &g : after) {
        RecordsLock lock;
        QCOMPARE(AllData::linkGroupMembers(g.first()), g);
        // Each member lights the whole group, not just the leader.
        for (int ch : g) {
            QCOMPARE(litButtons(ch), g);
            grouped.append(ch);
        }
    }
    // An unlinked strip still lights its own button, so its list holds itself and is not empty.
    // That own button is disabled on linked and unlinked strips alike, so a channel cannot be
    // pressed into or out of a link with itself.
    for (int ch = 0; ch < Channel::Count; ++ch) {
        if (!grouped.contains(ch))
            QCOMPARE(litButtons(ch), QList<int>{ch});
        QVERIFY(!linkButton(ch, LinkButtonTable::ownButton(ch))->isEnabled());
    }
}

// Of the five members given to the group only channels 4 and 6 count. Input B is on the other
// side, pair(1, 9) would be a tenth output, and type 0xFD is neither side.
void tst_Delay_View::outsideLinkDataIsBounded()
{
    // Members of the other side, of no channel, and link bytes past the groups.
    PageFixture::setGroup(4, {pair(1, 0), pair(1, 2), pair(0, 1), pair(1, 9), pair(0xFD, 0)});
    {
        RecordsLock lock;
        // A link byte is the leader's channel plus one. With twelve channels, 200 and 255 point
        // past the last group, so these channels have to show as unlinked.
        AllData::channelTable[3].linkByte = 200;
        AllData::channelTable[11].linkByte = 255;
    }
    page->refreshLinkButtons();
    QCOMPARE(litButtons(4), (QList<int>{4, 6}));
    QCOMPARE(litButtons(6), (QList<int>{4, 6}));
    QCOMPARE(litButtons(1), QList<int>{1});
    QCOMPARE(litButtons(3), QList<int>{3});
    QCOMPARE(litButtons(11), QList<int>{11});
    QCOMPARE(spy->count(), 0);

    // A channel whose byte names no group is not linked: its press forms one.
    PageFixture::click(linkButton(11, 5));
    QVERIFY(spy->takeOne(QStringLiteral("UI_DELAY"), 79, pair(11, 0)));
    RecordsLock lock;
    QCOMPARE(AllData::linkGroupMembers(11), (QList<int>{9, 11}));
}

// Tag and kind together decide what is redrawn: 49 goes with the delays, 95 with the bypass
// buttons, 79 with the link buttons. Three false columns mark a notice that the page must ignore.
void tst_Delay_View::noticesRedraw_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("delays");
    QTest::addColumn<bool>("bypasses");
    QTest::addColumn<bool>("links");

    QTest::newRow("LINK_DELAY delay") << "LINK_DELAY" << 49 << true << false << false;
    QTest::newRow("LINK_DELAY bypass") << "LINK_DELAY" << 95 << false << true << false;
    QTest::newRow("UI_DELAY delay") << "UI_DELAY" << 49 << true << false << false;
    QTest::newRow("UI_LINK links") << "UI_LINK" << 79 << false << false << true;
    QTest::newRow("UI_DELAY other kind") << "UI_DELAY" << 2 << false << false << false;
    QTest::newRow("LINK_GAIN is not ours") << "LINK_GAIN" << 49 << false << false << false;
    QTest::newRow("RECV_DATA is not ours") << "RECV_DATA" << 64 << false << false << false;
    QTest::newRow("tags match exactly") << "LINK_DELAY_X" << 49 << false << false << false;
}

void tst_Delay_View::noticesRedraw()
{
    QFETCH(QString, tag);
    QFETCH(int, kind);
    QFETCH(bool, delays);
    QFETCH(bool, bypasses);
    QFETCH(bool, links);

    chooseUnit(7, M);
    // As after the core copied a change to a group: every record differs
    // from its strip.
    {
        RecordsLock lock;
        for (int ch = 0; ch < Channel::Count; ++ch) {
            // A different delay for each channel, so a strip filled from the wrong record would be
            // noticed.
            AllData::channelTable[ch].delay = quint16(1000 + ch);
            AllData::channelTable[ch].delayBypass = 127;
        }
    }
    PageFixture::setGroup(4, {pair(1, 0), pair(1, 3)});
    MessageCtl msg;
    msg.kind = quint16(kind);
    // The notice names only output 4, yet the checks below expect all strips to be redrawn.
    msg.ch = pair(1, 3);
    page->onMessageHandle(tag, msg);

    for (int ch = 0; ch < Channel::Count; ++ch) {
        // Strips that were not redrawn still show the 100 they were loaded with. Channel 7 is read
        // in metres, where 1007 steps give 34.24 m.
        const int shown = delays ? 1000 + ch : kStartDelay;
        QCOMPARE(fader(ch)->value(), shown);
        QCOMPARE(edit(ch)->text(), Delay_View::delayText(shown, ch == 7 ? M : Ms));
        QCOMPARE(bypass(ch)->isChecked(), bypasses);
    }
    QCOMPARE(litButtons(7), links ? (QList<int>{4, 7}) : QList<int>{7});
    // Redrawing sends nothing, and the page listens to the user again afterwards.
    QCOMPARE(spy->count(), 0);
    PageFixture::key(fader(9), Qt::Key_Up);
    QCOMPARE(spy->take().size(), 1);
}

// Variant F does without input D and outputs 7 and 8, which are channels 3, 10 and 11; variant H
// shows all twelve strips. Going from H to F and back checks that hiding can be undone.
void tst_Delay_View::variantHidesStrips()
{
    {
        RecordsLock lock;
        AllData::channelTable[3].delay = 333;
        AllData::channelTable[11].delayBypass = 127;
    }
    // Taken while all strips are shown, to compare after some are hidden. If hidden strips gave up
    // their space, the layout could move the others.
    const int stripCx = strip(2)->geometry().x();
    const int strip6x = strip(9)->geometry().x();
    PageFixture::setVariant(page.get(), 'F');
    page->refreshView();
    for (int ch = 0; ch < Channel::Count; ++ch) {
        const bool hidden = ch == 3 || ch == 10 || ch == 11;
        QCOMPARE(strip(ch)->isHidden(), hidden);
        if (hidden)
            QVERIFY(strip(ch)->sizePolicy().retainSizeWhenHidden());
    }
    // Hidden strips are loaded all the same, and keep their places.
    QCOMPARE(fader(3)->value(), 333);
    QVERIFY(bypass(11)->isChecked());
    // The strips that stay also lose their link buttons for the hidden channels: D on input A, 7
    // on output 1 and 8 on output 6.
    QVERIFY(linkButton(0, 3)->isHidden());
    QVERIFY(linkButton(4, 6)->isHidden());
    QVERIFY(linkButton(9, 7)->isHidden());
    QCOMPARE(strip(2)->geometry().x(), stripCx);
    QCOMPARE(strip(9)->geometry().x(), strip6x);

    PageFixture::setVariant(page.get(), 'H');
    page->refreshView();
    for (int ch = 0; ch < Channel::Count; ++ch)
        QVERIFY(!strip(ch)->isHidden());
    QVERIFY(!linkButton(0, 3)->isHidden());
    QVERIFY(!linkButton(9, 7)->isHidden());
    QCOMPARE(spy->count(), 0);
}

// Until a variant is known, fader keys and typed delays change no record and send nothing, and the
// field goes back to the stored 10.0 ms. Bypass is treated differently: its click is still sent.
void tst_Delay_View::silentUntilADeviceAnswers()
{
    // No device has identified itself to this page.
    spy.reset();
    // The assignment destroys the old page, which is why its spy was released first.
    page = std::make_unique<Delay_View>();
    page->show();
    spy = std::make_unique<PageFixture::NoticeSpy>(page.get());

    PageFixture::key(fader(0), Qt::Key_Up);
    PageFixture::key(fader(5), Qt::Key_Up);
    PageFixture::typeText(edit(4), QStringLiteral("50"));
    QCOMPARE(spy->count(), 0);
    QCOMPARE(delayOf(0), kStartDelay);
    QCOMPARE(delayOf(4), kStartDelay);
    // Nothing the device would not get is shown as set.
    QCOMPARE(edit(4)->text(), QStringLiteral("10.0 ms"));

    PageFixture::click(bypass(0));
    QVERIFY(spy->takeOne(QStringLiteral("UI_DELAY"), 95, pair(0, 0)));
}

// Strips are built at the first show. What happened before, a language change, a variant, a link
// group and a copy notice, must neither fail nor build them early, and its effect must be visible
// once they exist.
void tst_Delay_View::madeWhenFirstShown()
{
    // The window builds every page at start-up, then installs the
    // translator and names the device; the delay page is shown later.
    spy.reset();
    page = std::make_unique<Delay_View>();
    spy = std::make_unique<PageFixture::NoticeSpy>(page.get());
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/language/ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    QCoreApplication::processEvents();
    PageFixture::setVariant(page.get(), 'F');
    PageFixture::linkChannels({4, 5});
    page->refreshLinkButtons();
    MessageCtl copy;
    copy.kind = 49;
    page->onMessageHandle(QStringLiteral("LINK_DELAY"), copy);
    QVERIFY(page->findChildren<DelayStrip *>().isEmpty());
    {
        RecordsLock lock;
        // Written without any notice, so the 77.7 ms checked below has to come from the record
        // when the page is shown.
        AllData::channelTable[7].delay = 777;
    }

    page->resize(1200, 300);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QCOMPARE(page->findChildren<DelayStrip *>().size(), 12);
    QVERIFY(strip(0)->isVisible());
    QVERIFY(strip(3)->isHidden());
    QVERIFY(strip(11)->isHidden());
    QCOMPARE(fader(7)->value(), 777);
    QCOMPARE(edit(7)->text(), QStringLiteral("77.7 ms"));
    QCOMPARE(litButtons(5), (QList<int>{4, 5}));
    // The translator was installed before any strip existed, so the title must come out translated
    // without a later language change.
    QCOMPARE(part<QLabel>(0, QStringLiteral("label_title"))->text(), QStringLiteral("延时"));
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(spy->count(), 0);
}

QTEST_MAIN(tst_Delay_View)
#include "tst_delay_view.moc"
