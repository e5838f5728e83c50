/*
 * Exercises the input and output delay strips on their own, with no page behind them, mostly
 * through their common base DelayStrip. A test builds a strip, finds its widgets by name, clicks
 * or types or calls a setter, and reads the outgoing signals from a spy. Link clicks are the
 * exception to the common interface: each class has its own signal for them, and linkSpy hides the
 * difference. Only editReports shows the strip in a window, because it depends on keyboard focus.
 */
#include "alldata.h"
#include "dslider.h"
#include "linkbuttontable.h"
#include "pagefixture.h"
#include "slider_delay_input.h"
#include "slider_delay_output.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QTest>

#include <memory>

namespace {
const QString kLit = QLatin1String(LinkButtonTable::LitStyle);
}

// The input and output delay strips as passive views: what they report and
// what their setters change.
class tst_DelayStrip : public QObject
{
    Q_OBJECT

private slots:
    void linkButtonsReportTheirId_data();
    void linkButtonsReportTheirId();
    void unitButtonMarksItself();
    void faderReports_data();
    void faderReports();
    void doubleClickMovesTo120();
    void editReports_data();
    void editReports();
    void bypassReportsOnlyClicks();
    void variant_data();
    void variant();
    void titleFollowsTheLanguage();

private:
    // The strip has no parent, so the returned pointer is its only owner.
    static std::unique_ptr<DelayStrip> make(bool output)
    {
        if (output)
            return std::make_unique<Slider_Delay_Output>(nullptr);
        return std::make_unique<Slider_Delay_Input>(nullptr);
    }
    // Link clicks as (id, state), from whichever signal the class has.
    static std::unique_ptr<QSignalSpy> linkSpy(DelayStrip *strip)
    {
        // qobject_cast gives null for the other class, so the cast itself selects which signal to
        // watch.
        if (auto *in = qobject_cast<Slider_Delay_Input *>(strip))
            return std::make_unique<QSignalSpy>(in, &Slider_Delay_Input::sigABCButtonChange);
        return std::make_unique<QSignalSpy>(qobject_cast<Slider_Delay_Output *>(strip),
                                            &Slider_Delay_Output::sigNumButtonChange);
    }
    template<typename T>
    static T *child(QWidget *strip, const QString &name)
    {
        T *found = strip->findChild<T *>(name);
        // Callers use the result unchecked, so a wrong name ends the run here.
        if (!found)
            qFatal("no %s", qPrintable(name));
        return found;
    }
    // The order is ms, m, ft, and an empty string stands for an unmarked button.
    static QStringList unitStyles(QWidget *strip)
    {
        QStringList styles;
        for (const char *name : {"toolButton_ms", "toolButton_m", "toolButton_ft"})
            styles << child<QToolButton>(strip, QLatin1String(name))->styleSheet();
        return styles;
    }
};

// Ids count from 0 within the strip's own side, so input C gives 2 and output 8 gives 7.
void tst_DelayStrip::linkButtonsReportTheirId_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("id");

    QTest::newRow("input A") << false << "toolButton_A" << 0;
    QTest::newRow("input C") << false << "toolButton_C" << 2;
    QTest::newRow("input D") << false << "toolButton_D" << 3;
    QTest::newRow("output 1") << true << "toolButton_1" << 0;
    QTest::newRow("output 5") << true << "toolButton_5" << 4;
    QTest::newRow("output 7") << true << "toolButton_7" << 6;
    QTest::newRow("output 8") << true << "toolButton_8" << 7;
}

void tst_DelayStrip::linkButtonsReportTheirId()
{
    QFETCH(bool, output);
    QFETCH(QString, button);
    QFETCH(int, id);

    auto strip = make(output);
    auto spy = linkSpy(strip.get());
    auto *b = child<QToolButton>(strip.get(), button);
    // A button that is not checkable cannot hold on or off itself; the state in the signal is kept
    // by the strip.
    QVERIFY(!b->isCheckable());
    // Right after construction the first click turns the link on.
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(b, Qt::LeftButton);
    // The page's word counts: a state it wrote back is what the next click toggles.
    strip->setLinkState(id, true);
    // The two clicks above left the state off, so without the value written back this one would
    // report true instead of false.
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(spy->count(), 3);
    QCOMPARE(spy->at(0), QVariantList({id, true}));
    QCOMPARE(spy->at(1), QVariantList({id, false}));
    QCOMPARE(spy->at(2), QVariantList({id, false}));
    // The strip does not restyle it; the page does.
    QVERIFY(b->styleSheet().isEmpty());

    strip->setLinkButtonEnabled(id, false);
    // A disabled button takes no click, so the count stays at 3.
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(spy->count(), 3);
    // Ids beyond the strip's buttons are ignored.
    strip->setLinkButtonStyle(8, kLit);
    strip->setLinkState(-1, true);
    // 4 and 8 are the first ids past the last button of an input and an output strip.
    strip->setLinkButtonEnabled(output ? 8 : 4, false);
}

