#include "platform/drive/writtencontent.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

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

namespace {

// A line of a file: where its text begins and ends (without its line end), where it ends
// without the blanks and TABs an editor may trim at its end, and where the next one begins.
struct FileLine {
    qsizetype start = 0;
    qsizetype textEnd = 0;
    qsizetype looseEnd = 0;
    qsizetype next = 0;
};

// What an editor saving as UTF-8 may put before the first line.
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

QByteArrayView withoutByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith(kByteOrderMark) ? bytes.sliced(kByteOrderMark.size()) : bytes;
}

// The lines of `bytes`, each ended by LF, CR LF, CR alone or the end of the file.
QList<FileLine> linesOf(QByteArrayView bytes)
{
    QList<FileLine> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < bytes.size())
            next += bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
        qsizetype looseEnd = end;
        while (looseEnd > start && (bytes[looseEnd - 1] == ' ' || bytes[looseEnd - 1] == '\t'))
            --looseEnd;
        lines.append({start, end, looseEnd, next});
        start = next;
    }
    return lines;
}

// The hash of `count` lines from `first`, each with `lineEnd`: their texts as they stand, or
// `loose`, without what an editor may trim at their ends.
QByteArray hashOf(QByteArrayView bytes, const QList<FileLine>& lines, qsizetype first, qsizetype count,
                  QByteArrayView lineEnd, bool loose = false)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (qsizetype i = first; i < first + count; ++i) {
        const FileLine& line = lines[i];
        hash.addData(bytes.sliced(line.start, (loose ? line.looseEnd : line.textEnd) - line.start));
        hash.addData(lineEnd);
    }
    return hash.result().toHex();
}

// The key of a part's bytes among those found: its size, lines and hash, exact or loose.
QByteArray partKey(bool loose, qint64 size, qsizetype lines, const QByteArray& sha256)
{
    return (loose ? "loose/" : "exact/") + QByteArray::number(size) + '/' + QByteArray::number(lines) + '/' + sha256;
}

QByteArray partKey(const WrittenPart& part)
{
    return part.loose ? partKey(true, part.loose->size, part.lines, part.loose->sha256)
                      : partKey(false, part.content.size, part.lines, part.content.sha256);
}

} // namespace

WrittenPart writtenPart(QByteArrayView bytes)
{
    WrittenContentSum sum;
    sum.add(bytes);
    const QList<FileLine> lines = linesOf(bytes);
    qint64 looseSize = lines.size();   // a LF each
    for (const FileLine& line : lines)
        looseSize += line.looseEnd - line.start;
    return {sum.result(), lines.size(), WrittenContent{looseSize, hashOf(bytes, lines, 0, lines.size(), "\n", true)}};
}

QList<bool> partsHeld(QByteArrayView file, const QList<WrittenPart>& parts)
{
    QList<bool> held(parts.size(), false);
    const QByteArrayView bytes = withoutByteOrderMark(file);
    // A part is looked for only where its lines would have its very size, as the file holds
    // them: in the loose form (what an editor may trim at each line's end left out, LF each),
    // or, for a part kept without it, with the line ends they have in the file, all ended by
    // CR LF, or all by LF (an editor, or a copy through another system, changes them all; one
    // that adds a line may end it otherwise). The lines are hashed only there, not at every line.
    std::map<qsizetype, QHash<qint64, int>> exactSizes, looseSizes;   // by lines
    for (const WrittenPart& part : parts)
        if (part.lines > 0)
            (part.loose ? looseSizes[part.lines] : exactSizes[part.lines]).insert(part.loose ? part.loose->size : part.content.size, 0);
    if (exactSizes.empty() && looseSizes.empty())
        return held;
    const QList<FileLine> lines = linesOf(bytes);
    // The length of the lines' texts before each line, as they stand and loose.
    QList<qint64> textBefore{0}, looseBefore{0};
    for (const FileLine& line : lines) {
        textBefore << textBefore.last() + (line.textEnd - line.start);
        looseBefore << looseBefore.last() + (line.looseEnd - line.start);
    }
    QHash<QByteArray, int> found;   // times each part's bytes stand in the file, by partKey
    for (qsizetype first = 0; first < lines.size(); ++first) {
        QSet<QByteArray> keys;   // each run of lines counts once for a part
        for (const auto& [count, sizes] : exactSizes) {
            if (first + count > lines.size())
                break;
            const qint64 text = textBefore[first + count] - textBefore[first];
            const qint64 asStanding = lines[first + count - 1].next - lines[first].start;
            if (sizes.contains(asStanding))
                keys << partKey(false, asStanding, count,
                                QCryptographicHash::hash(bytes.sliced(lines[first].start, asStanding),
                                                         QCryptographicHash::Sha256)
                                    .toHex());
            if (sizes.contains(text + 2 * count))
                keys << partKey(false, text + 2 * count, count, hashOf(bytes, lines, first, count, "\r\n"));
            if (sizes.contains(text + count))
                keys << partKey(false, text + count, count, hashOf(bytes, lines, first, count, "\n"));
        }
        for (const auto& [count, sizes] : looseSizes) {
            if (first + count > lines.size())
                break;
            if (const qint64 size = looseBefore[first + count] - looseBefore[first] + count; sizes.contains(size))
                keys << partKey(true, size, count, hashOf(bytes, lines, first, count, "\n", true));
        }
        for (const QByteArray& key : keys)
            ++found[key];
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        int& times = found[partKey(parts[i])];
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
