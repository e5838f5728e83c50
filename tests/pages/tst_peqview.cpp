/*
 * Drives the parametric EQ page through its child widgets and checks three results side by side:
 * the record in AllData::channelTable, the notices the page sends, and what the widgets then show.
 * Tests write records under RecordsLock, load a channel with refreshView, act, and read back. The
 * spy also serves to check silence, since loading a channel or following a host notice must leave
 * it empty. Data functions supply the channels, values and expected notices, and one test function
 * runs all rows of its table.
 */
#include "alldata.h"
#include "channelbackdrop.h"
#include "namedchild.h"
#include "pagefixture.h"
#include "peqview.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <memory>

namespace {

using PageFixture::Notice;

// The number in a TypeNumCH starts at 0 on each side. In channelTable the outputs follow the four
// inputs, which puts output 2 in row 5, the row panelNotices writes directly.
const TypeNumCH kInputA(TypeNumCH::Input, 0);
const TypeNumCH kInputC(TypeNumCH::Input, 2);
const TypeNumCH kOutput2(TypeNumCH::Output, 1);

// Indexed by button id. The first object name carries no number, so it cannot be built from the id
// the way slider and edit build theirs; id 2 is pushButton_3.
const char *const kButtons[8] = {"pushButton",   "pushButton_2", "pushButton_3", "pushButton_4",
                                 "pushButton_5", "pushButton_6", "pushButton_7", "pushButton_8"};

enum Action { Slide, TypeGain, TypeQ, TypeFreq, ChooseType };
// Picks the member of the band's record to compare and the widget that must show it. GainWord also
// checks the slider, because gain has two controls.
enum Field { GainWord, QByte, Freq, BandType };

} // namespace

// The parametric EQ page: what each control writes and sends, the reload
// for both sides and variants, the host panel's notices and the link
// buttons.
class tst_PeqView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void userActions_data();
    void userActions();
    void allPassBands();
    void reload_data();
    void reload();
    void silentUntilADeviceAnswers();
    void variants_data();
    void variants();
    void linkButtons_data();
    void linkButtons();
    void panelNotices_data();
    void panelNotices();
    void languageChange();

private:
    template<typename T>
    T *part(const QString &name) const
    {
        return namedChild<T>(page.get(), qPrintable(name));
    }
    // Bands count from 0 in records and notices but from 1 in object names: band 14 is
    // VSlider_Gain_15.
    QSlider *slider(int band) const { return part<QSlider>(QStringLiteral("VSlider_Gain_%1").arg(band + 1)); }
    QLineEdit *edit(const char *row, int band) const
    {
        return part<QLineEdit>(QStringLiteral("lineEdit_%1_%2").arg(QLatin1String(row)).arg(band + 1));
    }
    QComboBox *typeBox(int band) const { return part<QComboBox>(QStringLiteral("comboBox_Type_%1").arg(band + 1)); }
    QPushButton *button(int id) const { return part<QPushButton>(QLatin1String(kButtons[id])); }
    // Takes the recorded lines out of the spy, so a second call reports just what was sent since
    // the first. allPassBands relies on this to check one choice at a time.
    QStringList sent() { return spy->takeLines(QStringLiteral("UI_PEQ")); }

    std::unique_ptr<PeqView> page;
    std::unique_ptr<PageFixture::NoticeSpy> spy;
};

void tst_PeqView::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    registerSharedTypes();
}

void tst_PeqView::init()
{
    // Records are reset before the page exists, so it starts from the state the rows assume. The
    // spy comes last: anything sent while the page is shown and given its variant goes unrecorded,
    // and a count of 0 then speaks for the test's own steps.
    PageFixture::freshRecords();
    page = std::make_unique<PeqView>();
    QVERIFY(PageFixture::showActive(page.get(), QSize(720, 230)));
    PageFixture::setVariant(page.get(), 'H');
    spy = std::make_unique<PageFixture::NoticeSpy>(page.get());
}

void tst_PeqView::cleanup()
{
    // The spy was built on the page, so it goes first.
    spy.reset();
    page.reset();
}

