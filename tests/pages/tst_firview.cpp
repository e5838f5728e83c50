/*
 * Drives the FIR page with the graph page beside it and compares what a user's action leaves in
 * the shared record of output 3, in the notices the page sends and in the boxes it opens. A test
 * stores a record with setRecord, loads it with refreshView and empties the notice spy, so that
 * what the spy holds afterwards comes from the action alone. File dialogs and message boxes are
 * answered by handlers installed once for the run, which also log what was asked or shown. The
 * widgets, the temporary folder and the start values are made anew for each test function and data
 * row. Notices travel from the page to the graph as well, and the export and import tests depend
 * on that path.
 */
#include "alldata.h"
#include "codecbytes.h"
#include "controlcore.h"
#include "corerecorder.h"
#include "dfirdrawview.h"
#include "fifowatch.h"
#include "filedialogs.h"
#include "firgraphview.h"
#include "firimports.h"
#include "firview.h"
#include "messageboxes.h"
#include "pagefixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// How userActions works a control. The data table holds these as int, so a row casts the value and
// the switch casts it back.
enum Action { Click, PageUp, Type, Choose };
// Names the record field a row checks. Type_ has its underscore because both enums are unscoped in
// one namespace, where Type is already an Action.
enum Field { Type_, Freq1, Freq2, Order, Window, Attenuation, Floor };

// The same output in two notations: index 2 counts from 0, so this is output 3, and kChannel is
// its row in channelTable. The tests also index the FirImports tables with a plain 2, so all three
// must change together.
const TypeNumCH kOutput3(TypeNumCH::Output, 2);
constexpr int kChannel = Channel::FirstOutput + 2;

// Lets byte strings be written in readable groups: "012C 3A83126F" becomes six bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// "UI_SENDFIR 83 87": tag, kind and value of a notice.
QStringList describe(const QList<PageFixture::Notice> &notices)
{
    // The channels of a notice are left out of the text; userActions compares them separately.
    QStringList out;
    for (const auto &n : notices)
        out << QStringLiteral("%1 %2 %3").arg(n.tag).arg(n.kind).arg(n.value);
    return out;
}

// What the handler keeps of a message box. Its kind and its buttons are dropped, so no test can
// tell a warning from an information box.
struct Box
{
    QString title;
    QString text;
};

// Takes plain ints, so that rows can be written without casts, and narrows them to the record's
// field types: an order of 65535 and a floor of -96 still fit. The defaults are those of an
// untouched record in these tests, and the floor of -96 matters most: a reload with the same floor
// sends no notice.
FirParam param(int type, int freq1, int freq2, int order = 256, int window = 0, int attenuation = 21, int floor = -96)
{
    FirParam f{};
    f.type = quint8(type);
    f.freq1 = freq1;
    f.freq2 = freq2;
    f.order = quint16(order);
    f.window = quint8(window);
    f.attenuation = quint8(attenuation);
    f.dbFloor = qint8(floor);
    return f;
}

// Widens the chosen field to int, so that one "expected" column serves fields of different widths
// and signs. A number outside Field gives -1.
int field(const FirParam &f, int which)
{
    switch (Field(which)) {
    case Type_: return f.type;
    case Freq1: return f.freq1;
    case Freq2: return f.freq2;
    case Order: return f.order;
    case Window: return f.window;
    case Attenuation: return f.attenuation;
    case Floor: return f.dbFloor;
    }
    return -1;
}

} // namespace

// Needed for FirParam as a column type in addColumn and QFETCH. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(FirParam)

// The FIR page beside the FIR graph page, wired as the main window wires
// them: what each control stores and sends, Write, the ".fir" files and the
// coefficient text files.
class tst_FirView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before the tests, and init and cleanup around each test
    // function and each of its data rows. A slot ending in _data fills the table for the slot it
    // is named after.
    void initTestCase();
    void init();
    void cleanup();

    void userActions_data();
    void userActions();
    void typeLayout_data();
    void typeLayout();
    void refreshSendsOnlyTheFloor();
    void externalRecordShowsItsTaps();
    void silentUntilADeviceAnswers();
    void write_data();
    void write();
    void firFileRoundTrip();
    void exportedFirFilesImportAgain_data();
    void exportedFirFilesImportAgain();
    void exportNames_data();
    void exportNames();
    void exportFailures_data();
    void exportFailures();
    void badFirFilesChangeNothing_data();
    void badFirFilesChangeNothing();
    void textImport_data();
    void textImport();
    void specialFilesChangeNothing_data();
    void specialFilesChangeNothing();
    void exportThenImportGivesTheSameCoefficients();
    void languageChange();
    void hiddenReloadWaitsForTheFirstShow();

private:
    // Ends the whole run when the name is missing, so callers use the pointer without a check.
    template<typename T>
    T *find(const char *name) const
    {
        T *found = page->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    // Changes the record and leaves the page alone; call refreshView afterwards to show it.
    void setRecord(const FirParam &f);
    FirParam record(int channel = kChannel) const;
    QString file(const QString &name) const { return dir->filePath(name); }
    bool writeFile(const QString &name, const QByteArray &bytes) const;
    // Imports `name` through the page's Import button.
    void import(const QString &name);
    void exportTo(const QString &name);

    // Owns page and graph as its children, so those two plain pointers are valid from init to
    // cleanup and no longer.
    std::unique_ptr<QWidget> host;
    FirView *page = nullptr;
    FirGraphView *graph = nullptr;
    // Watches page, and so is released before host.
    std::unique_ptr<PageFixture::NoticeSpy> notices;
    std::unique_ptr<QTemporaryDir> dir;
    QList<Box> boxes;
    QStringList dialogs;       // "caption|dir|filter"
    // The path the next file dialog returns. It keeps its value until another import or export
    // sets it.
    QString chosen;
};

void tst_FirView::initTestCase()
{
    registerSharedTypes();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // Logs the box and answers OK at once. A real modal box would hold the click that opened it,
    // and with it the test, until somebody closed it.
    MessageBoxes::setHandler([this](MessageBoxes::Kind, QWidget *, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons) {
        boxes.append({title, text});
        return QMessageBox::Ok;
    });
    // Joins caption, folder and filter, so that one comparison checks the whole request, then
    // returns the prepared path as the user's choice.
    FileDialogs::setHandler([this](FileDialogs::Kind, QWidget *, const QString &caption, const QString &where,
                                   const QString &filter) {
        dialogs << caption + QLatin1Char('|') + where + QLatin1Char('|') + filter;
        return chosen;
    });
}

