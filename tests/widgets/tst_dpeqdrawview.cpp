/*
 * Drives the equaliser graph widget through real window events and through its setters, then
 * checks stored values, emitted signals, item rectangles and rendered pixels. Many tests start
 * from parametricGraph(), which returns a shown and laid-out view, then press, move and release on
 * positions read back from that view. A drag takes effect on a timer tick rather than in the move
 * event, so the helpers wait for that tick before results are compared. Rendering is checked
 * against exact colours, against a separately painted reference line, or against a second view set
 * up directly with the final values. The tests share no view: each builds its own, so they can run
 * alone or in another order.
 */
#include "biquad.h"
#include "crossover.h"
#include "dpeqdrawview.h"
#include "loggrid.h"
#include "strokedifference.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

// Runs at a device pixel ratio of 2 (see main); mouse positions are logical.
class tst_DPeqDrawView : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs each private slot as a test, apart from those ending in _data, which fill the
    // table for the slot of the same name. A renamed test therefore needs its _data slot renamed
    // with it, or QFETCH finds no columns.
    void gainLimitsFollowTheAxis();
    void phaseRangeIsSymmetric();
    void liveGainsStayBetweenZeroAndSetGain_data();
    void liveGainsStayBetweenZeroAndSetGain();
    void pointsSitWhereTheMappingPutsThem_data();
    void pointsSitWhereTheMappingPutsThem();
    void frequencyLabels_data();
    void frequencyLabels();
    void nothingIsPickableBeforeTheFirstLayout();
    void pressPicksAndReports();
    void handleWinsOverBand();
    void hiddenItemsCannotBePicked();
    void leftDragMovesBand_data();
    void leftDragMovesBand();
    void dragKeepsFrequencyUntilItMovesSideways_data();
    void dragKeepsFrequencyUntilItMovesSideways();
    void rightDragStepsQ_data();
    void rightDragStepsQ();
    void qTableScalesSteps();
    void handleDragFollowsFrequencyOnly();
    void releaseStillAppliesLastMove();
    void dragFromEmptySpaceChangesNothing();
    void degenerateInputsStayFinite();
    void outOfRangeIndexesAreIgnored();
    void sliderMappings();
    void autoUpdateDefersDrawing();
    void bypassTextAndPlainMode();
    void drawsAtDevicePixelRatio();
    void longLinesLookLikeOnePolyline_data();
    void longLinesLookLikeOnePolyline();
    void mathMembersForwardToTheFilterMath_data();
    void mathMembersForwardToTheFilterMath();
    void dragRedrawsInPlace_data();
    void dragRedrawsInPlace();
    void dynamicCurvesSwitchRedrawsTheBands();
};

namespace {

// The logical size of the widget, on which pixel numbers in the tests depend. With the margins set
// in parametricGraph() the plot is 720 by 275 px, and 66 dB over 275 px gives about 4.17 px per
// dB, with 0 dB at y = 105.
constexpr int Width = 800;
constexpr int Height = 300;
constexpr int Bands = 15;
// Kept in ascending order and used as the band centres in Hz. Tests refer to bands by index, so 7
// means 1000 Hz and 9 means 2500 Hz; reordering the table would change what they grab.
const float Freqs[Bands] = {40, 63, 100, 160, 250, 400, 620, 1000, 1600, 2500, 4000, 6300, 10000, 14000, 16000};

// The parametric graph as the equaliser panel sets it up: 15 bands, both
// crossovers shown. Band 7 sits at 1000 Hz, 0 dB, Q 1.
std::unique_ptr<DPeqDrawView> parametricGraph()
{
    // Automatic updates are off while the setters run, so the graph is not redrawn for each
    // half-finished state; switching them on again below applies the whole setup. The caller owns
    // the view, and it is destroyed when the test returns.
    auto v = std::make_unique<DPeqDrawView>();
    v->setAutoUpdate(false);
    v->setFreqLabels({20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000});
    QList<float> gains;
    // Twelve labels, 6 dB apart, from -42 to 24, which are also the two ends of the axis set
    // below.
    for (int db = -42; db <= 24; db += 6)
        gains << float(db);
    v->setGainLabels(gains);
    // The axis is wider than the 20 to 20000 Hz in which bands and crossovers may move. Drags can
    // thus run past a limit while the pointer is still inside the plot, which the tests of
    // stopping at a limit need.
    v->setFreqRange(23500, 10);
    v->setLcutRange(20000, 20);
    v->setHcutRange(20000, 20);
    v->setBandFreqRange(20000, 20);
    v->setDbRange(24, -42);
    // Index -1 applies the limits to all bands. They lie inside the axis range of 24 to -42, so a
    // drag stops at the gain limit before it reaches the edge of the plot.
    v->setGainLimit(20, -40, -1);
    // The order is top, left, right, bottom: a 700 by 250 widget gets a plot at (40, 5) of 620 by
    // 225, as autoUpdateDefersDrawing() checks.
    v->setMargin(5, 40, 40, 20);
    v->setCutShow(true);
    v->setBandNum(Bands, 0);
    v->setBandCurveShow(false);
    v->setPhaseRange(24, -24);
    // Arguments are frequency, family, slope, off and curve index. The two cuts sit near the ends
    // of the axis, so their handles stay clear of the band points unless a test moves them there.
    v->setLcut(25, 1, 24, 0, 0);
    v->setHcut(19000, 2, 24, 0, 0);
    // The gains repeat -6, -3, 0, 3, 6 dB by index, so neighbouring points sit at different
    // heights. Band 9, for example, gets (9 % 5 - 2) * 3 = 6 dB. The values passed are gain, Q,
    // frequency, type, bypass and curve index.
    for (int i = 0; i < Bands; ++i)
        v->setBandValue(i, i == 7 ? 0.0f : float((i % 5) - 2) * 3.0f, 1.0f, uint(Freqs[i]), 0, 0, 0);
    v->setAutoUpdate(true);
    v->resize(Width, Height);
    // A hidden widget gets its first resize, and so its layout, when shown.
    v->show();
    // Mouse events are sent to the native window, so it must be on screen first. If it is not
    // exposed within the default timeout the caller gets a null pointer, which QVERIFY(v) turns
    // into a plain failure.
    if (!QTest::qWaitForWindowExposed(v.get()))
        return nullptr;
    return v;
}

// Gives a reference into the live data of curve 0, which must exist. A test that wants the values
// from before a drag has to copy the band, since a kept reference shows the new ones afterwards.
const EqBand &bandOf(const DPeqDrawView &v, int n)
{
    return v.curve(0)->band[size_t(n)];
}

// Mouse events take whole pixels, so the centre is rounded by up to half a pixel each way. Tests
// that check where an item ends up compare it with its exact centre, relying on the drag keeping
// the offset between pointer and item.
QPoint centreOf(const QRectF &rect)
{
    return rect.center().toPoint();
}

// Mouse events go through the window, so that moves carry the held button.
void press(DPeqDrawView &v, Qt::MouseButton button, QPoint at)
{
    QTest::mousePress(v.windowHandle(), button, {}, at);
}

void release(DPeqDrawView &v, Qt::MouseButton button, QPoint at)
{
    QTest::mouseRelease(v.windowHandle(), button, {}, at);
}

// One move and the drag tick it arms: the single-shot timer stops just
// before its tick runs.
void moveAndTick(DPeqDrawView &v, QPoint to)
{
    QTest::mouseMove(v.windowHandle(), to);
    // Takes the first QTimer found among the view's children. If the view gained a second timer,
    // this could wait on the wrong one and return before the drag was applied.
    const QTimer *tick = v.findChild<QTimer *>();
    // The condition is tested between rounds of event processing, so once the timer is seen
    // stopped its tick has run to the end. A timer that never stops fails after 2 s; that failure
    // leaves this helper but not the calling test, which goes on to its next line.
    QVERIFY(QTest::qWaitFor([tick] { return !tick->isActive(); }, 2000));
}

bool allFinite(const DPeqDrawView &v)
{
    // Goes through all possible bands, including those past the current count or hidden. These
    // return a null rectangle, whose coordinates are 0 and so pass as finite.
    for (int i = 0; i < DPeqDrawView::MaxBands; ++i) {
        const QRectF r = v.bandPointRect(i);
        if (!std::isfinite(r.x()) || !std::isfinite(r.y()))
            return false;
    }
    for (const QRectF &r : {v.lcutHandleRect(), v.hcutHandleRect()}) {
        if (!std::isfinite(r.x()) || !std::isfinite(r.y()))
            return false;
    }
    const CurveData *c = v.curve(0);
    // Stored values are checked as well as positions, because a NaN kept in the curve could stay
    // unseen while its point is drawn at a fixed level. A missing curve is skipped.
    for (int i = 0; c && i < c->bandNum; ++i) {
        if (!std::isfinite(c->band[size_t(i)].gain) || !std::isfinite(c->band[size_t(i)].q))
            return false;
    }
    return true;
}

// Counts exact matches in a logical rectangle, so antialiased edge pixels blended with the
// background do not count. The bounds are scaled to device pixels and both ends are included: at a
// ratio of 2, rows 130 to 154 are scanned as device rows 260 to 308.
int countColour(const QImage &image, const QRect &logical, const QColor &colour)
{
    const qreal r = image.devicePixelRatio();
    int n = 0;
    for (int y = int(logical.top() * r); y <= int(logical.bottom() * r); ++y) {
        for (int x = int(logical.left() * r); x <= int(logical.right() * r); ++x)
            n += image.pixelColor(x, y) == colour ? 1 : 0;
    }
    return n;
}

} // namespace

