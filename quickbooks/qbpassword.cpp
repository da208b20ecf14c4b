#include "quickbooks/qbpassword.h"

#include "engine/folders.h"
#include "platform/ini/inifile.h"
#include "platform/ini/inifilelock.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace qb {

namespace {

const QString kSection = QStringLiteral("QB");
const QString kPassword = QStringLiteral("PW1");
const QString kConfirmation = QStringLiteral("PW2");
const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kHashBytes);
}

// Compares every byte whatever the first difference, so the time taken says nothing.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

QbPassword::QbPassword(QString iniPath) : m_iniPath(iniPath.isEmpty() ? programIniPath() : std::move(iniPath)) {}

bool QbPassword::isSet() const
{
    return !platform::IniFile(m_iniPath).readString(kSection, kPassword).isEmpty();
}

bool QbPassword::matches(const QString& entered) const
{
    return verify(platform::IniFile(m_iniPath).readString(kSection, kPassword), entered);
}

void QbPassword::store(const QString& password)
{
    // Each key its own salt: the two lines do not even show that they hold the same text. An
    // empty password leaves both keys empty.
    const auto salted = [&password] {
        QByteArray salt(kSaltBytes, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
        return hash(password, salt, kIterations);
    };
    const QString stored = salted();
    const QString confirmation = salted();
    // Under the file's lock from its reading on: the scheduler writes its calendar switch there.
    platform::updateIniFile(m_iniPath, [&](platform::IniFile& ini) {
        ini.writeString(kSection, kPassword, stored);
        ini.writeString(kSection, kConfirmation, confirmation);
    });
}

QString QbPassword::hash(const QString& password, const QByteArray& salt, int iterations)
{
    if (password.isEmpty())
        return {};
    return QStringList{kScheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, iterations).toBase64())}
        .join(QLatin1Char('$'));
}

bool QbPassword::verify(const QString& stored, const QString& entered)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // A hand-edited count must not make the check take forever or do nothing.
    if (!ok || iterations < 1000 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    return sameBytes(derive(entered, salt, iterations), expected);
}

}  // namespace qb
