#include "comp_view.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QColor kOrange(243, 157, 119);
const QColor kPurple(199, 144, 185);
const QColor kGreen(49, 181, 115);

// The page's start values, on a plot of 2 pixels per dB (231 x 229).
std::unique_ptr<COMP_VIEW> pageView()
{
    auto view = std::make_unique<COMP_VIEW>();
    view->setParameters(-50, 0, 127, 0, 0);
    view->resize(231, 229);
    view->show();
    return view;
}

QColor pixelAt(COMP_VIEW &view, QPointF logical)
{
    const QImage image = view.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(logical.x() * ratio), int(logical.y() * ratio));
}

} // namespace

// The compressor curve widget as the page drives it: parameters before and
// after the first resize, colours, handles, and what counts as a click.
// Runs at a device pixel ratio of 2 (see main).
class tst_COMP_VIEW : public QObject
{
    Q_OBJECT

private slots:
    void settersBeforeTheFirstResizeDrawNothing();
    void handlesAreDrawnWhereTheGeometryPutsThem();
    void activeFlagPicksTheColour();
    void gridIsSharpAtTwiceThePixels();
    void click_data();
    void click();
};

void tst_COMP_VIEW::settersBeforeTheFirstResizeDrawNothing()
{
    COMP_VIEW view;
    view.setParameters(-50, 0, 127, 0, 0);
    view.setLevel(-10);
    view.setRatio(50);
    view.setKnee(20);
    view.setThreshold(5);
    QVERIFY(view.geometry().curve.isEmpty());
    QCOMPARE(view.level(), -10);
    QCOMPARE(view.knee(), 20);

    // The first resize draws with the stored values.
    view.resize(231, 229);
    view.show();
    QCOMPARE(view.geometry().Kp, QPointF(162, 61));
    QVERIFY(view.geometry().P1p);
    QVERIFY(!view.geometry().band.isEmpty());
}

void tst_COMP_VIEW::handlesAreDrawnWhereTheGeometryPutsThem()
{
    auto view = pageView();
    view->setLevel(-10);
    view->setRatio(50);
    view->setThreshold(5);
    const CompCurve::Geometry &g = view->geometry();
    QCOMPARE(g.Kp, QPointF(162, 61));
    QCOMPARE(pixelAt(*view, g.orangeHandle), kOrange);
    QCOMPARE(pixelAt(*view, *g.purpleHandle), kPurple);
    QCOMPARE(pixelAt(*view, *g.greenHandle), kGreen);
    // The handle's white rim, 6.5 pixels out from its centre.
    QCOMPARE(pixelAt(*view, g.orangeHandle + QPointF(0, 6.5)), QColor(Qt::white));

    // Each setter redraws at once: the knee handle follows the level.
    view->setLevel(-30);
    QCOMPARE(view->geometry().Kp, QPointF(122, 101));
    QCOMPARE(pixelAt(*view, QPointF(122, 101)), kOrange);
    QVERIFY(pixelAt(*view, QPointF(162, 61)) != kOrange);
}

void tst_COMP_VIEW::activeFlagPicksTheColour()
{
    auto view = pageView();
    view->setLevel(-10);
    // On the curve's lower straight part, half way from the foot to the knee.
    const QPointF onCurve(92, 141);
    QCOMPARE(view->curveColour(), QColor(170, 89, 0));
    QCOMPARE(pixelAt(*view, onCurve), QColor(170, 89, 0));
    view->setParameters(-10, 0, 0, 0, 0);
    QCOMPARE(view->curveColour(), QColor(125, 125, 125));
    QCOMPARE(pixelAt(*view, onCurve), QColor(125, 125, 125));
}

void tst_COMP_VIEW::gridIsSharpAtTwiceThePixels()
{
    auto view = pageView();
    const QImage image = view->grab().toImage();
    QCOMPARE(image.size(), QSize(462, 458));
    // The -40 dB grid line (y 131, 2 pixels wide) fills whole device rows
    // 260..263 and leaves the rows beside it black.
    const QColor grid(0, 117, 32);
    for (int y = 260; y <= 263; ++y)
        QCOMPARE(image.pixelColor(100, y), grid);
    QCOMPARE(image.pixelColor(100, 259), QColor(Qt::black));
    QCOMPARE(image.pixelColor(100, 264), QColor(Qt::black));
}

void tst_COMP_VIEW::click_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("clicked");

    // Pressed at (50, 50).
    QTest::newRow("same place") << QPoint(50, 50) << true;
    QTest::newRow("10 to the lower right") << QPoint(60, 60) << true;
    QTest::newRow("11 to the right") << QPoint(61, 50) << false;
    QTest::newRow("9 to the upper left") << QPoint(41, 41) << true;
    QTest::newRow("10 to the upper left") << QPoint(40, 40) << false;
    QTest::newRow("10 down, 11 right") << QPoint(61, 60) << false;
}

void tst_COMP_VIEW::click()
{
    QFETCH(QPoint, release);
    QFETCH(bool, clicked);

    auto view = pageView();
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QSignalSpy spy(view.get(), &COMP_VIEW::clicked);
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, release);
    QCOMPARE(spy.count(), clicked ? 1 : 0);
    // Any button counts.
    QTest::mousePress(view.get(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseRelease(view.get(), Qt::RightButton, Qt::NoModifier, release);
    QCOMPARE(spy.count(), clicked ? 2 : 0);
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_COMP_VIEW test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_comp_view.moc"
