#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO nobody writes to, watched from a thread: the moment the code under
// test opens it for reading (an open that would wait for ever), the watch
// opens the writing end and closes it again, so that open and the read
// behind it end, and notes that the FIFO was opened.
class FifoWatch
{
public:
    explicit FifoWatch(const QString &path)
        : name(QFile::encodeName(path))
    {
        made = ::mkfifo(name.constData(), 0600) == 0;
        if (made)
            watcher = std::thread([this] { watch(); });
    }
    ~FifoWatch()
    {
        stop = true;
        if (watcher.joinable())
            watcher.join();
    }
    FifoWatch(const FifoWatch &) = delete;
    FifoWatch &operator=(const FifoWatch &) = delete;

    bool isMade() const { return made; }
    bool wasOpened() const { return opened; }

private:
    void watch()
    {
        // Bounded: a reader that is still waiting after this is let go anyway.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stop && std::chrono::steady_clock::now() < deadline) {
            // A writing open that does not wait succeeds only while a reader has it open.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    QByteArray name;
    bool made = false;
    std::atomic<bool> stop{false};
    std::atomic<bool> opened{false};
    std::thread watcher;
};
