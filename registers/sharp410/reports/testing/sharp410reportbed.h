#pragma once
// Received Sharp 410 report blocks as the protocol module stores them (start character and
// sequence digit ahead, check and CR behind), and a bed that stores them as a poll of a
// report from machine REG1.
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/workfile.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp410/programming/counters.h"
#include "registers/sharp410/tecrsharp410.h"

namespace sharp410reportbed {

// A received block of `text`.
inline QByteArray frame(const QByteArray& text)
{
    return "\x02" "1" + text + "00\r";
}

inline const QByteArray kHeader = frame("/HDR1/" + QByteArray(50, '0'));

// A data block holding `records` (the 8 characters of block head ahead of them).
inline QByteArray dataBlock(const QList<QByteArray>& records, bool last = true)
{
    QByteArray text = "0000" + QByteArray::number(int(records.size()), 16).toUpper().rightJustified(2, '0') + (last ? "01" : "00");
    for (const QByteArray& r : records)
        text += r;
    return frame(text);
}

class Sharp410ReportTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp410Family();
        work = std::make_unique<tWorkFile>(home.filePath("work.ECR"));
    }

    // Stores `blocks` as a poll of `rpt` from REG1; false (and the message) when it fails.
    bool poll(tEcrRpt& rpt, const QList<QByteArray>& blocks, QString* why = nullptr)
    {
        WriteWholeFile(work->path(), WorkFileBytes(blocks));
        rpt.MachineId = "REG1";
        try {
            CreateOrRestructureTable(reportFolder(), rpt.GetFieldDefs(), rpt.GetIndexDefs(), rpt.GetTableName());
            rpt.CreatePollRecord("N/A", "REG1", 1, 2, 0);
            rpt.RptFlToTbl(*work, rpt.GetTableName());
        } catch (const std::exception& e) {
            work->close();
            if (why)
                *why = QString::fromUtf8(e.what());
            return false;
        }
        work->close();
        return true;
    }

    Rows rows(const QString& table, const QStringList& columns)
    {
        platform::Table t(reportFolder(), table);
        return t.exists() ? ReadRows(t, columns) : Rows();
    }

    void setCounters(const QList<QPair<QString, QVariant>>& values)
    {
        auto table = tMachineContext("REG1").OpenPrgTable(tEcrPrgSharp410CurrentZ());
        table->emptyTable();
        table->append();
        for (const auto& [field, value] : values)
            table->setValue(field, value);
        table->post();
    }

    // REG1's table of file `prgName` of class `className` holding `rows` (columns typed by
    // their first value), as a saved programming file leaves it.
    void lookupTable(const QString& prgName, const QString& className, const QList<ColumnValues>& rows)
    {
        const QString name = lookupTableName(prgName, className);
        FieldDefs defs;
        for (const auto& [column, value] : rows.value(0)) {
            const bool text = value.typeId() == QMetaType::QString;
            AddFieldDef(defs.size() + 1, column, text ? FieldType::String : value.typeId() == QMetaType::Bool ? FieldType::Boolean : FieldType::Integer,
                        text ? 24 : 0, false, defs);
        }
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), defs, {}, name));
        platform::Table t(dataFolder(), name);
        t.open();
        t.emptyTable();
        for (const ColumnValues& row : rows) {
            t.append();
            for (const auto& [column, value] : row)
                t.setValue(column, value);
            t.post();
        }
    }

    // REG1's SRV parameters of `className` counting quantities in thousandths or not.
    void srv(const QString& className, bool fractional)
    {
        lookupTable("SRV Parameters", className, {{{"FractionalQuantity", fractional}}});
    }

    QString lookupTableName(const QString& prgName, const QString& className) const
    {
        return tMachineContext("REG1").PrgId(prgName).value() + "." + className + ".dat";
    }

    std::unique_ptr<tWorkFile> work;
};

}  // namespace sharp410reportbed
