/*
 * Checks the texts of the settings, store and preset dialogs against the Chinese and the English
 * catalogue. The three dialogs are built once and shared by all rows, so a row of languageSwitch
 * starts with whatever catalogue the row before it left installed. That test swaps the installed
 * translator and reads the captions back from the live widgets. cataloguesLoad and messages load a
 * catalogue into a local translator that is never installed, so they leave the dialogs alone.
 * Language 0 is Chinese and 1 is English throughout.
 */
#include "alldata.h"
#include "namedchild.h"
#include "pagefixture.h"
#include "settingview.h"
#include "startup.h"
#include "storeview.h"
#include "userpresetview.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTest>

#include <memory>

// The shell dialogs' texts in both catalogues: what a language switch sets
// again, and the messages they show.
class tst_ShellTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void cataloguesLoad_data();
    void cataloguesLoad();
    void languageSwitch_data();
    void languageSwitch();
    void messages_data();
    void messages();

private:
    // Installs the catalogue of a language and lets every window re-apply.
    void switchTo(int language);
    // Reads a caption from a label or a button. Any other widget yields a sentence with its object
    // name, which equals no expected caption, so the failed comparison says which widget was of
    // the wrong kind.
    static QString textOf(QWidget *w)
    {
        if (auto *label = qobject_cast<QLabel *>(w))
            return label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            return button->text();
        return QStringLiteral("no text on %1").arg(w->objectName());
    }

    // Declared first and so destroyed last, after the dialogs and the translator.
    QTemporaryDir workDir;
    std::unique_ptr<SettingView> settings;
    std::unique_ptr<StoreView> store;
    std::unique_ptr<UserPresetView> recall;
    // Empty until the first switch. The application does not take ownership of an installed
    // translator, so this member has to keep it alive while it is in use.
    std::unique_ptr<QTranslator> translator;
};

void tst_ShellTexts::initTestCase()
{
    QVERIFY(workDir.isValid());
    // The current directory and the start values are set before the first dialog is built, so the
    // constructors already run with them.
    QVERIFY(QDir::setCurrent(workDir.path()));
    AllData::resetToStartValues();
    settings = std::make_unique<SettingView>();
    store = std::make_unique<StoreView>();
    recall = std::make_unique<UserPresetView>();
    // A dialog's widgets exist only once its form is set up. Doing that here lets languageSwitch
    // find them although no dialog is ever shown.
    settings->ensureForm();
    store->ensureForm();
    recall->ensureForm();
}

void tst_ShellTexts::cleanupTestCase()
{
    // Still null when no row of languageSwitch ran, for example when only messages was chosen on
    // the command line.
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
}

void tst_ShellTexts::switchTo(int language)
{
    QVERIFY(PageFixture::switchCatalogue(translator, Startup::catalogue(language)));
}

void tst_ShellTexts::cataloguesLoad_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");
    QTest::newRow("chinese") << 0 << "zh_CN";
    QTest::newRow("english") << 1 << "en";
}

void tst_ShellTexts::cataloguesLoad()
{
    QFETCH(int, language);
    QFETCH(QString, name);
    QTranslator t;
    QVERIFY(t.load(Startup::catalogue(language)));
    // Compares the language recorded inside the catalogue, so two swapped files would fail here
    // although both of them load.
    QCOMPARE(t.language(), name);
}

void tst_ShellTexts::languageSwitch_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");

    // The tag joins both names, as in "StoreView label_name1", so a pair may appear only once if
    // rows are to be told apart. The buffer of qPrintable ends with the statement, which is enough
    // because QTest copies the tag.
    auto row = [](const char *dialog, const char *object, const char *chinese, const char *english) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(dialog), QLatin1String(object))))
            << QString::fromLatin1(dialog) << QString::fromLatin1(object) << QString::fromUtf8(chinese)
            << QString::fromUtf8(english);
    };
    row("SettingView", "label_title", "设置", "Setting");
    row("SettingView", "label_setting", "设置密码", "Password Setting");
    row("SettingView", "label_switch", "密码开启", "Password On");
    row("SettingView", "label_off", "关", "Off");
    row("SettingView", "label_on", "开", "On");
    row("SettingView", "label_password", "密码", "Password");
    row("SettingView", "label_password_3", "确认密码", "Confirm Password");
    // The same Chinese caption has two English ones: "Set" here and on toolButton_confirm,
    // "Setting" on the title and on pushButton_setting. The English of a row cannot be derived
    // from its Chinese.
    row("SettingView", "toolButton_set", "设置", "Set");
    row("SettingView", "label_change", "修改密码", "Password Change");
    row("SettingView", "label_old", "旧密码", "Old Password");
    row("SettingView", "label_new", "新密码", "New Password");
    row("SettingView", "label_confirm", "确认新密码", "Confirm New Password");
    row("SettingView", "toolButton_confirm", "设置", "Set");
    row("SettingView", "label_device", "设备ID：", "Device Id:");
    row("SettingView", "label_ip", "IP地址：", "Ip Address:");
    row("SettingView", "pushButton_setting", "设置", "Setting");
    row("SettingView", "pushButton_cancel", "取消", "Cancel");
    row("SettingView", "toolButton_system", "系统密码", "System Password");
    row("SettingView", "toolButton_network", "网络", "Network");
    row("StoreView", "label_title", "存储到设备", "Store To Device");
    row("StoreView", "label_name1", "预设名称：", "Preset Name:");
    row("StoreView", "label_name2", "预设名称：", "Preset Name:");
    row("StoreView", "pushButton_setting", "设置", "Setting");
    row("StoreView", "pushButton_cancel", "取消", "Cancel");
    row("UserPresetView", "label_title", "选择预设", "Select Preset");
    row("UserPresetView", "label", "预设名称：", "Preset Name:");
    row("UserPresetView", "pushButton_select", "选择", "Select");
}

