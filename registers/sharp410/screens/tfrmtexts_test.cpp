// The message, slip logo and currency text screens and the barcode reader and kitchen
// printer screens offscreen, opened from the Maintain page of a Sharp 410 or 420: what they
// fill in and show, what they refuse (the file's own message), what they post.
#include "registers/sharp410/screens/tfrmtexts.h"

#include "registers/sharp/sharpfamily.h"
#include "registers/sharp410/programming/devicetables.h"
#include "registers/sharp410/programming/texts.h"
#include "registers/sharp410/testing/sharp410screenbed.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbradiogroup.h"
#include "shell/kit/dbtablemodel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace textscreenstest {

// The tests share one pattern: select a machine, open the screen with its program table, change a
// value through the table or a control, and compare what PostError returns. An empty string means
// that the post went through; otherwise it is the refusal's text.
class TextScreenTest : public Sharp410ScreenBed {
protected:
    // The captions of the screen's labels.
    static QStringList labels(const QWidget& screen)
    {
        QStringList texts;
        // findChildren searches the whole tree below the screen, so labels inside nested widgets
        // are found too.
        for (const QLabel* label : screen.findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }
};

} // namespace textscreenstest

using namespace textscreenstest;

TEST_F(TextScreenTest, MessagesAreTheRegistersOwnAndRefuseWhatItCannotShow)
{
    // Model 0 runs with ROM 0 and model 1 with ROM 2, so one pass of the body covers each screen
    // class and both sets of default messages.
    for (const auto& [model, rom, index] : {std::tuple{0, 0, 13}, std::tuple{1, 2, 16}}) {
        SCOPED_TRACE(model);
        selectMachineAs("REG1", kSharpMfg, model, rom);
        auto screen = model == 1 ? open<TfrmEcrPrgSharp410MessageText>(rom, index, std::make_unique<tEcrPrgSharp420MessageText>(), 1)
                                 : open<TfrmEcrPrgSharp410MessageText>(rom, index, std::make_unique<tEcrPrgSharp410MessageText>());
        ASSERT_NE(screen, nullptr);
        // The screen is asked for by its 410 type in both passes, so only the cast shows which
        // class was made. The comparison holds both ways: a 420 screen for model 1, and none for
        // model 0.
        EXPECT_EQ(model == 1, dynamic_cast<TfrmEcrPrgSharp420MessageText*>(screen.get()) != nullptr);
        expectFitsTheWindow(*screen);
        kit::DataTable& table = screen->tblToUse;
        EXPECT_EQ(table.recordCount(), 99);
        const kit::DbTableModel* grid = screen->grdData->tableModel();
        EXPECT_GE(grid->columnOf("Number"), 0);
        EXPECT_GE(grid->columnOf("Message"), 0);
        ASSERT_TRUE(table.locate({"Number"}, {20}));
        // Message 20 has a default only with ROM 2; with ROM 0 the row exists but its text is
        // null.
        EXPECT_EQ(table.value("Message"), rom == 2 ? QVariant("OFF LINE") : QVariant()) << "the second ROM's message";

        ASSERT_TRUE(table.locate({"Number"}, {4}));
        table.edit();
        table.setValue("Message", "5 \u20AC ONLY");
        EXPECT_EQ(maint::testing::PostError(table), "Message \"5 \u20AC ONLY\": the register has no character \"\u20AC\"");
        // Editing starts again after the refusal, and the new value replaces the refused one
        // before the next post.
        table.edit();
        table.setValue("Message", "COFFEE TIME");
        EXPECT_EQ(maint::testing::PostError(table), "");
        EXPECT_EQ(table.value("Message"), "COFFEE TIME");

        // a hundredth message is refused as it is begun, before anything is typed into it
        QString refused;
        // The refusal arrives as an exception from append(). If nothing were thrown, `refused`
        // would stay empty and the comparison below would fail.
        try {
            table.append();
        } catch (const std::exception& e) {
            refused = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(refused, "Message Text keeps 99 messages, numbered 1 to 99: type over the one to change");
        // The refusal must also leave nothing half begun: the table is not inserting and still
        // counts 99 rows.
        EXPECT_NE(table.state(), kit::DataTable::State::Insert);
        EXPECT_EQ(table.recordCount(), 99);
    }
}

// A message typed into the grid one character past the register's 12 is refused with the
// table, the row and the field named; the row keeps its message, the others are untouched.
TEST_F(TextScreenTest, AMessageTypedTooLongIntoTheGridIsRefusedNotCut)
{
    selectMachineAs("REG1", kSharpMfg, 0, 0);
    auto screen = open<TfrmEcrPrgSharp410MessageText>(0, 13, std::make_unique<tEcrPrgSharp410MessageText>());
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    ASSERT_TRUE(table.locate({"Number"}, {4}));
    table.edit();
    // At 11 characters this fits the 12 allowed; the text typed further down has 13.
    table.setValue("Message", "COFFEE TIME");
    table.post();
    // Reads the rows through a table object of its own, so the result is what was stored and not
    // what the screen's table holds while editing.
    const auto stored = [&] {
        platform::Table t(dataFolder(), table.tableName());
        return ReadRows(t, {"Number", "Message"});
    };
    const QList<QVariantList> before = stored();
    // Index 3 is the fourth row, which is message 4 as long as the rows come in number order.
    ASSERT_EQ(before.value(3), (QVariantList{4, "COFFEE TIME"}));

    ASSERT_TRUE(maint::testing::TypeIntoGridCell(screen->grdData, "Message", "COFFEE TIME 1", 3));
    // Lets queued events run before the dialog's text is read.
    QCoreApplication::processEvents();
    ASSERT_EQ(box->dialogs.messageTexts().size(), 1);
    EXPECT_EQ(box->dialogs.messageTexts().value(0),
              "Row Number 4: \"COFFEE TIME 1\" is longer than the 12 characters of field \"Message\"")
        << "the row, not the table's file";
    // A refused post can leave the row in edit; cancelling drops the typed text before the stored
    // rows are compared.
    if (table.state() != kit::DataTable::State::Browse)
        table.cancel();
    EXPECT_EQ(stored(), before);
}

TEST_F(TextScreenTest, SlipLogoLinesAreEditedInPlaceAndNameTheirModel)
{
    // Both models use the same ROM and index here, so the differences come from the model alone.
    for (const int model : {0, 1}) {
        SCOPED_TRACE(model);
        selectMachineAs("REG1", kSharpMfg, model, 0);
        auto screen = model == 1 ? open<TfrmEcrPrgSharp410SlipLogoText>(0, 23, std::make_unique<tEcrPrgSharp420SlipLogoText>(), 1)
                                 : open<TfrmEcrPrgSharp410SlipLogoText>(0, 23, std::make_unique<tEcrPrgSharp410SlipLogoText>());
        ASSERT_NE(screen, nullptr);
        expectFitsTheWindow(*screen);
        EXPECT_EQ(screen->GetMaxRecords(), 6);
        // These two buttons are the ones keepRows() takes away in the screen's constructor.
        EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
        EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Delete)->isVisible());
        kit::DataTable& table = screen->tblToUse;
        EXPECT_EQ(table.recordCount(), 6);
        ASSERT_TRUE(table.locate({"Number"}, {3}));
        // The default third line carries the model number, which shows that each model's table
        // brought its own defaults.
        EXPECT_EQ(table.value("Text"), model == 1 ? "    ~E~R~-~A~4~2~0" : "    ~E~R~-~A~4~1~0");
        table.edit();
        table.setValue("Text", "\u20AC");
        EXPECT_EQ(maint::testing::PostError(table), "Text \"\u20AC\": the register has no character \"\u20AC\"");
        table.edit();
        table.setValue("Text", "  OPEN 7 DAYS");
        EXPECT_EQ(maint::testing::PostError(table), "");
    }
}

