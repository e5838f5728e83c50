/*
 * Drives the link dialog through its buttons and compares what it draws, writes and sends with
 * expected values; the numbering of its grid cells is checked apart from it. A test seeds the
 * shared records, opens the dialog for a device variant and clicks cells by number. It then reads
 * the lit cells back from the style sheets, and the groups and link bytes from AllData under
 * RecordsLock. A spy attached to the dialog collects its notices. The records outlive the dialog,
 * so init() resets them before it builds a new one, and a variant must be set before a refresh
 * draws the grids.
 */
#include "alldata.h"
#include "linkgrid.h"
#include "linkview.h"
#include "namedchild.h"
#include "pagefixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// A group written straight into the records, members as given (outside data).
struct RawGroup
{
    int key;
    QList<TypeNumCH> members;
};

// "in 1", "out 34": a click on that cell.
using Clicks = QStringList;
using Groups = QMap<int, QList<int>>;   // key -> member channels

// Inputs count from 0 and outputs from 1: in(1) is input B, channel 1, while out(1) is output 1,
// TypeNumCH(1, 0), channel 4.
TypeNumCH in(int i) { return TypeNumCH(0, quint8(i)); }
TypeNumCH out(int k) { return TypeNumCH(1, quint8(k - 1)); }

// Cells lit when nothing is linked. Cells are numbered down each column from its diagonal, so with
// 4 inputs the columns hold 4, 3, 2 and 1 cells and start at 0, 4, 7 and 9.
const QList<int> kInputDiagonals{0, 4, 7, 9};
const QList<int> kOutputDiagonals{0, 8, 15, 21, 26, 30, 33, 35};

// Copy of the channels' groups and link bytes, compared before and after an action to prove that
// it wrote nothing. Member order counts, and lists past Channel::Count are not covered.
struct Snapshot
{
    QList<TypeNumCH> groups[Channel::Count];
    quint8 linkBytes[Channel::Count];

    static Snapshot take()
    {
        Snapshot s;
        RecordsLock lock;
        for (int g = 0; g < Channel::Count; ++g) {
            s.groups[g] = AllData::linkGroups[g];
            s.linkBytes[g] = AllData::channelTable[g].linkByte;
        }
        return s;
    }
    bool operator==(const Snapshot &o) const
    {
        for (int g = 0; g < Channel::Count; ++g) {
            if (groups[g] != o.groups[g] || linkBytes[g] != o.linkBytes[g])
                return false;
        }
        return true;
    }
};

} // namespace

// Lets the types pass through the QVariant-based test columns. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(RawGroup)
Q_DECLARE_METATYPE(QList<RawGroup>)
Q_DECLARE_METATYPE(Groups)

// The channel link dialog: its grids, the click rules, the groups and link
// bytes it writes, its notice, Reset, the variant and the language.
class tst_LinkView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cellNumbers_data();
    void cellNumbers();
    void cellsRoundTrip();
    void clicks_data();
    void clicks();
    void reset();
    void resetBeforeIdentification();
    void clicksBeforeTheGridIsFilled();
    void groupsChangedElsewhereShowOnTheNextRefresh();
    void variantHidesChannels();
    void languageChange();

private:
    QToolButton *cellButton(bool inputs, int cell) const;
    // Cells drawn lit, read from the buttons' style sheets.
    QList<int> litCells(bool inputs) const;
    void clickCell(const QString &click);
    void open(char variant = 'H');

    std::unique_ptr<LinkView> dialog;
    std::unique_ptr<PageFixture::NoticeSpy> spy;
};

void tst_LinkView::initTestCase()
{
    registerSharedTypes();
}

// Runs before each data row as well as each test, so no row sees the groups of another.
// ensureForm() is called here so that the buttons can be looked up even if a test does not show
// the dialog.
void tst_LinkView::init()
{
    AllData::resetToStartValues();
    dialog = std::make_unique<LinkView>();
    dialog->ensureForm();
    spy = std::make_unique<PageFixture::NoticeSpy>(dialog.get());
}