// Puts the records in place first, then builds and loads the widgets, and attaches the spy last.
// In another order the first load would show older values or be counted as the test's own notices.
void tst_FirView::init()
{
    AllData::resetToStartValues();
    AllData::initDefaultData();
    FirImports::clear();
    {
        // The braces end this lock before setRecord takes the lock itself.
        RecordsLock lock;
        AllData::appTitle = QStringLiteral("Console");
        // Gives Write a device link to find. Rows about a missing device clear it again.
        AllData::deviceLink = SendType{ConnectionKind::Udp, QStringLiteral("192.168.1.100")};
    }
    setRecord(param(FirBypass, 1000, 5000));
    // A new folder for each row, because the export tests compare its complete listing and a file
    // left from an earlier row would fail them. Replacing the pointer deletes the previous folder.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());

    host = std::make_unique<QWidget>();
    // Graph above the page, as on the window's output side.
    auto *layout = new QVBoxLayout(host.get());
    page = new FirView(host.get());
    graph = new FirGraphView(host.get());
    layout->addWidget(graph, 3);
    layout->addWidget(page, 2);
    // As the main window routes them: both FIR tags reach the graph page.
    connect(page, &FirView::sigFirSave, graph, &FirGraphView::onFirSave);
    connect(page, &FirView::sigDataChange, graph, &FirGraphView::onMessageHandle);
    PageFixture::setVariant(page, 'H');
    PageFixture::setVariant(graph, 'H');
    host->resize(800, 600);
    host->show();
    // A widget gets the keyboard focus only while its window is active, so the window is made
    // active and waited for before a test types or sends keys.
    QApplication::setActiveWindow(host.get());
    QVERIFY(QTest::qWaitForWindowActive(host.get()));
    page->refreshView(kOutput3);
    graph->refreshView(kOutput3);
    // Created after the two reloads, so their notices are not in its list.
    notices = std::make_unique<PageFixture::NoticeSpy>(page);
    boxes.clear();
    dialogs.clear();
}

// The spy goes before the page it watches. Deleting host deletes page and graph too; the temporary
// folder stays until the next init replaces it.
void tst_FirView::cleanup()
{
    notices.reset();
    host.reset();
}

// Replaces the filter parameters and nothing else of the channel. firCoefCount and firCoefs keep
// their values, so tests of external filters set the count themselves.
void tst_FirView::setRecord(const FirParam &f)
{
    RecordsLock lock;
    AllData::channelTable[kChannel].fir = f;
}

// Returns a copy taken under the lock, so a caller compares one consistent state even if the
// record changes later.
FirParam tst_FirView::record(int channel) const
{
    RecordsLock lock;
    return AllData::channelTable[channel].fir;
}

// True when the file opened and took the full number of bytes. The QFile closes as it goes out of
// scope, so the content is flushed before the page reads the file.
bool tst_FirView::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The path has to be set before the click, since the dialog handler returns it while the click is
// still being handled.
void tst_FirView::import(const QString &name)
{
    chosen = file(name);
    PageFixture::click(find<QToolButton>("toolButton_Import"));
}

// Joins the name to the folder without checking it, so a name such as "missing/x.fir" leads to a
// folder that does not exist.
void tst_FirView::exportTo(const QString &name)
{
    chosen = file(name);
    PageFixture::click(find<QToolButton>("toolButton_Export"));
}

// One row is one user action: the record before it, the control and what is done to it, then the
// field's value afterwards and the notices in the order they are sent.
void tst_FirView::userActions_data()
{
    QTest::addColumn<FirParam>("start");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("sent");

    const FirParam bypass = param(FirBypass, 1000, 5000);
    const FirParam low = param(FirLowPass, 1000, 5000);
    const FirParam high = param(FirHighPass, 1000, 5000);
    const FirParam band = param(FirBandPass, 1000, 5000);
    const FirParam stop = param(FirBandStop, 1000, 5000);
    const FirParam external = param(FirExternal, 1000, 5000);
    // As the rows below show, the last number of a UI_SENDFIR notice tells which value changed: 84
    // the type, 85 the order, 86 the window, 87 and 88 the two frequencies, 89 the attenuation and
    // 90 the graph floor.
    const QString typeSent = QStringLiteral("UI_SENDFIR 83 84");
    const QString f1 = QStringLiteral("UI_SENDFIR 83 87");
    const QString f2 = QStringLiteral("UI_SENDFIR 83 88");
    const QStringList externalSent{"UI_FIR 83 84", "UI_FIR 93 212"};

    // A type click reloads the rows; a slider that moves reports first.
    QTest::newRow("Low Pass from bypass: nothing moves")
        << bypass << int(Click) << "toolButton_Low" << "" << int(Type_) << 1 << QStringList{typeSent};
    // A band stop shows freq2 on the cutoff slider and a low pass shows freq1. The slider goes
    // from 5000 to 1000, and its report for freq1 comes before the one for the type.
    QTest::newRow("Low Pass after BandStop: cutoff row to freq1")
        << stop << int(Click) << "toolButton_Low" << "" << int(Type_) << 1 << QStringList{f1, typeSent};
    // The opposite move, from 1000 to 5000, is reported as freq2, because the new type already
    // decides which frequency the slider stands for.
    QTest::newRow("Band Pass after Low Pass: cutoff row to freq2")
        << low << int(Click) << "toolButton_Pass" << "" << int(Type_) << 3 << QStringList{f2, typeSent};
    // The cutoff row is hidden on a high pass, yet its slider still follows the record to freq1
    // and reports it.
    QTest::newRow("High Pass after Band Pass")
        << band << int(Click) << "toolButton_High" << "" << int(Type_) << 2 << QStringList{f1, typeSent};
    // Both types keep the cutoff slider on freq2 at 5000, so the type is the sole notice.
    QTest::newRow("BandStop after Band Pass: nothing moves")
        << band << int(Click) << "toolButton_Stop" << "" << int(Type_) << 4 << QStringList{typeSent};
    // Goes out under UI_FIR instead of UI_SENDFIR, in two parts: first the type, then the request
    // for the coefficients.
    QTest::newRow("External filter tells the device and asks it")
        << low << int(Click) << "toolButton_EX_FIR" << "" << int(Type_) << 5 << externalSent;
    // A click on the button that is already checked counts as a new request for the coefficients.
    QTest::newRow("External filter again repeats both")
        << external << int(Click) << "toolButton_EX_FIR" << "" << int(Type_) << 5 << externalSent;
    QTest::newRow("High Pass after External filter")
        << external << int(Click) << "toolButton_High" << "" << int(Type_) << 2 << QStringList{f1, typeSent};

    // One page step is 100 Hz, so 1000 becomes 1100. The same slider writes freq1 here and freq2
    // in the next row, according to the type.
    QTest::newRow("cutoff slider on a low pass moves freq1")
        << low << int(PageUp) << "horizontalSlider_cutoff" << "" << int(Freq1) << 1100 << QStringList{f1};
    QTest::newRow("cutoff slider on a band pass moves freq2")
        << band << int(PageUp) << "horizontalSlider_cutoff" << "" << int(Freq2) << 5100 << QStringList{f2};
    QTest::newRow("starting slider on a band pass")
        << band << int(PageUp) << "horizontalSlider_start" << "" << int(Freq1) << 1100 << QStringList{f1};

    // Typed frequencies are held within 20 to 20000. Two notices go out when the entry moves the
    // stored value, here from 1000 to 20, and one when it equals the stored value, as in the "1000
    // Hz" row.
    QTest::newRow("typed 15 stores 20") << band << int(Type) << "lineEdit_FLR_Freq_L" << "15" << int(Freq1) << 20
                                        << QStringList{f1, f1};
    QTest::newRow("typed 25000 stores 20000") << band << int(Type) << "lineEdit_FLR_Freq_R" << "25000" << int(Freq2)
                                              << 20000 << QStringList{f2, f2};
    // The unit after the number is ignored. The right-hand field belongs to the cutoff row, which
    // stands for freq1 on a low pass.
    QTest::newRow("typed 1000 Hz on the low pass cutoff")
        << low << int(Type) << "lineEdit_FLR_Freq_R" << "1000 Hz" << int(Freq1) << 1000 << QStringList{f1};
    QTest::newRow("typed 1.5 stores 20") << high << int(Type) << "lineEdit_FLR_Freq_L" << "1.5" << int(Freq1) << 20
                                         << QStringList{f1, f1};
    // Attenuation is held within 21 to 100. The record already has 21 here, and the notice goes
    // out all the same.
    QTest::newRow("attenuation 10 stores 21") << band << int(Type) << "lineEdit_Atten" << "10" << int(Attenuation)
                                              << 21 << QStringList{"UI_SENDFIR 83 89"};
    QTest::newRow("attenuation 150 stores 100") << band << int(Type) << "lineEdit_Atten" << "150"
                                                << int(Attenuation) << 100 << QStringList{"UI_SENDFIR 83 89"};

    QTest::newRow("graph floor -72") << band << int(Choose) << "comboBox_Att" << "-72" << int(Floor) << -72
                                     << QStringList{"UI_SENDFIR 83 90"};
    // The stored number is the item's position in the list, and "kaiser" stands at index 6.
    QTest::newRow("kaiser window") << band << int(Choose) << "comboBox_Window_Type" << "kaiser" << int(Window) << 6
                                   << QStringList{"UI_SENDFIR 83 86"};
    // Unlike the window, the order is stored as the number shown in the list and not as its index.
    QTest::newRow("384 taps") << band << int(Choose) << "comboBox_Taps" << "384" << int(Order) << 384
                              << QStringList{"UI_SENDFIR 83 85"};
}

