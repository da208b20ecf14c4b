// A Sharp 410's PLUs through the queue over a pseudo-terminal against the simulated register
// of each ROM: saved, put on sale, sent in full, in part and appended, saved back with their
// classes; its mix and match, PBLU code format, set and link PLUs sent and saved back.
#include "registers/sharp410/programming/mixmatch.h"
#include "registers/sharp410/programming/plu.h"
#include "registers/sharp410/programming/plusale.h"
#include "registers/sharp410/programming/setlinkplu.h"
#include "registers/sharp410/tecrsharp410.h"

#include "engine/ecrregistry.h"
#include "engine/testing/recordgolden.h"
#include "registers/sharp410/testing/sharp410sessionbed.h"

namespace plusessiontest {

struct Rom {
    int version;
    const char* name;
    const char* fixture;
    QString suffix;            // of the class names
    int saleCode;              // the PLU put on sale
    double price;              // its regular price
    QStringList codes;         // the register's PLUs, in key order
    QVariantList saleStock;    // its stock after the first save
};

// One simulated register for the whole flow, so what a send leaves there a later save reads.
class PluSessionTest : public Sharp410SessionBed {
protected:
    void start(const Rom& rom)
    {
        setRom(rom.version);
        startSimulator(QStringLiteral("410"), rom.name, sim::Fixture::load(QStringLiteral(SHARP410_FIXTURES "/") + rom.fixture));
        suffix = rom.suffix;
    }

    // The class of this ROM (the PLU classes have their own for the second).
    std::unique_ptr<tEcrPrg> prg(const QString& className)
    {
        return EcrPrgClasses().create(className.contains("PLU") ? className + suffix : className);
    }

    // Runs `jobs` (class name, send) on REG1 in one session; their statuses.
    QList<int> run(const QList<std::pair<QString, bool>>& jobs)
    {
        tCommList l;
        l.Machine = machine();
        l.Machine->CommPort = core->openPty();
        for (const auto& [className, send] : jobs)
            l.Items.push_back(send ? sendJob(prg(className)) : saveJob(prg(className)));
        Sharp410SessionBed::run(l);
        return record.statuses;
    }

    std::unique_ptr<platform::Table> table(const QString& className) { return OpenMachinePrgTable(*machine(), *prg(className)); }

    Rows rows(const QString& className, const QStringList& columns)
    {
        auto t = table(className);
        return ReadRows(*t, columns);
    }

    // The records of the register's file `key` as a save would give them.
    int heldRecords(const QString& key) { return int(core->fixture().blocks(key).value(0).mid(10, 4).toInt(nullptr, 16)); }

    // A sale of `code` at `price` running from yesterday to tomorrow.
    void scheduleSale(int code, double price)
    {
        tEcrPrgSharp410PluSale sale;
        const QString sales = sale.GetTableName(), items = sale.GetDetailTableName();
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), sale.GetFieldDefs(), sale.GetIndexDefs(), sales));
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), sale.GetDetailFieldDefs(), sale.GetDetailIndexDefs(), items));
        const QDateTime now = QDateTime::currentDateTime();
        appendRow(sales, {{"SaleNumber", 1}, {"Description", "Sale 1"}, {"StartDate", now.date().addDays(-1)},
                          {"StartTime", now.time()}, {"EndDate", now.date().addDays(1)}, {"EndTime", now.time()}});
        appendRow(items, {{"SaleNumber", 1}, {"PluCode", code}, {"Price", 1.25}, {"SalePrice", price}});
    }

    void flow(const Rom& rom);

    QString suffix;
};

