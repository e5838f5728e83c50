/*
 * Runs one pixel test twice, once with the container coloured by a style sheet and once by
 * BackgroundFill, and expects the same picture both times. Only the style of the unstyled child
 * may differ between the two.
 */
#include "backgroundfill.h"

#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <QWidget>

// The fill stands in for a background-only style sheet: the same pixels,
// without styling the widgets below through a style-sheet style.
class tst_BackgroundFill : public QObject
{
    Q_OBJECT

private slots:
    void fillsAroundTheChildren_data();
    void fillsAroundTheChildren();
};

void tst_BackgroundFill::fillsAroundTheChildren_data()
{
    QTest::addColumn<bool>("styleSheet");
    QTest::newRow("style sheet") << true;
    QTest::newRow("fill") << false;
}

void tst_BackgroundFill::fillsAroundTheChildren()
{
    QFETCH(bool, styleSheet);
    QWidget container;
    container.setObjectName(QStringLiteral("container"));
    container.resize(120, 80);
    auto *plain = new QWidget(&container);
    plain->setGeometry(10, 10, 20, 20);
    auto *styled = new QLabel(&container);
    styled->setStyleSheet(QStringLiteral("QLabel{background-color: rgb(200, 0, 0);}"));
    styled->setGeometry(60, 10, 20, 20);
    if (styleSheet)
        container.setStyleSheet(QStringLiteral("#container{background-color: rgb(38, 38, 38);}"));
    else
        BackgroundFill::install(&container, QColor(38, 38, 38));
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));

    const QImage image = container.grab().toImage();
    QCOMPARE(image.pixelColor(5, 5), QColor(38, 38, 38));
    QCOMPARE(image.pixelColor(110, 70), QColor(38, 38, 38));
    // This point lies inside the plain child, which has no background of its own and must let the
    // container's colour through.
    QCOMPARE(image.pixelColor(15, 15), QColor(38, 38, 38));
    QCOMPARE(image.pixelColor(65, 15), QColor(200, 0, 0));
    // A style sheet on the container gives its child a QStyleSheetStyle as well, while the fill
    // must not. Comparing with the row's flag checks both directions.
    QCOMPARE(QLatin1String(plain->style()->metaObject()->className()) == QLatin1String("QStyleSheetStyle"),
             styleSheet);
}

QTEST_MAIN(tst_BackgroundFill)
#include "tst_backgroundfill.moc"
