#include "platform/drive/writtencontent.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <map>

namespace platform {

void WrittenContentSum::add(QByteArrayView bytes)
{
    m_hash.addData(bytes);
    m_size += bytes.size();
}

WrittenContent WrittenContentSum::result() const
{
    return {m_size, m_hash.result().toHex()};
}

std::optional<WrittenContent> contentOf(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    WrittenContentSum sum;
    constexpr qint64 kChunk = 1 << 16;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty())
            return std::nullopt;   // a read error
        sum.add(chunk);
    }
    return sum.result();
}

bool holdsContent(const QString& path, const WrittenContent& content)
{
    // Another size says it without reading a byte.
    const QFileInfo info(path);
    return info.isFile() && info.size() == content.size && contentOf(path) == content;
}

WrittenPart writtenPart(QByteArrayView bytes)
{
    WrittenContentSum sum;
    sum.add(bytes);
    return {sum.result(), qsizetype(std::count(bytes.begin(), bytes.end(), '\n'))};
}

QList<bool> partsHeld(QByteArrayView bytes, const QList<WrittenPart>& parts)
{
    QList<bool> held(parts.size(), false);
    // A part is looked for only where its lines would end at a line's end with its very size:
    // the bytes are hashed where that holds, not at every line.
    std::map<qsizetype, QHash<qint64, int>> sizesByLines;
    for (const WrittenPart& part : parts)
        if (part.lines > 0)
            sizesByLines[part.lines].insert(part.content.size, 0);
    if (sizesByLines.empty())
        return held;
    QList<qsizetype> lineStarts{0};
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n')
            lineStarts << i + 1;
    QHash<QByteArray, int> found;   // times each part's bytes stand in the file, by size, lines and hash
    const auto key = [](qint64 size, qsizetype lines, const QByteArray& sha256) {
        return QByteArray::number(size) + '/' + QByteArray::number(lines) + '/' + sha256;
    };
    for (qsizetype first = 0; first < lineStarts.size(); ++first)
        for (const auto& [lines, sizes] : sizesByLines) {
            if (first + lines >= lineStarts.size())
                break;
            const qint64 size = lineStarts[first + lines] - lineStarts[first];
            if (!sizes.contains(size))
                continue;
            const QByteArray sha256 =
                QCryptographicHash::hash(bytes.sliced(lineStarts[first], size), QCryptographicHash::Sha256).toHex();
            ++found[key(size, lines, sha256)];
        }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        int& times = found[key(parts[i].content.size, parts[i].lines, parts[i].content.sha256)];
        if (times > 0) {
            held[i] = true;
            --times;
        }
    }
    return held;
}

QList<bool> partsHeldInFile(const QString& path, const QList<WrittenPart>& parts)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return QList<bool>(parts.size(), false);
    if (file.size() == 0)
        return partsHeld(QByteArrayView(), parts);
    // Mapped, not read: the file is looked at once, as a whole.
    if (const uchar* mapped = file.map(0, file.size()))
        return partsHeld(QByteArrayView(mapped, file.size()), parts);
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return QList<bool>(parts.size(), false);   // a read error
    return partsHeld(bytes, parts);
}

}  // namespace platform
