/*
 * Builds each dialog twice, one with its form set up at once and one whose form waits for the
 * first show, takes both through the same steps and requires them to end up alike. Both are
 * refreshed from the same records while hidden; then the records and the language change before
 * either is shown. A text dump of the named children, the size and a pixel image are compared. The
 * order carries the test: refresh, change the records, switch the language, show.
 */
#include "alldata.h"
#include "chcopyview.h"
#include "linkview.h"
#include "pagefixture.h"
#include "settingview.h"
#include "signalgenview.h"
#include "startup.h"
#include "storeview.h"
#include "userpresetview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTest>

#include <memory>

// The dialogs the main window keeps hidden set their forms up at the first
// show. Such a form must look as one set up at once: the texts of a language
// switched before, the device variant, and the state of a refresh made while
// the dialog was hidden, not the records as they are by the time it shows.
class tst_DialogForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void lateFormLooksTheSame_data();
    void lateFormLooksTheSame();

private:
    static std::unique_ptr<FramelessDialog> make(const QString &name);
    // Per named child: its class, whether it shows, and what it says.
    static QStringList looks(const QWidget *dialog);
    void switchTo(int language);

    QTemporaryDir workDir;
    // Filled through switchTo and emptied by cleanup, so no row starts with the catalogue of the
    // row before.
    std::unique_ptr<QTranslator> translator;
};

void tst_DialogForms::initTestCase()
{
    registerSharedTypes();
    QVERIFY(workDir.isValid());
    QVERIFY(QDir::setCurrent(workDir.path()));
}

void tst_DialogForms::cleanup()
{
    // Still null when a row stops before its first switch. The application lets go of the
    // translator before it is deleted.
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
    translator.reset();
}

void tst_DialogForms::switchTo(int language)
{
    QVERIFY(PageFixture::switchCatalogue(translator, Startup::catalogue(language)));
}

std::unique_ptr<FramelessDialog> tst_DialogForms::make(const QString &name)
{
    if (name == QLatin1String("link"))
        return std::make_unique<LinkView>();
    if (name == QLatin1String("copy"))
        return std::make_unique<ChCopyView>();
    if (name == QLatin1String("signal"))
        return std::make_unique<SignalGenView>();
    if (name == QLatin1String("setting"))
        return std::make_unique<SettingView>();
    if (name == QLatin1String("store"))
        return std::make_unique<StoreView>();
    // The "recall" rows end here, and so would any name without a branch above: a new dialog needs
    // its own branch, or its rows would quietly test this one.
    return std::make_unique<UserPresetView>();
}

QStringList tst_DialogForms::looks(const QWidget *dialog)
{
    QStringList out;
    for (const QWidget *w : dialog->findChildren<QWidget *>()) {
        // Unnamed children and Qt's internal parts, such as the line edit inside a spin box, are
        // left out; a spin box's text is read from the box itself below.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // isVisibleTo asks whether the child would show if the dialog did, so the answer does not
        // depend on the dialog being on screen.
        QString line = w->objectName() + QLatin1Char(' ') + QLatin1String(w->metaObject()->className())
            + (w->isVisibleTo(dialog) ? QStringLiteral(" shown") : QStringLiteral(" hidden")) + QLatin1Char(' ')
            + w->toolTip() + QLatin1Char(' ') + w->windowTitle();
        if (auto *label = qobject_cast<const QLabel *>(w))
            line += QLatin1Char(' ') + label->text();
        if (auto *button = qobject_cast<const QAbstractButton *>(w))
            line += QLatin1Char(' ') + button->text() + (button->isChecked() ? QStringLiteral(" on") : QString())
                + QLatin1Char(' ') + button->styleSheet();
        if (auto *edit = qobject_cast<const QLineEdit *>(w))
            line += QLatin1Char(' ') + edit->text() + QLatin1Char(' ') + edit->placeholderText();
        if (auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
            line += QLatin1Char(' ') + spin->text();
        if (auto *group = qobject_cast<const QGroupBox *>(w))
            line += QLatin1Char(' ') + group->title();
        // Every entry counts, not just the current one, since a closed box hides the others from
        // the image comparison. Entries A and B with B chosen add " A B at 1"; no choice gives "
        // at -1".
        if (auto *box = qobject_cast<const QComboBox *>(w)) {
            for (int i = 0; i < box->count(); ++i)
                line += QLatin1Char(' ') + box->itemText(i);
            line += QStringLiteral(" at %1").arg(box->currentIndex());
        }
        if (auto *list = qobject_cast<const QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i)
                line += QLatin1Char(' ') + list->item(i)->text();
            line += QStringLiteral(" at %1").arg(list->currentRow());
        }
        out << line;
    }
    return out;
}

void tst_DialogForms::lateFormLooksTheSame_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("language");
    QTest::addColumn<char>("variant");

    // Started in the other language, switched while the dialog was hidden.
    for (const char *dialog : {"link", "copy", "signal", "setting", "store", "recall"}) {
        // Language and variant change together, so the six dialogs give twelve rows, not
        // twenty-four.
        QTest::addRow("%s chinese 4x8", dialog) << dialog << 0 << 'H';
        QTest::addRow("%s english 3x6", dialog) << dialog << 1 << 'F';
    }
}

void tst_DialogForms::lateFormLooksTheSame()
{
    QFETCH(QString, dialog);
    QFETCH(int, language);
    QFETCH(char, variant);

    PageFixture::freshRecords();
    PageFixture::linkChannels({4, 5, 6});
    {
        RecordsLock lock;
        // These differ from the values set after the refresh, so a form filled at the wrong moment
        // gives itself away: id 42 now, 7 later.
        AllData::deviceId = 42;
        AllData::presetNames[2] = QStringLiteral("Stage left");
        AllData::storePreset = 2;
        AllData::recallPreset = 2;
        AllData::genType = 2;
        AllData::genLevel = 30;
        AllData::genFreq = 1000;
        AllData::genOutputs[1] = 1;
        AllData::genMute = 0;
    }

    // For target language 0 this starts in 1. The early form takes its texts now and has to change
    // them at the later switch; the late one has no texts yet.
    switchTo(1 - language);
    auto early = make(dialog);
    early->ensureForm();
    auto late = make(dialog);
    for (FramelessDialog *d : {early.get(), late.get()}) {
        auto *page = dynamic_cast<ConsolePage *>(d);
        QVERIFY(page);
        PageFixture::setVariant(page, variant);
        page->refreshView();
    }
    // Guards the test itself: had the refresh already built the late form, two early forms would
    // be compared and a match would prove nothing.
    QVERIFY(!late->findChild<QLabel *>(QStringLiteral("label_title")));

    // The records move on after the refresh; neither dialog shows that.
    {
        RecordsLock lock;
        for (QList<TypeNumCH> &group : AllData::linkGroups)
            group.clear();
        AllData::deviceId = 7;
        AllData::presetNames[2] = QStringLiteral("Changed");
        AllData::storePreset = 5;
        AllData::recallPreset = 5;
        AllData::genFreq = 5000;
        AllData::genOutputs[1] = 0;
        AllData::genOutputs[3] = 1;
    }

    switchTo(language);
    early->show();
    late->show();
    QVERIFY(QTest::qWaitForWindowExposed(late.get()));
    // The text lists come before the image because a mismatch there points to a child and its
    // words; the image then catches what the lists leave out, such as colours and positions.
    QCOMPARE(looks(late.get()), looks(early.get()));
    QCOMPARE(late->size(), early->size());
    QCOMPARE(late->grab().toImage(), early->grab().toImage());
}

QTEST_MAIN(tst_DialogForms)
#include "tst_dialogforms.moc"
