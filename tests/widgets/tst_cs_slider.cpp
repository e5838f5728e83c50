/*
 * Drives a vertical slider with hand-made mouse, key and wheel events and checks its value, its
 * painting and the signals it sends. ProbeSlider opens the slider's inner members and asks the
 * style where handle and groove lie, so expected positions are computed instead of written down as
 * fixed rows. The interaction tests follow one path: get a fresh slider, set the start value,
 * attach Spies, send the events, then compare value and signal counts. Spies must come after the
 * set-up, or the set-up's own signals would be counted. QtTest runs a test with a matching _data
 * slot once per row.
 */
#include "cs_slider.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

namespace {

// The band slider with its style option, its long-press tick and its
// decorations within reach of the tests.
class ProbeSlider : public CS_Slider
{
public:
    using CS_Slider::CS_Slider;
    using CS_Slider::onTimerLPress;
    using CS_Slider::showActiveGroove;

    // initStyleOption is protected in QSlider, so only a subclass can hand the tests the range,
    // value and orientation exactly as the style sees them.
    QStyleOptionSlider option() const
    {
        QStyleOptionSlider o;
        initStyleOption(&o);
        return o;
    }
    // Built from a fresh option on each call, so the rectangle follows the current value; a test
    // that needs the handle's old place must save it before sending events.
    QRect part(QStyle::SubControl control) const
    {
        const QStyleOptionSlider o = option();
        return style()->subControlRect(QStyle::CC_Slider, &o, control, this);
    }
    QRect handle() const { return part(QStyle::SC_SliderHandle); }
    // The widget row at which a handle's top stands for value.
    int rowOf(int value) const { return part(QStyle::SC_SliderGroove).top() + pixelOfValue(option(), value); }
    // Relies on the slider owning a QTimer as a child object; findChild yields null without one.
    bool timerRunning() const { return findChild<QTimer *>()->isActive(); }
};

// Counting starts at construction, so where a test creates this decides which signals it sees.
struct Spies
{
    explicit Spies(QSlider *s)
        : pressed(s, &QSlider::sliderPressed)
        , changed(s, &QSlider::valueChanged)
        , moved(s, &QSlider::sliderMoved)
    {
    }
    QSignalSpy pressed;
    QSignalSpy changed;
    QSignalSpy moved;
};

// A move is caused by no button, hence NoButton as its button, while the held ones go in buttons.
// That set describes the state after the event, which is why a release passes NoButton there.
// sendEvent returns only after the slider has handled the event, so results can be checked on the
// next line.
void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void press(QWidget *w, QPoint pos)
{
    mouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton);
}

void move(QWidget *w, QPoint pos)
{
    mouse(w, QEvent::MouseMove, pos, Qt::LeftButton);
}

void release(QWidget *w, QPoint pos)
{
    mouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

} // namespace

// The graphic-EQ band slider: drag, click, long press, keys and wheel, with
// every position read from the Fusion style it is drawn in.
class tst_CS_Slider : public QObject
{
    Q_OBJECT

private slots:
    void drawnInFusion();
    void pressNeverMovesAndDragFollowsThePointer_data();
    void pressNeverMovesAndDragFollowsThePointer();
    void clickAnnouncesTheUnchangedValue();
    void moveBackOntoThePressPointIsIgnored();
    void longPressHoldsUntilRelease();
    void longPressJump_data();
    void longPressJump();
    void keysAnnounce_data();
    void keysAnnounce();
    void wheelAnnounces();
    void valueText_data();
    void valueText();
    void activeGrooveOnlyWhenAsked();

private:
    // A band slider as the graphic EQ page sets it up: 200..600, vertical.
    static std::unique_ptr<ProbeSlider> bandSlider(int minimum = 200, int maximum = 600);
};

// The range goes in before the value, because QSlider clamps a value to the range it has at that
// moment.
std::unique_ptr<ProbeSlider> tst_CS_Slider::bandSlider(int minimum, int maximum)
{
    auto slider = std::make_unique<ProbeSlider>(nullptr);
    slider->setOrientation(Qt::Vertical);
    slider->setRange(minimum, maximum);
    slider->setValue(minimum);
    slider->resize(20, 220);
    slider->show();
    // QVERIFY leaves its function with a plain return, which cannot compile in a function that
    // returns a pointer, so a failure here aborts through qFatal.
    if (!QTest::qWaitForWindowExposed(slider.get()))
        qFatal("slider not shown");
    return slider;
}