void tst_FirView::userActions()
{
    QFETCH(FirParam, start);
    QFETCH(int, action);
    QFETCH(QString, target);
    QFETCH(QString, arg);
    QFETCH(int, field);
    QFETCH(int, expected);
    QFETCH(QStringList, sent);

    setRecord(start);
    page->refreshView(kOutput3);
    // Drops what the reload reported, so that the list below holds the action's notices alone.
    notices->take();

    const QByteArray name = target.toLatin1();
    switch (Action(action)) {
    case Click:
        PageFixture::click(find<QToolButton>(name.constData()));
        break;
    case PageUp:
        PageFixture::key(find<QSlider>(name.constData()), Qt::Key_PageUp);
        break;
    case Type:
        PageFixture::typeText(find<QLineEdit>(name.constData()), arg);
        break;
    case Choose: {
        auto *combo = find<QComboBox>(name.constData());
        // findText gives -1 for a text that is not in the list. The combo is then left without a
        // choice and the field comparison below fails.
        combo->setCurrentIndex(combo->findText(arg));
        break;
    }
    }

    // The local variable from QFETCH hides the function of the same name, hence the leading
    // colons.
    QCOMPARE(::field(record(), field), expected);
    const QList<PageFixture::Notice> seen = notices->take();
    QCOMPARE(describe(seen), sent);
    // A notice has to name the output shown on the page and leave its second channel at zero.
    for (const auto &n : seen) {
        QCOMPARE(n.ch, kOutput3);
        QCOMPARE(n.ch2, TypeNumCH(0, 0));
    }
    // A corrected frequency must also appear in the edit: after typing 15 the field reads 20. The
    // attenuation field is left out of this check.
    if (action == Type && field != Attenuation)
        QCOMPARE(find<QLineEdit>(name.constData())->text(), QString::number(expected));
}

// Covers types 0 to 4, which share the designer's controls. The number also indexes the button
// array in the test, so type 5 cannot be added here; externalRecordShowsItsTaps covers it.
void tst_FirView::typeLayout_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("startRow");
    QTest::addColumn<bool>("cutoffRow");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("cutoffShows");

    QTest::newRow("bypass: both rows, disabled") << 0 << true << true << false << 1000;
    QTest::newRow("low pass: cutoff row on freq1") << 1 << false << true << true << 1000;
    // The cutoff row is hidden here, but its slider and edit still hold freq1, so the value is
    // checked as 1000.
    QTest::newRow("high pass: starting row") << 2 << true << false << true << 1000;
    QTest::newRow("band pass: both, cutoff on freq2") << 3 << true << true << true << 5000;
    QTest::newRow("band stop") << 4 << true << true << true << 5000;
}

