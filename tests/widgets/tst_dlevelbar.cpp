/*
 * Grabs a meter into an image and reads single pixels to find which segments are lit and where
 * they begin and end. stripMeter() fixes the colours, range and segment sizes, and the pixel
 * arithmetic of the tests repeats those numbers, so a change to one needs a change to the other.
 * The last test counts paint events instead of looking at colours.
 */
#include "dlevelbar.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Runs at a device pixel ratio of 2 (see main).
class tst_DLevelBar : public QObject
{
    Q_OBJECT

private slots:
    void litSegmentsByZone_data();
    void litSegmentsByZone();
    void segmentsAreSharp();
    void tooShortDrawsNothing();
    void emptyRangeIsIgnored();
    void pinnedLevelPaintsOnce();

private:
    // A meter set up as the gain strips do, 30 x `height` logical pixels.
    static std::unique_ptr<DLevelBar> stripMeter(int height);
    // dark counts the segments that are drawn but not lit. Positions that show plain background
    // are not counted at all.
    struct Counts
    {
        int green = 0, yellow = 0, red = 0, dark = 0;
    };
    // Classifies each segment position of a meter `height` high by the colour
    // in the middle of its first logical pixel column.
    static Counts countSegments(const QImage &image, int height);
};

std::unique_ptr<DLevelBar> tst_DLevelBar::stripMeter(int height)
{
    auto meter = std::make_unique<DLevelBar>(nullptr);
    // Fully opaque pure colours, because countSegments() looks for exact matches.
    meter->setColors(Qt::red, Qt::yellow, Qt::green, 255);
    meter->setRange(0, 75);
    // The three zones add up to the range of 75.
    meter->setZones(60, 10, 5);
    meter->setSegmentThickness(3);
    meter->setSegmentGap(2);
    meter->setValue(0);
    meter->resize(30, height);
    return meter;
}

tst_DLevelBar::Counts tst_DLevelBar::countSegments(const QImage &image, int height)
{
    Counts counts;
    // The top row is above the highest segment, so it shows plain background.
    const QColor background = image.pixelColor(3, 0);
    for (int k = 1;; ++k) {
        // Segments are 3 high with gaps of 2, counted from the bottom with one row left free. At
        // height 200 the first begins at row 196 and the 39th at row 6. A 40th position at row 1
        // is still looked at, but it shows background and adds nothing.
        const int top = height - 1 - 3 - (k - 1) * 5;
        if (top < 0)
            break;
        const QColor c = image.pixelColor(3, 2 * (top + 1) + 1);
        if (c == QColor(Qt::green))
            ++counts.green;
        else if (c == QColor(Qt::yellow))
            ++counts.yellow;
        else if (c == QColor(Qt::red))
            ++counts.red;
        else if (c != background)
            ++counts.dark;
    }
    return counts;
}

void tst_DLevelBar::litSegmentsByZone_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("yellow");
    QTest::addColumn<int>("red");

    // 200 px high: 39 segments, 75 / 39 value units each; 31 green, 5 yellow, 3 red.
    QTest::newRow("silent") << 0 << 0 << 0 << 0 << 0;
    // 30 / (75 / 39) is 15.6 and lights 16, 60 gives 31.2 and lights 31, and 61 gives 31.7 and
    // lights 32: the counts follow the nearest whole segment.
    QTest::newRow("30 lights 16") << 30 << 30 << 16 << 0 << 0;
    QTest::newRow("60 lights all green") << 60 << 60 << 31 << 0 << 0;
    QTest::newRow("61 adds the first yellow") << 61 << 61 << 31 << 1 << 0;
    QTest::newRow("70 lights all yellow") << 70 << 70 << 31 << 5 << 0;
    QTest::newRow("75 lights everything") << 75 << 75 << 31 << 5 << 3;
    QTest::newRow("100 is kept at 75") << 100 << 75 << 31 << 5 << 3;
    QTest::newRow("-5 is kept at 0") << -5 << 0 << 0 << 0 << 0;
}

