/*
 * Exercises the signal generator dialog from the outside: tests work its named child widgets with
 * keys, clicks and typed text, then compare the gen values in AllData and the notices caught by a
 * spy. init sets known start values, builds the dialog and attaches the spy; openDialog adds the
 * variant, a refresh, an active window and an emptied spy. Refreshing runs the other way, from
 * records to widgets, and is checked for sending nothing and for leaving stored values as they
 * are, even those a control cannot show.
 */
#include "alldata.h"
#include "namedchild.h"
#include "pagefixture.h"
#include "signalgenview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using PageFixture::Notice;

enum Action { ChooseType, DragLevel, TypeLevel, LeaveLevel, Switch, FreqUp, TimeUp, CheckOutput, ClickAll };
// Outputs stands for eight flags compared as one mask; the others name a single number in AllData.
enum Field { Type, Level, Mute, Freq, Time, Outputs };

const TypeNumCH kGenerator(0xFD, 0);
const TypeNumCH kNone(0xFF, 0);

// The notice expected for a generator setting. It carries -1 and not the new value, which is found
// in AllData.
Notice gen(int kind)
{
    return Notice{QStringLiteral("UI_SIGNAL"), kind, kGenerator, -1, kNone};
}

// For a routing change the output is the channel and the generator moves to the last field.
// Outputs are numbered from 1 here and from 0 in TypeNumCH, so route(3) names TypeNumCH(1, 2).
Notice route(int output)
{
    return Notice{QStringLiteral("UI_SIGNAL"), 57, TypeNumCH(1, quint8(output - 1)), -1, kGenerator};
}

// The outputs as bits: output k is bit k - 1.
int outputBits()
{
    RecordsLock lock;
    int bits = 0;
    for (int i = 0; i < 8; ++i) {
        if (AllData::genOutputs[i])
            bits |= 1 << i;
    }
    return bits;
}

} // namespace

// Lets a list of notices be a test data column, which is read back through the metatype system. It
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Notice>)

// The signal generator dialog: what each control writes into the generator
// values and sends, how it loads them, the variant and the language.
class tst_SignalGenView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void userActions_data();
    void userActions();
    void levelText_data();
    void levelText();
    void refreshLoadsTheControls();
    void refreshShowsTheOutputs_data();
    void refreshShowsTheOutputs();
    void variantHidesOutputs7And8();
    void beforeIdentification();
    void cancelAndCloseSendNothing();
    void languageChange();

private:
    template<typename T>
    T *child(const char *name) const { return namedChild<T>(dialog.get(), name); }
    QCheckBox *output(int k) const
    {
        return namedChild<QCheckBox>(dialog.get(), QStringLiteral("checkBox_Out_%1").arg(k).toLatin1().constData());
    }
    void openDialog();
    // A click on the box's indicator; its middle may lie beyond the text.
    static void tick(QCheckBox *box) { PageFixture::click(box, QPoint(8, box->height() / 2)); }

    std::unique_ptr<SignalGenView> dialog;
    std::unique_ptr<PageFixture::NoticeSpy> spy;
};

void tst_SignalGenView::initTestCase()
{
    registerSharedTypes();
}

void tst_SignalGenView::init()
{
    // The reset comes first, or it would undo the values set below. The rows count from those:
    // level 30 is 30 - 80 = -50 dB, and mute 127 is stopped.
    AllData::resetToStartValues();
    {
        RecordsLock lock;
        AllData::genType = 0;
        AllData::genLevel = 30;
        AllData::genFreq = 1000;
        AllData::genSweepTime = 5;
        AllData::genMute = 127;
    }
    dialog = std::make_unique<SignalGenView>();
    dialog->ensureForm();
    // Attached last, so the set-up is not recorded. No variant is set in init, which
    // beforeIdentification depends on.
    spy = std::make_unique<PageFixture::NoticeSpy>(dialog.get());
}

void tst_SignalGenView::cleanup()
{
    // The spy was given the dialog, so it goes first.
    spy.reset();
    dialog.reset();
}

