#pragma once
// The password that guards the QuickBooks mode's screens, kept in section "QB" of the program
// INI file ("PW1", and "PW2" for its confirmation). Only a salted, slow hash is stored:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>", so reading the INI file does
// not give the password away. An empty "PW1" means no password is set.
//
// It keeps a person at the shop's computer out of the mode's screens; it does not encrypt the
// QuickBooks files or the lists, which any user of the computer can read.

#include <QString>

namespace qb {

class QbPassword {
public:
    // The program INI file (programIniPath()) unless a test names another.
    explicit QbPassword(QString iniPath = {});

    // A password is set ("PW1" not empty).
    bool isSet() const;
    // `entered` is the password set. A "PW1" that is not in the hashed form (written by hand or
    // by an older program) matches nothing: remove "PW1" and "PW2" to start again.
    bool matches(const QString& entered) const;
    // Stores the hashes of `password` in "PW1" and "PW2"; an empty password removes the
    // protection (both keys empty). Throws platform::IniError when the file cannot be written.
    void store(const QString& password);

    // The stored form of `password` with `salt` (for tests of the format); empty for "".
    static QString hash(const QString& password, const QByteArray& salt, int iterations);
    static bool verify(const QString& stored, const QString& entered);

    static constexpr int kIterations = 100000;

private:
    QString m_iniPath;
};

}  // namespace qb
