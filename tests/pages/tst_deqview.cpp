/*
 * Drives a DeqView page through its own widgets and compares three results: the raw value in
 * AllData::channelTable, the text on the page and the notices the page sends. Each test gets fresh
 * records and a page showing input A, with the notice spy attached last so that set-up traffic
 * stays out of the counts. Slots ending in _data fill the table for the test of the same name.
 * Where a test writes records directly, it does so under RecordsLock, and the page shows the
 * values once a reload, a band selection or a notice makes it read them.
 */
#include "alldata.h"
#include "channelbackdrop.h"
#include "deqview.h"
#include "namedchild.h"
#include "pagefixture.h"
#include "switchbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <memory>

namespace {

using PageFixture::Notice;

// The second argument doubles as the index into AllData::channelTable for inputs: tests write
// channelTable[1] and then show kInputB.
const TypeNumCH kInputA(TypeNumCH::Input, 0);
const TypeNumCH kInputB(TypeNumCH::Input, 1);
const TypeNumCH kInputC(TypeNumCH::Input, 2);

// Tells userActions() how to work a control and how to read the row's "arg": a key name, text to
// type, a combo box index, or nothing for a switch.
enum Action { Key, Type, TypeSpin, Choose, Switch };
// Names the per-band value that a row expects to change. Rows carry it as an int, and fieldOf()
// casts it back.
enum Field { Threshold, Ratio, Attack, Release, Q, Freq, Gain, Mode, BandType, Bypass };

// Reads one value of zero-based band b as an int, so a single "stored" column can serve arrays of
// different types. The reference points into the live table, so the caller holds RecordsLock. A
// field number outside the enum gives -1.
int fieldOf(const ChannelData &d, int field, int b)
{
    switch (Field(field)) {
    case Threshold: return d.deqThreshold[b];
    case Ratio: return d.deqRatio[b];
    case Attack: return d.deqAttack[b];
    case Release: return d.deqRelease[b];
    case Q: return d.deq.q[b];
    case Freq: return d.deq.freq[b];
    case Gain: return d.deq.gain[b];
    case Mode: return d.deqMode[b];
    case BandType: return d.deq.type[b];
    case Bypass: return d.deq.bypass[b];
    }
    return -1;
}

} // namespace

// The dynamic EQ page: what each control writes and sends for the selected
// band, the band selection, the texts, the host panel's notices, the link
// buttons and the language.
class tst_DeqView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, and init() and cleanup() around each row of each test, so
    // no row sees widgets left over from the one before.
    void initTestCase();
    void init();
    void cleanup();

    void formatters_data();
    void formatters();
    void userActions_data();
    void userActions();
    void bandSelection();
    void bandNumbersOutsideTheFiveChangeNothing();
    void reloadKeepsTheBandFramesAsTheyAre();
    void shownValues_data();
    void shownValues();
    void reload_data();
    void reload();
    void panelNotices_data();
    void panelNotices();
    void linkButtons_data();
    void linkButtons();
    void languageChange();

private:
    // Looks the widget up in the current page on each call. The pointer is good until cleanup()
    // destroys that page, so it must not be kept between tests.
    template<typename T>
    T *part(const char *name) const
    {
        return namedChild<T>(page.get(), name);
    }
    // Gives the page's notices as text such as "22 ch 0,0 value 3": the kind, the channel's type
    // and number, then the value. For a control change that value is the zero-based band, not the
    // new setting.
    QStringList sent() { return spy->takeLines(QStringLiteral("UI_DEQ")); }

    // The spy is built on the page's raw pointer, so the page is declared first and, as members
    // are destroyed in reverse order, outlives it.
    std::unique_ptr<DeqView> page;
    std::unique_ptr<PageFixture::NoticeSpy> spy;
};

void tst_DeqView::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    registerSharedTypes();
}

// The order matters here: records first, since the page reads them, then the page, then the spy.
void tst_DeqView::init()
{
    PageFixture::freshRecords();
    page = std::make_unique<DeqView>();
    // The page has to be shown and active because later tests give its controls the focus and send
    // them key presses.
    QVERIFY(PageFixture::showActive(page.get(), QSize(720, 230)));
    PageFixture::setVariant(page.get(), 'H');
    page->refreshView(kInputA);
    // Created after refreshView(), so tests can demand a count of 0 without allowing for notices
    // from set-up.
    spy = std::make_unique<PageFixture::NoticeSpy>(page.get());
}

