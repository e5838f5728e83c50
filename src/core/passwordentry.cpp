/*
 * Stores and checks the login password as an ini entry made of a password part, a '-' and a lock
 * flag. The part is either plain text or a verifier, which holds an iteration count, a salt and a
 * PBKDF2 digest. read() replaces a plain part with a verifier and writes it back, while writeNew
 * and writeStored build entries through makeVerifier and writePart. matches() takes the part
 * without the flag, so an entry goes through passwordPart first.
 */
#include "passwordentry.h"

#include "alldata.h"
#include "logging.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <atomic>

namespace PasswordEntry {

namespace {

const QString kMarker = QStringLiteral("$pbkdf2$");
// A verifier with a positive count holds only '$', digits and lower-case letters, so the first '-'
// of an entry cannot fall inside it.
const QChar kSeparator = QLatin1Char('-');

// Each check runs on the GUI thread and takes time in step with the count: a
// verifier counting beyond what the console writes would freeze the login,
// so it counts as one that cannot be read.
constexpr int kMaxIterations = DefaultIterations;

// Atomic, so the count can be set and read on different threads without a lock.
std::atomic<int> iterationsForNew{DefaultIterations};

struct Verifier
{
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

// QChar::isDigit would also accept the digits of other scripts; only 0 to 9 pass here.
bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// QByteArray::fromHex silently skips characters that are not hex, so the text has to be checked
// before it is decoded.
bool isLowerHex(const QString &text, int digits)
{
    if (text.size() != digits)
        return false;
    for (const QChar c : text) {
        if (!isDecimalDigit(c) && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    }
    return true;
}

// A count of plain decimal digits (no sign, no blanks) in 1..kMaxIterations.
int parseIterations(const QString &text)
{
    // Eight digits reach at most 99999999, which fits an int, so toInt below cannot overflow. 0
    // stands for a refused count.
    if (text.isEmpty() || text.size() > 8)
        return 0;
    for (const QChar c : text) {
        if (!isDecimalDigit(c))
            return 0;
    }
    const int n = text.toInt();
    return n <= kMaxIterations ? n : 0;
}

// `out` is written only after every check has passed; on false it is unchanged.
bool parseVerifier(const QString &part, Verifier &out)
{
    if (!isVerifier(part))
        return false;
    // "", "pbkdf2", count, salt, digest
    const QStringList fields = part.split(QLatin1Char('$'));
    if (fields.size() != 5)
        return false;
    const int iterations = parseIterations(fields.at(2));
    if (iterations < 1)
        return false;
    if (!isLowerHex(fields.at(3), 2 * SaltBytes) || !isLowerHex(fields.at(4), 2 * DigestBytes))
        return false;
    out.iterations = iterations;
    out.salt = QByteArray::fromHex(fields.at(3).toLatin1());
    out.digest = QByteArray::fromHex(fields.at(4).toLatin1());
    return true;
}

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              DigestBytes);
}

} // namespace

int newVerifierIterations()
{
    return iterationsForNew.load();
}

void setNewVerifierIterations(int iterations)
{
    // Clamped to the range parseIterations accepts, so a verifier made with this count can be read
    // back: 0 becomes 1.
    iterationsForNew.store(qBound(1, iterations, kMaxIterations));
}

QString passwordPart(const QString &entry)
{
    const int at = entry.indexOf(kSeparator);
    return at < 0 ? entry : entry.left(at);
}

QString lockFlag(const QString &entry)
{
    const int at = entry.indexOf(kSeparator);
    if (at < 0)
        return QString();
    const int end = entry.indexOf(kSeparator, at + 1);
    // For "abc-1-x", at is 3 and end is 5, which gives "1"; with no second separator, -1 takes the
    // rest.
    return entry.mid(at + 1, end < 0 ? -1 : end - at - 1);
}

// Tells an entry with an empty flag from one with no flag, as lockFlag returns an empty string for
// both.
bool hasSeparator(const QString &entry)
{
    return entry.contains(kSeparator);
}

// Looks at the marker only; a damaged verifier still counts as one and is never compared as plain
// text.
bool isVerifier(const QString &part)
{
    return part.startsWith(kMarker);
}

QString makeVerifier(const QString &password)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // Fills whole 32-bit words, so SaltBytes must be a multiple of four or the last bytes stay
    // uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltBytes / int(sizeof(quint32)));
    return makeVerifier(password, salt, newVerifierIterations());
}

QString makeVerifier(const QString &password, const QByteArray &salt, int iterations)
{
    return kMarker + QString::number(iterations) + QLatin1Char('$') + QString::fromLatin1(salt.toHex())
        + QLatin1Char('$') + QString::fromLatin1(derive(password, salt, iterations).toHex());
}

bool matches(const QString &typed, const QString &storedPart)
{
    // An empty stored part matches nothing, not even an empty typed password.
    if (storedPart.isEmpty())
        return false;
    if (!isVerifier(storedPart))
        return constantTimeEquals(typed.toUtf8(), storedPart.toUtf8());
    Verifier v;
    if (!parseVerifier(storedPart, v))
        return false;
    return constantTimeEquals(derive(typed, v.salt, v.iterations), v.digest);
}

// Refuses what matches() refuses for every input, but without the cost of a derivation.
bool canMatch(const QString &storedPart)
{
    Verifier v;
    return !storedPart.isEmpty() && (!isVerifier(storedPart) || parseVerifier(storedPart, v));
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    // Every byte of the longer one is looked at, whatever differs first.
    const int n = qMax(a.size(), b.size());
    // Starting from the sizes keeps "a" and "a" plus a zero byte apart: 1 ^ 2 is 3, though the
    // padded bytes agree.
    unsigned difference = unsigned(a.size() ^ b.size());
    for (int i = 0; i < n; ++i) {
        const unsigned x = i < a.size() ? quint8(a.at(i)) : 0u;
        const unsigned y = i < b.size() ? quint8(b.at(i)) : 0u;
        difference |= x ^ y;
    }
    return difference == 0;
}

QString upgraded(const QString &entry)
{
    const QString part = passwordPart(entry);
    if (part.isEmpty() || isVerifier(part))
        return entry;
    // Everything from the separator on is kept: "abc-1" becomes the verifier followed by "-1".
    return makeVerifier(part) + entry.mid(part.size());
}

QString read()
{
    QString entry;
    if (!AllData::readIni(AllData::iniFile, Key, entry))
        return QString();
    const QString safe = upgraded(entry);
    if (safe != entry) {
        if (AllData::writeIni(AllData::iniFile, Key, safe))
            KT_WARN() << "password entry rewritten as a verifier";
        else
            KT_WARN() << "password entry could not be rewritten as a verifier";
    }
    // Returned even if the write failed; the next read then tries again with a new salt.
    return safe;
}

namespace {

bool writePart(const QString &part, const QString &flag, QString *written)
{
    // Set before the write, so the caller gets the part even when false is returned.
    if (written)
        *written = part;
    return AllData::writeIni(AllData::iniFile, Key, part + kSeparator + flag);
}

} // namespace

bool writeNew(const QString &password, const QString &flag, QString *written)
{
    // A typed password that happens to look like a verifier is still a
    // password: stored as typed it would sit in the clear and never match.
    return writePart(makeVerifier(password), flag, written);
}

bool writeStored(const QString &verifier, const QString &flag, QString *written)
{
    return writePart(isVerifier(verifier) ? verifier : makeVerifier(verifier), flag, written);
}

bool clear()
{
    // The empty entry left behind is one that matches() and canMatch() both refuse.
    return AllData::writeIni(AllData::iniFile, Key, QString());
}

} // namespace PasswordEntry