void tst_DPeqDrawView::gainLimitsFollowTheAxis()
{
    DPeqDrawView v;
    v.setDbRange(24, -42);
    v.setGainLimit(20, -40, -1);
    // First, middle and last band index, to show that -1 reached the whole range.
    for (int i : {0, 15, 30}) {
        QCOMPARE(v.gainLimitMax(i), 20.0f);
        QCOMPARE(v.gainLimitMin(i), -40.0f);
    }
    // Index 31 is one past the last band, so the call must leave the limits of band 30 as they
    // were.
    v.setGainLimit(5, -5, 31);
    QCOMPARE(v.gainLimitMax(30), 20.0f);
    // Limits wider than the axis are cut to it: 30 becomes 24 and -50 becomes -42, for band 3
    // alone.
    v.setGainLimit(30, -50, 3);
    QCOMPARE(v.gainLimitMax(3), 24.0f);
    QCOMPARE(v.gainLimitMin(3), -42.0f);
    // Setting the same axis again must not widen limits that are already inside it, so band 0
    // keeps 20. The narrower axis that follows does cut them, to 10 and -10.
    v.setDbRange(24, -42);
    QCOMPARE(v.gainLimitMax(0), 20.0f);
    v.setDbRange(10, -10);
    QCOMPARE(v.gainLimitMax(0), 10.0f);
    QCOMPARE(v.gainLimitMin(0), -10.0f);
}

void tst_DPeqDrawView::phaseRangeIsSymmetric()
{
    DPeqDrawView v;
    v.setDbRange(24, -42);
    v.setPhaseRange(24, -30);
    // The window takes the smaller distance from zero on both sides: from 24 and -30 it becomes 24
    // and -24.
    QCOMPARE(v.phaseRangeTop(), 24.0f);
    QCOMPARE(v.phaseRangeBottom(), -24.0f);
    v.resize(Width, Height);
    v.setMargin(5, 40, 40, 20);
    v.setGridStep(3);
    v.setDbRange(24, -42); // relayout
    // The window's half height stands for 180 degrees, so 180 / 24 = 7.5 degrees fall on each dB
    // of the axis.
    QCOMPARE(v.phaseDegreesPerDb(), 7.5f);
    // Limited by the axis first: +30 above a +24 axis counts as +24.
    v.setPhaseRange(30, -10);
    QCOMPARE(v.phaseRangeTop(), 10.0f);
    QCOMPARE(v.phaseRangeBottom(), -10.0f);
}

void tst_DPeqDrawView::liveGainsStayBetweenZeroAndSetGain_data()
{
    QTest::addColumn<float>("set");
    QTest::addColumn<float>("live");
    QTest::addColumn<float>("stored");

    // A live gain is held between 0 and the set gain, whichever sign that has. With -12 set, a
    // live -30 is stored as -12, -5 passes unchanged and 3 becomes 0. A flat band leaves no room
    // at all, so it stores 0.
    QTest::newRow("cut, past the set gain") << -12.0f << -30.0f << -12.0f;
    QTest::newRow("cut, within") << -12.0f << -5.0f << -5.0f;
    QTest::newRow("cut, above 0") << -12.0f << 3.0f << 0.0f;
    QTest::newRow("boost, past the set gain") << 6.0f << 9.0f << 6.0f;
    QTest::newRow("boost, below 0") << 6.0f << -2.0f << 0.0f;
    QTest::newRow("flat band") << 0.0f << 7.0f << 0.0f;
    // NaN compares false with everything, so an ordinary clamp could let it through; the expected
    // result is 0.
    QTest::newRow("not a number") << -12.0f << std::numeric_limits<float>::quiet_NaN() << 0.0f;
}

void tst_DPeqDrawView::liveGainsStayBetweenZeroAndSetGain()
{
    QFETCH(float, set);
    QFETCH(float, live);
    QFETCH(float, stored);

    auto v = parametricGraph();
    v->setDynCurveShow(true);
    v->setBandValue(2, set, 2.0f, 500, 0, 0, 0);
    // The live value goes into slot 2, the band set just above. The neighbours carry -1, so
    // reading the wrong slot would give a different result in the rows where -1 is not the answer.
    const float gains[5] = {-1, -1, live, -1, -1};
    v->setDEQ_Gain(5, gains);
    QCOMPARE(v->liveGainOf(2), stored);

    // Counts outside 1..30 and a missing array change nothing.
    const float other[31] = {};
    // The array is full length and zeroed. If the count of 31 were accepted, band 2 would drop to
    // 0, which shows in the rows whose stored gain is not 0.
    v->setDEQ_Gain(31, other);
    v->setDEQ_Gain(0, other);
    v->setDEQ_Gain(5, nullptr);
    QCOMPARE(v->liveGainOf(2), stored);
}

void tst_DPeqDrawView::pointsSitWhereTheMappingPutsThem_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("drawnAt");

    // Types 5, 6 and 7 are drawn on the 0 dB line even though a gain is stored for them. Their
    // rows use a gain other than 0, so a point placed by its gain would be caught.
    QTest::newRow("peak at 0 dB on the 0 dB line") << 0 << 0.0f << 0.0f;
    QTest::newRow("peak at its gain") << 0 << -9.0f << -9.0f;
    QTest::newRow("low shelf at its gain") << 1 << 6.0f << 6.0f;
    QTest::newRow("band-pass at 0 dB whatever its gain") << 5 << 6.0f << 0.0f;
    QTest::newRow("notch at 0 dB whatever its gain") << 6 << -9.0f << 0.0f;
    QTest::newRow("all-pass 7 at 0 dB") << 7 << 4.0f << 0.0f;
}

void tst_DPeqDrawView::pointsSitWhereTheMappingPutsThem()
{
    QFETCH(int, type);
    QFETCH(float, gain);
    QFETCH(float, drawnAt);

    auto v = parametricGraph();
    v->setBandValue(4, gain, 1.0f, 250, quint8(type), 0, 0);
    // The expected position comes from the view's own mapping, so this checks which level is
    // chosen for a type and not the pixel arithmetic behind it.
    const QPointF expected = v->mapping().point(250, drawnAt);
    QCOMPARE(v->bandPointRect(4).center(), expected);
    QCOMPARE(v->bandPointRect(4).size(), QSizeF(20, 20));
    // The handles sit on the cut level, at the cut frequencies.
    QCOMPARE(v->lcutHandleRect().center(), v->mapping().point(25, 0));
    QCOMPARE(v->hcutHandleRect().center(), v->mapping().point(19000, 0));
}