// Takes things down in the reverse order of init(): the spy goes while the page it was built on
// still exists.
void tst_DeqView::cleanup()
{
    spy.reset();
    page.reset();
}

// "which" picks the formatter, 0 to 4. The rows fix the scales: a threshold is the value minus 135
// (100 gives -35 dB), attack counts 2 ms steps and release 8 ms steps (250 gives 500 ms and 2000
// ms). Gain is tenths of a dB above 400, so 455 gives +5.5dB; it is held to 400..600, so 350 reads
// +0dB and 700 reads +20dB.
void tst_DeqView::formatters_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("threshold 100") << 0 << 100 << "-35 dB";
    QTest::newRow("threshold 135") << 0 << 135 << "0 dB";
    QTest::newRow("threshold 155") << 0 << 155 << "20 dB";
    QTest::newRow("ratio 4") << 1 << 4 << "4:1";
    QTest::newRow("ratio 10") << 1 << 10 << "10:1";
    QTest::newRow("attack 1") << 2 << 1 << "2 ms";
    QTest::newRow("attack 250") << 2 << 250 << "500 ms";
    QTest::newRow("release 1") << 3 << 1 << "8 ms";
    QTest::newRow("release 250") << 3 << 250 << "2000 ms";
    QTest::newRow("gain 400") << 4 << 400 << "+0dB";
    QTest::newRow("gain 455") << 4 << 455 << "+5.5dB";
    QTest::newRow("gain 600") << 4 << 600 << "+20dB";
    QTest::newRow("gain 700") << 4 << 700 << "+20dB";
    QTest::newRow("gain 350") << 4 << 350 << "+0dB";
}

// The formatters are static, so they are called on the class and the page made by init() plays no
// part. A "which" beyond 3 falls to the gain formatter.
void tst_DeqView::formatters()
{
    QFETCH(int, which);
    QFETCH(int, value);
    QFETCH(QString, text);
    QString got;
    switch (which) {
    case 0: got = DeqView::formatThreshold(value); break;
    case 1: got = DeqView::formatRatio(value); break;
    case 2: got = DeqView::formatAttack(value); break;
    case 3: got = DeqView::formatRelease(value); break;
    default: got = DeqView::formatGain(value); break;
    }
    QCOMPARE(got, text);
}