void tst_ShellTexts::languageSwitch()
{
    QFETCH(QString, dialog);
    QFETCH(QString, object);
    QFETCH(QString, chinese);
    QFETCH(QString, english);

    QWidget *window = topLevel(dialog);
    QVERIFY(window);
    QWidget *target = namedChild<QWidget>(window, object.toLatin1().constData());
    // A side button's caption is the label laid into it.
    if (object.startsWith(QLatin1String("toolButton_")) && target->findChild<QLabel *>())
        target = target->findChild<QLabel *>();

    // The first switch gives a known start whatever the previous row left. The other two must then
    // each change the caption, once in either direction: label_off goes from "Off" to "关" and back
    // to "Off".
    switchTo(1);
    QCOMPARE(textOf(target), english);
    switchTo(0);
    QCOMPARE(textOf(target), chinese);
    switchTo(1);
    QCOMPARE(textOf(target), english);
    QCOMPARE(window->windowTitle(), QStringLiteral("Form"));
}

void tst_ShellTexts::messages_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");

    auto row = [](const char *source, const char *chinese, const char *english) {
        QTest::newRow(source) << QString::fromUtf8(source) << QString::fromUtf8(chinese) << QString::fromUtf8(english);
    };
    row("请输入密码!", "请输入密码!", "Please enter password!");
    row("密码错误!", "密码错误!", "Wrong password!");
    // The only row whose Chinese differs from its source: the key ends in an ASCII exclamation
    // mark, the translation in a full-width one. Making the two alike would break the lookup or
    // the comparison.
    row("请输入正确的密码!", "请输入正确的密码！", "Please enter the correct password!");
    row("请设置初始密码，并确认密码!", "请设置初始密码，并确认密码!", "Please set the initial password and confirm the password!");
    row("程序锁定!", "程序锁定!", "program lock!");
    row("请先解锁,在尝试修改密码!", "请先解锁,在尝试修改密码!", "Please unlock before trying to change the password!");
    row("请输入旧密码!", "请输入旧密码!", "Please enter old password!");
    row("请输入新密码!", "请输入新密码!", "Please enter a new password!");
    row("请再输入一次新密码!", "请再输入一次新密码!", "Please enter a new password again!");
    row("两次输入的新密码不一致!", "两次输入的新密码不一致!", "The new passwords entered twice do not match!");
    row("旧密码错误!", "旧密码错误!", "Old password error!");
    row("密码设置成功!", "密码设置成功!", "Password set successfully!");
    row("设置文件无法写入，密码设置未保存!", "设置文件无法写入，密码设置未保存!",
        "The settings file could not be written: the password setting was not saved!");
    row("请先选中模式！", "请先选中模式！", "Please select the mode first!");
    row("模式保存成功！", "模式保存成功！", "Pattern saved successfully!");
    row("设备未连接，预设未保存！", "设备未连接，预设未保存！", "No device is connected: the preset was not stored!");
}

void tst_ShellTexts::messages()
{
    QFETCH(QString, source);
    QFETCH(QString, chinese);
    QFETCH(QString, english);

    const QByteArray key = source.toUtf8();
    for (int language : {0, 1}) {
        QTranslator t;
        QVERIFY(t.load(Startup::catalogue(language)));
        // Asks the translator itself, under the context "QLabel". A missing entry gives a null
        // string here, where QCoreApplication::translate would fall back to the source, so a gap
        // in the Chinese catalogue shows even in rows whose Chinese equals the key.
        QCOMPARE(t.translate("QLabel", key.constData()), language == 0 ? chinese : english);
    }
}

QTEST_MAIN(tst_ShellTexts)
#include "tst_shelltexts.moc"
