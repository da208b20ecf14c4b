#include "platform/desktop/entrywrite.h"

#include "platform/drive/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace platform {

QString entryTemporaryFor(const QString& entryPath)
{
    const QFileInfo entry(entryPath);
    return entry.path() + QStringLiteral("/.") + entry.fileName() + QStringLiteral(".norva-new");
}

bool writeEntryWhole(const QString& entryPath, const QByteArray& text, QFileDevice::Permissions rights, QString* error,
                     const std::function<void()>& whole)
{
    const QString temporary = entryTemporaryFor(entryPath);
    const auto failed = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // One a stopped write left is ours; made anew, so that a link planted there is not followed.
    QFile::remove(temporary);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return failed(failureReason(file));
    QString why;
    if (!writeAll(file, text, &why) || !file.setPermissions(rights) || ::fsync(file.handle()) != 0) {
        if (why.isEmpty())
            why = failureReason(file);
        file.close();
        QFile::remove(temporary);
        return failed(why);
    }
    file.close();
    if (whole)
        whole();
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(entryPath).constData()) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return failed(why);
    }
    return true;
}

void removeStoppedEntryWrites(const QString& entryPath)
{
    const QString temporary = entryTemporaryFor(entryPath);
    if (QFileInfo(temporary).isFile() || QFileInfo(temporary).isSymLink())
        QFile::remove(temporary);
    const QFileInfo entry(entryPath);
    const QDir folder(entry.path());
    const QRegularExpression earlier(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(entry.fileName())));
    for (const QFileInfo& left : folder.entryInfoList({entry.fileName() + QStringLiteral(".??????")},
                                                      QDir::Files | QDir::Hidden | QDir::System))
        if (earlier.match(left.fileName()).hasMatch() && !left.isSymLink() && left.size() == 0)
            QFile::remove(left.filePath());
}

} // namespace platform