// One row is one user action on one control. "stored" is the raw record value, "shownIn" and
// "shown" name a widget and its expected text, and "notices" is the complete list the action may
// send. Bands count from 0, and the rows between them use all five, so a write to the wrong band
// shows up.
void tst_DeqView::userActions_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shownIn");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("notices");

    // Each band starts with threshold 100, ratio, attack and release 1, Q
    // 0.6, 0 dB, "Cut Above", "DEQ" and bypass off.
    QTest::newRow("threshold to the top") << 0 << "Thresh_Slider" << int(Key) << "End" << int(Threshold) << 155
                                          << "label_Thresh" << "20 dB" << QStringList{"8 ch 0,0 value 0"};
    QTest::newRow("ratio up") << 2 << "spinBox_ratio" << int(Key) << "Up" << int(Ratio) << 2 << "lineEdit_Ratio"
                              << "2:1" << QStringList{"26 ch 0,0 value 2"};
    QTest::newRow("attack to the top") << 4 << "Attack_Slider" << int(Key) << "End" << int(Attack) << 250
                                       << "lineEdit_Attack" << "500 ms" << QStringList{"27 ch 0,0 value 4"};
    QTest::newRow("release up") << 1 << "Release_Slider" << int(Key) << "Up" << int(Release) << 2
                                << "lineEdit_Release" << "16 ms" << QStringList{"28 ch 0,0 value 1"};
    QTest::newRow("maximum effect up") << 3 << "MaxEffect_Slider" << int(Key) << "Up" << int(Gain) << 401
                                       << "lineEdit_Max" << "+0.1dB" << QStringList{"20 ch 0,0 value 3"};
    // The fraction of a typed effect is dropped: 5.9 becomes 5 dB, stored as 400 + 5 * 10 = 450.
    // The slider is finer, as one step in the row above stores 401, or +0.1dB.
    QTest::newRow("maximum effect 5.9") << 0 << "lineEdit_Max" << int(Type) << "5.9" << int(Gain) << 450
                                        << "lineEdit_Max" << "+5dB" << QStringList{"20 ch 0,0 value 0"};
    // Negative effects do not exist on this scale, so -3 ends at the lower limit, 400, and the
    // field is rewritten to match.
    QTest::newRow("maximum effect -3") << 0 << "lineEdit_Max" << int(Type) << "-3" << int(Gain) << 400
                                       << "lineEdit_Max" << "+0dB" << QStringList{"20 ch 0,0 value 0"};
    // The number is far too large for an int. It must still end at the upper limit of 600, not
    // wrap round or drop to zero.
    QTest::newRow("maximum effect of 24 digits") << 0 << "lineEdit_Max" << int(Type) << "100000000000000000000000"
                                                 << int(Gain) << 600 << "lineEdit_Max" << "+20dB"
                                                 << QStringList{"20 ch 0,0 value 0"};
    QTest::newRow("maximum effect 35") << 0 << "lineEdit_Max" << int(Type) << "35" << int(Gain) << 600
                                       << "lineEdit_Max" << "+20dB" << QStringList{"20 ch 0,0 value 0"};
    // Text that is no number is stored as the lower limit, 20, and the field shows that instead of
    // what was typed. The next row covers the upper limit, 20000.
    QTest::newRow("frequency abc") << 1 << "lineEdit_Freq" << int(Type) << "abc" << int(Freq) << 20
                                   << "lineEdit_Freq" << "20" << QStringList{"22 ch 0,0 value 1"};
    QTest::newRow("frequency 25000") << 1 << "lineEdit_Freq" << int(Type) << "25000" << int(Freq) << 20000
                                     << "lineEdit_Freq" << "20000" << QStringList{"22 ch 0,0 value 1"};
    // Q is stored in tenths: 50 is limited to 15.0 and stored as 150.
    QTest::newRow("Q 50") << 2 << "doubleSpinBox_Q" << int(TypeSpin) << "50" << int(Q) << 150 << "doubleSpinBox_Q"
                          << "15.0" << QStringList{"21 ch 0,0 value 2"};
    // For the mode, the combo box index and the stored value differ: index 3 is stored as 4. The
    // type row below stores its index 2 unchanged, so the two boxes cannot share one conversion.
    QTest::newRow("mode Boost Below") << 0 << "comboBox_Mode" << int(Choose) << "3" << int(Mode) << 4
                                      << "comboBox_Mode" << "Boost Below" << QStringList{"25 ch 0,0 value 0"};
    QTest::newRow("type HSEQ") << 4 << "comboBox_Type" << int(Choose) << "2" << int(BandType) << 2
                               << "comboBox_Type" << "HSEQ" << QStringList{"23 ch 0,0 value 4"};
    // The switch has no text to compare, so "shownIn" is empty and the test ends after the record
    // and the notices.
    QTest::newRow("bypass on") << 3 << "widget_sw" << int(Switch) << "" << int(Bypass) << 1 << "" << ""
                               << QStringList{"24 ch 0,0 value 3"};
}