void tst_PeqView::userActions_data()
{
    QTest::addColumn<TypeNumCH>("ch");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<int>("field");
    // The value expected in the record, in its own unit. Gain is in tenths of a dB with 400 as 0
    // dB, so 0 to 600 spans -40 to +20 dB; Q is in tenths, limited to 3 to 150; frequency is a
    // whole number limited to 20 to 20000.
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("kind");

    // Every band starts at 0 dB, Q 1.0 and its default frequency.
    QTest::newRow("slider up a step") << kInputA << 0 << int(Slide) << "Up" << int(GainWord) << 401 << "+0.1dB" << 31;
    QTest::newRow("slider to the top") << kOutput2 << 14 << int(Slide) << "End" << int(GainWord) << 600 << "+20dB" << 31;
    QTest::newRow("slider to the bottom") << kInputC << 7 << int(Slide) << "Home" << int(GainWord) << 0 << "-40dB" << 31;
    // Typed gains lose their decimals towards zero: 3.7 becomes 3, stored as 400 + 30 = 430, and
    // -2.5 becomes -2, stored as 380. The slider does reach tenths, as the +0.1dB row shows.
    QTest::newRow("gain 3.7") << kInputA << 3 << int(TypeGain) << "3.7" << int(GainWord) << 430 << "+3dB" << 31;
    QTest::newRow("gain -2.5") << kInputA << 3 << int(TypeGain) << "-2.5" << int(GainWord) << 380 << "-2dB" << 31;
    QTest::newRow("gain 50") << kOutput2 << 3 << int(TypeGain) << "50" << int(GainWord) << 600 << "+20dB" << 31;
    QTest::newRow("gain -50") << kOutput2 << 3 << int(TypeGain) << "-50" << int(GainWord) << 0 << "-40dB" << 31;
    // More digits than an int can hold: the entry must end at the upper limit of 600, not wrap or
    // count as text without a number, which gives 400.
    QTest::newRow("gain of 24 digits") << kOutput2 << 3 << int(TypeGain) << "100000000000000000000000" << int(GainWord)
                                       << 600 << "+20dB" << 31;
    QTest::newRow("gain abc") << kInputA << 3 << int(TypeGain) << "abc" << int(GainWord) << 400 << "+0dB" << 31;
    // The field shows a sign and a unit, so its own text has to read back as the same gain: 400 +
    // 60 = 460.
    QTest::newRow("gain +6dB as shown") << kInputA << 3 << int(TypeGain) << "+6dB" << int(GainWord) << 460 << "+6dB"
                                        << 31;
    QTest::newRow("Q 0.7") << kInputA << 5 << int(TypeQ) << "0.7" << int(QByte) << 7 << "0.7" << 33;
    QTest::newRow("Q 0.2") << kInputA << 5 << int(TypeQ) << "0.2" << int(QByte) << 3 << "0.3" << 33;
    QTest::newRow("Q 20") << kOutput2 << 5 << int(TypeQ) << "20" << int(QByte) << 150 << "15.0" << 33;
    // 2.25 is 22.5 tenths and is stored as 22, while the frequency 1000.5 below goes up to 1001:
    // the two fields treat a half differently.
    QTest::newRow("Q 2.25") << kOutput2 << 5 << int(TypeQ) << "2.25" << int(QByte) << 22 << "2.2" << 33;
    QTest::newRow("frequency 440") << kInputA << 9 << int(TypeFreq) << "440" << int(Freq) << 440 << "440" << 32;
    QTest::newRow("frequency 25000") << kInputA << 9 << int(TypeFreq) << "25000" << int(Freq) << 20000 << "20000"
                                     << 32;
    QTest::newRow("frequency 10") << kOutput2 << 9 << int(TypeFreq) << "10" << int(Freq) << 20 << "20" << 32;
    QTest::newRow("frequency 1000.5") << kOutput2 << 9 << int(TypeFreq) << "1000.5" << int(Freq) << 1001 << "1001" << 32;
    // Text that is not a plain number ends at the lower limit here, unlike gain, where abc gives 0
    // dB.
    QTest::newRow("frequency 1k") << kOutput2 << 9 << int(TypeFreq) << "1k" << int(Freq) << 20 << "20" << 32;
    QTest::newRow("type LSEQ") << kInputA << 0 << int(ChooseType) << "1" << int(BandType) << 1 << "LSEQ" << 34;
    QTest::newRow("type HSEQ") << kOutput2 << 14 << int(ChooseType) << "2" << int(BandType) << 2 << "HSEQ" << 34;
}