void tst_FirView::typeLayout()
{
    QFETCH(int, type);
    QFETCH(bool, startRow);
    QFETCH(bool, cutoffRow);
    QFETCH(bool, enabled);
    QFETCH(int, cutoffShows);

    setRecord(param(type, 1000, 5000));
    page->refreshView(kOutput3);
    for (const char *name : {"label_start", "horizontalSlider_start", "lineEdit_FLR_Freq_L", "label_FLR_Freq_L"})
        QCOMPARE(find<QWidget>(name)->isVisible(), startRow);
    for (const char *name : {"label_cutoff", "horizontalSlider_cutoff", "lineEdit_FLR_Freq_R", "label_FLR_Freq_R"})
        QCOMPARE(find<QWidget>(name)->isVisible(), cutoffRow);
    for (const char *name : {"lineEdit_FLR_Freq_L", "lineEdit_FLR_Freq_R", "horizontalSlider_start",
                             "horizontalSlider_cutoff", "lineEdit_Atten", "comboBox_Att", "comboBox_Taps",
                             "comboBox_Window_Type"})
        QCOMPARE(find<QWidget>(name)->isEnabled(), enabled);
    // The starting slider stands on freq1 for these five types, shown or hidden; the cutoff slider
    // is the one that changes its meaning.
    QCOMPARE(find<QSlider>("horizontalSlider_start")->value(), 1000);
    QCOMPARE(find<QSlider>("horizontalSlider_cutoff")->value(), cutoffShows);
    QCOMPARE(find<QLineEdit>("lineEdit_FLR_Freq_R")->text(), QString::number(cutoffShows));
    QVERIFY(find<QToolButton>("toolButton_Export")->isVisible());
    // Index 0 of the stack holds the designer's controls, index 1 the view of an external filter.
    QCOMPARE(find<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    // The order of the buttons follows the type numbers: index 3 is the band pass, as in
    // FirBandPass.
    QAbstractButton *const typeButtons[] = {find<QToolButton>("toolButton_bypass"), find<QToolButton>("toolButton_Low"),
                                            find<QToolButton>("toolButton_High"), find<QToolButton>("toolButton_Pass"),
                                            find<QToolButton>("toolButton_Stop")};
    QVERIFY(typeButtons[type]->isChecked());
    // The new record has the same floor of -96 as the one loaded in init, so the floor combo does
    // not move and the reload stays silent.
    QCOMPARE(notices->count(), 0);
}

void tst_FirView::refreshSendsOnlyTheFloor()
{
    // Everything differs from what the controls show; only the floor's
    // combo reports, as it does on purpose.
    setRecord(param(FirBandPass, 300, 9000, 480, WindowBlackman, 80, -48));
    page->refreshView(kOutput3);
    QCOMPARE(describe(notices->take()), QStringList{"UI_SENDFIR 83 90"});
    // The combo's report must not write another value back: the reload leaves the record's floor
    // as it was set.
    QCOMPARE(record().dbFloor, qint8(-48));
    QCOMPARE(find<QComboBox>("comboBox_Taps")->currentText(), QStringLiteral("480"));
    QCOMPARE(find<QComboBox>("comboBox_Window_Type")->currentText(), QStringLiteral("blackman"));
    QCOMPARE(find<QLineEdit>("lineEdit_Atten")->text(), QStringLiteral("80"));

    // A value with no item leaves the combo as it was.
    setRecord(param(FirBandPass, 300, 9000, 500, 9, 80, -50));
    page->refreshView(kOutput3);
    // A floor of -50 is not in the list, so the combo stays at -48 and the one control that
    // reports on a reload has nothing to report.
    QCOMPARE(notices->count(), 0);
    QCOMPARE(find<QComboBox>("comboBox_Taps")->currentText(), QStringLiteral("480"));
    QCOMPARE(find<QComboBox>("comboBox_Window_Type")->currentText(), QStringLiteral("blackman"));
    QCOMPARE(find<QComboBox>("comboBox_Att")->currentText(), QStringLiteral("-48"));
}

// The label shows the filter's order, which is one less than its number of coefficients: 300
// values give 299.
void tst_FirView::externalRecordShowsItsTaps()
{
    {
        RecordsLock lock;
        AllData::channelTable[kChannel].fir.type = FirExternal;
        AllData::channelTable[kChannel].firCoefCount = 300;
    }
    page->refreshView(kOutput3);
    QCOMPARE(find<QLabel>("label_tap")->text(), QStringLiteral("Taps = 299"));
    QCOMPARE(find<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    // Export belongs to designed filters and is hidden for an external one.
    QVERIFY(find<QToolButton>("toolButton_Export")->isHidden());
    QVERIFY(find<QToolButton>("toolButton_EX_FIR")->isChecked());
}

void tst_FirView::silentUntilADeviceAnswers()
{
    // A page on which PageFixture::setVariant has not been called, unlike the one from init. The
    // device link is set all the same, so the silence checked below does not come from a missing
    // link.
    FirView fresh;
    fresh.refreshView(kOutput3);
    PageFixture::NoticeSpy spy(&fresh);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    const FirParam before = record();
    PageFixture::click(fresh.findChild<QToolButton *>(QStringLiteral("toolButton_Low")));
    PageFixture::click(fresh.findChild<QToolButton *>(QStringLiteral("toolButton_EX_FIR")));
    PageFixture::typeText(fresh.findChild<QLineEdit *>(QStringLiteral("lineEdit_Atten")), QStringLiteral("50"));
    auto *floor = fresh.findChild<QComboBox *>(QStringLiteral("comboBox_Att"));
    // Picks the first item as a user would; neither the record nor the spy may notice.
    floor->setCurrentIndex(0);
    PageFixture::click(fresh.findChild<QToolButton *>(QStringLiteral("toolButton_write")));
    QCOMPARE(spy.count(), 0);
    // Compares the whole parameter block byte by byte, so a value stored without a notice is found
    // too.
    QVERIFY(std::memcmp(&before, &AllData::channelTable[kChannel].fir, sizeof before) == 0);
    QVERIFY(boxes.isEmpty());
}

// The rows combine the type with whether a file was imported and whether a device is linked. A
// designed filter and a bypass send value 83, an imported set sends 91.
void tst_FirView::write_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("box");     // empty: none

    // The two texts tell the user that the write succeeded, or that no device is connected and the
    // filter was not written. They are compared exactly.
    const QString done = QStringLiteral("写入成功！");
    const QString noDevice = QStringLiteral("设备未连接，FIR未写入！");
    QTest::newRow("designed type") << 3 << false << true << QStringList{"UI_FIR 5 83"} << done;
    QTest::newRow("bypass") << 0 << false << true << QStringList{"UI_FIR 5 83"} << done;
    // With no imported set there is nothing to write: the button does nothing and opens no box.
    QTest::newRow("external, nothing imported") << 5 << false << true << QStringList{} << QString();
    QTest::newRow("external, imported") << 5 << true << true << QStringList{"UI_FIR 5 91"} << done;
    // Nothing would reach a device: no notice, no success, and the user is told why.
    QTest::newRow("designed type, no device") << 3 << false << false << QStringList{} << noDevice;
    QTest::newRow("external, imported, no device") << 5 << true << false << QStringList{} << noDevice;
}

void tst_FirView::write()
{
    QFETCH(int, type);
    QFETCH(bool, imported);
    QFETCH(bool, connected);
    QFETCH(QStringList, sent);
    QFETCH(QString, box);
    // Taken from the expected box, so that the table needs no separate column for success.
    const bool success = box == QStringLiteral("写入成功！");

    setRecord(param(type, 1000, 5000));
    page->refreshView(kOutput3);
    if (imported) {
        QByteArray text;
        for (int i = 0; i < 300; ++i)
            text += QByteArray::number(0.001 * (i + 1)) + '\n';
        // Removes the last line feed. The importer counts the empty line after it as one more
        // value of 0, which would make 301 values out of 300.
        text.chop(1);
        QVERIFY(writeFile(QStringLiteral("c.txt"), text));
        import(QStringLiteral("c.txt"));
    }
    // Cleared after the import, so the missing link affects nothing but Write.
    if (!connected)
        AllData::clearDeviceLink();
    notices->take();
    // A copy of the state before the click. "after" below is a reference and so also follows what
    // the device's answer does later.
    const ChannelData before = AllData::channelTable[kChannel];

    PageFixture::click(find<QToolButton>("toolButton_write"));

    QCOMPARE(describe(notices->take()), sent);
    QCOMPARE(boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(boxes.at(0).text, box);
    const ChannelData &after = AllData::channelTable[kChannel];
    if (type == FirExternal && success) {
        // The record holds the coefficients before the notice goes out.
        QCOMPARE(int(after.firCoefCount), 300);
        // The file's text is read as a number and stored in single precision, so the expected
        // value is narrowed in the same way. Six significant digits, the default of
        // QByteArray::number, are enough for 0.001 to 0.3.
        for (int i = 0; i < 300; ++i)
            QCOMPARE(after.firCoefs[i], float(0.001 * (i + 1)));
        // The upload the core builds from the record: the file's count and
        // values as single-precision bits.
        QByteArray upload;
        QVERIFY(Codec::putFirUpload(upload, after));
        // Two bytes of count and four for each value: 2 + 4 * 300 = 1202.
        QCOMPARE(upload.size(), 2 + 4 * 300);
        // Big-endian: 012C is 300, 3A83126F is 0.001 and 3B03126F is 0.002.
        QCOMPARE(upload.left(10), hex("012C 3A83126F 3B03126F"));
        // The device's answer to a request sent before, handled before the
        // core has the notice: older than the written set, which stands.
        AllData::sessionOpen = true;
        // The last two bytes are the count, 0101 for 257, and each value that follows is 3E800000,
        // which is 0.25. If the answer were taken, the record would show 257 and 0.25 in place of
        // 300 and 0.001.
        QByteArray answer = hex("F2D4 0102 0101");
        for (int i = 0; i < 257; ++i)
            answer += hex("3E800000");
        makeLocalCore()->onReadyRead(AllData::currentLink(), answer);
        QCOMPARE(int(after.firCoefCount), 300);
        QCOMPARE(after.firCoefs[0], float(0.001));
    } else {
        // Covers the imported set without a device as well: importing alone leaves the record's
        // coefficients untouched, and a refused Write does too.
        QCOMPARE(after.firCoefCount, before.firCoefCount);
        QVERIFY(std::memcmp(after.firCoefs, before.firCoefs, sizeof after.firCoefs) == 0);
    }
}

void tst_FirView::firFileRoundTrip()
{
    setRecord(param(FirBandPass, 1000, 5000, 384, WindowHamming, 60, -72));
    page->refreshView(kOutput3);
    exportTo(QStringLiteral("x.fir"));
    // value(0) gives an empty string if no dialog was asked for, so the comparison fails instead
    // of stopping on an index error.
    QCOMPARE(dialogs.value(0), QStringLiteral("Save Data|data|Orvel Files(*.fir)"));
    QFile fir(file(QStringLiteral("x.fir")));
    QVERIFY(fir.open(QIODevice::ReadOnly));
    // Eight leading bytes, then the parameters: type 03, order 0180 for 384, window 04, freq1 03E8
    // for 1000, freq2 1388 for 5000 and attenuation 3C for 60. The floor of -72 is not in the
    // file.
    QCOMPARE(fir.readAll().toHex(' '), hex("E1 F0 F1 F2 D4 01 02 02 03 01 80 04 03 E8 13 88 3C").toHex(' '));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QStringLiteral("Form"));
    QCOMPARE(boxes.at(0).text, QStringLiteral("Data saved！"));

    // Read back into another state: the nine parameters come back, the
    // floor stays, and the device hears of it at once.
    setRecord(param(FirLowPass, 20, 20000, 256, WindowRectangular, 21, -32));
    page->refreshView(kOutput3);
    // The floor went from -72 to -32, so this reload did report; that notice is not part of the
    // import.
    notices->take();
    dialogs.clear();
    import(QStringLiteral("x.fir"));
    QCOMPARE(dialogs.value(0), QStringLiteral("Open Data|data|Orvel Files(*.fir)"));
    const FirParam f = record();
    QCOMPARE(f.type, quint8(FirBandPass));
    QCOMPARE(f.order, quint16(384));
    QCOMPARE(f.window, quint8(WindowHamming));
    QCOMPARE(f.freq1, 1000);
    QCOMPARE(f.freq2, 5000);
    QCOMPARE(f.attenuation, quint8(60));
    QCOMPARE(f.dbFloor, qint8(-32));
    // The second notice is the one Write sends for a designed filter, so importing a ".fir" file
    // also writes it to the device, without a click on Write.
    QCOMPARE(describe(notices->take()), (QStringList{"UI_SENDFIR 5 83", "UI_FIR 5 83"}));
    QVERIFY(find<QToolButton>("toolButton_Pass")->isChecked());
    QCOMPARE(find<QLineEdit>("lineEdit_FLR_Freq_R")->text(), QStringLiteral("5000"));
    // Still the one box from the export: a successful import opens none.
    QCOMPARE(boxes.size(), 1);
}

// Values the page's own controls could not all produce. The importer has to take back whatever the
// exporter wrote from a record.
void tst_FirView::exportedFirFilesImportAgain_data()
{
    QTest::addColumn<FirParam>("written");

    QTest::newRow("the page's own values") << param(FirBandStop, 20, 20000, 512, WindowKaiser, 100);
    // An external output's order from a device is no step of the taps list.
    QTest::newRow("order 301 from a device") << param(FirLowPass, 1000, 5000, 301, WindowHamming, 60);
    QTest::newRow("order 0") << param(FirHighPass, 1000, 5000, 0);
    QTest::newRow("order 1024") << param(FirBandPass, 1000, 5000, 1024, WindowBlackman, 40);
    QTest::newRow("bypass with an unknown window") << param(FirBypass, 1000, 5000, 256, 9, 21);
    // 0 and 65535 are the ends of the file's two-byte frequency fields, far outside the 20 to
    // 20000 the page lets a user type.
    QTest::newRow("edges and attenuation off the page's ranges") << param(FirBandPass, 0, 65535, 384, 3, 0);
    QTest::newRow("attenuation 255, edges 19 and 20001") << param(FirLowPass, 19, 20001, 256, 6, 255);
}

void tst_FirView::exportedFirFilesImportAgain()
{
    QFETCH(FirParam, written);
    setRecord(written);
    page->refreshView(kOutput3);
    exportTo(QStringLiteral("x.fir"));
    QCOMPARE(boxes.value(0).text, QStringLiteral("Data saved！"));
    // Taken while the written record is still in place; the next step overwrites it.
    const QByteArray header = AllData::firHeader(kChannel);

    // Order, both frequencies and attenuation differ from those in each row, so they can match
    // afterwards only if they came from the file. The floor of -72 differs from the exported
    // record's -96 and shows that the import leaves it alone.
    setRecord(param(FirBandPass, 200, 300, 288, WindowTukey, 30, -72));
    page->refreshView(kOutput3);
    notices->take();
    import(QStringLiteral("x.fir"));

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(describe(notices->take()), (QStringList{"UI_SENDFIR 5 83", "UI_FIR 5 83"}));
    // The written record again; the graph floor is no part of the file.
    const FirParam f = record();
    QCOMPARE(int(f.type), int(written.type));
    QCOMPARE(int(f.order), int(written.order));
    QCOMPARE(int(f.window), int(written.window));
    QCOMPARE(f.freq1, written.freq1);
    QCOMPARE(f.freq2, written.freq2);
    QCOMPARE(int(f.attenuation), int(written.attenuation));
    QCOMPARE(int(f.dbFloor), -72);
    QCOMPARE(AllData::firHeader(kChannel), header);
}

// An export makes three files: the ".fir" file and two text files. The text files take the chosen
// name without its ".fir" ending and add their own.
void tst_FirView::exportNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("no suffix gets .fir") << "x" << QStringList{"x.csv", "x.fir", "x.txt"};
    QTest::newRow(".fir") << "x.fir" << QStringList{"x.csv", "x.fir", "x.txt"};
    // The ending is recognised in capitals too: the file keeps it, the text files lose it. The
    // listing sorts by case, so "x.FIR" comes first.
    QTest::newRow(".FIR") << "x.FIR" << QStringList{"x.FIR", "x.csv", "x.txt"};
    // Only a name ending in .fir loses it.
    QTest::newRow("another suffix") << "x.dat" << QStringList{"x.dat", "x.dat.csv", "x.dat.txt"};
    QTest::newRow(".fir inside the name") << "x.fir.bak" << QStringList{"x.fir.bak", "x.fir.bak.csv", "x.fir.bak.txt"};
}

