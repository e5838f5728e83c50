/*
 * Runs one hit-test function against a fixed plot and checks which band or cut handle a mouse
 * press selects and whether the drag may then change gain, frequency or both. Each row of
 * pick_data() gives a select style, the previous selection, a press point and the expected result.
 * pick() builds the scene afresh for each row, so no state passes from one row to the next.
 */
#include "curvepicking.h"

#include <QTest>

using CurvePicking::HighCut;
using CurvePicking::LowCut;
using CurvePicking::Nothing;

class tst_CurvePicking : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first and then calls pick() once for each row it adds.
    void pick_data();
    void pick();
};

namespace {

// The square is centred on the point and 20 wide: around(100, 100) spans 90 to 110 both ways.
QRectF around(qreal x, qreal y)
{
    return QRectF(x - 10, y - 10, 20, 20);
}

// An 800 x 300 plot with bands 0..4 in use: band 1 overlaps band 0 and the
// low-cut handle overlaps band 3; band 6 has a stale rectangle past the count.
CurvePicking::Scene scene(int style)
{
    CurvePicking::Scene s;
    s.widgetSize = QSize(800, 300);
    s.bandCount = 5;
    s.pointRects[0] = around(100, 100);
    // Bands 0 and 1 share x 100 to 110, so a press at x 105 is in both and one at x 92 is in band
    // 0 alone.
    s.pointRects[1] = around(110, 100);
    s.pointRects[2] = around(300, 150);
    // Band 4 counts as in use but gets no rectangle here.
    s.pointRects[3] = around(500, 120);
    s.pointRects[6] = around(700, 200);
    s.lowCutRect = around(505, 120);
    s.highCutRect = around(600, 120);
    s.selectStyle = std::uint8_t(style);
    return s;
}

} // namespace

void tst_CurvePicking::pick_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("previous");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("gainDrag");
    QTest::addColumn<bool>("freqDrag");

    // Select style 1: the points and handles.
    QTest::newRow("a band point") << 1 << int(Nothing) << QPoint(300, 150) << 2 << true << true;
    QTest::newRow("the higher of two overlapping bands") << 1 << int(Nothing) << QPoint(105, 100) << 1 << true << true;
    QTest::newRow("the lower band where only it lies") << 1 << int(Nothing) << QPoint(92, 100) << 0 << true << true;
    // The handle spans x 495 to 515 and band 3 spans 490 to 510, so x 498 is in both and the
    // handle has to win.
    QTest::newRow("a handle over a band") << 1 << 2 << QPoint(498, 120) << int(LowCut) << false << true;
    QTest::newRow("the high-cut handle") << 1 << int(Nothing) << QPoint(600, 125) << int(HighCut) << false << true;
    QTest::newRow("a band past the count") << 1 << int(Nothing) << QPoint(700, 200) << int(Nothing) << false << false;
    QTest::newRow("nothing, nothing selected") << 1 << int(Nothing) << QPoint(400, 250) << int(Nothing) << false
                                               << false;
    QTest::newRow("nothing keeps the selection, drags nothing") << 1 << 3 << QPoint(400, 250) << 3 << false << false;
    QTest::newRow("nothing keeps a handle, drags nothing") << 1 << int(LowCut) << QPoint(400, 250) << int(LowCut)
                                                           << false << false;

    // Select style 0, 800 x 300: strips s = 300 / 10 - 1 = 29 wide, from the
    // centre - 25 to the centre + 4. Band 2 is centred at (300, 150).
    QTest::newRow("strips: where they cross") << 0 << 2 << QPoint(290, 140) << 2 << true << true;
    // Band 2's strips cover x 275 to 304 and y 125 to 154; y 20 is outside the horizontal one,
    // which leaves frequency alone.
    QTest::newRow("strips: vertical, frequency only") << 0 << 2 << QPoint(280, 20) << 2 << false << true;
    QTest::newRow("strips: vertical, both ends") << 0 << 2 << QPoint(304, 290) << 2 << false << true;
    QTest::newRow("strips: horizontal, gain only") << 0 << 2 << QPoint(700, 126) << 2 << true << false;
    // x 305 is one past the vertical strip. Unlike style 1, a miss here clears the selection.
    QTest::newRow("strips: beside both drops the selection") << 0 << 2 << QPoint(305, 200) << int(Nothing) << false
                                                             << false;
    // The press is band 0's centre but also lies on band 1's left edge, which counts as inside, so
    // the higher band is picked.
    QTest::newRow("strips: a point still wins") << 0 << 2 << QPoint(100, 100) << 1 << true << true;
    QTest::newRow("strips: of a handle") << 0 << int(HighCut) << QPoint(590, 250) << int(HighCut) << false << true;
    // The drag flags do not imply a selection: both are expected here while selected stays
    // Nothing.
    QTest::newRow("strips: at the corner with no selection") << 0 << int(Nothing) << QPoint(10, 20) << int(Nothing)
                                                             << true << true;
    QTest::newRow("strips: a band past the count counts as none") << 0 << 6 << QPoint(700, 200) << int(Nothing)
                                                                  << false << false;
}

void tst_CurvePicking::pick()
{
    QFETCH(int, style);
    QFETCH(int, previous);
    QFETCH(QPoint, press);
    QFETCH(int, selected);
    QFETCH(bool, gainDrag);
    QFETCH(bool, freqDrag);

    // The rows hold plain ints so that band indexes and named values share a column; the previous
    // selection is narrowed only here.
    const CurvePicking::Pick pick = CurvePicking::pick(scene(style), std::uint8_t(previous), press);
    QCOMPARE(int(pick.selected), selected);
    QCOMPARE(pick.gainDrag, gainDrag);
    QCOMPARE(pick.freqDrag, freqDrag);
}

QTEST_GUILESS_MAIN(tst_CurvePicking)

#include "tst_curvepicking.moc"
