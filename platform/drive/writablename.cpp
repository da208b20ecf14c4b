/*
 * Turns text into one file name: characters are replaced, the front trimmed, the length cut and
 * the end trimmed last; an absolute path keeps its folder.
 */
#include "platform/drive/writablename.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// Below the 255 bytes most file systems allow, with room for the suffix a dialog adds.
constexpr int kMaxNameBytes = 200;

bool unwritable(QChar c)
{
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    return c.category() == QChar::Other_Control || kForbidden.contains(c);
}

bool strippedAtEnds(QChar c)
{
    return c == u'.' || c.isSpace();
}

// Cut to kMaxNameBytes of UTF-8 without splitting a character.
QString cutToLength(QString name)
{
    while (name.toUtf8().size() > kMaxNameBytes) {
        name.chop(1);
        // Beyond U+FFFF a character is two QChars, so its high half must follow the low one.
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return name;
}

}  // namespace

QString writableFileName(const QString& name, const QString& fallback)
{
    QString result = name;
    for (QChar& c : result)
        if (unwritable(c))
            c = u'_';
    qsizetype start = 0;
    while (start < result.size() && strippedAtEnds(result[start]))
        ++start;
    result.remove(0, start);
    result = cutToLength(result);
    // The cut can expose a new blank or dot: 199 letters, a blank and more text end as 199
    // letters.
    while (!result.isEmpty() && strippedAtEnds(result.back()))
        result.chop(1);
    return result.isEmpty() ? fallback : result;
}

QString writableFilePath(const QString& path, const QString& fallback)
{
    if (QFileInfo(path).isRelative())
        return writableFileName(path, fallback);
    // A path ending in "/" has an empty file name and gets the fallback.
    const QFileInfo info(path);
    return QDir(info.path()).filePath(writableFileName(info.fileName(), fallback));
}

}  // namespace platform
