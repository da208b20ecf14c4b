#include "shell/maint/tfrmbasemaint.h"

#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/tablefixture.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/testing/readeroffile.h"

#include "engine/machine.h"
#include "engine/testing/ecrtestbed.h"
#include "platform/desktop/helpservice.h"
#include "platform/testing/scopedenv.h"
#include "platform/testing/wallclockspan.h"
#include "shell/report/defaulttemplates.h"
#include "shell/report/report.h"
#include "shell/report/templatefile.h"

#include <QDateTime>
#include <QDir>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTest>
#include <QToolButton>

using kit::DataTable;
using maint::testing::FakeProgram;
using maint::testing::MaintSandbox;
using State = DataTable::State;

namespace {

// The order of the members matters: the sandbox is built from the fixture's folder, and the
// program is a reference taken from the sandbox, so each needs the one above it.
class BaseMaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keys 1 to 3 are taken, so 1 and 2 serve below as duplicates and 4, 9 and 10 as free
        // numbers. The rows are filled without stamps.
        fx.createDept();
        fx.fillDept({{1, "Food", 1.5}, {2, "Drink", 2.25}, {3, "Tobacco", 9.0}});
    }

    // A screen over a table of the fixture, open and shown.
    std::unique_ptr<TfrmBaseMaint> openScreen(const QString& table = QStringLiteral("Dept"))
    {
        // Owner and host are null, which the screen allows. Showing it matters as much as opening
        // its table: FormShow sets the buttons and the header.
        auto screen = std::make_unique<TfrmBaseMaint>(nullptr, nullptr);
        screen->tblToUse.setDatabaseName(fx.folder());
        screen->tblToUse.setTableName(table);
        screen->tblToUse.open();
        screen->show();
        return screen;
    }
    QStringList messages() const { return box.dialogs.messageTexts(); }

    kit::testing::TableFixture fx;
    MaintSandbox box{fx.folder()};
    FakeProgram& program = box.useProgram();
};

TEST_F(BaseMaintTest, NewRowsAreStampedAddedAndModifiedAndEditsRestampModified)
{
    auto screen = openScreen();
    DataTable& t = screen->tblToUse;
    // The span opens before the first post and ends after the second, so both stamps must fall
    // inside it, however slow the run.
    platform::testing::WallClockSpan span;
    t.append();
    t.setValue("DeptNumber", 4);
    t.post();
    const QDateTime added = t.value("dtAdded").toDateTime();
    // Equal to the last digit, because the new-record handler reads the clock once for both fields
    // and the handler before a post restamps only a row in Edit, not one in Insert.
    EXPECT_EQ(t.value("dtModified").toDateTime(), added);

    t.setRecNo(1);
    t.edit();
    t.setValue("Description", "Groceries");
    t.post();
    span.end();
    EXPECT_TRUE(span.holds(added)) << added.toString().toStdString() << " not in " << span.text().toStdString();
    EXPECT_TRUE(t.value("dtAdded").isNull());   // an old row keeps what it had
    EXPECT_TRUE(span.holds(t.value("dtModified").toDateTime())) << span.text().toStdString();
}

TEST_F(BaseMaintTest, ATableWithoutStampFieldsGetsNoneAndNoError)
{
    // The handlers look for each stamp field before setting it; without that check, the append or
    // the post would address a field this table lacks.
    fx.createDept("Plain", false);
    auto screen = openScreen("Plain");
    screen->tblToUse.append();
    screen->tblToUse.setValue("DeptNumber", 1);
    screen->tblToUse.post();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(fx.column("Plain", "DeptNumber"), QVariantList{1});
}

TEST_F(BaseMaintTest, FailedPostsShowOneMessageAndKeepTheRowOpen)
{
    // A number of 0 means the key is left unset, not that 0 is typed: that case meets the
    // required-field refusal, while 2 collides with "Drink".
    struct Case {
        int number;
        const char* message;
    };
    const Case cases[] = {
        {2, "\"DeptNumber\": another record holds \"2\" already, and each takes one of its own"},
        {0, "Field 'DeptNumber' must have a value"},
    };
    auto screen = openScreen();
    DataTable& t = screen->tblToUse;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        box.dialogs.messages.clear();
        t.append();
        if (c.number)
            t.setValue("DeptNumber", c.number);
        t.setValue("Description", "Kept");
        // The post reports through the screen's error handler first and then throws, so the one
        // message is already recorded here and the row is still in Insert.
        EXPECT_THROW(t.post(), kit::PostAborted);
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_EQ(t.state(), State::Insert);
        EXPECT_EQ(t.value("Description"), "Kept");
        // Drops the refused row, or the next case would append on top of a record still open.
        t.cancel();
    }
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 2, 3}));
}