void tst_FirView::exportNames()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, files);
    setRecord(param(FirLowPass, 1000, 5000, 256));
    page->refreshView(kOutput3);
    // The text files hold the coefficients of the graph page, so it has to show the same record
    // before the export.
    graph->refreshView(kOutput3);
    exportTo(chosen);
    // The complete listing is compared, so an extra or a missing file fails the row.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files, QDir::Name), files);
    QCOMPARE(boxes.value(0).text, QStringLiteral("Data saved！"));
}

void tst_FirView::exportFailures_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QStringList>("files");

    // The ".fir" file itself cannot be created here, and no text file may appear either.
    QTest::newRow("no such folder") << "missing/x.fir" << "" << QStringList{};
    // A folder where a text file should go: the ".fir" file is not kept.
    QTest::newRow("csv cannot be written") << "x.fir" << "x.csv" << QStringList{};
    QTest::newRow("txt cannot be written") << "x.fir" << "x.txt" << QStringList{};
}

void tst_FirView::exportFailures()
{
    QFETCH(QString, chosen);
    QFETCH(QString, blocker);
    QFETCH(QStringList, files);
    if (!blocker.isEmpty())
        QVERIFY(QDir(dir->path()).mkdir(blocker));
    setRecord(param(FirLowPass, 1000, 5000, 256));
    page->refreshView(kOutput3);
    exportTo(chosen);
    QCOMPARE(boxes.size(), 1);
    // This text ends in a full-width exclamation mark, while the import's "Data Error!" has the
    // plain one. The comparisons are exact, so the two must not be swapped.
    QCOMPARE(boxes.at(0).text, QStringLiteral("Data Error！"));
    // QDir::Files leaves folders out, so the blocking folder does not show and an empty list means
    // that the export left nothing behind.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files, QDir::Name), files);
}

