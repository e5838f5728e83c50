#include "regularfile.h"

#include "logging.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray &bytes)
{
    bytes.clear();
    // The type is known before the open, which may block or touch a device.
    if (maxBytes < 0 || !QFileInfo(path).isFile())
        return false;
    QFile file;
#ifdef Q_OS_UNIX
    // Swapped for something else since the check: the open must not wait,
    // and the opened file itself is checked again.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
#endif
    QByteArray read = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        return false;
    bytes = std::move(read);
    return true;
}

// Some file systems (network ones, quotas) report a full disk only when the
// data is synced, which QSaveFile::commit does without looking at the result.
bool syncToDisk(QFileDevice &file)
{
#ifdef Q_OS_UNIX
    if (::fsync(int(file.handle())) != 0) {
        KT_WARN() << "cannot sync" << file.fileName() << std::strerror(errno);
        return false;
    }
#else
    Q_UNUSED(file)
#endif
    return true;
}

bool writeFilesWhole(const QVector<FileContent> &files)
{
    std::vector<std::unique_ptr<QSaveFile>> written;
    written.reserve(size_t(files.size()));
    for (const FileContent &f : files) {
        auto file = std::make_unique<QSaveFile>(f.path);
        // QSaveFile buffers the bytes and renames a cut temporary file into
        // place when only its last flush fails (a full disk): the flush is
        // checked here. A file not committed takes its temporary with it.
        if (!file->open(QIODevice::WriteOnly) || file->write(f.bytes) != f.bytes.size() || !file->flush()) {
            KT_WARN() << "cannot write" << f.path << file->errorString();
            return false;
        }
        if (!syncToDisk(*file))
            return false;
        written.push_back(std::move(file));
    }
    for (const auto &file : written) {
        if (!file->commit()) {
            KT_WARN() << "cannot put in place" << file->fileName() << file->errorString();
            return false;
        }
    }
    return true;
}

bool writeFileWhole(const QString &path, const QByteArray &bytes)
{
    return writeFilesWhole({FileContent{path, bytes}});
}