void tst_DeqView::userActions()
{
    QFETCH(int, band);
    QFETCH(QString, control);
    QFETCH(int, action);
    QFETCH(QString, arg);
    QFETCH(int, field);
    QFETCH(int, stored);
    QFETCH(QString, shownIn);
    QFETCH(QString, shown);
    QFETCH(QStringList, notices);

    // The band must be chosen before the control is used, as it decides which array element is
    // written. Choosing it sends no notice, which the next line checks so that the final list
    // holds the action's notices alone.
    page->onDeq_ButtonObj(band);
    QCOMPARE(spy->count(), 0);
    QWidget *w = part<QWidget>(qPrintable(control));
    switch (Action(action)) {
    case Key:
        w->setFocus();
        // Any argument other than "End" is pressed as Up.
        PageFixture::key(w, arg == QLatin1String("End") ? Qt::Key_End : Qt::Key_Up);
        break;
    case Type:
        PageFixture::typeText(qobject_cast<QLineEdit *>(w), arg);
        break;
    case TypeSpin: {
        auto *spin = qobject_cast<QDoubleSpinBox *>(w);
        spin->setFocus();
        // Selecting the old text first makes the typed digits replace it instead of joining it.
        // Return then commits the number.
        spin->selectAll();
        QTest::keyClicks(spin, arg);
        QTest::keyClick(spin, Qt::Key_Return);
        break;
    }
    case Choose:
        qobject_cast<QComboBox *>(w)->setCurrentIndex(arg.toInt());
        break;
    case Switch:
        PageFixture::click(w);
        break;
    }

    {
        // The lock covers just the read of the record and is released at the end of the block,
        // also when the comparison fails and returns early.
        RecordsLock lock;
        QCOMPARE(fieldOf(AllData::channelTable[0], field, band), stored);
    }
    QStringList got = sent();
    // The spin box reports each value it takes while the number is typed.
    if (action == TypeSpin)
        got.removeDuplicates();
    QCOMPARE(got, notices);
    if (shownIn.isEmpty())
        return;
    QWidget *shownWidget = part<QWidget>(qPrintable(shownIn));
    // The class of the widget decides how its text is read. For the spin box, text() includes the
    // fixed decimals, hence "15.0" and not "15".
    if (auto *edit = qobject_cast<QLineEdit *>(shownWidget))
        QCOMPARE(edit->text(), shown);
    else if (auto *label = qobject_cast<QLabel *>(shownWidget))
        QCOMPARE(label->text(), shown);
    else if (auto *combo = qobject_cast<QComboBox *>(shownWidget))
        QCOMPARE(combo->currentText(), shown);
    else if (auto *spin = qobject_cast<QDoubleSpinBox *>(shownWidget))
        QCOMPARE(spin->text(), shown);
}

// The records of band 3 are changed while band 1 is showing, so the new values can appear only if
// selecting the band reads the records again.
void tst_DeqView::bandSelection()
{
    {
        RecordsLock lock;
        AllData::channelTable[0].deqThreshold[2] = 120;
        AllData::channelTable[0].deq.freq[2] = 3300;
        AllData::channelTable[0].deq.bypass[2] = 1;
    }
    QCOMPARE(page->selectedBand(), 0);
    // A non-empty style sheet on the frame marks the selected band; the frames of other bands have
    // an empty one.
    QVERIFY(!part<QWidget>("Widget_DEQ1")->styleSheet().isEmpty());
    // Attached before the click, since QSignalSpy records just what is emitted after it is made.
    QSignalSpy dots(page.get(), &DeqView::sigSelectDot);
    QTest::mouseClick(part<QToolButton>("ToolBtn_DEQ3"), Qt::LeftButton);
    QCOMPARE(page->selectedBand(), 2);
    QCOMPARE(dots.count(), 1);
    QCOMPARE(dots.first().at(0).toInt(), 2);
    QVERIFY(part<QWidget>("Widget_DEQ1")->styleSheet().isEmpty());
    QVERIFY(part<QWidget>("Widget_DEQ3")->styleSheet().contains(QStringLiteral("2px solid")));
    // 120 - 135 = -15, the threshold written above.
    QCOMPARE(part<QLabel>("label_Thresh")->text(), QStringLiteral("-15 dB"));
    QCOMPARE(part<QLineEdit>("lineEdit_Freq")->text(), QStringLiteral("3300"));
    // Retried for a while, because the switch need not reach its new position within the same
    // call.
    QTRY_VERIFY(part<SwitchButton>("widget_sw")->isChecked());
    // The graph picks a band the same way.
    page->onDeq_ButtonObj(4);
    QCOMPARE(page->selectedBand(), 4);
    QVERIFY(part<QWidget>("Widget_DEQ5")->styleSheet().contains(QStringLiteral("2px solid")));
    QCOMPARE(spy->count(), 0);
}

