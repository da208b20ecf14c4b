/*
 * Checks how TextLines splits bytes into lines, how it reports each line's end and number, and how
 * reading stops. linesOf drains a reader over a QBuffer and returns the lines together with the
 * last status and line number. The test of the bound also reads from a device that has no end and
 * counts the bytes it hands out.
 */
#include "platform/text/textlines.h"

#include <QBuffer>
#include <QStringList>
#include <gtest/gtest.h>

using platform::TextLines;

namespace {

// The lines of `bytes` as read, then how the reading ended.
QList<QByteArray> linesOf(const QByteArray& bytes, qsizetype longest, TextLines::Status* ended = nullptr,
                          int* number = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TextLines lines(buffer, longest);
    QList<QByteArray> read;
    TextLines::Status status;
    // The loop leaves at the first status other than Line, so a line that is too long ends the
    // list just as the end of the bytes does; `ended` tells the two apart.
    while ((status = lines.next()) == TextLines::Line)
        read << lines.line();
    if (ended)
        *ended = status;
    if (number)
        *number = lines.number();
    return read;
}

}  // namespace

TEST(TextLines, EveryLineEndAndTheLastLineWithoutOne)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<QByteArray> lines;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"lone CR, last byte CR", "a\rb\r", {"a", "b"}},
        {"no end after the last", "a\r\nb", {"a", "b"}},
        {"empty lines kept", "\r\n\nb\r\r\n", {"", "", "b", ""}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        TextLines::Status ended;
        EXPECT_EQ(linesOf(c.bytes, 10, &ended), c.lines) << c.name;
        EXPECT_EQ(ended, TextLines::End) << c.name;
    }
}

TEST(TextLines, EachLineTellsHowItEnded)
{
    QBuffer buffer;
    // The second CR after "d" ends an empty line of its own, so these bytes make six lines.
    buffer.setData("a\r\nb\nc\rd\r\re");
    buffer.open(QIODevice::ReadOnly);
    TextLines lines(buffer, 10);
    const TextLines::LineEnd ends[] = {TextLines::CrLf, TextLines::Lf, TextLines::LoneCr, TextLines::LoneCr,
                                   TextLines::LoneCr, TextLines::EndOfDevice};
    for (const TextLines::LineEnd end : ends) {
        ASSERT_EQ(lines.next(), TextLines::Line);
        EXPECT_EQ(lines.lineEnd(), end) << lines.line().constData();
    }
    EXPECT_EQ(lines.next(), TextLines::End);
}

TEST(TextLines, CrLfSplitAcrossBlocksIsOneLineEnd)
{
    // The blocks are 64 KiB: the CR is the block's last byte, its LF the next block's first.
    const QByteArray first(64 * 1024 - 1, 'x');
    // A reader that took the CR as a lone line end would return an empty line for the LF between
    // the two. The bound is twice the block, so the long first line is not refused.
    EXPECT_EQ(linesOf(first + "\r\nb\r\n", 128 * 1024), (QList<QByteArray>{first, "b"}));
}

TEST(TextLines, ALineLongerThanTheBoundIsRefusedByNumberWithoutBeingReadWhole)
{
    TextLines::Status ended;
    int number = 0;
    // "12345" is one byte over the bound of 4 and has number 2; the line after it is not reached.
    EXPECT_EQ(linesOf("ok\r\n12345\r\nnever\r\n", 4, &ended, &number), QList<QByteArray>{"ok"});
    EXPECT_EQ(ended, TextLines::TooLong);
    EXPECT_EQ(number, 2);
    // A line exactly as long as the bound is still taken.
    EXPECT_EQ(linesOf("1234", 4, &ended), QList<QByteArray>{"1234"});
    EXPECT_EQ(ended, TextLines::End);

    // 400 MB of one line would be refused after the bound and one block, not read whole.
    struct Endless : QIODevice {
        qint64 served = 0;
        qint64 readData(char* data, qint64 max) override
        {
            // Each read is served in full and no line end ever comes, so only the bound can stop
            // the reader.
            std::fill(data, data + max, 'x');
            served += max;
            return max;
        }
        qint64 writeData(const char*, qint64) override { return -1; }
    } endless;
    endless.open(QIODevice::ReadOnly);
    TextLines lines(endless, 4096);
    EXPECT_EQ(lines.next(), TextLines::TooLong);
    EXPECT_EQ(lines.number(), 1);
    EXPECT_LT(endless.served, 1024 * 1024);
}