TEST_F(TextScreenTest, CurrencySymbolsOnTheSecondRom)
{
    selectMachineAs("REG1", kSharpMfg, 0, 2);
    auto screen = open<TfrmEcrPrgSharp410CurrencyText>(2, 3, std::make_unique<tEcrPrgSharp410CurrencyText>());
    ASSERT_NE(screen, nullptr);
    expectFitsTheWindow(*screen);
    for (const char* caption : {"Domestic Currency Symbol", "EX1 Currency Symbol", "EX2 Currency Symbol",
                                "EX3 Currency Symbol", "EX4 Currency Symbol"})
        EXPECT_TRUE(labels(*screen).contains(caption)) << caption;
    EXPECT_FALSE(labels(*screen).join(' ').contains("EX5")) << "EX5 is the PC's own and not shown";
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(screen->edtDomesticCurr->text(), "$");
    table.edit();
    table.setValue("EX1Curr", "\u20AC");
    EXPECT_EQ(maint::testing::PostError(table), "EX1Curr \"\u20AC\": the register has no character \"\u20AC\"");
    // typed: a symbol longer than the register's is refused, not cut
    table.edit();
    // QLineEdit sends textEdited only for typing, not for setText(), so the test emits the signal
    // itself to have the text treated as the user's. "EURO$" has five characters, one more than
    // the field takes.
    screen->edtEXCurr[0]->setText("EURO$");
    screen->edtEXCurr[0]->textEdited("EURO$");
    // Only the end is compared, since the message starts with the place of the error.
    EXPECT_TRUE(maint::testing::PostError(table).endsWith(": \"EURO$\" is longer than the 4 characters of field \"EX1Curr\""));
    // Neither the refused euro sign nor "EURO$" has stayed in the row: the default is back.
    EXPECT_EQ(table.value("EX1Curr"), "$");
    table.edit();
    screen->edtEXCurr[0]->setText("EUR");
    screen->edtEXCurr[0]->textEdited("EUR");
    EXPECT_EQ(maint::testing::PostError(table), "");
    EXPECT_EQ(table.value("EX1Curr"), "EUR");
}

