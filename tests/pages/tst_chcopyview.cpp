/*
 * Drives the channel copy dialog against the shared channel table and checks which records change,
 * what notice goes out and whether the dialog closes. Before each test the table is filled with
 * values that differ by channel, so one line of text per channel shows whose settings it holds.
 * The copy test runs the whole path: links are set up, a snapshot is taken, source and target are
 * chosen in that order, the button is clicked, and late coefficient answers are then fed to a
 * local core. The table and the device link are global, so both are set up afresh before each
 * test.
 */
#include "alldata.h"
#include "boxlog.h"
#include "chcopyview.h"
#include "controlcore.h"
#include "corerecorder.h"
#include "namedchild.h"
#include "pagefixture.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Counts from 0, so in(0) is InA.
TypeNumCH in(int i) { return TypeNumCH(0, quint8(i)); }
// Counts from 1 like the names on screen, so out(5) is Out5 with number 4. In the table the
// outputs follow the four inputs, which puts it at 4 + 4 = 8.
TypeNumCH out(int k) { return TypeNumCH(1, quint8(k - 1)); }

// Parameters from every part of a record, different in every channel.
void fillRecord(int ch)
{
    // Writes the shared table without locking; init holds the RecordsLock around the calls.
    ChannelData &d = AllData::channelTable[ch];
    d.gain = quint8(10 + ch);
    // Mute and the route take just two values and repeat across channels; the gain is what tells
    // any two channels apart.
    d.mute = ch % 2 ? 127 : 0;
    d.delay = quint16(100 * ch + 7);
    d.gateHold = quint8(30 + ch);
    d.compThreshold = quint8(40 + ch);
    d.routeToOutput[3] = quint8(ch % 2);
    d.delayBypass = quint8(ch);
    d.deqRatio[4] = quint8(50 + ch);
    d.hpFreq = 20 + ch;
    d.peq.gain[2] = quint16(400 + ch);
    d.geq.freq[30] = 16000 + ch;
    d.deq.count = ch;
    d.level = 1000 + ch;
    d.fir.order = quint16(64 + ch);
    // An external filter whose set the console holds.
    d.fir.type = FirExternal;
    // The count is far below 599, so the coefficient set next lies beyond the counted ones. A copy
    // of the counted coefficients alone would leave it behind and be noticed.
    d.firCoefCount = quint16(ch);
    // Eighths are exact in a float, so the text made from them is exact too: channel 3 gives
    // 0.375.
    d.firCoefs[599] = float(ch) / 8;
}

// The settings fillRecord sets, as one value to compare.
QString recordOf(int ch)
{
    const ChannelData &d = AllData::channelTable[ch];
    // The level is left out because it is not copied, and the filter type because fillRecord gives
    // every channel the same one. A field added to fillRecord is not checked until it is added
    // here as well.
    return QStringList{QString::number(d.gain), QString::number(d.mute), QString::number(d.delay),
                       QString::number(d.gateHold), QString::number(d.compThreshold),
                       QString::number(d.routeToOutput[3]), QString::number(d.delayBypass),
                       QString::number(d.deqRatio[4]), QString::number(d.hpFreq), QString::number(d.peq.gain[2]),
                       QString::number(d.geq.freq[30]), QString::number(d.deq.count),
                       QString::number(d.fir.order), QString::number(d.firCoefCount),
                       QString::number(double(d.firCoefs[599]))}
        .join(QLatin1Char(' '));
}

// The links of one copy row, kept as plain data. init resets the table before each row runs, so
// links written while the rows are being built would be lost.
struct RawGroup
{
    int key;     // below 0: only the link byte -key on the members
    QList<TypeNumCH> members;
};

QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// Needed for the groups to be a test data column.
Q_DECLARE_METATYPE(RawGroup)
Q_DECLARE_METATYPE(QList<RawGroup>)

