/*
 * Checks the gain strips on their own, with no page or device behind them: a spy listens to a
 * strip's signals while the test plays either the user, with clicks and keys, or the page, by
 * calling setters. Most tests run the same steps on both strip types through the shared GainStrip
 * interface, and the data rows spell out where the two differ. The main difference is which page
 * writes and edits are reported back.
 */
#include "alldata.h"
#include "dlevelbar.h"
#include "dslider.h"
#include "slider_gain_input.h"
#include "slider_gain_output.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QTest>

#include <memory>

// The input and output gain strips as passive views: what they report and
// what their setters change.
class tst_GainStrip : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row, so no row sees records
    // changed by an earlier one.
    void init();

    void linkButtonsReportTheirId_data();
    void linkButtonsReportTheirId();
    void linkStateWrittenByThePage();
    void settersReport_data();
    void settersReport();
    void doubleClickReportsLikeAMove();
    void editReports_data();
    void editReports();
    void switchesReportOnlyClicks();
    void variantButtons_data();
    void variantButtons();
    void titleFollowsTheLanguage();
    void levelIsKeptInRange();

private:
    // The strip gets no parent, so the returned pointer is its sole owner and the strip counts as
    // a top-level widget.
    static std::unique_ptr<GainStrip> make(bool output)
    {
        if (output)
            return std::make_unique<Slider_Gain_Output>(nullptr);
        return std::make_unique<Slider_Gain_Input>(nullptr);
    }
    template<typename T>
    static T *child(QWidget *strip, const QString &name)
    {
        T *found = strip->findChild<T *>(name);
        if (!found)
            qFatal("no %s", qPrintable(name));
        return found;
    }
};

void tst_GainStrip::init()
{
    AllData::resetToStartValues();
}

// Ids count from zero within a strip, so D is 3 and output 5 is 4. The same id therefore means a
// different button on each strip.
void tst_GainStrip::linkButtonsReportTheirId_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("id");

    QTest::newRow("input A") << false << "toolButton_A" << 0;
    QTest::newRow("input B") << false << "toolButton_B" << 1;
    QTest::newRow("input D") << false << "toolButton_D" << 3;
    QTest::newRow("output 1") << true << "toolButton_1" << 0;
    QTest::newRow("output 2") << true << "toolButton_2" << 1;
    QTest::newRow("output 5") << true << "toolButton_5" << 4;
    QTest::newRow("output 8") << true << "toolButton_8" << 7;
}

void tst_GainStrip::linkButtonsReportTheirId()
{
    QFETCH(bool, output);
    QFETCH(QString, button);
    QFETCH(int, id);

    auto strip = make(output);
    QSignalSpy spy(strip.get(), &GainStrip::sigButtonChange);
    auto *b = child<QToolButton>(strip.get(), button);
    // The button has no checked state of its own, so the alternating true and false reported below
    // must come from a state the strip keeps.
    QVERIFY(!b->isCheckable());
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0), QVariantList({id, true}));
    QCOMPARE(spy.at(1), QVariantList({id, false}));

    // A disabled button cannot be clicked.
    strip->setLinkButtonEnabled(id, false);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
}

void tst_GainStrip::linkStateWrittenByThePage()
{
    auto strip = make(false);
    QSignalSpy spy(strip.get(), &GainStrip::sigButtonChange);
    auto *b = child<QToolButton>(strip.get(), QStringLiteral("toolButton_B"));
    QTest::mouseClick(b, Qt::LeftButton);
    // The page takes the link back after the first click set it. The next click must then report
    // true again; a strip that ignored the write would report false.
    strip->setLinkState(1, false);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(spy.at(0), QVariantList({1, true}));
    QCOMPARE(spy.at(1), QVariantList({1, true}));

    // Ids beyond the strip's buttons are ignored.
    strip->setLinkState(4, true);
    strip->setLinkButtonStyle(-1, QStringLiteral("background: red;"));
    strip->setLinkButtonEnabled(7, false);
    // Id 7 belongs to toolButton_8 on the output strip. The input strip holds a button of that
    // name too, but its own ids end at 3, so the call must not reach it.
    QVERIFY(child<QToolButton>(strip.get(), QStringLiteral("toolButton_8"))->isEnabled());
}

// The reports column counts sigSliderChange after one page write. The input strip stays quiet on a
// page write, while the output strip reports it if the value really changes.
void tst_GainStrip::settersReport_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("reports");

    // The fader stands at 30 before each row.
    QTest::newRow("input, page write is quiet") << false << 50 << 50 << 0;
    QTest::newRow("output, page write reports") << true << 50 << 50 << 1;
    QTest::newRow("input, same value") << false << 30 << 30 << 0;
    QTest::newRow("output, same value") << true << 30 << 30 << 0;
    // The write is cut to the fader's top before it is reported, so 200 arrives as one report
    // carrying 92.
    QTest::newRow("output, beyond the top") << true << 200 << 92 << 1;
    QTest::newRow("input, beyond the top") << false << 200 << 92 << 0;
}

