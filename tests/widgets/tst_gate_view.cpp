#include "gate_view.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <memory>

namespace {

// The page's scale: 0 to -135 dB in steps of 15, every tick numbered.
Gate_View::Scale pageScale()
{
    Gate_View::Scale s;
    s.top = 0;
    s.bottom = -135;
    s.step = 15;
    s.labelEvery = 1;
    return s;
}

Gate_View::Marker at(float value, QColor colour = Qt::blue)
{
    return {colour, value, true};
}

} // namespace

// The noise-gate scale: where its ticks, labels and markers go, and which
// markers are drawn. Runs at a device pixel ratio of 2 (see main).
class tst_Gate_View : public QObject
{
    Q_OBJECT

private slots:
    void ticks_data();
    void ticks();
    void markers_data();
    void markers();
    void drawingStopsAtTheFirstUnusedMarker();
    void indexesPastTheLastAreIgnored();
    void paintsMarkersSharp();
};

void tst_Gate_View::ticks_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("labelEvery");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("the page's scale") << 0 << -135 << 15 << 1
                                      << 10 << QStringList{"-135", "-120", "-105", "-90", "-75", "-60", "-45", "-30",
                                                           "-15", "0"};
    QTest::newRow("the default scale, every other label") << 0 << -100 << 10 << 2 << 11
                                                          << QStringList{"-100", "", "-80", "", "-60", "", "-40", "",
                                                                         "-20", "", "0"};
    // Ends that do not touch 0 count one tick fewer.
    QTest::newRow("a scale straddling 0") << 20 << -40 << 20 << 1 << 3 << QStringList{"-40", "-20", "0"};
    QTest::newRow("no step, no ticks") << 0 << -135 << 0 << 1 << 0 << QStringList{};
    QTest::newRow("no label interval, no labels") << 0 << -30 << 15 << 0 << 3 << QStringList{"", "", ""};
}

void tst_Gate_View::ticks()
{
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, step);
    QFETCH(int, labelEvery);
    QFETCH(int, count);
    QFETCH(QStringList, labels);

    // 100 x 240: column and row steps of 20, left offset 20, bottom lift 17.
    const Gate_View::Layout l = Gate_View::layout(QSizeF(100, 240), {top, bottom, step, labelEvery}, {});
    QCOMPARE(l.tickCount, count);
    QCOMPARE(l.ticks.size(), count);
    for (int i = 0; i < count; ++i) {
        const Gate_View::Layout::Tick &t = l.ticks[i];
        QCOMPARE(t.line, QLineF(20, 223 - 20 * i, 60, 223 - 20 * i));
        QCOMPARE(t.label, labels[i]);
        QCOMPARE(t.labelled, !labels[i].isEmpty());
        if (t.labelled)
            QCOMPARE(t.labelBox, QRectF(60, 223 - 20 * i - 5, 30, 10));
    }
    if (count == 0)
        return;
    // Three vertical lines over the ticks, the middle one wider.
    QCOMPARE(l.axes.size(), 3);
    const double widths[] = {0.8, 1.5, 0.8};
    for (int j = 0; j < 3; ++j) {
        QCOMPARE(l.axes[j].line, QLineF(20 + 20 * j, 223 - 20 * (count - 1), 20 + 20 * j, 223));
        QCOMPARE(l.axes[j].width, widths[j]);
    }
}

void tst_Gate_View::markers_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<float>("value");
    QTest::addColumn<QPointF>("centre");

    QTest::newRow("bottom of the scale") << QSizeF(100, 240) << -135.0f << QPointF(40, 223);
    QTest::newRow("-60 dB") << QSizeF(100, 240) << -60.0f << QPointF(40, 123);
    QTest::newRow("between ticks") << QSizeF(100, 240) << -52.5f << QPointF(40, 113);
    QTest::newRow("top of the scale") << QSizeF(100, 240) << 0.0f << QPointF(40, 43);
    // Outside the scale: drawn where it falls, not clamped.
    QTest::newRow("below the bottom") << QSizeF(100, 240) << -150.0f << QPointF(40, 243);
    // 77 x 300: columns of 15.4, rows of 25, left offset 15, lift 21.
    QTest::newRow("an odd size") << QSizeF(77, 300) << -39.0f << QPointF(30.4, 279 - 6.4f * 25);
    // Before the first resize the steps are 20 and both offsets 20.
    QTest::newRow("before the first resize") << QSizeF() << -60.0f << QPointF(40, -120);
}

void tst_Gate_View::markers()
{
    QFETCH(QSizeF, size);
    QFETCH(float, value);
    QFETCH(QPointF, centre);

    const Gate_View::Layout l = Gate_View::layout(size, pageScale(), {at(value, Qt::green)});
    QCOMPARE(l.markers.size(), 1);
    QVERIFY2(qAbs(l.markers[0].centre.x() - centre.x()) < 1e-3 && qAbs(l.markers[0].centre.y() - centre.y()) < 1e-3,
             qPrintable(QStringLiteral("(%1, %2)").arg(l.markers[0].centre.x()).arg(l.markers[0].centre.y())));
    QCOMPARE(l.markers[0].colour, QColor(Qt::green));
}

void tst_Gate_View::drawingStopsAtTheFirstUnusedMarker()
{
    Gate_View view;
    view.setRange(0, -135);
    view.setStep(15, 1);
    view.resize(100, 240);
    view.show();
    view.setPoint(0, -135, Qt::blue);
    view.setPoint(1, -60, Qt::red);
    view.setPoint(3, -30, Qt::magenta);
    QCOMPARE(view.currentLayout().markers.size(), 2);
    view.setPoint(2, -90, Qt::green);
    QCOMPARE(view.currentLayout().markers.size(), 4);
    // Later markers cover earlier ones: they come later in the layout.
    QCOMPARE(view.currentLayout().markers[3].colour, QColor(Qt::magenta));

    view.clearPoint(3);
    QCOMPARE(view.currentLayout().markers.size(), 3);
    // Moving a marker keeps it in use or out of it.
    view.setValue(3, -45);
    QCOMPARE(view.currentLayout().markers.size(), 3);
    view.setValue(1, -45);
    QCOMPARE(view.currentLayout().markers[1].centre.y(), 223.0 - 6 * 20);
}

void tst_Gate_View::indexesPastTheLastAreIgnored()
{
    Gate_View view;
    view.resize(100, 240);
    view.show();
    for (unsigned i = 0; i < 31; ++i)
        view.setPoint(i, -10, Qt::red);
    QCOMPARE(view.currentLayout().markers.size(), 31);
    view.setPoint(31, -20, Qt::blue);
    view.setValue(31, -20);
    view.setValue(4000000000u, -20);
    view.clearPoint(31);
    QCOMPARE(view.currentLayout().markers.size(), 31);
    QCOMPARE(view.marker(30).value, -10.0f);
    QVERIFY(!view.marker(31).valid);
}

void tst_Gate_View::paintsMarkersSharp()
{
    Gate_View view;
    view.setRange(0, -135);
    view.setStep(15, 1);
    view.resize(100, 240);
    view.setPoint(0, -60, QColor(255, 0, 255));
    const QImage image = view.grab().toImage();
    QCOMPARE(image.size(), QSize(200, 480));
    // The marker's centre at (40, 123) is filled, its white rim 6 pixels out,
    // the background beyond.
    QCOMPARE(image.pixelColor(80, 246), QColor(255, 0, 255));
    QCOMPARE(image.pixelColor(80, 246 - 12), QColor(Qt::white));
    QCOMPARE(image.pixelColor(86, 246 - 16), QColor(45, 45, 45));
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_Gate_View test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gate_view.moc"
