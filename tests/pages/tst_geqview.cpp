/*
 * Exercises the graphic EQ page against the shared channel records, with no device attached. Each
 * test starts from fresh records and a page showing input A for variant 'H', then acts as the user
 * or as the host panel. The outcome is read in three places: the gain word in the record, the
 * widgets, and the notices caught by the spy. User edits must change all three, while loading,
 * selecting and following a notice must send nothing.
 */
#include "alldata.h"
#include "channelbackdrop.h"
#include "cs_slider.h"
#include "geqview.h"
#include "kt_label.h"
#include "namedchild.h"
#include "pagefixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

using PageFixture::Notice;

// The numbers count from zero and match the rows of channelTable used below: input B is row 1,
// input C is row 2.
const TypeNumCH kInputA(TypeNumCH::Input, 0);
const TypeNumCH kInputB(TypeNumCH::Input, 1);
const TypeNumCH kInputC(TypeNumCH::Input, 2);

} // namespace

// The graphic EQ page: band sliders, the typed gain, the band selection,
// the reload, the host panel's notices, the link buttons and the language.
class tst_GeqView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gainText_data();
    void gainText();
    void sliderKeys_data();
    void sliderKeys();
    void sliderDrag();
    void typedGain_data();
    void typedGain();
    void pressSelectsWithoutANotice();
    void reload_data();
    void reload();
    void silentUntilADeviceAnswers();
    void panelNotices_data();
    void panelNotices();
    void linkButtons_data();
    void linkButtons();
    void languageChange();

private:
    template<typename T>
    T *part(const QString &name) const
    {
        return namedChild<T>(page.get(), qPrintable(name));
    }
    // Bands count from zero in the tests and from one in the widget names, so band 5 is
    // verticalSlider_6.
    CS_Slider *slider(int band) const { return part<CS_Slider>(QStringLiteral("verticalSlider_%1").arg(band + 1)); }
    bool selected(int band) const { return slider(band)->property("selected").toBool(); }
    // Reads the stored gain word under the lock and hands back a copy, so callers can compare it
    // after the lock is gone.
    int word(int row, int band) const
    {
        RecordsLock lock;
        return AllData::channelTable[row].geq.gain[band];
    }
    QStringList sent() { return spy->takeLines(QStringLiteral("UI_GEQ")); }

    std::unique_ptr<GeqView> page;
    // The spy watches the page, so it is declared after it and goes first on destruction;
    // cleanup() keeps the same order.
    std::unique_ptr<PageFixture::NoticeSpy> spy;
};

void tst_GeqView::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    registerSharedTypes();
}

void tst_GeqView::init()
{
    PageFixture::freshRecords();
    page = std::make_unique<GeqView>();
    QVERIFY(PageFixture::showActive(page.get(), QSize(720, 230)));
    // The variant must be set before the refresh, because the page loads nothing until a device is
    // known. The spy comes last so that notices from this setup are not counted.
    PageFixture::setVariant(page.get(), 'H');
    page->refreshView(kInputA);
    spy = std::make_unique<PageFixture::NoticeSpy>(page.get());
}

void tst_GeqView::cleanup()
{
    spy.reset();
    page.reset();
}

// A word counts tenths of a dB from 400, so 523 is 123 tenths above zero and reads +12.3dB.
// Outside 200 to 600 the text is fixed: 650 reads +20dB, and 150 reads -30dB, not the -25dB the
// formula would give.
void tst_GeqView::gainText_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("text");

    QTest::newRow("400") << 400 << "+0dB";
    QTest::newRow("523") << 523 << "+12.3dB";
    QTest::newRow("205") << 205 << "-19.5dB";
    QTest::newRow("600") << 600 << "+20dB";
    QTest::newRow("above 600") << 650 << "+20dB";
    QTest::newRow("below 200") << 150 << "-30dB";
}

void tst_GeqView::gainText()
{
    QFETCH(int, word);
    QFETCH(QString, text);
    QCOMPARE(GeqView::gainText(word), text);
}