// The channel copy dialog: the lists by variant, the copy onto a channel or
// a link group, its notice, and what closes it.
class tst_ChCopyView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsByVariant_data();
    void listsByVariant();
    void targetsNeverOfferTheSource();
    void copy_data();
    void copy();
    void nothingToCopyWithoutLists();
    void cancelAndCloseCopyNothing();
    void channelOfName_data();
    void channelOfName();
    void languageChange();

private:
    // Finds a combo box of the current dialog by its object name.
    QComboBox *box(const char *name) const { return namedChild<QComboBox>(dialog.get(), name); }
    void open(char variant);
    // Chooses the entry as the user does: the box's text, then its index.
    static void choose(QComboBox *box, const QString &text);

    // Made anew for each test, so no choice or visibility carries over.
    std::unique_ptr<ChCopyView> dialog;
    // Records the notices of the dialog it was made for, and so is remade with it.
    std::unique_ptr<PageFixture::NoticeSpy> spy;
    // Message boxes shown during a test, as texts; the handler set in init writes here.
    QStringList boxes;
};

void tst_ChCopyView::initTestCase()
{
    registerSharedTypes();
}

void tst_ChCopyView::init()
{
    // Sets the fields fillRecord does not touch, link bytes among them, back to a known state. It
    // has to come first, or it would wipe the filled values.
    AllData::resetToStartValues();
    {
        RecordsLock lock;
        for (int ch = 0; ch < Channel::Count; ++ch)
            fillRecord(ch);
    }
    {
        RecordsLock lock;
        // A copy is refused without a device link, so the tests start with one and the rows
        // without a device clear it themselves.
        AllData::deviceLink = SendType{ConnectionKind::Udp, QStringLiteral("192.168.1.100")};
    }
    dialog = std::make_unique<ChCopyView>();
    spy = std::make_unique<PageFixture::NoticeSpy>(dialog.get());
    boxes.clear();
    // The dialog is looked up when a box appears, not now, so the handler follows the pointer.
    logBoxes(boxes, [this] { return dialog.get(); }, QStringLiteral("Form"));
}

void tst_ChCopyView::cleanup()
{
    // The handler refers to this object's dialog and list, so it is removed before the dialog
    // goes. The spy goes before the dialog it watches.
    MessageBoxes::setHandler({});
    spy.reset();
    dialog.reset();
}

// Shows the dialog as a user of that variant finds it. The variant is set before refreshView,
// which fills the lists according to it.
void tst_ChCopyView::open(char variant)
{
    PageFixture::setVariant(dialog.get(), variant);
    dialog->refreshView();
    dialog->show();
}

void tst_ChCopyView::choose(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    // A failed check returns from this helper alone: the test is marked as failed, but the caller
    // runs on with the box unchanged.
    QVERIFY2(index >= 0, qPrintable(text));
    // For a source box this also refills the target box, so a source has to be chosen before its
    // target.
    box->setCurrentIndex(index);
}

void tst_ChCopyView::listsByVariant_data()
{
    QTest::addColumn<char>("variant");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("inputTargets");
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QStringList>("outputTargets");

    // The target lists lack the first name because the first source is preselected and is never
    // its own target.
    QTest::newRow("4 x 8") << 'H' << QStringList{"InA", "InB", "InC", "InD"} << QStringList{"InB", "InC", "InD"}
                           << QStringList{"Out1", "Out2", "Out3", "Out4", "Out5", "Out6", "Out7", "Out8"}
                           << QStringList{"Out2", "Out3", "Out4", "Out5", "Out6", "Out7", "Out8"};
    QTest::newRow("3 x 6") << 'F' << QStringList{"InA", "InB", "InC"} << QStringList{"InB", "InC"}
                           << QStringList{"Out1", "Out2", "Out3", "Out4", "Out5", "Out6"}
                           << QStringList{"Out2", "Out3", "Out4", "Out5", "Out6"};
    // A variant with no known channel counts leaves all four boxes empty, which QComboBox reports
    // as index -1.
    QTest::newRow("unknown variant") << 'X' << QStringList() << QStringList() << QStringList() << QStringList();
}