void tst_PeqView::userActions()
{
    QFETCH(TypeNumCH, ch);
    QFETCH(int, band);
    QFETCH(int, action);
    QFETCH(QString, arg);
    QFETCH(int, field);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(int, kind);

    page->refreshView(ch);
    // Loading a channel moves sliders and sets texts. None of that may come back as a notice, or a
    // mere change of channel would look like an edit.
    QCOMPARE(spy->count(), 0);
    switch (Action(action)) {
    case Slide:
        PageFixture::key(slider(band), arg == QLatin1String("Up") ? Qt::Key_Up
                                       : arg == QLatin1String("End") ? Qt::Key_End : Qt::Key_Home);
        break;
    case TypeGain:
        PageFixture::typeText(edit("Gain", band), arg);
        break;
    case TypeQ:
        PageFixture::typeText(edit("Q", band), arg);
        break;
    case TypeFreq:
        PageFixture::typeTextAndLeave(edit("Freq", band), arg);
        break;
    case ChooseType:
        typeBox(band)->setCurrentIndex(arg.toInt());
        break;
    }

    const int row = typeIndexToChannel(ch);
    EqBlock peq;
    {
        // The block is copied under the lock and compared after its release, so the widget checks
        // below do not run with the records held.
        RecordsLock lock;
        peq = AllData::channelTable[row].peq;
    }
    const int got = field == GainWord ? peq.gain[band] : field == QByte ? peq.q[band]
                    : field == Freq ? peq.freq[band] : peq.type[band];
    QCOMPARE(got, stored);
    // One action, one notice: the list must hold this single line. For the first row it reads "31
    // ch 0,0 value 0", the value being the band counted from 0.
    QCOMPARE(sent(), QStringList{QStringLiteral("%1 ch %2,%3 value %4").arg(kind).arg(ch.type).arg(ch.num).arg(band)});
    switch (Field(field)) {
    case GainWord:
        QCOMPARE(edit("Gain", band)->text(), shown);
        QCOMPARE(slider(band)->value(), stored);
        break;
    case QByte:
        QCOMPARE(edit("Q", band)->text(), shown);
        break;
    case Freq:
        QCOMPARE(edit("Freq", band)->text(), shown);
        break;
    case BandType:
        QCOMPARE(typeBox(band)->currentText(), shown);
        break;
    }
}

// An all-pass band has no gain: choosing one rests the band at 0 dB and
// locks its gain; choosing a filter with a gain again frees it.
void tst_PeqView::allPassBands()
{
    {
        RecordsLock lock;
        AllData::channelTable[0].peq.gain[6] = 460;
    }
    page->refreshView(kInputA);
    typeBox(6)->setCurrentIndex(FilterType::AllPass1);
    // Two notices, gain before type, because the choice moves the gain from 460 to 400 as well.
    QCOMPARE(sent(), (QStringList{"31 ch 0,0 value 6", "34 ch 0,0 value 6"}));
    {
        RecordsLock lock;
        QCOMPARE(int(AllData::channelTable[0].peq.gain[6]), 400);
        QCOMPARE(int(AllData::channelTable[0].peq.type[6]), 3);
    }
    QVERIFY(!slider(6)->isEnabled());
    QVERIFY(!edit("Gain", 6)->isEnabled());
    QCOMPARE(edit("Gain", 6)->text(), QStringLiteral("+0dB"));

    typeBox(6)->setCurrentIndex(FilterType::AllPass2);
    // The gain already rests at 400, so going on to another all-pass type, or back to Peak,
    // reports the type alone.
    QCOMPARE(sent(), QStringList{"34 ch 0,0 value 6"});
    typeBox(6)->setCurrentIndex(FilterType::Peak);
    QCOMPARE(sent(), QStringList{"34 ch 0,0 value 6"});
    QVERIFY(slider(6)->isEnabled());
    QVERIFY(edit("Gain", 6)->isEnabled());
}

