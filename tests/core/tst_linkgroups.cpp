#include "alldata.h"

#include <QSignalSpy>
#include <QTest>

// Groups are written "1,3|5,7,9": each group in its list order, keyed by its
// first member. Operations are written "link 5 1; unlink 1 1".
namespace {

QList<QList<int>> parseGroups(const QString &text)
{
    QList<QList<int>> groups;
    for (const QString &g : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QList<int> members;
        for (const QString &m : g.split(QLatin1Char(',')))
            members.append(m.trimmed().toInt());
        groups.append(members);
    }
    return groups;
}

void setGroups(const QString &text)
{
    AllData::resetToStartValues();
    AllData::initDefaultData();
    for (const QList<int> &g : parseGroups(text)) {
        const int key = g.first();
        for (int m : g) {
            AllData::linkGroups[key].append(channelToTypeNum(m));
            AllData::channelTable[m].linkByte = quint8(key + 1);
        }
    }
}

QString describeState()
{
    QStringList groups;
    for (int key = 0; key < 32; ++key) {
        if (AllData::linkGroups[key].isEmpty())
            continue;
        QStringList members;
        for (const TypeNumCH &m : qAsConst(AllData::linkGroups[key]))
            members.append(QString::number(typeIndexToChannel(m)));
        groups.append(QStringLiteral("%1:%2").arg(key).arg(members.join(QLatin1Char(','))));
    }
    return groups.join(QLatin1Char('|'));
}

QString describeExpected(const QString &text)
{
    QStringList groups;
    auto parsed = parseGroups(text);
    std::sort(parsed.begin(), parsed.end(), [](const QList<int> &a, const QList<int> &b) { return a.first() < b.first(); });
    for (const QList<int> &g : qAsConst(parsed)) {
        QStringList members;
        for (int m : g)
            members.append(QString::number(m));
        groups.append(QStringLiteral("%1:%2").arg(g.first()).arg(members.join(QLatin1Char(','))));
    }
    return groups.join(QLatin1Char('|'));
}

void run(const QString &ops)
{
    for (const QString &op : ops.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = op.simplified().split(QLatin1Char(' '));
        QCOMPARE(parts.size(), 3);
        const int c = parts.at(1).toInt();
        const int k = parts.at(2).toInt();
        if (parts.at(0) == QLatin1String("link"))
            AllData::linkChannel(c, k);
        else
            AllData::unlinkChannel(c, k);
    }
}

} // namespace

class tst_LinkGroups : public QObject
{
    Q_OBJECT

private slots:
    void scenarios_data();
    void scenarios();
    void sortLinkGroup();
    void minValue();
    void badLinkBytesCountAsUnlinked_data();
    void badLinkBytesCountAsUnlinked();
    void brokenPreconditionsAreRefused();
    void membersKeepToTheirGroupAndSide_data();
    void membersKeepToTheirGroupAndSide();
    void linkButtons_data();
    void linkButtons();
    void listKeyedByAnotherChannelIsNotJoined_data();
    void listKeyedByAnotherChannelIsNotJoined();
};

void tst_LinkGroups::scenarios_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("ops");
    QTest::addColumn<QString>("after");

    QTest::newRow("join above the leader") << "1,3" << "link 5 1" << "1,3,5";
    QTest::newRow("join below the leader re-keys") << "1,3" << "link 0 1" << "0,1,3";
    QTest::newRow("leader leaves, rest re-keyed") << "1,3,5" << "unlink 1 1" << "3,5";
    QTest::newRow("unlink from a pair dissolves") << "1,3" << "unlink 3 1" << "";
    QTest::newRow("move dissolves the old pair") << "1,3|5,7" << "link 7 1" << "1,3,7";
    QTest::newRow("old group's leader moves") << "1,3|5,7,9" << "link 5 1" << "1,3,5|7,9";
    QTest::newRow("toggle takes a member out") << "1,3,5" << "link 3 1" << "1,5";
    QTest::newRow("toggle in a pair dissolves") << "1,3" << "link 3 1" << "";
    QTest::newRow("group of one, then a second") << "" << "link 4 4; link 6 4" << "4,6";
    QTest::newRow("new pair, lower key") << "" << "link 6 4" << "4,6";
    QTest::newRow("page linking to a lower free channel") << "" << "link 2 2; link 5 2" << "2,5";
    QTest::newRow("page linking a higher selected channel") << "" << "link 1 1; link 3 1" << "1,3";
    // The gain and delay pages call link(T, T) when T already leads a group:
    // the toggle rule takes the leader out.
    QTest::newRow("leader linked to itself, pair") << "4,6" << "link 4 4" << "";
    QTest::newRow("leader linked to itself, trio") << "4,6,9" << "link 4 4" << "6,9";
    // Each link sorts the group first, then appends the newcomer.
    QTest::newRow("append after sorting") << "0,3" << "link 2 0; link 1 0" << "0,2,3,1";
    QTest::newRow("unlink a middle member") << "0,3,2,1" << "unlink 3 0" << "0,1,2";
    QTest::newRow("outputs link like inputs") << "4,11" << "link 7 4; unlink 4 4" << "7,11";
    QTest::newRow("join from a trio below") << "6,8|1,2,3" << "link 1 6" << "1,6,8|2,3";
}