void tst_ChCopyView::listsByVariant()
{
    QFETCH(char, variant);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, inputTargets);
    QFETCH(QStringList, outputs);
    QFETCH(QStringList, outputTargets);

    open(variant);
    QCOMPARE(items(box("comboBox_In_Copy")), inputs);
    QCOMPARE(items(box("comboBox_In_CopyTo")), inputTargets);
    QCOMPARE(items(box("comboBox_Out_Copy")), outputs);
    QCOMPARE(items(box("comboBox_Out_CopyTo")), outputTargets);
    QCOMPARE(box("comboBox_In_Copy")->currentIndex(), inputs.isEmpty() ? -1 : 0);
    QCOMPARE(box("comboBox_In_CopyTo")->currentIndex(), inputTargets.isEmpty() ? -1 : 0);
    // Filling the lists and preselecting entries must not count as a user's action.
    QCOMPARE(spy->count(), 0);
}

void tst_ChCopyView::targetsNeverOfferTheSource()
{
    open('H');
    choose(box("comboBox_In_Copy"), QStringLiteral("InC"));
    QCOMPARE(items(box("comboBox_In_CopyTo")), (QStringList{"InA", "InB", "InD"}));
    // The selection falls back to the first target left.
    QCOMPARE(box("comboBox_In_CopyTo")->currentText(), QStringLiteral("InA"));
    choose(box("comboBox_Out_Copy"), QStringLiteral("Out4"));
    QCOMPARE(items(box("comboBox_Out_CopyTo")),
             (QStringList{"Out1", "Out2", "Out3", "Out5", "Out6", "Out7", "Out8"}));
    // The other side keeps its lists.
    QCOMPARE(items(box("comboBox_In_CopyTo")), (QStringList{"InA", "InB", "InD"}));
    // Opening again starts from the first source.
    dialog->refreshView();
    // Out2 comes first only if the source is Out1 again; with Out4 still chosen the list would
    // begin with Out1.
    QCOMPARE(items(box("comboBox_Out_CopyTo")).first(), QStringLiteral("Out2"));
    QCOMPARE(spy->count(), 0);
}

