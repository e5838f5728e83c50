/*
 * Drives the store and recall dialogs as a user would, by clicks and keys, and checks the records
 * in AllData, the notices sent, the boxes shown and the lists on screen. Both dialogs fill their
 * 32 entries from the same preset names, so a name stored in one has to turn up in the other once
 * it is refreshed. init() resets the records, connects and then builds the dialogs. Tests open a
 * dialog through open(), which refreshes it first, and attach a NoticeSpy before acting.
 */
#include "alldata.h"
#include "boxlog.h"
#include "messageboxes.h"
#include "namedchild.h"
#include "pagefixture.h"
#include "storeview.h"
#include "userpresetview.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include <memory>

using PageFixture::Notice;
using PageFixture::NoticeSpy;

// The store and recall dialogs: the list they show, what storing and
// recalling write into the records and send, and what they tell the user.
class tst_PresetDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstOpening();
    void store_data();
    void store();
    void prefixStays_data();
    void prefixStays();
    void storeWithoutACurrentEntry();
    void storeWithoutADevice();
    void cancelForgetsTheEdit();
    void storedSlotIsSelectedNextTime();
    void recall();
    void recallWithoutACurrentEntry();
    void recallWithoutADevice();
    void recallCloseChangesNothing();
    void storedNameShowsInTheRecallList();