void tst_FirView::badFirFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");

    const QByteArray good = hex("E1 F0 F1 F2 D4 01 02 02 03 01 80 04 03 E8 13 88 3C");
    // Overwrites bytes from the given offset and keeps the length. Offset 8 is the type, 9 the
    // order, 11 the window, 12 freq1, 14 freq2 and 16 the attenuation; order and frequencies take
    // two bytes each.
    auto with = [&](int at, const char *bytes) {
        QByteArray b = good;
        const QByteArray v = hex(bytes);
        b.replace(at, v.size(), v);
        return b;
    };
    QTest::newRow("a good file") << good << true;
    QTest::newRow("bytes after the 17th are ignored") << good + "trailer" << true;
    // The file's own channel bytes do not decide where it goes: it is loaded into the output the
    // page shows.
    QTest::newRow("another output's file") << with(6, "0707") << true;
    QTest::newRow("type 5") << with(8, "05") << true;
    // Three fields in one replacement: 0014 is 20, 4E20 is 20000 and 15 is 21.
    QTest::newRow("edges at 20 and 20000, 21 and 100 dB") << with(12, "0014 4E20 15") << true;
    // What a device may hold, and so an export may write, comes back too.
    QTest::newRow("order 0") << with(9, "0000") << true;
    QTest::newRow("order 224") << with(9, "00E0") << true;
    QTest::newRow("order 301") << with(9, "012D") << true;
    QTest::newRow("order 544") << with(9, "0220") << true;
    QTest::newRow("order 1024") << with(9, "0400") << true;
    QTest::newRow("window 7") << with(11, "07") << true;
    QTest::newRow("window 255") << with(11, "FF") << true;
    QTest::newRow("freq1 19") << with(12, "0013") << true;
    QTest::newRow("freq1 20001") << with(12, "4E21") << true;
    QTest::newRow("freq2 0") << with(14, "0000") << true;
    QTest::newRow("freq2 65535") << with(14, "FFFF") << true;
    QTest::newRow("attenuation 20") << with(16, "14") << true;
    QTest::newRow("attenuation 101") << with(16, "65") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("one byte") << good.left(1) << false;
    // One byte short, so the attenuation is missing. A file needs at least 17 bytes.
    QTest::newRow("16 bytes") << good.left(16) << false;
    // Types 0 to 5 exist, and a larger number is refused.
    QTest::newRow("type 6") << with(8, "06") << false;
    QTest::newRow("type 255") << with(8, "FF") << false;
    // 0401 is 1025, one above the highest order accepted.
    QTest::newRow("order 1025") << with(9, "0401") << false;
    QTest::newRow("order 65535") << with(9, "FFFF") << false;
}

void tst_FirView::badFirFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);

    const FirParam before = param(FirLowPass, 200, 300, 288, WindowTukey, 30, -32);
    setRecord(before);
    page->refreshView(kOutput3);
    notices->take();
    QVERIFY(writeFile(QStringLiteral("in.fir"), bytes));
    import(QStringLiteral("in.fir"));

    const FirParam after = record();
    if (accepted) {
        QVERIFY(boxes.isEmpty());
        // The nine parameter bytes, as they were.
        QCOMPARE(AllData::firHeader(kChannel).mid(8).toHex(' '), bytes.mid(8, 9).toHex(' '));
        QCOMPARE(int(after.dbFloor), -32);
        // The pair of notices whose content firFileRoundTrip checks.
        QCOMPARE(notices->count(), 2);
    } else {
        QCOMPARE(boxes.size(), 1);
        // The title is the appTitle set in init. A refused coefficient file has the title "Form"
        // instead.
        QCOMPARE(boxes.at(0).title, QStringLiteral("Console"));
        QCOMPARE(boxes.at(0).text, QStringLiteral("Data Error!"));
        // Nothing of a refused file may reach the record, not even the fields that came before the
        // bad one.
        QVERIFY(std::memcmp(&after, &before, sizeof after) == 0);
        QCOMPARE(notices->count(), 0);
    }
}