TEST_F(BaseMaintTest, ImportAndExportButtonsFollowTheCapabilities)
{
    struct Case {
        quint8 capabilities;
        bool import;
        bool exportAllowed;
    };
    // The values are sums of bits: 16 alone enables import and 32 alone export. 55 is 32 + 16 + 7
    // and so enables both, while 7 holds neither bit.
    for (const Case& c : {Case{55, true, true}, Case{16, true, false}, Case{32, false, true}, Case{7, false, false}}) {
        SCOPED_TRACE(c.capabilities);
        // Set before the screen is made, as the buttons take their state from the capabilities
        // during the show.
        program.capabilities = c.capabilities;
        auto screen = openScreen();
        EXPECT_EQ(screen->btnImport->isEnabled(), c.import);
        EXPECT_EQ(screen->btnExport->isEnabled(), c.exportAllowed);
        EXPECT_EQ(platform::helpService().keyword(), "Maintain");
    }
}

TEST_F(BaseMaintTest, ControlWithKeypadNineDecimalF1AndF4InsertMoveAndPost)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        State state;
        // Checked for Browse cases only; the 0 beside Insert is a filler.
        int recNo;
    };
    const auto ctrl = Qt::ControlModifier;
    const auto pad = Qt::ControlModifier | Qt::KeypadModifier;
    // Each case starts on row 2 of 3, so next gives 3, prior gives 1, and a key that is not a
    // shortcut leaves 2.
    const Case cases[] = {
        {Qt::Key_9, pad, State::Insert, 0},
        {Qt::Key_Period, pad, State::Browse, 3},
        {Qt::Key_F1, ctrl, State::Browse, 1},
        {Qt::Key_I, ctrl, State::Browse, 2},   // the letters do nothing
        {Qt::Key_N, ctrl, State::Browse, 2},
        {Qt::Key_9, ctrl, State::Browse, 2},   // the 9 above the letters neither
    };
    auto screen = openScreen();
    // the navigator whose buttons the keys press, as a screen that offers "+" has
    auto* navigator = new kit::DbNavigator(screen->pnlNavigator);
    // FormKeyDown looks for a navigator over this very data source; unbound, it would not be the
    // one whose buttons the keys press.
    navigator->setDataSource(&screen->dsToUse);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        screen->tblToUse.setRecNo(2);
        QTest::keyClick(screen.get(), c.key, c.modifiers);
        EXPECT_EQ(screen->tblToUse.state(), c.state);
        if (c.state == State::Browse) {
            EXPECT_EQ(screen->tblToUse.recNo(), c.recNo);
        }
        // Throws away the blank row the insert case opened, so that the next setRecNo has no
        // pending record to deal with.
        screen->tblToUse.cancel();
    }
    screen->tblToUse.edit();
    screen->tblToUse.setValue("Description", "Posted");
    QTest::keyClick(screen.get(), Qt::Key_F4, ctrl);
    EXPECT_EQ(screen->tblToUse.state(), State::Browse);
    // The last case left the table on row 2, which is index 1 of the column.
    EXPECT_EQ(fx.column("Dept", "Description").value(1), "Posted");
}

