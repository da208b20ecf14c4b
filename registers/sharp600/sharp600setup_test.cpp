// A Sharp 600 and a Sharp 700 entered on the machine setup screen, on a port the program
// settings map to the simulated register: allocations and options saved, tares, departments,
// groups and PLUs sent and saved back through the communications selection and the queue.
#include "registers/sharp600/programming/dept.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/programming/plutables.h"
#include "registers/sharp600/programming/scaletare.h"

#include "engine/testing/recordgolden.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp600/screens/tfrmdept.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/setup/testing/machineentry.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/sharpdialect.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <functional>

namespace sharp600setuptest {

const QString kSend = QStringLiteral("Send Programs To Register");
const QString kSave = QStringLiteral("Save Programs From Register");

struct Model {
    int number;   // 2 Sharp 600, 3 Sharp 700
    const char* name;
    const char* options;   // the options' program name on this model
};
const Model kModels[] = {{2, "600", "SRV Parameters"}, {3, "700", "Srv Parameters"}};

class Sharp600SetupTest : public TillLineTest {
protected:
    // TILL 6 entered as model `m` on a register holding the store's fixture.
    void setUpModel(const Model& m)
    {
        auto sharp = std::make_unique<sim::SharpDialect>();
        ASSERT_EQ(sharp->setModel(m.name, {}), QString());
        dialect = sharp.get();
        serve(std::move(sharp), sim::Fixture::load(QStringLiteral(SHARP600_FIXTURES "/sharp%1-store.txt").arg(m.name)));
        model = m.number;
        EnterDirectMachine(dialogs, {"TILL 6", "P6", 6, kSharpMfg, m.number, 0, "Till Line"});
    }

    // Checks `files` under `action` of TILL 6 in the selection and begins; the statuses of
    // the session's jobs' history rows come back with the session's log.
    int run(const QString& action, const QStringList& files)
    {
        pending.reset();   // the queue's data module is one at a time
        pending = std::make_unique<TdmPending>();
        TfrmCommSelection selection(nullptr, CommSelectionMode::Communicate);
        const QList<QTreeWidgetItem*> items = offered(selection, action);
        for (const QString& file : files) {
            const auto job = std::find_if(items.begin(), items.end(), [&](QTreeWidgetItem* i) { return i->text(0) == file; });
            EXPECT_NE(job, items.end()) << action.toStdString() << " " << file.toStdString();
            if (job != items.end())
                (*job)->setCheckState(0, Qt::Checked);
        }
        beginAsIs(selection);
        platform::Table history(dataFolder(), "History");
        history.open();
        history.last();
        log = history.value("CommLog").toString();
        return history.value("Status").toInt();
    }

    // The files under `action` of TILL 6, in the groups the files name ("Department Group"
    // under "Department"; "Dynamic UPC", which names no group, beside them).
    static QList<QTreeWidgetItem*> offered(TfrmCommSelection& selection, const QString& action)
    {
        QList<QTreeWidgetItem*> files;
        const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
            if (node->childCount() == 0)
                files << node;
            for (int c = 0; c < node->childCount(); ++c)
                walk(node->child(c));
        };
        for (int m = 0; m < selection.tvwCommunicate->topLevelItemCount(); ++m) {
            QTreeWidgetItem* node = selection.tvwCommunicate->topLevelItem(m);
            for (int c = 0; node->text(0) == "TILL 6" && c < node->childCount(); ++c)
                if (node->child(c)->text(0) == action)
                    walk(node->child(c));
        }
        return files;
    }

    template <class Prg600, class Prg700>
    std::unique_ptr<platform::Table> table()
    {
        std::unique_ptr<tEcrPrg> prg = model == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<Prg700>())
                                                   : std::make_unique<Prg600>();
        prg->SetMachine(tMachineContext::Of("TILL 6"));
        return prg->OpenPrgTable(model == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<Prg700>())
                                            : std::make_unique<Prg600>());
    }
    std::unique_ptr<platform::Table> tares() { return table<tEcrPrgSharp600ScaleTare, tEcrPrgSharp700ScaleTare>(); }
    std::unique_ptr<platform::Table> depts() { return table<tEcrPrgSharp600Dept, tEcrPrgSharp700Dept>(); }
    std::unique_ptr<platform::Table> groups() { return table<tEcrPrgSharp600DeptGroup, tEcrPrgSharp700DeptGroup>(); }
    std::unique_ptr<platform::Table> plus() { return table<tEcrPrgSharp600PLU, tEcrPrgSharp700PLU>(); }

    // The columns the register keeps, each table read in key order.
    struct Snapshot {
        Rows tares, depts, groups, plus;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot()
    {
        return {ReadRows(*tares(), {"TareNumber", "Tare", "Description"}),
                ReadRows(*depts(), {"DeptNumber", "Description", "Price1", "Group1", "HALO", "AmtEntry", "Taxable1",
                                    "OutputKP1", "Sign"}),
                ReadRows(*groups(), {"DeptNumber", "Description"}),
                ReadRows(*plus(), {"PLUCode", "Type", "Description", "Price1", "DeptNumber"})};
    }

    static void setValues(platform::Table& t, const QList<QPair<QString, QVariant>>& values)
    {
        for (const auto& [column, value] : values)
            t.setValue(column, value);
        t.post();
    }

    // On the department screen of TILL 6: the first description typed over in its cell,
    // dropped with Esc, and the second row clicked.
    void escAndClickOnTheDepartments(const Model& m)
    {
        CurrentEcrPrg = m.number == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700Dept>())
                                      : std::make_unique<tEcrPrgSharp600Dept>();
        CurrentEcrPrg->SetMachine(tMachineContext::Of("TILL 6"));
        {
            TfrmEcrPrgSharp600Dept screen(nullptr, nullptr);
            screen.resize(900, 600);
            screen.show();
            QApplication::setActiveWindow(&screen);
            maint::testing::ClickGridCell(screen.grdData, 0, "Description");
            QTest::keyClick(screen.grdData, Qt::Key_F2);
            QTest::keyClicks(QApplication::focusWidget(), "BAKERY");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            maint::testing::ClickGridCell(screen.grdData, 1, "Description");
            EXPECT_TRUE(screen.close());
        }
        CurrentEcrPrg.reset();
    }

    void storeRound(const Model& m);
    void pluTablesRound(const Model& m);

    sim::SharpDialect* dialect = nullptr;
    int model = 2;
    QString log;
};

} // namespace sharp600setuptest