void tst_DelayStrip::unitButtonMarksItself()
{
    for (bool output : {false, true}) {
        auto strip = make(output);
        QSignalSpy units(strip.get(), &DelayStrip::sigMsButtonChange);
        // Whatever the page does in its handler, the clicked button ends orange.
        connect(strip.get(), &DelayStrip::sigMsButtonChange, strip.get(), [&](int) {
            // On the first click, on m, this lights the two buttons that should end unlit. The
            // expected styles come out only if the strip sets all three after emitting the signal,
            // not before.
            strip->setMsButtonStyle(kLit);
            strip->setFtButtonStyle(kLit);
        });
        QTest::mouseClick(child<QToolButton>(strip.get(), QStringLiteral("toolButton_m")), Qt::LeftButton);
        QCOMPARE(units.count(), 1);
        QCOMPARE(units.first().first().toInt(), 1);
        QCOMPARE(unitStyles(strip.get()), (QStringList{QString(), kLit, QString()}));
        QTest::mouseClick(child<QToolButton>(strip.get(), QStringLiteral("toolButton_ft")), Qt::LeftButton);
        QCOMPARE(units.last().first().toInt(), 2);
        QCOMPARE(unitStyles(strip.get()), (QStringList{QString(), QString(), kLit}));
    }
}

// The fader limits a value to 0 to 6800 and reports only a real change. 9000 is therefore reported
// once, as 6800, while -5 becomes 0, where the fader already stands, and gives no report.
void tst_DelayStrip::faderReports_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("reports");

    // The fader stands at 0 before each row.
    QTest::newRow("1200") << 1200 << 1200 << 1;
    QTest::newRow("beyond the top") << 9000 << 6800 << 1;
    QTest::newRow("below the bottom") << -5 << 0 << 0;
    QTest::newRow("same value") << 0 << 0 << 0;
}

void tst_DelayStrip::faderReports()
{
    QFETCH(int, value);
    QFETCH(int, shown);
    QFETCH(int, reports);

    for (bool output : {false, true}) {
        auto strip = make(output);
        auto *fader = child<DSlider>(strip.get(), QStringLiteral("verticalSlider_delay"));
        QCOMPARE(fader->maximum(), 6800);
        QSignalSpy moved(strip.get(), &DelayStrip::sigSliderChange);
        QSignalSpy typed(strip.get(), &DelayStrip::sigTextChange);
        // Moving the fader from code is reported just like a move by the user, while setting the
        // text is not. A caller that only wants to redraw a strip has to allow for this.
        strip->setSliderValue(value);
        strip->setEditText(QStringLiteral("12.5 ms"));
        QCOMPARE(fader->value(), shown);
        QCOMPARE(moved.count(), reports);
        if (reports)
            QCOMPARE(moved.first().first().toInt(), shown);
        QCOMPARE(child<QLineEdit>(strip.get(), QStringLiteral("lineEdit_delay"))->text(), QStringLiteral("12.5 ms"));
        QCOMPARE(typed.count(), 0);
    }
}

void tst_DelayStrip::doubleClickMovesTo120()
{
    auto strip = make(true);
    QSignalSpy moved(strip.get(), &DelayStrip::sigSliderChange);
    auto *fader = child<DSlider>(strip.get(), QStringLiteral("verticalSlider_delay"));
    PageFixture::doubleClick(fader, QPoint(3, 3));
    QCOMPARE(fader->value(), 120);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first().first().toInt(), 120);
    // The fader already stands at 120, so the second double-click changes no value and adds no
    // report.
    PageFixture::doubleClick(fader, QPoint(3, 3));
    QCOMPARE(moved.count(), 1);
}

void tst_DelayStrip::editReports_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<bool>("pressReturn");

    QTest::newRow("input, Return") << false << true;
    QTest::newRow("input, focus elsewhere") << false << false;
    QTest::newRow("output, Return") << true << true;
    QTest::newRow("output, focus elsewhere") << true << false;
}

// The window owns the strip and a second field that is there only to take the focus away. Both
// ways of ending an edit, Return and loss of focus, must give the same single report.
void tst_DelayStrip::editReports()
{
    QFETCH(bool, output);
    QFETCH(bool, pressReturn);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // The two new expressions have different pointer types, and the conditional needs the casts to
    // their common base to have one type.
    DelayStrip *strip = output ? static_cast<DelayStrip *>(new Slider_Delay_Output(&window))
                               : static_cast<DelayStrip *>(new Slider_Delay_Input(&window));
    auto *elsewhere = new QLineEdit(&window);
    layout->addWidget(strip);
    layout->addWidget(elsewhere);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto *edit = child<QLineEdit>(strip, QStringLiteral("lineEdit_delay"));
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    // Attached once the field has the focus, so only the edit that follows is counted.
    QSignalSpy typed(strip, &DelayStrip::sigTextChange);
    edit->selectAll();
    // Any text goes out as typed; the page reads it.
    QTest::keyClicks(edit, QStringLiteral("12ms x"));
    if (pressReturn)
        QTest::keyClick(edit, Qt::Key_Return);
    else
        elsewhere->setFocus();
    // Return also makes the field give up its focus, and QLineEdit can signal the end of editing
    // for each of the two, so a count of 1 rules out a double report.
    QCOMPARE(typed.count(), 1);
    QCOMPARE(typed.first().first().toString(), QStringLiteral("12ms x"));
    QVERIFY(!edit->hasFocus());
}

