#pragma once
// Received Sharp 410 report blocks as the protocol module stores them (start character and
// sequence digit ahead, check and CR behind), and a bed that stores them as a poll of a
// report from machine REG1.
#include "protocols/sharp/testing/sharpreceivedblock.h"
#include "registers/sharp/testing/sharpreportbed.h"
#include "registers/sharp410/programming/counters.h"
#include "registers/sharp410/tecrsharp410.h"

namespace sharp410reportbed {

inline const QByteArray kHeader = SharpReceivedBlock("/HDR1/" + QByteArray(50, '0'));

// A data block holding `records` (the 8 characters of block head ahead of them).
inline QByteArray dataBlock(const QList<QByteArray>& records, bool last = true)
{
    QByteArray text = "0000" + QByteArray::number(int(records.size()), 16).toUpper().rightJustified(2, '0') + (last ? "01" : "00");
    for (const QByteArray& r : records)
        text += r;
    return SharpReceivedBlock(text);
}

class Sharp410ReportTest : public SharpReportBed {
protected:
    void SetUp() override
    {
        SharpReportBed::SetUp();
        RegisterSharp410Family();
    }

    // Stores `blocks` as a poll of `rpt` from REG1; false (and the message) when it fails.
    bool poll(tEcrRpt& rpt, const QList<QByteArray>& blocks, QString* why = nullptr)
    {
        return pollWith(rpt, blocks, [&] { rpt.RptFlToTbl(*work, rpt.GetTableName()); }, why);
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

    // REG1's SRV parameters of `className` counting quantities in thousandths or not.
    void srv(const QString& className, bool fractional)
    {
        lookupTable("SRV Parameters", className, {{{"FractionalQuantity", fractional}}});
    }
};

}  // namespace sharp410reportbed