// From the start word 400 the Up key adds 1 and PageUp adds 10; End and Home go to the limits 600
// and 200.
void tst_GeqView::sliderKeys_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("band 6 up a step") << 5 << int(Qt::Key_Up) << 401 << "+0.1dB";
    QTest::newRow("band 1 a page up") << 0 << int(Qt::Key_PageUp) << 410 << "+1dB";
    QTest::newRow("band 31 to the top") << 30 << int(Qt::Key_End) << 600 << "+20dB";
    QTest::newRow("band 18 to the bottom") << 17 << int(Qt::Key_Home) << 200 << "-20dB";
}

void tst_GeqView::sliderKeys()
{
    QFETCH(int, band);
    QFETCH(int, key);
    QFETCH(int, stored);
    QFETCH(QString, shown);

    // Another channel than the one init() loaded, so a write to a fixed row would be noticed.
    page->refreshView(kInputB);
    slider(band)->setFocus();
    PageFixture::key(slider(band), key);
    QCOMPARE(word(1, band), stored);
    // The notice carries kind 13, the channel as type and number, and the band counted from zero;
    // the gain itself is not in it and has to be read from the record.
    QCOMPARE(sent(), QStringList{QStringLiteral("13 ch 0,1 value %1").arg(band)});
    QCOMPARE(part<QLineEdit>(QStringLiteral("lineEdit"))->text(), shown);
    QCOMPARE(page->selectedBandNumber(), band);
    // Moving a slider also selects its band, and the loop makes sure the band selected before was
    // released.
    for (int b = 0; b < GeqView::Bands; ++b)
        QCOMPARE(selected(b), b == band);
    // The readout shows the band's own frequency from the record.
    RecordsLock lock;
    QCOMPARE(part<QLabel>(QStringLiteral("label_F"))->text(),
             QString::number(AllData::channelTable[1].geq.freq[band]) + QStringLiteral("Hz"));
}

void tst_GeqView::sliderDrag()
{
    page->refreshView(kInputB);
    // A drag moves the band wherever it was grabbed; every value on the way
    // is stored and sent.
    PageFixture::dragHandle(slider(5), QPoint(0, -40));
    // How far 40 pixels move the value depends on the slider's height, so the record is compared
    // with the slider's own value and not with a fixed number.
    const int moved = slider(5)->value();
    QVERIFY(moved > 400);
    QCOMPARE(word(1, 5), moved);
    QCOMPARE(sent(), QStringList{"13 ch 0,1 value 5"});
    QVERIFY(selected(5));
    QVERIFY(!selected(0));
}

// Typed text becomes 400 plus ten times the dB value, held within 200 to 600: -3.5 gives 365, and
// 25 would give 650 but is stored as 600. Text that is no number counts as 0dB.
void tst_GeqView::typedGain_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("-3.5") << "-3.5" << 365 << "-3.5dB";
    // 0.3 in single precision lies a little above 0.3; the typed tenth stands.
    QTest::newRow("-0.3") << "-0.3" << 397 << "-0.3dB";
    QTest::newRow("abc") << "abc" << 400 << "+0dB";
    QTest::newRow("25") << "25" << 600 << "+20dB";
    QTest::newRow("-25") << "-25" << 200 << "-20dB";
    // Far beyond any int: the largest gain, not an overflow's wrap.
    QTest::newRow("24 digits") << "100000000000000000000000" << 600 << "+20dB";
    QTest::newRow("-24 digits") << "-100000000000000000000000" << 200 << "-20dB";
    // The field's own display text must be readable as input, so that confirming it unchanged
    // keeps the gain.
    QTest::newRow("+12.3dB as shown") << "+12.3dB" << 523 << "+12.3dB";
}

void tst_GeqView::typedGain()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shown);

    PageFixture::typeText(part<QLineEdit>(QStringLiteral("lineEdit")), typed);
    // init() left input A shown with band 0 selected, so the typed gain goes to row 0, band 0.
    // Even a text that leaves the word at 400 sends its one notice.
    QCOMPARE(word(0, 0), stored);
    QCOMPARE(slider(0)->value(), stored);
    QCOMPARE(part<QLineEdit>(QStringLiteral("lineEdit"))->text(), shown);
    QCOMPARE(sent(), QStringList{"13 ch 0,0 value 0"});
}