void tst_PeqView::reload_data()
{
    QTest::addColumn<TypeNumCH>("ch");
    QTest::addColumn<char>("variant");

    QTest::newRow("input C of an 'H' device") << kInputC << 'H';
    QTest::newRow("output 2 of an 'H' device") << kOutput2 << 'H';
    QTest::newRow("input C of an 'F' device") << kInputC << 'F';
    QTest::newRow("output 6 of an 'F' device") << TypeNumCH(1, 5) << 'F';
}

void tst_PeqView::reload()
{
    QFETCH(TypeNumCH, ch);
    QFETCH(char, variant);

    const int row = typeIndexToChannel(ch);
    {
        RecordsLock lock;
        EqBlock &peq = AllData::channelTable[row].peq;
        // One case per band: 435 is +3.5 dB, 700 lies above the slider's limit of 600 and must
        // show as +20dB, band 4 is all-pass with a stored gain of +6 dB, and type 7 is not in the
        // type box.
        peq.gain[0] = 435;
        peq.gain[1] = 700;
        peq.q[2] = 150;
        peq.freq[3] = 12345;
        peq.type[4] = FilterType::AllPass2;
        peq.gain[4] = 460;
        peq.type[5] = 7;
    }
    PageFixture::setVariant(page.get(), variant);
    page->refreshView(ch);

    QCOMPARE(slider(0)->value(), 435);
    QCOMPARE(edit("Gain", 0)->text(), QStringLiteral("+3.5dB"));
    QCOMPARE(slider(1)->value(), 600);
    QCOMPARE(edit("Gain", 1)->text(), QStringLiteral("+20dB"));
    QCOMPARE(edit("Q", 2)->text(), QStringLiteral("15.0"));
    QCOMPARE(edit("Freq", 3)->text(), QStringLiteral("12345"));
    // An all-pass band rests at 0 dB, disabled; its text shows the stored word.
    QCOMPARE(slider(4)->value(), 400);
    QVERIFY(!slider(4)->isEnabled());
    QVERIFY(!edit("Gain", 4)->isEnabled());
    QCOMPARE(edit("Gain", 4)->text(), QStringLiteral("+6dB"));
    // A type beyond the list leaves its box, gain enabled.
    QCOMPARE(typeBox(5)->currentIndex(), 0);
    QVERIFY(slider(5)->isEnabled());
    // Inputs take a letter and outputs a number from 1: input C gives 'A' + 2, so back_C.png, and
    // output 6 gives back_6.png.
    QCOMPARE(page->findChild<ChannelBackdrop *>()->shownImage(),
             QStringLiteral(":/img/image/back_%1.png")
                 .arg(ch.type == 0 ? QString(QChar('A' + ch.num)) : QString::number(ch.num + 1)));
    {
        RecordsLock lock;
        // Resting the all-pass slider at 400 is a matter of display; the stored 460 must survive
        // the reload.
        QCOMPARE(int(AllData::channelTable[row].peq.gain[4]), 460);
    }
    QCOMPARE(spy->count(), 0);
}

// Before a device has identified itself a reload only sets the captions,
// and nothing the user does is stored or sent.
void tst_PeqView::silentUntilADeviceAnswers()
{
    // init has already given the shared page a variant, so this test needs a page that has had
    // none, with its own spy.
    auto fresh = std::make_unique<PeqView>();
    PageFixture::NoticeSpy freshSpy(fresh.get());
    fresh->show();
    fresh->refreshView(kInputA);
    auto *b = namedChild<QPushButton>(fresh.get(), "pushButton_4");
    QCOMPARE(b->text(), QStringLiteral("D"));
    QVERIFY(namedChild<QPushButton>(fresh.get(), "pushButton_5")->isHidden());
    QCOMPARE(namedChild<QLineEdit>(fresh.get(), "lineEdit_Gain_1")->text(), QString());
    // 500 would be +10 dB, and the click would link input B with A. The record checks below show
    // that neither got through.
    namedChild<QSlider>(fresh.get(), "VSlider_Gain_1")->setValue(500);
    QTest::mouseClick(namedChild<QPushButton>(fresh.get(), "pushButton_2"), Qt::LeftButton);
    QCOMPARE(freshSpy.count(), 0);
    RecordsLock lock;
    QCOMPARE(int(AllData::channelTable[0].peq.gain[0]), 400);
    QCOMPARE(int(AllData::channelTable[1].linkByte), 0);
}

