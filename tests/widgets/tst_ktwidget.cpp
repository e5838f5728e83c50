#include "ktwidget.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(QVector<QPoint>)

namespace {

QVector<QPoint> row(const QVector<int> &xs, int y)
{
    QVector<QPoint> points;
    for (int x : xs)
        points.append(QPoint(x, y));
    return points;
}

} // namespace

// The route drawing: its layout for each device variant (the anchors as a
// table), the route model behind it, and what it paints. Runs at a device
// pixel ratio of 2 (see main).
class tst_KTWidget : public QObject
{
    Q_OBJECT

private slots:
    void anchors_data();
    void anchors();
    void routeLineRunsBetweenBoxEdges();
    void drawsBoxesDotsAndLines();
    void routeModel();
    void colourlessInput();
    void linesOnlyBetweenAnchors();
    void layoutFollowsTheVariant();
    void keepsRoutesUntilItIsLaidOut();
    void paintsSharp();

private:
    // A drawing as the routing page sets it up.
    static std::unique_ptr<KTWidget> drawing(char variant, QSize size = QSize(900, 600))
    {
        auto w = std::make_unique<KTWidget>();
        w->setInputColor(0, QColor(0, 0, 255));
        w->setInputColor(1, QColor(255, 0, 0));
        w->setInputColor(2, QColor(0, 255, 0));
        w->setInputColor(3, QColor(255, 0, 255));
        w->setDotSize(10, 10);
        w->setVariant(variant);
        w->resize(size);
        // A hidden widget gets its resize when shown; the tests want it now.
        QResizeEvent resize(size, QSize());
        QApplication::sendEvent(w.get(), &resize);
        return w;
    }
    static int boxesOf(const KTWidget &w, const QString &prefix)
    {
        int n = 0;
        for (const KTWidget::Box &b : w.boxes())
            n += b.label.startsWith(prefix) ? 1 : 0;
        return n;
    }
};

void tst_KTWidget::anchors_data()
{
    QTest::addColumn<char>("variant");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QVector<QPoint>>("inputs");
    QTest::addColumn<QVector<QPoint>>("outputs");

    QTest::newRow("H 900 x 600") << 'H' << QSize(900, 600) << row({225, 375, 525, 675}, 50)
                                 << row({69, 174, 280, 386, 492, 598, 704, 810}, 550);
    QTest::newRow("F 900 x 600") << 'F' << QSize(900, 600) << row({300, 480, 660}, 50)
                                 << row({90, 228, 366, 505, 643, 782}, 550);
    // Integer divisions, and the output sums truncated.
    QTest::newRow("H 1000 x 250") << 'H' << QSize(1000, 250) << row({250, 416, 583, 750}, 20)
                                  << row({76, 193, 311, 428, 546, 664, 781, 899}, 229);
    QTest::newRow("F 1000 x 250") << 'F' << QSize(1000, 250) << row({333, 533, 733}, 20)
                                  << row({100, 253, 407, 561, 715, 869}, 229);
    QTest::newRow("no variant") << char(0) << QSize(900, 600) << QVector<QPoint>() << QVector<QPoint>();
    QTest::newRow("another letter") << 'X' << QSize(900, 600) << QVector<QPoint>() << QVector<QPoint>();
}

void tst_KTWidget::anchors()
{
    QFETCH(char, variant);
    QFETCH(QSize, size);
    QFETCH(QVector<QPoint>, inputs);
    QFETCH(QVector<QPoint>, outputs);

    const KTWidget::Anchors a = KTWidget::anchors(variant, size);
    QCOMPARE(a.inputs, inputs);
    QCOMPARE(a.outputs, outputs);

    // The widget draws its boxes there, W / 9 by H / 12 each.
    auto w = drawing(variant, size);
    QCOMPARE(w->boxes().size(), inputs.size() + outputs.size());
    for (int i = 0; i < w->boxes().size(); ++i) {
        const QPoint centre = i < inputs.size() ? inputs[i] : outputs[i - inputs.size()];
        QRect expected(0, 0, size.width() / 9, size.height() / 12);
        expected.moveCenter(centre);
        QCOMPARE(w->boxes()[i].rect, expected);
    }
}

