// Writes the fuzz seeds into <dir>/frames, <dir>/records and <dir>/files.
#include "fuzzseeds.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cstdio>

// Writes one file per seed, named after it, and stops at the first failure; files written before
// that stay.
static bool writeAll(const QString &dir, const FuzzSeeds &seeds)
{
    // mkpath also succeeds when the directory is there already, so a second run overwrites the
    // seeds.
    if (!QDir().mkpath(dir))
        return false;
    for (const auto &seed : seeds) {
        QFile file(dir + QLatin1Char('/') + seed.first);
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.second) != seed.second.size())
            return false;
    }
    return true;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed directory>\n", argv[0]);
        return 2;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("console.codec.debug=false"));
    const QString root = QString::fromLocal8Bit(argv[1]);
    // The first failing group ends the chain. The exit code is 1 for that and 2 for wrong usage.
    if (!writeAll(root + QStringLiteral("/frames"), frameSeeds())
        || !writeAll(root + QStringLiteral("/records"), recordSeeds())
        || !writeAll(root + QStringLiteral("/files"), fileSeeds())) {
        std::fprintf(stderr, "cannot write the seeds under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
