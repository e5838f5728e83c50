#include "alldata.h"
#include "boxlog.h"
#include "carriedstate.h"
#include "comp_gate_view.h"
#include "consolepage.h"
#include "delay_view.h"
#include "deqview.h"
#include "equalizerview.h"
#include "firview.h"
#include "gain_view.h"
#include "geqview.h"
#include "messageboxes.h"
#include "pagefixture.h"
#include "peqview.h"
#include "settingview.h"
#include "signalgenview.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

const TypeNumCH kInputA(TypeNumCH::Input, 0);
const TypeNumCH kOutput1(TypeNumCH::Output, 0);

// Values the fields show rounded, so a field that re-read its own text
// would store something else: tenths of a dB where a field shows whole
// ones, and the like.
void roundedRecords()
{
    RecordsLock lock;
    for (ChannelData &d : AllData::channelTable) {
        for (EqBlock *block : {&d.peq, &d.deq, &d.geq}) {
            for (quint16 &gain : block->gain)
                gain = 435; // +3.5 dB
        }
        d.hpFreq = 1000;
        d.lpFreq = 5000;
        d.fir.type = FirBandPass;
    }
    AllData::genLevel = 35;
}

// A page or dialog as the main window builds it, ready to show.
struct PageMaker
{
    const char *name;
    std::function<QWidget *()> make;
    // Whatever the page needs after it is shown before the field can take
    // the focus.
    std::function<void(QWidget *)> ready;
    QSize size;
};

template<typename Page>
PageMaker channelPage(const char *name, TypeNumCH ch, QSize size)
{
    return {name, [] { return new Page; },
            [ch](QWidget *w) { static_cast<Page *>(w)->refreshView(ch); }, size};
}

template<typename Page>
PageMaker page(const char *name, QSize size)
{
    return {name, [] { return new Page; }, [](QWidget *w) { static_cast<Page *>(w)->refreshView(); }, size};
}

QList<PageMaker> pages()
{
    return {
        channelPage<PeqView>("PEQ", kInputA, {1400, 300}),
        channelPage<DeqView>("DEQ", kInputA, {720, 230}),
        channelPage<GeqView>("GEQ", kInputA, {1400, 300}),
        {"EQ host", [] { return new EqualizerView; },
         [](QWidget *w) {
             auto *host = static_cast<EqualizerView *>(w);
             host->setMode(EqualizerView::EqModePeqOutput);
             host->refreshView(kOutput1);
         },
         {1400, 400}},
        channelPage<FirView>("FIR", kOutput1, {1400, 700}),
        page<Gain_View>("gain", {1400, 700}),
        page<Delay_View>("delay", {1400, 700}),
        page<Comp_Gate_View>("dynamics", {1400, 700}),
        {"generator", [] { return new SignalGenView; },
         [](QWidget *w) {
             static_cast<SignalGenView *>(w)->ensureForm();
             static_cast<SignalGenView *>(w)->refreshView();
         },
         {600, 400}},
        {"settings", [] { return new SettingView; },
         [](QWidget *w) {
             auto *dialog = static_cast<SettingView *>(w);
             dialog->ensureForm();
             dialog->showDeviceId();
             QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("toolButton_network")), Qt::LeftButton);
         },
         {700, 500}},
    };
}

// A typed entry, what it stores and what the box shows after it.
struct SpinEntry
{
    const char *text;
    int stored;
    const char *shown;
};

// A spin box of a page and the record value behind it, with values to try
// it with: a second one in range, one outside its range (as a device may
// hold it), what a step up stores, and typed entries.
struct SpinBoxCase
{
    const char *name;
    int pageIndex;
    const char *path;
    std::function<int()> stored;
    std::function<void(int)> store;
    int start;
    int other;
    int outOfRange;
    int stepped;
    QList<SpinEntry> typed;
};

