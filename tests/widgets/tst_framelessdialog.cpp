#include "framelessdialog.h"
#include "framelesswindow.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

namespace {

using Frameless::BorderOff;

// A dialog on the shared frame with a title row and one button touching its
// right edge.
class FramedDialog : public FramelessDialog
{
    Q_OBJECT

public:
    FramedDialog()
    {
        resize(300, 200);
        title = new QLabel(QStringLiteral("title"), this);
        title->setObjectName(QStringLiteral("label_title"));
        title->setGeometry(0, 0, 277, 23);
        auto *close = new QToolButton(this);
        close->setObjectName(QStringLiteral("toolButton_close"));
        close->setGeometry(277, 0, 23, 23);
        edgeButton = new QPushButton(this);
        // Covers x 290 to 299 of a dialog 300 wide, so the button lies partly in the right band:
        // its own x of 8 is dialog x 298, in the band, while 2 is 292, inside it.
        edgeButton->setGeometry(290, 80, 10, 20);
        // Slots are matched to children by object name, so the children must exist and be named
        // before this call.
        QMetaObject::connectSlotsByName(this);
        initFrame();
    }

    // Must still be 0 when a test starts: the language test expects exactly 1 after one event, so
    // neither construction nor showing may call retranslate().
    int retranslations = 0;
    QLabel *title = nullptr;
    QPushButton *edgeButton = nullptr;

protected:
    void retranslate() override { ++retranslations; }
};

// One request to the window system. Empty edges mean a move, set edges a resize from those sides.
struct Grab
{
    QWindow *window = nullptr;
    Qt::Edges edges;
};

// For a move event Qt reports no causing button; the buttons still down go in the separate held
// argument. The event goes straight to the widget, so the real pointer plays no part.
void sendMove(QWidget *widget, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

// QFETCH and addColumn pass values through Qt's meta-type system, which has to know these types.
// The macro must stand at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Qt::WindowStates)
Q_DECLARE_METATYPE(BorderOff)

// The frame of the frameless windows: the border hit test, moving and
// resizing by the mouse, window set-up and language change.
class tst_FramelessDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hitTest_data();
    void hitTest();
    void bandPressAsksTheSystemToResize_data();
    void bandPressAsksTheSystemToResize();
    void pressAsksTheSystemToMove();
    void dragMovesTheWindowItself_data();
    void dragMovesTheWindowItself();
    void releaseEndsTheDrag();
    void windowSetUp();
    void languageChangeSetsTheTextsAgain();
    void closeButtonHides();

private:
    // Rebuilt by init for every test function and every data row, so window state and drags do not
    // leak from one to the next.
    std::unique_ptr<FramedDialog> dialog;
    QList<Grab> grabs;
    // The answer the recorded request gets: true if the system takes over the move or resize. init
    // resets it to false.
    bool systemCan = false;
};

void tst_FramelessDialog::init()
{
    grabs.clear();
    systemCan = false;
    // Records the request whatever the answer, so a test can also see requests that were turned
    // down.
    FramelessBehaviour::setSystemGrab([this](QWindow *window, Qt::Edges edges) {
        grabs.append(Grab{window, edges});
        return systemCan;
    });
    dialog = std::make_unique<FramedDialog>();
    dialog->move(100, 100);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
}

void tst_FramelessDialog::cleanup()
{
    dialog.reset();
    FramelessBehaviour::setSystemGrab({});
}

void tst_FramelessDialog::hitTest_data()
{
    QTest::addColumn<int>("rx");
    QTest::addColumn<int>("ry");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<Qt::WindowStates>("state");
    QTest::addColumn<BorderOff>("off");
    QTest::addColumn<int>("code");

    const Qt::WindowStates normal = Qt::WindowNoState;
    const Qt::WindowStates maximized = Qt::WindowMaximized;
    // Fixes the order of the columns in one place; it must match the addColumn calls above, since
    // QFETCH looks values up by column name and type.
    auto row = [](const char *name, int rx, int ry, int w, int h, Qt::WindowStates state, BorderOff off, int code) {
        QTest::newRow(name) << rx << ry << w << h << state << off << code;
    };
    const BorderOff never = BorderOff::Never;

    // A 300 x 200 window.
    row("top left corner", 1, 1, 300, 200, normal, never, 13);
    row("bottom right corner", 296, 199, 300, 200, normal, never, 17);
    // The left band covers x 1 to 4: column 0 and column 5 both give 0. The right band covers 296
    // to 299, so it does include the outermost column.
    row("outermost left column", 0, 100, 300, 200, normal, never, 0);
    row("just inside the left band", 5, 100, 300, 200, normal, never, 0);
    row("left band", 4, 100, 300, 200, normal, never, 10);
    row("outermost right column", 299, 100, 300, 200, normal, never, 11);
    row("just inside the right band", 295, 100, 300, 200, normal, never, 0);
    // Column 0 is outside the left band but still counts for the top band, so the result is the
    // top side, not a corner.
    row("outermost left column in the top band", 0, 2, 300, 200, normal, never, 12);
    row("bottom band", 150, 196, 300, 200, normal, never, 15);
    row("outermost row", 150, 0, 300, 200, normal, never, 0);
    row("top right corner", 298, 3, 300, 200, normal, never, 14);
    row("bottom left corner", 2, 197, 300, 200, normal, never, 16);
    row("client area", 150, 100, 300, 200, normal, never, 0);
    row("outside to the left", -3, 100, 300, 200, normal, never, 0);
    row("outside below", 150, 200, 300, 200, normal, never, 0);
    // Overlapping bands: corners over sides, bottom over top over right over left.
    row("narrow: left and right", 4, 100, 8, 200, normal, never, 11);
    // At a width of 8, x 4 is in the left band (1 to 4) and in the right band (from 4). Right
    // wins, and with the top band it gives the top right corner.
    row("narrow: left, right and top", 4, 2, 8, 200, normal, never, 14);
    row("tiny: every band", 4, 4, 8, 8, normal, never, 17);
    row("low: top and bottom", 100, 4, 300, 8, normal, never, 15);
    // Switch-offs by window state.
    row("main window maximized", 1, 1, 300, 200, maximized, BorderOff::WhileMaximized, 0);
    // The border is off only when the state is exactly maximized; with the active flag added, the
    // corner is reported again.
    row("main window maximized and active", 1, 1, 300, 200, maximized | Qt::WindowActive,
        BorderOff::WhileMaximized, 13);
    row("main window normal", 1, 1, 300, 200, normal, BorderOff::WhileMaximized, 13);
    row("login normal", 1, 1, 300, 200, normal, BorderOff::WhileNormal, 0);
    // WhileNormal likewise needs a state with no flags, so a minimized window keeps its border.
    row("login minimized", 1, 1, 300, 200, Qt::WindowMinimized, BorderOff::WhileNormal, 13);
    row("dialog maximized", 1, 1, 300, 200, maximized, never, 13);
}

void tst_FramelessDialog::hitTest()
{
    QFETCH(int, rx);
    QFETCH(int, ry);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Qt::WindowStates, state);
    QFETCH(BorderOff, off);
    QFETCH(int, code);