void tst_DPeqDrawView::frequencyLabels_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<QString>("label");

    // 999 and 1000 stand on either side of the switch from Hz to KHz. The label also serves as the
    // row name, so the two arrays must stay equal in length and order.
    const int hz[] = {20, 50, 100, 200, 500, 999, 1000, 2000, 5000, 10000, 20000};
    const char *labels[] = {"20Hz", "50Hz", "100Hz", "200Hz", "500Hz", "999Hz", "1KHz", "2KHz", "5KHz", "10KHz", "20KHz"};
    for (size_t i = 0; i < sizeof hz / sizeof hz[0]; ++i)
        QTest::newRow(labels[i]) << hz[i] << QString::fromLatin1(labels[i]);
}

void tst_DPeqDrawView::frequencyLabels()
{
    QFETCH(int, hz);
    QFETCH(QString, label);
    QCOMPARE(DPeqDrawView::frequencyLabel(hz), label);
}

void tst_DPeqDrawView::nothingIsPickableBeforeTheFirstLayout()
{
    // The view is never shown, so it has no layout even though a band and the cuts have been
    // switched on. Null rectangles and a null image are the expected answers here, rather than
    // items at the origin.
    DPeqDrawView v;
    v.setBandNum(5, 0);
    v.setBandValue(0, 3, 1, 1000, 0, 0, 0);
    v.setCutShow(true);
    QVERIFY(v.bandPointRect(0).isNull());
    QVERIFY(v.lcutHandleRect().isNull());
    QVERIFY(v.displayedImage().isNull());
}

void tst_DPeqDrawView::pressPicksAndReports()
{
    auto v = parametricGraph();
    QVERIFY(v);
    QSignalSpy gqf(v.get(), &DPeqDrawView::sigGQF);

    // Empty space with nothing selected: nothing.
    v->setSelectPoint(255);
    // At y = 260 this is about -37 dB, far below the band points, which lie between -6 and 6 dB,
    // and below the handles at 0 dB. Other tests use the same spot.
    const QPoint empty(400, 260);
    press(*v, Qt::LeftButton, empty);
    release(*v, Qt::LeftButton, empty);
    QCOMPARE(gqf.count(), 0);
    QCOMPARE(int(v->selectedItem()), 255);

    // A band point: its stored values, once.
    const QPoint point = centreOf(v->bandPointRect(9));
    // The report comes from the press; the release adds none, so the count is 1 after the pair.
    // The spy's columns are band, gain, Q and frequency.
    press(*v, Qt::LeftButton, point);
    release(*v, Qt::LeftButton, point);
    QCOMPARE(gqf.count(), 1);
    QCOMPARE(gqf.at(0).at(0).toInt(), 9);
    QCOMPARE(gqf.at(0).at(1).toFloat(), bandOf(*v, 9).gain);
    QCOMPARE(gqf.at(0).at(2).toFloat(), 1.0f);
    QCOMPARE(gqf.at(0).at(3).toUInt(), 2500u);
    QCOMPARE(int(v->selectedItem()), 9);

    // Empty space keeps the selection, which is reported again.
    press(*v, Qt::LeftButton, empty);
    release(*v, Qt::LeftButton, empty);
    QCOMPARE(gqf.count(), 2);
    QCOMPARE(gqf.at(1).at(0).toInt(), 9);
    QCOMPARE(int(v->selectedItem()), 9);

    // A handle is selected without a band report.
    press(*v, Qt::LeftButton, centreOf(v->hcutHandleRect()));
    QCOMPARE(gqf.count(), 2);
    // 100 stands for the low-cut handle, 200 for the high-cut handle and 255 for no selection;
    // smaller numbers are band indexes.
    QCOMPARE(int(v->selectedItem()), 200);
}

void tst_DPeqDrawView::handleWinsOverBand()
{
    auto v = parametricGraph();
    QVERIFY(v);
    // The low-cut handle on top of band 7 (1000 Hz at 0 dB).
    v->setLcut(1000, 1, 24, 0, 0);
    // Confirms that the two items really coincide; otherwise the press below would prove nothing
    // about which one has priority.
    QCOMPARE(v->lcutHandleRect().center(), v->bandPointRect(7).center());
    QSignalSpy gqf(v.get(), &DPeqDrawView::sigGQF);
    press(*v, Qt::LeftButton, centreOf(v->bandPointRect(7)));
    QCOMPARE(int(v->selectedItem()), 100);
    QCOMPARE(gqf.count(), 0);
}

void tst_DPeqDrawView::hiddenItemsCannotBePicked()
{
    auto v = parametricGraph();
    QVERIFY(v);
    // Both positions are read while the items are still shown. After hiding, the rectangles are
    // null and their centre would be the widget's corner, not the place where the item was.
    const QPoint band = centreOf(v->bandPointRect(3));
    const QPoint handle = centreOf(v->hcutHandleRect());

    v->setCutShow(false);
    QVERIFY(v->lcutHandleRect().isNull());
    QVERIFY(v->hcutHandleRect().isNull());
    // The selection is cleared before the press, so a result of 255 means that nothing was picked
    // and no earlier selection was reported again.
    v->setSelectPoint(255);
    press(*v, Qt::LeftButton, handle);
    release(*v, Qt::LeftButton, handle);
    QCOMPARE(int(v->selectedItem()), 255);

    v->setPointNumShow(false);
    QVERIFY(v->bandPointRect(3).isNull());
    QSignalSpy gqf(v.get(), &DPeqDrawView::sigGQF);
    press(*v, Qt::LeftButton, band);
    QCOMPARE(int(v->selectedItem()), 255);
    QCOMPARE(gqf.count(), 0);
}

void tst_DPeqDrawView::leftDragMovesBand_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QPoint>("grab");  // offset of the press from the point's centre
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<int>("freq");     // -1: follows the pointer
    QTest::addColumn<float>("gain");   // NaN: follows the pointer

    const float follows = std::numeric_limits<float>::quiet_NaN();
    // The pointer takes hold 3 px right of and 2 px below the centre. The point must then move by
    // exactly the pointer's (7, -3), without first jumping to put its centre under the pointer.
    QTest::newRow("keeps the grab offset") << 7 << 0 << true << QPoint(3, 2) << QPoint(7, -3) << -1 << follows;
    QTest::newRow("down and left") << 5 << 0 << true << QPoint(-4, 0) << QPoint(-30, 25) << -1 << follows;
    // From 14000 Hz a move of 60 px to the right would pass 20000 Hz, and from 63 Hz a move of 300
    // px to the left would pass 20 Hz. The frequency stops at the limit, while the gain goes on
    // following the pointer.
    QTest::newRow("stops at the top of the band range") << 13 << 0 << true << QPoint() << QPoint(60, 0) << 20000 << follows;
    QTest::newRow("stops at the bottom of the band range") << 1 << 0 << true << QPoint() << QPoint(-300, 0) << 20 << follows;
    // 200 px up is 48 dB at 4.17 px per dB, far above the limit of 20.
    QTest::newRow("stops at the gain limit") << 7 << 0 << true << QPoint() << QPoint(0, -200) << -1 << 20.0f;
    QTest::newRow("all-pass 1 keeps 0 dB") << 7 << 3 << true << QPoint() << QPoint(30, -40) << -1 << 0.0f;
    QTest::newRow("all-pass 2 keeps 0 dB") << 7 << 4 << true << QPoint() << QPoint(30, -40) << -1 << 0.0f;
    // Band 9 starts at 6 dB and must keep it although the pointer rises by 40 px; the frequency
    // still follows.
    QTest::newRow("fixed gain moves in frequency only") << 9 << 0 << false << QPoint() << QPoint(30, -40) << -1 << 6.0f;
}