void tst_ChCopyView::copy_data()
{
    QTest::addColumn<QList<RawGroup>>("groups");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    // The numbers are table indices: inputs are 0 to 3 and outputs 4 to 11, so Out5 is 8. The
    // source's own index never appears, even where its group is written.
    QTest::addColumn<QList<int>>("written");   // channels that get the source's record
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("unknownSet");     // the source: an external filter whose set the console does not know

    QTest::newRow("unlinked input onto unlinked input") << QList<RawGroup>{} << "InA" << "InC" << QList<int>{2} << true << false;
    // The target brings its group along: Out2, Out5 and Out7 are indices 5, 8 and 10.
    QTest::newRow("onto a linked output: its whole group")
        << QList<RawGroup>{{5, {out(2), out(5), out(7)}}} << "Out1" << "Out5" << QList<int>{5, 8, 10} << true << false;
    // Links of the source do not spread the copy: InB is linked to InA and still keeps its record.
    QTest::newRow("from a linked input onto an unlinked one")
        << QList<RawGroup>{{0, {in(0), in(1)}}} << "InA" << "InD" << QList<int>{3} << true << false;
    // Source and target share a group, Out1 and Out3. The source is left as it is, so 6 is the one
    // index written.
    QTest::newRow("onto the group the source leads")
        << QList<RawGroup>{{4, {out(1), out(3)}}} << "Out1" << "Out3" << QList<int>{6} << true << false;
    // InC is index 2; the other members, InB and InD, are 1 and 3.
    QTest::newRow("onto the group the source is in")
        << QList<RawGroup>{{1, {in(1), in(2), in(3)}}} << "InC" << "InB" << QList<int>{1, 3} << true << false;
    // Outside data: a link byte naming no group holding the target counts
    // as not linked; a member of the other side or naming no channel is not
    // written.
    QTest::newRow("link byte beyond the lists: the target alone")
        << QList<RawGroup>{{7, {out(4), out(6)}}, {-40, {out(2)}}} << "Out1" << "Out2" << QList<int>{5} << true << false;
    // Out2 carries link byte 8 but is not a member of the one group listed, Out4 and Out6. Neither
    // of those may be written.
    QTest::newRow("link byte naming another group: the target alone")
        << QList<RawGroup>{{7, {out(4), out(6)}}, {-8, {out(2)}}} << "Out1" << "Out2" << QList<int>{5} << true << false;
    // Out2 and Out3 are written as 5 and 6. The input and the two entries that name no channel are
    // passed over.
    QTest::newRow("group listing an input and no channel")
        << QList<RawGroup>{{5, {out(2), out(3), in(1), TypeNumCH(0xFD, 0), TypeNumCH(1, 30)}}} << "Out8" << "Out2"
        << QList<int>{5, 6} << true << false;
    // After a disconnect or a give-up the lists stay, but nothing would
    // reach a device and the next connect would overwrite the copy.
    QTest::newRow("no device") << QList<RawGroup>{} << "InA" << "InC" << QList<int>{} << false << false;
    QTest::newRow("no device, onto a linked output")
        << QList<RawGroup>{{5, {out(2), out(5), out(7)}}} << "Out1" << "Out5" << QList<int>{} << false << false;
    // The set goes as unknown, not as the console's own: the device's answer
    // for each target is taken.
    QTest::newRow("external filter of an unknown set onto a linked output")
        << QList<RawGroup>{{5, {out(2), out(5), out(7)}}} << "Out1" << "Out5" << QList<int>{5, 8, 10} << true << true;
}

