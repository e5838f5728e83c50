/*
 * Runs PasswordEntry first on plain strings and then through the settings file. An entry is a
 * password part, a dash and a lock flag; the password part is the password itself or a verifier of
 * the form $pbkdf2$count$salt$digest. Before each test function and data row init makes a new
 * temporary directory current and lowers the iteration count; cleanup removes the directory and
 * restores the count. That count is shared by the process, so a test that needs the default sets
 * it again itself.
 */
#include "alldata.h"
#include "passwordentry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The lock's settings entry: its two parts, the verifier, matching, and the
// rewrite of an entry still holding the password itself.
class tst_PasswordEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void constantTimeEquals_data();
    void constantTimeEquals();
    void knownDigests_data();
    void knownDigests();
    void newVerifierFormat();
    void parts_data();
    void parts();
    void matching_data();
    void matching();
    void upgrade_data();
    void upgrade();
    void readRewritesAPlainEntryAtOnce();
    void readLeavesAVerifierAlone();
    void writeKeepsAVerifier_data();
    void writeKeepsAVerifier();

private:
    // Reads the raw text and not the parsed keys, so a password left anywhere in the file is
    // found. A file that cannot be opened gives an empty string, which holds no password either,
    // so the callers first read the entry with readIni.
    static QString fileText()
    {
        QFile f(AllData::iniFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Writes the entry without going through PasswordEntry, so a test can start from a plain
    // password. The local QSettings writes its changes to disk when it is destroyed, which makes
    // them visible to the next read.
    static void store(const QString &entry)
    {
        QSettings ini(AllData::iniFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("config/PASSWORD"), entry);
    }

    std::unique_ptr<QTemporaryDir> workDir;
};

namespace {
// A fixed salt of 16 bytes, 32 hex digits in the verifier, makes the digest depend on password and
// count alone.
const QByteArray kSalt = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
constexpr int kFast = 50;
}

void tst_PasswordEntry::initTestCase()
{
    // This slot runs before the first init, so the count is still the one the program starts with.
    QCOMPARE(PasswordEntry::newVerifierIterations(), PasswordEntry::DefaultIterations);
    QCOMPARE(PasswordEntry::DefaultIterations, 100000);
}

void tst_PasswordEntry::init()
{
    PasswordEntry::setNewVerifierIterations(kFast);
    workDir = std::make_unique<QTemporaryDir>();
    QVERIFY(workDir->isValid());
    QVERIFY(QDir::setCurrent(workDir->path()));
    QVERIFY(QDir().mkpath(QStringLiteral("translations")));
}

void tst_PasswordEntry::cleanup()
{
    PasswordEntry::setNewVerifierIterations(PasswordEntry::DefaultIterations);
    workDir.reset();
}

void tst_PasswordEntry::constantTimeEquals_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");

    const QByteArray digest = QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    QByteArray firstDiffers = digest;
    // Flips the lowest bit of the first byte, 0x55 to 0x54; below, the top bit of the last byte
    // goes from 0xbc to 0x3c. A comparison that skips either end would call one of these pairs
    // equal.
    firstDiffers[0] = char(firstDiffers.at(0) ^ 0x01);
    QByteArray lastDiffers = digest;
    lastDiffers[31] = char(lastDiffers.at(31) ^ 0x80);

    QTest::newRow("same digest") << digest << digest << true;
    QTest::newRow("first byte differs") << digest << firstDiffers << false;
    QTest::newRow("last bit differs") << digest << lastDiffers << false;
    QTest::newRow("prefix") << digest << digest.left(31) << false;
    // A comparison that fills the shorter side with zeros would find these equal, so the length
    // has to count too. The row with two zero bytes checks the same against an empty array.
    QTest::newRow("longer") << digest << digest + '\0' << false;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    QTest::newRow("one empty") << QByteArray() << digest << false;
    QTest::newRow("zero bytes against nothing") << QByteArray(2, '\0') << QByteArray() << false;
}

void tst_PasswordEntry::constantTimeEquals()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    QCOMPARE(PasswordEntry::constantTimeEquals(a, b), equal);
    QCOMPARE(PasswordEntry::constantTimeEquals(b, a), equal);
}