    QCOMPARE(Frameless::hitTest(rx, ry, width, height, state, off), code);
}

void tst_FramelessDialog::bandPressAsksTheSystemToResize_data()
{
    QTest::addColumn<QString>("on");       // "dialog" or "button"
    QTest::addColumn<QPoint>("at");        // in the widget pressed
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<int>("edges");        // asked for; -1: nothing asked

    const int none = -1;
    QTest::newRow("dialog, top left") << "dialog" << QPoint(2, 3) << false << int(Qt::TopEdge | Qt::LeftEdge);
    QTest::newRow("dialog, bottom") << "dialog" << QPoint(150, 197) << false << int(Qt::BottomEdge);
    QTest::newRow("dialog, bottom right") << "dialog" << QPoint(299, 199) << false
                                          << int(Qt::BottomEdge | Qt::RightEdge);
    QTest::newRow("title label, top") << "title" << QPoint(100, 2) << false << int(Qt::TopEdge);
    // The Windows hit test puts the band over any child.
    QTest::newRow("button, right band") << "button" << QPoint(8, 5) << false << int(Qt::RightEdge);
    QTest::newRow("button, inside") << "button" << QPoint(2, 5) << false << none;
    // The mouse path asks for nothing while maximized, although hitTest with Never still reports
    // the border in that state.
    QTest::newRow("dialog, band, maximized") << "dialog" << QPoint(2, 100) << true << none;
    QTest::newRow("button, band, maximized") << "button" << QPoint(8, 5) << true << none;
}

void tst_FramelessDialog::bandPressAsksTheSystemToResize()
{
    QFETCH(QString, on);
    QFETCH(QPoint, at);
    QFETCH(bool, maximized);
    QFETCH(int, edges);

    systemCan = true;
    if (maximized)
        dialog->setWindowState(Qt::WindowMaximized);
    QWidget *target = on == QLatin1String("button") ? static_cast<QWidget *>(dialog->edgeButton)
                      : on == QLatin1String("title") ? static_cast<QWidget *>(dialog->title)
                                                      : static_cast<QWidget *>(dialog.get());
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);

    // A press off the band may ask for a move, which is no failure here, so only requests with
    // edges are counted.
    QList<Grab> resizes;
    for (const Grab &g : qAsConst(grabs)) {
        if (g.edges)
            resizes.append(g);
    }
    if (edges < 0) {
        QVERIFY(resizes.isEmpty());
        // With no resize to start, the press has to reach the button as usual.
        if (on == QLatin1String("button"))
            QVERIFY(dialog->edgeButton->isDown());
    } else {
        QCOMPARE(resizes.size(), 1);
        QCOMPARE(int(resizes.at(0).edges), edges);
        QCOMPARE(resizes.at(0).window, dialog->windowHandle());
        // The window manager takes the press over: no drag of our own, the
        // button is not pressed.
        QVERIFY(!dialog->frame().dragging());
        QVERIFY(!dialog->edgeButton->isDown());
    }
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
}