void tst_DLevelBar::litSegmentsByZone()
{
    QFETCH(int, value);
    QFETCH(int, stored);
    QFETCH(int, green);
    QFETCH(int, yellow);
    QFETCH(int, red);

    auto meter = stripMeter(200);
    meter->setValue(value);
    QCOMPARE(meter->value(), stored);
    const Counts counts = countSegments(meter->grab().toImage(), 200);
    QCOMPARE(counts.green, green);
    QCOMPARE(counts.yellow, yellow);
    QCOMPARE(counts.red, red);
    // The rest of the 39 positions show the dim background wedge.
    QCOMPARE(counts.dark, 39 - green - yellow - red);
}

void tst_DLevelBar::segmentsAreSharp()
{
    auto meter = stripMeter(200);
    // 72 comes to 37.4 segments, so 37 are lit in all three colours and two stay dim; both sorts
    // are checked for sharp edges.
    meter->setValue(72);
    const QImage image = meter->grab().toImage();
    QCOMPARE(image.devicePixelRatio(), 2.0);
    const QColor background = image.pixelColor(3, 0);
    // Every segment fills its six device rows with one colour, every gap
    // row stays background: no row is a blend of both.
    for (int k = 1; k <= 39; ++k) {
        const int top = 2 * (200 - 1 - 3 - (k - 1) * 5);
        const QColor colour = image.pixelColor(3, top);
        QVERIFY(colour != background);
        for (int row = top; row < top + 6; ++row)
            QCOMPARE(image.pixelColor(3, row), colour);
        // The gap under the lowest segment is cut short by the end of the image: rows 398 and 399
        // instead of four.
        for (int row = top + 6; row < qMin(top + 10, image.height()); ++row)
            QCOMPARE(image.pixelColor(3, row), background);
    }
}

void tst_DLevelBar::tooShortDrawsNothing()
{
    // At height 6 the arithmetic above would still place one segment at row 2, yet even a full
    // level must leave the image in one colour.
    for (int height : {1, 6}) {
        auto meter = stripMeter(height);
        meter->setValue(75);
        const QImage image = meter->grab().toImage();
        const QColor background = image.pixelColor(0, 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixelColor(x, y), background);
        }
    }
}

void tst_DLevelBar::emptyRangeIsIgnored()
{
    auto meter = stripMeter(200);
    // Each of these three calls would leave the maximum no greater than the minimum, so each must
    // be refused and the range stay 0 to 75.
    meter->setRange(50, 50);
    meter->setMinimum(75);
    meter->setMaximum(-1);
    meter->setValue(100);
    QCOMPARE(meter->value(), 75);
    QCOMPARE(countSegments(meter->grab().toImage(), 200).red, 3);
}

namespace {
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the event go on to the meter; true would swallow the paint.
        return false;
    }
};
}

void tst_DLevelBar::pinnedLevelPaintsOnce()
{
    // Reports above the top arrive several times a second while a channel
    // clips; only the first may repaint.
    auto meter = stripMeter(200);
    PaintCounter counter;
    meter->installEventFilter(&counter);
    meter->show();
    QVERIFY(QTest::qWaitForWindowExposed(meter.get()));
    QCoreApplication::processEvents();
    // Showing the window may take more than one paint, so counting starts only after those are
    // done.
    const int shown = counter.paints;
    meter->setValue(100);
    // The repaint arrives later through the event loop, so this waits for it.
    QTRY_VERIFY(counter.paints > shown);
    const int painted = counter.paints;
    for (int i = 0; i < 3; ++i) {
        meter->setValue(100);
        // Runs the event loop after each call, so that a repaint it asked for would be counted
        // before the comparison.
        QCoreApplication::processEvents();
    }
    QCOMPARE(counter.paints, painted);
    QCOMPARE(meter->value(), 75);
}

int main(int argc, char *argv[])
{
    // Has to come before the application is created, since Qt reads the scale at startup. The
    // doubled pixel positions rely on it.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_DLevelBar test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dlevelbar.moc"