// Every full state reloads the page: frames whose look stays are not styled
// (and so polished, controls and all) again.
void tst_DeqView::reloadKeepsTheBandFramesAsTheyAre()
{
    // Band 3 is chosen so that a reload which fell back to band 1 would be noticed.
    QTest::mouseClick(part<QToolButton>("ToolBtn_DEQ3"), Qt::LeftButton);
    // An event filter that counts style changes and lets each event through by returning false. It
    // dies at the end of the test, before the page, and Qt then drops it from the widgets it
    // watched.
    struct StyleChanges : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::StyleChange)
                ++count;
            return false;
        }
    } changes;
    for (const char *name : {"Widget_DEQ1", "Widget_DEQ2", "Widget_DEQ3", "Widget_DEQ4", "Widget_DEQ5"}) {
        QWidget *frame = part<QWidget>(name);
        frame->installEventFilter(&changes);
        // The children are watched too, because a style sheet set on a frame also restyles the
        // controls inside it.
        for (QWidget *w : frame->findChildren<QWidget *>())
            w->installEventFilter(&changes);
    }
    // The first call changes the channel and the second repeats it. Neither may touch a frame.
    page->refreshView(kInputB);
    page->refreshView(kInputB);
    QCOMPARE(changes.count, 0);
    QCOMPARE(page->selectedBand(), 2);
    QVERIFY(part<QWidget>("Widget_DEQ3")->styleSheet().contains(QStringLiteral("2px solid")));
    for (const char *name : {"Widget_DEQ1", "Widget_DEQ2", "Widget_DEQ4", "Widget_DEQ5"})
        QVERIFY2(part<QWidget>(name)->styleSheet().isEmpty(), name);

    // The counter-check: a real change of band must raise the count, which proves that the zero
    // above did not come from a filter that sees nothing.
    page->onDeq_ButtonObj(0);
    QVERIFY(changes.count > 0);
    QVERIFY(part<QWidget>("Widget_DEQ3")->styleSheet().isEmpty());
    QVERIFY(part<QWidget>("Widget_DEQ1")->styleSheet().contains(QStringLiteral("2px solid")));
}

// The selected band always names one of the five: a band number from outside
// changes nothing, and the page starts on band 1.
void tst_DeqView::bandNumbersOutsideTheFiveChangeNothing()
{
    // This page has never been refreshed, so the result is the starting value of the selection
    // itself.
    auto fresh = std::make_unique<DeqView>();
    QCOMPARE(fresh->selectedBand(), 0);
    // Starts from band index 3, not 0, so that falling back to the default would not pass for
    // "nothing changed".
    page->onDeq_ButtonObj(3);
    QSignalSpy dots(page.get(), &DeqView::sigSelectDot);
    // One below the range, the first past its end, and one far beyond it.
    for (int outside : {-1, 5, 99}) {
        page->onDeq_ButtonObj(outside);
        QCOMPARE(page->selectedBand(), 3);
    }
    QCOMPARE(dots.count(), 0);
    // The controls still write band 4.
    PageFixture::typeText(part<QLineEdit>("lineEdit_Freq"), QStringLiteral("440"));
    QCOMPARE(sent(), QStringList{"22 ch 0,0 value 3"});
}

// "word" is the raw gain in the record and "slider" the position expected for it: 350 lies under
// the range and shows as 400, 700 lies over it and shows as 600. A bypass byte counts as on when
// it is 1; the row with 2 expects the switch off.
void tst_DeqView::shownValues_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("bypass");
    QTest::addColumn<bool>("switchOn");

    QTest::newRow("455") << 455 << "+5.5dB" << 455 << 1 << true;
    QTest::newRow("350") << 350 << "+0dB" << 400 << 0 << false;
    QTest::newRow("700, a bypass byte of 2") << 700 << "+20dB" << 600 << 2 << false;
}

void tst_DeqView::shownValues()
{
    QFETCH(int, word);
    QFETCH(QString, text);
    QFETCH(int, slider);
    QFETCH(int, bypass);
    QFETCH(bool, switchOn);
    {
        // Input B is changed while input A is showing, so the values below can come only from the
        // refreshView() call that follows.
        RecordsLock lock;
        AllData::channelTable[1].deq.gain[0] = quint16(word);
        AllData::channelTable[1].deq.bypass[0] = quint8(bypass);
        AllData::channelTable[1].deqRatio[0] = 10;
        AllData::channelTable[1].deqRelease[0] = 250;
        AllData::channelTable[1].deq.q[0] = 23;
    }
    page->refreshView(kInputB);
    QCOMPARE(part<QLineEdit>("lineEdit_Max")->text(), text);
    QCOMPARE(part<QSlider>("MaxEffect_Slider")->value(), slider);
    QCOMPARE(part<QLineEdit>("lineEdit_Ratio")->text(), QStringLiteral("10:1"));
    QCOMPARE(part<QLineEdit>("lineEdit_Release")->text(), QStringLiteral("2000 ms"));
    // The stored 23 is in tenths. QCOMPARE compares doubles with a small tolerance, so the
    // division need not be exact.
    QCOMPARE(part<QDoubleSpinBox>("doubleSpinBox_Q")->value(), 2.3);
    QTRY_COMPARE(part<SwitchButton>("widget_sw")->isChecked(), switchOn);
    // Loading moves sliders, spin boxes and the switch. None of that may be taken for a user's
    // change and sent.
    QCOMPARE(spy->count(), 0);
}

