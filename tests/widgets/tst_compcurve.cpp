#include "compcurve.h"

#include <QTest>

#include <optional>

using Point = std::optional<QPointF>;
Q_DECLARE_METATYPE(Point)

namespace {

// 231 x 229 pixels give 2 pixels per dB both ways: the plot runs from
// (22, 11) to (222, 211), input -80 dB at x 22, output +20 dB at y 11.
const QSizeF kSize(231, 229);
const Point none = std::nullopt;

Point at(double x, double y)
{
    return QPointF(x, y);
}

QString show(const Point &p)
{
    return p ? QStringLiteral("(%1, %2)").arg(p->x()).arg(p->y()) : QStringLiteral("none");
}

bool near(const Point &a, const Point &b)
{
    if (!a || !b)
        return !a && !b;
    return qAbs(a->x() - b->x()) < 1e-3 && qAbs(a->y() - b->y()) < 1e-3;
}

} // namespace

#define COMPARE_POINT(actual, expected)                                                                              \
    QVERIFY2(near(actual, expected), qPrintable(QStringLiteral(#actual " is %1, expected %2")                       \
                                                    .arg(show(actual), show(expected))))

// The compressor curve's points, crossings and handles for the settings the
// page can give it, with the corners the widget must survive.
class tst_CompCurve : public QObject
{
    Q_OBJECT

private slots:
    void points_data();
    void points();
    void plotAndClips();
};

void tst_CompCurve::points_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("knee");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<Point>("Kp");
    QTest::addColumn<Point>("Ep");
    QTest::addColumn<Point>("P1p");
    QTest::addColumn<Point>("P2p");
    QTest::addColumn<Point>("I1");
    QTest::addColumn<Point>("I2");
    QTest::addColumn<Point>("I3");
    QTest::addColumn<Point>("green");
    QTest::addColumn<Point>("purple");
    QTest::addColumn<Point>("curveEnd");
    QTest::addColumn<bool>("band");

    // level -10 dB: K = (162, 71); ratio 50: E = (222, 41).
    QTest::newRow("hard knee, no shift")
        << -10 << 50 << 0 << 0 << at(162, 71) << at(222, 41) << none << none << at(222, 11) << none << at(222, 11)
        << at(222, 11) << at(222, 41) << at(222, 41) << false;
    // A positive shift meets the top edge left of the right one.
    QTest::newRow("shifted up 5 dB")
        << -10 << 50 << 0 << 5 << at(162, 61) << at(222, 31) << none << none << at(212, 11) << none << at(222, 1)
        << at(212, 11) << at(222, 31) << at(222, 31) << true;
    // A negative one leaves through the right edge.
    QTest::newRow("shifted down 5 dB")
        << -10 << 50 << 0 << -5 << at(162, 81) << at(222, 51) << none << none << at(232, 11) << none << at(222, 21)
        << at(222, 21) << at(222, 51) << at(222, 51) << true;
    QTest::newRow("ratio 0 is one diagonal")
        << -10 << 0 << 0 << 0 << at(162, 71) << at(222, 11) << none << none << at(222, 11) << at(222, 11)
        << at(222, 11) << at(222, 11) << at(222, 11) << at(222, 11) << false;
    QTest::newRow("ratio 100 is flat at the level")
        << -10 << 100 << 0 << 0 << at(162, 71) << at(222, 71) << none << none << at(222, 11) << none << at(222, 11)
        << at(222, 11) << at(222, 71) << at(222, 71) << false;
    // Rounding points 20 pixels from K along F-K and K-E.
    QTest::newRow("medium knee")
        << -10 << 50 << 20 << 0 << at(162, 71) << at(222, 41) << at(147.85786, 85.14214) << at(179.88854, 62.05573)
        << at(222, 11) << none << at(222, 11) << at(222, 11) << at(222, 41) << at(222, 41) << false;
    QTest::newRow("soft knee shifted up")
        << -10 << 50 << 50 << 5 << at(162, 61) << at(222, 31) << at(126.64466, 96.35534) << at(206.72136, 38.63932)
        << at(212, 11) << none << at(222, 1) << at(212, 11) << at(222, 31) << at(222, 31) << true;
    // K and E coincide: no direction for P2', the curve ends at P1'.
    QTest::newRow("level +20 with a knee")
        << 20 << 50 << 20 << 0 << at(222, 11) << at(222, 11) << at(207.85786, 25.14214) << none << at(222, 11)
        << none << at(222, 11) << at(222, 11) << at(222, 11) << at(207.85786, 25.14214) << false;
    // K' above the plot: K'E' never meets the top edge, no purple handle.
    QTest::newRow("level plus threshold above +20 dB")
        << 15 << 50 << 0 << 10 << at(212, 1) << at(222, -4) << none << none << at(202, 11) << none << at(222, -9)
        << at(202, 11) << none << at(222, -4) << true;
    // E' above the plot, K' below: purple where K'E' crosses the top edge.
    QTest::newRow("end above the top edge")
        << 10 << 50 << 0 << 8 << at(202, 15) << at(222, 5) << none << none << at(206, 11) << at(210, 11)
        << at(222, -5) << at(206, 11) << at(210, 11) << at(222, 5) << true;
}