using namespace sharp600setuptest;

// The store's round: what a user of either model does from a fresh machine.
void Sharp600SetupTest::storeRound(const Model& m)
{
    const int good = int(CommStatus::Successful);
    {
        setUpModel(m);

        // no allocation yet: the tare send is refused before a byte goes out
        tEcrPrgSharp600ScaleTare defaults;
        defaults.InsertDefaults(*tares());
        EXPECT_NE(run(kSend, {"Scale Table"}), good);
        EXPECT_TRUE(log.contains("Save File Allocations from the register first")) << log.toStdString();
        EXPECT_TRUE(dialect->commands().filter("/10-").isEmpty()) << dialect->commands().join(' ').toStdString();

        ASSERT_EQ(run(kSave, {"File Allocations", m.options}), good) << log.toStdString();
        ASSERT_EQ(run(kSave, {"Scale Table", "Department", "Department Group"}), good) << log.toStdString();
        EXPECT_EQ(ReadRows(*depts(), {"DeptNumber", "Description", "Price1", "AmtEntry", "OutputKP1"}),
                  (Rows{{1, "GROCERY", 0.0, 1, 0}, {2, "DELI", 3.5, 2, 1}}));
        EXPECT_EQ(ReadRows(*tares(), {"TareNumber", "Tare"}), (Rows{{1, 0.35}, {2, 1.2}}));

        // edited on the PC, sent, and saved back as sent
        {
            auto t = depts();
            ASSERT_TRUE(t->locate({"DeptNumber"}, {2}));
            t->edit();
            setValues(*t, {{"Description", "DELICATESSEN"}, {"Price1", 12.34}, {"Sign", 1}, {"HALO", 97}});
            t = tares();
            ASSERT_TRUE(t->locate({"TareNumber"}, {1}));
            t->edit();
            setValues(*t, {{"Tare", 0.5}, {"Description", "Cup"}});
            t = groups();
            ASSERT_TRUE(t->locate({"DeptNumber"}, {2}));
            t->edit();
            setValues(*t, {{"Description", "BEER"}});
            t = plus();
            t->append();
            setValues(*t, {{"PLUCode", 7.0}, {"Type", 0}, {"PluIndex", 1}, {"Description", "TEA"}, {"Price1", 1.5},
                           {"DeptNumber", 2}});
        }
        const Snapshot sent = snapshot();
        EXPECT_EQ(run(kSend, {"Scale Table", "Department", "Department Group", "PLU/UPC"}), good) << log.toStdString();
        // the in-line 600 passes the departments on; the 700 stands alone
        const QStringList rje = dialect->commands().filter("31-00/4100");
        EXPECT_EQ(rje.size(), m.number == 2 ? 1 : 0) << dialect->commands().join(' ').toStdString();
        if (m.number == 2) {
            EXPECT_TRUE(rje.value(0).endsWith("0/31-00/4100////07/")) << rje.value(0).toStdString();
        }
        EXPECT_EQ(run(kSave, {"Scale Table", "Department", "Department Group", "PLU/UPC"}), good) << log.toStdString();
        EXPECT_EQ(snapshot(), sent) << log.toStdString();
        EXPECT_EQ(depts()->recordCount(), 2);

        // nothing changed since the send: a changes-only send has nothing to send, also after
        // a description typed on the screen and dropped with Esc, and another row clicked
        EXPECT_EQ(run(kSend, {"Department Changes Only"}), good) << log.toStdString();
        EXPECT_TRUE(log.contains("No Data for: Department Changes Only")) << log.toStdString();
        escAndClickOnTheDepartments(m);
        EXPECT_EQ(run(kSend, {"Department Changes Only"}), good) << log.toStdString();
        EXPECT_TRUE(log.contains("No Data for: Department Changes Only")) << log.toStdString();

        // an append adds to the register's file
        {
            auto t = depts();
            t->append();
            setValues(*t, {{"DeptNumber", 3}, {"Description", "BAKERY"}, {"Price1", 2.0}, {"AmtEntry", 1}});
        }
        EXPECT_EQ(run(kSend, {"Department Append"}), good) << log.toStdString();
        EXPECT_EQ(run(kSave, {"Department"}), good) << log.toStdString();
        EXPECT_EQ(ReadRows(*depts(), {"DeptNumber", "Description"}),
                  (Rows{{1, "GROCERY"}, {2, "DELICATESSEN"}, {3, "BAKERY"}}));
    }
}

