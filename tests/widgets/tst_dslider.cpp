/*
 * Sends made-up wheel and double-click events to a DSlider, then checks its painting against
 * expected pixels and against a plain QSlider. Qt Test pairs a slot ending in _data with the slot
 * it feeds and runs that one once per row. The input tests build a new slider for each row, so no
 * value carries over. The paint tests read what grab() returns, in device pixels, and so depend on
 * the scale factor that main sets before the application exists.
 */
#include "dslider.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QTest>

// Runs at a device pixel ratio of 2 (see main), so the paint checks look at
// what a high-resolution screen shows.
class tst_DSlider : public QObject
{
    Q_OBJECT

private slots:
    void wheelMovesOneStep_data();
    void wheelMovesOneStep();
    void doubleClickJumps_data();
    void doubleClickJumps();
    void tickMarksAreEvenAndSharp();
    void withoutBothSidesPaintsLikeQSlider();
};

void tst_DSlider::wheelMovesOneStep_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");

    QTest::newRow("one notch up") << QPoint(0, 120) << 50 << 51;
    QTest::newRow("one notch down") << QPoint(0, -120) << 50 << 49;
    // The sign of the turn decides, not its size: deltas of 960 and of 3 both go from 50 to 51.
    QTest::newRow("eight notches in one event") << QPoint(0, 960) << 50 << 51;
    QTest::newRow("fine trackpad delta") << QPoint(0, 3) << 50 << 51;
    QTest::newRow("sideways turn counts too") << QPoint(-240, 0) << 50 << 49;
    QTest::newRow("up at the top stays") << QPoint(0, 120) << 92 << 92;
    QTest::newRow("down at the bottom stays") << QPoint(0, -120) << 0 << 0;
}

void tst_DSlider::wheelMovesOneStep()
{
    QFETCH(QPoint, angle);
    QFETCH(int, start);
    QFETCH(int, expected);

    DSlider slider(nullptr);
    slider.setRange(0, 92);
    slider.setValue(start);
    // The spy is attached after the start value is set, so it counts only changes caused by the
    // event.
    QSignalSpy moved(&slider, &QSlider::valueChanged);
    // With Shift held, a plain QSlider moves by up to a page, 10 by default; this event has to
    // move a single step.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), angle, Qt::NoButton, Qt::ShiftModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&slider, &wheel);
    QCOMPARE(slider.value(), expected);
    QCOMPARE(moved.count(), expected == start ? 0 : 1);
}

void tst_DSlider::doubleClickJumps_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");

    QTest::newRow("gain fader to its top") << 92 << 10 << 92;
    QTest::newRow("gain fader already there") << 92 << 92 << 92;
    // The target is not always the maximum: with a range of 0 to 6800 the value drops from 3000 to
    // 120.
    QTest::newRow("delay fader to 12 ms") << 6800 << 3000 << 120;
}

void tst_DSlider::doubleClickJumps()
{
    QFETCH(int, maximum);
    QFETCH(int, start);
    QFETCH(int, expected);

    DSlider slider(nullptr);
    slider.setRange(0, maximum);
    slider.setValue(start);
    QSignalSpy moved(&slider, &QSlider::valueChanged);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &click);
    QVERIFY(click.isAccepted());
    QCOMPARE(slider.value(), expected);
    // A double click on a slider already at its target must not emit valueChanged.
    QCOMPARE(moved.count(), expected == start ? 0 : 1);
}

void tst_DSlider::tickMarksAreEvenAndSharp()
{
    const QColor mark(100, 100, 100);
    DSlider slider(nullptr);
    slider.setRange(0, 92);
    slider.setTickPosition(QSlider::TicksBothSides);
    slider.setStyleSheet(QStringLiteral("QSlider::groove:vertical { width: 6px; background: black; }"
                                        "QSlider::handle:vertical { height: 10px; background: white; margin: 0 -4px; }"));
    slider.resize(60, 98);   // steps of 9.75 px: marks fall between logical pixels
    slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slider));
    const QImage image = slider.grab().toImage();
    // The row and column numbers below are device pixels and hold only at this ratio.
    QCOMPARE(image.devicePixelRatio(), 2.0);

    // Column 3 (logical 1.5) lies left of the groove. Every pixel in it is
    // either a mark or background: no blurred edge.
    const QColor background = image.pixelColor(3, 0);
    QVector<int> marked;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(3, y);
        if (c == mark)
            marked.append(y);
        else
            QCOMPARE(c, background);
    }
    // 17 marks of two device rows each, evenly spaced within a device pixel.
    QCOMPARE(marked.size(), 34);
    QVector<int> tops;
    // The size check above returns on failure, so here the rows come in whole pairs and marked[i +
    // 1] stays in range.
    for (int i = 0; i < marked.size(); i += 2) {
        QCOMPARE(marked[i + 1], marked[i] + 1);
        tops.append(marked[i]);
    }
    QCOMPARE(tops.first(), 20);
    // Rows 20 to 176 span 156 device rows; divided by the 16 gaps between 17 marks, that gives
    // 9.75 each.
    QCOMPARE(tops.last(), 2 * (98 - 10));
    // Rows are whole numbers, so a tolerance of 1.0 around 9.75 lets through gaps of 9 and 10
    // only.
    for (int i = 1; i < tops.size(); ++i)
        QVERIFY2(qAbs(tops[i] - tops[i - 1] - 9.75) <= 1.0, qPrintable(QString::number(tops[i] - tops[i - 1])));
}

void tst_DSlider::withoutBothSidesPaintsLikeQSlider()
{
    for (QSlider::TickPosition ticks : {QSlider::NoTicks, QSlider::TicksLeft}) {
        DSlider fader(nullptr);
        QSlider plain(Qt::Vertical);
        // The cast gives both list entries one type, which the loop needs. Both sliders get the
        // same state, so a differing pixel can only come from how they paint.
        for (QSlider *s : {static_cast<QSlider *>(&fader), &plain}) {
            s->setRange(0, 92);
            s->setValue(40);
            s->setTickPosition(ticks);
            s->resize(40, 150);
        }
        QCOMPARE(fader.grab().toImage(), plain.grab().toImage());
    }
}

int main(int argc, char *argv[])
{
    // Qt reads this variable while QApplication is being constructed, so it has to be set first.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_DSlider test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dslider.moc"
