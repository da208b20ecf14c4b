// The Sharp 600/700 system options: the default record worked out bit by bit by hand, the
// options that travel as codes, and what a save leaves of the PC's own column.
#include "registers/sharp600/programming/srvparams.h"

#include "registers/sharp600/testing/sharp600filebed.h"

namespace {

// The default row's 62 bytes.
const QByteArray kDefault600 = QByteArray::fromHex(
    "00020050800300000005003000100000200000240000006101041100004014000000223351002040000000000010143303030000000010600000000000"
    "00");

// The row comes in by value and is the starting point: a column that DecodeRecord leaves alone
// keeps what the caller put there. The tax-method loop below relies on this to see which codes
// don't touch Tax3Method.
RecordRow decoded(tEcrPrgSharp600SrvParameters& options, const QByteArray& record, RecordRow row)
{
    int offset = 0;
    options.DecodeRecord(row, record, offset, 0);
    return row;
}

// The buffer is sized by GetRecordSize, so TransferMode must be set before the call: 62 bytes in
// mode 2, 124 hex digits in mode 3.
QByteArray encoded(tEcrPrgSharp600SrvParameters& options, const RecordRow& row)
{
    QByteArray record(options.GetRecordSize(), '\0');
    int offset = 0;
    options.EncodeRecord(record, row, offset, 0);
    return record;
}

class Sharp600OptionsTest : public Sharp600FileBed {
protected:
    // The header and data block a send of the default row writes.
    QList<QByteArray> sentDefault(tEcrPrgSharp600SrvParameters& options)
    {
        auto table = tableOf(options, {"BroadcastComm"}, {});
        table->open();
        options.InsertDefaults(*table);
        options.InsertDefaults(*table);   // a second call adds nothing
        EXPECT_EQ(table->recordCount(), 1);
        table->close();
        tWorkFile work(workPath());
        options.TblToPrgFl(work, *table, true);
        work.openForReading();
        QList<QByteArray> blocks;
        for (QByteArray block; work.readBlock(block);)
            blocks << block;
        work.close();
        return blocks;
    }
};

TEST_F(Sharp600OptionsTest, TheDefaultRowInBothModesAndModels)
{
    ASSERT_EQ(kDefault600.size(), 62);
    tEcrPrgSharp600SrvParameters options;
    options.TransferMode = 2;
    // The data block opens with offset 0000 and length 003E (62 bytes), then the two bytes that
    // RAMFileExtraBytes reserves, so the record starts at byte 6.
    EXPECT_EQ(sentDefault(options).value(1).toHex(), (QByteArray::fromHex("0000003E0000") + kDefault600).toHex());
    options.TransferMode = 3;
    const QList<QByteArray> ascii = sentDefault(options);
    // A RAM file leaves 00 in the file-number place and puts its own number, 193 = C1, in the
    // table-number place.
    EXPECT_EQ(ascii.value(0).left(10), "/HDR1/00C1");
    EXPECT_EQ(ascii.value(1), "0000003E01" + kDefault600.toHex().toUpper());   // 124 digits after the head

    tEcrPrgSharp700SrvParameters options700;
    options700.TransferMode = 2;
    QByteArray expected = kDefault600;
    expected[3] = 0;   // LCDFormat 0
    expected[5] = 0;   // FoodStamp 0
    EXPECT_EQ(sentDefault(options700).value(1).mid(6).toHex(), expected.toHex());
}

TEST_F(Sharp600OptionsTest, OptionsThatTravelAsCodes)
{
    tEcrPrgSharp600SrvParameters options;
    options.TransferMode = 2;
    const RecordRow defaults = decoded(options, kDefault600, options.NewRow());
    EXPECT_EQ(defaults.value("GT1OnZ"), true);    // inverted: bit 6 of byte 14 clear
    EXPECT_EQ(defaults.value("IRBaudRate"), 6);   // code 8 in bits 4-7 of byte 4
    EXPECT_EQ(defaults.value("LCDFormat"), 1);
    EXPECT_EQ(defaults.value("StampLogoMsgControl"), 1);
    EXPECT_EQ(defaults.value("BroadcastComm"), QVariant());
    EXPECT_EQ(encoded(options, defaults).toHex(), kDefault600.toHex());

    // tax-method codes: Tax4Method, Tax3Method, Tax1_2Method; 10 to 15 keep Tax3Method
    const int t3[] = {0, 0, 1, 2, 1, 2, 0, 0, 3, 3, 9, 9, 9, 9, 9, 9};
    for (int code = 0; code < 16; ++code) {
        QByteArray record = kDefault600;
        record[9] = char(code);
        // Tax3Method starts as 9, a value no code decodes to, so a 9 in t3 means the decoder left
        // the column alone. Code 5, for example, gives Tax4Method 1, Tax3Method 2 and Tax1_2Method
        // 1.
        const RecordRow row = decoded(options, record, RowOf(options.NewRow(), {{"Tax3Method", 9}}));
        EXPECT_EQ(row.value("Tax4Method"), code < 4 ? 0 : 1) << code;
        EXPECT_EQ(row.value("Tax3Method"), t3[code]) << code;
        EXPECT_EQ(row.value("Tax1_2Method"), code & 1) << code;
    }
    RecordRow addOn = defaults;   // Tax4Method 0 with Tax3Method 3 goes as code 3: back as 2
    addOn.setValue("Tax4Method", 0);
    addOn.setValue("Tax3Method", 3);
    EXPECT_EQ(quint8(encoded(options, addOn)[9]) & 0x0F, 3);
    EXPECT_EQ(decoded(options, encoded(options, addOn), options.NewRow()).value("Tax3Method"), 2);

    for (const int code : {0, 1, 6, 7}) {   // GLU codes with no PBLU meaning
        QByteArray record = kDefault600;
        // The mask 8F clears bits 4 to 6 and keeps the rest of byte 36: the default 51 becomes 01,
        // and code 6 then makes it 61.
        record[36] = char((quint8(record[36]) & 0x8F) | code << 4);
        const RecordRow row = decoded(options, record, options.NewRow());
        EXPECT_EQ(row.value("GLU_PBLUSystem"), 1) << code;
        EXPECT_EQ(row.value("GLU_PBLUCodeEntryCompu"), true) << code;
    }
    QByteArray stamp4 = kDefault600;   // "3 Line Hdr & Ftr" travels as code 5
    // The low three bits hold the code, so the default 61 becomes 64. The decoder reads both 4 and
    // 5 as option value 4 and the encoder writes 5, so a record that arrived with 4 goes back with
    // 5.
    stamp4[23] = char((quint8(stamp4[23]) & 0xF8) | 4);
    const RecordRow four = decoded(options, stamp4, options.NewRow());
    EXPECT_EQ(four.value("StampLogoMsgControl"), 4);
    EXPECT_EQ(quint8(encoded(options, four)[23]) & 0x07, 5);
    stamp4[23] = char((quint8(stamp4[23]) & 0xF8) | 5);
    EXPECT_EQ(decoded(options, stamp4, options.NewRow()).value("StampLogoMsgControl"), 4);

    RecordRow tlog = defaults;   // two decimal digits over serial lines, one byte over TCP/IP
    tlog.setValue("RecordNumTLog", 12);
    EXPECT_EQ(quint8(encoded(options, tlog)[44]), 0x0C);
    options.TransferMode = 3;
    // Character 88 is byte 44 at two characters a byte. The number stands there as the decimal
    // digits "12", where a hex image would show "0C".
    EXPECT_EQ(encoded(options, tlog).mid(88, 2), "12");
    EXPECT_EQ(decoded(options, encoded(options, tlog), options.NewRow()).value("RecordNumTLog"), 12);
    tlog.setValue("RecordNumTLog", 100);
    EXPECT_EQ(options.CheckRow(tlog), "RecordNumTLog 100 is not between 0 and 99");
}

TEST_F(Sharp600OptionsTest, ASaveLeavesThePcsBroadcastSettingEmpty)
{
    tEcrPrgSharp600SrvParameters options;
    auto table = tableOf(options, {"BroadcastComm"}, {});
    table->open();
    options.InsertDefaults(*table);
    table->first();
    table->edit();
    // A value is stored first, so the null expected at the end shows that the save replaced it and
    // not that the column was empty all along.
    table->setValue("BroadcastComm", 1);
    table->post();
    table->close();
    // 10 + 174 = 184 characters make a whole ASCII header: 24 characters, then two for each of 80
    // field sizes. Sizes of zero pass because CheckFieldSizes skips RAM files.
    const QByteArray header = "/HDR1/00C1" + QByteArray(174, '0');
    receive(options, {sharp::dataBlock("0" + header), sharp::dataBlock("00000003E01" + kDefault600.toHex().toUpper())});
    EXPECT_EQ(rowsOf(options, {"BroadcastComm", "IRBaudRate", "InLineSystem"}), (Rows{{QVariant(), 6, false}}));
}

} // namespace
