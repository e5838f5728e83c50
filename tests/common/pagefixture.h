#pragma once

#include "alldata.h"
#include "consolepage.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractSlider;
class QLineEdit;
class QToolButton;

// What a page test needs around one page: the device variant and link groups
// in the records, a spy on the page's notices, and the user's gestures.
namespace PageFixture {

// The records as the console starts them: every table cleared, then the
// default EQ bands, crossovers and names.
void freshRecords();

// Shows the widget at this size as the active window; false when the window
// system did not activate it.
bool showActive(QWidget *widget, QSize size);

// A device of this variant ('H' or 'F') has identified itself: the records
// say so and the page is told, as the main window tells it.
void setVariant(ConsolePage *page, char variant);

// Links the channels into one group led by the lowest of them, as the link
// dialog and the link buttons do; an empty list changes nothing.
void linkChannels(QList<int> channels);

// Writes a group straight into the records: key, members (which need not be
// channels, to test outside data) and their link bytes.
void setGroup(int key, const QList<TypeNumCH> &members);

// One notice a page sent.
struct Notice
{
    QString tag;
    int kind = 0;
    TypeNumCH ch;
    int value = -1;
    TypeNumCH ch2;

    friend bool operator==(const Notice &a, const Notice &b)
    {
        return a.tag == b.tag && a.kind == b.kind && a.ch == b.ch && a.value == b.value && a.ch2 == b.ch2;
    }
};
// For tables: "UI_GAIN 2 ch 1,4 value -1".
QString describe(const Notice &n);

// Records every sigDataChange of a page.
class NoticeSpy
{
public:
    explicit NoticeSpy(ConsolePage *page);

    // The notices since the last take, oldest first; forgets them.
    QList<Notice> take();
    // True when exactly one notice came since the last take and it carries
    // this tag, kind and channel (value and ch2 are not compared); the
    // notices are forgotten either way. On a mismatch the notices seen are
    // written to the test log.
    bool takeOne(const QString &tag, int kind, TypeNumCH ch);
    // The notices since the last take as lines "kind ch type,num value v",
    // for comparing a table's expectations; a notice with another tag or a
    // second channel other than (0, 0) reads "unexpected" and its whole
    // notice. Forgets them.
    QStringList takeLines(const QString &tag);
    int count() const { return int(spy.count()); }

private:
    QSignalSpy spy;
};

// Link button `button` of the strip of `channel` on a gain or delay page
// ("toolButton_A".."toolButton_D" on an input strip, "toolButton_1".. on an
// output strip); the test program stops when there is none.
QToolButton *linkButton(QWidget *strip, int channel, int button);
// The channels whose link buttons the strip shows lit.
QList<int> litLinkButtons(QWidget *strip, int channel);

// Gestures. Each sends the events a user's hand would, to the widget given.
void click(QWidget *widget, QPoint at = QPoint());
void doubleClick(QWidget *widget, QPoint at = QPoint());
// Press at `from`, one move to `to`, release there.
void drag(QWidget *widget, QPoint from, QPoint to);
// Grabs a slider's handle (as the slider's style places it) and moves it by
// (dx, dy) pixels.
void dragHandle(QAbstractSlider *slider, QPoint by);
// Wheel steps of 120 units: positive away from the user.
void wheel(QWidget *widget, int steps, QPoint at = QPoint());
void key(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Runs `read` with the catalogue (":/language/ch.qm", ...) installed and the
// language change delivered, then removes it again and delivers that too.
// False when the catalogue cannot be loaded.
bool inLanguage(const QString &catalogue, const std::function<void()> &read);
// Removes `translator`, if any, and installs one with the catalogue in its
// place, the language change delivered; false when it cannot be loaded.
bool switchCatalogue(std::unique_ptr<QTranslator> &translator, const QString &catalogue);

// Replaces the field's text as typed and ends the entry with Return.
void typeText(QLineEdit *edit, const QString &text);
// The same, ending the entry by moving the focus away instead.
void typeTextAndLeave(QLineEdit *edit, const QString &text);

} // namespace PageFixture
