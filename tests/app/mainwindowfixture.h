#pragma once

#include "alldata.h"
#include "connectionmanager.h"
#include "deqview.h"
#include "equalizerview.h"
#include "framebody.h"
#include "firview.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "namedchild.h"
#include "peqview.h"
#include "pagecalllog.h"
#include "loopback.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTest>

#include <memory>

// A fresh main window in an empty working folder, with lookups of its form
// objects and its top-level dialogs by name.
class MainWindowFixture
{
public:
    // Call from init(); QVERIFY needs a void function.
    void setUp()
    {
        workDir = std::make_unique<QTemporaryDir>();
        QVERIFY(workDir->isValid());
        QVERIFY(QDir::setCurrent(workDir->path()));
        AllData::resetToStartValues();
        AllData::appVersion = QStringLiteral("V9.9.9");
        AllData::deviceIp = Loopback::MainWindowIp;
        window = std::make_unique<MainWindow>();
    }

    // A connect attempt under way, as after the Connect press, without the
    // window's own reactions to it (the notice over the window, the
    // requests, the watchdog): the core's reports of a session show again.
    void openSession() const
    {
        ConnectionManager *manager = window->connection();
        const QSignalBlocker quiet(manager);
        manager->start();
        manager->watchdog()->stop();
    }

    // From now on every call the window makes on a page of its table is
    // noted in pageCalls.
    void recordPageCalls() { pageCalls.start(window.get()); }
    // The calls noted since the last take; forgets them.
    QStringList takePageCalls() { return pageCalls.take(); }

    void tearDown()
    {
        window.reset();
        pageCalls.clear();
        QCoreApplication::processEvents();
        workDir.reset();
    }

    template<typename T>
    T *child(const char *name) const
    {
        return namedChild<T>(window.get(), name);
    }

    // The dialog's form is set up, as its first show would.
    template<typename T>
    static T *dialog()
    {
        T *found = topLevel<T>();
        if (!found)
            qFatal("no %s window", T::staticMetaObject.className());
        found->ensureForm();
        return found;
    }

    // Sets the channel-following pages to no channel, so only a later reload
    // shows a channel again.
    void forgetChannels() const
    {
        const TypeNumCH none(TypeNumCH::NoChannel, 0);
        child<EqualizerView>("widget_In")->refreshView(none);
        child<DeqView>("page_Deq")->refreshView(none);
        child<EqualizerView>("widget_Out")->refreshView(none);
        child<PeqView>("widget_Peq")->refreshView(none);
        child<FirView>("widget_Fir")->refreshView(none);
    }

    // Answers every box the window opens under its own title with OK and
    // notes the box's text.
    void noteBoxes(QStringList &texts) const
    {
        MessageBoxes::setHandler([this, &texts](MessageBoxes::Kind, QWidget *parent, const QString &title,
                                                const QString &text, QMessageBox::StandardButtons) {
            if (parent == window.get() && title == window->windowTitle())
                texts.append(text);
            return QMessageBox::Ok;
        });
    }

    void click(const char *buttonName) const { QTest::mouseClick(child<QToolButton>(buttonName), Qt::LeftButton); }

    std::unique_ptr<QTemporaryDir> workDir;
    std::unique_ptr<MainWindow> window;
    PageCallLog pageCalls;
};
