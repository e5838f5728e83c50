#pragma once

#include <QByteArray>
#include <QString>

// The program lock's entry `PASSWORD` in the settings file:
// "<password part>-<lock flag>", flag "0" = lock on, "1" = lock off.
//
// The password part is kept as a salted verifier,
// "$pbkdf2$<iterations>$<salt hex>$<digest hex>", PBKDF2 with HMAC-SHA-256
// over the UTF-8 bytes of the password. Older files may still hold the
// password itself (any part not starting with "$pbkdf2$"); such an entry is
// rewritten as a verifier the moment it is read, so the password is never
// kept in the clear longer than that. The verifier holds no "-", so both
// forms split the same way.
namespace PasswordEntry {

inline const QString Key = QStringLiteral("PASSWORD");
inline const QString LockOn = QStringLiteral("0");
inline const QString LockOff = QStringLiteral("1");

constexpr int SaltBytes = 16;
constexpr int DigestBytes = 32;
constexpr int DefaultIterations = 100000;

// The iteration count of new verifiers. Tests lower it to stay fast; the
// program never changes it.
int newVerifierIterations();
void setNewVerifierIterations(int iterations);

// The text before the first "-" (the whole text when there is none).
QString passwordPart(const QString &entry);
// The text after the first "-" up to the next one; empty without a "-".
QString lockFlag(const QString &entry);
bool hasSeparator(const QString &entry);

bool isVerifier(const QString &part);
// A verifier of the password with a fresh salt from the system's secure
// random source.
QString makeVerifier(const QString &password);
// The same with a given salt and count.
QString makeVerifier(const QString &password, const QByteArray &salt, int iterations);

// Whether a typed password matches a stored password part: a verifier by
// deriving the typed text with its salt and count and comparing in constant
// time, a plain part by exact, case-sensitive comparison. An empty part,
// or a verifier that does not parse, matches nothing.
bool matches(const QString &typed, const QString &storedPart);
// Whether any password could match the stored part: false for an empty part
// and for a verifier that does not parse (a count above DefaultIterations
// included).
bool canMatch(const QString &storedPart);

// Equal bytes, with a running time that depends only on the lengths.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

// The entry with a plain password part replaced by its verifier, the rest
// (separator, flag, anything after) kept; any other entry unchanged.
QString upgraded(const QString &entry);

// Reads the entry from the settings file, rewriting a plain one as a
// verifier first. Empty when the entry is missing or empty.
QString read();
// Writes "<verifier>-<flag>" for a password the user typed: always made into
// a verifier, whatever it looks like. The part written goes to *written.
// False when the settings file could not be written.
bool writeNew(const QString &password, const QString &flag, QString *written = nullptr);
// Writes the verifier read from the entry back with another flag, unchanged.
// A part that is no verifier is made into one, so nothing goes out in the
// clear.
bool writeStored(const QString &verifier, const QString &flag, QString *written = nullptr);
// Clears the entry (no password, lock off).
bool clear();

} // namespace PasswordEntry
