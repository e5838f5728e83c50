/*
 * Puts the shared records in AllData into a known state, plays a user's input on a page's widgets,
 * and reads back what the page sent or shows. A test sets the records up first and then makes
 * gestures, which reach the widget as events before the call returns. NoticeSpy collects the
 * page's sigDataChange signals from its construction on, and each take empties it, so one check
 * covers just the notices since the last. Helpers that need a particular widget stop the program
 * with qFatal when it is missing.
 */
#include "pagefixture.h"

#include "linkbuttontable.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTranslator>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace PageFixture {

void freshRecords()
{
    AllData::resetToStartValues();
    // Comes second, since the reset would clear these defaults again.
    AllData::initDefaultData();
}

bool showActive(QWidget *widget, QSize size)
{
    widget->resize(size);
    widget->show();
    QApplication::setActiveWindow(widget);
    // Blocks until the window is active or the wait times out; focus-dependent gestures behave
    // differently in a window that is not active.
    return QTest::qWaitForWindowActive(widget);
}

void setVariant(ConsolePage *page, char variant)
{
    {
        RecordsLock lock;
        // Two bytes, 0x01 and the variant letter: 'H' gives 01 48. The block ends the lock before
        // the page is told, so the page's reaction runs outside it.
        AllData::deviceModel = QByteArray("\x01", 1) + variant;
    }
    page->setDeviceVariant(variant);
}

void linkChannels(QList<int> channels)
{
    if (channels.isEmpty())
        return;
    // Sorting puts the group's leader in front, and the loop links it to itself first: {5, 2, 7}
    // makes the calls (2, 2), (5, 2), (7, 2). The empty list has returned already because first()
    // needs an element.
    std::sort(channels.begin(), channels.end());
    RecordsLock lock;
    for (int ch : qAsConst(channels))
        AllData::linkChannel(ch, channels.first());
}

void setGroup(int key, const QList<TypeNumCH> &members)
{
    RecordsLock lock;
    AllData::linkGroups[key] = members;
    for (const TypeNumCH &m : members) {
        const int ch = typeIndexToChannel(m);
        // Members that are no channel stay in the group's list but have no row to write to. The
        // link byte is the key plus one, so key 0 writes 1.
        if (Channel::isRecord(ch))
            AllData::channelTable[ch].linkByte = quint8(key + 1);
    }
}

QString describe(const Notice &n)
{
    return QStringLiteral("%1 %2 ch %3,%4 value %5 ch2 %6,%7")
        .arg(n.tag)
        .arg(n.kind)
        .arg(n.ch.type)
        .arg(n.ch.num)
        .arg(n.value)
        .arg(n.ch2.type)
        .arg(n.ch2.num);
}

NoticeSpy::NoticeSpy(ConsolePage *page)
    : spy(page->pageWidget(), SIGNAL(sigDataChange(QString, MessageCtl)))
{
    // SIGNAL() is matched by text at run time. A spy that failed to connect would merely stay
    // empty, and a test expecting no notices would pass for the wrong reason.
    if (!spy.isValid())
        qFatal("the page sends no notices");
}

QList<Notice> NoticeSpy::take()
{
    QList<Notice> out;
    for (const QList<QVariant> &args : qAsConst(spy)) {
        const auto msg = args.at(1).value<MessageCtl>();
        out.append(Notice{args.at(0).toString(), msg.kind, msg.ch, msg.value, msg.ch2});
    }
    spy.clear();
    return out;
}

bool NoticeSpy::takeOne(const QString &tag, int kind, TypeNumCH ch)
{
    // Taking before comparing is what forgets the notices on both outcomes. Two identical matching
    // notices count as a mismatch too.
    const QList<Notice> seen = take();
    if (seen.size() == 1 && seen.at(0).tag == tag && seen.at(0).kind == kind && seen.at(0).ch == ch)
        return true;
    for (const Notice &n : seen)
        qWarning("notice seen: %s", qPrintable(describe(n)));
    if (seen.isEmpty())
        qWarning("no notice seen");
    return false;
}

QToolButton *linkButton(QWidget *strip, int channel, int button)
{
    static const char *const inputs[] = {"A", "B", "C", "D"};
    // Buttons count from 0: button 2 is "toolButton_C" on an input strip and "toolButton_3" on an
    // output strip. For an input, the index must stay within the four letters.
    const QString name = Channel::isInput(channel) ? QLatin1String(inputs[button]) : QString::number(button + 1);
    auto *found = strip->findChild<QToolButton *>(QStringLiteral("toolButton_") + name);
    if (!found)
        qFatal("no link button %s on strip %s", qPrintable(name), qPrintable(strip->objectName()));
    return found;
}

