#include "switchbutton.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

// Runs at a device pixel ratio of 2 (see main).
class tst_SwitchButton : public QObject
{
    Q_OBJECT

private slots:
    void pressTogglesAndSlides();
    void codeSetsWithoutSignal_data();
    void codeSetsWithoutSignal();
    void onOffsetByStyle_data();
    void onOffsetByStyle();
    void sliderRunsWithinTheTrack();
    void narrowSwitchFinishes();
    void reversesFromWhereItIs();
    void resizeMovesToTheNewEnd();
    void looksWithoutPictureDrawNothing_data();
    void looksWithoutPictureDrawNothing();
};

namespace {

// Set before it is shown, the state needs no slide: the first resize puts
// the slider at its end.
std::unique_ptr<SwitchButton> shownSwitch(int w, int h, bool on = false)
{
    auto s = std::make_unique<SwitchButton>();
    s->setChecked(on);
    s->resize(w, h);
    s->show();
    if (!QTest::qWaitForWindowExposed(s.get()))
        return nullptr;
    return s;
}

// Lets a slide run to its end, within three seconds. Waits for each tick
// rather than polling, so that a slide takes its real time.
bool settle(SwitchButton &s)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(3000);
    while (s.isSliding() && deadline.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return !s.isSliding();
}

} // namespace

void tst_SwitchButton::pressTogglesAndSlides()
{
    auto s = shownSwitch(60, 30);
    QVERIFY(s);
    QSignalSpy changed(s.get(), &SwitchButton::checkedChanged);

    QTest::mousePress(s.get(), Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    QVERIFY(s->isChecked());
    QVERIFY(s->isSliding());
    QVERIFY(settle(*s));
    QCOMPARE(s->sliderOffset(), 30);

    QTest::mousePress(s.get(), Qt::RightButton);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toBool(), false);
    QVERIFY(settle(*s));
    QCOMPARE(s->sliderOffset(), 0);
}

void tst_SwitchButton::codeSetsWithoutSignal_data()
{
    QTest::addColumn<bool>("start");
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("state");
    QTest::addColumn<bool>("slides");

    QTest::newRow("setChecked, same state") << false << "setChecked(false)" << false << false;
    QTest::newRow("setChecked, on") << false << "setChecked(true)" << true << true;
    QTest::newRow("setChecked, off") << true << "setChecked(false)" << false << true;
    QTest::newRow("ChangeBypass(1)") << false << "ChangeBypass(1)" << true << true;
    QTest::newRow("ChangeBypass(0)") << true << "ChangeBypass(0)" << false << true;
    QTest::newRow("ChangeBypass(1) when on") << true << "ChangeBypass(1)" << true << true;
    QTest::newRow("ChangeBypass(2) keeps on") << true << "ChangeBypass(2)" << true << true;
    QTest::newRow("ChangeBypass(2) keeps off") << false << "ChangeBypass(2)" << false << true;
}

void tst_SwitchButton::codeSetsWithoutSignal()
{
    QFETCH(bool, start);
    QFETCH(QString, call);
    QFETCH(bool, state);
    QFETCH(bool, slides);

    auto s = shownSwitch(60, 30, start);
    QVERIFY(s);
    QVERIFY(settle(*s));
    QCOMPARE(s->sliderOffset(), start ? 30 : 0);
    QSignalSpy changed(s.get(), &SwitchButton::checkedChanged);

    if (call.startsWith(QLatin1String("setChecked")))
        s->setChecked(call.contains(QLatin1String("true")));
    else
        s->ChangeBypass(call.at(call.size() - 2).digitValue());
    QCOMPARE(s->isChecked(), state);
    QCOMPARE(s->isSliding(), slides);
    QVERIFY(settle(*s));
    QCOMPARE(s->sliderOffset(), state ? 30 : 0);
    QCOMPARE(changed.count(), 0);
}

void tst_SwitchButton::onOffsetByStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("offset");

    // 100 x 30, space 2.
    QTest::newRow("rectangle: half the width") << 0 << 50;
    QTest::newRow("capsule: width less height") << 1 << 70;
    QTest::newRow("outside circle: plus the space") << 2 << 72;
    QTest::newRow("image: stays") << 3 << 0;
}