void tst_PeqView::variants_data()
{
    QTest::addColumn<TypeNumCH>("ch");
    QTest::addColumn<char>("variant");
    QTest::addColumn<QString>("captions");   // of the buttons shown

    QTest::newRow("inputs, 'H'") << kInputA << 'H' << "ABCD";
    QTest::newRow("inputs, 'F'") << kInputA << 'F' << "ABC";
    QTest::newRow("outputs, 'H'") << kOutput2 << 'H' << "12345678";
    QTest::newRow("outputs, 'F'") << kOutput2 << 'F' << "123456";
}

void tst_PeqView::variants()
{
    QFETCH(TypeNumCH, ch);
    QFETCH(char, variant);
    QFETCH(QString, captions);
    PageFixture::setVariant(page.get(), variant);
    page->refreshView(ch);
    QString shownCaptions;
    // Joining the captions in id order checks the number of buttons, their order and their texts
    // in one comparison.
    for (int id = 0; id < 8; ++id) {
        if (button(id)->isVisible())
            shownCaptions += button(id)->text();
    }
    QCOMPARE(shownCaptions, captions);
}

void tst_PeqView::linkButtons_data()
{
    // Groups hold channel numbers, inputs 0 to 3 and outputs from 4, while id and lit count
    // buttons from 0 on the side shown. Channel 5 is therefore button 1.
    QTest::addColumn<QList<QList<int>>>("groups");   // leader first
    QTest::addColumn<int>("shown");                  // channel
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<QList<int>>>("after");
    QTest::addColumn<QList<int>>("unlinked");
    QTest::addColumn<QList<int>>("lit");             // button ids lit afterwards

    using G = QList<QList<int>>;
    using L = QList<int>;
    QTest::newRow("A shown, C pressed: A leads") << G{} << 0 << 2 << G{{0, 2}} << L{1, 3} << L{0, 2};
    QTest::newRow("C shown, A pressed: A leads") << G{} << 2 << 0 << G{{0, 2}} << L{1, 3} << L{0, 2};
    QTest::newRow("B joins A and C") << G{{0, 2}} << 0 << 1 << G{{0, 1, 2}} << L{3} << L{0, 1, 2};
    QTest::newRow("C leaves A, B, C") << G{{0, 1, 2}} << 0 << 2 << G{{0, 1}} << L{2, 3} << L{0, 1};
    // A group of one is not kept: when B leaves, A's link is cleared too. What stays lit is the
    // button of the channel shown.
    QTest::newRow("B leaves A and B: dissolved") << G{{0, 1}} << 0 << 1 << G{} << L{0, 1, 2, 3} << L{0};
    QTest::newRow("output side: id 2 is output 3") << G{} << 5 << 2 << G{{5, 6}} << L{4, 7} << L{1, 2};
}