void tst_PasswordEntry::knownDigests_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QString>("digest");

    // PBKDF2-HMAC-SHA-256 vectors of RFC 7914, first 32 bytes.
    QTest::newRow("passwd / salt / 1") << "passwd" << QByteArray("salt") << 1
                                      << "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc";
    QTest::newRow("Password / NaCl / 80000") << "Password" << QByteArray("NaCl") << 80000
                                            << "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56";
}

void tst_PasswordEntry::knownDigests()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QString, digest);

    const QString verifier = PasswordEntry::makeVerifier(password, salt, iterations);
    // The salt goes in as bytes and comes out as hex: the first row gives $pbkdf2$1$73616c74$
    // followed by the digest.
    QCOMPARE(verifier, QStringLiteral("$pbkdf2$%1$%2$%3").arg(iterations).arg(QString::fromLatin1(salt.toHex()), digest));
}

void tst_PasswordEntry::newVerifierFormat()
{
    // init has set kFast, so the default count is put back for the text the pattern expects with
    // 100000.
    PasswordEntry::setNewVerifierIterations(PasswordEntry::DefaultIterations);
    const QString first = PasswordEntry::makeVerifier(QStringLiteral("abc12"));
    const QRegularExpression form(QStringLiteral("^\\$pbkdf2\\$100000\\$[0-9a-f]{32}\\$[0-9a-f]{64}$"));
    QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
    // The entry is split at its first dash, so a dash in the verifier would cut it short and spill
    // the rest into the flag.
    QVERIFY(!first.contains(QLatin1Char('-')));
    QVERIFY(PasswordEntry::matches(QStringLiteral("abc12"), first));

    // A fresh salt every time: the same password never gives the same text.
    PasswordEntry::setNewVerifierIterations(kFast);
    const QString second = PasswordEntry::makeVerifier(QStringLiteral("abc12"));
    const QString third = PasswordEntry::makeVerifier(QStringLiteral("abc12"));
    // The text begins with $, so field 0 is empty, 1 is pbkdf2, 2 the count, 3 the salt and 4 the
    // digest.
    QVERIFY(second.section(QLatin1Char('$'), 3, 3) != third.section(QLatin1Char('$'), 3, 3));
}

void tst_PasswordEntry::parts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("separator");

    QTest::newRow("lock on") << "abc12-0" << "abc12" << "0" << true;
    QTest::newRow("lock off") << "abc12-1" << "abc12" << "1" << true;
    // The flag is empty both without a dash and with nothing after it; hasSeparator alone tells
    // this row from the next.
    QTest::newRow("no separator") << "abc12" << "abc12" << "" << false;
    QTest::newRow("empty flag") << "abc12-" << "abc12" << "" << true;
    QTest::newRow("no password") << "-0" << "" << "0" << true;
    // The flag ends at the second dash, so the x belongs to neither part.
    QTest::newRow("more parts") << "abc12-1-x" << "abc12" << "1" << true;
    QTest::newRow("verifier") << "$pbkdf2$5$00$11-0" << "$pbkdf2$5$00$11" << "0" << true;
    QTest::newRow("empty") << "" << "" << "" << false;
}

void tst_PasswordEntry::parts()
{
    QFETCH(QString, entry);
    QFETCH(QString, password);
    QFETCH(QString, flag);
    QFETCH(bool, separator);
    QCOMPARE(PasswordEntry::passwordPart(entry), password);
    QCOMPARE(PasswordEntry::lockFlag(entry), flag);
    QCOMPARE(PasswordEntry::hasSeparator(entry), separator);
}