// A count of 0 stands for a file that must be refused; "last" is then unused.
void tst_FirView::textImport_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("last");

    // Puts separators between the values and none after the last, so n values make n lines. Value
    // i is 0.5 - 0.001 * i, which makes the last of 257 values 0.244.
    auto lines = [](int n, const QByteArray &tail = QByteArray(), const QByteArray &sep = "\n") {
        QByteArray out;
        for (int i = 0; i < n; ++i)
            out += (i ? sep : QByteArray()) + QByteArray::number(0.5 - 0.001 * i);
        return out + tail;
    };
    QTest::newRow("257 values") << lines(257) << 257 << 0.244;
    // The line feed opens one more, empty line, which is taken as a value of 0.
    QTest::newRow("257 values and a final LF") << lines(257, "\n") << 258 << 0.0;
    QTest::newRow("513 values, CR LF") << lines(513, "", "\r\n") << 513 << -0.012;
    // The first field of a line is the value; the 9 after the comma is ignored.
    QTest::newRow("csv") << lines(300).replace("\n", ",9\n") << 300 << 0.201;
    // One line too few, as 514 is one too many: 257 to 513 values are accepted.
    QTest::newRow("256 lines") << lines(256) << 0 << 0.0;
    QTest::newRow("514 lines") << lines(514) << 0 << 0.0;
    // 100 + 1 + 200 makes 301 lines, a good count, so it is the bad line that has the file
    // refused. The infinity row is built the same way.
    QTest::newRow("a line that is no number") << lines(100) + "\nabc\n" + lines(200) << 0 << 0.0;
    QTest::newRow("infinity") << lines(100) + "\ninf\n" + lines(200) << 0 << 0.0;
    // The length is given because the text starts with a NUL, which would otherwise end it at
    // once.
    QTest::newRow("text after a NUL") << lines(300) + QByteArray("\0\n1", 3) << 0 << 0.0;
    QTest::newRow("text after a lone CR") << lines(300, "", "\r") << 0 << 0.0;
    QTest::newRow("empty file") << QByteArray() << 0 << 0.0;
}

void tst_FirView::textImport()
{
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QFETCH(double, last);

    // An earlier file was accepted for this output; a refused one keeps it.
    setRecord(param(FirExternal, 1000, 5000));
    page->refreshView(kOutput3);
    QByteArray earlier;
    for (int i = 0; i < 260; ++i)
        earlier += "0.25\n";
    QVERIFY(writeFile(QStringLiteral("earlier.txt"), earlier));
    import(QStringLiteral("earlier.txt"));
    // 260 values, each with a line feed, and the empty line after the last one, read as 0: 261 in
    // all.
    QCOMPARE(FirImports::firCoefCount[2], 261);
    const ChannelData recordBefore = AllData::channelTable[kChannel];
    notices->take();
    // Forgets the dialog of the earlier import, so that index 0 below is the one under test.
    dialogs.clear();

    QVERIFY(writeFile(QStringLiteral("in.csv"), text));
    import(QStringLiteral("in.csv"));
    // The type decides what Import asks for: text or csv files for an external filter, ".fir"
    // files for a designed one.
    QCOMPARE(dialogs.value(0), QStringLiteral("Open Data|data|Orvel Files(*.txt *.csv)"));

    const QString tap = find<QLabel>("label_tap")->text();
    if (count > 0) {
        QVERIFY(boxes.isEmpty());
        QCOMPARE(FirImports::firCoefCount[2], count);
        QCOMPARE(FirImports::firCoefTable[2][0], 0.5);
        QCOMPARE(FirImports::firCoefTable[2][count - 1], last);
        QCOMPARE(tap, QStringLiteral("Taps = %1").arg(count - 1));
        QCOMPARE(describe(notices->take()), QStringList{"UI_SENDFIR 83 91"});
        // The graph shows the file; the record waits for Write.
        QCOMPARE(graph->drawView()->firOrder(), count - 1);
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Form"));
        QCOMPARE(boxes.at(0).text, QStringLiteral("Data Error!"));
        // The earlier set is kept whole: its count, its last value and the label built from them.
        QCOMPARE(FirImports::firCoefCount[2], 261);
        QCOMPARE(FirImports::firCoefTable[2][260], 0.0);
        QCOMPARE(tap, QStringLiteral("Taps = 260"));
        QCOMPARE(notices->count(), 0);
    }
    // Holds for accepted files too, since the imported values wait in FirImports.
    QVERIFY(std::memcmp(&AllData::channelTable[kChannel], &recordBefore, sizeof recordBefore) == 0);
}

// The type picks the importer: a band pass reads a ".fir" file, an external filter reads
// coefficients. Their error boxes differ in the title.
void tst_FirView::specialFilesChangeNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");

    for (const char *kind : {"FIFO", "link to /dev/zero", "folder"}) {
        QTest::addRow(".fir file: %s", kind) << int(FirBandPass) << kind << "Console";
        QTest::addRow("coefficient file: %s", kind) << int(FirExternal) << kind << "Form";
    }
}

void tst_FirView::specialFilesChangeNothing()
{
    QFETCH(int, type);
    QFETCH(QString, kind);
    QFETCH(QString, title);

    setRecord(param(type, 1000, 5000, 288, WindowTukey, 30, -32));
    page->refreshView(kOutput3);
    // An earlier coefficient file was accepted for this output.
    QByteArray earlier;
    for (int i = 0; i < 260; ++i)
        earlier += "0.25\n";
    QVERIFY(writeFile(QStringLiteral("earlier.txt"), earlier));
    // With a designed type the Import button would read this text as a ".fir" file, so the earlier
    // set is loaded for the external type alone.
    if (type == FirExternal) {
        import(QStringLiteral("earlier.txt"));
        QCOMPARE(FirImports::firCoefCount[2], 261);
    }
    // Both rows compare with what is there now, 261 for the external type, and do not depend on a
    // fixed number.
    const int countBefore = FirImports::firCoefCount[2];
    const ChannelData recordBefore = AllData::channelTable[kChannel];
    notices->take();

    const QString path = file(QStringLiteral("picked"));
    std::unique_ptr<FifoWatch> fifo;
    if (kind == QLatin1String("FIFO")) {
        fifo = std::make_unique<FifoWatch>(path);
        QVERIFY(fifo->isMade());
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("picked")));
    } else {
        // A link whose own name looks ordinary but whose target delivers zeros without end, so
        // reading it to the end would not finish.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    }
    import(QStringLiteral("picked"));

    // Not even opened: the open of a FIFO with no writer waits for ever.
    if (fifo)
        QVERIFY(!fifo->wasOpened());
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, title);
    QCOMPARE(boxes.at(0).text, QStringLiteral("Data Error!"));
    QCOMPARE(notices->count(), 0);
    QCOMPARE(FirImports::firCoefCount[2], countBefore);
    QVERIFY(std::memcmp(&AllData::channelTable[kChannel], &recordBefore, sizeof recordBefore) == 0);
}

