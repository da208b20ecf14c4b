#pragma once
// What every fuzz target shares. A target is one function that takes any bytes and must
// neither crash nor break a promise of the decoder it drives; a broken promise aborts, so
// libFuzzer, the sanitizers and the corpus replay all see it.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Aborts with `what` when a promise is broken.
inline void require(bool promise, const char* what)
{
    if (!promise) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// The application object Qt's event queue, plugins and timers need; made once.
inline void needApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// A folder of the target's own for files it writes, for the life of the process.
inline QString scratchFolder()
{
    static QTemporaryDir dir;
    return dir.path();
}

// The input as the file `name` in the scratch folder; returns its path.
inline QString scratchFile(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes(data, size));
    return path;
}

// Blocks of `input` from `at` on, each a 16-bit little-endian length (at most 4,096) and that
// many bytes (fewer at the end), to `block` in turn with its number from 1.
template <class Block>
void forEachBlock(const QByteArray& input, qsizetype at, Block&& block)
{
    for (int number = 1; at + 2 <= input.size(); ++number) {
        const int length = std::min(4096, int(quint8(input[at])) | int(quint8(input[at + 1])) << 8);
        at += 2;
        const QByteArray bytes = input.mid(at, length);
        at += bytes.size();
        block(bytes, number);
    }
}

// The lines of a text file, counted as an editor shows them: CR LF, LF and a lone CR each
// end one, and bytes after the last end make one more. An empty file has none.
inline int lineCount(const QByteArray& text)
{
    int lines = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    if (!text.isEmpty() && text.back() != '\n' && text.back() != '\r')
        ++lines;
    return lines;
}

}  // namespace fuzz