void PluSessionTest::flow(const Rom& rom)
{
    start(rom);
    if (rom.version == 2) {
        // this register counts stock in thousandths
        const QString srv = tMachineContext("REG1").PrgId("SRV Parameters").value() + ".tEcrPrgSharp410SrvParameters2A.dat";
        FieldDefs defs;
        AddFieldDef(1, "FractionalQuantity", FieldType::Boolean, 0, false, defs);
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), defs, {}, srv));
        appendRow(srv, {{"FractionalQuantity", true}});
    }

    // saved from the register
    ASSERT_EQ(run({{"tEcrPrgSharp410PLU", false}}), QList<int>{kGood}) << sessionLog.toStdString();
    Rows saved = rows("tEcrPrgSharp410PLU", {"PLUCode", "StockQuantity"});
    ASSERT_EQ(saved.size(), rom.codes.size());
    for (int i = 0; i < saved.size(); ++i)
        EXPECT_EQ(saved[i][0].toString(), rom.codes[i]);
    EXPECT_EQ(saved[0][1], rom.saleStock[0]);

    // a class, a sale, and a full send carrying the sale price
    {
        auto t = table("tEcrPrgSharp410PLU");
        ASSERT_TRUE(t->locate({"PLUCode"}, {rom.saleCode}));
        t->edit();
        t->setValue("UserGroup1", 4);
        t->setValue("UserGroup1Desc", "Drinks");
        t->post();
    }
    scheduleSale(rom.saleCode, 0.99);
    ASSERT_EQ(run({{"tEcrPrgSharp410PLU", true}}), QList<int>{kGood}) << sessionLog.toStdString();
    const QByteArray held = core->fixture().blocks("file-11").value(1);
    EXPECT_EQ(held.mid(8 + (rom.version == 2 ? 38 : 22), 6), "000099") << "the first PLU, on sale: " << held.constData();

    // right after: "PLU Changes Only" finds nothing changed since the "PLU" send, the sale's
    // PLU included (sales count from the whole file's send too)
    const int storedBefore = int(core->fixture().stored("file-11").size());
    ASSERT_EQ(run({{"tEcrPrgSharp410PLUChangesOnly", true}}), QList<int>{kGood}) << sessionLog.toStdString();
    EXPECT_TRUE(sessionLog.contains("No Data for: PLU Changes Only")) << sessionLog.toStdString();
    EXPECT_EQ(core->fixture().stored("file-11").size(), storedBefore) << "nothing sent";

    // a new PLU appended to the register's file
    {
        auto t = table("tEcrPrgSharp410PLU");
        t->append();
        t->setValue("PLUCode", 777);
        t->setValue("Description", "NEW");
        t->setValue("Price1", 5.0);
        t->post();
    }
    ASSERT_EQ(run({{"tEcrPrgSharp410PLUAppend", true}}), QList<int>{kGood}) << sessionLog.toStdString();
    EXPECT_EQ(heldRecords("file-11"), rom.codes.size() + 1);

    // saved back during the sale: classes kept, the regular price is not lost
    ASSERT_EQ(run({{"tEcrPrgSharp410PLU", false}}), QList<int>{kGood}) << sessionLog.toStdString();
    Rows back = rows("tEcrPrgSharp410PLU", {"PLUCode", "UserGroup1", "UserGroup1Desc", "Price1", "OnSale", "SalePrice"});
    ASSERT_EQ(back.size(), rom.codes.size() + 1);
    const auto sold = std::find_if(back.begin(), back.end(), [&](const QVariantList& r) { return r[0].toInt() == rom.saleCode; });
    ASSERT_NE(sold, back.end());
    EXPECT_EQ((*sold)[1], 4);
    EXPECT_EQ((*sold)[2], "Drinks");
    EXPECT_EQ((*sold)[3], rom.price);
    EXPECT_EQ((*sold)[4], true);
    EXPECT_EQ((*sold)[5], 0.99);

    // mix and match and PBLU code format: saved, edited, sent, saved back equal
    ASSERT_EQ(run({{"tEcrPrgSharp410MixMatch", false}, {"tEcrPrgSharp410PBLU", false}}), (QList<int>{kGood, kGood}))
        << sessionLog.toStdString();
    {
        auto mix = table("tEcrPrgSharp410MixMatch");
        ASSERT_EQ(mix->recordCount(), 10);
        ASSERT_TRUE(mix->locate({"TableNumber"}, {2}));
        mix->edit();
        mix->setValue("Description", "Two for five");
        mix->setValue("MatchCount", 2);
        mix->setValue("AdjustAmount", 5.0);
        mix->post();
        auto pblu = table("tEcrPrgSharp410PBLU");
        ASSERT_TRUE(pblu->first());
        pblu->edit();
        pblu->setValue("CurrentCode", 17);
        pblu->post();
    }
    const QStringList mixColumns = {"TableNumber", "Description", "MatchCount", "AdjustAmount"};
    const QStringList pbluColumns = {"StartCode", "EndCode", "CurrentCode"};
    const Rows mixSent = rows("tEcrPrgSharp410MixMatch", mixColumns), pbluSent = rows("tEcrPrgSharp410PBLU", pbluColumns);
    EXPECT_EQ(mixSent[0].mid(2), (QVariantList{3, 1.0}));
    EXPECT_EQ(pbluSent, (Rows{{1, 1000, 17}}));
    ASSERT_EQ(run({{"tEcrPrgSharp410MixMatch", true}, {"tEcrPrgSharp410PBLU", true}, {"tEcrPrgSharp410MixMatch", false},
                   {"tEcrPrgSharp410PBLU", false}}),
              (QList<int>{kGood, kGood, kGood, kGood}))
        << sessionLog.toStdString();
    EXPECT_EQ(rows("tEcrPrgSharp410MixMatch", mixColumns), mixSent);
    EXPECT_EQ(rows("tEcrPrgSharp410PBLU", pbluColumns), pbluSent);
}

} // namespace plusessiontest