void tst_CS_Slider::drawnInFusion()
{
    CS_Slider first(nullptr);
    CS_Slider second(nullptr);
    // Compares pointers: sliders share one style object instead of each creating its own.
    QCOMPARE(first.style(), CS_Slider::fusionStyle());
    QCOMPARE(second.style(), first.style());
    QCOMPARE(first.style()->objectName(), QStringLiteral("fusion"));
}

void tst_CS_Slider::pressNeverMovesAndDragFollowsThePointer_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("pressFromHandle");   // rows from the handle's top
    QTest::addColumn<int>("drag");              // rows, up is negative

    // With the handle's top at row t, the press lands at t - 40 and the move at t - 70. The handle
    // must end at t - 30: it shifts by the drag distance and does not jump to the pointer.
    QTest::newRow("on the track above the handle, up 30") << 300 << -40 << -30;
    QTest::newRow("on the track below the handle, down 30") << 500 << 50 << 30;
    QTest::newRow("on the handle, up 12") << 400 << 5 << -12;
}

void tst_CS_Slider::pressNeverMovesAndDragFollowsThePointer()
{
    QFETCH(int, value);
    QFETCH(int, pressFromHandle);
    QFETCH(int, drag);

    auto slider = bandSlider();
    slider->setValue(value);
    // Saved before the press, since handle() would report the new place after the drag.
    const int top = slider->handle().top();
    const QPoint at(10, top + pressFromHandle);
    Spies spies(slider.get());

    press(slider.get(), at);
    QCOMPARE(slider->value(), value);
    QCOMPARE(spies.pressed.count(), 1);
    QCOMPARE(spies.changed.count(), 0);
    // The press is announced through sliderPressed although QSlider's own down state stays off.
    QVERIFY(!slider->isSliderDown());

    // The whole distance is covered by a single move event, so exactly one valueChanged and one
    // sliderMoved are expected. The move also ends the wait for a long press.
    move(slider.get(), at + QPoint(0, drag));
    QCOMPARE(slider->handle().top(), top + drag);
    QCOMPARE(spies.changed.count(), 1);
    QCOMPARE(spies.moved.count(), 1);
    QCOMPARE(spies.moved.first().first().toInt(), slider->value());
    QVERIFY(!slider->timerRunning());
    release(slider.get(), at + QPoint(0, drag));
}

// A press and release on the same point sends sliderMoved with the current value, so listeners
// hear of a click even though valueChanged stays silent.
void tst_CS_Slider::clickAnnouncesTheUnchangedValue()
{
    auto slider = bandSlider();
    slider->setValue(450);
    Spies spies(slider.get());
    const QPoint at(10, 30);
    press(slider.get(), at);
    QVERIFY(slider->timerRunning());
    release(slider.get(), at);
    QCOMPARE(slider->value(), 450);
    QCOMPARE(spies.changed.count(), 0);
    QCOMPARE(spies.moved.count(), 1);
    QCOMPARE(spies.moved.first().first().toInt(), 450);
    QVERIFY(!slider->timerRunning());
}

void tst_CS_Slider::moveBackOntoThePressPointIsIgnored()
{
    auto slider = bandSlider();
    slider->setValue(400);
    const QPoint at(10, slider->handle().top() + 5);
    press(slider.get(), at);
    move(slider.get(), at + QPoint(0, -20));
    const int moved = slider->value();
    QVERIFY(moved > 400);
    // Created after the first move, so the counts below cover only the return to the press point
    // and the release.
    Spies spies(slider.get());
    move(slider.get(), at);
    QCOMPARE(slider->value(), moved);
    QCOMPARE(spies.moved.count(), 0);
    // A release away from the press point is no click.
    release(slider.get(), at + QPoint(0, -20));
    QCOMPARE(spies.moved.count(), 0);
}

