#pragma once
// Sam4s 7000 report blocks stored as polls from the work file, as the protocol module hands
// them over: each data block a frame of 9 leading bytes, its records and 4 trailing bytes.
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"

namespace sam4sreportbed {

// A stored frame around `records` (file 190's header; the report reads none of it).
inline QByteArray frame(const QByteArray& records)
{
    return QByteArray::fromHex("1002" "0001" "BE" "0000" "0000") + records + QByteArray::fromHex("1003" "0000");
}

// `count` records of a zero counter of 4 bytes and a zero total of 5.
inline QByteArray zeroRecords(int count)
{
    return QByteArray::fromHex("0000000C" "000000000C").repeated(count);
}

}  // namespace sam4sreportbed

class Sam4sReportBed : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        work = std::make_unique<tWorkFile>(home.filePath("work.ECR"));
    }

    // Stores `blocks` (the header first) as a poll of `rpt` from REG1; the error when it fails.
    QString poll(tEcrRpt& rpt, const QList<QByteArray>& blocks)
    {
        WriteWholeFile(work->path(), WorkFileBytes(blocks));
        rpt.MachineId = "REG1";
        try {
            CreateOrRestructureTable(reportFolder(), rpt.GetFieldDefs(), rpt.GetIndexDefs(), rpt.GetTableName());
            rpt.CreatePollRecord("tEcrSam4s7000", "REG1", 1, 1, 1003);
            rpt.RptFlToTbl(*work, rpt.GetTableName());
        } catch (const std::exception& e) {
            work->close();
            return QString::fromUtf8(e.what());
        }
        work->close();
        return {};
    }

    Rows rows(const QString& table, const QStringList& columns)
    {
        platform::Table t(reportFolder(), table);
        return t.exists() ? ReadRows(t, columns) : Rows();
    }

    std::unique_ptr<tWorkFile> work;
};