private:
    template<typename T>
    T *on(QWidget *dialog, const char *name) const
    {
        return namedChild<T>(dialog, name);
    }
    // Texts in row order, so the index into the result is the zero-based slot number, one less
    // than the number shown in the entry.
    QStringList entries(QWidget *dialog) const
    {
        QStringList texts;
        auto *list = on<QListWidget>(dialog, "listWidget");
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    void clickEntry(QWidget *dialog, int row) const
    {
        auto *list = on<QListWidget>(dialog, "listWidget");
        // A row outside the visible part would have its rectangle outside the viewport and the
        // click would miss, so the list is scrolled before the position is asked for.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // Opens a dialog as the tool bar does.
    void open(QWidget *dialog) const
    {
        // A cast across to the page interface the dialog also implements; a dialog without that
        // interface would give null here. Refreshing before show() lets the dialog appear with the
        // current records.
        dynamic_cast<ConsolePage *>(dialog)->refreshView();
        dialog->show();
    }
    static void setConnected(bool connected)
    {
        RecordsLock lock;
        AllData::deviceLink = connected ? SendType{ConnectionKind::Udp, QStringLiteral("192.168.1.100")} : SendType();
    }

    std::unique_ptr<StoreView> storeView;
    std::unique_ptr<UserPresetView> recallView;
    // Log of the boxes, each as its kind followed by its text, for example "warning ..." or
    // "information ...".
    QStringList boxes;
};

void tst_PresetDialogs::init()
{
    // The records are reset before the dialogs are built, so names and selected slots left by an
    // earlier test cannot leak into the next.
    AllData::resetToStartValues();
    AllData::initDefaultData();
    setConnected(true);
    boxes.clear();
    // Only the store dialog speaks.
    logBoxes(boxes, [this] { return storeView.get(); }, QStringLiteral("Form"));
    storeView = std::make_unique<StoreView>();
    recallView = std::make_unique<UserPresetView>();
}

void tst_PresetDialogs::cleanup()
{
    // Removed before the dialogs go, because the handler asks this object for the dialog it
    // expects as parent.
    MessageBoxes::setHandler({});
    storeView.reset();
    recallView.reset();
}

void tst_PresetDialogs::firstOpening()
{
    QVERIFY(storeView->isWindow());
    QVERIFY(storeView->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(storeView->testAttribute(Qt::WA_ShowModal));
    QVERIFY(recallView->testAttribute(Qt::WA_ShowModal));

    QStringList expected;
    // Both places take the same two-digit number, so n = 1 gives "01:UserPreset 01" and n = 32
    // gives "32:UserPreset 32".
    for (int n = 1; n <= 32; ++n)
        expected << QStringLiteral("%1:UserPreset %1").arg(n, 2, 10, QLatin1Char('0'));
    // The casts give both pointers one common type, which the braced list needs for its element
    // type to be deduced.
    for (QWidget *dialog : {static_cast<QWidget *>(storeView.get()), static_cast<QWidget *>(recallView.get())}) {
        open(dialog);
        QCOMPARE(entries(dialog), expected);
        QCOMPARE(on<QListWidget>(dialog, "listWidget")->currentRow(), 0);
    }
    QCOMPARE(on<QLineEdit>(storeView.get(), "lineEdit_name")->text(), QStringLiteral("01:UserPreset 01"));
}

// field is what stands in the edit line, name what the slot must keep of it. Rows count from 0, so
// row 6 is the entry numbered 07.
void tst_PresetDialogs::store_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");

    QTest::newRow("a name") << 6 << "07:Live Set" << "Live Set";
    QTest::newRow("the prefix alone") << 6 << "07:" << "";
    // The first three characters are dropped whatever they are, so "7X:Live" still stores "Live".
    QTest::newRow("an edited prefix still goes") << 6 << "7X:Live" << "Live";
    QTest::newRow("last slot, Chinese name") << 31 << "32:舞台 Abend" << "舞台 Abend";
    // The command carries 255 bytes of a name: the slot keeps what is sent,
    // cut at a character boundary.
    QTest::newRow("a name too long for the command")
        << 6 << QStringLiteral("07:") + QString(300, QLatin1Char('a')) << QString(255, QLatin1Char('a'));
    // The character takes three bytes in UTF-8: 1 + 84 * 3 = 253 bytes fit into 255, while an 85th
    // would make 256. The cut therefore falls before it and not inside it.
    QTest::newRow("a long Chinese name, cut between characters")
        << 9 << QStringLiteral("10:a") + QString(100, QChar(0x821E)) << QStringLiteral("a") + QString(84, QChar(0x821E));
}

void tst_PresetDialogs::store()
{
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QString, name);

    open(storeView.get());
    NoticeSpy notices(storeView.get());
    clickEntry(storeView.get(), row);
    auto *edit = on<QLineEdit>(storeView.get(), "lineEdit_name");
    // The click alone copies the whole entry, number included, into the edit line.
    QCOMPARE(edit->text(), QStringLiteral("%1:UserPreset %1").arg(row + 1, 2, 10, QLatin1Char('0')));
    edit->setText(field);
    QTest::mouseClick(on<QPushButton>(storeView.get(), "pushButton_setting"), Qt::LeftButton);

    QCOMPARE(AllData::storePreset, quint8(row));
    QCOMPARE(AllData::presetNames[row], name);
    // The store list keeps the first three characters as they were typed, so an edited prefix
    // stays "7X:" there. The recall list checked at the end builds its prefix anew and shows
    // "07:".
    QCOMPARE(on<QListWidget>(storeView.get(), "listWidget")->item(row)->text(), field.left(3) + name);
    const QList<Notice> sent = notices.take();
    QCOMPARE(sent.size(), 1);
    // The notice carries the slot as its value, here the zero-based row and not the number shown.
    QCOMPARE(sent.first(), (Notice{QStringLiteral("UI_CALL_MODE"), 70, TypeNumCH(0, 0), row, TypeNumCH(0, 0)}));
    // The device gets the very name the slot keeps.
    QCOMPARE(AllData::buildCommand(KindStorePreset, row).mid(3), name.toUtf8());
    QCOMPARE(boxes, QStringList{QStringLiteral("information 模式保存成功！")});
    QVERIFY(!storeView->isVisible());
    // The recall list shows the name the device holds.
    open(recallView.get());
    QCOMPARE(entries(recallView.get()).at(row), QStringLiteral("%1:").arg(row + 1, 2, 10, QLatin1Char('0')) + name);
}

void tst_PresetDialogs::prefixStays_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    // "*" selects the whole field, "<" is Backspace.
    QTest::newRow("select all, type a letter") << "*x" << "07:";
    // More Backspaces than the 13 characters after the prefix of "07:UserPreset 07", so the last
    // ones would eat into "07:" if it were not protected.
    QTest::newRow("delete into the prefix") << "<<<<<<<<<<<<<<<<<" << "07:";
    // Typing x over the whole selection leaves the bare prefix and loses the x; the characters
    // after it are then accepted behind the prefix.
    QTest::newRow("typing after the prefix") << "*x@ #" << "07:@ #";
}

