/*
 * Reads and writes the small settings file of the automatic transfer: an output path, X or Z, and
 * an area number, one to a line. Reading goes through the lines once, keeps each value it can use
 * and records only the first fault, so a caller may get usable settings and a fault together.
 * Whether the file could be opened is reported apart from what is wrong inside it. Writing
 * produces the same three lines without checking them; the checks happen on reading.
 */
#include "quickbooks/autotransferfile.h"

#include "engine/folders.h"
#include "platform/drive/wholefile.h"
#include "platform/text/messagetext.h"
#include "platform/text/textlines.h"
#include "quickbooks/qbtables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

namespace qb {

namespace {

// Past the three lines, a few empty ones are tolerated (an editor's trailing line ends);
// a file that goes on is something else.
constexpr int kLastLineRead = 8;

QString quoted(const QString& value)
{
    return QLatin1Char('"') + platform::startOf(value) + QLatin1Char('"');
}

// Why `name` cannot be the transfer's output file, and what helps when that is not the line
// itself; empty when it can be.
struct OutputFault {
    QString reason;
    QString advice;
};

// The first check that fails decides the reason. The text is judged before the disk is asked, and
// the folder's existence before its write access, so the message names the most basic cause.
OutputFault outputFileFault(const QString& name)
{
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {QStringLiteral("the output file %1 holds a control character").arg(quoted(name)), {}};
    // A relative name would put the file wherever the program happened to be started.
    if (!QDir::isAbsolutePath(name))
        return {QStringLiteral("the output file %1 is not a full path").arg(quoted(name)), {}};
    // The file itself need not exist yet; only a folder of that name is refused.
    const QFileInfo file(name);
    if (file.isDir())
        return {QStringLiteral("the output file %1 is a folder").arg(quoted(name)), {}};
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return {QStringLiteral("the folder of the output file %1 does not exist").arg(quoted(name)), {}};
    // The system says why (a disk mounted read-only, no rights for this user, a full disk);
    // choosing the file again helps only when it is another folder.
    if (const QString problem = FolderWriteProblem(folder.absoluteFilePath()); !problem.isEmpty())
        return {QStringLiteral("the folder of the output file %1 cannot be written: %2").arg(quoted(name), problem),
                QStringLiteral("Choose a file in a folder that can be written (page \"Setup Options\", tab \"Auto "
                               "Transfer Options\", \"Browse\"), or make that folder writable for this user")};
    return {};
}

}  // namespace

QString autoTransferFilePath()
{
    return moduleFolder() + QLatin1Char('/') + QLatin1String(kAutoTransferFile);
}

QString AutoTransferFault::text() const
{
    // The reason is filled in last, so a percent sign in a quoted path is not taken for a
    // placeholder. The reason must come without a full stop, which is added here.
    return QStringLiteral("%1, line %2: %3.").arg(QLatin1String(kAutoTransferFile)).arg(line).arg(reason);
}

AutoTransferFile readAutoTransferFile(const QString& path)
{
    AutoTransferFile read;
    QFile file(path);
    // A file that cannot be opened leaves found false and sets no fault, only the system's error
    // text.
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
    read.found = true;
    // Later faults are dropped, so the message names the earliest line to correct.
    const auto refuse = [&](int line, const QString& reason) {
        if (!read.fault)
            read.fault = AutoTransferFault{line, reason, {}};
    };
    platform::TextLines lines(file, kLongestAutoTransferLine);
    int taken = 0;
    for (;;) {
        const platform::TextLines::Status status = lines.next();
        if (status == platform::TextLines::End)
            break;
        if (status == platform::TextLines::ReadError) {
            read.error = lines.errorString();
            refuse(std::max(lines.number(), 1), QStringLiteral("the file cannot be read: %1").arg(read.error));
            return read;
        }
        if (status == platform::TextLines::TooLong) {
            refuse(lines.number(), QStringLiteral("the line is longer than %1 characters").arg(kLongestAutoTransferLine));
            // Returning here skips the check for missing lines, as the rest of the file was not
            // read.
            return read;
        }
        const int number = lines.number();
        // A refused line counts as present too, so it is not reported as missing afterwards.
        taken = number;
        // A fresh stateless decoder for each line makes a character cut off at the line's end an
        // error there, instead of carrying it into the next line.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(lines.line());
        if (utf8.hasError() || text.contains(QChar(0))) {
            refuse(number, QStringLiteral("the line is not text"));
            continue;
        }
        // A byte order mark left in front would make the path look relative and get it refused.
        if (number == 1 && text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        if (number == 1) {
            // The path is kept even when it is refused below, and an empty first line is no fault.
            // Unlike the two other lines it is not trimmed, since spaces can belong to a file
            // name.
            read.settings.outputFile = text;
            if (!text.isEmpty())
                if (const OutputFault fault = outputFileFault(text); !fault.reason.isEmpty()) {
                    refuse(number, fault.reason);
                    read.fault->advice = fault.advice;
                }
        } else if (number == 2) {
            // Blanks around the letter are accepted, but lower case is not: " Z " passes and "z"
            // is refused. A refused line leaves xReports at its default.
            const QString type = text.trimmed();
            if (type == QLatin1String("X") || type == QLatin1String("Z"))
                read.settings.xReports = type == QLatin1String("X");
            else
                refuse(number, QStringLiteral("%1 is neither X nor Z").arg(quoted(text)));
        } else if (number == 3) {
            bool ok = false;
            const int area = text.trimmed().toInt(&ok);
            // Text that is no number gives 0 with ok false. As with the letter, a refused area
            // keeps the default.
            if (ok && area >= 1 && area <= kAutoTransferAreas)
                read.settings.area = area;
            else
                refuse(number, QStringLiteral("%1 is no area from 1 to %2").arg(quoted(text)).arg(kAutoTransferAreas));
        } else if (!text.trimmed().isEmpty() || number > kLastLineRead) {
            refuse(number, QStringLiteral("the file holds three lines, and this one is more"));
            return read;
        }
    }
    // A missing line is named by the line the file ends with.
    static const char* const kWhat[] = {"", "the output file", "X or Z", "the polled area"};
    if (taken == 0)
        refuse(1, QStringLiteral("the file is empty"));
    else if (taken < 3)
        refuse(taken, QStringLiteral("the file ends here; line %1 (%2) is missing").arg(taken + 1).arg(QLatin1String(kWhat[taken + 1])));
    return read;
}

bool writeAutoTransferSettings(const AutoTransferSettings& settings, const QString& path)
{
    const QString text = settings.outputFile + QLatin1String("\r\n") + settings.pollType() + QLatin1String("\r\n") +
                         QString::number(settings.area) + QLatin1String("\r\n");
    platform::WholeFile file(path);
    // The steps stop at the first failure, so commit is reached only after the whole text was
    // written, and false covers a failure of any of the three.
    return file.open() && file.write(text.toUtf8()) && file.commit();
}

}  // namespace qb