void tst_DPeqDrawView::leftDragMovesBand()
{
    QFETCH(int, band);
    QFETCH(int, type);
    QFETCH(bool, editable);
    QFETCH(QPoint, grab);
    QFETCH(QPoint, move);
    QFETCH(int, freq);
    QFETCH(float, gain);

    auto v = parametricGraph();
    QVERIFY(v);
    // A copy, because the band is changed right below and again by the drag, while Q and the
    // starting values are needed at the end.
    const EqBand before = bandOf(*v, band);
    // Writes the band back with the type under test and its other values unchanged. The centre is
    // read afterwards, since the type can change the level at which the point is drawn.
    v->setBandValue(band, before.gain, before.q, before.freq, quint8(type), 0, 0);
    v->setBandGainEditable(editable ? 1 : 0, band);
    const QPointF centre = v->bandPointRect(band).center();
    const QPoint at = centre.toPoint() + grab;

    QSignalSpy gqf(v.get(), &DPeqDrawView::sigGQF);
    press(*v, Qt::LeftButton, at);
    QCOMPARE(gqf.count(), 1);
    moveAndTick(*v, at + move);
    // One report for the press and one for the tick.
    QCOMPARE(gqf.count(), 2);
    release(*v, Qt::LeftButton, at + move);

    const QList<QVariant> &last = gqf.last();
    const EqBand &after = bandOf(*v, band);
    QCOMPARE(last.at(0).toInt(), band);
    QCOMPARE(last.at(1).toFloat(), after.gain);
    QCOMPARE(last.at(2).toFloat(), before.q);
    QCOMPARE(last.at(3).toUInt(), after.freq);
    const QPointF moved = v->bandPointRect(band).center();
    // Frequencies are stored as whole Hz, so the point can land a fraction of a pixel from the
    // pointer's column. Gain is kept as a float, which is why the vertical tolerance below can be
    // far smaller.
    if (freq < 0)
        QVERIFY2(std::abs(moved.x() - (centre.x() + move.x())) < 0.5, qPrintable(QString::number(moved.x())));
    else
        QCOMPARE(after.freq, uint(freq));
    if (std::isnan(gain))
        QVERIFY2(std::abs(moved.y() - (centre.y() + move.y())) < 1e-3, qPrintable(QString::number(moved.y())));
    else
        QCOMPARE(after.gain, gain);
}

// Pixels map back a few millionths below the frequency they were drawn for:
// a drag that never leaves the press column keeps the stored frequency,
// however often it is repeated.
void tst_DPeqDrawView::dragKeepsFrequencyUntilItMovesSideways_data()
{
    QTest::addColumn<int>("item");          // a band, 100 low cut, 200 high cut
    QTest::addColumn<uint>("freq");         // set before the drags
    QTest::addColumn<QPoint>("grab");       // offset of the press from the centre
    QTest::addColumn<QList<QPoint>>("moves"); // offsets from the press, one tick each
    QTest::addColumn<int>("drags");         // the same drag, again and again

    const QPoint centre;
    // Each drag raises the band by 20 px, or 4.8 dB. Starting from 3 dB, three of them end at 17.4
    // dB, still below the limit of 20, so the level can follow the pointer all the way.
    QTest::newRow("band at 5000 Hz, three drags up") << 11 << 5000u << centre << QList<QPoint>{{0, -20}} << 3;
    QTest::newRow("band at 1000 Hz, grabbed off centre")
        << 7 << 1000u << QPoint(4, -3) << QList<QPoint>{{0, 25}, {0, 40}} << 3;
    QTest::newRow("band at 63 Hz, down and up") << 1 << 63u << centre << QList<QPoint>{{0, 30}, {0, -30}} << 2;
    QTest::newRow("band at 16000 Hz") << 14 << 16000u << centre << QList<QPoint>{{0, -10}} << 3;
    // The first tick really changes the frequency and the second returns to the press column. The
    // stored value must then be exactly 5000 again, not the nearby one calculated from the pixel.
    QTest::newRow("sideways and back to the press column")
        << 11 << 5000u << QPoint(2, 1) << QList<QPoint>{{40, 0}, {0, -25}} << 2;
    QTest::newRow("low-cut handle at 150 Hz") << 100 << 150u << centre << QList<QPoint>{{0, 30}} << 3;
    QTest::newRow("high-cut handle at 9500 Hz") << 200 << 9500u << centre << QList<QPoint>{{0, -30}} << 3;
}

void tst_DPeqDrawView::dragKeepsFrequencyUntilItMovesSideways()
{
    QFETCH(int, item);
    QFETCH(uint, freq);
    QFETCH(QPoint, grab);
    QFETCH(QList<QPoint>, moves);
    QFETCH(int, drags);

    auto v = parametricGraph();
    QVERIFY(v);
    const bool band = item < DPeqDrawView::MaxBands;
    // Points into the view, so the lambdas below read the current cut settings after each drag.
    const CurveData *c = v->curve(0);
    if (band)
        v->setBandValue(item, 3.0f, 1.0f, freq, 0, 0, 0);
    else if (item == 100)
        v->setLcut(freq, c->lowCut.family, c->lowCut.slope, c->lowCut.off, 0);
    else
        v->setHcut(freq, c->highCut.family, c->highCut.slope, c->highCut.off, 0);
    auto centre = [&] {
        return band ? v->bandPointRect(item).center() : item == 100 ? v->lcutHandleRect().center()
                                                                    : v->hcutHandleRect().center();
    };
    auto stored = [&] {
        return band ? bandOf(*v, item).freq : item == 100 ? c->lowCut.freq : c->highCut.freq;
    };

    QSignalSpy gqf(v.get(), &DPeqDrawView::sigGQF);
    QSignalSpy lcut(v.get(), &DPeqDrawView::sigLcut);
    QSignalSpy hcut(v.get(), &DPeqDrawView::sigHcut);
    // Repeating the drag makes a small loss add up: if each one dropped a fraction and truncated,
    // 5000 would become 4999, then 4998. The position is read anew each time because the level has
    // moved.
    for (int d = 0; d < drags; ++d) {
        const QPointF before = centre();
        const QPoint at = before.toPoint() + grab;
        press(*v, Qt::LeftButton, at);
        for (const QPoint &m : moves)
            moveAndTick(*v, at + m);
        release(*v, Qt::LeftButton, at + moves.last());
        QCOMPARE(stored(), freq);
        const QPointF after = centre();
        QVERIFY2(std::abs(after.x() - before.x()) < 1e-6, qPrintable(QString::number(after.x() - before.x())));
        if (band) // the level still follows the pointer
            QVERIFY(std::abs(after.y() - (before.y() + moves.last().y())) < 1e-3);
    }
    // What went out is the kept frequency too: on every tick of a drag
    // that stays in its column, at least on the last one otherwise.
    const QSignalSpy &sent = band ? gqf : item == 100 ? lcut : hcut;
    // The frequency is argument 3 of the band signal and argument 0 of the two cut signals.
    const int column = band ? 3 : 0;
    // A band reports on the press and on each tick, a handle on ticks alone. Three drags of one
    // move give 3 * (1 + 1) = 6 reports for a band and 3 for a handle.
    QCOMPARE(sent.count(), drags * (moves.size() + (band ? 1 : 0)));
    const bool sideways = std::any_of(moves.begin(), moves.end(), [](const QPoint &m) { return m.x() != 0; });
    // With a sideways move, reports in between rightly carry other frequencies, so the check
    // starts at the last one; otherwise it starts at the first.
    for (int i = sideways ? sent.count() - 1 : 0; i < sent.count(); ++i)
        QCOMPARE(sent.at(i).at(column).toUInt(), freq);
}