void tst_DeqView::reload_data()
{
    QTest::addColumn<char>("variant");
    QTest::addColumn<TypeNumCH>("ch");

    QTest::newRow("'H', input C") << 'H' << kInputC;
    QTest::newRow("'F', input C") << 'F' << kInputC;
    // Type 0 is the input type, as in the "ch 0,0" of the notices, so this is the fourth input.
    QTest::newRow("'H', input D") << 'H' << TypeNumCH(0, 3);
}

void tst_DeqView::reload()
{
    QFETCH(char, variant);
    QFETCH(TypeNumCH, ch);
    {
        RecordsLock lock;
        AllData::channelTable[ch.num].deqMode[0] = FilterType::BoostAbove;
        AllData::channelTable[ch.num].deqAttack[0] = 40;
    }
    // The variant is set before the channel is loaded; the button for input D is visible for 'H'
    // alone.
    PageFixture::setVariant(page.get(), variant);
    page->refreshView(ch);
    QCOMPARE(page->shownChannel(), ch);
    QCOMPARE(part<QPushButton>("ToolBtn_D")->isVisible(), variant == 'H');
    QCOMPARE(part<QComboBox>("comboBox_Mode")->currentText(), QStringLiteral("Boost Above"));
    // 40 steps of 2 ms.
    QCOMPARE(part<QLineEdit>("lineEdit_Attack")->text(), QStringLiteral("80 ms"));
    // The letter comes from the channel number: 2 gives 'C' and so back_C.png. The button name
    // below is built the same way.
    QCOMPARE(page->findChild<ChannelBackdrop *>()->shownImage(),
             QStringLiteral(":/img/image/back_%1.png").arg(QChar('A' + ch.num)));
    // The shown input's own button is lit and cannot be pressed.
    const QString own = QStringLiteral("ToolBtn_") + QChar('A' + ch.num);
    QVERIFY(part<QPushButton>(qPrintable(own))->isChecked());
    QVERIFY(!part<QPushButton>(qPrintable(own))->isEnabled());
    QCOMPARE(spy->count(), 0);
}

// "value" is the band a notice speaks of, or -1 for the reset. "followed" tells whether the page
// should read its records again.
void tst_DeqView::panelNotices_data()
{
    QTest::addColumn<TypeNumCH>("ch");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("followed");

    QTest::newRow("band dragged on the graph") << kInputA << 19 << 1 << true;
    QTest::newRow("mode") << kInputA << 25 << 1 << true;
    QTest::newRow("band reload") << kInputA << 18 << 1 << true;
    QTest::newRow("reset") << kInputA << 37 << -1 << true;
    QTest::newRow("another input") << kInputB << 19 << 1 << false;
    QTest::newRow("band 5, past the five") << kInputA << 19 << 5 << false;
    QTest::newRow("a type notice changes nothing") << kInputA << 23 << 1 << false;
    QTest::newRow("a parametric kind changes nothing") << kInputA << 31 << 1 << false;
}