void tst_DelayStrip::bypassReportsOnlyClicks()
{
    for (bool output : {false, true}) {
        auto strip = make(output);
        auto *bypass = child<QToolButton>(strip.get(), QStringLiteral("toolButton_bypass"));
        QVERIFY(bypass->isCheckable());
        QVERIFY(!bypass->isChecked());
        QSignalSpy bypassed(strip.get(), &DelayStrip::sigBypassState);
        strip->setBypassChecked(true);
        QVERIFY(bypass->isChecked());
        QCOMPARE(bypassed.count(), 0);
        // The setter left the button checked, so this click unchecks it and the signal carries the
        // new state, false.
        QTest::mouseClick(bypass, Qt::LeftButton);
        QCOMPARE(bypassed.count(), 1);
        QCOMPARE(bypassed.first().first().toBool(), false);
    }
}

// The buttons column names those that variant F hides; other is a button that stays, used to probe
// the link state.
void tst_DelayStrip::variant_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("other");

    QTest::newRow("input") << false << QStringList{"toolButton_D"} << "toolButton_B";
    QTest::newRow("output") << true << QStringList{"toolButton_7", "toolButton_8"} << "toolButton_2";
}

void tst_DelayStrip::variant()
{
    QFETCH(bool, output);
    QFETCH(QStringList, buttons);
    QFETCH(QString, other);

    auto strip = make(output);
    // Asks isHidden because the strip itself is never shown, so isVisible would be false for each
    // button whatever the variant.
    auto hidden = [&] {
        int n = 0;
        for (const QString &name : buttons)
            n += child<QToolButton>(strip.get(), name)->isHidden() ? 1 : 0;
        return n;
    };
    auto spy = linkSpy(strip.get());
    auto *otherButton = child<QToolButton>(strip.get(), other);
    // Turns the link on. Each later click reports the opposite of the state held, which is how
    // this test reads that state.
    QTest::mouseClick(otherButton, Qt::LeftButton);
    strip->setMButtonStyle(kLit);

    // No device yet: nothing at all changes, the link state neither.
    strip->refreshVariant(0);
    QCOMPARE(hidden(), 0);
    QCOMPARE(unitStyles(strip.get()), (QStringList{QString(), kLit, QString()}));
    QTest::mouseClick(otherButton, Qt::LeftButton);
    // False shows that the link was still on; a refresh that had cleared it would have given true.
    QCOMPARE(spy->last().at(1).toBool(), false);

    // Turns the link on again, so that the refresh for F has a state to clear.
    QTest::mouseClick(otherButton, Qt::LeftButton);
    strip->refreshVariant('F');
    QCOMPARE(hidden(), buttons.size());
    // ms is marked; m and ft keep what they had.
    QCOMPARE(unitStyles(strip.get()), (QStringList{kLit, kLit, QString()}));
    QTest::mouseClick(otherButton, Qt::LeftButton);
    // True shows that the refresh set the link back to off; had the state survived, the click
    // would have given false.
    QCOMPARE(spy->last().at(1).toBool(), true);

    strip->refreshVariant('H');
    QCOMPARE(hidden(), 0);
}

// A new strip carries the text DELAY. and sets its title anew when the language changes. With the
// translator removed it therefore reads Delay, the untranslated source text, and does not return
// to what it showed at first.
void tst_DelayStrip::titleFollowsTheLanguage()
{
    auto input = make(false);
    auto output = make(true);
    for (DelayStrip *s : {input.get(), output.get()})
        QCOMPARE(child<QLabel>(s, QStringLiteral("label_title"))->text(), QStringLiteral("DELAY."));

    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/language/ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    // Top-level widgets get the language change as a posted event, so the event loop must run
    // before the title can follow.
    QCoreApplication::processEvents();
    for (DelayStrip *s : {input.get(), output.get()})
        QCOMPARE(child<QLabel>(s, QStringLiteral("label_title"))->text(), QStringLiteral("延时"));
    QCoreApplication::removeTranslator(&chinese);
    QCoreApplication::processEvents();
    for (DelayStrip *s : {input.get(), output.get()})
        QCOMPARE(child<QLabel>(s, QStringLiteral("label_title"))->text(), QStringLiteral("Delay"));
}

QTEST_MAIN(tst_DelayStrip)
#include "tst_delaystrip.moc"
