/*
 * Clicks the routing page and changes the records under it, then checks that buttons, drawing,
 * routing bytes and notices agree. A crosspoint is numbered input * 8 + output, and the helpers
 * turn that id into a button name, a routing byte or a drawn-line flag. When a test writes the
 * records itself, the page shows it only after refreshView(), or when it is first shown. init()
 * gives each test a visible page of variant 'H' with a fresh spy; two tests replace that page to
 * start without a variant or before the first show.
 */
#include "alldata.h"
#include "ktwidget.h"
#include "matrix_view.h"
#include "pagefixture.h"

#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTranslator>
#include <QTest>

#include <memory>

namespace {

// Type 0 is an input and 1 an output, both counted from 0: crosspoint C5 is pair(0, 2) with
// pair(1, 4).
TypeNumCH pair(int type, int num) { return TypeNumCH(quint8(type), quint8(num)); }

// Id 20 gives 20 / 8 = 2, letter C, and 20 % 8 + 1 = 5, so pushButton_C5.
QString buttonName(int id)
{
    return QStringLiteral("pushButton_%1%2").arg(QChar('A' + id / 8)).arg(id % 8 + 1);
}

} // namespace

// The routing page: what a crosspoint click and RESET write and send, the
// reload from the records, the drawing following every change, the device
// variant and the language.
class tst_Matrix_View : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void crosspointToggles_data();
    void crosspointToggles();
    void anyNonZeroByteIsOn();
    void resetClearsEverything();
    void reloadFollowsTheRecords();
    void variantHidesCrosspoints();
    void silentReloadUntilADeviceAnswers();
    void languageSwitchKeepsTheCrosspoints();
    void madeWhenFirstShown();

private:
    // A missing button ends the whole run, since QVERIFY cannot be used in a function that returns
    // a value.
    QPushButton *button(int id) const
    {
        auto *b = page->findChild<QPushButton *>(buttonName(id));
        if (!b)
            qFatal("no %s", qPrintable(buttonName(id)));
        return b;
    }
    KTWidget *drawing() const { return page->findChild<KTWidget *>(QStringLiteral("widget_view")); }
    template<typename T>
    T *named(const char *name) const
    {
        T *found = page->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    static int routingByte(int id)
    {
        RecordsLock lock;
        return AllData::channelTable[id / 8].routeToOutput[id % 8];
    }
    static void setRoutingByte(int id, quint8 value)
    {
        RecordsLock lock;
        AllData::channelTable[id / 8].routeToOutput[id % 8] = value;
    }
    // Crosspoints that are on: button, page, drawing and the drawn-line flags agree.
    QList<int> onCrosspoints() const;

    std::unique_ptr<Matrix_View> page;
    std::unique_ptr<PageFixture::NoticeSpy> spy;
};

void tst_Matrix_View::initTestCase()
{
    registerSharedTypes();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
}

void tst_Matrix_View::init()
{
    AllData::resetToStartValues();
    // These flags lie outside the page and outlive it, so they are cleared by hand;
    // onCrosspoints() stops the run if one disagrees with its button.
    std::fill(std::begin(routeLineDrawn), std::end(routeLineDrawn), quint8(0));
    page = std::make_unique<Matrix_View>();
    PageFixture::setVariant(page.get(), 'H');
    page->refreshView();
    page->resize(1100, 260);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    // Attached last, so that nothing sent while the page is being set up counts in a test.
    spy = std::make_unique<PageFixture::NoticeSpy>(page.get());
}

void tst_Matrix_View::cleanup()
{
    spy.reset();
    page.reset();
}

QList<int> tst_Matrix_View::onCrosspoints() const
{
    QList<int> on;
    for (int id = 0; id < Matrix_View::Crosspoints; ++id) {
        const bool checked = button(id)->isChecked();
        const bool drawn = drawing()->routes().value(id / 8).contains(id % 8);
        if (checked != drawn || checked != (routeLineDrawn[id] == 1))
            qFatal("crosspoint %d: button %d, drawing %d, flag %d", id, checked, drawn, routeLineDrawn[id]);
        if (checked)
            on.append(id);
    }
    return on;
}

void tst_Matrix_View::crosspointToggles_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");

    QTest::newRow("A1") << 0 << 0 << 0;
    QTest::newRow("A8") << 7 << 0 << 7;
    QTest::newRow("B1") << 8 << 1 << 0;
    QTest::newRow("C5") << 20 << 2 << 4;
    QTest::newRow("D8") << 31 << 3 << 7;
}