void tst_DPeqDrawView::rightDragStepsQ_data()
{
    QTest::addColumn<float>("startQ");
    QTest::addColumn<QList<int>>("moves");  // x offsets from the press, one tick each
    QTest::addColumn<QList<float>>("qs");   // Q after each tick
    QTest::addColumn<int>("reports");

    // A step takes 5 px and changes Q by 0.1. For 12 px, 12 / 5 gives two whole steps, so 1.0
    // becomes 1.2, and the remaining 2 px have no effect.
    QTest::newRow("12 px is two steps") << 1.0f << QList<int>{12} << QList<float>{1.2f} << 1;
    QTest::newRow("left lowers") << 1.0f << QList<int>{-10} << QList<float>{0.8f} << 1;
    // A tick too short for a step must not move the reference point. After 4 px nothing changes,
    // and 1 px more completes the 5 px from the press; otherwise a slow drag would never change Q.
    QTest::newRow("4 px keeps the reference") << 1.0f << QList<int>{4, 5} << QList<float>{1.0f, 1.1f} << 1;
    // 7 px give one step, 6 px more give the next, and the last pixel gives none. That last tick
    // leaves Q alone and is not reported, hence two reports for three ticks.
    QTest::newRow("each tick from the last step") << 1.0f << QList<int>{7, 13, 14} << QList<float>{1.1f, 1.2f, 1.2f} << 2;
    // 50 px are ten steps, or 1.0 in Q. From 14.9 that would be 15.9 and from 0.5 it would be
    // -0.5, so Q stops at 15 and at 0.3.
    QTest::newRow("stops at 15") << 14.9f << QList<int>{50} << QList<float>{15.0f} << 1;
    QTest::newRow("stops at 0.3") << 0.5f << QList<int>{-50} << QList<float>{0.3f} << 1;
}

void tst_DPeqDrawView::rightDragStepsQ()
{
    QFETCH(float, startQ);
    QFETCH(QList<int>, moves);
    QFETCH(QList<float>, qs);
    QFETCH(int, reports);

    auto v = parametricGraph();
    QVERIFY(v);
    v->setBandValue(7, 0, startQ, 1000, 0, 0, 0);
    const QPoint at = centreOf(v->bandPointRect(7));
    QSignalSpy gqf(v.get(), &DPeqDrawView::sigGQF);
    press(*v, Qt::RightButton, at);
    for (int i = 0; i < moves.size(); ++i) {
        // The 3 px of vertical movement must have no effect; gain and frequency are compared at
        // the end.
        moveAndTick(*v, at + QPoint(moves.at(i), 3));
        QVERIFY2(std::abs(bandOf(*v, 7).q - qs.at(i)) < 1e-5, qPrintable(QString::number(double(bandOf(*v, 7).q))));
    }
    // Released where the pointer is: a release elsewhere arrives with a move.
    release(*v, Qt::RightButton, at + QPoint(moves.last(), 3));
    // The extra one is the report sent by the press, which a right press gives as well.
    QCOMPARE(gqf.count(), 1 + reports);
    QCOMPARE(bandOf(*v, 7).freq, 1000u);
    QCOMPARE(bandOf(*v, 7).gain, 0.0f);
}

void tst_DPeqDrawView::qTableScalesSteps()
{
    auto v = parametricGraph();
    QVERIFY(v);
    // Each entry pairs an upper Q with the step used up to it: 0.1 up to 2 and 1.0 up to 15. The
    // same 10 px, two steps, therefore take Q from 1.0 to 1.2 but from 3.0 to 5.0.
    v->addQStep(2.0f, 0.1f);
    v->addQStep(15.0f, 1.0f);
    for (float start : {1.0f, 3.0f}) {
        v->setBandValue(7, 0, start, 1000, 0, 0, 0);
        const QPoint at = centreOf(v->bandPointRect(7));
        press(*v, Qt::RightButton, at);
        moveAndTick(*v, at + QPoint(10, 0));
        release(*v, Qt::RightButton, at + QPoint(10, 0));
        QCOMPARE(bandOf(*v, 7).q, start < 2 ? start + 0.2f : start + 2.0f);
    }
    // Without a table the step is 0.1 again. The band still holds the 5.0 from the last round of
    // the loop, so two steps give 5.2.
    v->clearQSteps();
    const QPoint at = centreOf(v->bandPointRect(7));
    press(*v, Qt::RightButton, at);
    moveAndTick(*v, at + QPoint(10, 0));
    release(*v, Qt::RightButton, at + QPoint(10, 0));
    QCOMPARE(bandOf(*v, 7).q, 5.2f);
}

void tst_DPeqDrawView::handleDragFollowsFrequencyOnly()
{
    auto v = parametricGraph();
    QVERIFY(v);
    QSignalSpy lcut(v.get(), &DPeqDrawView::sigLcut);
    QSignalSpy hcut(v.get(), &DPeqDrawView::sigHcut);
    QSignalSpy gqf(v.get(), &DPeqDrawView::sigGQF);

    const QPointF centre = v->lcutHandleRect().center();
    press(*v, Qt::LeftButton, centre.toPoint());
    // The 80 px downwards must be ignored: the handle's height is compared below, and only the 50
    // px to the right count.
    moveAndTick(*v, centre.toPoint() + QPoint(50, 80));
    release(*v, Qt::LeftButton, centre.toPoint() + QPoint(50, 80));
    QCOMPARE(lcut.count(), 1);
    const uint f = lcut.at(0).at(0).toUInt();
    QCOMPARE(v->curve(0)->lowCut.freq, f);
    // The handle's exact centre plus 50 px is the target, since the drag keeps the offset left by
    // rounding the press to whole pixels. The frequency is then truncated to whole Hz.
    QCOMPARE(f, uint(v->mapping().freq.frequencyAt(centre.x() + 50)));
    QCOMPARE(v->lcutHandleRect().center().y(), centre.y());

    // Beyond its range it stops at the end.
    const QPoint high = centreOf(v->hcutHandleRect());
    press(*v, Qt::LeftButton, high);
    moveAndTick(*v, high + QPoint(50, 0));
    release(*v, Qt::LeftButton, high + QPoint(50, 0));
    QCOMPARE(hcut.count(), 1);
    QCOMPARE(hcut.at(0).at(0).toUInt(), 20000u);

    // The right button leaves a handle alone.
    const QPoint end = centreOf(v->hcutHandleRect());
    press(*v, Qt::RightButton, end);
    moveAndTick(*v, end + QPoint(-60, 0));
    release(*v, Qt::RightButton, end + QPoint(-60, 0));
    QCOMPARE(hcut.count(), 1);
    QCOMPARE(v->curve(0)->highCut.freq, 20000u);
    QCOMPARE(gqf.count(), 0);
}

void tst_DPeqDrawView::releaseStillAppliesLastMove()
{
    auto v = parametricGraph();
    QVERIFY(v);
    QSignalSpy gqf(v.get(), &DPeqDrawView::sigGQF);
    const QPoint at = centreOf(v->bandPointRect(7));
    press(*v, Qt::LeftButton, at);
    // The plain move is used here instead of moveAndTick(), which would wait for the tick and so
    // never let the release come first.
    QTest::mouseMove(v->windowHandle(), at + QPoint(20, 0));
    release(*v, Qt::LeftButton, at + QPoint(20, 0));
    // Waits for the tick that was still pending at the release. The short wait further down then
    // shows that it ran once and that no second one follows.
    QTRY_COMPARE(gqf.count(), 2);
    QVERIFY(bandOf(*v, 7).freq > 1000u);
    QTest::qWait(30);
    QCOMPARE(gqf.count(), 2);
}

