// The Sharp 600's and 700's PLU menus and customer presets against the simulated register over
// a pseudo-terminal (ASCII) and TCP/IP (binary): the shop's files saved from the register as
// its fixture holds them, and tables sent and saved back unchanged.
#include "registers/sharp600/programming/customerpreset.h"
#include "registers/sharp600/programming/fileallocation.h"
#include "registers/sharp600/programming/plumenu.h"
#include "registers/sharp600/testing/sharp600sessionbed.h"

#include "engine/commmachine.h"

namespace {

class Sharp600MenuSessionTest : public Sharp600SessionBed {
protected:
    void TearDown() override
    {
        core.reset();
        Sharp600SessionBed::TearDown();
    }

    // REG1 as `model` on a simulated register holding `fixture`: on a pseudo-terminal, or
    // with `tcp` behind a localhost socket.
    tCommList listFor(const Model& model, sim::Fixture fixture, bool tcp = false)
    {
        startModel(model, std::move(fixture));
        const quint16 port = tcp ? core->listenTcp(0) : 0;
        EXPECT_TRUE(setRegisterRow({{"Model", model.number},
                                    {"CommType", int(tcp ? kCommTcpIp : kCommDirect)},
                                    {"PCAddress", "10.0.0.114"},
                                    {"RegAddress", "127.0.0.1"},
                                    {"GatewayAddress", QString::number(port)}}));
        tCommList list;
        list.Machine = machine();
        if (!tcp)
            list.Machine->CommPort = core->openPty();
        return list;
    }

    static sim::Fixture allocationOf(const Model& m)
    {
        return sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp%1-alloc.txt").arg(m.name));
    }

    static std::unique_ptr<tEcrPrg> customers(const Model& m)
    {
        return m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700CustomerPreset>())
                             : std::make_unique<tEcrPrgSharp600CustomerPreset>();
    }

    static std::unique_ptr<tEcrPrg> menus(const Model& m)
    {
        return m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700PLUMenu>())
                             : std::make_unique<tEcrPrgSharp600PLUMenu>();
    }
};

const QStringList kCustomerColumns{"CustCode", "CustName", "CustAddress", "MakeDate", "BuyDate", "GuestUse", "NewGuest"};
const QStringList kMenuColumns{"Number", "Text", "MenuType1", "PLU1", "MenuType2", "PLU2", "MenuType3", "PLU3"};

} // namespace

// The fixture's menus and customer, written by hand from their layouts, read into the tables.
TEST_F(Sharp600MenuSessionTest, TheShopsMenusAndCustomersSavedFromTheRegister)
{
    const Model& m = kModels[0];
    tCommList list = listFor(m, sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp600-store.txt")));
    tables->define(false, 0, 0, {174}, {});
    list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
    list.Items.push_back(saveJob(menus(m)));
    list.Items.push_back(saveJob(customers(m)));
    run(list);
    EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood, kGood})) << sessionLog.toStdString();
    EXPECT_EQ(rows(*customers(m), kCustomerColumns),
              (Rows{{42.0, "JONES", "2 HIGH ST", QDateTime(QDate(2024, 1, 5), QTime(0, 0)),
                     QDateTime(QDate(2025, 3, 9), QTime(0, 0)), 1, 0}}));
    EXPECT_EQ(rows(*menus(m), kMenuColumns), (Rows{{1, "LUNCH", 2, 1234.0, 1, 2.0, 0, 0.0},
                                                   {2, "DRINKS", 2, 7.0, 0, 0.0, 0, 0.0}}));
}