void tst_Matrix_View::crosspointToggles()
{
    QFETCH(int, id);
    QFETCH(int, input);
    QFETCH(int, output);

    // Names the crosspoint but not its new state, which is why the same notice is expected for
    // switching on and off.
    const PageFixture::Notice expected{QStringLiteral("UI_MATRIX"), 7, pair(0, input), -1, pair(1, output)};
    PageFixture::click(button(id));
    QCOMPARE(onCrosspoints(), QList<int>{id});
    QCOMPARE(routingByte(id), 1);
    QCOMPARE(drawing()->routes().value(input), QList<int>{output});
    QCOMPARE(spy->take(), QList<PageFixture::Notice>{expected});

    // A second click undoes all of it and says so the same way.
    PageFixture::click(button(id));
    QCOMPARE(onCrosspoints(), QList<int>{});
    QCOMPARE(routingByte(id), 0);
    QCOMPARE(spy->take(), QList<PageFixture::Notice>{expected});

    // No other input's bytes were touched.
    for (int other = 0; other < Matrix_View::Crosspoints; ++other)
        QCOMPARE(routingByte(other), 0);
}

void tst_Matrix_View::anyNonZeroByteIsOn()
{
    // Id 20 is C5. A value other than 1 shows that the page tests for non-zero, and the click
    // below must then write 0, not 1.
    setRoutingByte(20, 127);
    page->refreshView();
    QCOMPARE(onCrosspoints(), QList<int>{20});
    QCOMPARE(drawing()->lines().size(), 1);
    QCOMPARE(drawing()->lines()[0].colour, QColor(0, 255, 0));
    QCOMPARE(spy->count(), 0);

    PageFixture::click(button(20));
    QCOMPARE(routingByte(20), 0);
    QCOMPARE(onCrosspoints(), QList<int>{});
    QVERIFY(spy->takeOne(QStringLiteral("UI_MATRIX"), 7, pair(0, 2)));
}

void tst_Matrix_View::resetClearsEverything()
{
    for (int id : {0, 9, 18, 31})
        PageFixture::click(button(id));
    // A route of the records the page has not shown yet.
    setRoutingByte(6, 1);
    // Drops the notices of the four clicks, so that what is found after RESET is its own.
    spy->take();

    PageFixture::click(named<QPushButton>("pushButton_reset"));
    QCOMPARE(onCrosspoints(), QList<int>{});
    QVERIFY(drawing()->lines().isEmpty());
    for (int id = 0; id < Matrix_View::Crosspoints; ++id)
        QCOMPARE(routingByte(id), 0);
    // One notice stands for the whole reset, not one per crosspoint, and it holds input 0 and
    // output 0 whichever points were on.
    const PageFixture::Notice reset{QStringLiteral("UI_MATRIX"), 94, pair(0, 0), -1, pair(1, 0)};
    QCOMPARE(spy->take(), QList<PageFixture::Notice>{reset});

    // With nothing routed it still clears and tells the device once.
    PageFixture::click(named<QPushButton>("pushButton_reset"));
    QCOMPARE(spy->take(), QList<PageFixture::Notice>{reset});

    // The page decides from its own state: the next click turns a point on.
    PageFixture::click(button(9));
    QCOMPARE(routingByte(9), 1);
}

void tst_Matrix_View::reloadFollowsTheRecords()
{
    PageFixture::click(button(3));
    PageFixture::click(button(12));
    spy->take();
    // The device's state replaced the records: point 3 is off, 25 on.
    setRoutingByte(3, 0);
    setRoutingByte(25, 1);
    page->refreshView();
    QCOMPARE(onCrosspoints(), (QList<int>{12, 25}));
    // A second refresh without a change must neither toggle a point nor add a line.
    page->refreshView();
    QCOMPARE(onCrosspoints(), (QList<int>{12, 25}));
    QCOMPARE(drawing()->lines().size(), 2);
    QCOMPARE(spy->count(), 0);
}

void tst_Matrix_View::variantHidesCrosspoints()
{
    setRoutingByte(7, 1);    // A8
    setRoutingByte(24, 1);   // D1
    setRoutingByte(13, 1);   // B6
    PageFixture::setVariant(page.get(), 'F');
    page->refreshView();
    int hidden = 0;
    for (int id = 0; id < Matrix_View::Crosspoints; ++id) {
        // Input D and outputs 7 and 8 exist on 'H' only. That hides 8 crosspoints in row D and 2
        // in each of rows A to C, 8 + 6 = 14.
        const bool fullOnly = id / 8 == 3 || id % 8 >= 6;
        // The whole cell goes, lines and all.
        QCOMPARE(button(id)->parentWidget()->isHidden(), fullOnly);
        hidden += fullOnly ? 1 : 0;
    }
    QCOMPARE(hidden, 14);
    for (const char *name : {"label_out7", "label_out8", "label_inD"})
        QVERIFY(named<QLabel>(name)->isHidden());
    QVERIFY(!named<QLabel>("label_out6")->isHidden());
    QVERIFY(!named<QLabel>("label_inC")->isHidden());

    // Hidden points are reloaded and handed to the drawing, which has no
    // box for them on a 3 x 6 device.
    QCOMPARE(onCrosspoints(), (QList<int>{7, 13, 24}));
    // Only B6, id 13, has both its ends on this device. A8 and D1 stay checked but get no line.
    QCOMPARE(drawing()->lines().size(), 1);
    // RESET must reach the hidden points too, since they have no visible button to switch them
    // off.
    PageFixture::click(named<QPushButton>("pushButton_reset"));
    QCOMPARE(routingByte(7), 0);
    QCOMPARE(routingByte(24), 0);
    QCOMPARE(onCrosspoints(), QList<int>{});

    PageFixture::setVariant(page.get(), 'H');
    page->refreshView();
    for (int id = 0; id < Matrix_View::Crosspoints; ++id)
        QVERIFY(!button(id)->parentWidget()->isHidden());
    QVERIFY(!named<QLabel>("label_inD")->isHidden());
}