void tst_DPeqDrawView::dragFromEmptySpaceChangesNothing()
{
    auto v = parametricGraph();
    QVERIFY(v);
    // A band and then a handle stay selected after a press on empty space;
    // dragging from there moves neither and reports nothing.
    for (const QRectF &item : {v->bandPointRect(7), v->lcutHandleRect()}) {
        // Selects the item first. The press on empty space that follows keeps this selection, so
        // the drag has something it could move by mistake.
        press(*v, Qt::LeftButton, centreOf(item));
        release(*v, Qt::LeftButton, centreOf(item));
        const QPoint empty(400, 260);
        press(*v, Qt::LeftButton, empty);
        // The spies are created after the press, because pressing empty space with a band selected
        // reports that band again. From here on the count should stay 0.
        QSignalSpy gqf(v.get(), &DPeqDrawView::sigGQF);
        QSignalSpy lcut(v.get(), &DPeqDrawView::sigLcut);
        moveAndTick(*v, empty + QPoint(60, -40));
        release(*v, Qt::LeftButton, empty + QPoint(60, -40));
        QCOMPARE(gqf.count(), 0);
        QCOMPARE(lcut.count(), 0);
    }
    QCOMPARE(bandOf(*v, 7).freq, 1000u);
    QCOMPARE(v->curve(0)->lowCut.freq, 25u);
}

void tst_DPeqDrawView::degenerateInputsStayFinite()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto v = parametricGraph();
    QVERIFY(v);
    // Q of zero, below zero and NaN, then gains of NaN and both infinities, the last together with
    // a frequency of 0. Each can lead to a division by zero or a logarithm of 0 on the way to a
    // position.
    v->setBandValue(0, 3, 0.0f, 100, 0, 0, 0);
    v->setBandValue(1, -3, -1.0f, 200, 1, 0, 0);
    v->setBandValue(2, 6, nan, 300, 6, 0, 0);
    v->setBandValue(3, nan, 1.0f, 400, 0, 0, 0);
    v->setBandValue(4, inf, 1.0f, 500, 0, 0, 0);
    v->setBandValue(5, -inf, 1.0f, 0, 0, 0, 0);
    QVERIFY(allFinite(*v));
    QCOMPARE(bandOf(*v, 3).gain, 0.0f);

    // A Q drag from a degenerate Q lands in the Q range.
    const QPoint at = centreOf(v->bandPointRect(2));
    press(*v, Qt::RightButton, at);
    moveAndTick(*v, at + QPoint(10, 0));
    release(*v, Qt::RightButton, at + QPoint(10, 0));
    QVERIFY(bandOf(*v, 2).q >= 0.3f);

    // Empty axes and phase window.
    v->setPhaseRange(0, 0);
    v->setPhaseMode(true);
    v->setDbRange(0, 0);
    v->setFreqRange(1000, 1000);
    QVERIFY(allFinite(*v));
    // An axis that starts at 0 Hz has no logarithm at its lower end, and the low cut is put at the
    // same frequency.
    v->setFreqRange(24000, 0);
    v->setLcut(0, 2, 48, 0, 0);
    QVERIFY(allFinite(*v));
    const QPoint p = centreOf(v->bandPointRect(7));
    press(*v, Qt::LeftButton, p);
    moveAndTick(*v, p + QPoint(15, -15));
    release(*v, Qt::LeftButton, p + QPoint(15, -15));
    QVERIFY(allFinite(*v));
    // The margins need 80 px across and 25 px down, more than the 30 by 20 px given, so the plot
    // has no positive size left.
    v->resize(30, 20); // margins larger than the widget
    QVERIFY(allFinite(*v));
}

void tst_DPeqDrawView::outOfRangeIndexesAreIgnored()
{
    auto v = parametricGraph();
    QVERIFY(v);
    // A full copy of the curve, since the pointer from curve() would show later changes too.
    const CurveData before = *v->curve(0);
    v->setBandValue(15, 9, 9, 9, 0, 0, 0); // past the count
    v->setBandValue(-1, 9, 9, 9, 0, 0, 0);
    v->setBandValue(31, 9, 9, 9, 0, 0, 0);
    v->setBandColor(31, Qt::blue);
    v->setBandColor(-1, Qt::blue);
    v->setBandGainEditable(0, 31);
    v->setGainLimit(1, -1, 40);
    QCOMPARE(v->curve(0)->band[15].gain, before.band[15].gain);
    QCOMPARE(v->gainLimitMax(0), 20.0f);
    QVERIFY(v->bandPointRect(31).isNull());
    QVERIFY(v->bandPointRect(-5).isNull());

    // A selection past the count neither draws nor drags.
    v->setSelectPoint(20);
    QSignalSpy gqf(v.get(), &DPeqDrawView::sigGQF);
    press(*v, Qt::LeftButton, QPoint(400, 260));
    moveAndTick(*v, QPoint(420, 240));
    release(*v, Qt::LeftButton, QPoint(420, 240));
    QCOMPARE(gqf.count(), 0);

    // A band count past 31 counts as 31.
    v->setBandNum(200, 0);
    QCOMPARE(int(v->curve(0)->bandNum), 31);
    // Index 30 is the last one after the count has been limited to 31, and it gets a point like
    // the others.
    v->setBandValue(30, 1, 1, 1000, 0, 0, 0);
    QVERIFY(!v->bandPointRect(30).isNull());
}

void tst_DPeqDrawView::sliderMappings()
{
    auto v = parametricGraph();
    QCOMPARE(v->freqAtBandPosition(0, 100), 20.0f);
    QCOMPARE(v->freqAtBandPosition(100, 100), 20000.0f);
    // Positions are logarithmic, so halfway is the geometric mean: sqrt(20 * 20000) = 632.46 Hz,
    // not the arithmetic middle near 10010.
    QVERIFY(std::abs(v->freqAtBandPosition(50, 100) - 632.46f) < 0.5f);
    // 20 Hz .. 20 kHz is three decades: 1000 Hz lies log10(50) of them up.
    QVERIFY(std::abs(v->bandPositionOf(7, 300, 0) - float(100 * std::log10(50.0))) < 0.01f);
    QCOMPARE(v->setLcutAtPosition(100, 300, 0), 199u); // 200 Hz, a hair under by the base 2.71828
    // Moving the cut by position must leave its family and slope as parametricGraph() set them.
    QCOMPARE(v->curve(0)->lowCut.family, quint8(1));
    QCOMPARE(v->curve(0)->lowCut.slope, quint8(24));
    // The stored 199 Hz maps back to about 99.8 rather than 100, which the tolerance of 0.5 allows
    // for.
    QVERIFY(std::abs(v->lcutPositionOf(300, 0) - 100.0f) < 0.5f);
    QCOMPARE(v->setHcutAtPosition(300, 300, 0), 20000u);
    QCOMPARE(v->hcutPositionOf(300, 0), 300.0f);
    // A missing curve gives 0 and creates nothing.
    QCOMPARE(v->setLcutAtPosition(10, 100, 5), 0u);
    QCOMPARE(v->lcutPositionOf(100, 5), 0.0f);
    QCOMPARE(v->bandPositionOf(0, 100, 5), 0.0f);
    QVERIFY(!v->curve(5));
}

void tst_DPeqDrawView::autoUpdateDefersDrawing()
{
    auto v = parametricGraph();
    QSignalSpy sized(v.get(), &DPeqDrawView::sigSizeChange);
    // A pixmap's cache key changes when its contents do, so equal keys mean that nothing was drawn
    // in between.
    const qint64 shown = v->displayedImage().cacheKey();
    v->setAutoUpdate(false);
    v->setBandValue(7, 9, 1, 1000, 0, 0, 0);
    v->setBypass(true, 0);
    QCOMPARE(v->displayedImage().cacheKey(), shown);
    // The rectangle still gives the old place at 0 dB, although 9 dB has been stored. What can be
    // picked thus matches the picture on screen until updates are switched on again.
    QCOMPARE(v->bandPointRect(7).center(), v->mapping().point(1000, 0));
    v->setAutoUpdate(true);
    QVERIFY(v->displayedImage().cacheKey() != shown);
    QCOMPARE(v->bandPointRect(7).center(), v->mapping().point(1000, 9));
    // Redrawing does not announce a size; the resize that follows does, once.
    QCOMPARE(sized.count(), 0);
    v->resize(700, 250);
    QCOMPARE(sized.count(), 1);
    // 700 less two margins of 40 is 620, and 250 less 5 and 20 is 225.
    QCOMPARE(v->mapping().plot, QRect(40, 5, 620, 225));
    // Drawn when read, before any paint: at the new size, with the new data.
    QCOMPARE(v->displayedImage().size(), QSize(2 * 700, 2 * 250));
    QCOMPARE(v->bandPointRect(7).center(), v->mapping().point(1000, 9));
    v->setBandValue(7, -6, 1, 2000, 0, 0, 0);
    QCOMPARE(v->bandPointRect(7).center(), v->mapping().point(2000, -6));
}

