/*
 * Checks a spinner widget driven by a timer: starting resets its angle, and ticks turn it in
 * multiples of 30 degrees until it is stopped. The tests run the event loop where they need ticks,
 * and read the angle straight after a call where none may come between. Capsule sizes are checked
 * through capsuleFor without painting, and the painting by grabbing images from widgets that are
 * not shown.
 */
#include "qprogressindicator.h"

#include <QApplication>
#include <QImage>
#include <QTest>

class tst_QProgressIndicator : public QObject
{
    Q_OBJECT

private slots:
    void capsuleGeometry_data();
    void capsuleGeometry();
    void startAndStop();
    void delayRestartsRunningTimer();
    void propertiesAndSizing();
    void paintsOnlyWhileShown();
};

// In each row the height is the outer less the inner radius, and the corner is half the width
// rounded down: at 200, 19 - 7 = 12 and 2 / 2 = 1.
void tst_QProgressIndicator::capsuleGeometry_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("corner");

    QTest::newRow("20: capsules of no width") << 20 << 1 << 0 << 1 << 0 << 0;
    QTest::newRow("48 on the connecting overlay") << 48 << 4 << 1 << 3 << 1 << 0;
    QTest::newRow("164: the wider capsules") << 164 << 15 << 5 << 10 << 3 << 1;
    // From 164 to 165 the height stays 10 while the width drops from 3 to 2, so these two rows pin
    // the size at which the proportion changes.
    QTest::newRow("165: the narrower capsules") << 165 << 16 << 6 << 10 << 2 << 1;
    QTest::newRow("200") << 200 << 19 << 7 << 12 << 2 << 1;
    QTest::newRow("4: nothing") << 4 << 0 << 0 << 0 << 0 << 0;
}

void tst_QProgressIndicator::capsuleGeometry()
{
    QFETCH(int, size);
    QFETCH(int, outer);
    QFETCH(int, inner);
    QFETCH(int, height);
    QFETCH(int, width);
    QFETCH(int, corner);

    const QProgressIndicator::Capsule c = QProgressIndicator::capsuleFor(size);
    QCOMPARE(c.outerRadius, outer);
    QCOMPARE(c.innerRadius, inner);
    QCOMPARE(c.height, height);
    QCOMPARE(c.width, width);
    QCOMPARE(c.cornerRadius, corner);
}

void tst_QProgressIndicator::startAndStop()
{
    QProgressIndicator spinner;
    QVERIFY(!spinner.isSpinning());
    spinner.stopAnimation(); // while stopped: only a repaint
    QVERIFY(!spinner.isSpinning());

    spinner.setAnimationDelay(5);
    spinner.startAnimation();
    QVERIFY(spinner.isSpinning());
    // The wait runs the event loop, without which the timer could not fire.
    QTRY_VERIFY(spinner.angle() >= 60);
    QCOMPARE(spinner.angle() % 30, 0);

    // Starting again only resets the angle; it does not add a second timer.
    spinner.startAnimation();
    // No events run between the restart and this read, so the angle is exactly 0.
    QCOMPARE(spinner.angle(), 0);
    QVERIFY(spinner.isSpinning());

    spinner.stopAnimation();
    QVERIFY(!spinner.isSpinning());
    const int stoppedAt = spinner.angle();
    // This is six delays of 5 ms, so a timer left running would move the angle.
    QTest::qWait(30);
    QCOMPARE(spinner.angle(), stoppedAt);
}

void tst_QProgressIndicator::delayRestartsRunningTimer()
{
    QProgressIndicator spinner;
    spinner.setAnimationDelay(1000);
    spinner.startAnimation();
    // 30 ms is far short of the 1000 ms delay, so no tick is due yet.
    QTest::qWait(30);
    QCOMPARE(spinner.angle(), 0);
    spinner.setAnimationDelay(5);
    QVERIFY(spinner.isSpinning());
    QTRY_VERIFY(spinner.angle() > 0);
    spinner.stopAnimation();
}

void tst_QProgressIndicator::propertiesAndSizing()
{
    QProgressIndicator spinner;
    QCOMPARE(spinner.property("delay").toInt(), 40);
    QCOMPARE(spinner.property("displayedWhenStopped").toBool(), false);
    QCOMPARE(spinner.property("color").value<QColor>(), QColor(Qt::white));
    // setProperty returns false for an undeclared name, which it keeps as a dynamic property, so
    // these lines also prove that the names are declared. The getters below show that the values
    // reached the widget.
    QVERIFY(spinner.setProperty("delay", 100));
    QVERIFY(spinner.setProperty("displayedWhenStopped", true));
    QVERIFY(spinner.setProperty("color", QColor(Qt::red)));
    QCOMPARE(spinner.animationDelay(), 100);
    QVERIFY(spinner.isDisplayedWhenStopped());
    QCOMPARE(spinner.color(), QColor(Qt::red));

    QCOMPARE(spinner.sizeHint(), QSize(20, 20));
    QCOMPARE(spinner.heightForWidth(33), 33);
    QCOMPARE(spinner.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(spinner.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(spinner.focusPolicy(), Qt::NoFocus);
}

void tst_QProgressIndicator::paintsOnlyWhileShown()
{
    QProgressIndicator spinner;
    spinner.resize(200, 200);
    QWidget plain;
    plain.resize(200, 200);
    const QImage background = plain.grab().toImage();
    // Both widgets are 200 x 200 because images of different sizes never compare equal.
    QCOMPARE(spinner.grab().toImage(), background);

    spinner.setDisplayedWhenStopped(true);
    const QImage stopped = spinner.grab().toImage();
    QVERIFY(stopped != background);
    // Capsule 0 points straight up from the centre (99, 99): 12 high, from
    // 19 to 7 above it, in the palette's text colour over the backdrop.
    const QColor text = spinner.palette().color(QPalette::Text);
    // y = 86 is 13 above the centre, midway along the capsule; y = 140 is 41 below it, well beyond
    // the outer end at 19.
    const QColor capsule = stopped.pixelColor(99, 86);
    const QColor backdrop = stopped.pixelColor(99, 140);
    // Comparing distances from the text colour, rather than asking for equality, allows for
    // blended pixels and for light or dark palettes.
    QVERIFY2(qAbs(capsule.lightness() - text.lightness()) < qAbs(backdrop.lightness() - text.lightness()),
             qPrintable(capsule.name() + QLatin1Char(' ') + backdrop.name()));

    spinner.setText(QStringLiteral("Connecting"));
    QVERIFY(spinner.grab().toImage() != stopped);
}

QTEST_MAIN(tst_QProgressIndicator)

#include "tst_qprogressindicator.moc"