QList<SpinBoxCase> spinBoxCases()
{
    return {
        {"DEQ Q", 1, "doubleSpinBox_Q", [] { return int(AllData::channelTable[0].deq.q[0]); },
         [](int v) { AllData::channelTable[0].deq.q[0] = quint8(v); }, 10, 20, 1, 11,
         // Above 15 the record holds 15.
         {{"2.5", 25, "2.5"}, {"50", 150, "15.0"}}},
        {"generator frequency", 8, "spinBox_F", [] { return int(AllData::genFreq); },
         [](int v) { AllData::genFreq = quint16(v); }, 1000, 2000, 5, 1001, {{"440", 440, "440"}}},
        {"generator sweep time", 8, "spinBox_time", [] { return int(AllData::genSweepTime); },
         [](int v) { AllData::genSweepTime = quint8(v); }, 10, 20, 1, 11, {{"15", 15, "15s"}}},
    };
}

// The centre of a spin box's up button, as its style lays it out.
QPoint upButton(QAbstractSpinBox *box)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.rect = box->rect();
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = box->buttonSymbols();
    option.frame = box->hasFrame();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box).center();
}

// "strip/field": a field inside a named child, or a field of the page.
QWidget *fieldOf(QWidget *page, const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    QObject *parent = page;
    if (parts.size() == 2)
        parent = page->findChild<QWidget *>(parts.first());
    return parent ? parent->findChild<QWidget *>(parts.last()) : nullptr;
}

} // namespace

// When a page's or dialog's text field reports an entry: passing the focus
// through a field changes nothing, and a dying page runs no slot.
class tst_EntryFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fields_data();
    void focusPassChangesNothing_data() { fields_data(); }
    void focusPassChangesNothing();
    void typedEntryIsStillTaken_data();
    void typedEntryIsStillTaken();
    void spinBoxEntries_data();
    void spinBoxEntries();
    void destroyedPageRunsNoSlot_data() { addFieldRows(false); }
    void destroyedPageRunsNoSlot();

private:
    static void addFieldRows(bool readOnlyToo);
    // Builds the row's page, shown in the active window, its field found.
    bool build(int pageIndex, const QString &path);

    std::unique_ptr<QTemporaryDir> workDir;
    std::unique_ptr<QWidget> widget;
    ConsolePage *consolePage = nullptr;
    QWidget *field = nullptr;
    QStringList boxes;
};

void tst_EntryFields::initTestCase()
{
    registerSharedTypes();
}

void tst_EntryFields::init()
{
    // The settings dialog reads and writes the settings file in the
    // working directory.
    workDir = std::make_unique<QTemporaryDir>();
    QVERIFY(workDir->isValid());
    QVERIFY(QDir::setCurrent(workDir->path()));
    PageFixture::freshRecords();
    roundedRecords();
    boxes.clear();
    logBoxes(boxes, [this] { return widget.get(); }, QStringLiteral("Form"));
}

void tst_EntryFields::cleanup()
{
    widget.reset();
    MessageBoxes::setHandler({});
    QDir::setCurrent(QDir::tempPath());
    workDir.reset();
}

bool tst_EntryFields::build(int pageIndex, const QString &path)
{
    const PageMaker maker = pages().at(pageIndex);
    widget.reset(maker.make());
    consolePage = qobject_cast<ConsolePage *>(widget.get());
    if (!consolePage || !PageFixture::showActive(widget.get(), maker.size))
        return false;
    PageFixture::setVariant(consolePage, 'H');
    maker.ready(widget.get());
    field = fieldOf(widget.get(), path);
    if (!field)
        qWarning("no field %s", qPrintable(path));
    return field != nullptr;
}

void tst_EntryFields::fields_data()
{
    addFieldRows(true);
    // The generator's spin boxes report values only, no finished entry.
    for (const char *path : {"spinBox_F", "spinBox_time"})
        QTest::newRow(qPrintable(QStringLiteral("generator %1").arg(QLatin1String(path)))) << 8 << QString(path);
}

