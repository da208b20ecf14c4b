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

WrittenPart writtenPart(QByteArrayView bytes)
{
    WrittenContentSum sum;
    sum.add(bytes);
    return {sum.result(), qsizetype(std::count(bytes.begin(), bytes.end(), '\n'))};
}

namespace {

// A line of a file: where its text begins and ends (without its line end), and where the next
// one begins.
struct FileLine {
    qsizetype start = 0;
    qsizetype textEnd = 0;
    qsizetype next = 0;
};

// The lines of `bytes`, each ended by LF, CR LF or the end of the file.
QList<FileLine> linesOf(QByteArrayView bytes)
{
    QList<FileLine> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        if (lf < 0) {
            lines.append({start, bytes.size(), bytes.size()});
            break;
        }
        const qsizetype textEnd = lf > start && bytes[lf - 1] == '\r' ? lf - 1 : lf;
        lines.append({start, textEnd, lf + 1});
        start = lf + 1;
    }
    return lines;
}

// The key of a part's bytes among those found: its size, lines and hash.
QByteArray partKey(qint64 size, qsizetype lines, const QByteArray& sha256)
{
    return QByteArray::number(size) + '/' + QByteArray::number(lines) + '/' + sha256;
}

} // namespace

QList<bool> partsHeld(QByteArrayView bytes, const QList<WrittenPart>& parts)
{
    QList<bool> held(parts.size(), false);
    // A part is looked for only where its lines would have its very size as written, with the
    // line ends they have in the file, or all ended by CR LF, or all by LF (an editor, or a
    // copy through another system, changes them all; one that adds a line may end it
    // otherwise): the lines are hashed only there, not at every line.
    std::map<qsizetype, QHash<qint64, int>> sizesByLines;
    for (const WrittenPart& part : parts)
        if (part.lines > 0)
            sizesByLines[part.lines].insert(part.content.size, 0);
    if (sizesByLines.empty())
        return held;
    const QList<FileLine> lines = linesOf(bytes);
    // The length of the lines' texts before each line.
    QList<qint64> textBefore{0};
    for (const FileLine& line : lines)
        textBefore << textBefore.last() + (line.textEnd - line.start);
    QHash<QByteArray, int> found;   // times each part's bytes stand in the file, by size, lines and hash
    const auto hashOf = [&bytes, &lines](qsizetype first, qsizetype count, const char* lineEnd) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (qsizetype i = first; i < first + count; ++i) {
            hash.addData(bytes.sliced(lines[i].start, lines[i].textEnd - lines[i].start));
            hash.addData(QByteArrayView(lineEnd));
        }
        return hash.result().toHex();
    };
    for (qsizetype first = 0; first < lines.size(); ++first)
        for (const auto& [count, sizes] : sizesByLines) {
            if (first + count > lines.size())
                break;
            const qint64 text = textBefore[first + count] - textBefore[first];
            const qint64 asStanding = lines[first + count - 1].next - lines[first].start;
            QSet<QByteArray> keys;   // each run of lines counts once for a part
            if (sizes.contains(asStanding))
                keys << partKey(asStanding, count,
                                QCryptographicHash::hash(bytes.sliced(lines[first].start, asStanding),
                                                         QCryptographicHash::Sha256)
                                    .toHex());
            if (sizes.contains(text + 2 * count))
                keys << partKey(text + 2 * count, count, hashOf(first, count, "\r\n"));
            if (sizes.contains(text + count))
                keys << partKey(text + count, count, hashOf(first, count, "\n"));
            for (const QByteArray& key : keys)
                ++found[key];
        }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        int& times = found[partKey(parts[i].content.size, parts[i].lines, parts[i].content.sha256)];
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
