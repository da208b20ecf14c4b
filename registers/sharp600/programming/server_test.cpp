// The Sharp 600/700 server file: a server's record worked by hand in both modes, the values
// the register's fields cannot hold refused before a send, the new row's defaults.
#include "registers/sharp600/programming/server.h"

#include "registers/sharp600/testing/sharp600filebed.h"

namespace {

// Server 12 "ANN", code 1234, drawer 1, 12.5 %, GLU 1 1234, GLU 50 9999, register, IRC 5,
// terminal 2.
QByteArray annRecord()
{
    // The first two pieces make 19 bytes; the 96 zero bytes are GLU 2 to GLU 49, two bytes each,
    // so GLU 50 lands at byte 115. The rate 12.5 is carried with two decimals as 001250, and the
    // register flag on its own sets bit 1 of its byte, giving 02.
    return QByteArray::fromHex("0012" "1234" "01" "000001000199999999" "001250" "1234") + QByteArray(96, '\0') +
           QByteArray::fromHex("9999" "02" "05" "02" "414E4E") + QByteArray(5, '\0');
}

ColumnValues annRow()
{
    ColumnValues row{{"CashierNumber", 12}, {"Name", "ANN"}, {"Code", 1234}, {"Drawer", 1}, {"Rate", 12.5},
                     {"Reg", true},         {"IndClkZ1", false}, {"IRC", 5},   {"TerminalNumber", 2}};
    for (int n = 1; n <= tEcrPrgSharp600Server::kGluCodes; ++n)
        row.append({QStringLiteral("GLU%1").arg(n), n == 1 ? 1234 : n == 50 ? 9999 : 0});
    return row;
}

class Sharp600ServerTest : public Sharp600FileBed {};

TEST_F(Sharp600ServerTest, AServerInBothModes)
{
    // Checked first, since a miscounted sample would make the comparisons below meaningless.
    ASSERT_EQ(annRecord().size(), 128);
    tEcrPrgSharp600Server server;
    server.TransferMode = 2;
    ExpectGoldenRecords(server, {{"binary", annRecord(), annRow()}});
    server.TransferMode = 3;
    // ASCII mode carries the same record as upper-case hex digits, two for a byte, so 256
    // characters.
    ExpectGoldenRecords(server, {{"ASCII", annRecord().toHex().toUpper(), annRow()}});
    EXPECT_TRUE(server.HoldsSecrets());
    EXPECT_EQ(server.SecretColumns(), QStringList{"Code"});

    // bytes 5 to 13 are the register's whatever it sent before
    QByteArray other = annRecord();
    other.replace(5, 9, QByteArray(9, '\x42'));
    tEcrPrgSharp700Server server700;
    server700.TransferMode = 2;
    // Decoding only: encoding this row would write the fixed nine bytes and not the 42s.
    ExpectGoldenRecords(server700, {{"fixed bytes", other, annRow(), GoldenWay::DecodeOnly}});
    EXPECT_EQ(server700.ClassName(), "tEcrPrgSharp700Server");
}

TEST_F(Sharp600ServerTest, ValuesTheRegisterCannotHoldAreRefused)
{
    tEcrPrgSharp600Server server;
    // Each value lies just outside its field: 10000 needs a fifth digit, the rate 10000.00 is
    // 1000000 in hundredths and needs seven, 256 is hex 100. Drawer 10 would fit its four bits, so
    // the limit alone refuses it.
    const struct {
        const char* column;
        QVariant value;
        const char* fault;
    } cases[] = {
        {"CashierNumber", 10000, "CashierNumber 10000 does not fit the register's 4 digits"},
        {"Code", 12345, "Code 12345 does not fit the register's 4 digits"},
        {"Drawer", 10, "Drawer 10 is not between 0 and 9"},
        {"Rate", 10000.0, "Rate 10000 does not fit the register's 6 digits"},
        {"GLU7", 10000, "GLU7 10000 does not fit the register's 4 digits"},
        {"IRC", 256, "IRC 256 does not fit the register's 2 hex digits"},
        {"TerminalNumber", -1, "TerminalNumber -1 does not fit the register's 2 hex digits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // A fresh row for each case, accepted before its one column changes, ties the message to
        // that value.
        RecordRow row = RowOf(server.NewRow(), annRow());
        EXPECT_EQ(server.CheckRow(row), "");
        row.setValue(c.column, c.value);
        EXPECT_EQ(server.CheckRow(row), c.fault);
    }
    // a send stops at the row, before any block is written
    allocate({{81, 6, 10, {{0, 128}}}});
    QStringList columns;
    Rows rows{{}};
    for (const auto& [column, value] : annRow()) {
        columns << column;
        // Names and values are appended in step, so each value stays under its column; 12 is again
        // a drawer that four bits could hold.
        rows[0] << (column == "Drawer" ? QVariant(12) : value);
    }
    try {
        sent(server, columns, rows);
        // Reached when sent() does not throw, so a send that is let through fails the test.
        ADD_FAILURE() << "the send went through";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Server, row 1: Drawer 12 is not between 0 and 9");
    }
}

TEST_F(Sharp600ServerTest, ANewServerHasDrawerOneAndNoCode)
{
    tEcrPrgSharp600Server server;
    auto table = tableOf(server, {"CashierNumber"}, {});
    table->open();
    table->append();
    // Works on the row that append() has just opened: the server's FillDefaults neither appends
    // nor posts.
    server.InsertDefaults(*table);
    EXPECT_EQ(table->value("Drawer"), 1);
    EXPECT_EQ(table->value("Code"), 0);
    EXPECT_EQ(table->value("Name").toString(), "");
    EXPECT_EQ(table->value("GLU50"), 0);
    EXPECT_EQ(table->value("Reg"), false);
    EXPECT_TRUE(server.DefaultsPerRecord());
}

} // namespace
