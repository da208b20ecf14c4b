// The Sharp 600's and 700's PLU menus against the simulated register over a pseudo-terminal:
// the shop's menus saved from the register as its fixture holds them, edited, sent and saved
// back unchanged.
#include "registers/sharp600/programming/fileallocation.h"
#include "registers/sharp600/programming/plumenu.h"
#include "registers/sharp600/testing/sharp600sessionbed.h"

namespace {

class Sharp600MenuSessionTest : public Sharp600SessionBed {
protected:
    tCommList listFor(const Model& model, sim::Fixture fixture)
    {
        EXPECT_TRUE(setRegisterRow({{"Model", model.number}}));
        tCommList list;
        list.Machine = machine();
        startModel(model, std::move(fixture));
        list.Machine->CommPort = core->openPty();
        return list;
    }

    static std::unique_ptr<tEcrPrg> menus(const Model& m)
    {
        return m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700PLUMenu>())
                             : std::make_unique<tEcrPrgSharp600PLUMenu>();
    }
};

const QStringList kMenuColumns{"Number", "Text", "MenuType1", "PLU1", "MenuType2", "PLU2", "MenuType3", "PLU3"};

} // namespace

// The fixture's menus as the Part lays them out, read into the table.
TEST_F(Sharp600MenuSessionTest, TheShopsMenusSavedFromTheRegister)
{
    const Model& m = kModels[0];
    tCommList list = listFor(m, sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp600-store.txt")));
    list.Items.push_back(saveJob(MakeSharpFileAlloc(m.number)));
    list.Items.push_back(saveJob(menus(m)));
    run(list);
    EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
    EXPECT_EQ(rows(*menus(m), kMenuColumns), (Rows{{1, "LUNCH", 2, 1234.0, 1, 2.0, 0, 0.0},
                                                   {2, "DRINKS", 2, 7.0, 0, 0.0, 0, 0.0}}));
}

// Menus sent on each model and saved back as they were: the register's copy holds the
// records the Part lays out.
TEST_F(Sharp600MenuSessionTest, MenusSentAndSavedBackUnchanged)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        tCommList list = listFor(m, sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp%1-alloc.txt").arg(m.name)));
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
