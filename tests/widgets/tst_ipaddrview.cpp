/*
 * Drives an IpAddrView placed between two neighbouring widgets with simulated keys, pastes and
 * setIP calls, then compares the field texts, the focus and the ipChanged signals with the
 * expected values. init builds a fresh window before each test and each table row, and cleanup
 * destroys it, so no text or focus carries over. A key step goes to whichever widget has the focus
 * at that moment, so the editor's own focus moves decide where the next character lands.
 */
#include "ipaddrview.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The address editor: the keys a user types, what lands in which field,
// where the focus goes, and what setIP shows.
class tst_IpAddrView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keySequences_data();
    void keySequences();
    void setIP_data();
    void setIP();
    void setIPLeavesTheFocusAlone();
    void emptyFieldLeavesAnEmptyPart();

private:
    // n counts from 0 but the object names count from 1, so field(2) finds lineEdit3. The names
    // must match those of the editor's children.
    QLineEdit *field(int n) const
    {
        return editor->findChild<QLineEdit *>(QStringLiteral("lineEdit%1").arg(n + 1));
    }
    QStringList fieldTexts() const
    {
        QStringList texts;
        for (int n = 0; n < 4; ++n)
            texts << field(n)->text();
        return texts;
    }
    // 0..3 an octet field, -1 the widget before the editor, 4 the one after.
    int focusIndex() const
    {
        QWidget *focus = QApplication::focusWidget();
        if (focus == before)
            return -1;
        if (focus == after)
            return 4;
        for (int n = 0; n < 4; ++n) {
            if (focus == field(n))
                return n;
        }
        // The focus is elsewhere or nowhere. No expected value is -2, so the comparison then
        // fails.
        return -2;
    }

    // Owns the widget tree. The three pointers below are its children and are valid only between
    // init and cleanup.
    std::unique_ptr<QWidget> window;
    QLineEdit *before = nullptr;
    IpAddrView *editor = nullptr;
    QPushButton *after = nullptr;
};

void tst_IpAddrView::init()
{
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    // Qt's default tab order follows creation, so creating the three in this order makes before
    // and after the editor's neighbours.
    before = new QLineEdit(window.get());
    editor = new IpAddrView(window.get());
    after = new QPushButton(QStringLiteral("after"), window.get());
    layout->addWidget(before);
    layout->addWidget(editor);
    layout->addWidget(after);
    window->show();
    // focusWidget reports a widget only while its window is active, so activation has to be
    // complete before the first field gets the focus. If a check in init fails, QtTest does not
    // run the test function.
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    field(0)->setFocus();
    QCOMPARE(focusIndex(), 0);
}

void tst_IpAddrView::cleanup()
{
    window.reset();
}

void tst_IpAddrView::keySequences_data()
{
    // Steps: characters are typed one by one into the widget that has the
    // focus, "<" is Backspace, "[text]" pastes text there with Ctrl+V.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("focus");
    // Expected number of ipChanged signals. It counts changes of text, not keys: a refused
    // character, a dot or a mere focus move adds nothing.
    QTest::addColumn<int>("changes");

    QTest::newRow("three digits move on") << "192" << QStringList{"192", "", "", ""} << 1 << 3;
    QTest::newRow("two digits wait for the dot") << "12" << QStringList{"12", "", "", ""} << 0 << 2;
    QTest::newRow("the dot moves on, inserting nothing") << "12." << QStringList{"12", "", "", ""} << 1 << 2;
    QTest::newRow("256 keeps 25") << "256" << QStringList{"25", "", "", ""} << 0 << 2;
    // Refused although 99 is in range, so typing is limited by more than the value. setIP does
    // accept leading zeros, see setIP_data.
    QTest::newRow("099 keeps 09") << "099" << QStringList{"09", "", "", ""} << 0 << 2;
    QTest::newRow("letters are refused") << "1a" << QStringList{"1", "", "", ""} << 0 << 1;
    QTest::newRow("10.0.0.1") << "10.0.0.1" << QStringList{"10", "0", "0", "1"} << 3 << 5;
    // The dot after an automatic step finishes the octet typed, it does not
    // step again.
    QTest::newRow("192.168.1.1") << "192.168.1.1" << QStringList{"192", "168", "1", "1"} << 3 << 8;
    // The third digit has already moved the focus to field 1, so the first dot is absorbed there
    // and the second one moves on to field 2.
    QTest::newRow("a second dot steps on") << "192.." << QStringList{"192", "", "", ""} << 2 << 3;
    // The 1 typed into field 1 means the dot now finishes that octet and moves on. Three digits
    // and one more make 4 changes.
    QTest::newRow("a dot after typing on steps on") << "1921." << QStringList{"192", "1", "", ""} << 2 << 4;
    QTest::newRow("the last octet hands the focus out") << "1.2.3.200" << QStringList{"1", "2", "3", "200"} << 4 << 6;
    QTest::newRow("a dot in the last field hands it out") << "1.2.3.4." << QStringList{"1", "2", "3", "4"} << 4 << 4;
    QTest::newRow("Backspace on one digit deletes it and moves back") << "1.5<" << QStringList{"1", "", "", ""} << 0 << 3;
    // The only change is the 1 typed: the dot and the Backspace just move the focus, and the digit
    // in field 0 survives.
    QTest::newRow("Backspace in an empty field only moves back") << "1.<" << QStringList{"1", "", "", ""} << 0 << 1;
    QTest::newRow("Backspace on two digits stays") << "12<" << QStringList{"1", "", "", ""} << 0 << 3;
    // Typing and deleting the 7 are 2 changes, so getIP is expected to give three dots here, not
    // an empty string.
    QTest::newRow("Backspace in the first field leaves the editor") << "7<" << QStringList{"", "", "", ""} << -1 << 2;
    QTest::newRow("an octet pasted moves on") << "[172]" << QStringList{"172", "", "", ""} << 1 << 1;
    QTest::newRow("a short octet pasted stays") << "[17]" << QStringList{"17", "", "", ""} << 0 << 1;
    // A paste is taken whole or not at all: no field is filled from a part of it and no signal is
    // sent.
    QTest::newRow("a whole address pasted is refused") << "[192.168.1.1]" << QStringList{"", "", "", ""} << 0 << 0;
    QTest::newRow("an octet above 255 pasted is refused") << "[300]" << QStringList{"", "", "", ""} << 0 << 0;
}