void tst_KTWidget::routeLineRunsBetweenBoxEdges()
{
    // From the middle of the lower edge of IN A to the upper edge of OUT 1.
    const KTWidget::Anchors a = KTWidget::anchors('H', QSize(900, 600));
    QCOMPARE(KTWidget::routeLine(a.inputs[0], a.outputs[0], 600), QLine(225, 75, 69, 525));
    QCOMPARE(KTWidget::routeLine(a.inputs[3], a.outputs[7], 600), QLine(675, 75, 810, 525));
}

void tst_KTWidget::drawsBoxesDotsAndLines()
{
    auto w = drawing('H');
    // Without routes only the boxes and their dots.
    QVERIFY(w->lines().isEmpty());
    QCOMPARE(boxesOf(*w, QStringLiteral("IN ")), 4);
    QCOMPARE(boxesOf(*w, QStringLiteral("OUT ")), 8);
    QCOMPARE(w->boxes()[1].label, QStringLiteral("IN B"));
    QCOMPARE(w->boxes()[1].fill, QColor(255, 0, 0));
    QCOMPARE(w->boxes()[6].label, QStringLiteral("OUT 3"));
    QCOMPARE(w->boxes()[6].fill, QColor(170, 0, 127));
    QCOMPARE(w->dots().size(), 12);
    // Centred by QRect::moveCenter: an even size leans right and down.
    QCOMPARE(w->dots()[0], QRect(221, 71, 10, 10));
    QCOMPARE(w->dots()[4], QRect(65, 521, 10, 10));

    w->addRoute(2, 4);
    QCOMPARE(w->lines().size(), 1);
    QCOMPARE(w->lines()[0].line, QLine(525, 75, 492, 525));
    QCOMPARE(w->lines()[0].colour, QColor(0, 255, 0));
    QCOMPARE(w->dots().size(), 12);
}

void tst_KTWidget::routeModel()
{
    auto w = drawing('H');
    w->addRoute(0, 5);
    w->addRoute(0, 1);
    w->addRoute(0, 5);
    QCOMPARE(w->routes().value(0), (QList<int>{5, 1}));
    QCOMPARE(w->lines().size(), 2);

    // Removing a route that is not there changes nothing visible.
    w->removeRoute(0, 3);
    w->removeRoute(2, 0);
    QCOMPARE(w->routes().value(0), (QList<int>{5, 1}));
    QCOMPARE(w->lines().size(), 2);
    w->removeRoute(0, 5);
    QCOMPARE(w->routes().value(0), QList<int>{1});
    QCOMPARE(w->lines().size(), 1);

    // Clearing removes every line; boxes and dots stay.
    w->addRoute(3, 7);
    w->clearRoutes();
    QVERIFY(w->routes().isEmpty());
    QVERIFY(w->lines().isEmpty());
    QCOMPARE(w->boxes().size(), 12);
    QCOMPARE(w->dots().size(), 12);
}

void tst_KTWidget::colourlessInput()
{
    auto w = std::make_unique<KTWidget>();
    w->setVariant('H');
    w->resize(900, 600);
    QResizeEvent resize(QSize(900, 600), QSize());
    QApplication::sendEvent(w.get(), &resize);
    w->addRoute(1, 2);
    QCOMPARE(w->boxes()[1].fill, QColor(Qt::black));
    QCOMPARE(w->lines()[0].colour, QColor(0, 255, 0));
    // Dots of size -1 x -1 until the page sets one.
    QVERIFY(w->dots()[0].isEmpty());
    // A colour set later shows at the next redraw.
    w->setInputColor(1, QColor(255, 0, 0));
    QCOMPARE(w->lines()[0].colour, QColor(0, 255, 0));
    w->addRoute(1, 3);
    QCOMPARE(w->lines()[0].colour, QColor(255, 0, 0));
    QCOMPARE(w->boxes()[1].fill, QColor(255, 0, 0));
}

