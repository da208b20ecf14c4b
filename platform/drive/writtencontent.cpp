#include "platform/drive/writtencontent.h"

#include <QFile>
#include <QFileInfo>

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

}  // namespace platform