void tst_CS_Slider::longPressHoldsUntilRelease()
{
    auto slider = bandSlider();
    slider->setValue(400);
    const QPoint at(10, slider->handle().top() + 5);
    Spies spies(slider.get());
    press(slider.get(), at);
    // The long press is taken once its single shot has run, which a loaded
    // machine may do well after LongPressMs.
    QVERIFY(slider->timerRunning());
    // Keeps the event loop running while it waits, without which the timer could not fire.
    QTRY_VERIFY_WITH_TIMEOUT(!slider->timerRunning(), CS_Slider::LongPressMs + 5000);

    move(slider.get(), at + QPoint(0, -40));
    QCOMPARE(slider->value(), 400);
    release(slider.get(), at + QPoint(0, -40));
    // Ends on the press point itself, where a short press would count as a click; after a long
    // press neither release may announce anything.
    release(slider.get(), at);
    QCOMPARE(spies.moved.count(), 0);
    QCOMPARE(spies.changed.count(), 0);

    // The next press behaves normally.
    press(slider.get(), at);
    move(slider.get(), at + QPoint(0, -40));
    QVERIFY(slider->value() > 400);
}

// The target is the next of the stops 0, 190 and 250 beyond the pressed value, looking from the
// handle towards the press. With the handle at 240, a press at 210 looks down and gives 190; with
// it at 100, a press at 230 looks up and gives 250. A press exactly on 190 passes that stop, so it
// ends at 250 or 0 depending on the side it came from.
void tst_CS_Slider::longPressJump_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("pressValue");
    QTest::addColumn<int>("target");   // -1: no jump

    // 0..250 with the jump target 190.
    QTest::newRow("above the handle, above 190") << 250 << 100 << 230 << 250;
    QTest::newRow("below the handle, above 190") << 250 << 240 << 210 << 190;
    QTest::newRow("below the handle, below 190") << 250 << 150 << 100 << 0;
    QTest::newRow("above the handle, below 190") << 250 << 50 << 120 << 190;
    QTest::newRow("at 190 from below") << 250 << 100 << 190 << 250;
    QTest::newRow("at 190 from above") << 250 << 220 << 190 << 0;
    // The band sliders' 200..600 does not hold 190: no jump.
    QTest::newRow("band slider") << 600 << 300 << 500 << -1;
}

void tst_CS_Slider::longPressJump()
{
    QFETCH(int, maximum);
    QFETCH(int, current);
    QFETCH(int, pressValue);
    QFETCH(int, target);

    // The row with maximum 600 starts at 200; the others start at 0.
    auto slider = bandSlider(maximum == 600 ? 200 : 0, maximum);
    slider->setValue(current);
    const QPoint at(10, slider->rowOf(pressValue));
    // Checks that row and value convert back and forth without loss; otherwise the press could
    // land on a neighbouring value and test another case.
    QCOMPARE(slider->valueAtPixel(at.y()), pressValue);
    press(slider.get(), at);
    Spies spies(slider.get());
    // Called directly instead of waiting for the timer, so the rows run without delay.
    slider->onTimerLPress();

    QCOMPARE(slider->value(), target == -1 ? current : target);
    QCOMPARE(spies.moved.count(), target == -1 ? 0 : 1);
    if (target != -1)
        QCOMPARE(spies.moved.first().first().toInt(), target);
    // Held: the pointer is ignored until release.
    move(slider.get(), at + QPoint(0, 30));
    QCOMPARE(slider->value(), target == -1 ? current : target);
}

// Starting from 400, the arrows move by the single step of 1, Page Up by the page step of 10, and
// End goes to the maximum.
void tst_CS_Slider::keysAnnounce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");

    QTest::newRow("up") << int(Qt::Key_Up) << 401;
    QTest::newRow("down") << int(Qt::Key_Down) << 399;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 410;
    QTest::newRow("end") << int(Qt::Key_End) << 600;
}

void tst_CS_Slider::keysAnnounce()
{
    QFETCH(int, key);
    QFETCH(int, expected);

    auto slider = bandSlider();
    slider->setValue(400);
    Spies spies(slider.get());
    QTest::keyPress(slider.get(), Qt::Key(key));
    QCOMPARE(slider->value(), expected);
    QCOMPARE(spies.changed.count(), 1);
    QCOMPARE(spies.moved.count(), 1);
    QCOMPARE(spies.moved.last().first().toInt(), expected);
    QTest::keyRelease(slider.get(), Qt::Key(key));
    // The release sends sliderMoved once more with no change of value, so the count grows to 2
    // while valueChanged stays at 1.
    QCOMPARE(spies.moved.count(), 2);
    QCOMPARE(spies.changed.count(), 1);
}