void tst_PeqView::linkButtons()
{
    QFETCH(QList<QList<int>>, groups);
    QFETCH(int, shown);
    QFETCH(int, id);
    QFETCH(QList<QList<int>>, after);
    QFETCH(QList<int>, unlinked);
    QFETCH(QList<int>, lit);

    for (const QList<int> &g : groups)
        PageFixture::linkChannels(g);
    page->refreshView(channelToTypeNum(shown));
    QCOMPARE(spy->count(), 0);
    QTest::mouseClick(button(id), Qt::LeftButton);
    // A press sends one notice for the whole regrouping, however many link bytes it changes, and
    // the line is the same for joining, leaving and dissolving.
    QCOMPARE(sent(), QStringList{"79 ch 255,0 value -1"});
    {
        RecordsLock lock;
        for (const QList<int> &g : after) {
            QList<int> members = AllData::linkGroupMembers(g.first());
            std::sort(members.begin(), members.end());
            QCOMPARE(members, g);
            // A link byte is the leader's channel plus 1, which leaves 0 for unlinked: 1 when A
            // leads, 5 + 1 = 6 when output 2 leads.
            for (int ch : g)
                QCOMPARE(int(AllData::channelTable[ch].linkByte), g.first() + 1);
        }
        for (int ch : unlinked)
            QCOMPARE(int(AllData::channelTable[ch].linkByte), 0);
    }
    QList<int> litIds;
    for (int b = 0; b < 8; ++b) {
        if (button(b)->isChecked())
            litIds << b;
    }
    QCOMPARE(litIds, lit);
    // Turns the channel into its button id. That button is disabled, so the channel shown cannot
    // be toggled against itself.
    const int own = Channel::isInput(shown) ? shown : shown - Channel::FirstOutput;
    QVERIFY(!button(own)->isEnabled());
}

void tst_PeqView::panelNotices_data()
{
    QTest::addColumn<TypeNumCH>("ch");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("followed");

    QTest::newRow("gain of band 4") << kOutput2 << 31 << 3 << true;
    QTest::newRow("band dragged on the curve") << kOutput2 << 30 << 3 << true;
    QTest::newRow("reset") << kOutput2 << 36 << -1 << true;
    QTest::newRow("another channel") << TypeNumCH(1, 2) << 31 << 3 << false;
    // panelNotices sets the band count to 16, so value 16 is past the record's bands, while 15 is
    // inside them but has no control, the last being band 14.
    QTest::newRow("band 16") << kOutput2 << 31 << 16 << false;
    QTest::newRow("band 15, past the controls") << kOutput2 << 31 << 15 << false;
    QTest::newRow("a crossover") << kOutput2 << 39 << 100 << false;
}

void tst_PeqView::panelNotices()
{
    QFETCH(TypeNumCH, ch);
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(bool, followed);

    page->refreshView(kOutput2);
    {
        RecordsLock lock;
        // Changed after the load without telling the page: the widgets keep showing 400 until a
        // notice makes the page read the record again.
        AllData::channelTable[5].peq.gain[3] = 470;
        AllData::channelTable[5].peq.count = 16;
    }
    page->onMessageHandle(QStringLiteral("UI_EQ_PEQ_AUX"), MessageCtl::of(kind, ch, value));
    QCOMPARE(slider(3)->value(), followed ? 470 : 400);
    QCOMPARE(edit("Gain", 3)->text(), followed ? QStringLiteral("+7dB") : QStringLiteral("+0dB"));
    // Following a notice must not send one, or panel and page could keep answering each other.
    QCOMPARE(spy->count(), 0);
}

void tst_PeqView::languageChange()
{
    page->refreshView(kInputA);
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/language/ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    // Delivers the LanguageChange events that installing the translator posted to the windows; the
    // labels change during this call.
    QCoreApplication::processEvents();
    QCOMPARE(part<QLabel>(QStringLiteral("label_Freq"))->text(), QStringLiteral("频率"));
    QCOMPARE(part<QLabel>(QStringLiteral("label_Q"))->text(), QStringLiteral("Q值"));
    QCOMPARE(part<QLabel>(QStringLiteral("label_Type"))->text(), QStringLiteral("类型"));
    QCOMPARE(part<QLabel>(QStringLiteral("label_6"))->text(), QStringLiteral("10"));
    QCOMPARE(button(0)->text(), QStringLiteral("A"));
    QCoreApplication::removeTranslator(&chinese);
    QCoreApplication::processEvents();
    QCOMPARE(part<QLabel>(QStringLiteral("label_Q"))->text(), QStringLiteral("Q"));
    QCOMPARE(spy->count(), 0);
}

// Creates the QApplication that widgets need. The moc include after it is required because the
// Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(tst_PeqView)
#include "tst_peqview.moc"
