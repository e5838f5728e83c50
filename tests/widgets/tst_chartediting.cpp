/*
 * Drives a shown chart with synthetic mouse events and checks the selection, the stored data and
 * the emitted signals. Each test takes a new chart from chart31, selects something with press, and
 * then drags or calls a setter. The chart acts on one move in three and counts them across charts,
 * so drags are sent as three equal moves and no test may assume where the count stands. Expected
 * coordinates rest on the 590 x 365 layout: 5 pixels per dB, 0 dB at y 135 and the plot from x 30
 * to 570.
 */
#include "chartview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

// Mouse editing of the graphic-EQ chart: hit priority, the move throttle,
// band, handle and Q drags.
class tst_ChartEditing : public QObject
{
    Q_OBJECT

private slots:
    void hitPriority_data();
    void hitPriority();
    void everyThirdMoveActs();
    void leftDragOfABand_data();
    void leftDragOfABand();
    void rightDragChangesQ_data();
    void rightDragChangesQ();
    void handleDrag_data();
    void handleDrag();
    void dragsThatDoNothing_data();
    void dragsThatDoNothing();
    void qSlotActsOnEveryThirdValue();
    void cutHelpersNeedAHandle();

private:
    // A laid-out 590 x 365 chart with the 31 output bands at 0 dB and the
    // cuts at 20 Hz and 20 kHz.
    static std::unique_ptr<Chartview> chart31();
    static void send(Chartview &chart, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                     Qt::MouseButtons buttons);
    static void press(Chartview &chart, QPointF pos, Qt::MouseButton button = Qt::LeftButton);
    // Three moves to the same place: the chart acts on exactly one of them.
    static void dragTo(Chartview &chart, QPointF pos, Qt::MouseButtons buttons = Qt::LeftButton);
};

// Ends in qFatal when the window does not appear, because QVERIFY returns without a value and
// cannot be used in a function that returns one. The reset also sets each band's Q to 0.6, the
// starting value of the Q tests.
std::unique_ptr<Chartview> tst_ChartEditing::chart31()
{
    auto chart = std::make_unique<Chartview>();
    chart->resize(590, 365);
    chart->show();
    if (!QTest::qWaitForWindowExposed(chart.get()))
        qFatal("chart not shown");
    chart->resetOutChart(31);
    chart->setHLP_VAL(0, 20);
    chart->setHLP_VAL(1, 20000);
    return chart;
}

void tst_ChartEditing::send(Chartview &chart, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                            Qt::MouseButtons buttons)
{
    // The first button is the one that caused the event, the second the set held down. sendEvent
    // delivers before it returns, so callers can check results at once.
    QMouseEvent event(type, pos, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&chart, &event);
}

void tst_ChartEditing::press(Chartview &chart, QPointF pos, Qt::MouseButton button)
{
    send(chart, QEvent::MouseButtonPress, pos, button, button);
}