void tst_SignalGenView::openDialog()
{
    // The variant comes before the refresh, since a refresh without one leaves the form's
    // defaults, as beforeIdentification shows. The window is made active so that keys and focus
    // changes work as they do for a user, and the final take drops whatever was sent so far.
    PageFixture::setVariant(dialog.get(), 'H');
    dialog->refreshView();
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    spy->take();
}

void tst_SignalGenView::userActions_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QList<Notice>>("notices");

    // Start: sine, level 30 (-50 dB), 1000 Hz, 5 s, stopped, no outputs.
    QTest::newRow("choose white") << int(ChooseType) << "Down" << int(Type) << 1 << QList<Notice>{gen(55)};
    QTest::newRow("choose sweep") << int(ChooseType) << "End" << int(Type) << 3 << QList<Notice>{gen(55)};
    // A whole drag must arrive as a single notice, with the level at its upper end, 86 for +6 dB.
    QTest::newRow("drag the level to the top") << int(DragLevel) << "" << int(Level) << 86 << QList<Notice>{gen(56)};
    // The level is dB + 80, limited to 20 to 86. -20.5 gives 59.5, and the half rounds up to 60;
    // 7.4 would pass the limit and stops at 86; -100 stops at 20; text without a number counts as
    // 0 dB, which is 80.
    QTest::newRow("type -20.5") << int(TypeLevel) << "-20.5" << int(Level) << 60 << QList<Notice>{gen(56)};
    QTest::newRow("type 7.4") << int(TypeLevel) << "7.4" << int(Level) << 86 << QList<Notice>{gen(56)};
    QTest::newRow("type -100") << int(TypeLevel) << "-100" << int(Level) << 20 << QList<Notice>{gen(56)};
    QTest::newRow("type no number") << int(TypeLevel) << "loud" << int(Level) << 80 << QList<Notice>{gen(56)};
    // The field's own text keeps the level: the unit is not read as no number.
    QTest::newRow("commit the shown -50dB") << int(TypeLevel) << "-50dB" << int(Level) << 30
                                            << QList<Notice>{gen(56)};
    QTest::newRow("leave the field with -12") << int(LeaveLevel) << "-12" << int(Level) << 68
                                              << QList<Notice>{gen(56)};
    // Mute holds 0 while the generator runs and 127 while it is stopped.
    QTest::newRow("switch on") << int(Switch) << "" << int(Mute) << 0 << QList<Notice>{gen(58)};
    QTest::newRow("frequency up") << int(FreqUp) << "" << int(Freq) << 1001 << QList<Notice>{gen(59)};
    QTest::newRow("sweep time up") << int(TimeUp) << "" << int(Time) << 6 << QList<Notice>{gen(60)};
    QTest::newRow("check output 3") << int(CheckOutput) << "3" << int(Outputs) << 0x04 << QList<Notice>{route(3)};
    QTest::newRow("check output 8") << int(CheckOutput) << "8" << int(Outputs) << 0x80 << QList<Notice>{route(8)};
    // Every box changes, then one more notice for output 1.
    QTest::newRow("all on") << int(ClickAll) << "" << int(Outputs) << 0xFF
                            << QList<Notice>{route(1), route(2), route(3), route(4), route(5), route(6), route(7),
                                             route(8), route(1)};
}