void tst_PresetDialogs::prefixStays()
{
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    open(storeView.get());
    clickEntry(storeView.get(), 6);
    auto *edit = on<QLineEdit>(storeView.get(), "lineEdit_name");
    edit->setFocus();
    // Puts the cursor at the end without selecting, so Backspace removes one character at a time
    // from the back.
    edit->end(false);
    for (const QChar c : keys) {
        if (c == QLatin1Char('*'))
            edit->selectAll();
        else if (c == QLatin1Char('<'))
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, QString(c));
    }
    QCOMPARE(edit->text(), expected);
}

void tst_PresetDialogs::storeWithoutACurrentEntry()
{
    open(storeView.get());
    NoticeSpy notices(storeView.get());
    // Row -1 leaves the list without a current entry, which has to end in a request to choose one,
    // with nothing sent and the dialog still open.
    on<QListWidget>(storeView.get(), "listWidget")->setCurrentRow(-1);
    QTest::mouseClick(on<QPushButton>(storeView.get(), "pushButton_setting"), Qt::LeftButton);
    QCOMPARE(boxes, QStringList{QStringLiteral("information 请先选中模式！")});
    QCOMPARE(notices.count(), 0);
    QVERIFY(storeView->isVisible());
}

void tst_PresetDialogs::storeWithoutADevice()
{
    // Nothing would reach a device: no success is shown, nothing is written
    // or sent, and the dialog stays open with the edit.
    setConnected(false);
    open(storeView.get());
    NoticeSpy notices(storeView.get());
    clickEntry(storeView.get(), 6);
    on<QLineEdit>(storeView.get(), "lineEdit_name")->setText(QStringLiteral("07:Live Set"));
    QTest::mouseClick(on<QPushButton>(storeView.get(), "pushButton_setting"), Qt::LeftButton);

    QCOMPARE(boxes, QStringList{QStringLiteral("warning 设备未连接，预设未保存！")});
    QCOMPARE(notices.count(), 0);
    QCOMPARE(AllData::presetNames[6], QStringLiteral("UserPreset 07"));
    // Still the start value, so the slot marked for storing did not move to 6 either.
    QCOMPARE(AllData::storePreset, quint8(0));
    QCOMPARE(on<QListWidget>(storeView.get(), "listWidget")->item(6)->text(), QStringLiteral("07:UserPreset 07"));
    QVERIFY(storeView->isVisible());
}

void tst_PresetDialogs::cancelForgetsTheEdit()
{
    for (const char *closer : {"pushButton_cancel", "toolButton_close"}) {
        open(storeView.get());
        NoticeSpy notices(storeView.get());
        clickEntry(storeView.get(), 3);
        on<QLineEdit>(storeView.get(), "lineEdit_name")->setText(QStringLiteral("04:Probe"));
        // One closer is a push button and the other a tool button, so they are looked up by their
        // common base class.
        QTest::mouseClick(on<QAbstractButton>(storeView.get(), closer), Qt::LeftButton);
        QVERIFY(!storeView->isVisible());
        QCOMPARE(notices.count(), 0);
        QCOMPARE(AllData::presetNames[3], QStringLiteral("UserPreset 04"));
        open(storeView.get());
        QCOMPARE(entries(storeView.get()).at(3), QStringLiteral("04:UserPreset 04"));
        // The clicked row is forgotten along with the text: without a store the marked slot is
        // still 0, so the dialog opens on entry 01 again.
        QCOMPARE(on<QLineEdit>(storeView.get(), "lineEdit_name")->text(), QStringLiteral("01:UserPreset 01"));
    }
    QVERIFY(boxes.isEmpty());
}

void tst_PresetDialogs::storedSlotIsSelectedNextTime()
{
    open(storeView.get());
    clickEntry(storeView.get(), 6);
    on<QLineEdit>(storeView.get(), "lineEdit_name")->setText(QStringLiteral("07:Live Set"));
    QTest::mouseClick(on<QPushButton>(storeView.get(), "pushButton_setting"), Qt::LeftButton);
    open(storeView.get());
    // Reopening follows the slot the store wrote into the records, not a row left over in the
    // list.
    QCOMPARE(on<QListWidget>(storeView.get(), "listWidget")->currentRow(), 6);
    QCOMPARE(on<QLineEdit>(storeView.get(), "lineEdit_name")->text(), QStringLiteral("07:Live Set"));
}