void tst_GeqView::pressSelectsWithoutANotice()
{
    {
        RecordsLock lock;
        // The record changes behind the page's back, after the page had loaded 400. A press that
        // stored the slider's loaded value would overwrite this 450.
        AllData::channelTable[0].geq.gain[9] = 450;
    }
    QTest::mousePress(slider(9), Qt::LeftButton);
    QTest::mouseRelease(slider(9), Qt::LeftButton);
    QCOMPARE(page->selectedBandNumber(), 9);
    QVERIFY(selected(9));
    QVERIFY(!selected(0));
    // The text comes from the record: 450 is 50 tenths above 400, so +5dB.
    QCOMPARE(part<QLineEdit>(QStringLiteral("lineEdit"))->text(), QStringLiteral("+5dB"));
    QCOMPARE(part<QLabel>(QStringLiteral("label_F"))->text(), QStringLiteral("160Hz"));
    // Pressing the selected band again does nothing either.
    QTest::mousePress(slider(9), Qt::LeftButton);
    QTest::mouseRelease(slider(9), Qt::LeftButton);
    QCOMPARE(spy->count(), 0);
    QCOMPARE(word(0, 9), 450);
}

void tst_GeqView::reload_data()
{
    QTest::addColumn<char>("variant");

    QTest::newRow("'H'") << 'H';
    QTest::newRow("'F'") << 'F';
}

void tst_GeqView::reload()
{
    QFETCH(char, variant);
    {
        RecordsLock lock;
        // Each band gets its own value, from 200 for band 0 to 577 for band 29, so mixed-up
        // sliders would show. Band 30 is then put outside the slider's range.
        for (int b = 0; b < GeqView::Bands; ++b)
            AllData::channelTable[2].geq.gain[b] = quint16(200 + 13 * b);
        AllData::channelTable[2].geq.gain[30] = 700;
    }
    // Band 4 is selected while input A is still shown, to see whether the selection outlives the
    // change of channel.
    QTest::mousePress(slider(4), Qt::LeftButton);
    QTest::mouseRelease(slider(4), Qt::LeftButton);
    PageFixture::setVariant(page.get(), variant);
    page->refreshView(kInputC);
    for (int b = 0; b < 30; ++b)
        QCOMPARE(slider(b)->value(), 200 + 13 * b);
    QCOMPARE(slider(30)->value(), 600);
    // The selection stays across channels.
    QCOMPARE(page->selectedBandNumber(), 4);
    // Band 4 of input C holds 200 + 13 * 4 = 252, which reads -14.8dB.
    QCOMPARE(part<QLineEdit>(QStringLiteral("lineEdit"))->text(), GeqView::gainText(252));
    QCOMPARE(page->findChild<ChannelBackdrop *>()->shownImage(), QStringLiteral(":/img/image/back_C.png"));
    // Input D has a button on variant 'H' but not on 'F'. The button of the shown channel is
    // checked and disabled, so a channel cannot be linked to itself.
    QCOMPARE(part<QPushButton>(QStringLiteral("Btn_D"))->isVisible(), variant == 'H');
    QVERIFY(part<QPushButton>(QStringLiteral("Btn_C"))->isChecked());
    QVERIFY(!part<QPushButton>(QStringLiteral("Btn_C"))->isEnabled());
    QCOMPARE(spy->count(), 0);
    // A word outside 200..600 stays in the record until the user moves it.
    QCOMPARE(word(2, 30), 700);
}

