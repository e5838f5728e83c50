#pragma once

#include "alldata.h"
#include "deqview.h"
#include "equalizerview.h"
#include "firview.h"
#include "mainwindow.h"
#include "messageboxes.h"
#include "peqview.h"
#include "standincalls.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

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
        AllData::deviceIp = QStringLiteral("127.0.0.64");
        window = std::make_unique<MainWindow>();
        StandInCalls::take();
    }

    void tearDown()
    {
        window.reset();
        QCoreApplication::processEvents();
        workDir.reset();
    }

    template<typename T>
    T *child(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s named %s", T::staticMetaObject.className(), name);
        return found;
    }

    template<typename T>
    static T *dialog()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<T *>(w))
                return d;
        }
        qFatal("no %s window", T::staticMetaObject.className());
        return nullptr;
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

    void click(const char *buttonName) const { QTest::mouseClick(child<QToolButton>(buttonName), Qt::LeftButton); }

    std::unique_ptr<QTemporaryDir> workDir;
    std::unique_ptr<MainWindow> window;
};
