// The Sharp 600/700 scale table: tares in both modes worked by hand, the weights the register
// cannot hold, and the PC's descriptions over a save from the register.
#include "registers/sharp600/programming/scaletare.h"

#include "registers/sharp600/testing/sharp600filebed.h"

namespace {

class Sharp600TareTest : public Sharp600FileBed {};

TEST_F(Sharp600TareTest, TaresInBothModes)
{
    tEcrPrgSharp600ScaleTare tares;
    tares.TransferMode = 2;
    ExpectGoldenRecords(tares, {
        {"0.35", QByteArray::fromHex("010035"), {{"TareNumber", 1}, {"Tare", 0.35}}},
        {"number 12", QByteArray::fromHex("129999"), {{"TareNumber", 12}, {"Tare", 99.99}}},
    });
    tares.TransferMode = 3;
    ExpectGoldenRecords(tares, {
        {"0.35", "010035", {{"TareNumber", 1}, {"Tare", 0.35}}},
        {"number 12", "121250", {{"TareNumber", 12}, {"Tare", 12.5}}},
    });

    // what the register cannot hold is refused, naming the field
    const RecordRow tooHeavy = RowOf(tares.NewRow(), {{"TareNumber", 1}, {"Tare", 100.0}});
    EXPECT_TRUE(tares.CheckRow(tooHeavy).contains("Tare")) << tares.CheckRow(tooHeavy).toStdString();
    EXPECT_FALSE(tares.CheckRow(RowOf(tares.NewRow(), {{"TareNumber", 1}, {"Tare", -0.01}})).isEmpty());
    EXPECT_TRUE(tares.CheckRow(RowOf(tares.NewRow(), {{"TareNumber", 9}, {"Tare", 99.99}})).isEmpty());
}

TEST_F(Sharp600TareTest, NineDefaultsAndDescriptionsKeptOverASave)
{
    for (int model : {2, 3}) {
        SCOPED_TRACE(model);
        std::unique_ptr<tEcrPrgSharp600ScaleTare> tares =
            model == 3 ? std::make_unique<tEcrPrgSharp700ScaleTare>() : std::make_unique<tEcrPrgSharp600ScaleTare>();
        allocate({{180, model == 3 ? 14 : 15, 9, {{0, 1}, {1, 2}}}}, model);
        {
            auto table = tableOf(*tares, {"TareNumber"}, {});
            table->open();
            tares->InsertDefaults(*table);
            tares->InsertDefaults(*table);   // a second call adds nothing
            EXPECT_EQ(ReadRows(*table, {"TareNumber", "Description", "Tare"}).size(), 9);
        }
        tares->TransferMode = 3;
        const Rows mine{{1, "Cup", 0.35}, {2, "Tray", 1.2}};
        const QList<QByteArray> blocks = sent(*tares, {"TareNumber", "Description", "Tare"}, mine);
        ASSERT_EQ(blocks.size(), 2);
        EXPECT_EQ(blocks[1], "00000201" "010035" "020120");
        // the register gives its weights back; the descriptions are the PC's
        receive(*tares, registerAnswer(*tares, {blocks[0], "00000201" "010040" "020120"}));
        EXPECT_EQ(rowsOf(*tares, {"TareNumber", "Description", "Tare"}), (Rows{{1, "Cup", 0.4}, {2, "Tray", 1.2}}));
        EXPECT_TRUE(tares->GetTableName().endsWith(model == 3 ? ".tEcrPrgSharp700ScaleTare.dat" : ".tEcrPrgSharp600ScaleTare.dat"));
    }
}

} // namespace
