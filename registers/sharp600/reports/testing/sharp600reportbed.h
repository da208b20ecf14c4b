#pragma once
// Sharp 600 report blocks as the protocol modules store them, built from binary records (the
// text form is their upper-case hex), and a bed that stores them as a poll of machine REG1.
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/workfile.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp600/reports/tecrrptsharp600.h"

void RegisterSharp600Family();

#include <array>

namespace sharp600reportbed {

using Widths = std::array<quint8, 80>;

inline Widths widths(std::initializer_list<std::pair<int, int>> set)
{
    Widths w{};
    for (const auto& [i, v] : set)
        w[size_t(i)] = quint8(v);
    return w;
}

// Text form: STX, sequence "1", the text, check "00", CR.
inline QByteArray textFrame(const QByteArray& text)
{
    return "\x02" "1" + text + "00\r";
}

inline QByteArray textHeader(const Widths& w)
{
    QByteArray text = "/HDR1/" "01" "01" "0000" "000000" "01" "01";
    for (quint8 v : w)
        text += QByteArray::number(v, 16).toUpper().rightJustified(2, '0');
    return textFrame(text);
}

inline QByteArray textData(const QList<QByteArray>& records, bool last = true)
{
    QByteArray text = "0000" + QByteArray::number(int(records.size()), 16).toUpper().rightJustified(2, '0') + (last ? "01" : "00");
    for (const QByteArray& r : records)
        text += r.toHex().toUpper();
    return textFrame(text);
}

// Binary form: 6 frame bytes, "/HDR1/", the header values, the widths from byte 21.
inline QByteArray binaryHeader(const Widths& w)
{
    QByteArray block = QByteArray::fromHex("006503014300") + "/HDR1/" + QByteArray(9, '\0');
    for (quint8 v : w)
        block += char(v);
    return block;
}

inline QByteArray binaryData(const QList<QByteArray>& records)
{
    QByteArray block;
    for (const QByteArray& r : records)
        block += r;
    return block;
}

class Sharp600ReportTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        RegisterSharpFamily();
        RegisterSharp600Family();
        work = std::make_unique<tWorkFile>(home.filePath("work.ECR"));
    }

    // Stores `blocks` as a poll of `rpt` from REG1 (binary when `binary`); false (and the
    // message) when it fails.
    bool poll(tEcrRptSharp600& rpt, const QList<QByteArray>& blocks, bool binary, QString* why = nullptr)
    {
        WriteWholeFile(work->path(), WorkFileBytes(blocks));
        rpt.MachineId = "REG1";
        try {
            CreateOrRestructureTable(reportFolder(), rpt.GetFieldDefs(), rpt.GetIndexDefs(), rpt.GetTableName());
            rpt.CreatePollRecord("N/A", "REG1", 1, 2, 0);
            if (binary)
                rpt.LoadSavedFile(*work, rpt.GetTableName());
            else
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

    // REG1's programming table of file `prgName`, class `className`, holding `rows` (columns
    // typed by their first value: text, Boolean, double a Float, else Integer), as a saved
    // programming file leaves it.
    void lookupTable(const QString& prgName, const QString& className, const QList<ColumnValues>& rows)
    {
        const QString name = tMachineContext("REG1").PrgId(prgName).value() + "." + className + ".dat";
        FieldDefs defs;
        for (const auto& [column, value] : rows.value(0)) {
            const bool text = value.typeId() == QMetaType::QString;
            const FieldType type = text                                  ? FieldType::String
                                   : value.typeId() == QMetaType::Bool   ? FieldType::Boolean
                                   : value.typeId() == QMetaType::Double ? FieldType::Float
                                                                         : FieldType::Integer;
            AddFieldDef(defs.size() + 1, column, type, text ? 24 : 0, false, defs);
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

    std::unique_ptr<tWorkFile> work;
};

}  // namespace sharp600reportbed