using plusessiontest::PluSessionTest;

TEST_F(PluSessionTest, FirstRom)
{
    flow({0, "RCC1A", "sharp410-plu-rcc1a.txt", "", 101, 1.25, {"101", "102", "103"}, {24}});
}

TEST_F(PluSessionTest, SecondRomWithStockInThousandths)
{
    flow({2, "RCC2A", "sharp410-plu-rcc2a.txt", "2A", 12, 1.99, {"12", "1234567"}, {3.5}});
}

// The set and link PLUs of each ROM: saved from the register as its fixture holds them, one
// entry added, sent, the register's copy holding the added entry's record, saved back equal.
TEST_F(PluSessionTest, SetAndLinkPlusSavedSentAndSavedBack)
{
    const QStringList setColumns{"Number", "PLUCode", "TiedPLU1", "TiedPLU2", "TiedPLU3"};
    const QStringList linkColumns{"TableNumber", "PluCode", "LinkPlu1", "LinkPlu2", "LinkPlu3"};
    const struct {
        plusessiontest::Rom rom;
        const char *set, *link;
        Rows sets, links;
        QByteArray addedSet, addedLink;   // the register's record of the entry the PC adds
    } roms[] = {
        {{0, "RCC1A", "sharp410-plu-rcc1a.txt"}, "tEcrPrgSharp410SetPlu", "tEcrPrgSharp410LinkPlu",
         {{1, 103, 101, 102, 0}}, {{1, 101, 102, 103, 0}, {2, 102, 101, 0, 0}},
         "05" "000102" "000103" + QByteArray(54, '0'), "09" "000103" "000101" "000102" + QByteArray(18, '0')},
        {{2, "RCC2A", "sharp410-plu-rcc2a.txt"}, "tEcrPrgSharp410SetPlu2A", "tEcrPrgSharp410LinkPlu2A",
         {{3, 4901234567894.0, 12, 0, 0}}, {{1, 12, 4901234567894.0, 99999999999999.0, 0}},
         "05" "00000000001234" "00000000000012" + QByteArray(126, '0'),
         "09" "00000000001234" "00000000000012" "00000000000013" + QByteArray(42, '0')},
    };
    for (const auto& r : roms) {
        SCOPED_TRACE(r.rom.name);
        start(r.rom);
        ASSERT_EQ(run({{r.set, false}, {r.link, false}}), (QList<int>{kGood, kGood})) << sessionLog.toStdString();
        EXPECT_EQ(rows(r.set, setColumns), r.sets);
        EXPECT_EQ(rows(r.link, linkColumns), r.links);

        const bool secondRom = r.rom.version == 2;
        appendRow(table(r.set)->name(), {{"Number", 5}, {"PLUCode", secondRom ? 1234 : 102}, {"TiedPLU1", secondRom ? 12 : 103},
                                             {"TiedPLU2", 0}, {"TiedPLU3", 0}});
        appendRow(table(r.link)->name(), {{"TableNumber", 9}, {"PluCode", secondRom ? 1234 : 103},
                                               {"LinkPlu1", secondRom ? 12 : 101}, {"LinkPlu2", secondRom ? 13 : 102},
                                               {"LinkPlu3", 0}});
        const Rows sets = rows(r.set, setColumns), links = rows(r.link, linkColumns);
        ASSERT_EQ(run({{r.set, true}, {r.link, true}}), (QList<int>{kGood, kGood})) << sessionLog.toStdString();
        EXPECT_TRUE(core->fixture().blocks("file-13").value(1).endsWith(r.addedSet)) << core->fixture().blocks("file-13").value(1).constData();
        EXPECT_TRUE(core->fixture().blocks("file-12").value(1).endsWith(r.addedLink)) << core->fixture().blocks("file-12").value(1).constData();
        EXPECT_EQ(heldRecords("file-13"), sets.size());
        EXPECT_EQ(heldRecords("file-12"), links.size());

        ASSERT_EQ(run({{r.set, false}, {r.link, false}}), (QList<int>{kGood, kGood})) << sessionLog.toStdString();
        EXPECT_EQ(rows(r.set, setColumns), sets);
        EXPECT_EQ(rows(r.link, linkColumns), links);
    }
}