void tst_DeqView::panelNotices()
{
    QFETCH(TypeNumCH, ch);
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(bool, followed);

    // The page reads the second band here, before its records change. Until a notice is followed,
    // it goes on showing the old frequency, 155, and mode index 0.
    page->onDeq_ButtonObj(1);
    {
        RecordsLock lock;
        AllData::channelTable[0].deq.freq[1] = 777;
        AllData::channelTable[0].deqMode[1] = FilterType::BoostBelow;
    }
    page->onMessageHandle(QStringLiteral("UI_EQ_DEQ"), MessageCtl::of(kind, ch, value));
    // Kind 25 refreshes the mode and leaves the frequency; kind 19 does the opposite. Kinds 18 and
    // 37 refresh both, so after them the page shows 777 and index 3.
    const bool freqShown = followed && kind != 25;
    const bool modeShown = followed && kind != 19;
    QCOMPARE(part<QLineEdit>("lineEdit_Freq")->text(), freqShown ? QStringLiteral("777") : QStringLiteral("155"));
    QCOMPARE(part<QComboBox>("comboBox_Mode")->currentIndex(), modeShown ? 3 : 0);
    // Following a notice must not send another, or the panel and the page would answer each other.
    QCOMPARE(spy->count(), 0);
}

// The lower channel of the pair leads, whichever of the two is on show: B and C give leader 1, C
// and D give leader 2.
void tst_DeqView::linkButtons_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("leader");
    QTest::addColumn<QList<int>>("members");

    QTest::newRow("C shown, B pressed: B leads") << 2 << "ToolBtn_B" << 1 << QList<int>{1, 2};
    QTest::newRow("C shown, D pressed: C leads") << 2 << "ToolBtn_D" << 2 << QList<int>{2, 3};
}

void tst_DeqView::linkButtons()
{
    QFETCH(int, shown);
    QFETCH(QString, button);
    QFETCH(int, leader);
    QFETCH(QList<int>, members);

    page->refreshView(channelToTypeNum(shown));
    QTest::mouseClick(part<QPushButton>(qPrintable(button)), Qt::LeftButton);
    // A link change is announced once for the whole group, with channel type 255 and value -1 in
    // place of a channel and a band.
    QCOMPARE(sent(), QStringList{"79 ch 255,0 value -1"});
    // Taken after the click, once the page has written the link bytes. Each member holds the
    // leader's number plus one, so B and C both hold 2.
    RecordsLock lock;
    for (int ch : members)
        QCOMPARE(int(AllData::channelTable[ch].linkByte), leader + 1);
    QVERIFY(part<QPushButton>(qPrintable(button))->isChecked());
}

void tst_DeqView::languageChange()
{
    // Built before the translator is installed but not shown until afterwards, to cover a page
    // that was hidden during the change.
    auto later = std::make_unique<DeqView>();
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/language/en.qm")));
    QCoreApplication::installTranslator(&english);
    // Installing a translator makes Qt post language events to the top-level widgets. They have to
    // be delivered before the texts are compared.
    QCoreApplication::processEvents();
    const QList<QPair<const char *, QString>> labels = {
        {"label_Mode", "Start Mode"}, {"label_Ratio", "Ratio"}, {"label_Max", "Max Effect"},
        {"label_Attack", "Attack"},   {"label_Release", "Release"}, {"label_Freq", "Freq"},
        {"label_Q", "Q"},             {"label_Type", "Filter types"}, {"label_TH", "Thresh"},
    };
    for (const auto &l : labels)
        QCOMPARE(part<QLabel>(l.first)->text(), l.second);
    // A page first shown after the change shows the same texts.
    later->show();
    QCOMPARE(namedChild<QLabel>(later.get(), "label_Mode")->text(), QStringLiteral("Start Mode"));
    // English is taken out before Chinese goes in, so the texts below cannot come from the earlier
    // translator.
    QCoreApplication::removeTranslator(&english);

    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/language/ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    QCoreApplication::processEvents();
    QCOMPARE(part<QLabel>("label_TH")->text(), QStringLiteral("阈值"));
    // Index 3 is "Boost Below" in English, so the items keep their order and the mapping from
    // index to mode holds in both languages.
    QCOMPARE(part<QComboBox>("comboBox_Mode")->itemText(3), QStringLiteral("阈值之下提升"));
    // The band buttons and the switch's caption keep their texts.
    QCOMPARE(part<QToolButton>("ToolBtn_DEQ1")->text(), QStringLiteral(" DEQ1"));
    QCOMPARE(part<QLabel>("label_sw")->text(), QStringLiteral("Bypass  "));
    QCoreApplication::removeTranslator(&chinese);
    QCoreApplication::processEvents();
    // Giving the combo boxes new texts must not look like a choice by the user.
    QCOMPARE(spy->count(), 0);
}

QTEST_MAIN(tst_DeqView)
#include "tst_deqview.moc"
