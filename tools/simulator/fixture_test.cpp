/*
 * Checks how the fixture loader turns a small text file into named lists of byte blocks, and how
 * it reports text it cannot take. The cases load through sim::Fixture::load and look at the result
 * or at the message of the std::runtime_error thrown; only the last one names a file that was not
 * written first.
 */
#include "tools/simulator/fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The QFile closes when it goes out of scope, so the text is on disk before the caller loads the
// returned path. A second call in the same directory overwrites the first text.
QString writeFile(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath("fixture.txt");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

} // namespace

TEST(Fixture, LoadsNamedListsOfHexBlocks)
{
    QTemporaryDir dir;
    const sim::Fixture fixture = sim::Fixture::load(writeFile(dir, "# a Sharp report\n"
                                                                   "[Z1 Financial]\n"
                                                                   "02 41 42 0D\n"
                                                                   "\n"
                                                                   "0241420d\n"
                                                                   "\"AB\"\n"
                                                                   "[Empty]\n"));
    EXPECT_EQ(fixture.names(), (QStringList{"Empty", "Z1 Financial"}));
    // The literal is split after \x02 because A and B are hex digits too and would otherwise be
    // read as part of the escape.
    EXPECT_EQ(fixture.blocks("Z1 Financial"), (QList<QByteArray>{"\x02" "AB\r", "\x02" "AB\r", "AB"}));
    EXPECT_TRUE(fixture.has("Empty"));
    EXPECT_TRUE(fixture.blocks("Empty").isEmpty());
}

TEST(Fixture, NamesTheLineItCannotRead)
{
    QTemporaryDir dir;
    const std::pair<QByteArray, const char*> cases[] = {
        {"02 41\n", "line 1: a block before the first [name]"},
        {"[A]\n02 4\n", "line 2: not a block in hex"},
        {"[A]\nhello\n", "line 2: not a block in hex"},
    };
    for (const auto& [text, message] : cases) {
        try {
            sim::Fixture::load(writeFile(dir, text));
            ADD_FAILURE() << "loaded " << text.toStdString();
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(sim::Fixture::load(dir.filePath("missing.txt")), std::runtime_error);
}