// Before a device has identified itself nothing loads, and pressing a band
// does not let the sliders write.
void tst_GeqView::silentUntilADeviceAnswers()
{
    // A page of its own that skips setVariant(), unlike the one init() prepares.
    auto fresh = std::make_unique<GeqView>();
    PageFixture::NoticeSpy freshSpy(fresh.get());
    fresh->show();
    fresh->refreshView(kInputB);
    auto *band3 = namedChild<CS_Slider>(fresh.get(), "verticalSlider_3");
    QTest::mousePress(band3, Qt::LeftButton);
    QTest::mouseRelease(band3, Qt::LeftButton);
    band3->setFocus();
    QTest::keyClick(band3, Qt::Key_End);
    QCOMPARE(freshSpy.count(), 0);
    // End would have stored 600 on a loaded page; here the word keeps its start value.
    QCOMPARE(word(1, 2), 400);
}

// Kinds 12 and 13 name a band, and 38 resets with no band, hence -1. The page follows them when
// they concern the channel it shows and the band is below 31; bands run from 0 to 30.
void tst_GeqView::panelNotices_data()
{
    QTest::addColumn<TypeNumCH>("ch");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("followed");

    QTest::newRow("band dragged on the chart") << kInputA << 12 << 3 << true;
    QTest::newRow("reset") << kInputA << 38 << -1 << true;
    QTest::newRow("another input") << kInputB << 12 << 3 << false;
    QTest::newRow("band past the count") << kInputA << 12 << 31 << false;
    QTest::newRow("band gain") << kInputA << 13 << 3 << true;
    QTest::newRow("band gain past the bands") << kInputA << 13 << 31 << false;
}

void tst_GeqView::panelNotices()
{
    QFETCH(TypeNumCH, ch);
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(bool, followed);
    {
        RecordsLock lock;
        // Written after the page loaded 400, so the slider reaches 333 only if the notice makes
        // the page read the record again.
        AllData::channelTable[0].geq.gain[3] = 333;
    }
    page->onMessageHandle(QStringLiteral("UI_EQ_GEQ"), MessageCtl::of(kind, ch, value));
    QCOMPARE(slider(3)->value(), followed ? 333 : 400);
    // Following a notice must not raise one of the page's own, or page and panel could keep
    // answering each other.
    QCOMPARE(spy->count(), 0);
}

void tst_GeqView::linkButtons_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("button");

    QTest::newRow("A shown, B pressed") << 0 << "Btn_B";
    QTest::newRow("B shown, A pressed") << 1 << "Btn_A";
}

void tst_GeqView::linkButtons()
{
    QFETCH(int, shown);
    QFETCH(QString, button);
    page->refreshView(channelToTypeNum(shown));
    QTest::mouseClick(part<QPushButton>(button), Qt::LeftButton);
    QCOMPARE(sent(), QStringList{"79 ch 255,0 value -1"});
    RecordsLock lock;
    // Both rows get the same link byte, whichever of the two channels was shown and whichever
    // button was pressed.
    QCOMPARE(int(AllData::channelTable[0].linkByte), 1);
    QCOMPARE(int(AllData::channelTable[1].linkByte), 1);
}

void tst_GeqView::languageChange()
{
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/language/ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    QCoreApplication::processEvents();
    QCOMPARE(part<QLabel>(QStringLiteral("label_SelectCH"))->text(), QStringLiteral("选择频率："));
    QCOMPARE(part<QLabel>(QStringLiteral("label_Gain"))->text(), QStringLiteral("增益："));
    // Btn_CH is a label, despite its name.
    QCOMPARE(part<QLabel>(QStringLiteral("Btn_CH"))->text(), QStringLiteral("联调组："));
    QCoreApplication::removeTranslator(&chinese);
    QCoreApplication::processEvents();
    QCOMPARE(part<QLabel>(QStringLiteral("label_SelectCH"))->text(), QStringLiteral("Select Freq："));
    const char *const captions[] = {"20", "1k", "1.25k", "20k"};
    // Zero-based bands paired with the captions above: band 17 is label_F_18 and must read 1k. The
    // frequency captions are checked after two language changes, which must leave them alone.
    const int bands[] = {0, 17, 18, 30};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(part<KT_Label>(QStringLiteral("label_F_%1").arg(bands[i] + 1))->captionText(),
                 QLatin1String(captions[i]));
    QCOMPARE(spy->count(), 0);
}

QTEST_MAIN(tst_GeqView)
#include "tst_geqview.moc"