void tst_LinkView::cleanup()
{
    spy.reset();
    dialog.reset();
}

// The variant comes before refreshView(), because a refresh without one leaves the cells unlit. A
// test may call this again to switch the variant of the same dialog.
void tst_LinkView::open(char variant)
{
    PageFixture::setVariant(dialog.get(), variant);
    dialog->refreshView();
    dialog->show();
}

// The last number of a button's name counts from the diagonal, not from the top row, hence row -
// column + 1. Input cell 5 is column 1, row 2, so toolButton_InB2; output cell 34 is column 6, row
// 7, so toolButton_Out7_2.
QToolButton *tst_LinkView::cellButton(bool inputs, int cell) const
{
    const LinkGrid grid(inputs ? 4 : 8);
    const int c = grid.columnOf(cell);
    const int k = grid.rowOf(cell) - c + 1;
    const QString name = inputs ? QStringLiteral("toolButton_In%1%2").arg(QChar('A' + c)).arg(k)
                                : QStringLiteral("toolButton_Out%1_%2").arg(c + 1).arg(k);
    return namedChild<QToolButton>(dialog.get(), name.toLatin1().constData());
}

// The result ascends by cell number, so expected lists must be sorted too. Any style other than
// the linked one or none stops the run through qFatal, since the bare return in QVERIFY does not
// fit a function with a result.
QList<int> tst_LinkView::litCells(bool inputs) const
{
    QList<int> lit;
    for (int v = 0; v < (inputs ? 10 : 36); ++v) {
        const QString style = cellButton(inputs, v)->styleSheet();
        if (style == LinkView::linkedCellStyle)
            lit.append(v);
        else if (!style.isEmpty())
            qFatal("unexpected cell style %s", qPrintable(style));
    }
    return lit;
}

void tst_LinkView::clickCell(const QString &click)
{
    const QStringList parts = click.split(QLatin1Char(' '));
    PageFixture::click(cellButton(parts.at(0) == QLatin1String("in"), parts.at(1).toInt()));
}

void tst_LinkView::cellNumbers_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("cell");

    const int inputCells[10][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 3}};
    for (int v = 0; v < 10; ++v)
        QTest::addRow("input cell %d", v) << 4 << inputCells[v][0] << inputCells[v][1] << v;
    for (int k = 0; k < 8; ++k)
        QTest::addRow("output diagonal %d", k) << 8 << k << k << kOutputDiagonals.at(k);
    // Ends of columns, where a wrong column length would show: column 1 ends at 0 + 8 - 1 = 7,
    // column 2 at 8 + 7 - 1 = 14, and column 7 starts at 33 and has two cells.
    QTest::newRow("output column 1, row 8") << 8 << 0 << 7 << 7;
    QTest::newRow("output column 2, row 8") << 8 << 1 << 7 << 14;
    QTest::newRow("output column 7, row 8") << 8 << 6 << 7 << 34;
}

void tst_LinkView::cellNumbers()
{
    QFETCH(int, channels);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, cell);

    const LinkGrid grid(channels);
    QCOMPARE(grid.cell(column, row), cell);
    QCOMPARE(grid.columnOf(cell), column);
    QCOMPARE(grid.rowOf(cell), row);
}

void tst_LinkView::cellsRoundTrip()
{
    // The counts are 4 + 3 + 2 + 1 = 10 and 8 + 7 + ... + 1 = 36.
    for (int n : {4, 8}) {
        const LinkGrid grid(n);
        QCOMPARE(grid.cellCount(), n == 4 ? 10 : 36);
        for (int v = 0; v < grid.cellCount(); ++v) {
            QVERIFY(grid.columnOf(v) <= grid.rowOf(v));
            QVERIFY(grid.rowOf(v) < n);
            QCOMPARE(grid.cell(grid.columnOf(v), grid.rowOf(v)), v);
        }
    }
}

