/*
 * Renders a KT_Label to images and checks what was painted. render builds a new label with fixed
 * style and size each time, so two images can differ only through the text and caption passed in.
 */
#include "kt_label.h"

#include <QApplication>
#include <QImage>
#include <QTest>

// The graphic-EQ band caption: its caption written top to bottom, the
// label's own text never.
class tst_KT_Label : public QObject
{
    Q_OBJECT

private slots:
    void paintsTheCaptionNotTheText();
    void captionRunsDownTheLeftEdge();

private:
    static QImage render(const QString &text, const QString &caption);
};

QImage tst_KT_Label::render(const QString &text, const QString &caption)
{
    KT_Label label(nullptr);
    label.setStyleSheet(QStringLiteral("color: white; background: black;"));
    label.setAlignment(Qt::AlignCenter);
    label.setText(text);
    label.setCaption(caption);
    label.resize(20, 60);
    return label.grab().toImage();
}

void tst_KT_Label::paintsTheCaptionNotTheText()
{
    const QImage both = render(QStringLiteral("1"), QStringLiteral("1.25k"));
    QCOMPARE(both, render(QString(), QStringLiteral("1.25k")));
    // Shows that the caption does paint something; without this a blank label would pass the
    // comparison above.
    QVERIFY(both != render(QStringLiteral("1"), QString()));
    QCOMPARE(render(QStringLiteral("1"), QString()), render(QString(), QString()));
}

void tst_KT_Label::captionRunsDownTheLeftEdge()
{
    const QImage image = render(QString(), QStringLiteral("1.25k"));
    // The top right corner serves as background, as the caption has to stay left of x = 16 and
    // below y = 9.
    const QColor background = image.pixelColor(image.width() - 1, 0);
    // Grows to the bounding box of all pixels that differ. If nothing is painted it stays empty
    // and the height check fails.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background)
                ink |= QRect(x, y, 1, 1);
        }
    }
    // Taller than wide, from 10 pixels below the top, on the left edge.
    QVERIFY2(ink.height() > 2 * ink.width(), qPrintable(QStringLiteral("%1 x %2").arg(ink.width()).arg(ink.height())));
    QVERIFY(ink.top() >= 10 && ink.top() <= 12);
    QVERIFY(ink.left() <= 2);
    QVERIFY(ink.right() < 16);
}

QTEST_MAIN(tst_KT_Label)

#include "tst_kt_label.moc"