void tst_ChCopyView::copy()
{
    QFETCH(QList<RawGroup>, groups);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QList<int>, written);
    QFETCH(bool, connected);
    QFETCH(bool, unknownSet);

    // Table index of the source: Out1 becomes side 1, number 0, and so index 4.
    const int s = typeIndexToChannel(ChCopyView::channelOfName(source));
    {
        RecordsLock lock;
        if (unknownSet) {
            // An external filter with a count of 0 and the stale flag stands for a set the console
            // does not know.
            ChannelData &d = AllData::channelTable[s];
            d.fir.type = FirExternal;
            d.firCoefCount = 0;
            d.firCoefsStale = true;
        }
        for (const RawGroup &g : groups) {
            if (g.key >= 0) {
                PageFixture::setGroup(g.key, g.members);
            } else {
                // Only a link byte, -key, with no group behind it.
                for (const TypeNumCH &m : g.members)
                    AllData::channelTable[typeIndexToChannel(m)].linkByte = quint8(-g.key);
            }
        }
    }
    // Taken after the links and the unknown set are in place and before the dialog opens, so any
    // later difference comes from the copy.
    QString before[Channel::Count];
    quint8 links[Channel::Count];
    {
        RecordsLock lock;
        for (int ch = 0; ch < Channel::Count; ++ch) {
            before[ch] = recordOf(ch);
            links[ch] = AllData::channelTable[ch].linkByte;
        }
    }
    open('H');
    // The link goes after the lists are filled, as in a disconnect with the dialog open. The
    // buttons can still be clicked and the copy itself has to refuse.
    if (!connected)
        AllData::clearDeviceLink();
    // One flag picks boxes and button for both ends, since a copy stays on its side.
    const bool inputs = source.startsWith(QLatin1String("In"));
    choose(box(inputs ? "comboBox_In_Copy" : "comboBox_Out_Copy"), source);
    choose(box(inputs ? "comboBox_In_CopyTo" : "comboBox_Out_CopyTo"), target);
    PageFixture::click(namedChild<QToolButton>(dialog.get(), inputs ? "toolButton_InCopy" : "toolButton_OutCopy"));

    {
        RecordsLock lock;
        for (int ch = 0; ch < Channel::Count; ++ch) {
            // Checks the channels left alone as well as those written. For Out1 onto the group of
            // Out5, indices 5, 8 and 10 must read like index 4, and the rest like themselves.
            // Without a device nothing is listed, so each channel must be unchanged.
            QCOMPARE(recordOf(ch), written.contains(ch) ? before[s] : before[ch]);
            QCOMPARE(AllData::channelTable[ch].linkByte, links[ch]);
            // A meter reading is the device's, not a setting that is copied.
            QCOMPARE(AllData::channelTable[ch].level, 1000 + ch);
        }
    }
    // Coefficient answers to requests sent before the copy, handled before
    // the core has its notice, are older than what the copy wrote; unless
    // the copy wrote no set the console knows.
    const SendType device{ConnectionKind::Udp, QStringLiteral("192.168.1.100")};
    {
        RecordsLock lock;
        // Gives the core a connected device with an open session that matches the sender of the
        // answers below. Rows without a device had their link cleared, but they list no channel
        // and so send no answer.
        AllData::deviceLink = device;
        AllData::sessionOpen = true;
    }
    auto core = makeLocalCore();
    for (int ch : written) {
        // The answer carries an output number, so inputs have none to receive.
        if (!Channel::isOutput(ch))
            continue;
        // The channel byte counts outputs from 0: index 8 goes out as 4.
        QByteArray answer = QByteArray::fromHex("F2D401") + char(ch - Channel::FirstOutput) + QByteArray::fromHex("0101");
        // 257 floats of four equal bytes each, so byte order does not matter. Every one is about
        // 0.186, unlike anything fillRecord writes.
        answer += QByteArray(4 * 257, '\x3E');
        core->onReadyRead(device, answer);
        RecordsLock lock;
        // An answer that was taken shows as a count of 257. With an unknown set that is expected,
        // up from 0. With a known set the count must stay the source's, 4 for Out1, and so must
        // the rest of its settings.
        if (unknownSet)
            QCOMPARE(int(AllData::channelTable[ch].firCoefCount), 257);
        else
            QCOMPARE(recordOf(ch), before[s]);
    }
    // Taken before the branch, so both outcomes are judged on the same list of notices.
    const QList<PageFixture::Notice> sent = spy->take();
    if (!connected) {
        QCOMPARE(sent.size(), 0);
        QCOMPARE(boxes, QStringList{QStringLiteral("warning 设备未连接，通道未复制！")});
        // A refused copy leaves the dialog open with its choices.
        QVERIFY(dialog->isVisible());
        return;
    }
    // The window confirms the copy; the dialog itself says nothing.
    QVERIFY(boxes.isEmpty());
    QCOMPARE(sent.size(), 1);
    // The target rides along for the core's FIR uploads.
    QCOMPARE(PageFixture::describe(sent.at(0)),
             PageFixture::describe({QStringLiteral("UI_COPY"), 5, TypeNumCH(0, 0), 0,
                                    ChCopyView::channelOfName(target)}));
    QVERIFY(dialog->isHidden());
}

void tst_ChCopyView::nothingToCopyWithoutLists()
{
    QString before[Channel::Count];
    for (int ch = 0; ch < Channel::Count; ++ch)
        before[ch] = recordOf(ch);
    // Unlike open, this sets no variant, so there are no channel names to choose from and the
    // buttons have nothing to act on.
    dialog->refreshView();
    dialog->show();
    for (const char *button : {"toolButton_InCopy", "toolButton_OutCopy"})
        PageFixture::click(namedChild<QToolButton>(dialog.get(), button));
    QCOMPARE(spy->count(), 0);
    QVERIFY(dialog->isVisible());
    for (int ch = 0; ch < Channel::Count; ++ch)
        QCOMPARE(recordOf(ch), before[ch]);
}