void tst_ChartEditing::dragTo(Chartview &chart, QPointF pos, Qt::MouseButtons buttons)
{
    // Three in a row meet the acting move once wherever the shared count stands, and leave the
    // count at the same phase. Two or four would make the number of signals depend on the tests
    // run before.
    for (int i = 0; i < 3; ++i)
        send(chart, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

void tst_ChartEditing::hitPriority_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("expected");

    // Expected values are band indices from 0, 100 or 200 for the cut handles, and -1 for nothing.
    // The setup strings naming 31 and 18 count bands from 1, so they stand for indices 30 and 17.
    QTest::newRow("low-pass handle over band 30") << "lp on 31" << 200;
    QTest::newRow("high-pass handle over band 17") << "hp on 18" << 100;
    QTest::newRow("band 4 over band 3") << "4 on 3" << 4;
    QTest::newRow("band under a handle left out of hit testing") << "hp on 18, no hp test" << 17;
    QTest::newRow("empty plot") << "empty" << -1;
}

void tst_ChartEditing::hitPriority()
{
    QFETCH(QString, setup);
    QFETCH(int, expected);

    auto chart = chart31();
    // At 5 pixels per dB this is -33 dB, well away from bands and handles, and serves the empty
    // row.
    QPointF at(300, 300);
    if (setup == "lp on 31") {
        // Band 30 is at 20 kHz like the low-pass cut, so lowering it to -6 dB puts it right under
        // that handle.
        chart->setvalue_G(30, -6);
        at = chart->pointOf(20000, -6);
    } else if (setup.startsWith("hp on 18")) {
        // 1001 Hz is the frequency of band 17, which puts the high-pass handle and the lowered
        // band on one point.
        chart->setHLP_VAL(0, 1001);
        chart->setvalue_G(17, -6);
        at = chart->pointOf(1001, -6);
        if (setup.endsWith("no hp test"))
            chart->setCutHitTest(false, true);
    } else if (setup == "4 on 3") {
        // Band 3 is already at 40 Hz and both gains are 0 dB, so the two bands coincide and the
        // higher index has to win.
        chart->setvalue_F(4, 40);
        at = chart->pointOf(40, 0);
    }
    // Created after the setup so that only the press is counted. A press on empty plot must also
    // emit once, with -1.
    QSignalSpy selection(chart.get(), &Chartview::selectChang);
    press(*chart, at);
    QCOMPARE(chart->pEQ_N_Value(), expected);
    QCOMPARE(selection.count(), 1);
    QCOMPARE(selection.first().first().toInt(), expected);
}

void tst_ChartEditing::everyThirdMoveActs()
{
    // The counter is shared by every chart and runs across drags.
    auto first = chart31();
    auto second = chart31();
    const QPointF band5 = first->pointOf(63, 0);
    press(*first, band5);
    press(*second, band5);
    QSignalSpy firstMoved(first.get(), &Chartview::valueChange);
    QSignalSpy secondMoved(second.get(), &Chartview::valueChange);

    QVector<int> acting;
    // The moves alternate between the charts. Separate counters would act at moves 4 and 5 here,
    // while a shared one acts at every third move overall.
    for (int i = 0; i < 9; ++i) {
        Chartview &chart = i % 2 ? *second : *first;
        const int before = firstMoved.count() + secondMoved.count();
        // Each move lands one pixel lower than the last, 0.2 dB, so no two ask for the same gain.
        send(chart, QEvent::MouseMove, band5 + QPointF(0, i + 1), Qt::NoButton, Qt::LeftButton);
        if (firstMoved.count() + secondMoved.count() > before)
            acting.append(i);
    }
    // Nine moves contain three acting ones at any starting phase. Only the spacing is checked,
    // since earlier tests may have left the count anywhere.
    QCOMPARE(acting.size(), 3);
    QCOMPARE(acting[1] - acting[0], 3);
    QCOMPARE(acting[2] - acting[1], 3);
}

void tst_ChartEditing::leftDragOfABand_data()
{
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<int>("freq");
    QTest::addColumn<float>("gain");

    // Band 10 (200 Hz); gains limited to -20..20 as the host sets them.
    // x 300 is the plot's middle, 632.4 Hz.
    QTest::newRow("above the +24 dB line") << QPointF(300, 5) << 632 << 20.0f;
    // Gain is (135 - y) / 5 before limiting: y 360 gives -45 dB, held at -20, and y 5 in the row
    // above gives 26, held at 20.
    QTest::newRow("below the plot") << QPointF(300, 360) << 632 << -20.0f;
    QTest::newRow("left of the plot") << QPointF(10, 135) << 20 << 0.0f;
    // The left edge maps back to just under 20 Hz, which would truncate to 19; the result must
    // still be 20.
    QTest::newRow("on the left edge") << QPointF(30, 135) << 20 << 0.0f;
    QTest::newRow("right of the plot") << QPointF(585, 110) << 20000 << 5.0f;
    // 2.71828 as the base maps x 210 back to 199.9996 Hz.
    QTest::newRow("inside, 200 Hz line") << QPointF(210, 150) << 199 << -3.0f;
    // The position is rounded to (210, 150) first, so this row has the same result as the one
    // above.
    QTest::newRow("rounded position") << QPointF(209.6, 149.5) << 199 << -3.0f;
}

void tst_ChartEditing::leftDragOfABand()
{
    QFETCH(QPointF, to);
    QFETCH(int, freq);
    QFETCH(float, gain);

    auto chart = chart31();
    // The upper limit comes first. It must be set before the drag for the rows that leave the plot
    // to stop at 20 and -20.
    chart->setGainrange(20, -20);
    press(*chart, chart->pointOf(200, 0));
    QCOMPARE(chart->pEQ_N_Value(), 10);
    QSignalSpy moved(chart.get(), &Chartview::valueChange);
    dragTo(*chart, to);

    QCOMPARE(moved.count(), 1);
    const GEQ_Param p = moved.first().first().value<GEQ_Param>();
    QCOMPARE(int(p.index), 10);
    QCOMPARE(int(p.freq), freq);
    // The gain is computed from pixels and needs a tolerance, whereas the frequency is truncated
    // to a whole number and can be compared exactly.
    QVERIFY2(qAbs(p.gain - gain) < 1e-4f, qPrintable(QString::number(p.gain)));
    QCOMPARE(p.q, 0.6f);
    // What the signal reports is what the chart holds and draws.
    QCOMPARE(chart->chartData().F[10], float(freq));
    QCOMPARE(chart->chartData().G[10], p.gain);
}

void tst_ChartEditing::rightDragChangesQ_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<float>("q");

    // Ten pixels are worth 1.0 of Q, added to the initial 0.6: 5 pixels give 1.1.
    QTest::newRow("5 px right") << 5 << 1.1f;
    QTest::newRow("10 px right") << 10 << 1.6f;
    // 0.6 + 1.5 in single precision is 2.0999999, truncated to the step below.
    QTest::newRow("15 px right") << 15 << 2.0f;
    // 0.6 - 0.4 would be 0.2, below the floor.
    QTest::newRow("4 px left floors at 0.3") << -4 << 0.3f;
    // A single pixel either way does not change Q, yet the acting move still emits valueChange, as
    // the test counts one signal for every row.
    QTest::newRow("1 px right leaves it") << 1 << 0.6f;
    QTest::newRow("1 px left leaves it") << -1 << 0.6f;
    QTest::newRow("far right caps at 15") << 200 << 15.0f;
}