void tst_SignalGenView::userActions()
{
    QFETCH(int, action);
    QFETCH(QString, arg);
    QFETCH(int, field);
    QFETCH(int, expected);
    QFETCH(QList<Notice>, notices);

    openDialog();
    switch (Action(action)) {
    case ChooseType: {
        auto *combo = child<QComboBox>("comboBox");
        combo->setFocus();
        PageFixture::key(combo, arg == QLatin1String("End") ? Qt::Key_End : Qt::Key_Down);
        break;
    }
    case DragLevel:
        // Far enough to run past the end of the track, so the expected level is the maximum and
        // does not depend on the slider's width.
        PageFixture::dragHandle(child<QSlider>("horizontalSlider_level"), QPoint(1000, 0));
        break;
    case TypeLevel:
        PageFixture::typeText(child<QLineEdit>("lineEdit_level"), arg);
        break;
    case LeaveLevel:
        PageFixture::typeTextAndLeave(child<QLineEdit>("lineEdit_level"), arg);
        break;
    case Switch:
        PageFixture::click(child<QToolButton>("toolButton_sw"));
        break;
    case FreqUp:
        PageFixture::key(child<QSpinBox>("spinBox_F"), Qt::Key_Up);
        break;
    case TimeUp:
        PageFixture::key(child<QSpinBox>("spinBox_time"), Qt::Key_Up);
        break;
    case CheckOutput:
        tick(output(arg.toInt()));
        break;
    case ClickAll:
        tick(child<QCheckBox>("checkBox_all"));
        break;
    }

    int got = 0;
    {
        RecordsLock lock;
        switch (Field(field)) {
        case Type: got = AllData::genType; break;
        case Level: got = AllData::genLevel; break;
        case Mute: got = AllData::genMute; break;
        case Freq: got = AllData::genFreq; break;
        case Time: got = AllData::genSweepTime; break;
        case Outputs: break;
        }
    }
    // outputBits takes the lock itself, so it is called after the block above has released it.
    if (field == Outputs)
        got = outputBits();
    QCOMPARE(got, expected);

    // Both lists are turned into text so that a failure prints readable notices. Order and number
    // count too, as in the nine notices of the "all on" row.
    const QList<Notice> sent = spy->take();
    QStringList seen;
    for (const Notice &n : sent)
        seen << PageFixture::describe(n);
    QStringList wanted;
    for (const Notice &n : notices)
        wanted << PageFixture::describe(n);
    QCOMPARE(seen, wanted);

    // Whichever control was used, slider and field must agree afterwards: a typed 7.4 is rewritten
    // as 6dB.
    if (field == Level) {
        QCOMPARE(child<QSlider>("horizontalSlider_level")->value(), expected);
        QCOMPARE(child<QLineEdit>("lineEdit_level")->text(), SignalGenView::levelText(expected));
    }
}

void tst_SignalGenView::levelText_data()
{
    // A row holds two separate conversions, level to text and typed to read. The typed text need
    // not be how the level is written: -100 reads as 20, which is written -60dB.
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("read");

    QTest::newRow("-60 dB") << 20 << "-60dB" << "-60dB" << 20;
    QTest::newRow("0 dB") << 80 << "0dB" << "0" << 80;
    QTest::newRow("+6 dB") << 86 << "6dB" << "6dB" << 86;
    QTest::newRow("below the range") << 20 << "-60dB" << "-100" << 20;
    QTest::newRow("above the range") << 86 << "6dB" << "7.4" << 86;
    QTest::newRow("half rounds up") << 60 << "-20dB" << "-20.5" << 60;
    // A unit with no digits reads as 0 dB, not as the lower limit.
    QTest::newRow("no number") << 80 << "0dB" << "dB" << 80;
}

void tst_SignalGenView::levelText()
{
    QFETCH(int, level);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(int, read);

    QCOMPARE(SignalGenView::levelText(level), text);
    QCOMPARE(SignalGenView::levelFromText(typed), read);
}

void tst_SignalGenView::refreshLoadsTheControls()
{
    openDialog();
    // Puts the button into its running state, so that the refresh has something to undo when it
    // loads mute 127.
    PageFixture::click(child<QToolButton>("toolButton_sw"));
    QVERIFY(child<QToolButton>("toolButton_sw")->isChecked());
    {
        RecordsLock lock;
        AllData::genType = 3;
        AllData::genLevel = 86;
        AllData::genFreq = 0;          // before any device data
        AllData::genSweepTime = 40;    // outside the control's range
        AllData::genMute = 127;
    }
    // Drops the notice from the click, so the count after the refresh speaks for the refresh
    // alone.
    spy->take();
    dialog->refreshView();

    QCOMPARE(child<QComboBox>("comboBox")->currentIndex(), 3);
    QCOMPARE(child<QWidget>("widget_type")->styleSheet(), QStringLiteral("image: url(:/img/image/sweep.png);"));
    QCOMPARE(child<QSlider>("horizontalSlider_level")->value(), 86);
    QCOMPARE(child<QLineEdit>("lineEdit_level")->text(), QStringLiteral("6dB"));
    // The spin boxes limit what they show, 0 to 20 and 40 to 30, but the records must keep 0 and
    // 40: showing a value is not editing it.
    QCOMPARE(child<QSpinBox>("spinBox_F")->value(), 20);
    QCOMPARE(child<QSpinBox>("spinBox_time")->value(), 30);
    // A stopped generator shows stopped, whatever the button showed before.
    QVERIFY(!child<QToolButton>("toolButton_sw")->isChecked());
    QCOMPARE(spy->count(), 0);
    {
        RecordsLock lock;
        QCOMPARE(int(AllData::genFreq), 0);
        QCOMPARE(int(AllData::genSweepTime), 40);
        QCOMPARE(int(AllData::genType), 3);
        // A type the device does not have.
        AllData::genType = 9;
    }
    dialog->refreshView();
    // No entry is selected for type 9, and the picture stays that of the last type shown.
    QCOMPARE(child<QComboBox>("comboBox")->currentIndex(), -1);
    QCOMPARE(child<QWidget>("widget_type")->styleSheet(), QStringLiteral("image: url(:/img/image/sweep.png);"));
    QCOMPARE(spy->count(), 0);
    RecordsLock lock;
    QCOMPARE(int(AllData::genType), 9);
}