// The link buttons of the gain, delay and EQ pages: channel's button for
// target pressed on (join) or off.
void tst_LinkGroups::linkButtons_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("join");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("after");

    QTest::newRow("new pair led by the lower") << "" << 5 << 4 << true << true << "4,5";
    QTest::newRow("new pair, shown channel lower") << "" << 4 << 6 << true << true << "4,6";
    QTest::newRow("join the shown channel's group") << "0,1" << 1 << 3 << true << true << "0,1,3";
    QTest::newRow("leave it") << "0,1,3" << 0 << 3 << false << true << "0,1";
    QTest::newRow("leaving a pair dissolves it") << "4,6" << 6 << 4 << false << true << "";
    QTest::newRow("nothing to leave") << "" << 2 << 3 << false << false << "";
    // A stale link byte counts as no group.
    QTest::newRow("no channel record") << "" << 12 << 3 << true << false << "";
}

void tst_LinkGroups::linkButtons()
{
    QFETCH(QString, before);
    QFETCH(int, channel);
    QFETCH(int, target);
    QFETCH(bool, join);
    QFETCH(bool, changed);
    QFETCH(QString, after);

    setGroups(before);
    QCOMPARE(AllData::linkButtonPressed(channel, target, join), changed);
    QCOMPARE(describeState(), describeExpected(after));
}

void tst_LinkGroups::listKeyedByAnotherChannelIsNotJoined_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("target");

    QTest::newRow("B pressed on A") << 0 << 1;
    QTest::newRow("A pressed on B") << 1 << 0;
}

// The device keyed a list of outputs 1 and 2 under input A's number: a new
// pair of inputs A and B must not join those outputs.
void tst_LinkGroups::listKeyedByAnotherChannelIsNotJoined()
{
    QFETCH(int, channel);
    QFETCH(int, target);
    setGroups(QString());
    AllData::linkGroups[0] = {channelToTypeNum(4), channelToTypeNum(5)};
    AllData::channelTable[4].linkByte = 1;
    AllData::channelTable[5].linkByte = 1;

    QVERIFY(!AllData::linkButtonPressed(channel, target, true));
    QCOMPARE(describeState(), QStringLiteral("0:4,5"));
    QCOMPARE(AllData::linkGroupKey(0), -1);
    QCOMPARE(AllData::linkGroupKey(1), -1);
    QCOMPARE(AllData::linkGroupMembers(4), (QList<int>{4, 5}));
}

void tst_LinkGroups::scenarios()
{
    QFETCH(QString, before);
    QFETCH(QString, ops);
    QFETCH(QString, after);

    setGroups(before);
    run(ops);

    QCOMPARE(describeState(), describeExpected(after));
    // Every link byte agrees with the lists.
    QVector<int> expectedByte(Channel::Count, 0);
    for (const QList<int> &g : parseGroups(after))
        for (int m : g)
            expectedByte[m] = g.first() + 1;
    for (int ch = 0; ch < Channel::Count; ++ch)
        QCOMPARE(int(AllData::channelTable[ch].linkByte), expectedByte.at(ch));
}

void tst_LinkGroups::sortLinkGroup()
{
    QList<TypeNumCH> group = { TypeNumCH(1, 3), TypeNumCH(0, 2), TypeNumCH(1, 0), TypeNumCH(0, 0) };
    AllData::sortLinkGroup(group);
    const QList<TypeNumCH> sorted = { TypeNumCH(0, 0), TypeNumCH(0, 2), TypeNumCH(1, 0), TypeNumCH(1, 3) };
    QCOMPARE(group, sorted);
}

