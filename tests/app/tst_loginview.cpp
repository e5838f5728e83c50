/*
 * Drives the login window through its widgets and checks how it treats the stored password entry.
 * Each test starts in a fresh working directory with reset start values; build writes the entry
 * first and then creates the window, which reads it while being constructed. The window's signals
 * and its message boxes go into one event list, so a test can compare their order as well as their
 * content. The settings file is then read back to see what the window left there.
 */
#include "alldata.h"
#include "boxlog.h"
#include "loginview.h"
#include "messageboxes.h"
#include "namedchild.h"
#include "passwordentry.h"
#include "startup.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTest>

#include <memory>

namespace {
const QString kPassword = QStringLiteral("Ab3x9");
}

// The login window: what it accepts, what it writes back, what it says.
class tst_LoginView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void window();
    void captionsFollowTheStartLanguageOnly_data();
    void captionsFollowTheStartLanguageOnly();
    void login_data();
    void login();
    void verifierKeepsItsSaltAtALogin();
    void fieldTakesFiveLettersOrDigits();

private:
    void build(const QString &stored);
    // Reads the entry from the file, so a test sees what was really written and not what the
    // window holds in memory.
    static QString entry()
    {
        QString value;
        AllData::readIni(AllData::iniFile, PasswordEntry::Key, value);
        return value;
    }
    static void store(const QString &value)
    {
        // The QSettings object writes its changes out when it is destroyed at the end of this
        // function, so the file is complete before build creates the window.
        QSettings ini(AllData::iniFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("config/PASSWORD"), value);
    }
    QLineEdit *field() const { return namedChild<QLineEdit>(view.get(), "lineEdit_password"); }

    std::unique_ptr<QTemporaryDir> workDir;
    std::unique_ptr<LoginView> view;
    // Filled by the box handler set in init and by the signal handlers set in build, in the order
    // things happen.
    QStringList events;
};

void tst_LoginView::initTestCase()
{
    // Applies to verifiers made from here on, so it has to run before a window turns a plain entry
    // into one.
    PasswordEntry::setNewVerifierIterations(50);
}

void tst_LoginView::init()
{
    workDir = std::make_unique<QTemporaryDir>();
    QVERIFY(workDir->isValid());
    // A directory per test keeps an entry stored by one row from reaching the next, which matters
    // for the row with no password set.
    QVERIFY(QDir::setCurrent(workDir->path()));
    QVERIFY(QDir().mkpath(QStringLiteral("translations")));
    AllData::resetToStartValues();
    events.clear();
    // The window is asked for through a function because none exists yet; build creates it later.
    logBoxes(events, [this] { return view.get(); }, QStringLiteral("Veltrane-2.2"));
}

void tst_LoginView::cleanup()
{
    // The handler goes first, as it captures this object and hands out the window. The window then
    // goes before the directory its settings lie in.
    MessageBoxes::setHandler({});
    view.reset();
    workDir.reset();
}

void tst_LoginView::build(const QString &stored)
{
    // An empty text writes no entry at all, which is how a test stands for no password being set.
    if (!stored.isEmpty())
        store(stored);
    view = std::make_unique<LoginView>();
    // Connected after construction, so a signal sent by the constructor would not be logged. The
    // bool is formatted as a number: true gives "sigKeyState 1", the text login_data expects.
    connect(view.get(), &LoginView::sigKeyState, this,
            [this](bool unlocked) { events << QStringLiteral("sigKeyState %1").arg(unlocked); });
    connect(view.get(), &LoginView::sigShowMainWindow, this, [this] { events << QStringLiteral("sigShowMainWindow"); });
    view->resize(350, 350);
    view->show();
}

void tst_LoginView::window()
{
    build(QString());
    QVERIFY(view->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(view->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(view->windowTitle(), QStringLiteral("Veltrane-2.2"));
    QCOMPARE(field()->echoMode(), QLineEdit::Password);
    // Closing it, with nothing else open, ends the program.
    QTest::mouseClick(namedChild<QAbstractButton>(view.get(), "toolButton_close"), Qt::LeftButton);
    QVERIFY(!view->isVisible());
}

void tst_LoginView::captionsFollowTheStartLanguageOnly_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("button");

    QTest::newRow("chinese") << 0 << "登录界面" << "登录";
    QTest::newRow("english") << 1 << "Login In" << "Login";
}

void tst_LoginView::captionsFollowTheStartLanguageOnly()
{
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, button);

    // Has to come before build, since the captions are settled when the window is made.
    AllData::language = language;
    build(QString());
    auto check = [&] {
        QCOMPARE(namedChild<QLabel>(view.get(), "label_title")->text(), title);
        QCOMPARE(namedChild<QPushButton>(view.get(), "pushButton_Login")->text(), button);
    };
    check();
    // A language switch later leaves them as they are.
    for (int other : {0, 1}) {
        QTranslator translator;
        QVERIFY(translator.load(Startup::catalogue(other)));
        QCoreApplication::installTranslator(&translator);
        // Installing a translator only posts the language change to the windows. Without this call
        // the check would run before the window heard of it and pass for nothing.
        QCoreApplication::processEvents();
        check();
        QCoreApplication::removeTranslator(&translator);
    }
}