void tst_GainStrip::settersReport()
{
    QFETCH(bool, output);
    QFETCH(int, value);
    QFETCH(int, shown);
    QFETCH(int, reports);

    auto strip = make(output);
    auto *fader = child<DSlider>(strip.get(), QStringLiteral("verticalSlider_gain"));
    // The start value is set before the spies exist, so this move is not counted.
    fader->setValue(30);
    QSignalSpy moved(strip.get(), &GainStrip::sigSliderChange);
    QSignalSpy typed(strip.get(), &GainStrip::sigTextChange);
    strip->setSliderValue(value);
    strip->setEditText(QStringLiteral("7dB"));
    QCOMPARE(fader->value(), shown);
    QCOMPARE(moved.count(), reports);
    if (reports)
        QCOMPARE(moved.first().first().toInt(), shown);
    QCOMPARE(child<QLineEdit>(strip.get(), QStringLiteral("lineEdit_gain"))->text(), QStringLiteral("7dB"));
    // Writing the text from the page is quiet on both strips, unlike the fader write on the output
    // strip.
    QCOMPARE(typed.count(), 0);

    // A user move reports on both strips, also right after a quiet write.
    QTest::keyClick(fader, Qt::Key_Down);
    QCOMPARE(moved.count(), reports + 1);
    // One step down from the value shown: after a write of 200 the fader stands at 92 and the key
    // reports 91. This also proves that the quiet write on the input strip did not leave its
    // signals blocked.
    QCOMPARE(moved.last().first().toInt(), shown - 1);
}

void tst_GainStrip::doubleClickReportsLikeAMove()
{
    for (bool output : {false, true}) {
        auto strip = make(output);
        auto *fader = child<DSlider>(strip.get(), QStringLiteral("verticalSlider_gain"));
        QSignalSpy moved(strip.get(), &GainStrip::sigSliderChange);
        // A hand-built event delivers the double click alone, without the presses and releases
        // QTest::mouseDClick would add, so the report counted below belongs to it.
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(fader, &click);
        QCOMPARE(fader->value(), 92);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.first().first().toInt(), 92);
        QApplication::sendEvent(fader, &click);
        // The fader already stands at 92, so a second double click changes nothing and adds no
        // report.
        QCOMPARE(moved.count(), 1);
    }
}

// The strips commit typed text differently. The input strip reports on Return alone and keeps the
// focus; the output strip also reports when the focus leaves, and gives the focus up on Return.
// Return on the output strip must still count as one report, although the focus is lost as well.
void tst_GainStrip::editReports_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<bool>("pressReturn");
    QTest::addColumn<int>("reports");
    QTest::addColumn<bool>("keepsFocus");

    QTest::newRow("input, Return") << false << true << 1 << true;
    QTest::newRow("input, focus elsewhere") << false << false << 0 << false;
    QTest::newRow("output, Return") << true << true << 1 << false;
    QTest::newRow("output, focus elsewhere") << true << false << 1 << false;
}

void tst_GainStrip::editReports()
{
    QFETCH(bool, output);
    QFETCH(bool, pressReturn);
    QFETCH(int, reports);
    QFETCH(bool, keepsFocus);

    // Focus moves need a real active window with a second field to go to, so this test builds its
    // own window instead of calling make(). The strip and the field are children of the window and
    // are deleted with it.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    GainStrip *strip = output ? static_cast<GainStrip *>(new Slider_Gain_Output(&window))
                              : static_cast<GainStrip *>(new Slider_Gain_Input(&window));
    auto *elsewhere = new QLineEdit(&window);
    layout->addWidget(strip);
    layout->addWidget(elsewhere);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto *edit = child<QLineEdit>(strip, QStringLiteral("lineEdit_gain"));
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    QSignalSpy typed(strip, &GainStrip::sigTextChange);
    // Selecting everything first makes the typed characters replace the old text, so the report is
    // exactly -5.4.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("-5.4"));
    if (pressReturn)
        QTest::keyClick(edit, Qt::Key_Return);
    else
        elsewhere->setFocus();
    QCOMPARE(typed.count(), reports);
    if (reports)
        QCOMPARE(typed.first().first().toString(), QStringLiteral("-5.4"));
    QCOMPARE(edit->hasFocus(), keepsFocus);
}