void tst_DPeqDrawView::bypassTextAndPlainMode()
{
    auto v = parametricGraph();
    // With each band at 0 dB the summed line is flat here, so it cannot dip into the rectangle in
    // which the green pixels of the text are counted.
    for (int i = 0; i < Bands; ++i)
        v->setBandValue(i, 0, 1, uint(Freqs[i]), 0, 0, 0);
    v->setSelectPoint(255);
    // The text is 12 dB (50 px) tall in the middle of the plot; the flat
    // summed line runs 37 px above the middle.
    const QRect middle(300, 130, 200, 25);
    const QColor green(0, 255, 0);
    QCOMPARE(countColour(v->displayedImage().toImage(), middle, green), 0);
    v->setBypass(true, 0);
    QVERIFY(countColour(v->displayedImage().toImage(), middle, green) > 50);
    v->setBypassTextShow(false);
    QCOMPARE(countColour(v->displayedImage().toImage(), middle, green), 0);

    // Plain mode: no grid lines, points or handles.
    // Above the summed area, whose fill darkens what lies below the curve.
    const QRect gridLine(int(v->mapping().freq.x(100)) - 1, 50, 3, 1);
    QVERIFY(countColour(v->displayedImage().toImage(), gridLine, Qt::white) > 0);
    v->setPlainMode(true);
    QCOMPARE(countColour(v->displayedImage().toImage(), gridLine, Qt::white), 0);
    QVERIFY(v->bandPointRect(0).isNull());
    QVERIFY(v->lcutHandleRect().isNull());
}

void tst_DPeqDrawView::drawsAtDevicePixelRatio()
{
    auto v = parametricGraph();
    QVERIFY(v);
    const QPixmap &image = v->displayedImage();
    QCOMPARE(image.devicePixelRatio(), 2.0);
    QCOMPARE(image.size(), QSize(2 * Width, 2 * Height));
    // The plot border's top edge fills two whole device rows: white beside
    // black, no blend.
    const QImage pixels = image.toImage();
    int white = 0;
    // The plot starts at logical y = 5, which is device row 10. Three rows on either side are
    // read, seven in all, and exactly two of them must be white. A border off the device grid
    // would give grey rows instead.
    for (int y = 2 * 5 - 3; y <= 2 * 5 + 3; ++y) {
        const QColor c = pixels.pixelColor(2 * 400 + 1, y);
        QVERIFY2(c == Qt::white || c == Qt::black, qPrintable(c.name()));
        white += c == Qt::white ? 1 : 0;
    }
    QCOMPARE(white, 2);
}

void tst_DPeqDrawView::longLinesLookLikeOnePolyline_data()
{
    QTest::addColumn<bool>("phase");
    QTest::newRow("summed line") << false;
    QTest::newRow("phase line") << true;
}

