/*
 * Runs a PortLog on an in-memory line through a whole cycle of monitoring off, on and off again,
 * then reads both files back. Traffic is sent before, during and after redaction, so the trace
 * must hold full hex for some blocks and bare counts for others.
 */
#include "platform/line/portlog.h"

#include "platform/line/memoryline.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A file that cannot be opened reads as empty text.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(PortLog, WritesEntriesAndHexTrafficOnlyWhileEnabled)
{
    QTemporaryDir dir;
    const QString logPath = dir.filePath(kPortLogName), tracePath = dir.filePath(kPortTraceName);
    MemoryLinePair pair;
    PortLog log(pair.host(), logPath, tracePath);
    pair.host().open();
    pair.device().open();

    pair.host().addLogEntry("before monitoring");
    pair.host().write("x");
    EXPECT_FALSE(QFile::exists(logPath));
    EXPECT_FALSE(QFile::exists(tracePath));

    log.setEnabled(true);
    pair.host().addLogEntry("GetPrg-PollInit-Msg_InitMsg");
    pair.host().write(QByteArray("\x02" "0/20-00/", 9));
    pair.device().write(QByteArray(20, '\x06'));
    // The twenty bytes must arrive before redaction is turned on, because PortLog asks for the
    // flag as each block is reported.
    pair.flush();
    pair.host().setTraceRedacted(true);   // a file of secrets
    pair.host().write("1234");
    pair.device().write("5678");
    pair.flush();
    pair.host().setTraceRedacted(false);
    pair.host().raiseLineError(LineError::Framing);
    log.setEnabled(false);
    pair.host().addLogEntry("after monitoring");

    const QString logText = readAll(logPath);
    EXPECT_TRUE(logText.contains(" GetPrg-PollInit-Msg_InitMsg\n"));
    EXPECT_TRUE(logText.contains("Line error 4 framing"));
    // Both entries made while monitoring was off contain this word, so one check covers them.
    EXPECT_FALSE(logText.contains("monitoring"));
    const QStringList trace = readAll(tracePath).split('\n', Qt::SkipEmptyParts);
    // Stops the test on a wrong count, as the lines below index into the list.
    ASSERT_EQ(trace.size(), 5); // Tx, Rx of 16 bytes, Rx continued, the secrets' counts
    EXPECT_TRUE(trace[0].endsWith(" Tx 02 30 2F 32 30 2D 30 30 2F"));
    EXPECT_TRUE(trace[1].contains(" Rx 06 06"));
    EXPECT_TRUE(trace[2].startsWith("   ") && trace[2].endsWith("06 06 06 06"));
    EXPECT_TRUE(trace[3].endsWith(" Tx 4 bytes (not shown)"));
    EXPECT_TRUE(trace[4].endsWith(" Rx 4 bytes (not shown)"));

    // Qt reports the owner's rights under both the Owner and the User flags, so both are masked
    // out before the rest is compared with 0.
    for (const QString& path : {logPath, tracePath}) // register traffic: owner only
        EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser), 0)
            << path.toStdString();
}