// A click on a cell makes the row's channel join the column's channel: "in 5" is column B, row C,
// and links C to B. A click on a diagonal cell takes the channel out of its group. Where changes
// is false, clicks() compares snapshots only and the groups column is not used.
void tst_LinkView::clicks_data()
{
    QTest::addColumn<QList<RawGroup>>("start");
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<QList<int>>("litInputs");
    QTest::addColumn<QList<int>>("litOutputs");
    QTest::addColumn<bool>("changes");     // false: groups and link bytes as at the start
    QTest::addColumn<Groups>("groups");    // every group of 0..11 with two or more members
    QTest::addColumn<int>("notices");

    const QList<RawGroup> none;
    const QList<int> inD = kInputDiagonals;
    const QList<int> outD = kOutputDiagonals;

    QTest::newRow("first opening, no groups") << none << Clicks{} << inD << outD << false << Groups{} << 0;
    QTest::newRow("B joins A") << none << Clicks{"in 1"} << QList<int>{0, 1, 7, 9} << outD << true
                               << Groups{{0, {0, 1}}} << 1;
    // changes is true although the end equals the start: the empty Groups then demands empty lists
    // and zero link bytes, and each of the two clicks still sends a notice.
    QTest::newRow("B joins A, then back to its diagonal")
        << none << Clicks{"in 1", "in 4"} << inD << outD << true << Groups{} << 2;
    QTest::newRow("B and C join A") << none << Clicks{"in 1", "in 2"} << QList<int>{0, 1, 2, 9} << outD << true
                                    << Groups{{0, {0, 1, 2}}} << 2;
    // C does not follow its leader to A. Its old group is down to one member, so it is dissolved
    // and C lights its diagonal, cell 7.
    QTest::newRow("leader B joins A: C stands alone")
        << QList<RawGroup>{{1, {in(1), in(2)}}} << Clicks{"in 1"} << QList<int>{0, 1, 7, 9} << outD << true
        << Groups{{0, {0, 1}}} << 1;
    QTest::newRow("C leaves D for B: D stands alone")
        << QList<RawGroup>{{2, {in(2), in(3)}}} << Clicks{"in 5"} << QList<int>{0, 4, 5, 9} << outD << true
        << Groups{{1, {1, 2}}} << 1;
    // B belongs to A, so B's own column takes no members and cells 5 and 6 are ignored. Cells 0, 1
    // and 7 are lit already.
    QTest::newRow("closed column B and lit cells do nothing")
        << QList<RawGroup>{{0, {in(0), in(1)}}} << Clicks{"in 5", "in 6", "in 0", "in 1", "in 7"}
        << QList<int>{0, 1, 7, 9} << outD << false << Groups{} << 0;
    // Outputs 1 and 8 are channels 4 and 11, so the group is stored under key 4, and output 8
    // moves from its diagonal 35 to cell 7.
    QTest::newRow("output 8 joins output 1") << none << Clicks{"out 7"} << inD
                                             << QList<int>{0, 7, 8, 15, 21, 26, 30, 33} << true
                                             << Groups{{4, {4, 11}}} << 1;
    QTest::newRow("output 8 joins output 7") << none << Clicks{"out 34"} << inD
                                             << QList<int>{0, 8, 15, 21, 26, 30, 33, 34} << true
                                             << Groups{{10, {10, 11}}} << 1;
    QTest::newRow("leader output 2 joins output 1: output 3 stands alone")
        << QList<RawGroup>{{5, {out(2), out(3)}}} << Clicks{"out 1"} << inD
        << QList<int>{0, 1, 15, 21, 26, 30, 33, 35} << true << Groups{{4, {4, 5}}} << 1;
    QTest::newRow("an input click leaves the outputs")
        << QList<RawGroup>{{4, {out(1), out(2)}}} << Clicks{"in 3"} << QList<int>{0, 3, 4, 7} << QList<int>{0, 1, 15, 21, 26, 30, 33, 35}
        << true << Groups{{0, {0, 3}}, {4, {4, 5}}} << 1;
    QTest::newRow("an output click leaves the inputs")
        << QList<RawGroup>{{0, {in(0), in(2)}}} << Clicks{"out 9"} << QList<int>{0, 2, 4, 9}
        << QList<int>{0, 8, 9, 21, 26, 30, 33, 35} << true << Groups{{0, {0, 2}}, {5, {5, 6}}} << 1;
    QTest::newRow("a click rewrites the side's groups in ascending order")
        << QList<RawGroup>{{0, {in(2), in(0)}}} << Clicks{"in 1"} << QList<int>{0, 1, 2, 9} << outD << true
        << Groups{{0, {0, 1, 2}}} << 1;
    QTest::newRow("B and D linked elsewhere") << QList<RawGroup>{{1, {in(1), in(3)}}} << Clicks{}
                                              << QList<int>{0, 4, 6, 7} << outD << false << Groups{} << 0;
    QTest::newRow("a group of one") << QList<RawGroup>{{2, {in(2)}}} << Clicks{} << inD << outD << false
                                    << Groups{} << 0;
    // Members naming no channel (another type, an index past the side, an
    // output in input form) are left out.
    QTest::newRow("members naming no channel")
        << QList<RawGroup>{{0, {in(0), in(1), TypeNumCH(0x20, 3), TypeNumCH(1, 9), TypeNumCH(0, 7)}}} << Clicks{}
        << QList<int>{0, 1, 7, 9} << outD << false << Groups{} << 0;
    // The click is what drops the foreign members from the records; in the row above, without a
    // click, they stay.
    QTest::newRow("members naming no channel, then a click")
        << QList<RawGroup>{{0, {in(0), in(1), TypeNumCH(0xFD, 0), TypeNumCH(0, 200)}}} << Clicks{"in 2"}
        << QList<int>{0, 1, 2, 9} << outD << true << Groups{{0, {0, 1, 2}}} << 1;
    // An input listed in an output group fits no cell of its row.
    QTest::newRow("input listed in an output group")
        << QList<RawGroup>{{4, {out(1), in(2)}}} << Clicks{} << inD << outD << false << Groups{} << 0;
}

