#pragma once

#include "mainwindow.h"
#include "recordingpage.h"

#include <QStringList>

#include <memory>
#include <vector>

// Notes every call a main window makes on the pages of its table, from
// start() until the window or the log goes.
class PageCallLog
{
public:
    void start(MainWindow *window)
    {
        for (int id = 0; id < MessageRouting::PageId::Count; ++id) {
            recorders.push_back(std::make_unique<RecordingPage>(window->page(id), &calls));
            window->addPage(id, recorders.back().get(), window->pageFollows(id));
        }
    }

    // The calls noted since the last take, oldest first; forgets them.
    QStringList take()
    {
        QStringList taken;
        taken.swap(calls);
        return taken;
    }

    void clear()
    {
        recorders.clear();
        calls.clear();
    }

private:
    std::vector<std::unique_ptr<RecordingPage>> recorders;
    QStringList calls;
};
