#include "regularfile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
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
