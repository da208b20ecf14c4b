// The SRV parameters and preset options screens offscreen: one control for every field, with
// its caption, choices, page and section; the default row once (a Sharp 420's on its twin)
// and the stored row after; "Not Used" stores -4; the access codes hidden; values the
// register cannot hold refused at the post and the import, and no second row.
#include "registers/sharp410/screens/tfrmpresetoptions.h"
#include "registers/sharp410/screens/tfrmsrvparams.h"

#include "engine/testing/ecrtestbed.h"
#include "registers/sharp410/programming/presetoptions.h"
#include "registers/sharp410/programming/srvparams.h"
#include "registers/sharp410/tecrsharp410.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbedit.h"
#include "engine/tabletext.h"
#include "shell/maint/tfrmexportoptions.h"
#include "shell/maint/tfrmimportoptions.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMultiMap>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

// Declared here by hand; the last test calls it before it looks up a maker in
// ProgramScreenModels().
void RegisterSharp410Screens();

namespace tfrmoptionscreenstest {

using ScreenMaker = std::function<std::unique_ptr<TfrmBaseMaint>()>;

// Gives a maker that builds Screen with neither owner nor host panel, so the returned unique_ptr
// is the sole owner. The cases can then hold screens of different classes in one array.
template <class Screen>
ScreenMaker screen()
{
    return [] { return std::make_unique<Screen>(nullptr, nullptr); };
}

// Helpers that the tests share to show a screen and to find its controls by the field they edit.
// CurrentEcrPrg is global and is replaced by every show(), so a test that shows several screens
// has the last one's program in it afterwards.
class OptionScreensTest : public EcrTestBed {
protected:
    // File is the program class the screen edits. Nothing ties the two together, so the caller
    // must pass a matching pair. The program is set before the screen is made, so that it is there
    // for the constructor as well as for showing.
    template <class File>
    std::unique_ptr<TfrmBaseMaint> show(const ScreenMaker& make)
    {
        CurrentEcrPrg = std::make_unique<File>();
        std::unique_ptr<TfrmBaseMaint> s = make();
        s->resize(1000, 700);
        s->show();
        return s;
    }

    // Every field control of `screen` by the field it edits.
    static QMultiMap<QString, QWidget*> controlsOf(QWidget& screen)
    {
        // A multimap keeps two controls bound to the same field as two entries, where a plain map
        // would hide the duplicate by overwriting the first.
        QMultiMap<QString, QWidget*> controls;
        for (auto* c : screen.findChildren<kit::DbCheckBox*>())
            controls.insert(c->dataField(), c);
        for (auto* c : screen.findChildren<kit::DbComboBox*>())
            controls.insert(c->dataField(), c);
        for (auto* c : screen.findChildren<kit::DbEdit*>())
            controls.insert(c->dataField(), c);
        return controls;
    }

    // The check box's text, or the label standing for the list or edit.
    static QString captionOf(QWidget& screen, QWidget* control)
    {
        // A check box carries its own text; any other control is named by the label whose buddy it
        // is. Without such a label the result is empty, which the tests treat as a missing
        // caption.
        if (auto* box = qobject_cast<QCheckBox*>(control))
            return box->text();
        for (QLabel* label : screen.findChildren<QLabel*>())
            if (label->buddy() == control)
                return label->text();
        return {};
    }

    // Title of the nearest group box around the control, found by climbing the parents; with
    // nested boxes the innermost wins, and with none the result is empty.
    static QString sectionOf(QWidget* control)
    {
        for (QWidget* w = control; w; w = w->parentWidget())
            if (auto* group = qobject_cast<QGroupBox*>(w))
                return group->title();
        return {};
    }

    // The tab whose page contains the control at any depth. A screen without a tab widget skips
    // the loop and gives an empty string.
    static QString pageOf(QWidget& screen, QWidget* control)
    {
        auto* tabs = screen.findChild<QTabWidget*>();
        for (int i = 0; tabs && i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(control))
                return tabs->tabText(i);
        return {};
    }

    // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user, so
    // the signal is sent by hand. A text that is not in the list stops this helper only: the
    // calling test goes on, marked as failed.
    static void choose(kit::DbComboBox& list, const QString& text)
    {
        const int index = list.findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list.setCurrentIndex(index);
        emit list.activated(index);   // as a user's choice
    }