void tst_PasswordEntry::matching_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("match");
    QTest::addColumn<bool>("readable");   // some password could match it

    // The count is given here because the data function runs before init sets kFast. Several rows
    // below reuse this salt and digest and spoil a single field, so the refusal can be put down to
    // that field.
    const QString verifier = PasswordEntry::makeVerifier(QStringLiteral("Ab3x9"), kSalt, 7);
    const QString digest = verifier.section(QLatin1Char('$'), 4, 4);
    const QString salt = QString::fromLatin1(kSalt.toHex());

    QTest::newRow("verifier, right password") << "Ab3x9" << verifier << true << true;
    QTest::newRow("verifier, other case") << "ab3x9" << verifier << false << true;
    QTest::newRow("verifier, one character more") << "Ab3x90" << verifier << false << true;
    QTest::newRow("verifier, empty typed") << "" << verifier << false << true;
    QTest::newRow("plain, right password") << "Ab3x9" << "Ab3x9" << true << true;
    QTest::newRow("plain, other case") << "AB3X9" << "Ab3x9" << false << true;
    QTest::newRow("plain, prefix") << "Ab3x" << "Ab3x9" << false << true;
    // An empty entry matches nothing, not even an empty typed text, so a missing password does not
    // count as an empty one.
    QTest::newRow("nothing stored") << "" << "" << false << false;
    QTest::newRow("nothing stored, typed") << "Ab3x9" << "" << false << false;
    // The console writes 100,000; a larger count would freeze the login
    // (10,000,000 took 20 s a try) and cannot be read.
    QTest::newRow("count the console writes")
        << "Ab3x9" << PasswordEntry::makeVerifier(QStringLiteral("Ab3x9"), kSalt, 100000) << true << true;
    // The verifier belongs to the typed password, yet it is refused for its count alone: 100000 is
    // the last one accepted.
    QTest::newRow("count one above")
        << "Ab3x9" << PasswordEntry::makeVerifier(QStringLiteral("Ab3x9"), kSalt, 100001) << false << false;
    QTest::newRow("count of ten million")
        << "Ab3x9" << QStringLiteral("$pbkdf2$10000000$%1$%2").arg(salt, digest) << false << false;
    QTest::newRow("count zero") << "Ab3x9" << QStringLiteral("$pbkdf2$0$%1$%2").arg(salt, digest) << false << false;
    QTest::newRow("count too large") << "Ab3x9" << QStringLiteral("$pbkdf2$99999999$%1$%2").arg(salt, digest)
                                     << false << false;
    // +7 has the value 7 and the digest fits that count, so it is the sign that makes the entry
    // unreadable.
    QTest::newRow("count with a sign") << "Ab3x9" << QStringLiteral("$pbkdf2$+7$%1$%2").arg(salt, digest) << false
                                       << false;
    QTest::newRow("salt in capitals") << "Ab3x9" << QStringLiteral("$pbkdf2$7$%1$%2").arg(salt.toUpper(), digest)
                                      << false << false;
    QTest::newRow("short digest") << "Ab3x9" << QStringLiteral("$pbkdf2$7$%1$%2").arg(salt, digest.left(62)) << false
                                  << false;
    QTest::newRow("extra field") << "Ab3x9" << verifier + QStringLiteral("$00") << false << false;
    // Text that starts like a verifier but is incomplete is not taken for a plain password, or
    // canMatch would be true here.
    QTest::newRow("marker only") << "Ab3x9" << "$pbkdf2$" << false << false;
}

void tst_PasswordEntry::matching()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, match);
    QFETCH(bool, readable);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(PasswordEntry::matches(typed, stored), match);
    // No check stalls the login: the slowest is the console's own count.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    // matches gives false both for a wrong password and for an unreadable entry; canMatch
    // separates the two.
    QCOMPARE(PasswordEntry::canMatch(stored), readable);
}

void tst_PasswordEntry::upgrade_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("rest");

    // The rest is all from the first dash on, and it has to come through the upgrade unchanged.
    QTest::newRow("lock on") << "Ab3x9-0" << "Ab3x9" << "-0";
    QTest::newRow("lock off") << "Ab3x9-1" << "Ab3x9" << "-1";
    QTest::newRow("empty flag") << "Ab3x9-" << "Ab3x9" << "-";
    QTest::newRow("no separator") << "Ab3x9" << "Ab3x9" << "";
    QTest::newRow("more parts") << "Ab3x9-0-x" << "Ab3x9" << "-0-x";
}