void tst_Matrix_View::silentReloadUntilADeviceAnswers()
{
    // The page from init() already has a variant, so a new one is made without. The spy goes first
    // because it was built on the old page.
    spy.reset();
    page = std::make_unique<Matrix_View>();
    spy = std::make_unique<PageFixture::NoticeSpy>(page.get());
    setRoutingByte(1, 1);
    // Without a variant the refresh leaves A2, id 1, off although its routing byte is 1.
    page->refreshView();
    QCOMPARE(onCrosspoints(), QList<int>{});
    for (int id = 0; id < Matrix_View::Crosspoints; ++id)
        QVERIFY(!button(id)->parentWidget()->isHidden());

    // Clicks and RESET work all the same; the drawing keeps the route for its first layout.
    page->show();
    PageFixture::click(button(30));
    QVERIFY(spy->takeOne(QStringLiteral("UI_MATRIX"), 7, pair(0, 3)));
    QVERIFY(drawing()->lines().isEmpty());
    // Naming the variant is enough to lay out the drawing. The one line is the clicked D7; A2's
    // byte is set as well, but the records have not been reloaded.
    PageFixture::setVariant(page.get(), 'H');
    QCOMPARE(drawing()->lines().size(), 1);
}

void tst_Matrix_View::languageSwitchKeepsTheCrosspoints()
{
    PageFixture::click(button(5));
    spy->take();
    const char *names[] = {"label_ch", "label_inA", "label_inD", "label_out1", "label_out8"};
    auto texts = [&] {
        QStringList t;
        for (const char *n : names)
            t << named<QLabel>(n)->text();
        t << named<QPushButton>("pushButton_reset")->text();
        return t;
    };
    QCOMPARE(texts(), (QStringList{"CH", "IN A", "IN D", "OUT 1", "OUT 8", "RESET"}));

    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/language/ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    // Lets the language change events reach the page before the texts are read.
    QCoreApplication::processEvents();
    QCOMPARE(texts(), (QStringList{"通道", "输入 A", "输入 D", "输出 1", "输出 8", "重置"}));
    QCoreApplication::removeTranslator(&chinese);
    QCoreApplication::processEvents();
    QCOMPARE(texts(), (QStringList{"CH", "IN A", "IN D", "OUT 1", "OUT 8", "RESET"}));

    QCOMPARE(onCrosspoints(), QList<int>{5});
    QCOMPARE(spy->count(), 0);
}

void tst_Matrix_View::madeWhenFirstShown()
{
    // The window builds every page at start-up, then installs the
    // translator and names the device; the routing page is shown later.
    spy.reset();
    page = std::make_unique<Matrix_View>();
    spy = std::make_unique<PageFixture::NoticeSpy>(page.get());
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/language/ch.qm")));
    QCoreApplication::installTranslator(&chinese);
    QCoreApplication::processEvents();
    PageFixture::setVariant(page.get(), 'F');
    setRoutingByte(10, 1);
    // So far the page has no buttons. The first show has to build them and apply the language, the
    // variant and the records that were set before it.
    QVERIFY(page->findChildren<QPushButton *>().isEmpty());

    page->resize(1100, 260);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QVERIFY(button(10)->isVisible());
    QVERIFY(button(10)->isChecked());
    QVERIFY(button(30)->parentWidget()->isHidden());
    QCOMPARE(named<QLabel>("label_inA")->text(), QStringLiteral("输入 A"));
    // Three inputs and six outputs make 9 boxes, and B3, id 10, is the one line.
    QCOMPARE(drawing()->boxes().size(), 9);
    QCOMPARE(drawing()->lines().size(), 1);
    QCoreApplication::removeTranslator(&chinese);
    // Building the page and loading the routes on first show must not send anything.
    QCOMPARE(spy->count(), 0);
}

QTEST_MAIN(tst_Matrix_View)
#include "tst_matrix_view.moc"