void tst_LoginView::login_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("expected");

    const QStringList accepted{"sigKeyState 1", "sigShowMainWindow"};
    // An entry is the password part, a dash and the lock flag. The password part is still plain
    // text here; the window replaces it with a verifier when it is built.
    const QString plain = kPassword + "-0";
    // Zero means no key: login() then clicks the button instead.
    const int button = 0;
    QTest::newRow("right password") << plain << kPassword << button << accepted;
    QTest::newRow("Return logs in") << plain << kPassword << int(Qt::Key_Return) << accepted;
    QTest::newRow("Enter logs in") << plain << kPassword << int(Qt::Key_Enter) << accepted;
    QTest::newRow("other case") << plain << "ab3x9" << button << QStringList{"warning 密码错误!"};
    QTest::newRow("wrong password") << plain << "Zz111" << button << QStringList{"warning 密码错误!"};
    QTest::newRow("empty field") << plain << "" << button << QStringList{"warning 请输入密码!"};
    QTest::newRow("empty field, Return") << plain << "" << int(Qt::Key_Return) << QStringList{"warning 请输入密码!"};
    // With no entry stored, the login is refused like a wrong password rather than let through.
    QTest::newRow("no password set") << "" << kPassword << button << QStringList{"warning 密码错误!"};
}

void tst_LoginView::login()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QStringList, expected);

    build(stored);
    // Read at construction: the file holds a verifier from then on.
    const QString before = entry();
    QCOMPARE(PasswordEntry::isVerifier(PasswordEntry::passwordPart(before)), !stored.isEmpty());

    field()->setText(typed);
    if (key)
        QTest::keyClick(field(), Qt::Key(key));
    else
        QTest::mouseClick(namedChild<QPushButton>(view.get(), "pushButton_Login"), Qt::LeftButton);

    // The whole list must match: a refused login may send neither signal, and an accepted one may
    // bring up no box.
    QCOMPARE(events, expected);
    QVERIFY(field()->text().isEmpty());
    const bool accepted = expected.contains(QStringLiteral("sigShowMainWindow"));
    QCOMPARE(view->isVisible(), !accepted);
    // The lock stays on; the password is kept as a verifier only.
    if (!stored.isEmpty()) {
        QCOMPARE(PasswordEntry::lockFlag(entry()), QStringLiteral("0"));
        QVERIFY(PasswordEntry::matches(kPassword, PasswordEntry::passwordPart(entry())));
    }
    // In the row without an entry the file may not exist, so a failed open is passed over. The
    // search covers the raw bytes of the whole file, not just the entry.
    QFile file(AllData::iniFile);
    if (file.open(QIODevice::ReadOnly))
        QVERIFY(!file.readAll().contains(kPassword.toUtf8()));
}

void tst_LoginView::verifierKeepsItsSaltAtALogin()
{
    const QString verifier = PasswordEntry::makeVerifier(kPassword);
    // A verifier made anew would get another salt and differ as text, so equality below shows that
    // the stored one was kept. Only the flag changes, from 7 to 0.
    build(verifier + QStringLiteral("-7"));
    field()->setText(kPassword);
    QTest::keyClick(field(), Qt::Key_Return);
    QCOMPARE(entry(), verifier + QStringLiteral("-0"));
}

void tst_LoginView::fieldTakesFiveLettersOrDigits()
{
    build(QString());
    field()->setFocus();
    // The "!", the "-" and the space are refused as they are typed, and the "Q" would be a sixth
    // character. Keys are sent because setText would bypass a validator.
    QTest::keyClicks(field(), QStringLiteral("A!b-3 x9Q"));
    QCOMPARE(field()->text(), QStringLiteral("Ab3x9"));
}

QTEST_MAIN(tst_LoginView)
#include "tst_loginview.moc"