void tst_PasswordEntry::upgrade()
{
    QFETCH(QString, entry);
    QFETCH(QString, password);
    QFETCH(QString, rest);

    const QString safe = PasswordEntry::upgraded(entry);
    const QString part = PasswordEntry::passwordPart(safe);
    QVERIFY(PasswordEntry::isVerifier(part));
    QVERIFY(PasswordEntry::matches(password, part));
    // Ab3x9 holds a capital A and an x, which occur neither in the $pbkdf2$ prefix nor in
    // lower-case hex digits, so the new salt and digest cannot contain it by chance.
    QVERIFY(!safe.contains(password));
    QCOMPARE(safe.mid(part.size()), rest);
    // Nothing more to do once it holds a verifier, or no password at all.
    QCOMPARE(PasswordEntry::upgraded(safe), safe);
    QCOMPARE(PasswordEntry::upgraded(rest), rest);
}

void tst_PasswordEntry::readRewritesAPlainEntryAtOnce()
{
    store(QStringLiteral("Qz7k2-0"));
    const QString entry = PasswordEntry::read();
    QVERIFY(PasswordEntry::isVerifier(PasswordEntry::passwordPart(entry)));
    QCOMPARE(PasswordEntry::lockFlag(entry), QStringLiteral("0"));
    QVERIFY(PasswordEntry::matches(QStringLiteral("Qz7k2"), PasswordEntry::passwordPart(entry)));

    // The file holds the verifier now, and the password nowhere.
    QString stored;
    QVERIFY(AllData::readIni(AllData::iniFile, PasswordEntry::Key, stored));
    // Equal text means the same salt and digest: the file holds the very entry that read returned,
    // not one derived a second time.
    QCOMPARE(stored, entry);
    QVERIFY(!fileText().contains(QStringLiteral("Qz7k2")));
}

void tst_PasswordEntry::readLeavesAVerifierAlone()
{
    QVERIFY(PasswordEntry::read().isEmpty());
    // Count 3 differs from kFast, so a verifier derived anew would show in its count as well as in
    // its salt.
    const QString entry = PasswordEntry::makeVerifier(QStringLiteral("Qz7k2"), kSalt, 3) + QStringLiteral("-1");
    store(entry);
    QCOMPARE(PasswordEntry::read(), entry);
    QCOMPARE(PasswordEntry::read(), entry);
}

void tst_PasswordEntry::writeKeepsAVerifier_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("plain") << QStringLiteral("Qz7k2");
    // Typed text that looks like a stored verifier is still a password.
    QTest::newRow("verifier prefix") << QStringLiteral("$pbkdf2$100000$abc$def");
    // If writeNew saved this text as it stands, "other" would become the password and the typed
    // text would not match.
    QTest::newRow("a whole verifier") << PasswordEntry::makeVerifier(QStringLiteral("other"), kSalt, 3);
}

void tst_PasswordEntry::writeKeepsAVerifier()
{
    QFETCH(QString, typed);
    QString written;
    QVERIFY(PasswordEntry::writeNew(typed, PasswordEntry::LockOn, &written));
    QString first;
    QVERIFY(AllData::readIni(AllData::iniFile, PasswordEntry::Key, first));
    // The third argument receives the verifier without dash and flag; LockOn is stored as 0 and
    // LockOff as 1.
    QCOMPARE(first, written + QStringLiteral("-0"));
    QVERIFY(!fileText().contains(typed));
    QCOMPARE(PasswordEntry::lockFlag(first), QStringLiteral("0"));
    const QString verifier = PasswordEntry::passwordPart(first);
    QVERIFY(PasswordEntry::matches(typed, verifier));

    // Written back with another flag, salt and digest stay.
    QVERIFY(PasswordEntry::writeStored(verifier, PasswordEntry::LockOff));
    QString second;
    QVERIFY(AllData::readIni(AllData::iniFile, PasswordEntry::Key, second));
    // writeStored takes the verifier as it is, so the flag can change without the password being
    // known. Hashing it again would leave a verifier that the typed text no longer matches.
    QCOMPARE(second, verifier + QStringLiteral("-1"));
    QVERIFY(PasswordEntry::matches(typed, PasswordEntry::passwordPart(PasswordEntry::read())));

    QVERIFY(PasswordEntry::clear());
    QVERIFY(PasswordEntry::read().isEmpty());
}

QTEST_GUILESS_MAIN(tst_PasswordEntry)
#include "tst_passwordentry.moc"
