// The files whose records the register holds a fixed number of: a save bringing one record
// past them and a send of a table holding one fail alike, naming the same bound, and the
// table stays as it was; at the bound both go through.
#include "registers/sam4s7000/programming/functionkeys.h"
#include "registers/sam4s7000/programming/keyboard.h"
#include "registers/sam4s7000/programming/lookupfiles.h"
#include "registers/sam4s7000/programming/printerdriver.h"
#include "registers/sam4s7000/programming/routing.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

#include <algorithm>
#include <functional>

namespace sam4sregisterboundstest {

// The register's blocks of a save holding `records` records of `size` zero bytes, `perBlock`
// a block: block number, file number, first and last record index from 0 (LE16 each), then the
// records; each as the frame the register sends.
QList<QByteArray> zeroRecordFrames(quint8 fileNumber, int size, int perBlock, int records)
{
    QList<QByteArray> frames;
    for (int first = 0, n = 1; first < records; first += perBlock, ++n) {
        const int count = std::min(perBlock, records - first);
        QByteArray block(7, '\0');
        qToLittleEndian<quint16>(quint16(n), block.data());
        block[2] = char(fileNumber);
        qToLittleEndian<quint16>(quint16(first), block.data() + 3);
        qToLittleEndian<quint16>(quint16(first + count - 1), block.data() + 5);
        frames << RegisterFrame(block + QByteArray(count * size, '\0'));
    }
    return frames;
}

// Copies of the table's last `rows` rows with `key` moved on by `step`: the next record of the
// file, past what the register holds.
void appendNextRecord(platform::Table& table, int rows, const QString& key, int step)
{
    table.open();
    QList<QVariantList> copies;
    const auto& fields = table.schema().fields;
    table.last();
    for (int r = 0; r < rows; ++r, table.prior()) {
        QVariantList values;
        for (const auto& f : fields)
            values << table.value(f.name);
        copies.prepend(values);
    }
    for (const QVariantList& values : copies) {
        table.append();
        for (int i = 0; i < int(fields.size()); ++i)
            table.setValue(fields[size_t(i)].name, values[i]);
        table.setValue(key, table.value(key).toInt() + step);
        table.post();
    }
    table.close();
}

struct Bound {
    const char* name;
    std::function<std::unique_ptr<tEcrPrgSam4s7000>()> make;
    int records;        // the register's records
    int rowsARecord;    // table rows one record makes
    const char* key;    // the column numbering the records
    int keyStep;        // the key of the record after the last
    const char* fault;  // what the save and the send both say
};

class Sam4sRegisterBoundsTest : public Sam4sFileBed {};

}  // namespace sam4sregisterboundstest

using namespace sam4sregisterboundstest;

TEST_F(Sam4sRegisterBoundsTest, ASaveAndASendRefuseTheSameRecordsPastTheRegisters)
{
    const Bound bounds[] = {
        {"Function Keys", [] { return std::make_unique<tEcrPrgSam4s7000FunctionKeys>(); }, 270, 1, "KeyNum", 1,
         "Function Keys: block 5 holds records past 270, the register's last"},
        {"KP Routing", [] { return std::make_unique<tEcrPrgSam4s7000KPRouting>(); }, 32, 40, "RegisterNumber", 1,
         "KP Routing: block 11 holds records past 32, the register's last"},
        {"Receipt Printer Routing", [] { return std::make_unique<tEcrPrgSam4s7000ReceiptRouting>(); }, 32, 1, "Number",
         1, "Receipt Printer Routing: block 2 holds records past 32, the register's last"},
        {"Printer Driver", [] { return std::make_unique<tEcrPrgSam4s7000PrinterDriver>(); }, 21, 1, "Number", 1,
         "block 2 holds records past 21, the register's last"},
        {"Non PLU", [] { return std::make_unique<tEcrPrgSam4s7000NonPLU>(); }, 11, 1, "Number", 1,
         "block 2 holds records past 11, the register's last"},
        // five levels of 158 codes: 632 in block 1, 158 in block 2; the table's 160 rows a level
        {"Keyboard", [] { return std::make_unique<tEcrPrgSam4s7000Keyboard>(); }, 5 * 158, 1, "KeyNumber", 2,
         "key codes past level 5, the register's last"},
    };
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.name);
        auto prg = b.make();
        const int size = prg->GetRecordSize(), perBlock = prg->GetRecordsPerBlock();
        auto table = tableOf(*prg, {}, {});

        receive(*prg, *table, zeroRecordFrames(prg->GetFileNumber(), size, perBlock, b.records));
        const Rows held = ReadRows(*table, {b.key});
        ASSERT_FALSE(held.isEmpty());
        EXPECT_NO_THROW(sent(*prg, *table)) << "what the register holds goes back";

        QString saveFault, sendFault;
        try {
            receive(*prg, *table, zeroRecordFrames(prg->GetFileNumber(), size, perBlock, b.records + 1));
            ADD_FAILURE() << "a record past the register's was saved";
        } catch (const ERecMismatch& e) {
            saveFault = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(ReadRows(*table, {b.key}), held) << "the refused save changed the table";

        appendNextRecord(*table, b.rowsARecord, b.key, b.keyStep);
        try {
            sent(*prg, *table);
            ADD_FAILURE() << "a record past the register's was sent";
        } catch (const sam4s::RangeError& e) {
            sendFault = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(saveFault.contains(QLatin1String(b.fault))) << saveFault.toStdString();
        EXPECT_TRUE(sendFault.startsWith("Got Exception Converting Data, Aborting: ")) << sendFault.toStdString();
        EXPECT_TRUE(sendFault.contains(QLatin1String(b.fault))) << sendFault.toStdString();
    }
}