void tst_SignalGenView::refreshShowsTheOutputs_data()
{
    QTest::addColumn<QList<int>>("ticked");     // boxes the user ticks before
    QTest::addColumn<int>("stored");            // the outputs then, as bits
    QTest::addColumn<int>("click");             // a box the user ticks after

    // Shown and stored outputs differ on purpose: here box 5 must go off and box 3 come on.
    QTest::newRow("output 5 shown, output 3 stored") << QList<int>{5} << 0x04 << 1;
    QTest::newRow("none shown, a running generator on 3 to 8") << QList<int>{} << 0xFC << 3;
    QTest::newRow("1 and 8 shown, none stored") << QList<int>{1, 8} << 0x00 << 8;
    QTest::newRow("all stored") << QList<int>{2} << 0xFF << 2;
}

// A refresh shows the stored outputs and sends nothing; the boxes still
// route when the user ticks one.
void tst_SignalGenView::refreshShowsTheOutputs()
{
    QFETCH(QList<int>, ticked);
    QFETCH(int, stored);
    QFETCH(int, click);

    openDialog();
    for (int k : ticked)
        tick(output(k));
    {
        RecordsLock lock;
        // The ticks have already written the flags, so they are overwritten here without telling
        // the dialog. 0xFC clears outputs 1 and 2 and sets 3 to 8.
        for (int i = 0; i < 8; ++i)
            AllData::genOutputs[i] = quint8((stored >> i) & 1);
    }
    spy->take();
    dialog->refreshView();

    QCOMPARE(spy->count(), 0);
    for (int k = 1; k <= 8; ++k)
        QCOMPARE(output(k)->isChecked(), bool(stored & (1 << (k - 1))));
    // Stays off even in the row with all eight outputs stored: a refresh does not derive it from
    // them.
    QVERIFY(!child<QCheckBox>("checkBox_all")->isChecked());
    QCOMPARE(outputBits(), stored);

    tick(output(click));
    QStringList seen;
    for (const Notice &n : spy->take())
        seen << PageFixture::describe(n);
    QCOMPARE(seen, QStringList{PageFixture::describe(route(click))});
    // A click toggles one bit: 0x04 with box 1 gives 0x05, and 0xFC with box 3 gives 0xF8.
    QCOMPARE(outputBits(), stored ^ (1 << (click - 1)));
}

void tst_SignalGenView::variantHidesOutputs7And8()
{
    {
        RecordsLock lock;
        AllData::genOutputs[7] = 1;
    }
    PageFixture::setVariant(dialog.get(), 'F');
    dialog->refreshView();
    // isHidden also works here, where the dialog is not shown and isVisible would be false for all
    // boxes.
    for (int k = 1; k <= 8; ++k)
        QCOMPARE(output(k)->isHidden(), k >= 7);
    // Hiding a box must not clear its output: box 8 still loads as checked and the mask stays
    // 0x80.
    QVERIFY(output(8)->isChecked());
    QCOMPARE(outputBits(), 0x80);

    PageFixture::setVariant(dialog.get(), 'H');
    dialog->refreshView();
    for (int k = 1; k <= 8; ++k)
        QVERIFY(!output(k)->isHidden());
}