void tst_PresetDialogs::recall()
{
    open(recallView.get());
    NoticeSpy notices(recallView.get());
    clickEntry(recallView.get(), 11);
    QTest::mouseClick(on<QPushButton>(recallView.get(), "pushButton_select"), Qt::LeftButton);

    QCOMPARE(AllData::recallPreset, quint8(11));
    // Unlike the store notice, this one carries 1 and not the row; the slot travels in
    // AllData::recallPreset, which the check above finds at 11.
    QCOMPARE(notices.take(), QList<Notice>{(Notice{QStringLiteral("UI_LODAMODE"), 71, TypeNumCH(0, 0), 1, TypeNumCH(0, 0)})});
    QVERIFY(!recallView->isVisible());
    QVERIFY(boxes.isEmpty());

    open(recallView.get());
    QCOMPARE(on<QListWidget>(recallView.get(), "listWidget")->currentRow(), 11);
}

void tst_PresetDialogs::recallWithoutACurrentEntry()
{
    // A device record may name a slot beyond the 32: no entry is current,
    // and Select does nothing.
    AllData::recallPreset = 40;
    open(recallView.get());
    QCOMPARE(on<QListWidget>(recallView.get(), "listWidget")->currentRow(), -1);
    NoticeSpy notices(recallView.get());
    QTest::mouseClick(on<QPushButton>(recallView.get(), "pushButton_select"), Qt::LeftButton);
    QCOMPARE(notices.count(), 0);
    QCOMPARE(AllData::recallPreset, quint8(40));
    QVERIFY(recallView->isVisible());
}

void tst_PresetDialogs::recallWithoutADevice()
{
    // Nothing would be recalled: no slot is marked as the device's, nothing
    // is sent, and the user is told.
    logBoxes(boxes, [this] { return recallView.get(); }, QStringLiteral("Form"));
    setConnected(false);
    AllData::recallPreset = 3;
    open(recallView.get());
    NoticeSpy notices(recallView.get());
    clickEntry(recallView.get(), 11);
    QTest::mouseClick(on<QPushButton>(recallView.get(), "pushButton_select"), Qt::LeftButton);

    QCOMPARE(boxes, QStringList{QStringLiteral("warning 设备未连接，预设未调取！")});
    QCOMPARE(notices.count(), 0);
    // Still 3 although row 11 was clicked: selecting an entry does not touch the record, and
    // Select without a device does not either.
    QCOMPARE(AllData::recallPreset, quint8(3));
    QVERIFY(recallView->isVisible());
}

void tst_PresetDialogs::recallCloseChangesNothing()
{
    AllData::recallPreset = 4;
    open(recallView.get());
    NoticeSpy notices(recallView.get());
    // Row 9 differs from the recorded slot 4, so a close that took over the selection would show
    // up in the last check.
    clickEntry(recallView.get(), 9);
    QTest::mouseClick(on<QToolButton>(recallView.get(), "toolButton_close"), Qt::LeftButton);
    QVERIFY(!recallView->isVisible());
    QCOMPARE(notices.count(), 0);
    QCOMPARE(AllData::recallPreset, quint8(4));
}

void tst_PresetDialogs::storedNameShowsInTheRecallList()
{
    open(storeView.get());
    clickEntry(storeView.get(), 4);
    on<QLineEdit>(storeView.get(), "lineEdit_name")->setText(QStringLiteral("05:Kirche"));
    QTest::mouseClick(on<QPushButton>(storeView.get(), "pushButton_setting"), Qt::LeftButton);
    // Opening refreshes the recall list from the records, which is how the name just stored gets
    // there; the two dialogs are not linked directly in this test.
    open(recallView.get());
    QCOMPARE(entries(recallView.get()).at(4), QStringLiteral("05:Kirche"));
}

QTEST_MAIN(tst_PresetDialogs)
#include "tst_presetdialogs.moc"