// A screen without a navigator over its table offers no "+": the key adds no row it could
// never take out again. Moving and posting still work.
TEST_F(BaseMaintTest, ScreensWithoutANavigatorTakeNoRowFromTheInsertKey)
{
    // With no navigator found, FormKeyDown acts on the table itself and knows only next, prior and
    // post there; the insert key is still swallowed, but does nothing.
    auto screen = openScreen();
    screen->tblToUse.setRecNo(2);
    QTest::keyClick(screen.get(), Qt::Key_9, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(screen->tblToUse.state(), State::Browse);
    EXPECT_EQ(screen->tblToUse.recordCount(), 3);
    QTest::keyClick(screen.get(), Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(screen->tblToUse.recNo(), 3);
}

TEST_F(BaseMaintTest, ExportPostsWhatWasBeingTypedANewRowTooOrIsRefusedWithIt)
{
    auto screen = openScreen();
    DataTable& t = screen->tblToUse;
    bool closedDuring = false;
    // Runs while the transfer is under way, the one moment when the closed table can be seen: the
    // screen has opened it again by the time the click returns.
    box.transfer.during = [&] { closedDuring = !t.isOpen(); };
    t.edit();
    t.setValue("Description", "Edited");
    screen->btnExportClick();
    EXPECT_EQ(fx.column("Dept", "Description").value(0), "Edited");
    EXPECT_TRUE(closedDuring);
    EXPECT_TRUE(t.isOpen());
    EXPECT_EQ(box.transfer.calls, QStringList{"Table Export of Dept"});

    // a new row is posted, not thrown away
    t.append();
    t.setValue("DeptNumber", 9);
    screen->btnExportClick();
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 2, 3, 9}));
    EXPECT_EQ(box.transfer.calls.size(), 2);
    EXPECT_EQ(t.value("DeptNumber"), 9) << "the screen stands on it";

    // one the table refuses stays open, said so, and nothing is exported
    t.append();
    t.setValue("DeptNumber", 1);
    screen->btnExportClick();
    // Still the two earlier exports: a refused post returns before the table is closed, which is
    // also why the row survives.
    EXPECT_EQ(box.transfer.calls.size(), 2);
    EXPECT_EQ(t.state(), State::Insert);
    EXPECT_EQ(t.value("DeptNumber"), 1);
    EXPECT_EQ(messages().size(), 1);

    // one another program's read keeps from being written is said so, with what to do, and
    // stays open as typed
    t.setValue("DeptNumber", 10);
    box.dialogs.messages.clear();
    {
        // Holds the file for reading until the block ends, so the write fails although key 10 is
        // free: the refusal comes from the file, not from the record.
        const maint::testing::ReaderOfFile reader(t.table().filePath());
        t.session().exec(QStringLiteral("PRAGMA busy_timeout=100"));   // its wait, shortened
        screen->btnExportClick();
        t.session().exec(QStringLiteral("PRAGMA busy_timeout=5000"));
    }
    EXPECT_EQ(messages(), QStringList{"The new record was not saved: another program is using the file of the table "
                                      "(database is locked); try again once it has finished with it"});
    EXPECT_EQ(box.transfer.calls.size(), 2);
    EXPECT_EQ(t.state(), State::Insert);
    EXPECT_EQ(t.value("DeptNumber"), 10);
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 2, 3, 9}));
}

TEST_F(BaseMaintTest, ImportPostsWhatWasBeingTypedInsteadOfLosingIt)
{
    auto screen = openScreen();
    DataTable& t = screen->tblToUse;
    t.append();
    t.setValue("DeptNumber", 9);
    screen->btnImportClick();
    EXPECT_EQ(fx.column("Dept", "DeptNumber"), (QVariantList{1, 2, 3, 9}));
    EXPECT_EQ(box.transfer.calls, QStringList{"Table Import of Dept"});
    EXPECT_TRUE(t.isOpen());

    // a row that cannot be posted stops the import, the row still open
    box.transfer.calls.clear();
    // Key 1 is taken, so the click returns before closing the table; closing it would have lost
    // the row.
    t.append();
    t.setValue("DeptNumber", 1);
    screen->btnImportClick();
    EXPECT_TRUE(box.transfer.calls.isEmpty());
    EXPECT_EQ(t.state(), State::Insert);
}