// Menus sent on each model and each line and saved back as they were: the register's copy
// holds the records as laid out.
TEST_F(Sharp600MenuSessionTest, MenusSentAndSavedBackUnchanged)
{
    for (const bool tcp : {false, true})
    for (const Model& m : kModels) {
        SCOPED_TRACE(std::string(m.name) + (tcp ? " on TCP/IP" : " on a serial line"));
        tCommList list = listFor(m, allocationOf(m), tcp);
        const Rows menuRows{{1, "LUNCH", 2, 1234.0, 1, 2.0, 0, 0.0},
                            {2, "DRINKS", 2, 999999999999.0, 2, 7.0, 1, 1.0},
                            {3, "", 0, 0.0, 0, 0.0, 0, 0.0},
                            {4, "D", 0, 0.0, 0, 0.0, 0, 0.0},
                            {99, "LAST MENU OF 16C", 1, 1.0, 0, 0.0, 0, 0.0}};
        {
            auto table = OpenMachinePrgTable(*list.Machine, *menus(m));
            table->emptyTable();
            for (const QVariantList& row : menuRows) {
                table->append();
                menus(m)->InsertDefaults(*table);
                for (int i = 0; i < kMenuColumns.size(); ++i)
                    table->setValue(kMenuColumns[i], row[i]);
                table->post();
            }
        }
        list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
        list.Items.push_back(sendJob(menus(m)));
        list.Items.push_back(saveJob(menus(m)));
        run(list);
        EXPECT_EQ(record.statuses, (QList<int>(3, kGood))) << sessionLog.toStdString();
        EXPECT_EQ(rows(*menus(m), kMenuColumns), menuRows);
        const QList<QByteArray> stored = core->fixture().stored("file-AB");
        ASSERT_EQ(stored.size(), 3);   // the header and two blocks of four and one
        EXPECT_EQ(stored[1].left(8 + 30), "00000400" "01" "00000000001234" "FC000000000002");
        EXPECT_EQ(stored[2].left(8 + 2 + 14), "00000101" "99" "FC000000000001");
    }
}

// Customers sent and saved back unchanged on a Sharp 600, a tilde and a grave accent included;
// a Sharp 700 whose allocation has no customers skips both jobs and sends no byte of them.
TEST_F(Sharp600MenuSessionTest, CustomersSentAndSavedBackUnchanged)
{
    for (const bool tcp : {false, true})
    for (const Model& m : kModels) {
        SCOPED_TRACE(std::string(m.name) + (tcp ? " on TCP/IP" : " on a serial line"));
        const bool six = m.number == 2;
        tCommList list = listFor(m, allocationOf(m), tcp);
        tables->define(false, 0, 0, six ? QList<int>{174} : QList<int>{}, {});
        const Rows customerRows{{1.0, "ANN~", "`1 LANE", QDateTime(QDate(2024, 1, 5), QTime(0, 0)),
                                 QDateTime(QDate(2024, 12, 31), QTime(0, 0)), 1, 1},
                                {99999999999999.0, "BOB", "", QVariant(), QDateTime(QDate(2000, 1, 1), QTime(0, 0)), 0, 0}};
        {
            auto table = OpenMachinePrgTable(*list.Machine, *customers(m));
            table->emptyTable();
            for (const QVariantList& row : customerRows) {
                table->append();
                for (int i = 0; i < kCustomerColumns.size(); ++i)
                    table->setValue(kCustomerColumns[i], row[i]);
                table->post();
            }
        }
        list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
        list.Items.push_back(sendJob(customers(m)));
        list.Items.push_back(saveJob(customers(m)));
        run(list);
        EXPECT_EQ(record.statuses, (QList<int>(3, kGood))) << sessionLog.toStdString();
        EXPECT_EQ(rows(*customers(m), kCustomerColumns), customerRows);
        const QList<QByteArray> stored = core->fixture().stored("file-AE");
        if (!six) {
            EXPECT_EQ(sessionLog.count("Customer Preset Not Allocated"), 2) << sessionLog.toStdString();
            EXPECT_TRUE(stored.isEmpty()) << "no byte of the file went out";
            continue;
        }
        if (tcp)
            continue;   // the simulator keeps a binary send in its own blocks
        ASSERT_EQ(stored.size(), 3);   // the header and one customer a block
        EXPECT_EQ(stored[1].left(8 + 30 + 8), "00000100" "00000000000001" "01" "01" "240105" "241231" "414E4EFD");
    }
}