void tst_FramelessDialog::pressAsksTheSystemToMove()
{
    systemCan = true;
    // Row 12 is below the top band and far from the sides, so the request carries no edges.
    QTest::mousePress(dialog->title, Qt::LeftButton, Qt::NoModifier, QPoint(100, 12));
    QCOMPARE(grabs.size(), 1);
    QCOMPARE(int(grabs.at(0).edges), 0);
    QVERIFY(!dialog->frame().dragging());
    QTest::mouseRelease(dialog->title, Qt::LeftButton, Qt::NoModifier, QPoint(100, 12));

    // Never while maximized.
    grabs.clear();
    dialog->setWindowState(Qt::WindowMaximized);
    QTest::mousePress(dialog->title, Qt::LeftButton, Qt::NoModifier, QPoint(100, 12));
    QVERIFY(grabs.isEmpty());
}

void tst_FramelessDialog::dragMovesTheWindowItself_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QPoint>("moved");

    QTest::newRow("left button") << int(Qt::LeftButton) << false << QPoint(30, 20);
    QTest::newRow("right button") << int(Qt::RightButton) << false << QPoint();
    // A maximized window still enters the drag on a left press, as the dragging check shows, but
    // must not change position.
    QTest::newRow("left button, maximized") << int(Qt::LeftButton) << true << QPoint();
}

void tst_FramelessDialog::dragMovesTheWindowItself()
{
    QFETCH(int, button);
    QFETCH(bool, maximized);
    QFETCH(QPoint, moved);

    // Where the window system moves nothing, the dialog follows the mouse.
    if (maximized)
        dialog->setWindowState(Qt::WindowMaximized);
    // Read after maximizing, since that may itself move the window.
    const QPoint before = dialog->pos();
    const QPoint grab(100, 12);
    QTest::mousePress(dialog->title, Qt::MouseButton(button), Qt::NoModifier, grab);
    QCOMPARE(dialog->frame().dragging(), button == Qt::LeftButton);
    if (dialog->frame().dragging())
        QCOMPARE(dialog->frame().pressPosition(), QPoint(100, 12));
    // The pointer goes from (100, 12) to (130, 32), so the window has to shift by (30, 20). The
    // title sits at the dialog's origin, which makes label and dialog coordinates the same.
    sendMove(dialog->title, grab + QPoint(30, 20), Qt::MouseButton(button));
    QCOMPARE(dialog->pos(), before + moved);
}

void tst_FramelessDialog::releaseEndsTheDrag()
{
    QTest::mousePress(dialog->title, Qt::LeftButton, Qt::NoModifier, QPoint(100, 12));
    QVERIFY(dialog->frame().dragging());
    // The widget that took the press gets the release, also outside the window.
    QTest::mouseRelease(dialog->title, Qt::RightButton, Qt::NoModifier, QPoint(500, 400));
    QVERIFY(!dialog->frame().dragging());
    const QPoint before = dialog->pos();
    sendMove(dialog->title, QPoint(150, 50), Qt::NoButton);
    QCOMPARE(dialog->pos(), before);
}

void tst_FramelessDialog::windowSetUp()
{
    // Compares the complete flag value, so a flag gained fails the test just like a flag lost.
    QCOMPARE(int(dialog->windowFlags()), 0x4801);
    QVERIFY(dialog->testAttribute(Qt::WA_ShowModal));
    QVERIFY(dialog->isModal());
    QVERIFY(!dialog->parent());
}

void tst_FramelessDialog::languageChangeSetsTheTextsAgain()
{
    QEvent language(QEvent::LanguageChange);
    QApplication::sendEvent(dialog.get(), &language);
    QCOMPARE(dialog->retranslations, 1);
    // A different change event must leave the texts alone, so the count stays at 1.
    QEvent font(QEvent::FontChange);
    QApplication::sendEvent(dialog.get(), &font);
    QCOMPARE(dialog->retranslations, 1);
}

void tst_FramelessDialog::closeButtonHides()
{
    // Looks the button up by the object name given in the constructor; renaming it there breaks
    // this lookup.
    QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("toolButton_close")), Qt::LeftButton);
    QVERIFY(dialog->isHidden());
}

QTEST_MAIN(tst_FramelessDialog)
#include "tst_framelessdialog.moc"