void tst_KTWidget::linesOnlyBetweenAnchors()
{
    auto w = drawing('F');
    QCOMPARE(w->boxes().size(), 9);
    // Outputs 7 and 8 and input D have no box on a 3 x 6 device.
    w->addRoute(0, 6);
    w->addRoute(0, 7);
    w->addRoute(3, 0);
    w->addRoute(-1, 0);
    QVERIFY(w->lines().isEmpty());
    w->addRoute(0, 5);
    QCOMPARE(w->lines().size(), 1);
    QCOMPARE(w->lines()[0].line, QLine(300, 75, 782, 525));
    // The model keeps them all.
    QCOMPARE(w->routes().value(0), (QList<int>{6, 7, 5}));
    QCOMPARE(w->routes().value(3), QList<int>{0});
}

void tst_KTWidget::layoutFollowsTheVariant()
{
    auto w = drawing('H');
    w->addRoute(3, 7);
    w->addRoute(0, 0);
    QCOMPARE(w->lines().size(), 2);

    // A resize while no variant is known changes nothing.
    w->setVariant('X');
    w->setVariant(0);
    QCOMPARE(w->boxes().size(), 12);

    // Another device: exactly its boxes remain, at once and after a resize.
    w->setVariant('F');
    QCOMPARE(boxesOf(*w, QStringLiteral("IN ")), 3);
    QCOMPARE(boxesOf(*w, QStringLiteral("OUT ")), 6);
    QCOMPARE(w->lines().size(), 1);
    QCOMPARE(w->lines()[0].line, QLine(300, 75, 90, 525));
    w->resize(450, 300);
    QResizeEvent resize(QSize(450, 300), QSize(900, 600));
    QApplication::sendEvent(w.get(), &resize);
    QCOMPARE(boxesOf(*w, QStringLiteral("IN ")), 3);
    QCOMPARE(boxesOf(*w, QStringLiteral("OUT ")), 6);
    QCOMPARE(w->lines()[0].line, QLine(150, 37, 45, 263));
}

void tst_KTWidget::keepsRoutesUntilItIsLaidOut()
{
    // The routing page is opened before a device has answered.
    auto w = std::make_unique<KTWidget>();
    w->addRoute(1, 1);
    w->removeRoute(1, 4);
    w->addRoute(2, 7);
    w->resize(900, 600);
    QResizeEvent resize(QSize(900, 600), QSize());
    QApplication::sendEvent(w.get(), &resize);
    QVERIFY(w->boxes().isEmpty());
    QVERIFY(w->lines().isEmpty());
    QVERIFY(!w->grab().isNull());

    w->setVariant('H');
    QCOMPARE(w->boxes().size(), 12);
    QCOMPARE(w->lines().size(), 2);
}

void tst_KTWidget::paintsSharp()
{
    // On black, as on the routing page's frame.
    QWidget frame;
    frame.setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 0);"));
    frame.resize(900, 600);
    auto *w = new KTWidget(&frame);
    w->setInputColor(0, QColor(0, 0, 255));
    w->setDotSize(10, 10);
    w->setVariant('H');
    w->resize(900, 600);
    w->addRoute(0, 0);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    const QImage image = frame.grab().toImage();
    QCOMPARE(image.devicePixelRatio(), 2.0);
    auto at = [&](qreal x, qreal y) { return image.pixelColor(int(x * 2), int(y * 2)); };
    // The box of IN A is blue, OUT 1 dark red, the background stays black.
    QCOMPARE(at(190, 35), QColor(0, 0, 255));
    QCOMPARE(at(30, 530), QColor(170, 0, 0));
    QCOMPARE(at(450, 300), QColor(0, 0, 0));
    // The line's middle, (147, 300), in the input's colour; the dots white-rimmed.
    QCOMPARE(at(147, 300), QColor(0, 0, 255));
    QCOMPARE(at(226, 76), QColor(0, 0, 0));
    QCOMPARE(at(221.1, 76.1), QColor(255, 255, 255));
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_KTWidget test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ktwidget.moc"