void tst_LinkView::clicks()
{
    QFETCH(QList<RawGroup>, start);
    QFETCH(Clicks, clicks);
    QFETCH(QList<int>, litInputs);
    QFETCH(QList<int>, litOutputs);
    QFETCH(bool, changes);
    QFETCH(Groups, groups);
    QFETCH(int, notices);

    for (const RawGroup &g : start)
        PageFixture::setGroup(g.key, g.members);
    // Taken after the start groups are written and before the dialog opens, so the comparison
    // below proves that opening it writes nothing.
    const Snapshot before = Snapshot::take();
    open();
    QCOMPARE(spy->count(), 0);
    QCOMPARE(Snapshot::take(), before);

    for (const QString &click : clicks)
        clickCell(click);

    QCOMPARE(litCells(true), litInputs);
    QCOMPARE(litCells(false), litOutputs);
    if (changes) {
        RecordsLock lock;
        for (int g = 0; g < Channel::Count; ++g) {
            QList<TypeNumCH> expected;
            for (int ch : groups.value(g))
                expected.append(channelToTypeNum(ch));
            QCOMPARE(AllData::linkGroups[g], expected);
        }
        // A member's link byte is its group's key plus one, which keeps key 0 apart from 0 for not
        // linked. With the group {4, {4, 11}}, channels 4 and 11 must hold 5 and the others 0.
        for (int ch = 0; ch < Channel::Count; ++ch) {
            int byte = 0;
            for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
                if (it.value().contains(ch))
                    byte = it.key() + 1;
            }
            QCOMPARE(int(AllData::channelTable[ch].linkByte), byte);
        }
    } else {
        QCOMPARE(Snapshot::take(), before);
    }

    const QList<PageFixture::Notice> sent = spy->take();
    QCOMPARE(sent.size(), notices);
    // The same notice is expected for input and output cells alike: it tells that the links
    // changed, not which ones.
    const PageFixture::Notice link{QStringLiteral("UI_LINK"), 79, TypeNumCH(0xFF, 0), -1, TypeNumCH(0, 0)};
    for (const PageFixture::Notice &n : sent)
        QCOMPARE(PageFixture::describe(n), PageFixture::describe(link));
}