void tst_ChartEditing::rightDragChangesQ()
{
    QFETCH(int, dx);
    QFETCH(float, q);

    auto chart = chart31();
    const QPointF band = chart->pointOf(1001, 0);
    press(*chart, band, Qt::RightButton);
    QSignalSpy moved(chart.get(), &Chartview::valueChange);
    // Only the horizontal distance from the press counts.
    dragTo(*chart, QPointF(qRound(band.x()) + dx, band.y() + 40), Qt::RightButton);
    QCOMPARE(moved.count(), 1);
    const GEQ_Param p = moved.first().first().value<GEQ_Param>();
    QCOMPARE(p.q, q);
    QCOMPARE(chart->chartData().Q[17], q);
    QCOMPARE(chart->chartData().G[17], 0.0f);
    QCOMPARE(int(p.freq), 1001);
}

void tst_ChartEditing::handleDrag_data()
{
    QTest::addColumn<int>("hp");
    QTest::addColumn<int>("lp");
    QTest::addColumn<int>("handle");
    QTest::addColumn<float>("toHz");   // 0: left of the plot, 1e6: right of it
    QTest::addColumn<int>("expectedHp");
    QTest::addColumn<int>("expectedLp");
    QTest::addColumn<bool>("signal");

    // With equal cuts a drag beyond the edge is ignored and the cut stays at 1000 Hz; with unequal
    // cuts the same drag goes to the limit, 20 Hz or 20 kHz.
    QTest::newRow("equal cuts, high-pass beyond the left edge") << 1000 << 1000 << 100 << 0.0f << 1000 << 1000 << false;
    QTest::newRow("equal cuts, low-pass beyond the right edge") << 1000 << 1000 << 200 << 1e6f << 1000 << 1000 << false;
    // The position of 400 Hz maps back to slightly less and is truncated to 399.
    QTest::newRow("equal cuts, high-pass inside") << 1000 << 1000 << 100 << 400.0f << 399 << 1000 << true;
    QTest::newRow("high-pass to the left edge") << 100 << 1000 << 100 << 0.0f << 20 << 1000 << true;
    // The limited value equals the current one, so nothing is reported.
    QTest::newRow("high-pass already at 20 Hz") << 20 << 1000 << 100 << 0.0f << 20 << 1000 << false;
    QTest::newRow("low-pass to the right edge") << 100 << 1000 << 200 << 1e6f << 100 << 20000 << true;
    // A handle cannot cross the other one: it stops at the other cut's frequency, here 1000 Hz.
    QTest::newRow("high-pass past the low-pass") << 100 << 1000 << 100 << 5000.0f << 1000 << 1000 << true;
    QTest::newRow("low-pass past the high-pass") << 100 << 1000 << 200 << 50.0f << 100 << 100 << true;
}

