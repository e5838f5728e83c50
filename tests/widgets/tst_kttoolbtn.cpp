#include "kttoolbtn.h"

#include <QApplication>
#include <QImage>
#include <QTest>

// Runs at a device pixel ratio of 2 (see main), with the compiled-in images.
class tst_KTToolBtn : public QObject
{
    Q_OBJECT

private slots:
    void pictureIsSharpAtItsFixedSize();
    void paintsCaptionAbovePicture();
};

void tst_KTToolBtn::pictureIsSharpAtItsFixedSize()
{
    KTToolBtn button;
    QCOMPARE(button.caption(), QStringLiteral("Button Text"));
    const QPixmap &picture = button.picture();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    QCOMPARE(picture.size(), QSize(200, 40)); // 100 x 20 logical
}

void tst_KTToolBtn::paintsCaptionAbovePicture()
{
    KTToolBtn button;
    button.setText(QStringLiteral("own text"));
    button.resize(160, 60);
    QWidget plain;
    plain.resize(160, 60);
    const QImage background = plain.grab().toImage();
    const QImage shown = button.grab().toImage();
    const QImage picture = button.picture().toImage();
    const int top = button.fontMetrics().height() + 2;

    // The picture at ((160 - 100) / 2, font height + 2), pixel for pixel
    // where it is opaque.
    int opaque = 0;
    for (int y = 0; y < picture.height(); y += 3) {
        for (int x = 0; x < picture.width(); x += 3) {
            if (picture.pixelColor(x, y).alpha() < 255)
                continue;
            ++opaque;
            QCOMPARE(shown.pixelColor(2 * 30 + x, 2 * top + y), picture.pixelColor(x, y));
        }
    }
    QVERIFY(opaque > 20);

    // The caption darkens some pixels of the rows above; nothing is drawn
    // beside the picture (no frame, icon or text of the tool button).
    bool caption = false;
    for (int y = 2 * 2; y < 2 * top && !caption; ++y) {
        for (int x = 0; x < shown.width() && !caption; ++x)
            caption = shown.pixelColor(x, y) != background.pixelColor(x, y);
    }
    QVERIFY(caption);
    for (int y = 2 * top; y < shown.height(); ++y) {
        for (int x : {0, 2 * 30 - 1, 2 * 130, shown.width() - 1})
            QCOMPARE(shown.pixelColor(x, y), background.pixelColor(x, y));
    }
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    tst_KTToolBtn test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kttoolbtn.moc"