void tst_LinkView::reset()
{
    PageFixture::linkChannels({0, 2});
    PageFixture::linkChannels({5, 7, 11});
    PageFixture::setGroup(20, {in(1), in(3)});
    open();
    QCOMPARE(litCells(true), (QList<int>{0, 2, 4, 9}));

    PageFixture::click(namedChild<QPushButton>(dialog.get(), "pushButton_cancel"));
    QVERIFY(spy->takeOne(QStringLiteral("UI_LINK"), 79, TypeNumCH(0xFF, 0)));
    QCOMPARE(litCells(true), kInputDiagonals);
    QCOMPARE(litCells(false), kOutputDiagonals);
    {
        RecordsLock lock;
        for (int g = 0; g < Channel::Count; ++g) {
            QVERIFY(AllData::linkGroups[g].isEmpty());
            QCOMPARE(int(AllData::channelTable[g].linkByte), 0);
        }
        // Lists past the channels are not the dialog's.
        QCOMPARE(AllData::linkGroups[20].size(), 2);
    }
    QVERIFY(dialog->isVisible());
}

// No variant is set here, so the refresh draws nothing, yet Reset must still clear the records and
// send its notice.
void tst_LinkView::resetBeforeIdentification()
{
    PageFixture::linkChannels({4, 5});
    dialog->refreshView();
    PageFixture::click(namedChild<QPushButton>(dialog.get(), "pushButton_cancel"));
    QVERIFY(spy->takeOne(QStringLiteral("UI_LINK"), 79, TypeNumCH(0xFF, 0)));
    {
        RecordsLock lock;
        QVERIFY(AllData::linkGroups[4].isEmpty());
        QCOMPARE(int(AllData::channelTable[5].linkByte), 0);
    }
    // Nothing to draw yet: the form's look.
    QVERIFY(litCells(true).isEmpty());
}

void tst_LinkView::clicksBeforeTheGridIsFilled()
{
    dialog->refreshView();
    dialog->show();
    for (const char *click : {"in 1", "in 4", "out 7", "out 35"})
        clickCell(QLatin1String(click));
    QCOMPARE(spy->count(), 0);
    QVERIFY(litCells(true).isEmpty());
    RecordsLock lock;
    for (int g = 0; g < Channel::Count; ++g)
        QVERIFY(AllData::linkGroups[g].isEmpty());
}

void tst_LinkView::groupsChangedElsewhereShowOnTheNextRefresh()
{
    open();
    // Changes the records while the dialog is open. Only after the refresh does output 3, channel
    // 6, move from its diagonal 15 to cell 2 in output 1's column.
    PageFixture::linkChannels({4, 6});
    QCOMPARE(litCells(false), kOutputDiagonals);
    dialog->refreshView();
    QCOMPARE(litCells(false), (QList<int>{0, 2, 8, 21, 26, 30, 33, 35}));
    QCOMPARE(spy->count(), 0);
}