TEST_F(Sharp600SetupTest, ASharp600SetUpOnTheScreenSendsAndSavesItsFiles)
{
    storeRound(sharp600setuptest::kModels[0]);
}

TEST_F(Sharp600SetupTest, ASharp700SetUpOnTheScreenSendsAndSavesItsFiles)
{
    storeRound(sharp600setuptest::kModels[1]);
    // the 700 has no dynamic bar codes: the save ends at once
    EXPECT_EQ(run(kSave, {"Dynamic UPC"}), int(CommStatus::Successful)) << log.toStdString();
    EXPECT_TRUE(log.contains("Dynamic UPC Not Allocated")) << log.toStdString();
}

// The store's condiment, link PLU and mix-and-match tables saved from the register (the
// 600's link records longer by field 10), described on the PC, sent and saved back with their
// descriptions; the 700 holds no condiment tables.
void Sharp600SetupTest::pluTablesRound(const Model& m)
{
    const int good = int(CommStatus::Successful);
    {
        setUpModel(m);
        const bool six = m.number == 2;
        const QStringList files{"Condiment Table", "Link PLU Table", "Mix and Match Table"};
        ASSERT_EQ(run(kSave, {"File Allocations", m.options}), good) << log.toStdString();
        ASSERT_EQ(run(kSave, files), good) << log.toStdString();
        EXPECT_EQ(log.contains("Condiment Table Not Allocated"), !six) << log.toStdString();
        auto link = table<tEcrPrgSharp600LinkPlu, tEcrPrgSharp700LinkPlu>();
        auto mix = table<tEcrPrgSharp600MixMatch, tEcrPrgSharp700MixMatch>();
        auto cond = table<tEcrPrgSharp600CondTbl, tEcrPrgSharp700CondTbl>();
        EXPECT_EQ(ReadRows(*link, {"TableNumber", "Description", "LinkPlu1", "LinkPlu2"}), (Rows{{7, "", 12345.0, 7.0}}));
        EXPECT_EQ(ReadRows(*mix, {"TableNumber", "MatchCount", "AdjustAmount"}), (Rows{{1, 3, 1.5}}));
        EXPECT_EQ(ReadRows(*cond, {"TableNumber", "PLU2", "NextTableNum"}),
                  six ? (Rows{{1, 1234567890123.0, 2}, {2, 0.0, 0}}) : Rows{});
        for (platform::Table* t : {link.get(), mix.get(), cond.get()})
            for (bool more = t->first(); more; more = t->next()) {
                t->edit();
                setValues(*t, {{"Description", QStringLiteral("TABLE %1").arg(t->value("TableNumber").toInt())}});
            }
        const auto all = [&] {
            return QList<Rows>{ReadRows(*table<tEcrPrgSharp600LinkPlu, tEcrPrgSharp700LinkPlu>(), {"TableNumber", "Description", "LinkPlu1", "LinkPlu2"}),
                               ReadRows(*table<tEcrPrgSharp600MixMatch, tEcrPrgSharp700MixMatch>(), {"TableNumber", "Description", "MatchCount", "AdjustAmount"}),
                               ReadRows(*table<tEcrPrgSharp600CondTbl, tEcrPrgSharp700CondTbl>(), {"TableNumber", "Description", "PLU1", "PLU2"})};
        };
        link.reset();
        mix.reset();
        cond.reset();
        const QList<Rows> described = all();
        EXPECT_EQ(run(kSend, files), good) << log.toStdString();
        const QStringList rje = dialect->commands().filter("31-00/4220");
        EXPECT_EQ(rje.size(), six ? 1 : 0) << dialect->commands().join(' ').toStdString();
        if (six) {
            EXPECT_TRUE(rje.value(0).endsWith("0/31-00/4220////07/")) << rje.value(0).toStdString();
        }
        EXPECT_EQ(run(kSave, files), good) << log.toStdString();
        EXPECT_EQ(all(), described) << log.toStdString();
    }
}

TEST_F(Sharp600SetupTest, ASharp600sPluTablesSavedDescribedSentAndSavedBack)
{
    pluTablesRound(sharp600setuptest::kModels[0]);
}

TEST_F(Sharp600SetupTest, ASharp700sPluTablesSavedDescribedSentAndSavedBack)
{
    pluTablesRound(sharp600setuptest::kModels[1]);
}