void tst_LinkGroups::minValue()
{
    QCOMPARE(AllData::minValue(3, 3), 3);
    QCOMPARE(AllData::minValue(5, 2), 2);
    QCOMPARE(AllData::minValue(2, 5), 2);
}

void tst_LinkGroups::badLinkBytesCountAsUnlinked_data()
{
    QTest::addColumn<int>("linkByte");
    QTest::newRow("above 32") << 200;
    QTest::newRow("33") << 33;
    QTest::newRow("list without the channel") << 8; // key 7 holds [7, 9], not 2
}

void tst_LinkGroups::badLinkBytesCountAsUnlinked()
{
    QFETCH(int, linkByte);
    setGroups("7,9");
    AllData::channelTable[2].linkByte = quint8(linkByte);

    QCOMPARE(AllData::linkGroupKey(2), -1);
    QVERIFY(AllData::linkGroupMembers(2).isEmpty());

    // Joining another group leaves [7, 9] alone.
    QVERIFY(AllData::linkChannel(2, 0));
    QCOMPARE(describeState(), describeExpected("0,2|7,9"));
    QCOMPARE(int(AllData::channelTable[2].linkByte), 1);

    // Unlinking with the bad byte's key changes no group.
    setGroups("7,9");
    AllData::channelTable[2].linkByte = quint8(linkByte);
    QVERIFY(!AllData::unlinkChannel(2, qMin(linkByte - 1, 31)));
    QCOMPARE(describeState(), describeExpected("7,9"));
    QCOMPARE(int(AllData::channelTable[2].linkByte), 0);
}

void tst_LinkGroups::membersKeepToTheirGroupAndSide_data()
{
    QTest::addColumn<QList<QList<int>>>("lists");   // key, then members
    QTest::addColumn<QList<int>>("bytes");          // link byte of channels 0..5
    QTest::addColumn<int>("channel");
    QTest::addColumn<QList<int>>("members");

    // As the device may send them: B listed under key 0 with A, then under
    // key 2 with C; its link byte names key 2.
    const QList<QList<int>> twice{{0, 0, 1}, {2, 1, 2}};
    const QList<int> twiceBytes{1, 3, 3, 0, 0, 0};
    QTest::newRow("A: B belongs to the other group") << twice << twiceBytes << 0 << QList<int>{0};
    QTest::newRow("C: B is with it") << twice << twiceBytes << 2 << QList<int>{1, 2};
    // Inputs A and B with output 1 under one key.
    const QList<QList<int>> mixed{{0, 0, 1, 4}};
    const QList<int> mixedBytes{1, 1, 0, 0, 1, 0};
    QTest::newRow("A: the output is left out") << mixed << mixedBytes << 0 << QList<int>{0, 1};
    QTest::newRow("output 1: the inputs are left out") << mixed << mixedBytes << 4 << QList<int>{4};
}

// A linked change reaches the records of the members and sends the module of
// the edited channel's side only: a member of the other side or of another
// group would show a value the device never got.
void tst_LinkGroups::membersKeepToTheirGroupAndSide()
{
    QFETCH(QList<QList<int>>, lists);
    QFETCH(QList<int>, bytes);
    QFETCH(int, channel);
    QFETCH(QList<int>, members);

    for (auto &list : AllData::linkGroups)
        list.clear();
    for (const QList<int> &list : lists) {
        for (int m : list.mid(1))
            AllData::linkGroups[list.first()].append(channelToTypeNum(m));
    }
    for (int ch = 0; ch < bytes.size(); ++ch)
        AllData::channelTable[ch].linkByte = quint8(bytes.at(ch));

    QCOMPARE(AllData::linkGroupMembers(channel), members);
    QCOMPARE(AllData::membersOrSelf(channel), members);
}

void tst_LinkGroups::brokenPreconditionsAreRefused()
{
    setGroups("1,3");
    QVERIFY(!AllData::linkChannel(12, 1));           // no record for the device-wide target
    QVERIFY(!AllData::linkChannel(-1, 1));
    QVERIFY(!AllData::linkChannel(5, 32));
    QVERIFY(!AllData::linkChannel(2, 5));            // new group keyed above its member
    QVERIFY(!AllData::linkChannel(5, 3));            // new group keyed by a channel already linked
    QVERIFY(!AllData::unlinkChannel(5, 1));          // not in that group
    QCOMPARE(describeState(), describeExpected("1,3"));
}

QTEST_GUILESS_MAIN(tst_LinkGroups)
#include "tst_linkgroups.moc"