void tst_SwitchButton::onOffsetByStyle()
{
    QFETCH(int, style);
    QFETCH(int, offset);

    auto s = shownSwitch(100, 30);
    QVERIFY(s);
    s->setButtonStyle(SwitchButton::ButtonStyle(style));
    s->setChecked(true);
    QVERIFY(settle(*s));
    QCOMPARE(s->sliderOffset(), offset);
}

void tst_SwitchButton::sliderRunsWithinTheTrack()
{
    // 60 x 30 in the capsule look: a 26-pixel circle whose left edge runs
    // from x = 2 (off) to x = 32 (on), coloured by the state.
    auto s = shownSwitch(60, 30);
    QVERIFY(s);
    const QColor offSlider(80, 80, 80);
    const QColor onSlider(100, 184, 255);
    const QColor onTrack(209, 233, 255);
    QImage image = s->grab().toImage();
    QCOMPARE(image.devicePixelRatio(), 2.0);
    QCOMPARE(image.pixelColor(2 * 15, 2 * 15), offSlider); // centre of the off circle
    QCOMPARE(image.pixelColor(2 * 3, 2 * 15), offSlider);  // just inside its left edge

    s->setChecked(true);
    QVERIFY(settle(*s));
    image = s->grab().toImage();
    QCOMPARE(image.pixelColor(2 * 45, 2 * 15), onSlider);
    QCOMPARE(image.pixelColor(2 * 57, 2 * 15), onSlider);  // just inside its right edge at 58
    QCOMPARE(image.pixelColor(2 * 15, 2 * 15), onTrack);
}

void tst_SwitchButton::narrowSwitchFinishes()
{
    // Below 50 pixels the width gives no whole step; it still gets there.
    auto s = shownSwitch(30, 16);
    QVERIFY(s);
    s->setChecked(true);
    QVERIFY(settle(*s));
    QCOMPARE(s->sliderOffset(), 14);
}

void tst_SwitchButton::reversesFromWhereItIs()
{
    auto s = shownSwitch(200, 30);
    QVERIFY(s);
    s->setChecked(true);
    QVERIFY(QTest::qWaitFor([&s] { return s->sliderOffset() >= 40; }, 1000));
    s->setChecked(false);
    const int turnedAt = s->sliderOffset();
    QVERIFY(turnedAt > 0 && turnedAt < 170);
    // The first step after the change goes back. Waited for rather than a
    // fixed 20 ms, in which a loaded machine may run no tick at all.
    QVERIFY(QTest::qWaitFor([&s, turnedAt] { return s->sliderOffset() != turnedAt; }, 1000));
    QVERIFY(s->sliderOffset() < turnedAt);
    QVERIFY(settle(*s));
    QCOMPARE(s->sliderOffset(), 0);
}

void tst_SwitchButton::resizeMovesToTheNewEnd()
{
    auto s = shownSwitch(200, 30);
    QVERIFY(s);
    s->setChecked(true);
    QVERIFY(settle(*s));
    QCOMPARE(s->sliderOffset(), 170);
    s->resize(60, 30);
    QCOMPARE(s->sliderOffset(), 30);
    QVERIFY(!s->isSliding());

    // During a slide the switch ends at the end for its new size, not the
    // one worked out before the resize.
    s->resize(200, 30);
    s->setChecked(false);
    QVERIFY(settle(*s));
    s->setChecked(true);
    QVERIFY(s->isSliding());
    s->resize(80, 30);
    QCOMPARE(s->sliderOffset(), 50);
    QVERIFY(settle(*s));
    QCOMPARE(s->sliderOffset(), 50);
}

void tst_SwitchButton::looksWithoutPictureDrawNothing_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("image");

    QTest::newRow("image look, default paths") << 3 << QString();
    QTest::newRow("image look, a path that does not load") << 3 << QStringLiteral(":/img/image/none.png");
    QTest::newRow("a style without a look") << 7 << QString();
}

void tst_SwitchButton::looksWithoutPictureDrawNothing()
{
    QFETCH(int, style);
    QFETCH(QString, image);

    auto s = shownSwitch(60, 30);
    QVERIFY(s);
    QWidget plain;
    plain.resize(60, 30);
    const QImage background = plain.grab().toImage();
    s->setButtonStyle(SwitchButton::ButtonStyle(style));
    if (!image.isEmpty())
        s->setImage(image, image);
    for (bool on : {false, true}) {
        s->setChecked(on);
        QVERIFY(settle(*s));
        QCOMPARE(s->grab().toImage(), background);
    }
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_SwitchButton test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_switchbutton.moc"