void tst_IpAddrView::keySequences()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, fields);
    QFETCH(int, focus);
    QFETCH(int, changes);

    QSignalSpy changed(editor, &IpAddrView::ipChanged);
    for (int i = 0; i < steps.size(); ++i) {
        // Looked up again at each step because the key before may have moved the focus.
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        const QChar c = steps.at(i);
        if (c == QLatin1Char('<')) {
            QTest::keyClick(target, Qt::Key_Backspace);
        } else if (c == QLatin1Char('[')) {
            // For "[172]" at i = 0, end is 4 and mid(1, 3) gives 172. Setting i to end lets the
            // loop go on behind the bracket.
            const int end = steps.indexOf(QLatin1Char(']'), i);
            QGuiApplication::clipboard()->setText(steps.mid(i + 1, end - i - 1));
            QTest::keySequence(target, QKeySequence::Paste);
            i = end;
        } else {
            QTest::keyClick(target, c.toLatin1());
        }
    }
    QCOMPARE(fieldTexts(), fields);
    QCOMPARE(focusIndex(), focus);
    QCOMPARE(changed.count(), changes);
    // An editor without any change gives an empty string. After a change all four parts are
    // joined, empty ones too, so typing 12 gives "12...".
    QCOMPARE(editor->getIP(), changes ? fields.join(QLatin1Char('.')) : QString());
    if (changes)
        QCOMPARE(changed.last().at(0).toString(), fields.join(QLatin1Char('.')));
}

void tst_IpAddrView::setIP_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("complete");

    const QStringList unchanged{"192", "168", "1", "100"};
    QTest::newRow("an address") << "10.0.0.1" << QStringList{"10", "0", "0", "1"} << "10.0.0.1";
    QTest::newRow("leading zeros are shown") << "010.001.000.255" << QStringList{"010", "001", "000", "255"}
                                             << "10.1.0.255";
    QTest::newRow("an octet above 255") << "192.168.1.256" << unchanged << "192.168.1.100";
    QTest::newRow("three parts") << "1.2.3" << unchanged << "192.168.1.100";
    QTest::newRow("a letter") << "10.0.0.x" << unchanged << "192.168.1.100";
    QTest::newRow("five parts") << "1.2.3.4.5" << unchanged << "192.168.1.100";
}

void tst_IpAddrView::setIP()
{
    QFETCH(QString, address);
    QFETCH(QStringList, fields);
    QFETCH(QString, complete);

    editor->setIP(QStringLiteral("192.168.1.100"));
    // Created after the starting address is set, so the signals of that first call are not
    // counted.
    QSignalSpy changed(editor, &IpAddrView::ipChanged);
    editor->setIP(address);
    QCOMPARE(fieldTexts(), fields);
    QCOMPARE(editor->getIP(), fields.join(QLatin1Char('.')));
    QCOMPARE(editor->completeAddress(), complete);
    // Signals are expected exactly when the fields differ from the starting address. How many come
    // for one setIP is left open.
    QCOMPARE(changed.isEmpty(), fields == QStringList({"192", "168", "1", "100"}));

    // The address already shown changes nothing and says nothing.
    changed.clear();
    editor->setIP(editor->getIP());
    QCOMPARE(changed.count(), 0);
}

void tst_IpAddrView::setIPLeavesTheFocusAlone()
{
    before->setFocus();
    // Typed octets of three digits would move the focus on; set from code they must not.
    editor->setIP(QStringLiteral("192.168.100.200"));
    QCOMPARE(fieldTexts(), QStringList({"192", "168", "100", "200"}));
    QCOMPARE(focusIndex(), -1);
}

void tst_IpAddrView::emptyFieldLeavesAnEmptyPart()
{
    editor->setIP(QStringLiteral("10.0.5.1"));
    field(2)->setFocus();
    // Field 2 holds the single digit 5, so one Backspace empties it. getIP keeps the gap between
    // the dots, while completeAddress gives nothing unless all four octets are there.
    QTest::keyClick(field(2), Qt::Key_Backspace);
    QCOMPARE(editor->getIP(), QStringLiteral("10.0..1"));
    QCOMPARE(editor->completeAddress(), QString());
}

QTEST_MAIN(tst_IpAddrView)
#include "tst_ipaddrview.moc"