void tst_LinkView::variantHidesChannels()
{
    // Cells of input D and of outputs 7 and 8. As the number in a name counts from the diagonal,
    // row D is A4, B3 and C2, and output 7 runs from Out1_7 and Out2_6 to Out6_2.
    const QStringList absent{"widget_InD", "label_InD", "toolButton_InA4", "toolButton_InB3", "toolButton_InC2",
                             "widget_Out_7", "widget_Out_8", "label_out_7", "label_out_8",
                             "toolButton_Out1_7", "toolButton_Out1_8", "toolButton_Out2_6", "toolButton_Out2_7",
                             "toolButton_Out3_5", "toolButton_Out3_6", "toolButton_Out4_4", "toolButton_Out4_5",
                             "toolButton_Out5_3", "toolButton_Out5_4", "toolButton_Out6_2", "toolButton_Out6_3"};
    const QStringList present{"widget_InC", "label_InC", "toolButton_InA3", "toolButton_Out1_6", "toolButton_Out6_1",
                              "widget_Out_6", "label_out_6"};
    auto widget = [this](const QString &name) {
        return namedChild<QWidget>(dialog.get(), name.toLatin1().constData());
    };

    open('F');
    // Measured while D is hidden and compared once it is back: hidden widgets retain their size,
    // so the other cells must not move.
    const QRect cellC = widget(QStringLiteral("toolButton_InA3"))->geometry();
    for (const QString &name : absent) {
        QVERIFY2(widget(name)->isHidden(), qPrintable(name));
        QVERIFY(widget(name)->sizePolicy().retainSizeWhenHidden());
    }
    for (const QString &name : present)
        QVERIFY2(!widget(name)->isHidden(), qPrintable(name));

    open('H');
    for (const QString &name : absent)
        QVERIFY2(!widget(name)->isHidden(), qPrintable(name));
    // The grids keep their geometry.
    QCOMPARE(widget(QStringLiteral("toolButton_InA3"))->geometry(), cellC);

    // An unknown variant leaves the visibility, but the grids are drawn.
    open('F');
    // Linked after the last drawing, so cell 1 can be lit only if the refresh under 'X' draws the
    // grids.
    PageFixture::linkChannels({0, 1});
    open('X');
    QVERIFY(widget(QStringLiteral("widget_InD"))->isHidden());
    QCOMPARE(litCells(true), (QList<int>{0, 1, 7, 9}));
}

void tst_LinkView::languageChange()
{
    open();
    QString reset, title, headA, headOut3, cellB, cellD, cellOut8;
    // The texts must be read while the translation is in force, but are compared later, as a
    // failing QCOMPARE in here would leave only the lambda.
    QVERIFY(PageFixture::inLanguage(QStringLiteral(":/language/ch.qm"), [&] {
        reset = namedChild<QPushButton>(dialog.get(), "pushButton_cancel")->text();
        title = namedChild<QLabel>(dialog.get(), "label_title")->text();
        headA = namedChild<QLabel>(dialog.get(), "label_InA")->text();
        headOut3 = namedChild<QLabel>(dialog.get(), "label_out_3")->text();
        cellB = cellButton(true, 4)->text();
        // Cell 3 is column A, row D: a button shows the channel of its row, not of its column.
        cellD = cellButton(true, 3)->text();
        cellOut8 = cellButton(false, 14)->text();
    }));

    QCOMPARE(reset, QStringLiteral("重置"));
    QCOMPARE(title, QStringLiteral("联调选中"));
    QCOMPARE(headA, QStringLiteral("输入A"));
    QCOMPARE(headOut3, QStringLiteral("输出3"));
    QCOMPARE(cellB, QStringLiteral("输入B"));
    QCOMPARE(cellD, QStringLiteral("输入D"));
    QCOMPARE(cellOut8, QStringLiteral("输出8"));
    // Back in English the button reads Reset, not the form's Cancel.
    QCOMPARE(namedChild<QPushButton>(dialog.get(), "pushButton_cancel")->text(), QStringLiteral("Reset"));
    QCOMPARE(cellButton(false, 14)->text(), QStringLiteral("Out8"));
    QCOMPARE(spy->count(), 0);
}

QTEST_MAIN(tst_LinkView)
#include "tst_linkview.moc"