    // Initialised after the EcrTestBed base, whose dataFolder() it takes, and destroyed before it.
    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

} // namespace tfrmoptionscreenstest

using namespace tfrmoptionscreenstest;

// The screens are made but not shown here, so every control has to come from its constructor.
TEST_F(OptionScreensTest, EveryFieldHasExactlyOneControl)
{
    const struct {
        const char* name;
        ScreenMaker make;
        std::function<std::unique_ptr<tEcrPrg>()> file;
    } cases[] = {
        {"SRV", screen<TfrmEcrPrgSharp410SRVParameters>(), [] { return std::make_unique<tEcrPrgSharp410SrvParameters>(); }},
        {"SRV 2A", screen<TfrmEcrPrgSharp410SRVParameters2A>(), [] { return std::make_unique<tEcrPrgSharp410SrvParameters2A>(); }},
        {"SRV 420", screen<TfrmEcrPrgSharp420SRVParameters>(), [] { return std::make_unique<tEcrPrgSharp420SrvParameters>(); }},
        {"SRV 420 2A", screen<TfrmEcrPrgSharp420SRVParameters2A>(),
         [] { return std::make_unique<tEcrPrgSharp420SrvParameters2A>(); }},
        {"Preset", screen<TfrmEcrPrgSharp410PresetOptions>(), [] { return std::make_unique<tEcrPrgSharp410PresetOptions>(); }},
        {"Preset 2A", screen<TfrmEcrPrgSharp420PresetOptions2A>(),
         [] { return std::make_unique<tEcrPrgSharp420PresetOptions2A>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before c.make(), so the screen is built while its own program is current; the
        // expected fields are read from the same object.
        CurrentEcrPrg = c.file();
        const FieldDefs fields = CurrentEcrPrg->GetFieldDefs();
        std::unique_ptr<TfrmBaseMaint> s = c.make();
        const QMultiMap<QString, QWidget*> controls = controlsOf(*s);
        // The total catches what the count per field below cannot: a control bound to a field the
        // program does not have, or to no field at all.
        EXPECT_EQ(controls.size(), fields.size());
        for (const platform::FieldDef& f : fields) {
            SCOPED_TRACE(f.name.toStdString());
            EXPECT_EQ(controls.count(f.name), 1);
            QWidget* control = controls.value(f.name);
            EXPECT_FALSE(captionOf(*s, control).isEmpty());
            // Holds both ways: a Boolean shown as a list fails, and so does a number shown as a
            // check box.
            EXPECT_EQ(qobject_cast<kit::DbCheckBox*>(control) != nullptr, f.type == FieldType::Boolean)
                << "check boxes for the Booleans, lists and edits for the numbers";
        }
    }
}

TEST_F(OptionScreensTest, EveryChoiceOfEveryListIsAValueTheRegisterHolds)
{
    const struct {
        ScreenMaker make;
        std::function<std::unique_ptr<tEcrPrgSharp410>()> file;
    } cases[] = {
        {screen<TfrmEcrPrgSharp410SRVParameters2A>(), [] { return std::make_unique<tEcrPrgSharp410SrvParameters2A>(); }},
        {screen<TfrmEcrPrgSharp410PresetOptions2A>(), [] { return std::make_unique<tEcrPrgSharp410PresetOptions2A>(); }},
    };
    for (const auto& c : cases) {
        // A second instance beside CurrentEcrPrg, used only to make and check rows, so the check
        // does not depend on what the screen does with the current one.
        std::unique_ptr<tEcrPrgSharp410> file = c.file();
        SCOPED_TRACE(file->ClassName().toStdString());
        CurrentEcrPrg = c.file();
        std::unique_ptr<TfrmBaseMaint> s = c.make();
        for (kit::DbComboBox* list : s->findChildren<kit::DbComboBox*>())
            for (int i = 0; i < list->count(); ++i) {
                // A fresh row for each choice leaves one field differing from the values NewRow()
                // gives, so a refusal points at that choice. A list item "Not Used\t-4", for
                // instance, is checked as -4.
                RecordRow row = file->NewRow();
                row.setValue(list->dataField(), list->itemData(i).toInt());
                EXPECT_EQ(file->CheckRow(row), "") << list->itemText(i).toStdString();
            }
    }
}

TEST_F(OptionScreensTest, ControlsCarryTheirCaptionsChoicesPagesAndSections)
{
    auto srv = show<tEcrPrgSharp410SrvParameters2A>(screen<TfrmEcrPrgSharp410SRVParameters2A>());
    const QMultiMap<QString, QWidget*> controls = controlsOf(*srv);
    // Choices are written as text, tab, stored value; an empty list marks a check box. A doubled
    // "&&" is Qt's way to write a plain ampersand where a single one would mark a shortcut key, so
    // "Tax 1 && 2" is seen as "Tax 1 & 2". List items have no shortcut keys and keep the single
    // "&".
    const struct {
        const char* field;
        const char* caption;
        QStringList choices;
        const char* page;
        const char* section;
    } cases[] = {
        {"Tax12Method", "Tax 1 && 2", {"Tax On Tax\t0", "Tax On Base\t1"}, "901-908", "905"},
        {"IRBaudRate", "IR Baud Rate", {"Not Used\t-4", "9600\t0", "19200\t1"}, "901-908", "903"},
        {"GSTExemptOnXZ", "Print  GST EXPT On XZ", {}, "901-908", "905"},
        {"UPCCodeOnJournal", "UPC Code on Journal", {}, "901-908", "907"},
        {"StampLogoMsgControl",
         "Logo",
         {"3 Line Hdr\t0", "Graphic Only\t1", "Graphic & 3 Line Ftr\t2", "6 Line Hdr\t3", "Graphic &3 Line Hdr\t4",
          "3 Line Hdr & Ftr\t5"},
         "909-916",
         "912"},
        {"STRepeat", "ST(-)ST(%)", {"Unlimited\t0", "Once Only\t1"}, "909-916", "915"},
        {"BoldPLUOnKP", "UPC/PLU Bold KP", {}, "917-980", "918"},
        {"UPCEtoA", "Convert UPC-E to UPC-A", {}, "917-980", "921"},
        {"LastVoidOnKP", "Sending \"Last Void Data\" to KP", {}, "917-980", "922 && 926"},
        {"TaxStatusIfNewPLU", "Taxable Status PLU", {"Acording to Assc Dpt\t0", "Non-taxable\t1"}, "917-980", "929"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        QWidget* control = controls.value(c.field);
        // value() gives null for a field without a control, and the lines below would dereference
        // it. The assertion ends the whole test, so the later cases do not run.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(captionOf(*srv, control), c.caption);
        if (auto* list = qobject_cast<kit::DbComboBox*>(control))
            EXPECT_EQ(list->items(), c.choices);
        else
            EXPECT_TRUE(c.choices.isEmpty());
        EXPECT_EQ(pageOf(*srv, control), c.page);
        EXPECT_EQ(sectionOf(control), c.section);
    }

    // This replaces CurrentEcrPrg while srv is still open, so nothing more is asked of srv from
    // here on.
    auto first = show<tEcrPrgSharp410SrvParameters>(screen<TfrmEcrPrgSharp410SRVParameters>());
    for (QGroupBox* group : first->findChildren<QGroupBox*>())
        EXPECT_NE(group->title(), "921") << "the section holds second-ROM options only";

    auto preset = show<tEcrPrgSharp410PresetOptions>(screen<TfrmEcrPrgSharp410PresetOptions>());
    const QMultiMap<QString, QWidget*> options = controlsOf(*preset);
    EXPECT_EQ(captionOf(*preset, options.value("ZeroSkipCashier")), "Zero Skip Casher");
    EXPECT_EQ(qobject_cast<kit::DbComboBox*>(options.value("PowerSavingMode"))->items(),
              (QStringList{"Enabled\t0", "Disabled\t1"}));
    // The alternatives together stop at 255: 250 to 255 are spelled out, "24[#]" takes 24 and 240
    // to 249, "1[#][#]" takes 1, 10 to 19 and 100 to 199, and "*2[#]" any one or two digits. 256
    // fits none of them. The mask is narrower than the check on posting, which speaks of four
    // digits.
    EXPECT_EQ(qobject_cast<kit::DbEdit*>(options.value("TillTimer"))->pictureMask(),
              "{255,254,253,252,251,250,24[#],23[#],22[#],21[#],20[#],1[#][#],*2[#]}");
}

// Two screens are opened one after the other on the same data folder: the first must create the
// default row, the second must find it and add none.
TEST_F(OptionScreensTest, ANewMachineShowsTheDefaultRowOnceAndTheStoredRowAfter)
{
    auto s = show<tEcrPrgSharp420SrvParameters>(screen<TfrmEcrPrgSharp420SRVParameters>());
    QMultiMap<QString, QWidget*> controls = controlsOf(*s);
    EXPECT_EQ(s->tblToUse.recordCount(), 1);
    EXPECT_EQ(qobject_cast<kit::DbComboBox*>(controls.value("StampLogoMsgControl"))->currentText(), "3 Line Hdr")
        << "a Sharp 420's defaults";
    EXPECT_TRUE(qobject_cast<kit::DbCheckBox*>(controls.value("NoSaleKeySeparation"))->isChecked());
    EXPECT_EQ(qobject_cast<kit::DbComboBox*>(controls.value("IRBaudRate"))->currentText(), "19200");

    choose(*qobject_cast<kit::DbComboBox*>(controls.value("IRBaudRate")), "Not Used");
    s->tblToUse.post();
    EXPECT_EQ(s->tblToUse.value("IRBaudRate"), -4);
    // The first screen is destroyed before the second is made, so what the second shows was read
    // back from the stored table.
    s.reset();

    s = show<tEcrPrgSharp420SrvParameters>(screen<TfrmEcrPrgSharp420SRVParameters>());
    controls = controlsOf(*s);
    EXPECT_EQ(s->tblToUse.recordCount(), 1) << "no second default row";
    EXPECT_EQ(qobject_cast<kit::DbComboBox*>(controls.value("IRBaudRate"))->currentText(), "Not Used");
}

TEST_F(OptionScreensTest, TheAccessCodesStayHiddenAndBadValuesAreRefused)
{
    auto s = show<tEcrPrgSharp410PresetOptions>(screen<TfrmEcrPrgSharp410PresetOptions>());
    kit::DataTable& table = s->tblToUse;
    ASSERT_EQ(table.recordCount(), 1);
    EXPECT_TRUE(table.value("PGM1SecretCode").isNull()) << "no built-in code";
    EXPECT_EQ(table.value("SlipMaxLine"), 99);

    auto* code = qobject_cast<kit::DbEdit*>(controlsOf(*s).value("Area1SecretCode"));
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
    // Looks among the children of the edit's own parent, so the button found is the one beside
    // this code and not that of another code elsewhere on the screen.
    QToolButton* reveal = code->parentWidget()->findChild<QToolButton*>();
    ASSERT_NE(reveal, nullptr);
    reveal->click();
    EXPECT_EQ(code->echoMode(), QLineEdit::Normal);
    reveal->click();
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);

    // the screen's Export offers every field but the three access codes
    TfrmExportOptions exportDialog;
    exportDialog.setTable(table.databaseName(), table.tableName());
    // Called directly because the dialog is not shown; the list of available fields is read
    // straight after it.
    exportDialog.FormShow();
    QStringList offered;
    for (int i = 0; i < exportDialog.lstAvailable->count(); ++i)
        offered << exportDialog.lstAvailable->item(i)->text();
    EXPECT_TRUE(offered.contains("TillTimer"));
    for (const char* secret : {"PGM1SecretCode", "Area1SecretCode", "Area2SecretCode"})
        EXPECT_FALSE(offered.contains(secret)) << secret;

    const struct {
        const char* field;
        int value;
        const char* message;
    } bad[] = {
        {"TillTimer", 12345, "TillTimer 12345 does not fit the register's 4 digits"},
        {"PowerSavingMode", 2, "PowerSavingMode 2 is not between 0 and 1"},
    };
    for (const auto& b : bad) {
        table.edit();
        table.setValue(b.field, b.value);
        // post() has to throw: the line after it is reached only when the value was accepted, and
        // then it fails the test.
        try {
            table.post();
            ADD_FAILURE() << b.field << " posted";
        } catch (const platform::TableError& e) {
            EXPECT_EQ(e.message(), b.message);
        }
        // Drops the refused value. Otherwise 12345 would still be in the row when the next case
        // posts, and TillTimer could be reported in place of PowerSavingMode.
        table.cancel();
    }
    // Closes the screen before the imports work on the same table. CurrentEcrPrg outlives it and
    // still supplies the table name and the import options.
    s.reset();

    const QString file = dataFolder() + "/preset.txt";
    const struct {
        const char* lines;
        const char* message;
    } imports[] = {
        {"True,12345\n", "Line 1: TillTimer 12345 does not fit the register's 4 digits. Nothing was imported."},
        {"True,5\nFalse,6\n", "Line 2: Preset Options keeps one row only. Nothing was imported."},
    };
    tabletext::ImportOptions options = ProgramImportOptions(CurrentEcrPrg.get());
    options.format.delimiter = QLatin1Char(',');
    // The columns are matched by position, so in "True,5" OpXZReport is True and TillTimer is 5.
    options.columns = {"OpXZReport", "TillTimer"};
    for (const auto& i : imports) {
        QFile out(file);
        // WriteOnly truncates, so the second case does not find the first one's line in the file.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(i.lines);
        // Flushes the text to disk before importTable() opens the file by name.
        out.close();
        // one line updates the row, two replace it
        options.mode = QByteArray(i.lines).count('\n') > 1 ? tabletext::ImportMode::OverwriteReplace
                                                            : tabletext::ImportMode::AppendUpdate;
        try {
            tabletext::importTable(dataFolder(), CurrentEcrPrg->GetTableName(), file, options);
            ADD_FAILURE() << "the import passed";
        } catch (const tabletext::TransferError& e) {
            EXPECT_EQ(e.message(), i.message);
        }
    }
    platform::Table stored(dataFolder(), CurrentEcrPrg->GetTableName());
    stored.open();
    EXPECT_EQ(stored.recordCount(), 1) << "the row stays as it was";
    stored.first();
    // Still 0, and not the 5, 6 or 12345 of the import files: the replacing import too was refused
    // without touching the row.
    EXPECT_EQ(stored.value("TillTimer"), 0);
}

TEST_F(OptionScreensTest, TheMaintainPageOpensTheScreenOfEachRom)
{
    RegisterSharp410Screens();
    const ProgramScreenRegistry::Maker make = ProgramScreenModels().find(QStringLiteral("tEcrMaintSharp410"));
    ASSERT_TRUE(make);
    // One program serves all the cases, so only the model and the index can decide which screen is
    // made.
    CurrentEcrPrg = std::make_unique<tEcrPrgSharp410SrvParameters>();
    QWidget panel;
    tEcrMaintSharp410 first(0), second(2);
    // The same screen sits at a different index in each model: the SRV parameters at 24 and 27,
    // the preset options at 20 and 23.
    const struct {
        tEcrMaintSharp410& model;
        int index;
        const char* screen;
    } cases[] = {
        {first, 24, "TfrmEcrPrgSharp410SRVParameters"},
        {second, 27, "TfrmEcrPrgSharp410SRVParameters2A"},
        {first, 20, "TfrmEcrPrgSharp410PresetOptions"},
        {second, 23, "TfrmEcrPrgSharp410PresetOptions2A"},
    };
    for (const auto& c : cases) {
        // Each screen is deleted at the end of its pass, before panel is. A child widget takes
        // itself off its parent's list when destroyed, so panel does not delete it again.
        std::unique_ptr<QWidget> opened(make(&panel, c.model, c.index, *CurrentEcrPrg));
        ASSERT_NE(opened, nullptr) << c.screen;
        // className() names the most derived class that has Q_OBJECT; a screen class declared
        // without the macro would answer with its base's name.
        EXPECT_STREQ(opened->metaObject()->className(), c.screen);
    }
    // The registry is shared by the whole process, so it is emptied for the tests that follow.
    ProgramScreenModels().clear();
}