TEST_F(BaseMaintTest, PrintingPreviewsTheListingOrPrintsThePictureWithoutAWordOnTheListing)
{
    platform::ScopedEnv home("NORVAPOLL_HOME", fx.folder());
    const QString pdf = fx.folder() + "/screen.pdf";
    // This setup outlives the screen, as it belongs to Report and not to an object of the test; it
    // is cleared at the end so that later tests do not print into this file.
    Report::setPrinterSetup([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    QDir(fx.folder()).mkpath("Templates");
    TemplateFile::save(fx.folder() + "/Templates/tDept.rtm",
                       DefaultTemplates::listing("Departments", {{"Description", "Description", 40}}));
    auto screen = openScreen();
    screen->tblToUse.edit();
    screen->tblToUse.setValue("Description", "Typed");
    box.dialogs.answerDialog([](QDialog&) { return int(QDialog::Accepted); });
    screen->btnPrintClick();
    EXPECT_EQ(box.dialogs.dialogTitles.size(), 1);   // the preview
    EXPECT_EQ(fx.column("Dept", "Description").value(0), "Typed");
    // Accepting the preview prints nothing, so a file found later can only come from the second
    // click.
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // the picture goes through the print dialog, as every print does
    program.reportTemplate = "Missing.rtm";
    box.dialogs.answerPrint(true);
    screen->btnPrintClick();
    // The count stays at 1 because, with the template not found, no preview opens and the screen's
    // picture is printed instead.
    EXPECT_EQ(box.dialogs.dialogTitles.size(), 1);
    EXPECT_GT(QFileInfo(pdf).size(), 0);   // the screen's picture
    EXPECT_TRUE(messages().isEmpty());
    Report::setPrinterSetup({});
}

TEST_F(BaseMaintTest, ClosingPostsAPendingEditAndARefusedPostKeepsTheScreen)
{
    auto screen = openScreen();
    DataTable& t = screen->tblToUse;
    t.edit();
    t.setValue("Description", "On close");
    EXPECT_TRUE(screen->close());
    EXPECT_EQ(fx.column("Dept", "Description").value(0), "On close");

    // Closing neither frees the screen, which the test owns, nor closes its table, so both can be
    // used again.
    screen->show();
    t.append();
    t.setValue("DeptNumber", 2);
    // The duplicate key makes FormClose answer caNone, the close event is ignored, and close()
    // returns false.
    EXPECT_FALSE(screen->close());
    EXPECT_EQ(t.state(), State::Insert);
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(BaseMaintTest, TheScreensMenusAreThoseOfMnuPrg)
{
    auto screen = openScreen();
    QMenu* tools = screen->mnuPrg->addMenu("Tools");
    EXPECT_EQ(screen->screenMenus(), QList<QMenu*>{tools});
}

// The header names the selected machine's maker and model and the file.
class BaseMaintHeaderTest : public EcrTestBed {};

TEST_F(BaseMaintHeaderTest, TheHeaderNamesRegisterAndFileOnTheFirstShowExceptForTheClassList)
{
    kit::testing::TableFixture fx;
    fx.createDept();
    MaintSandbox box(fx.folder());
    CurrentEcr = tMachine::CreateRegisterObject(kTestMfg, 0, true, 0);
    ASSERT_TRUE(CurrentEcr);
    // Made with the same arguments as the screen's own title uses, so the expected words follow
    // the engine's names instead of being written out here.
    const auto model = tMachine::CreateRegisterObject(kTestMfg, 0, false, 0);
    const QString machine = tEcr::MfgName(kTestMfg) + "  " + model->ModelName(0);

    auto show = [&] {
        auto screen = std::make_unique<TfrmBaseMaint>(nullptr, nullptr);
        screen->show();
        return screen;
    };
    FakeProgram& program = box.useProgram();
    auto screen = show();
    EXPECT_EQ(screen->lblCurrentProgram->text(), machine + "  Departments");
    // The header ends with two spaces and the file's name, so printName drops the machine before
    // it.
    EXPECT_EQ(screen->printName(), "Departments") << "a screen's print is named after its file";
    program.name = "PLU";   // a later show keeps the header
    screen->hide();
    screen->show();
    EXPECT_EQ(screen->lblCurrentProgram->text(), machine + "  Departments");

    FakeProgram& classes = box.useProgram();
    classes.name = "Class";
    // With no capabilities the show would disable the import button; that it stays enabled below
    // proves FormShow returned early for this name.
    classes.capabilities = 0;
    auto classScreen = show();
    EXPECT_EQ(classScreen->lblCurrentProgram->text(), "Current Register and Program");
    EXPECT_TRUE(classScreen->btnImport->isEnabled());   // as designed: nothing of the show ran
}

}  // namespace