void tst_EntryFields::addFieldRows(bool readOnlyToo)
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QString>("path");

    const QList<PageMaker> makers = pages();
    auto row = [&](int index, const QString &path) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(makers.at(index).name), path)))
            << index << path;
    };
    for (const char *path : {"lineEdit_Gain_1", "lineEdit_Q_1", "lineEdit_Freq_1", "lineEdit_Gain_15"})
        row(0, QLatin1String(path));
    for (const char *path : {"lineEdit_Max", "lineEdit_Freq", "doubleSpinBox_Q"})
        row(1, QLatin1String(path));
    row(2, QStringLiteral("lineEdit"));
    for (const char *path : {"lineEdit_HF", "lineEdit_LF"})
        row(3, QLatin1String(path));
    for (const char *path : {"lineEdit_FLR_Freq_L", "lineEdit_FLR_Freq_R", "lineEdit_Atten"})
        row(4, QLatin1String(path));
    for (const char *path : {"widget_Out_1/lineEdit_gain", "widget_Out_8/lineEdit_gain", "widget_InA/lineEdit_gain"})
        row(5, QLatin1String(path));
    row(6, QStringLiteral("widget_Out_1/lineEdit_delay"));
    // The dynamics fields only show the sliders' values.
    if (readOnlyToo)
        row(7, QStringLiteral("lineEdit_comp_ratio"));
    row(8, QStringLiteral("lineEdit_level"));
    // No device: a pass through the id field has nothing to warn of.
    row(9, QStringLiteral("lineEdit_device"));
}

void tst_EntryFields::focusPassChangesNothing()
{
    QFETCH(int, pageIndex);
    QFETCH(QString, path);
    QVERIFY(build(pageIndex, path));
    PageFixture::NoticeSpy notices(consolePage);
    QSignalSpy finished(field, SIGNAL(editingFinished()));
    const DeviceState before = records();

    field->setFocus(Qt::MouseFocusReason);
    QVERIFY(field->hasFocus());
    field->clearFocus();

    // Qt did report the end of an entry: the pass is a real one.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(notices.take(), QList<PageFixture::Notice>());
    QCOMPARE(boxes, QStringList());
    QCOMPARE(firstDifference(before, records()), QString());
}

void tst_EntryFields::typedEntryIsStillTaken_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("viaReturn");

    QTest::newRow("PEQ gain, Return") << 0 << "lineEdit_Gain_1" << "-6" << true;
    QTest::newRow("PEQ gain, left") << 0 << "lineEdit_Gain_1" << "-6" << false;
    QTest::newRow("DEQ maximum effect, left") << 1 << "lineEdit_Max" << "7" << false;
    QTest::newRow("output gain, left") << 5 << "widget_Out_1/lineEdit_gain" << "-6" << false;
    QTest::newRow("high-pass frequency, left") << 3 << "lineEdit_HF" << "500" << false;
    QTest::newRow("FIR attenuation, left") << 4 << "lineEdit_Atten" << "60" << false;
    // Typed back to what it showed: still an entry.
    QTest::newRow("PEQ gain retyped, Return") << 0 << "lineEdit_Gain_1" << "+3.5dB" << true;
}

void tst_EntryFields::typedEntryIsStillTaken()
{
    QFETCH(int, pageIndex);
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(bool, viaReturn);
    QVERIFY(build(pageIndex, path));
    auto *edit = qobject_cast<QLineEdit *>(field);
    QVERIFY(edit);
    PageFixture::NoticeSpy notices(consolePage);

    if (viaReturn)
        PageFixture::typeText(edit, text);
    else
        PageFixture::typeTextAndLeave(edit, text);

    const int sent = notices.count();
    QVERIFY(sent >= 1);
    QCOMPARE(boxes, QStringList());
    // Passing through the field after the entry adds nothing.
    edit->setFocus(Qt::MouseFocusReason);
    QVERIFY(edit->hasFocus());
    edit->clearFocus();
    QCOMPARE(notices.count(), sent);
}

// A spin box reports every new value itself: whatever brought the value (a
// key, the wheel, a step button, typing), leaving the box afterwards sends
// nothing more, and a value the program put in is never sent back.
enum SpinAction { SpinRefresh, SpinRefreshOutOfRange, SpinKey, SpinWheel, SpinButton, SpinTyped };

