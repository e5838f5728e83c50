/*
 * Checks how Level_View stores its value and bounds, how much of the wedge its cover hides, and
 * which pixels come out lit or dark. setValue clamps to the range in force at the call, while a
 * later change of a bound leaves the value alone, so the order of calls decides what is stored.
 * The first two table tests rely on a new view ranging from 0 to 75.
 */
#include "level_view.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>

class tst_Level_View : public QObject
{
    Q_OBJECT

private slots:
    void valueIsKeptInRange_data();
    void valueIsKeptInRange();
    void boundsSwapWhenCrossed_data();
    void boundsSwapWhenCrossed();
    void coverFollowsLevel_data();
    void coverFollowsLevel();
    void paintsWedgeAndCover();
};

void tst_Level_View::valueIsKeptInRange_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("stored");

    QTest::newRow("inside") << 30.0 << 30.0;
    QTest::newRow("top") << 75.0 << 75.0;
    QTest::newRow("above the top") << 80.0 << 75.0;
    QTest::newRow("below the bottom") << -5.0 << 0.0;
}

void tst_Level_View::valueIsKeptInRange()
{
    QFETCH(double, value);
    QFETCH(double, stored);
    Level_View view;
    view.setValue(value);
    QCOMPARE(view.value(), stored);
}

void tst_Level_View::boundsSwapWhenCrossed_data()
{
    QTest::addColumn<bool>("setMax");
    QTest::addColumn<double>("bound");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");

    // -10 lies below the minimum of 0, so the two trade places and the range becomes -10 to 0.
    QTest::newRow("maximum below the minimum") << true << -10.0 << -10.0 << 0.0;
    QTest::newRow("maximum") << true << 50.0 << 0.0 << 50.0;
    QTest::newRow("minimum above the maximum") << false << 100.0 << 75.0 << 100.0;
    QTest::newRow("minimum") << false << -20.0 << -20.0 << 75.0;
}

void tst_Level_View::boundsSwapWhenCrossed()
{
    QFETCH(bool, setMax);
    QFETCH(double, bound);
    QFETCH(double, min);
    QFETCH(double, max);

    Level_View view;
    // Inside the starting range but outside some ranges set next, such as -10 to 0, so clamping by
    // a bound setter would show.
    view.setValue(60);
    if (setMax)
        view.setMaxValue(bound);
    else
        view.setMinValue(bound);
    QCOMPARE(view.minValue(), min);
    QCOMPARE(view.maxValue(), max);
    QCOMPARE(view.value(), 60.0); // not clamped again
}

void tst_Level_View::coverFollowsLevel_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("cover");

    QTest::newRow("at the top: whole wedge") << 0.0 << 75.0 << 75.0 << 0.0;
    QTest::newRow("at the bottom: all covered") << 0.0 << 75.0 << 0.0 << 500.0;
    // 15 of 75 is a fifth, which leaves four fifths of the 500 units covered: 400.
    QTest::newRow("a fifth") << 0.0 << 75.0 << 15.0 << 400.0;
    // The level is 45 of 60 above the minimum, or three quarters, so a quarter of 500 is covered:
    // 125.
    QTest::newRow("negative range") << -60.0 << 0.0 << -15.0 << 125.0;
    // With equal bounds there is no share to compute, and the wedge counts as fully covered.
    QTest::newRow("empty range shows no level") << 10.0 << 10.0 << 10.0 << 500.0;
    // A later bound change leaves the value outside; it shows as the nearer end.
    QTest::newRow("left above the top") << 0.0 << 50.0 << 60.0 << 0.0;
    QTest::newRow("left below the bottom") << 20.0 << 75.0 << 10.0 << 500.0;
}

void tst_Level_View::coverFollowsLevel()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, value);
    QFETCH(double, cover);

    Level_View view;
    // The wide range lets setValue store each row's value unclamped. Narrowing it afterwards,
    // maximum first, never crosses the bounds, so none are swapped.
    view.setMaxValue(1000);
    view.setMinValue(-1000);
    view.setValue(value);
    view.setMaxValue(max);
    view.setMinValue(min);
    QCOMPARE(view.value(), value);
    QCOMPARE(view.coverHeight(), cover);
    QVERIFY(!view.grab().isNull());
}

void tst_Level_View::paintsWedgeAndCover()
{
    // 51 x 270 shows the wedge's 102 x 540 units at half size. The top
    // segment lies between units 5 and 28 and reaches right to unit 96.
    Level_View view;
    view.resize(51, 270);
    view.setValue(75);
    QImage image = view.grab().toImage();
    // Pixel x is (unit - 2) / 2 and pixel y is unit / 2, so unit (40, 15) becomes pixel (19, 7).
    const QPoint topSegment((40 - 2) / 2, 15 / 2);
    // Unit 99 lies beyond the segment's right end at 96, so the plain surrounding colour must show
    // there.
    const QPoint maskedRight((99 - 2) / 2, 15 / 2);
    const QColor lit = image.pixelColor(topSegment);
    QVERIFY2(lit.green() > 180 && lit.red() > 150, qPrintable(lit.name())); // near (185, 226, 8)
    QCOMPARE(image.pixelColor(maskedRight), QColor(43, 43, 43));

    // The same pixel is read again, so only the level can have changed it.
    view.setValue(0);
    image = view.grab().toImage();
    const QColor covered = image.pixelColor(topSegment);
    QVERIFY2(covered.red() < 70 && covered.green() < 70, qPrintable(covered.name()));
    // The bottom segment is covered too, and only 30 units wide.
    const QColor bottom = image.pixelColor((10 - 2) / 2, 485 / 2);
    QVERIFY2(bottom.green() < 70, qPrintable(bottom.name()));
    // Unit 40 is to the right of the short bottom segment, so the surrounding colour shows.
    QCOMPARE(image.pixelColor((40 - 2) / 2, 485 / 2), QColor(43, 43, 43));
}

QTEST_MAIN(tst_Level_View)

#include "tst_level_view.moc"