void tst_ChartEditing::handleDrag()
{
    QFETCH(int, hp);
    QFETCH(int, lp);
    QFETCH(int, handle);
    QFETCH(float, toHz);
    QFETCH(int, expectedHp);
    QFETCH(int, expectedLp);
    QFETCH(bool, signal);

    auto chart = chart31();
    chart->setHLP_VAL(0, hp);
    chart->setHLP_VAL(1, lp);
    // Keep the bands off the -6 dB line the handles sit on.
    ChartData data = chart->chartData();
    // 12 dB is at y 75 and the handles at y 165, so no band can take the press.
    std::fill(std::begin(data.G), std::end(data.G), 12.0f);
    chart->setChartData(data);
    // Equal cuts put both handles in one place.
    chart->setCutHitTest(handle == 100, handle == 200);
    press(*chart, chart->pointOf(handle == 100 ? hp : lp, -6));
    QCOMPARE(chart->pEQ_N_Value(), handle);

    QSignalSpy moved(chart.get(), &Chartview::valueChange);
    // The two markers for "outside" become x 5 and x 588, on either side of the plot; other values
    // are real frequencies.
    const float x = toHz == 0 ? 5 : toHz > 1e5f ? 588 : chart->xOfFrequency(toHz);
    dragTo(*chart, QPointF(x, 100));
    QCOMPARE(chart->getCut_L(), expectedHp);
    QCOMPARE(chart->getCut_H(), expectedLp);
    QCOMPARE(moved.count(), signal ? 1 : 0);
    if (signal) {
        const GEQ_Param p = moved.first().first().value<GEQ_Param>();
        QCOMPARE(int(p.index), handle);
        // The signal carries the cut that was dragged, so the expected frequency depends on the
        // handle.
        QCOMPARE(int(p.freq), handle == 100 ? expectedHp : expectedLp);
    }
}

void tst_ChartEditing::dragsThatDoNothing_data()
{
    QTest::addColumn<bool>("candrag");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("releaseFirst");
    QTest::addColumn<int>("selected");   // band 17, or the high-pass handle

    QTest::newRow("dragging switched off") << false << int(Qt::LeftButton) << false << 17;
    QTest::newRow("both buttons") << true << int(Qt::LeftButton | Qt::RightButton) << false << 17;
    QTest::newRow("after the release") << true << int(Qt::LeftButton) << true << 17;
    QTest::newRow("right drag of a handle") << true << int(Qt::RightButton) << false << 100;
}