void tst_CS_Slider::wheelAnnounces()
{
    auto slider = bandSlider();
    slider->setValue(400);
    Spies spies(slider.get());
    // An angle delta of 120 is one notch of a common wheel, turned away from the user, which
    // raises the value.
    QWheelEvent wheel(QPointF(10, 100), QPointF(10, 100), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Events are created accepted, so the flag is cleared first to keep the later check from
    // merely seeing its initial state.
    wheel.ignore();
    QApplication::sendEvent(slider.get(), &wheel);
    QVERIFY(wheel.isAccepted());
    // The step depends on the platform's scroll setting, so it is read rather than fixed; at 3
    // lines the value becomes 403.
    QCOMPARE(slider->value(), 400 + QApplication::wheelScrollLines());
    QCOMPARE(spies.changed.count(), 1);
    QCOMPARE(spies.moved.count(), 1);
    QCOMPARE(spies.moved.first().first().toInt(), slider->value());
}

// The maximum selects the scale. On the 250 scale rows sit on both sides of the points where the
// slope changes: 35 to 135 covers -50 to -10, or 0.4 per step, so 134 reads -10.4, while 135 to
// 160 takes 0.2 per step, so 159 reads -5.2. The 240 scale is even, (value - 120) / 10, so 119
// reads -0.1.
void tst_CS_Slider::valueText_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("250: 0") << 250 << 0 << QStringLiteral("-∞");
    QTest::newRow("250: 34") << 250 << 34 << "-52.0";
    QTest::newRow("250: 35") << 250 << 35 << "-50.0";
    QTest::newRow("250: 134") << 250 << 134 << "-10.4";
    QTest::newRow("250: 135") << 250 << 135 << "-10.0";
    QTest::newRow("250: 159") << 250 << 159 << "-5.2";
    QTest::newRow("250: 160") << 250 << 160 << "-5.0";
    QTest::newRow("250: 189") << 250 << 189 << "-0.2";
    QTest::newRow("250: 190") << 250 << 190 << "0dB";
    QTest::newRow("250: 214") << 250 << 214 << "+4.8";
    QTest::newRow("250: 215") << 250 << 215 << "+5.0";
    QTest::newRow("250: 250") << 250 << 250 << "+10.0";
    QTest::newRow("240: 0") << 240 << 0 << "-12.0";
    QTest::newRow("240: 119") << 240 << 119 << "-0.1";
    QTest::newRow("240: 120") << 240 << 120 << "0.0";
    QTest::newRow("240: 240") << 240 << 240 << "+12.0";
    QTest::newRow("band slider") << 600 << 400 << "";
}

void tst_CS_Slider::valueText()
{
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, text);

    // The slider is never shown or set to the value; the text depends on the range and the
    // argument.
    CS_Slider slider(nullptr);
    slider.setRange(maximum == 600 ? 200 : 0, maximum);
    QCOMPARE(slider.valueText(value), text);
}

void tst_CS_Slider::activeGrooveOnlyWhenAsked()
{
    // Without decorations the slider paints what a plain Fusion slider does.
    auto slider = bandSlider(0, 250);
    slider->setValue(50);
    // Matches style, range, value and size, since a difference in one of them could change the
    // image and fail the comparison.
    QSlider plain(Qt::Vertical);
    plain.setStyle(CS_Slider::fusionStyle());
    plain.setRange(0, 250);
    plain.setValue(50);
    plain.resize(slider->size());
    QCOMPARE(slider->grab().toImage(), plain.grab().toImage());

    // The bar runs from the 190 position down to the handle, in the groove.
    slider->showActiveGroove = true;
    const QImage image = slider->grab().toImage();
    const QRect groove = slider->part(QStyle::SC_SliderGroove);
    const int x = groove.center().x();
    const int from = slider->pixelOfValue(slider->option(), 190);
    const int to = slider->handle().top();
    // Rows grow downwards, so value 190 lies above the handle at 50. The midpoint between them
    // must be green, and a point 4 rows above the bar's start must not.
    QVERIFY(from < to);
    QCOMPARE(image.pixelColor(x, (from + to) / 2), QColor(0, 255, 0));
    QVERIFY(image.pixelColor(x, from - 4) != QColor(0, 255, 0));
}

int main(int argc, char *argv[])
{
    // Widgets need a QApplication, so it is created before the test object and outlives it.
    QApplication app(argc, argv);
    tst_CS_Slider test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cs_slider.moc"
