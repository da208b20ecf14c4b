/*
 * Turns one poll's rows in a report table into comma-separated text and puts that text into an
 * export file. reportRows() filters the table by poll id and builds all lines in memory, either
 * with firstColumns() ahead of the table's own fields or as PLU lines. ExportFile takes such text
 * through add(), and the target changes only at commit(), so a caller must finish with it.
 * writeReportRows() does both steps for a single poll. stampedName() merely computes a name: the
 * Stamped option does not rename anything here, so the caller has to pass the stamped name itself.
 */
#include "shell/polls/pollexport.h"

#include "platform/drive/filemodes.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "engine/tabletext.h"

#include <QFileInfo>
#include <stdexcept>

namespace pollexport {

namespace {

const QChar kComma = QLatin1Char(',');
const QString kLineEnd = QStringLiteral("\r\n");

QString csv(const QString& text)
{
    return tabletext::column(text, kComma, false);
}

// The first columns of a line: the header names or the poll's values.
QStringList firstColumns(int layout, const PollColumns& p, bool header)
{
    const QStringList location = header ? QStringList{"StoreNumber", "MachineNumber", "ReportDate", "ZCounter"}
                                        : QStringList{p.storeNumber, p.machineNumber, p.reportDate, p.zCounter};
    switch (layout) {
    case 0: return {header ? QStringLiteral("PollId") : p.pollId};
    case 1: return location;
    case 2: return QStringList{header ? QStringLiteral("ReportName") : p.reportName} + location;
    case 3:
        return location + (header ? QStringList{"PollType", "PolledArea"}
                                  : QStringList{p.pollType, QStringLiteral("AREA ") + p.area});
    // Layout 4 does not get here, because reportRows() handles it apart. An unknown number yields
    // lines with the table's fields alone.
    default: return {};
    }
}

}  // namespace

QString stampedName(const QString& fileName, const QDateTime& now)
{
    const QString stamp = QStringLiteral("%1_%2_%3_%4_%5_%6")
                              .arg(now.date().month())
                              .arg(now.date().day())
                              .arg(now.date().year())
                              .arg(now.time().hour())
                              .arg(now.time().minute())
                              .arg(now.time().second());
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    // A name that is all extension (".txt") keeps it as its name.
    if (suffix.isEmpty() || info.completeBaseName().isEmpty())
        return fileName + stamp;
    // Only the last extension counts, and the 1 takes off its dot: "Sales.csv.bak" is cut to
    // "Sales.csv", then gets the stamp and ".bak" again.
    return fileName.left(fileName.size() - suffix.size() - 1) + stamp + QLatin1Char('.') + suffix;
}

QByteArray reportRows(const RowsJob& job)
{
    QByteArray rows;
    const auto write = [&rows](const QStringList& columns) { rows += (columns.join(kComma) + kLineEnd).toUtf8(); };
    try {
        platform::Table table(job.reportFolder, job.tableName);
        table.open();
        // The table holds the rows of many polls; with the filter set, first() and next() below
        // walk through this poll's rows alone.
        table.setFilter(platform::Filter::eq(QStringLiteral("PollId"), job.poll.pollId.toInt()));
        const bool plu = job.layout == 4;
        if (job.consolidated && !plu)
            write({QStringLiteral("****** CONSOLIDATE ******")});
        // The poll id column is the table's first field and is not written.
        const std::vector<platform::FieldDef>& all = table.schema().fields;
        // The poll id is skipped by position, not by name, so it must stay the first field of a
        // report table. The test for an empty list keeps begin() + 1 from going past the end.
        const std::vector<platform::FieldDef> fields(all.begin() + (all.empty() ? 0 : 1), all.end());
        if (plu) {
            // The table's name decides whether a second quantity exists; L2Quantity is looked up
            // just for those tables. A row with code 0042, quantity 3 and second quantity 1.5 then
            // gives the two lines "0042,3" and "0042,1.5".
            const bool secondLevel = job.tableName.contains(QLatin1String("410")) || job.tableName.contains(QLatin1String("420"));
            const platform::FieldDef& code = table.fieldDef(QStringLiteral("PLUCode"));
            const platform::FieldDef& quantity = table.fieldDef(QStringLiteral("Quantity"));
            const platform::FieldDef* level2 = secondLevel ? &table.fieldDef(QStringLiteral("L2Quantity")) : nullptr;
            for (bool more = table.first(); more; more = table.next()) {
                const QString c = csv(tabletext::valueText(code, table.value(code.name)));
                write({c, csv(tabletext::valueText(quantity, table.value(quantity.name)))});
                if (level2)
                    write({c, csv(tabletext::valueText(*level2, table.value(level2->name)))});
            }
        } else {
            if (job.headers) {
                QStringList line = firstColumns(job.layout, job.poll, true);
                for (const platform::FieldDef& f : fields)
                    line << csv(f.name);
                write(line);
            }
            // The poll's own values are the same on each line, so they are quoted once before the
            // loop.
            QStringList first;
            for (const QString& c : firstColumns(job.layout, job.poll, false))
                first << csv(c);
            for (bool more = table.first(); more; more = table.next()) {
                QStringList line = first;
                for (const platform::FieldDef& f : fields)
                    line << csv(tabletext::valueText(f, table.value(f.name)));
                write(line);
            }
        }
        // PLU lines carry no markers even for a consolidated poll; this condition must match the
        // one that writes the opening marker.
        if (job.consolidated && !plu)
            write({QStringLiteral("**** END CONSOLIDATE ****")});
    } catch (const platform::TableError& e) {
        // Callers are promised a std::runtime_error, so the table's error is passed on as one with
        // its message.
        throw std::runtime_error(e.message().toStdString());
    }
    return rows;
}

// Only Overwrite starts empty. Append, Stamped and any unexpected number start from the old
// content.
ExportFile::ExportFile(const QString& fileName, int fileOption)
    : m_file(fileName, platform::WholeFile::Temporary::Listed)   // in a folder the user chose
{
    // Appending too goes through a whole copy: a cut write never cuts the old file's last line.
    const auto start = fileOption == Overwrite ? platform::WholeFile::Start::Empty : platform::WholeFile::Start::WithOldContent;
    m_file.open(start, platform::kOwnerAndGroup);   // a new file: the rights of the tables
}

void ExportFile::add(const QByteArray& rows)
{
    if (!m_file.write(rows))
        fail();
}

void ExportFile::commit()
{
    if (!m_file.commit())
        fail();
}

// The cause is read from the file object at this moment, so call this directly after the step that
// failed.
void ExportFile::fail() const
{
    throw WriteError(QStringLiteral("%1 cannot be written: %2").arg(m_file.fileName(), m_file.errorString()).toStdString());
}

void writeReportRows(const RowsJob& job)
{
    // The rows are read before the target is opened, so a missing table fails without the export
    // file being touched.
    const QByteArray rows = reportRows(job);
    ExportFile file(job.fileName, job.fileOption);
    file.add(rows);
    file.commit();
}

}  // namespace pollexport