void tst_ChCopyView::cancelAndCloseCopyNothing()
{
    // The two buttons are of different classes, so they are looked up by their common base,
    // QAbstractButton.
    for (const char *button : {"pushButton_cancel", "toolButton_close"}) {
        // Opened in each round, because the button before has hidden the dialog.
        open('H');
        // Makes InA onto InD the pending copy, so a button that copied would change index 3.
        choose(box("comboBox_In_CopyTo"), QStringLiteral("InD"));
        PageFixture::click(namedChild<QAbstractButton>(dialog.get(), button));
        QVERIFY(dialog->isHidden());
        QCOMPARE(spy->count(), 0);
        // What fillRecord gives channel 3: 10 + 3 = 13, mute 127 for an odd channel, 100 * 3 + 7 =
        // 307, and so on to 3 / 8 = 0.375. A copy from InA would begin with 10.
        QCOMPARE(recordOf(3), QStringLiteral("13 127 307 33 43 1 3 53 23 403 16003 3 67 3 0.375"));
    }
}

void tst_ChCopyView::channelOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TypeNumCH>("channel");

    QTest::newRow("InA") << "InA" << in(0);
    QTest::newRow("InD") << "InD" << in(3);
    QTest::newRow("Out1") << "Out1" << out(1);
    QTest::newRow("Out8") << "Out8" << out(8);
    // Names outside the eight outputs and four inputs give side 0, number 0. That is also the
    // value for InA, so a caller cannot tell an unknown name from InA by the result.
    QTest::newRow("Out9") << "Out9" << TypeNumCH(0, 0);
    QTest::newRow("InE") << "InE" << TypeNumCH(0, 0);
    QTest::newRow("empty") << "" << TypeNumCH(0, 0);
}

void tst_ChCopyView::channelOfName()
{
    QFETCH(QString, name);
    QFETCH(TypeNumCH, channel);
    QCOMPARE(ChCopyView::channelOfName(name), channel);
}

void tst_ChCopyView::languageChange()
{
    // Opened before the language changes, so the texts have to follow while the dialog is showing.
    open('H');
    QString title, inputs, copy, cancel, source;
    // The texts are only collected here and compared afterwards: a failed QCOMPARE inside the
    // lambda would leave the lambda, not the test.
    QVERIFY(PageFixture::inLanguage(QStringLiteral(":/language/ch.qm"), [&] {
        title = namedChild<QLabel>(dialog.get(), "label_title")->text();
        inputs = namedChild<QGroupBox>(dialog.get(), "groupBox_In")->title();
        copy = namedChild<QToolButton>(dialog.get(), "toolButton_OutCopy")->text();
        cancel = namedChild<QPushButton>(dialog.get(), "pushButton_cancel")->text();
        source = box("comboBox_In_Copy")->currentText();
    }));

    QCOMPARE(title, QStringLiteral("通道复制"));
    QCOMPARE(inputs, QStringLiteral("输入"));
    QCOMPARE(copy, QStringLiteral("复制"));
    QCOMPARE(cancel, QStringLiteral("取消"));
    // The channel names are the device's, in every language.
    QCOMPARE(source, QStringLiteral("InA"));
    // Read after inLanguage has returned, so it also shows that the text goes back once the
    // catalogue is gone.
    QCOMPARE(namedChild<QGroupBox>(dialog.get(), "groupBox_Out")->title(), QStringLiteral("Out"));

    // The English catalogue spells the title right.
    QString englishTitle;
    QVERIFY(PageFixture::inLanguage(QStringLiteral(":/language/en.qm"), [&] {
        englishTitle = namedChild<QLabel>(dialog.get(), "label_title")->text();
    }));
    QCOMPARE(englishTitle, QStringLiteral("Channel Copy"));
}

// The dialog is a widget and needs a QApplication, which this macro creates.
QTEST_MAIN(tst_ChCopyView)
#include "tst_chcopyview.moc"