void tst_SignalGenView::beforeIdentification()
{
    // No device yet: the form's defaults; type, level and spin boxes are silent.
    dialog->refreshView();
    dialog->show();
    // The records hold level 30 and frequency 1000, so the 0 and 20 below show that nothing was
    // loaded from them.
    QCOMPARE(child<QComboBox>("comboBox")->currentText(), QStringLiteral("Sine"));
    QCOMPARE(child<QLineEdit>("lineEdit_level")->text(), QStringLiteral("0"));
    QCOMPARE(child<QSpinBox>("spinBox_F")->value(), 20);
    child<QComboBox>("comboBox")->setCurrentIndex(1);
    // The picture follows the choice even while record and notice are held back.
    QCOMPARE(child<QWidget>("widget_type")->styleSheet(), QStringLiteral("image: url(:/img/image/white.png);"));
    child<QSpinBox>("spinBox_F")->setValue(500);
    child<QSlider>("horizontalSlider_level")->setValue(40);
    QCOMPARE(spy->count(), 0);
    {
        RecordsLock lock;
        QCOMPARE(int(AllData::genType), 0);
        QCOMPARE(int(AllData::genFreq), 1000);
    }

    // The switch and the outputs always send.
    PageFixture::click(child<QToolButton>("toolButton_sw"));
    QVERIFY(spy->takeOne(QStringLiteral("UI_SIGNAL"), 58, kGenerator));
    tick(output(2));
    QVERIFY(spy->takeOne(QStringLiteral("UI_SIGNAL"), 57, TypeNumCH(1, 1)));

    // A typed level lowers the flag for good.
    PageFixture::typeText(child<QLineEdit>("lineEdit_level"), QStringLiteral("-10"));
    QVERIFY(spy->takeOne(QStringLiteral("UI_SIGNAL"), 56, kGenerator));
    // A spin box was silent when set above and sends now. The silent checks therefore have to run
    // before the typed level.
    child<QSpinBox>("spinBox_time")->setValue(9);
    QVERIFY(spy->takeOne(QStringLiteral("UI_SIGNAL"), 60, kGenerator));
}

void tst_SignalGenView::cancelAndCloseSendNothing()
{
    // The second pass reopens the dialog the first one hid. openDialog empties the spy, so the two
    // buttons are judged separately.
    for (const char *button : {"pushButton_cancel", "toolButton_close"}) {
        openDialog();
        PageFixture::click(child<QAbstractButton>(button));
        QVERIFY(dialog->isHidden());
        QCOMPARE(spy->count(), 0);
    }
}

void tst_SignalGenView::languageChange()
{
    openDialog();
    QString title, all, cancel, sine, suffix;
    // Texts are collected in the lambda and compared afterwards: a failing QCOMPARE returns from
    // the function it stands in, which would end the lambda and not the test.
    QVERIFY(PageFixture::inLanguage(QStringLiteral(":/language/ch.qm"), [&] {
        title = child<QLabel>("label_title")->text();
        all = child<QCheckBox>("checkBox_all")->text();
        cancel = child<QPushButton>("pushButton_cancel")->text();
        sine = child<QComboBox>("comboBox")->itemText(0);
        suffix = child<QSpinBox>("spinBox_time")->suffix();
    }));

    QCOMPARE(title, QStringLiteral("信号发生器"));
    QCOMPARE(all, QStringLiteral("全部"));
    QCOMPARE(cancel, QStringLiteral("取消"));
    // The type names and the unit keep the form's texts.
    QCOMPARE(sine, QStringLiteral("Sine"));
    QCOMPARE(suffix, QStringLiteral("s"));
    // Read after inLanguage has finished, so the English title must be back.
    QCOMPARE(child<QLabel>("label_title")->text(), QStringLiteral("Signal Generator"));
    QCOMPARE(spy->count(), 0);
}

// Supplies main with a QApplication, then pulls in the moc output for the Q_OBJECT class defined
// above.
QTEST_MAIN(tst_SignalGenView)
#include "tst_signalgenview.moc"