void tst_ChartEditing::dragsThatDoNothing()
{
    QFETCH(bool, candrag);
    QFETCH(int, buttons);
    QFETCH(bool, releaseFirst);
    QFETCH(int, selected);

    auto chart = chart31();
    chart->setCandrag(candrag);
    chart->setHLP_VAL(0, 1001);
    // At +6 dB band 17 is 60 pixels above the handle at the same frequency, so each can be pressed
    // without hitting the other.
    chart->setvalue_G(17, 6);
    const ChartData before = chart->chartData();
    QSignalSpy selection(chart.get(), &Chartview::selectChang);
    QSignalSpy moved(chart.get(), &Chartview::valueChange);
    const QPointF at = selected == 100 ? chart->pointOf(1001, -6) : chart->pointOf(1001, 6);
    // The row with both buttons is pressed with the left one; its moves then report both as held.
    const Qt::MouseButton button = buttons == Qt::RightButton ? Qt::RightButton : Qt::LeftButton;
    press(*chart, at, button);
    // A press still selects.
    QCOMPARE(selection.count(), 1);
    QCOMPARE(chart->pEQ_N_Value(), selected);
    // The later moves still claim a held left button, so it is the release that has to end the
    // drag.
    if (releaseFirst)
        send(*chart, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    // If it acted, this offset would lower the frequency and take 8 dB off the gain, so every
    // stored value is checked against the copy.
    dragTo(*chart, at + QPointF(-60, 40), Qt::MouseButtons(buttons));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(chart->chartData().F[17], before.F[17]);
    QCOMPARE(chart->chartData().G[17], before.G[17]);
    QCOMPARE(chart->chartData().Q[17], before.Q[17]);
    QCOMPARE(chart->getCut_L(), 1001);
    QCOMPARE(chart->pEQ_N_Value(), selected);
}

void tst_ChartEditing::qSlotActsOnEveryThirdValue()
{
    auto chart = chart31();
    chart->selectSegment(6);
    QVector<int> acting;
    for (int i = 0; i < 6; ++i) {
        const float before = chart->chartData().Q[6];
        // The values 1 to 6 all differ from the initial 0.6 and from each other, so a stored one
        // always shows as a change.
        chart->setvalue_Q(1.0f + i);
        if (chart->chartData().Q[6] != before) {
            QCOMPARE(chart->chartData().Q[6], 1.0f + i);
            acting.append(i);
        }
    }
    // Six calls cover two full periods of three; the spacing is checked instead of the position
    // because the starting phase is unknown.
    QCOMPARE(acting.size(), 2);
    QCOMPARE(acting[1] - acting[0], 3);

    // Without a selected band nothing is stored.
    chart->selectSegment(-1);
    const ChartData before = chart->chartData();
    // Three calls include one the throttle lets through, so an unchanged Q is due to the missing
    // selection.
    for (int i = 0; i < 3; ++i)
        chart->setvalue_Q(9);
    for (int j = 0; j < 31; ++j)
        QCOMPARE(chart->chartData().Q[j], before.Q[j]);
}

void tst_ChartEditing::cutHelpersNeedAHandle()
{
    auto chart = chart31();
    chart->setHLP_VAL(0, 100);
    chart->selectSegment(5);
    // With a band selected the helpers leave the cut alone, and setCutFromPermille returns 0
    // instead of a frequency.
    QCOMPARE(chart->setCutFromPermille(0, 500), 0);
    chart->setCutValue(0, 300);
    chart->setCutFromX(0, 10);
    QCOMPARE(chart->getCut_L(), 100);

    chart->selectSegment(Chartview::HpHandle);
    // Permille runs along the logarithmic axis, 0 for 20 Hz and 1000 for 20 kHz.
    QCOMPARE(chart->setCutFromPermille(0, 0), 20);
    QCOMPARE(chart->setCutFromPermille(0, 1000), 20000);
    // Half the plot width is the geometric middle, 632.46 Hz.
    QCOMPARE(chart->setCutFromPermille(0, 500), 632);
    QVERIFY(qAbs(chart->cutPermille(0) - 500) < 1);
    // Selecting the high-pass handle is enough to change the low-pass cut too. 30000 is limited to
    // 20000 Hz.
    chart->setCutValue(1, 30000);
    QCOMPARE(chart->getCut_H(), 20000);
    // x 10 is left of the plot and gives 20 Hz. Unlike a drag, this goes below the high-pass cut,
    // which stands at 632 Hz.
    chart->setCutFromX(1, 10);
    QCOMPARE(chart->getCut_H(), 20);
}

int main(int argc, char *argv[])
{
    // Widgets need the application object first. The result of qExec, the number of failed tests,
    // becomes the exit code.
    QApplication app(argc, argv);
    tst_ChartEditing test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_chartediting.moc"