void tst_DPeqDrawView::longLinesLookLikeOnePolyline()
{
    QFETCH(bool, phase);

    // Plain and unfilled, the plot shows the summed line (and the phase line
    // over it) and nothing else; the crossovers leave it at both ends.
    auto v = parametricGraph();
    QVERIFY(v);
    v->setSumCurveFill(false);
    v->setPhaseMode(phase);
    v->setPlainMode(true);
    const QImage shown = v->displayedImage().toImage();

    CurveResponse r;
    // Calculates the same curve from the view's stored data, so any difference found below comes
    // from drawing and not from the filters.
    EqResponse::computeCurve(*v->curve(0), phase, false, r);
    QPolygonF sum;
    QPolygonF phaseLine;
    for (size_t i = 0; i < r.freq.size(); ++i) {
        sum << v->mapping().point(r.freq[i], r.sumDb[i]);
        // The phase is drawn on the dB axis, so degrees are divided by the scale to get a level.
        // At 7.5 degrees per dB, 180 degrees would lie at 24.
        phaseLine << v->mapping().point(r.freq[i], r.phaseDeg[i] / v->phaseDegreesPerDb());
    }
    QImage reference(shown.size(), QImage::Format_ARGB32_Premultiplied);
    reference.setDevicePixelRatio(2);
    reference.fill(Qt::black);
    QPainter painter(&reference);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect plot = v->mapping().plot;
    // Leaves out the row and column of the border at the top and left, so the reference line ends
    // where the plot's inner area does.
    painter.setClipRect(QRect(plot.topLeft() + QPoint(1, 1), plot.bottomRight()));
    if (phase) {
        painter.setPen(QPen(Qt::yellow, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawPolyline(phaseLine);
    }
    // The summed line is painted last, so green covers yellow where the two meet. The order
    // matters because the pictures are compared by colour.
    painter.setPen(QPen(Qt::green, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPolyline(sum);
    painter.end();

    // Inside the border.
    const QRect inside(2 * plot.topLeft() + QPoint(3, 3), 2 * plot.bottomRight() - QPoint(3, 3));
    const StrokeDifference d = strokeDifference(reference, shown, inside);
    // Makes sure there was a line to compare: 2 px thick and 720 px long is 4 by 1440 device
    // pixels, or 5760. The next two checks are relative to this amount, and two blank pictures
    // would otherwise agree.
    QVERIFY(d.lit > 2 * 2 * 2 * plot.width());
    QVERIFY2(d.differing < d.lit / 100, qPrintable(QStringLiteral("%1 of %2").arg(d.differing).arg(d.lit)));
    QVERIFY2(d.total < d.lit * 16, qPrintable(QStringLiteral("%1 over %2").arg(d.total).arg(d.lit)));
}

void tst_DPeqDrawView::mathMembersForwardToTheFilterMath_data()
{
    QTest::addColumn<int>("bandType");
    QTest::addColumn<int>("sectionType");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("slope");
    QTest::addColumn<float>("freq");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("tableIndex");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("j");

    QTest::newRow("peak, Butterworth 24") << 0 << 1 << 2 << 24 << 1000.0f << 6.0f << 1.4f << 0 << 600 << 300;
    QTest::newRow("notch, Linkwitz-Riley 48") << 6 << 15 << 1 << 48 << 5000.0f << -3.0f << 0.7f << 3 << 4800 << 4800;
    QTest::newRow("Butterworth pair from the table") << 1 << 7 << 3 << 30 << 120.0f << 0.0f << 0.5f << 9 << 5000 << 17;
    // Values outside the known types. Here the view's members must fall back in the same way as
    // the functions they call, not merely agree on ordinary input.
    QTest::newRow("undefined band, section and family") << 200 << 17 << 5 << 24 << 800.0f << 2.0f << 2.0f << 0 << 600
                                                         << 0;
}

void tst_DPeqDrawView::mathMembersForwardToTheFilterMath()
{
    QFETCH(int, bandType);
    QFETCH(int, sectionType);
    QFETCH(int, family);
    QFETCH(int, slope);
    QFETCH(float, freq);
    QFETCH(float, gain);
    QFETCH(float, q);
    QFETCH(int, tableIndex);
    QFETCH(int, steps);
    QFETCH(int, j);

    // Compares exactly, without a tolerance: both sides should run the same calculation on the
    // same input, so even a difference in the last digit would mean a separate one.
    auto same = [](const BiquadCoeffs &a, const BiquadCoeffs &b) {
        return a.a0 == b.a0 && a.a1 == b.a1 && a.a2 == b.a2 && a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2;
    };
    auto sameList = [&](const SectionList &a, const SectionList &b) {
        if (a.count != b.count)
            return false;
        // Entries at or past count are not compared, since they are not part of the list.
        for (int i = 0; i < a.count; ++i) {
            if (!same(a.section[size_t(i)], b.section[size_t(i)]))
                return false;
        }
        return true;
    };

    QCOMPARE(DPeqDrawView::sectionTypeOf(quint8(bandType)), Biquad::sectionTypeOf(quint8(bandType)));
    const auto type = FilterType::SectionType(sectionType);
    BiquadCoeffs expected; // an undefined type designs nothing: unity
    const bool designed = Biquad::designSection(type, freq, gain, q, quint8(tableIndex), expected);
    const BiquadCoeffs k = DPeqDrawView::designSection(type, freq, gain, q, quint8(tableIndex));
    QVERIFY(same(k, expected));
    // Section types up to 16 are designed; 17, in the last row, must be refused.
    QCOMPARE(designed, sectionType <= 16);

    QVERIFY(sameList(DPeqDrawView::highCutSections(quint8(family), quint8(slope), freq),
                     Crossover::highCutSections(quint8(family), quint8(slope), freq)));
    QVERIFY(sameList(DPeqDrawView::lowCutSections(quint8(family), quint8(slope), freq),
                     Crossover::lowCutSections(quint8(family), quint8(slope), freq)));
    QCOMPARE(DPeqDrawView::highCutSections(quint8(family), quint8(slope), freq).isEmpty(), family > 3);

    // Evaluated at half the design frequency, using the coefficients already shown to be equal.
    const std::complex<double> h = DPeqDrawView::sectionResponse(k, freq / 2);
    QCOMPARE(h, Biquad::sectionResponse(k, freq / 2));
    QCOMPARE(DPeqDrawView::magnitudeDb(h.real(), h.imag()), Biquad::magnitudeDb(h.real(), h.imag()));
    QCOMPARE(DPeqDrawView::gridFrequency(steps, j), LogGrid::gridFrequency(steps, j));
}

void tst_DPeqDrawView::dragRedrawsInPlace_data()
{
    QTest::addColumn<bool>("dynamic");
    QTest::addColumn<int>("band");
    QTest::addColumn<QPoint>("move");
    QTest::newRow("parametric, band 7 up and right") << false << 7 << QPoint(30, -25);
    QTest::newRow("parametric, band 2 down") << false << 2 << QPoint(0, 40);
    // Band curves in one colour and live gains below them.
    QTest::newRow("dynamic, band 2 down and left") << true << 2 << QPoint(-20, 30);
    QTest::newRow("dynamic, band 4 up") << true << 4 << QPoint(0, -15);
}

// A drag step draws into the pictures it already has, and shows what a
// graph drawn afresh with the same values shows.
void tst_DPeqDrawView::dragRedrawsInPlace()
{
    QFETCH(bool, dynamic);
    QFETCH(int, band);
    QFETCH(QPoint, move);

    const float live[5] = {-2, -5, -1, -4, -3};
    // Builds the same graph twice, once to be dragged and once to be given the final values. Both
    // must come from this one function, or the pictures would differ for reasons unrelated to the
    // drag.
    auto setUp = [&] {
        auto v = parametricGraph();
        if (v && dynamic) {
            v->setAutoUpdate(false);
            v->setBandNum(5, 0);
            v->setCutShow(false);
            v->setBandCurveShow(true);
            v->setDynCurveShow(true);
            for (int i = 0; i < 5; ++i)
                v->setBandValue(i, -3.0f * float(i + 1), 2.0f, uint(Freqs[3 * i + 1]), 0, 0, 0);
            v->setAutoUpdate(true);
            v->setDEQ_Gain(5, live);
        }
        return v;
    };
    auto dragged = setUp();
    QVERIFY(dragged);
    const QPoint grab = centreOf(dragged->bandPointRect(band));
    press(*dragged, Qt::LeftButton, grab);
    // Held as a reference on purpose. A QPixmap shares its data between copies, so a copy kept
    // here would make the next drawing detach into new data, and the serial number compared below
    // would change.
    const QPixmap &first = dragged->displayedImage();
    // The serial number of the picture, without its count of changes.
    const qint64 picture = first.cacheKey() >> 32;
    qint64 lastKey = first.cacheKey();
    for (int step = 1; step <= 4; ++step) {
        // Divides the way into four ticks; the last lands on the full move. For (0, 40) the
        // offsets are 10, 20, 30 and 40 px from the grab point.
        moveAndTick(*dragged, grab + move * step / 4);
        const QPixmap &shown = dragged->displayedImage();
        QVERIFY(shown.cacheKey() != lastKey);
        QCOMPARE(shown.cacheKey() >> 32, picture);
        lastKey = shown.cacheKey();
    }
    const EqBand moved = bandOf(*dragged, band);
    // The parametric rows start at 0 dB, so a gain that is still 0 after a vertical move would
    // mean that the drag did nothing and the comparison below would be worthless.
    QVERIFY(moved.gain != 0.0f || move.y() == 0);

    auto afresh = setUp();
    QVERIFY(afresh);
    afresh->setBandValue(band, moved.gain, moved.q, moved.freq, moved.type, moved.bypass, 0);
    // The press selected the dragged band, so the fresh view needs the same selection to look
    // alike.
    afresh->setSelectPoint(quint8(band));
    const QImage expected = afresh->displayedImage().toImage();
    const QImage shown = dragged->displayedImage().toImage();
    QCOMPARE(shown.size(), expected.size());
    // The dragged band's curve is drawn over the others rather than between
    // them; in one colour that changes no pixel by more than a few levels.
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            // The largest difference of the three channels counts, and up to 8 levels are
            // tolerated. At 1600 by 600 device pixels, at most 960 may differ by more.
            differing += d > 8 ? 1 : 0;
        }
    }
    QVERIFY2(differing <= shown.width() * shown.height() / 1000, qPrintable(QString::number(differing)));
    release(*dragged, Qt::LeftButton, grab + move);
}

// The band fill depends on whether the dynamic curves show: switching them
// redraws the bands as a graph set up that way draws them.
void tst_DPeqDrawView::dynamicCurvesSwitchRedrawsTheBands()
{
    auto setUp = [](bool dynamic) {
        auto v = parametricGraph();
        if (!v)
            return v;
        v->setAutoUpdate(false);
        v->setBandCurveShow(true);
        v->setBandCurveFill(true);
        v->setDynCurveShow(dynamic);
        // A boost of 9 dB gives band 2 a clear area between its curve and the 0 dB line, so a
        // change in the fill is visible.
        v->setBandValue(2, 9.0f, 2.0f, 500, 0, 0, 0);
        v->setAutoUpdate(true);
        return v;
    };
    auto switched = setUp(false);
    QVERIFY(switched);
    const QImage before = switched->displayedImage().toImage();
    switched->setDynCurveShow(true);
    const QImage after = switched->displayedImage().toImage();
    auto afresh = setUp(true);
    QVERIFY(afresh);
    // Shows that the switch changed the picture at all. The comparison after it is exact, unlike
    // the one for drags, because the bands are drawn in the same order in both views.
    QVERIFY(after != before);
    QCOMPARE(after, afresh->displayedImage().toImage());
}

int main(int argc, char *argv[])
{
    // Qt reads this variable while the application object is being constructed, so it has to be
    // set before the next line. The tests that count device pixels expect a ratio of exactly 2.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_DPeqDrawView test;
    // The result is the number of failed tests, so the process exits with 0 when all have passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dpeqdrawview.moc"