QList<int> litLinkButtons(QWidget *strip, int channel)
{
    QList<int> lit;
    // Turns a button's position into a channel number: a lit button 2 reads as channel 2 on an
    // input strip and as FirstOutput + 2 on an output strip. An unlit button has an empty style
    // sheet.
    const int first = Channel::isInput(channel) ? 0 : Channel::FirstOutput;
    for (int b = 0; b < LinkButtonTable::buttonCount(channel); ++b) {
        const QString style = linkButton(strip, channel, b)->styleSheet();
        // The look the console has always given a lit link button.
        if (style == QLatin1String("border:1px solid black;background-color: rgb(227, 142, 48);"))
            lit.append(first + b);
        else if (!style.isEmpty())
            qFatal("unexpected link button style %s", qPrintable(style));
    }
    return lit;
}

QStringList NoticeSpy::takeLines(const QString &tag)
{
    QStringList out;
    for (const Notice &n : take()) {
        if (n.tag != tag || n.ch2 != TypeNumCH(0, 0))
            out << QStringLiteral("unexpected ") + describe(n);
        else
            out << QStringLiteral("%1 ch %2,%3 value %4").arg(n.kind).arg(n.ch.type).arg(n.ch.num).arg(n.value);
    }
    return out;
}

namespace {

QPoint centreIfNull(QWidget *widget, QPoint at)
{
    // QPoint::isNull() is true for (0, 0), so the default argument and the widget's top-left pixel
    // both mean the centre.
    return at.isNull() ? widget->rect().center() : at;
}

} // namespace

void click(QWidget *widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, centreIfNull(widget, at));
}

void doubleClick(QWidget *widget, QPoint at)
{
    at = centreIfNull(widget, at);
    // A real double click: press, release, then the double-click event and
    // its release, as the window system delivers them.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void drag(QWidget *widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    // QTest::mouseMove sends no button state; a drag needs the left button held.
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the widget has handled the move before the release arrives.
    QApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

void dragHandle(QAbstractSlider *slider, QPoint by)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    // A vertical slider normally has its minimum at the bottom, which the style calls upside down.
    // Without this flag the handle of a 0 to 100 slider at 80 would be looked for near the bottom,
    // and the press would miss it.
    option.upsideDown = slider->orientation() == Qt::Vertical ? !slider->invertedAppearance()
                                                              : slider->invertedAppearance();
    option.subControls = QStyle::SC_All;
    // The rectangle is in the slider's own coordinates, because initFrom() took the widget's rect;
    // drag() expects the same.
    const QPoint grip =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    drag(slider, grip, grip + by);
}

void wheel(QWidget *widget, int steps, QPoint at)
{
    at = centreIfNull(widget, at);
    QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

void key(QWidget *widget, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(widget, Qt::Key(key), modifiers);
}

bool inLanguage(const QString &catalogue, const std::function<void()> &read)
{
    QTranslator translator;
    if (!translator.load(catalogue))
        return false;
    // The application posts the change to its windows; deliver it now.
    QCoreApplication::installTranslator(&translator);
    // A null receiver means every object, and the type filter leaves other posted events in the
    // queue.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    read();
    // The translator is a local object, so it is taken out and the windows are told before it goes
    // out of scope.
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    return true;
}

bool switchCatalogue(std::unique_ptr<QTranslator> &translator, const QString &catalogue)
{
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
    // Replacing the pointer destroys the old translator, hence its removal first. If the load then
    // fails, the old catalogue is already gone and the new translator is not installed. The caller
    // must keep the pointer for as long as the language should last, since a destroyed QTranslator
    // leaves the application.
    translator = std::make_unique<QTranslator>();
    if (!translator->load(catalogue))
        return false;
    QCoreApplication::installTranslator(translator.get());
    // Unlike inLanguage(), this runs all pending events, not just the language change.
    QCoreApplication::processEvents();
    return true;
}

void typeText(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // With everything selected, the first typed character replaces the old text.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void typeTextAndLeave(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Focus-out as when the user clicks elsewhere; a window that is not
    // active gives no focus to take away, so the event is sent by hand.
    if (edit->hasFocus()) {
        // QLineEdit emits editingFinished from its focus-out handling, so both branches end the
        // entry the same way.
        edit->clearFocus();
    } else {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(edit, &out);
    }
}

} // namespace PageFixture