void tst_GainStrip::switchesReportOnlyClicks()
{
    for (bool output : {false, true}) {
        auto strip = make(output);
        auto *mute = child<QToolButton>(strip.get(), QStringLiteral("toolButton_mute"));
        auto *phaser = child<QToolButton>(strip.get(), QStringLiteral("toolButton_phaser"));
        QSignalSpy muted(strip.get(), &GainStrip::sigMuteState);
        QSignalSpy inverted(strip.get(), &GainStrip::sigPhaserState);
        strip->setMuteChecked(true);
        strip->setPhaserChecked(true);
        QVERIFY(mute->isChecked());
        QVERIFY(phaser->isChecked());
        // Neither count can be negative, so a sum of zero means both setters were quiet.
        QCOMPARE(muted.count() + inverted.count(), 0);
        QTest::mouseClick(mute, Qt::LeftButton);
        QTest::mouseClick(phaser, Qt::LeftButton);
        QCOMPARE(muted.count(), 1);
        // The setter had switched it on, so the click switches it off and reports false, the new
        // state.
        QCOMPARE(muted.first().first().toBool(), false);
        QCOMPARE(inverted.count(), 1);
        QCOMPARE(inverted.first().first().toBool(), false);
    }
}

void tst_GainStrip::variantButtons_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<QStringList>("buttons");

    QTest::newRow("input") << false << QStringList{"toolButton_D"};
    QTest::newRow("output") << true << QStringList{"toolButton_7", "toolButton_8"};
}

void tst_GainStrip::variantButtons()
{
    QFETCH(bool, output);
    QFETCH(QStringList, buttons);

    auto strip = make(output);
    auto visible = [&] {
        for (const QString &name : buttons) {
            // The strip is not shown in this test, so isVisible() would be false for every button.
            // isHidden() tells whether the button itself was hidden.
            if (child<QToolButton>(strip.get(), name)->isHidden())
                return false;
        }
        return true;
    };
    QSignalSpy spy(strip.get(), &GainStrip::sigButtonChange);
    // This click sets a link state to true, so that the later click can show whether the refreshes
    // cleared it.
    QTest::mouseClick(child<QToolButton>(strip.get(), QStringLiteral("toolButton_") + (output ? "2" : "B")),
                      Qt::LeftButton);

    // No device yet: the states clear, the buttons stay.
    strip->refreshVariant(0);
    QVERIFY(visible());
    strip->refreshVariant('F');
    QVERIFY(!visible());
    // visible() turns false as soon as one button is hidden, so each button is checked by itself
    // here.
    for (const QString &name : buttons)
        QVERIFY(child<QToolButton>(strip.get(), name)->isHidden());
    strip->refreshVariant('X');
    QVERIFY(!visible());
    strip->refreshVariant('H');
    QVERIFY(visible());

    // Every refresh cleared the state the first click set.
    QTest::mouseClick(child<QToolButton>(strip.get(), QStringLiteral("toolButton_") + (output ? "2" : "B")),
                      Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    // Had the state survived, this second click would have toggled it to false.
    QCOMPARE(spy.at(1).at(1).toBool(), true);

    // The input strip never shows the output column.
    if (!output) {
        for (const char *name : {"toolButton_5", "toolButton_6", "toolButton_7", "toolButton_8"})
            QVERIFY(child<QToolButton>(strip.get(), QLatin1String(name))->isHidden());
    }
}

// Three texts are expected in turn: the title a new strip starts with, the Chinese one, and the
// plain source text once the translator is gone. The last differs from the first, since it is set
// by the language change and not by construction.
void tst_GainStrip::titleFollowsTheLanguage()
{
    auto input = make(false);
    auto output = make(true);
    for (GainStrip *s : {input.get(), output.get()})
        QCOMPARE(child<QLabel>(s, QStringLiteral("label_title"))->text(), QStringLiteral("GAIN."));

    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/language/ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    // Top-level widgets get the language change as a posted event, so the titles change when the
    // events are processed, not inside installTranslator.
    QCoreApplication::processEvents();
    for (GainStrip *s : {input.get(), output.get()})
        QCOMPARE(child<QLabel>(s, QStringLiteral("label_title"))->text(), QStringLiteral("增益"));
    QCoreApplication::removeTranslator(&chinese);
    QCoreApplication::processEvents();
    for (GainStrip *s : {input.get(), output.get()})
        QCOMPARE(child<QLabel>(s, QStringLiteral("label_title"))->text(), QStringLiteral("Gain"));
}

void tst_GainStrip::levelIsKeptInRange()
{
    auto strip = make(true);
    strip->initLevelBar();
    // A level of 100 lies past the meter's top and must end at 75.
    strip->setLevel(100);
    QCOMPARE(child<DLevelBar>(strip.get(), QStringLiteral("widget_level"))->value(), 75);
}

QTEST_MAIN(tst_GainStrip)
#include "tst_gainstrip.moc"