void tst_FirView::exportThenImportGivesTheSameCoefficients()
{
    // Export on a designed low pass of 512 taps, then take the text file in
    // as the external filter and write it.
    setRecord(param(FirLowPass, 1000, 5000, 512, WindowHamming, 60));
    page->refreshView(kOutput3);
    graph->refreshView(kOutput3);
    // An order of 512 has 513 coefficients.
    double designed[513];
    graph->drawView()->getFirData(designed, 513);
    exportTo(QStringLiteral("design.fir"));

    QFile txt(file(QStringLiteral("design.txt")));
    QVERIFY(txt.open(QIODevice::ReadOnly));
    const QByteArray text = txt.readAll();
    // 513 values need 512 line feeds. One at the end would be read as value 514, and the importer
    // would refuse the page's own export.
    QCOMPARE(text.count('\n'), 512);
    QVERIFY(!text.endsWith('\n'));
    QFile csv(file(QStringLiteral("design.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), text);

    // Must come before the import: on the low pass the button would expect a ".fir" file.
    PageFixture::click(find<QToolButton>("toolButton_EX_FIR"));
    import(QStringLiteral("design.txt"));
    QCOMPARE(FirImports::firCoefCount[2], 513);
    QCOMPARE(find<QLabel>("label_tap")->text(), QStringLiteral("Taps = 512"));
    PageFixture::click(find<QToolButton>("toolButton_write"));

    const ChannelData &d = AllData::channelTable[kChannel];
    QCOMPARE(int(d.firCoefCount), 513);
    // The record stores single precision, so the designed values are narrowed before they are
    // compared.
    for (int i = 0; i < 513; ++i)
        QCOMPARE(d.firCoefs[i], float(designed[i]));
}

void tst_FirView::languageChange()
{
    setRecord(param(FirExternal, 1000, 5000));
    {
        RecordsLock lock;
        AllData::channelTable[kChannel].firCoefCount = 300;
    }
    page->refreshView(kOutput3);
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/language/ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    // The page changes its texts when the language change event reaches it, so this comparison
    // lets the event loop run until then.
    QTRY_COMPARE(find<QToolButton>("toolButton_write")->text(), QStringLiteral("写入DSP"));
    QCOMPARE(find<QToolButton>("toolButton_EX_FIR")->text(), QStringLiteral("外部自定义"));
    QCOMPARE(find<QGroupBox>("groupBox_type")->title(), QStringLiteral("FIR滤波器类型"));
    QCOMPARE(find<QLabel>("label_Att")->text(), QStringLiteral("最小dB [dB]"));
    QCOMPARE(find<QLabel>("label_FLR_Freq_R")->text(), QStringLiteral("频率(Hz)"));
    // Kept as they are.
    QCOMPARE(find<QLabel>("label_tap")->text(), QStringLiteral("Taps = 299"));
    QCOMPARE(find<QLabel>("label_title")->text(), QStringLiteral("External FIR Loaded"));
    QCOMPARE(find<QComboBox>("comboBox_Window_Type")->itemText(6), QStringLiteral("kaiser"));
    QCoreApplication::removeTranslator(&chinese);
    // Without the translator the page has to go back to the source text, so the texts are set
    // again on each change and not just once.
    QTRY_COMPARE(find<QToolButton>("toolButton_write")->text(), QStringLiteral("Write"));
    // Setting the texts again must not touch the values, or the page would report changes nobody
    // made.
    QCOMPARE(notices->count(), 0);
}

void tst_FirView::hiddenReloadWaitsForTheFirstShow()
{
    // On the window the page sits behind the parametric one and every full
    // state reloads it: an unbuilt page keeps the channel and loads when shown.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *stack = new QStackedWidget(&window);
    layout->addWidget(stack);
    // The first widget of a stack is its current one, so the FIR page behind it stays hidden when
    // the window is shown.
    stack->addWidget(new QWidget(stack));
    auto *hidden = new FirView(stack);
    stack->addWidget(hidden);
    // Attached before the first reload, unlike in the other tests, since the point is when that
    // reload's notice goes out.
    PageFixture::NoticeSpy spy(hidden);
    window.resize(800, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/language/ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    // Lets the language change reach the page while it has no controls yet. When it is built
    // later, its texts must be in the new language.
    QCoreApplication::processEvents();
    PageFixture::setVariant(hidden, 'H');
    setRecord(param(FirExternal, 1000, 5000, 512, WindowKaiser, 40, -72));
    {
        RecordsLock lock;
        AllData::channelTable[kChannel].firCoefCount = 300;
    }
    hidden->refreshView(kOutput3);
    QCOMPARE(hidden->shownChannel(), kOutput3);
    // The page knows its channel, but its controls do not exist before it is shown.
    QVERIFY(!hidden->findChild<QToolButton *>(QStringLiteral("toolButton_write")));
    QCOMPARE(spy.count(), 0);

    // Makes the page visible for the first time, which builds it and loads the channel. The
    // lookups follow without a wait, so this has to be finished when the call returns.
    stack->setCurrentWidget(hidden);
    // The find member searches the page from init, so this one needs its own lookup, with the same
    // stop on a missing name.
    auto child = [hidden](const char *name) {
        QWidget *found = hidden->findChild<QWidget *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    };
    QVERIFY(qobject_cast<QToolButton *>(child("toolButton_EX_FIR"))->isChecked());
    QCOMPARE(qobject_cast<QLabel *>(child("label_tap"))->text(), QStringLiteral("Taps = 299"));
    QCOMPARE(qobject_cast<QStackedWidget *>(child("stackedWidget"))->currentIndex(), 1);
    QCOMPARE(qobject_cast<QLineEdit *>(child("lineEdit_Atten"))->text(), QStringLiteral("40"));
    QCOMPARE(qobject_cast<QComboBox *>(child("comboBox_Window_Type"))->currentIndex(), int(WindowKaiser));
    // Shows that a page built after the change of language starts out translated.
    QCOMPARE(qobject_cast<QToolButton *>(child("toolButton_write"))->text(), QStringLiteral("写入DSP"));
    QVERIFY(child("toolButton_write")->isVisible());
    QCoreApplication::removeTranslator(&chinese);
    // The reload's one report, the floor to the graph, as a reload of a shown page gives it.
    QCOMPARE(describe(spy.take()), QStringList{"UI_SENDFIR 83 90"});
}

// Supplies main with an application object, which has to exist before the first widget is made.
QTEST_MAIN(tst_FirView)
#include "tst_firview.moc"