TEST_F(TextScreenTest, BarcodeReaderCodesAreRadioChoices)
{
    selectMachineAs("REG1", kSharpMfg, 1, 2);
    auto screen = open<TfrmEcrPrgSharp410BarcodeTable>(2, 1, std::make_unique<tEcrPrgSharp420BarcodeTable>(), 1);
    ASSERT_NE(screen, nullptr);
    expectFitsTheWindow(*screen);
    // Pairs each group with its title and the code the default row should show, so that a control
    // bound to the wrong column is likely to stand out.
    const struct {
        kit::DbRadioGroup* group;
        const char* title;
        int shown;   // the default row's choice
    } groups[] = {{screen->rgpDataBit, "Data Bit", 1}, {screen->rgpParityBit, "Parity Bit", 1},
                  {screen->rgpStopBit, "Stop Bit", 1}, {screen->rgpBaudRate, "Baud Rate", 0}};
    for (const auto& g : groups) {
        EXPECT_EQ(g.group->title(), g.title);
        EXPECT_EQ(g.group->itemIndex(), g.shown) << g.title;
    }
    screen->tblToUse.edit();
    // Choosing the item at index 2 has to store code 2, as the codes are caption positions.
    screen->rgpBaudRate->choose(2);
    EXPECT_EQ(maint::testing::PostError(screen->tblToUse), "");
    EXPECT_EQ(screen->tblToUse.value("BaudRate"), 2);
    screen->tblToUse.edit();
    // The value is set on the table directly, because the radio group offers no item for code 3.
    // This way the range check at post is reached.
    screen->tblToUse.setValue("ParityBit", 3);
    EXPECT_EQ(maint::testing::PostError(screen->tblToUse), "ParityBit 3 is not between 0 and 2");
}

TEST_F(TextScreenTest, KitchenPrintersAndTheChit)
{
    selectMachineAs("REG1", kSharpMfg, 0, 2);
    auto screen = open<TfrmEcrPrgSharp410KitchenPrinter>(2, 14, std::make_unique<tEcrPrgSharp410KitchenPrinter>());
    ASSERT_NE(screen, nullptr);
    expectFitsTheWindow(*screen);
    QStringList boxes;
    // A DbRadioGroup is itself a QGroupBox, so without the cast the "Printer" and "Second KP"
    // groups would be listed among the three boxes.
    for (const QGroupBox* box : screen->findChildren<QGroupBox*>())
        if (!qobject_cast<const kit::DbRadioGroup*>(box))
            boxes << box->title();
    EXPECT_EQ(boxes, (QStringList{"KP 1", "KP 2", "Chit"}));
    // `controls` holds plain QWidget pointers, so each cast must match the kind of control made
    // for that field. value() gives null for an unknown field name.
    EXPECT_EQ(static_cast<QCheckBox*>(screen->controls.value("KP1AutoCut"))->text(), "Auto Cut");
    EXPECT_EQ(static_cast<QCheckBox*>(screen->controls.value("ChtCodePrint"))->text(), "Dept/PLU/UPC Code Print");
    EXPECT_FALSE(screen->controls.contains("ChtAutoCut")) << "the chit has no cutter";
    auto* kp2 = static_cast<kit::DbRadioGroup*>(screen->controls.value("KP2Printer"));
    auto* kp1 = static_cast<kit::DbRadioGroup*>(screen->controls.value("KP1Printer"));
    // Button 1 stands for code 1 in both groups.
    EXPECT_EQ(kp1->findChildren<QRadioButton*>().value(1)->text(), "TM-U230");
    EXPECT_EQ(kp2->findChildren<QRadioButton*>().value(1)->text(), "TM-U300") << "the same code, captioned for KP 2";
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 1);
    table.edit();
    kp2->choose(1);
    // click() toggles the box, so the true expected below depends on the default row having it
    // off. This change and the printer choice go into the same post.
    static_cast<QCheckBox*>(screen->controls.value("ChtAmountPrint"))->click();
    EXPECT_EQ(maint::testing::PostError(table), "");
    EXPECT_EQ(table.value("KP2Printer"), 1);
    EXPECT_EQ(table.value("ChtAmountPrint"), true);
    auto* name = static_cast<kit::DbEdit*>(screen->controls.value("KP1Name"));
    table.edit();
    // 15 characters against the 12 allowed; textEdited is again emitted by hand to stand for
    // typing.
    name->setText("FIFTEEN LETTERS");
    name->textEdited("FIFTEEN LETTERS");
    EXPECT_TRUE(maint::testing::PostError(table).endsWith(": \"FIFTEEN LETTERS\" is longer than the 12 characters of field \"KP1Name\""));
}