void tst_EntryFields::spinBoxEntries_data()
{
    QTest::addColumn<int>("boxCase");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("entry");

    const QList<SpinBoxCase> cases = spinBoxCases();
    const QList<QPair<SpinAction, const char *>> actions = {
        {SpinRefresh, "device refresh while focused"},
        {SpinRefreshOutOfRange, "device refresh out of range while focused"},
        {SpinKey, "arrow key"},
        {SpinWheel, "wheel"},
        {SpinButton, "step button"},
    };
    for (int c = 0; c < cases.size(); ++c) {
        const QString name = QLatin1String(cases.at(c).name);
        for (const auto &action : actions)
            QTest::newRow(qPrintable(name + QStringLiteral(", ") + QLatin1String(action.second)))
                << c << int(action.first) << -1;
        for (int e = 0; e < cases.at(c).typed.size(); ++e)
            QTest::newRow(qPrintable(name + QStringLiteral(", typed ") + QLatin1String(cases.at(c).typed.at(e).text)))
                << c << int(SpinTyped) << e;
    }
}

void tst_EntryFields::spinBoxEntries()
{
    QFETCH(int, boxCase);
    QFETCH(int, action);
    QFETCH(int, entry);
    const SpinBoxCase box = spinBoxCases().at(boxCase);
    {
        RecordsLock lock;
        box.store(box.start);
    }
    QVERIFY(build(box.pageIndex, QLatin1String(box.path)));
    auto *spin = qobject_cast<QAbstractSpinBox *>(field);
    QVERIFY(spin);
    PageFixture::NoticeSpy notices(consolePage);

    spin->setFocus(Qt::MouseFocusReason);
    QVERIFY(spin->hasFocus());
    int expected = 1;
    int stored = box.stepped;
    QString shown;
    switch (SpinAction(action)) {
    case SpinRefresh:
    case SpinRefreshOutOfRange:
        stored = action == SpinRefresh ? box.other : box.outOfRange;
        {
            RecordsLock lock;
            box.store(stored);
        }
        pages().at(box.pageIndex).ready(widget.get());
        expected = 0;
        break;
    case SpinKey:
        QTest::keyClick(spin, Qt::Key_Up);
        break;
    case SpinWheel:
        PageFixture::wheel(spin, 1);
        break;
    case SpinButton:
        QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, upButton(spin));
        break;
    case SpinTyped:
        spin->selectAll();
        QTest::keyClicks(spin, QLatin1String(box.typed.at(entry).text));
        stored = box.typed.at(entry).stored;
        shown = QLatin1String(box.typed.at(entry).shown);
        // One notice for each value the typing went through.
        expected = notices.count();
        QVERIFY(expected >= 1);
        break;
    }
    if (action != SpinTyped)
        QCOMPARE(notices.count(), expected);

    spin->clearFocus();
    QCOMPARE(notices.count(), expected);
    {
        RecordsLock lock;
        QCOMPARE(box.stored(), stored);
    }
    if (!shown.isEmpty())
        QCOMPARE(spin->text(), shown);
    QCOMPARE(boxes, QStringList());
}

void tst_EntryFields::destroyedPageRunsNoSlot()
{
    QFETCH(int, pageIndex);
    QFETCH(QString, path);
    QVERIFY(build(pageIndex, path));
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (!edit) {
        auto *box = qobject_cast<QAbstractSpinBox *>(field);
        QVERIFY(box);
        edit = box->findChild<QLineEdit *>();
    }
    PageFixture::NoticeSpy notices(consolePage);
    const DeviceState before = records();

    // An entry under way, not finished, when the page goes.
    field->setFocus(Qt::MouseFocusReason);
    QVERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    QVERIFY(edit->isModified());
    widget.reset();

    QCOMPARE(notices.count(), 0);
    QCOMPARE(boxes, QStringList());
    QCOMPARE(firstDifference(before, records()), QString());
}

QTEST_MAIN(tst_EntryFields)
#include "tst_entryfields.moc"