void tst_CompCurve::points()
{
    QFETCH(int, level);
    QFETCH(int, ratio);
    QFETCH(int, knee);
    QFETCH(int, threshold);
    QFETCH(Point, Kp);
    QFETCH(Point, Ep);
    QFETCH(Point, P1p);
    QFETCH(Point, P2p);
    QFETCH(Point, I1);
    QFETCH(Point, I2);
    QFETCH(Point, I3);
    QFETCH(Point, green);
    QFETCH(Point, purple);
    QFETCH(Point, curveEnd);
    QFETCH(bool, band);

    CompCurve::Parameters p;
    p.level = level;
    p.ratio = ratio;
    p.knee = knee;
    p.threshold = threshold;
    const CompCurve::Geometry g = CompCurve::compute(p, kSize);

    const double shift = 2.0 * threshold;
    COMPARE_POINT(Point(g.Kp), Kp);
    COMPARE_POINT(Point(g.Ep), Ep);
    COMPARE_POINT(Point(g.K), at(Kp->x(), Kp->y() + shift));
    COMPARE_POINT(Point(g.E), at(Ep->x(), Ep->y() + shift));
    COMPARE_POINT(Point(g.F), at(22, 211));
    COMPARE_POINT(Point(g.Fp), at(22, 211 - shift));
    COMPARE_POINT(g.P1p, P1p);
    COMPARE_POINT(g.P2p, P2p);
    // The unshifted rounding points sit the same way around K.
    COMPARE_POINT(g.P1, P1p ? at(P1p->x(), P1p->y() + shift) : none);
    COMPARE_POINT(g.P2, P2p ? at(P2p->x(), P2p->y() + shift) : none);
    COMPARE_POINT(g.I1, I1);
    COMPARE_POINT(g.I2, I2);
    COMPARE_POINT(g.I3, I3);
    COMPARE_POINT(g.greenHandle, green);
    COMPARE_POINT(Point(g.orangeHandle), Kp);
    COMPARE_POINT(g.purpleHandle, purple);

    // The stroked curve starts at the shifted foot and ends where its last
    // computable point is; the dashed line runs from K' to the green handle.
    COMPARE_POINT(Point(g.curve.elementAt(0)), at(22, 211 - shift));
    COMPARE_POINT(Point(g.curve.currentPosition()), curveEnd);
    QVERIFY(g.continuation);
    COMPARE_POINT(Point(g.continuation->p1()), Kp);
    COMPARE_POINT(Point(g.continuation->p2()), green);
    QCOMPARE(!g.band.isEmpty(), band);
    if (band) {
        // The band closes back at the unshifted foot.
        COMPARE_POINT(Point(g.band.elementAt(0)), at(22, 211));
        COMPARE_POINT(Point(g.band.currentPosition()), at(22, 211));
    }
}

void tst_CompCurve::plotAndClips()
{
    const CompCurve::Geometry g = CompCurve::compute(CompCurve::Parameters(), kSize);
    QCOMPARE(g.plot.x0, 22.0);
    QCOMPARE(g.plot.y0, 11.0);
    QCOMPARE(g.plot.xR, 222.0);
    QCOMPARE(g.plot.yB, 211.0);
    QCOMPARE(g.plot.xOf(0), 182.0);
    QCOMPARE(g.plot.yOf(-80), 211.0);
    QCOMPARE(g.curveClip, QRect(23, 10, 208, 199));
    // The handles may stand out above the top edge.
    QCOMPARE(g.handleClip, QRect(23, 3, 208, 199));

    // Odd sizes scale each axis on its own.
    const CompCurve::Plot odd = CompCurve::plotFor(QSizeF(331, 129));
    QCOMPARE(odd.perDbX, 3.0);
    QCOMPARE(odd.perDbY, 1.0);
}

QTEST_GUILESS_MAIN(tst_CompCurve)
#include "tst_compcurve.moc"
