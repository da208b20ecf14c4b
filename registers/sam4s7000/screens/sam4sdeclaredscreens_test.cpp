// The Sam4s 7000's plain screens (options, messages, routing, printers, periods, timed actions)
// as a user reaches them: each opened by a click on the Maintain page of the real main window
// offscreen, a value typed or picked in its box and posted, a value the box or the register
// cannot take refused naming its field; the openings' default rows, lists showing the text of
// the stored value, rows that cannot be added; then, over the simulated register, files
// edited on their screens, sent and read back.
#include "registers/sam4s7000/screens/sam4sdeclaredscreens.h"

#include "registers/sam4s7000/programming/descriptorfiles.h"
#include "registers/sam4s7000/programming/printoption.h"
#include "registers/sam4s7000/programming/registeroptions.h"
#include "registers/sam4s7000/programming/routing.h"
#include "registers/sam4s7000/programming/sequencefiles.h"
#include "registers/sam4s7000/programming/timedactivation.h"
#include "registers/sam4s7000/testing/sam4smaintainbed.h"
#include "registers/sam4s7000/testing/sam4ssimbed.h"
#include "shell/maint/testing/everymaintainscreen.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/refusal.h"
#include "shell/kit/testing/boundcontrol.h"
#include "shell/kit/testing/keyboard.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/showonreg1.h"
#include "platform/table/tablesession.h"
#include "platform/testing/userinput.h"

#include <QApplication>
#include <QLineEdit>
#include <functional>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace sam4sdeclaredscreenstest {

// Tests that reach the screens through the Maintain page of the main window. The table of screens
// settles which of the two classes an item opens, so the tests that don't care ask openPlain and
// work on the common base; the others call open with the class they expect.
class Sam4sDeclaredScreensTest : public Sam4sMaintainBed {
protected:
    // The plain screen a click on `item` opens (either class), as its base.
    TfrmBaseMaint* openPlain(TfrmMainMenu& form, const QString& item)
    {
        // The one-row class is tried first. When that gives null the same item is opened a second
        // time as the grid class, and a null from here means that neither class came up.
        if (auto* record = open<TfrmEcrPrgSam4s7000Record>(form, item))
            return record;
        return open<TfrmEcrPrgSam4s7000Table>(form, item);
    }
};

// The list of controls is a member of each screen class and not of their base, so it has to be
// fetched through a cast. A null or other screen gives an empty list, in which boundTo finds
// nothing.
QList<QWidget*> controlsOf(TfrmBaseMaint* screen)
{
    if (auto* record = qobject_cast<TfrmEcrPrgSam4s7000Record*>(screen))
        return record->controls;
    if (auto* table = qobject_cast<TfrmEcrPrgSam4s7000Table*>(screen))
        return table->controls;
    return {};
}

// Finds a control by its class and its field together: a field bound to a list is not found when
// asked for as a check box. The function enter relies on this to learn which kind of box a field
// has. The first match in the order of the screen's line wins.
template <class Control>
Control* boundTo(const QList<QWidget*>& controls, const QString& field)
{
    // The cast gives null for labels or boxes of another class, and the test on c keeps dataField
    // from being called on it.
    for (QWidget* w : controls)
        if (auto* c = qobject_cast<Control*>(w); c && c->dataField() == field)
            return c;
    return nullptr;
}

// The user types `text` into the box bound to `field` (a check box is clicked, a list's
// entry `text` is picked) and leaves it; false when the screen has no such box.
bool enter(TfrmBaseMaint* screen, const QString& field, const QString& text)
{
    const QList<QWidget*> controls = controlsOf(screen);
    // A click turns the box over whatever it held, so the text is not looked at here. Callers that
    // need the result work it out from the old value before they call.
    if (auto* check = boundTo<kit::DbCheckBox>(controls, field)) {
        // Clicked 4 pixels from the left edge at half height, where the tick itself sits, and not
        // in the middle, which on a wide box can lie past the end of its caption.
        platform::testing::userClick(check, QPoint(4, check->height() / 2));
        return true;
    }
    if (auto* list = boundTo<kit::DbComboBox>(controls, field)) {
        // findText gives -1 for a text the list does not have. That is reported as false, so that
        // a misspelt entry fails the test and does not clear the list's choice.
        const int at = list->findText(text);
        if (at < 0)
            return false;
        // Setting the index from code does not raise activated, which Qt keeps for a pick made by
        // the user. It is emitted by hand after the index is set, so that whatever listens for a
        // pick finds the new entry current.
        list->setCurrentIndex(at);
        emit list->activated(at);
        return true;
    }
    // Both kinds of typed box come down to one line edit: a spin box holds its own as a child,
    // while a DbEdit is one itself. The typing below is then the same for the two.
    QLineEdit* line = nullptr;
    if (auto* spin = boundTo<kit::DbSpinEdit>(controls, field))
        line = spin->findChild<QLineEdit*>();
    else if (auto* edit = boundTo<kit::DbEdit>(controls, field))
        line = edit;
    // No box takes typed text for this field. The grid's way is open to an empty text alone, whose
    // first byte is the closing zero, and to a field the table has; a text with characters in it
    // falls through to false.
    if (!line) {
        // a check box the grid alone shows: set as a click in its cell sets it
        if (!*text.toLatin1().constData() && screen->tblToUse.hasField(field)) {
            auto* grid = screen->findChild<kit::DbGrid*>();
            if (!grid)
                return false;
            // The row is left in its edit, just as after a click in a box, so the caller's post
            // stores the turned value.
            screen->tblToUse.edit();
            screen->tblToUse.setValue(field, !screen->tblToUse.value(field).toBool());
            return true;
        }
        return false;
    }
    // The old text is replaced and Tab then leaves the box, which is the moment a number past the
    // range is refused. True says that the text was typed, not that it was taken: callers look at
    // the dialogs or the table for that.
    kit::testing::TypeOver(line, text);
    platform::testing::userKeyClick(line, Qt::Key_Tab);
    return true;
}

// The post of the screen's row: "posted", or the refusal's words.
QString post(kit::DataTable& table)
{
    // Only a TableError counts as a refusal; another exception goes on to the test. The cancel
    // after it drops the row's changes, so the table is not left in an edit that would get in the
    // way of the next step or of closing the screen.
    try {
        table.post();
    } catch (const platform::TableError& e) {
        table.cancel();
        return e.message();
    }
    return QStringLiteral("posted");
}

// `value` set in `field` of the current row as an import sets it, and the row posted: "posted",
// or the refusal's words.
QString setAndPost(kit::DataTable& table, const QString& field, const QVariant& value)
{
    // Edit and setValue stand inside the try as well, because a value may be refused when it is
    // set and not only at the post. No box takes part, so a text longer than a box would let the
    // user type still gets as far as the table's own check.
    try {
        table.edit();
        table.setValue(field, value);
        table.post();
    } catch (const platform::TableError& e) {
        table.cancel();
        return e.message();
    }
    return QStringLiteral("posted");
}

// One screen's round in the test below: an edit that is taken and, unless badField is null, one
// that is refused. Both are made in the file's last row. The badTyped and reason fields are read
// only when badField is set, and reason needs to be just a part of the message.
struct Case {
    const char* item;       // the Maintain page's item
    int rows;               // rows after the first opening
    const char* field;      // the box the user edits
    const char* typed;      // typed or picked ("" for a check box: clicked)
    // Compared as text, so an int written here matches a field that holds its number in another
    // type. For a list this is the value behind the picked entry: "Never" in ResetChk2 is stored
    // as 2.
    QVariant stored;        // the field's value once posted (a check box: the other of what it was)
    const char* badField;   // a box given what cannot be held (nullptr: none)
    const char* badTyped;
    const char* reason;     // the refusal's words
    // the value set in the row as an import sets it: the box itself takes no more characters
    bool viaTable = false;
};

// What a screen's first opening may commit, whatever the number of its file's default rows.
constexpr quint64 kFirstOpeningWrites = 5;

// Where a reason names a limit, the number refused is one past it: 41 against 40, 1000 against
// 999, 10000000000 against 9999999999. This catches a range that is off by one. When a screen's
// default rows or a box's range change, the row count or the words here must follow.
const Case kCases[] = {
    {"EJrnl/Detail Print Option", 1, "CashTrans", "", true, nullptr, nullptr, nullptr},
    {"KP/KV Option", 1, "OrderOpt", "Global Order #", true, "StartFeed", "100",
     "\"100\" is above 99"},
    {"Print Option", 1, "Buffered", "Full", true, "PreLogoOnRcpt", "9", "\"9\" is above 8"},
    {"Report Option", 1, "ZDisplay", "", true, nullptr, nullptr, nullptr},
    {"Report Print Option", 1, "Promo", "", true, nullptr, nullptr, nullptr},
    {"Time Keeping Option", 1, "Hours", "40", 40, "Hours", "1000", "\"1000\" is above 999"},
    {"Tracking File Option", 1, "ResetChk2", "Never", 2, "Limit4", "10000000000",
     "Limit4: 10000000000 is not from 0 to 9999999999", true},
    {"Training Mode Option", 1, "Password", "1234", 1234, "Password", "10000",
     "\"10000\" is above 9999"},
    {"Valid/Subttl Print Option", 1, "Port", "5", 5, "Port", "8", "\"8\" is above"},
    {"Check Endorsement Message", 1, "Line3", "THANK YOU", "THANK YOU", "Line1",
     "123456789012345678901234567890123", "field \"Line1\"", true},
    {"Guest Check Message", 1, "Postamble2", "COME AGAIN", "COME AGAIN", "Preamble1",
     "123456789012345678901234567890123", "field \"Preamble1\"", true},
    {"Validation Message", 1, "Justification", "right", 2, "Line2", "123456789012345678901234567890123",
     "field \"Line2\"", true},
    {"System Descriptor", 200, "Description", "MONDAY", "MONDAY", "Description", "12345678901234567890123456",
     "field \"Description\"", true},
    {"String Report", 4, "Mode05", "Current mode", 2, "RptNum01", "51", "\"51\" is above 50"},
    {"Receipt Printer Routing", 32, "Printer2", "40", 40, "Printer5", "41", "\"41\" is above 40"},
    {"KP Routing", 1280, "KP9", "9", 9, "KP1", "10", "\"10\" is above 9"},
    {"KV Routing", 1, "MainPort", "5", 5, "MainRegNum", "33", "\"33\" is above 32"},
    {"KP Time Period", 4, "Enabled", "", true, nullptr, nullptr, nullptr},
    {"Printer Driver Table", 21, "NumCancel11", "3", 3, "NumStart1", "4", "\"4\" is above 3"},
    {"Super Macro", 10, "KeyCode", "9999", 9999, "KeyCode", "10000", "\"10000\" is above 9999"},
    {"TA Keyboard Level", 5, "Wed", "", true, nullptr, nullptr, nullptr},
    {"TA Macro", 40, "RepeatEvery", "30", 30, "RepeatEvery", "1000", "\"1000\" is above 999"},
    {"TA Price Level", 20, "Sat", "", true, nullptr, nullptr, nullptr},
    {"Cash Drawer Option", 1, "CashLimit", "500", 500, "AlarmTime", "1000", "\"1000\" is above 999"},
    {"Level/Modifier Option", 1, "Price", "Item Pop Up", 2, "DefPrice", "21", "\"21\" is above 20"},
    {"Tax Option", 1, "Rounding", "always down", 2, "ExemptQty", "100", "\"100\" is above 99"},
    {"Detail Printer Routing", 32, "Printer1", "12", 12, "Printer4", "41", "\"41\" is above 40"},
    {"System Printer Configuration", 40, "BackupPort", "3", 3, "MainREGNum", "33",
     "\"33\" is above 32"},
    {"Shift Time", 5, "Enable", "", true, "Description", "1234567890123456789012345678901", "field \"Description\"",
     true},
    {"Product Mix Time Period", 24, "Activate", "", true, nullptr, nullptr, nullptr},
    {"Time Period", 48, "Activate", "", true, nullptr, nullptr, nullptr},
    {"Non PLU", 11, "ContentF2", "Weight", 1, "TabF2", "10", "\"10\" is above 9"},
    {"Authority Levels", 9, "CashDeclare", "", true, "Description", "1234567890123", "field \"Description\"", true},
    {"Employee Card Read Format", 1, "ReadFrom", "Track 2", 1, "ColIdDigit", "11",
     "\"11\" is above 10"},
    {"Logo Message", 1, "Preamble1", "THANK YOU", "THANK YOU", "Postamble5", "123456789012345678901234567890123",
     "field \"Postamble5\"", true},
    {"Employee Report", 118, "Print", "", true, nullptr, nullptr, nullptr},
    {"Financial Report", 180, "Red", "", true, nullptr, nullptr, nullptr},
    {"Ingredient", 25, "Cost", "2.5", 2.5, "Description", "12345678901234567890", "field \"Description\"", true},
    {"General Function Option", 1, "SplitRounding", "Always down", 2, "EntryLimit", "8", "EntryLimit: ", true},
    {"TA String Report", 4, "Register", "12", 12, "Register", "100", "\"100\" is above 99"},
};

}  // namespace sam4sdeclaredscreenstest

using namespace sam4sdeclaredscreenstest;

// Takes every case through one window: open, count the default rows, edit and post, try the value
// that cannot be held, close, then open again and look for the same rows and value. Each screen is
// closed before the next case starts, so an edit left pending would show up as a failed close.
TEST_F(Sam4sDeclaredScreensTest, EachScreenOpensWithItsDefaultsPostsWhatIsTypedAndRefusesWhatCannotBeHeld)
{
    auto form = window(3);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.item);
        // The counter runs on over the cases, so the writes of this opening are the difference
        // from the count taken just before it.
        const quint64 before = platform::committedWrites();
        TfrmBaseMaint* screen = openPlain(*form, c.item);
        ASSERT_NE(screen, nullptr) << "not opened from the Maintain page";
        kit::DataTable& table = screen->tblToUse;
        EXPECT_EQ(table.recordCount(), c.rows) << "the file's default rows on the first opening";
        // the table made, its program row and the defaults: as many writes for 1,280 rows as for one
        EXPECT_LE(platform::committedWrites() - before, kFirstOpeningWrites);
        // The last row is used both here and after the second opening, which finds the same row
        // again without knowing the key field of each file.
        table.last();
        // Must be worked out before enter: a check box is expected to become the opposite of what
        // it holds now, and after the click that old value is gone.
        const QString stored = *c.typed ? c.stored.toString() : QVariant(!table.value(c.field).toBool()).toString();
        ASSERT_TRUE(enter(screen, c.field, c.typed)) << c.field;
        EXPECT_EQ(post(table), "posted");
        EXPECT_EQ(table.value(c.field).toString(), stored);
        if (c.badField && c.viaTable) {
            // The call after the stream sign runs only when the check has failed, to show the
            // words in the report. Repeating it does no harm to the row, as a refused setAndPost
            // cancels its edit.
            EXPECT_TRUE(setAndPost(table, c.badField, QString::fromUtf8(c.badTyped)).contains(QLatin1String(c.reason)))
                << setAndPost(table, c.badField, QString::fromUtf8(c.badTyped)).toStdString();
        } else if (c.badField) {
            // refused as the box is left, in the words the post would use, and nothing stored
            const QVariant held = table.value(c.badField);
            // Counting the messages beforehand lets the check below ask for exactly one more, so a
            // refusal told twice fails as well as one not told.
            const qsizetype told = box->dialogs.messages.size();
            ASSERT_TRUE(enter(screen, c.badField, QString::fromUtf8(c.badTyped))) << c.badField;
            ASSERT_EQ(box->dialogs.messages.size(), told + 1) << "told as the box is left";
            EXPECT_TRUE(box->dialogs.messages.last().text.contains(QLatin1String(c.reason)))
                << box->dialogs.messages.last().text.toStdString();
            EXPECT_EQ(table.value(c.badField), held) << "nothing stored";
            // Esc in the box gives back what it holds
            platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        // Closing must come after the Esc above: while a box holds a number it cannot take, the
        // screen refuses to close.
        ASSERT_TRUE(form->screenHost().closeCurrent());

        // A second opening finds a table that already has its rows. The same count shows that the
        // defaults were not added again, and the last row shows that the posted edit outlived the
        // screen.
        screen = openPlain(*form, c.item);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->tblToUse.recordCount(), c.rows) << "a table with rows gets none";
        screen->tblToUse.last();
        EXPECT_EQ(screen->tblToUse.value(c.field).toString(), stored) << "kept";
        ASSERT_TRUE(form->screenHost().closeCurrent());
    }
    // the user is told with the box's own caption
    EXPECT_FALSE(box->dialogs.messageTexts().filter("\"Printer 5 (0-40)\": \"41\" is above 40").isEmpty())
        << box->dialogs.messageTexts().join("|").toStdString();
    form->close();
}

// A text typed into a field of a screen of the Maintain page, and the words refusing it.
struct TypedIntoScreen {
    const char* item;
    const char* field;
    const char* typed;
    // Compared with the whole message in one test and looked for inside it in another, so an entry
    // may hold just the telling part where its test allows it.
    const char* refusal;
};

// A number typed past its box's range is refused as the box is left, naming the box and the
// number, and stays shown as typed for the user to mend; nothing is stored, a post (Ctrl+F4)
// is refused for the same number again, and Esc in the box shows the stored number again.
TEST_F(Sam4sDeclaredScreensTest, ASpinBoxShowsTheNumberItsPostIsRefusedFor)
{
    // The words are given whole, since the name in them is the one the user sees: the field
    // PreLogoOnRcpt is told as "Pre Logo Image on Receipt".
    const TypedIntoScreen cases[] = {
        {"Receipt Printer Routing", "Printer5", "41", "\"Printer 5 (0-40)\": \"41\" is above 40, the most the register takes"},
        {"Print Option", "PreLogoOnRcpt", "9", "\"Pre Logo Image on Receipt\": \"9\" is above 8, the most the register takes"},
        {"KP/KV Option", "StartFeed", "100", "\"At Beginning of KP Print\": \"100\" is above 99, the most the register takes"},
        {"Super Macro", "KeyCode", "10000", "\"KeyCode\": \"10000\" is above 9999, the most the register takes"},
    };
    auto form = window(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        TfrmBaseMaint* screen = openPlain(*form, c.item);
        ASSERT_NE(screen, nullptr);
        auto* spin = boundTo<kit::DbSpinEdit>(controlsOf(screen), c.field);
        ASSERT_NE(spin, nullptr);
        // A box on a page that is not in front cannot be clicked or typed into, so the tab of the
        // page holding it is clicked first, unless that page is already shown. On a screen without
        // pages the loop has nothing to do.
        for (QTabWidget* pages : screen->findChildren<QTabWidget*>())
            for (int i = 0; i < pages->count(); ++i)
                if (pages->widget(i)->isAncestorOf(spin) && pages->currentIndex() != i)
                    platform::testing::userClick(pages->tabBar(), pages->tabBar()->tabRect(i).center());
        QLineEdit* line = spin->findChild<QLineEdit*>();
        // Two things are remembered, as they part ways after a refusal: the text shown in the box,
        // which becomes the typed number, and the value in the table, which must not change.
        const QString stored = line->text();
        const QString held = screen->tblToUse.value(c.field).toString();
        const qsizetype told = box->dialogs.messages.size();
        ASSERT_TRUE(enter(screen, c.field, c.typed));
        ASSERT_EQ(box->dialogs.messages.size(), told + 1) << "refused as the box is left";
        EXPECT_EQ(box->dialogs.messages.last().text.toStdString(), c.refusal);
        EXPECT_EQ(line->text(), c.typed) << "the box left";
        EXPECT_EQ(screen->tblToUse.value(c.field).toString(), held) << "nothing stored";
        // The keyboard focus may be on the spin box or on the line edit inside it, so either is
        // accepted as staying in the box.
        EXPECT_TRUE(spin->isAncestorOf(QApplication::focusWidget()) || spin == QApplication::focusWidget())
            << "the user stays in the box";
        kit::testing::ClickInto(spin);   // the shortcut and Esc are pressed there
        // Counted afresh, because the refusal on leaving the box has already added its message.
        // The shortcut must add one of its own.
        const qsizetype before = box->dialogs.messages.size();
        platform::testing::userKeyClick(line, Qt::Key_F4, Qt::ControlModifier);
        ASSERT_EQ(box->dialogs.messages.size(), before + 1);
        EXPECT_EQ(box->dialogs.messages.last().text.toStdString(), c.refusal);
        EXPECT_EQ(line->text(), c.typed);
        EXPECT_EQ(screen->tblToUse.value(c.field).toString(), held) << "nothing stored";
        // Esc also clears the way for the close below, which would otherwise be refused for the
        // number still standing in the box.
        platform::testing::userKeyClick(line, Qt::Key_Escape);
        EXPECT_EQ(line->text(), stored);
        ASSERT_TRUE(maint::testing::ClickCloseScreen(*form));
    }
    form->close();
}

// A number typed into a grid's cell past the range the box of that field takes is refused as
// the cell is left, in the box's words, quoting what was typed; nothing is stored.
TEST_F(Sam4sDeclaredScreensTest, ACellTakesWhatTheBoxOfItsFieldTakes)
{
    // The same limits as the spin boxes of these fields, reached through the grid's own editor,
    // which is a plain line edit. The words are matched in part, so what comes before the quoted
    // number is left open.
    const TypedIntoScreen cases[] = {
        {"Receipt Printer Routing", "Printer1", "99", "\"99\" is above 40"},
        {"KP Routing", "KP3", "99", "\"99\" is above 9"},
        {"String Report", "RptNum02", "99", "\"99\" is above 50"},
    };
    auto form = window(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        TfrmBaseMaint* screen = openPlain(*form, c.item);
        ASSERT_NE(screen, nullptr);
        auto* grid = screen->findChild<kit::DbGrid*>();
        ASSERT_NE(grid, nullptr);
        // The table is put on its first row so that the value remembered here belongs to grid row
        // 0, the one clicked below.
        screen->tblToUse.first();
        const QVariant held = screen->tblToUse.value(c.field);
        const qsizetype told = box->dialogs.messages.size();
        // The click makes the cell current and F2 opens its editor, which takes the focus. That is
        // how the editor is found on the next lines; a null there means that no text editor
        // opened.
        maint::testing::ClickGridCell(grid, 0, c.field);
        platform::testing::userKeyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // Everything in the editor is selected first, so the typing replaces the old number and is
        // not joined to it.
        platform::testing::userKeyClick(editor, Qt::Key_A, Qt::ControlModifier);
        platform::testing::userKeyClicks(editor, c.typed);
        platform::testing::userKeyClick(editor, Qt::Key_Tab);
        // Lets events still waiting in the queue be handled before the messages are counted.
        QApplication::processEvents();
        ASSERT_EQ(box->dialogs.messages.size(), told + 1) << "refused as the cell is left";
        EXPECT_TRUE(box->dialogs.messages.last().text.contains(QLatin1String(c.refusal)))
            << box->dialogs.messages.last().text.toStdString();
        // After the refusal the editor may still be open with the number in it. It is closed with
        // Esc and the row's edit cancelled, so that the value compared below is the row's own and
        // the screen can close.
        if (QWidget* open = QApplication::focusWidget(); open && grid->isAncestorOf(open))
            platform::testing::userKeyClick(open, Qt::Key_Escape);
        if (screen->tblToUse.state() != kit::DataTable::State::Browse)
            screen->tblToUse.cancel();
        EXPECT_EQ(screen->tblToUse.value(c.field), held) << "nothing stored";
        ASSERT_TRUE(form->screenHost().closeCurrent());
    }
    form->close();
}

// Values are set through the table here and not picked, to see that the lists follow the row. The
// tab captions, the hidden record counter and the missing Insert button are checked on the same
// two screens.
TEST_F(Sam4sDeclaredScreensTest, ListsShowTheTextOfTheStoredValueAndNothingForAnUnknownOne)
{
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000Record>(*form, "Print Option");
    ASSERT_NE(screen, nullptr);
    QStringList pages;
    for (int i = 0; i < screen->PageControl1->count(); ++i)
        pages << screen->PageControl1->tabText(i);
    EXPECT_EQ(pages, (QStringList{"Print Options 1", "Print Options 2"}));
    EXPECT_FALSE(screen->lblRecordCount->isVisible());
    kit::DataTable& table = screen->tblToUse;
    auto* buffered = boundTo<kit::DbComboBox>(screen->controls, "Buffered");
    // Both lists are looked up once and used after several edits, which works because they belong
    // to the screen and last until it closes.
    auto* date = boundTo<kit::DbComboBox>(screen->controls, "DateFormat");
    ASSERT_TRUE(buffered && date);
    table.edit();
    table.setValue("Buffered", true);
    table.setValue("DateFormat", 2);
    table.post();
    EXPECT_EQ(buffered->currentText(), "Full");
    EXPECT_EQ(date->currentText(), "YYMMDD");
    table.edit();
    // The field takes two bits, 0 to 3. The value 3 fits but has no entry, so the list goes blank
    // and does not keep showing "YYMMDD" from the 2 before it.
    table.setValue("DateFormat", 3);
    EXPECT_EQ(date->currentText(), "") << "a value with no entry";
    table.setValue("DateFormat", 4);
    // The 4 needs a third bit and is refused at the post, with the field's name in front. The post
    // helper cancels the row's edit, so the unposted 3 is gone too and the screen closes without a
    // word.
    EXPECT_TRUE(post(table).startsWith("DateFormat: ")) << "past the two bits";
    ASSERT_TRUE(form->screenHost().closeCurrent());

    auto* strings = open<TfrmEcrPrgSam4s7000Table>(*form, "String Report");
    ASSERT_NE(strings, nullptr);
    pages.clear();
    for (int i = 0; i < strings->PageControl1->count(); ++i)
        pages << strings->PageControl1->tabText(i);
    EXPECT_EQ(pages, (QStringList{"Items 1 - 8", "Items 9 - 16", "Items 17 - 24"}));
    EXPECT_FALSE(strings->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    strings->tblToUse.edit();
    strings->tblToUse.setValue("Mode05", 2);
    EXPECT_EQ(boundTo<kit::DbComboBox>(strings->controls, "Mode05")->currentText(), "Current mode");
    // The edit served only to make the list show its entry; cancelling it means nothing is stored
    // when the screen closes.
    strings->tblToUse.cancel();
    form->close();
}

// Follows a row that is never posted by the test itself: leaving for another screen must post it,
// and a number past its range must keep the screen open until it is mended.
TEST_F(Sam4sDeclaredScreensTest, AOneRowScreenPostsAsItClosesAndStaysWhileABoxHoldsWhatItCannot)
{
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000Record>(*form, "Print Option");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tblToUse.value("HomeSym"), "$") << "the default row";
    ASSERT_TRUE(enter(screen, "Buffered", "Full"));
    ASSERT_TRUE(enter(screen, "Feed", "3"));
    // Opening another item makes the host close the current screen. Both edits are still pending
    // then, so finding them afterwards proves that the closing posted them.
    ASSERT_NE(open<TfrmEcrPrgSam4s7000Record>(*form, "Report Option"), nullptr) << "the screen gave way";
    // The pointer is fetched again, as the screen it named has been closed.
    screen = open<TfrmEcrPrgSam4s7000Record>(*form, "Print Option");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tblToUse.value("Buffered"), true) << "posted as it closed";
    EXPECT_EQ(screen->tblToUse.value("Feed"), 3);

    ASSERT_TRUE(enter(screen, "PreLogoOnRcpt", "9"));
    // A refusal returned from closeCurrent, not only a message: the caller learns that the screen
    // is still there, and the box can be corrected in place.
    EXPECT_FALSE(form->screenHost().closeCurrent()) << "the screen stays";
    EXPECT_TRUE(box->dialogs.messageTexts().contains("\"Pre Logo Image on Receipt\": \"9\" is above 8, the most the register takes"))
        << box->dialogs.messageTexts().join("|").toStdString();
    // The highest number allowed, 8, is taken where 9 was not, and with it the screen closes.
    ASSERT_TRUE(enter(screen, "PreLogoOnRcpt", "8"));
    EXPECT_TRUE(form->screenHost().closeCurrent());
    form->close();
}

// A box ticked or an entry picked, given back with Esc, then the screen closed: opened again,
// the row holds what it held ("Shift Time" Enable, "Print Option" Buffered).
TEST_F(Sam4sDeclaredScreensTest, EscGivesBackATickOrAPickAndClosingTheScreenStoresNothingOfIt)
{
    const struct {
        const char* item;
        const char* field;
        const char* picked;
    } cases[] = {{"Shift Time", "Enable", ""}, {"Print Option", "Buffered", "Full"}};
    auto form = window(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        TfrmBaseMaint* screen = openPlain(*form, c.item);
        ASSERT_NE(screen, nullptr);
        // Kept for the whole round: Esc must bring this value back into the row, and the reopened
        // screen must read the same one from the table.
        const QVariant stored = screen->tblToUse.value(c.field);
        ASSERT_TRUE(enter(screen, c.field, c.picked));
        // Makes sure the pick did change the row. If the field already held the picked value,
        // giving it back with Esc would prove nothing.
        ASSERT_NE(screen->tblToUse.value(c.field), stored);
        // The case does not say which kind of control it has, so a check box is looked for first
        // and a list after it.
        QWidget* control = kit::testing::BoundControl<kit::DbCheckBox>(screen, c.field);
        if (!control)
            control = kit::testing::BoundControl<kit::DbComboBox>(screen, c.field);
        ASSERT_NE(control, nullptr);
        // Picking an entry from code does not move the focus, so it is set here for the Esc to act
        // as it would for a user still in the control.
        control->setFocus();
        platform::testing::userKeyClick(control, Qt::Key_Escape);
        // Esc gives back the one field and not the whole row. The row is still in its edit when
        // the screen closes, so the value read after reopening also covers what that closing
        // posts.
        EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Edit) << "the record stays in its edit";
        EXPECT_EQ(screen->tblToUse.value(c.field), stored);
        ASSERT_TRUE(form->screenHost().closeCurrent());
        screen = openPlain(*form, c.item);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->tblToUse.value(c.field), stored);
        ASSERT_TRUE(form->screenHost().closeCurrent());
    }
    form->close();
}

// Nothing is edited between opening and closing, so the row found afterwards can only come from
// the opening itself.
TEST_F(Sam4sDeclaredScreensTest, TheSingleRowScreensKeepTheirDefaultRowWhenClosedRightAway)
{
    auto form = window(3);
    for (const char* item : {"KP/KV Option", "KV Routing"}) {
        SCOPED_TRACE(item);
        ASSERT_NE(open<TfrmEcrPrgSam4s7000Record>(*form, item), nullptr);
        ASSERT_TRUE(form->screenHost().closeCurrent());
    }
    tEcrPrgSam4s7000KPKVOption kpkv;
    tEcrPrgSam4s7000KVRouting kv;
    // The file objects serve for their table and class names. The tables are then read without a
    // screen, since opening one again would supply the default row and hide that it had been lost.
    for (tEcrPrg* prg : std::initializer_list<tEcrPrg*>{&kpkv, &kv}) {
        auto table = tMachineContext::Of("REG1").OpenExistingPrgTable(prg->GetPrgName(), prg->ClassName());
        ASSERT_TRUE(table) << prg->GetPrgName().toStdString();
        EXPECT_EQ(table->recordCount(), 1) << prg->GetPrgName().toStdString();
    }
    form->close();
}

// Follows two ways of supplying rows: the error messages are filled up again after rows were taken
// out behind the screen's back, with an edited one kept, and the journal starts empty and drops a
// row as soon as it is started.
TEST_F(Sam4sDeclaredScreensTest, TheErrorMessagesAreToppedUpBelowTwoHundredAndTheJournalTakesNoRow)
{
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000Table>(*form, "Error Message");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tblToUse.recordCount(), 200);
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    // Message 7 lies below the rows removed later, so it is among those the table still holds when
    // the defaults are added again.
    ASSERT_TRUE(screen->tblToUse.locate({"Number"}, {7}));
    screen->tblToUse.edit();
    screen->tblToUse.setValue("Message", "MY TEXT");
    EXPECT_EQ(post(screen->tblToUse), "posted");
    ASSERT_TRUE(form->screenHost().closeCurrent());
    {
        // The screen is closed before its table is opened here, and the block ends before the
        // screen comes back, so the two do not hold the table at the same time.
        auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Error Message", "tEcrPrgSam4s7000ErrorMsg");
        ASSERT_TRUE(table);
        // Takes out numbers 151 to 200, fifty rows, which leaves 150 and so falls below the 200
        // that call for the missing defaults. Each row is located by number, as removing one moves
        // the current row.
        for (int number = 150; number < 200; ++number) {
            ASSERT_TRUE(table->locate({"Number"}, {number + 1}));
            table->remove();
        }
        EXPECT_EQ(table->recordCount(), 150);
    }
    screen = open<TfrmEcrPrgSam4s7000Table>(*form, "Error Message");
    ASSERT_NE(screen, nullptr);
    // Only the fifty missing numbers come back: 150 and 50 make 200 again. Message 7 below must
    // still have its edited text, which a refill of the whole table would have overwritten.
    EXPECT_EQ(screen->tblToUse.recordCount(), 200) << "a table of 150 rows gets the defaults again";
    ASSERT_TRUE(screen->tblToUse.locate({"Number"}, {7}));
    EXPECT_EQ(screen->tblToUse.value("Message"), "MY TEXT") << "the rows it held kept";
    ASSERT_TRUE(form->screenHost().closeCurrent());

    auto* journal = open<TfrmEcrPrgSam4s7000Table>(*form, "Electronic Journal");
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->tblToUse.recordCount(), 0) << "the journal is filled by saves only";
    // The button is clicked through the navigator, so the row is started the way a user starts it.
    // The table must be back in browse at once, with no half-made row waiting for a post.
    journal->wwDBNavigator1->button(kit::DbNavigator::Insert)->click();
    EXPECT_EQ(journal->tblToUse.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(journal->tblToUse.recordCount(), 0) << "a row started is dropped";
    form->close();
}

// Two files with a fixed number of rows: the authority levels let the user start a row while there
// is room for it, and the non-PLU formats offer no Insert and are filled up when the screen opens.
TEST_F(Sam4sDeclaredScreensTest, TheAuthorityLevelsAndNonPluFormatsKeepWithinTheRegistersRows)
{
    auto form = window(3);
    auto* levels = open<TfrmEcrPrgSam4s7000Table>(*form, "Authority Levels");
    ASSERT_NE(levels, nullptr);
    QStringList pages;
    for (int i = 0; i < levels->PageControl1->count(); ++i)
        pages << levels->PageControl1->tabText(i);
    EXPECT_EQ(pages, (QStringList{"Authority Level Page 1", "Authority Level Page 2"}));
    EXPECT_EQ(levels->controls.size(), 2 + 43) << "number, description and the 43 switches";
    kit::DataTable& table = levels->tblToUse;
    ASSERT_EQ(table.recordCount(), 9);
    // With nine levels held, the started row is dropped and the table returns to browse. The same
    // call a few lines below, with eight held, stays in insert, so the pair marks both sides of
    // the limit.
    table.append();
    EXPECT_EQ(table.state(), kit::DataTable::State::Browse) << "a tenth level is dropped without a word";
    EXPECT_EQ(table.recordCount(), 9);
    ASSERT_TRUE(table.locate({"Number"}, {9}));
    table.remove();
    table.append();
    EXPECT_EQ(table.state(), kit::DataTable::State::Insert) << "a ninth is taken";
    // The highest level left is 8, so the new one gets 9, the number just freed.
    EXPECT_EQ(table.value("Number"), 9) << "numbered after the last";
    table.setValue("Description", "MANAGER");
    EXPECT_EQ(post(table), "posted");
    // nothing said (but the sandbox's own word on its missing pictures)
    const QStringList said = box->dialogs.messageTexts();
    // Equal sizes mean that no message falls outside the filter; with no messages at all both are
    // zero and the check passes too.
    EXPECT_EQ(said.filter("loading image").size(), said.size()) << said.join("|").toStdString();
    ASSERT_TRUE(form->screenHost().closeCurrent());

    {
        auto formats = tMachineContext::Of("REG1").OpenExistingPrgTable("Non PLU", "tEcrPrgSam4s7000NonPLU");
        // When the table does not exist yet, opening the screen once makes it with its default
        // rows, and it can then be opened by name.
        if (!formats) {
            ASSERT_NE(open<TfrmEcrPrgSam4s7000Table>(*form, "Non PLU"), nullptr);
            ASSERT_TRUE(form->screenHost().closeCurrent());
            formats = tMachineContext::Of("REG1").OpenExistingPrgTable("Non PLU", "tEcrPrgSam4s7000NonPLU");
        }
        ASSERT_TRUE(formats);
        // Six formats go, 6 to 11, and 1 to 5 stay. Format 2 is then changed, so that a kept row
        // can be told from a default one.
        for (int number = 6; number <= 11; ++number) {
            ASSERT_TRUE(formats->locate({"Number"}, {number}));
            formats->remove();
        }
        ASSERT_TRUE(formats->locate({"Number"}, {2}));
        formats->edit();
        formats->setValue("LengthF1", 4);
        formats->post();
    }
    auto* formats = open<TfrmEcrPrgSam4s7000Table>(*form, "Non PLU");
    ASSERT_NE(formats, nullptr);
    // The five rows held and the six supplied make eleven. Format 2 must still have its length of
    // 4.
    EXPECT_EQ(formats->tblToUse.recordCount(), 11) << "a table of 5 formats gets the others";
    ASSERT_TRUE(formats->tblToUse.locate({"Number"}, {2}));
    EXPECT_EQ(formats->tblToUse.value("LengthF1"), 4) << "the formats it held kept";
    EXPECT_FALSE(formats->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
    form->close();
}

// This file's defaults belong to a row the user starts and not to the opening, so the table must
// be empty at first and stay so until Insert is clicked.
TEST_F(Sam4sDeclaredScreensTest, AProductMixGroupStartedOnTheScreenGetsTheFilesDefaultsAndNoneComeAtTheOpening)
{
    auto form = window(3);
    auto* groups = open<TfrmEcrPrgSam4s7000Table>(*form, "Product Mix Group");
    ASSERT_NE(groups, nullptr);
    kit::DataTable& table = groups->tblToUse;
    EXPECT_EQ(table.recordCount(), 0) << "nothing at the opening";
    // Two rounds are needed for the numbering: the first starts from an empty table and gets 1,
    // the second must count on from the posted row and get 2.
    for (int number : {1, 2}) {
        groups->wwDBNavigator1->button(kit::DbNavigator::Insert)->click();
        ASSERT_EQ(table.state(), kit::DataTable::State::Insert);
        EXPECT_EQ(table.value("Number"), number) << "the group after the last";
        ASSERT_TRUE(enter(groups, "Description", "BURGERS"));
        EXPECT_EQ(post(table), "posted");
    }
    EXPECT_EQ(table.recordCount(), 2);
    form->close();
}

// Checks the table of screens as a whole: how a screen's name leads to its line, and that what the
// Maintain page opens fits its window.
TEST_F(Sam4sDeclaredScreensTest, TheDetailAndReceiptRoutingShareAScreenAndEveryScreenFits)
{
    // Two files of the register must lead to one and the same screen name, so that a single line
    // of the table serves them both.
    EXPECT_EQ(Sam4s7000ScreenName(0, 4), Sam4s7000ScreenName(0, 45));
    for (const sam4sdeclared::DeclaredScreen& line : sam4sdeclared::DeclaredScreens()) {
        const QString name = QStringLiteral("TfrmEcrPrgSam4s7000") + QLatin1String(line.screen);
        // The address is compared and not the contents: the lookup must give the very line of the
        // table, as a screen keeps a reference to it. Two lines with one name would fail here,
        // since the lookup cannot answer with both.
        EXPECT_EQ(sam4sdeclared::FindDeclaredScreen(name), &line) << name.toStdString();
    }
    auto form = window(4);
    maint::testing::ExpectEveryMaintainScreenFits(*form);
    form->close();
}

TEST_F(Sam4sDeclaredScreensTest, AScreenOpensAgainFromTheMostRecentPage)
{
    auto form = window(3);
    // Opened in this order, the page must list them the other way round: Print Option, the later
    // one, at 0 and Super Macro at 1.
    ASSERT_NE(openPlain(*form, "Super Macro"), nullptr);
    ASSERT_NE(openPlain(*form, "Print Option"), nullptr);
    ASSERT_TRUE(form->screenHost().closeCurrent());
    platform::NavBarModel& bar = form->navBarModel();
    const int recent = bar.indexOf(QStringLiteral("Most Recent"));
    ASSERT_GE(recent, 0);
    const QList<platform::NavItem> items = bar.page(recent).items;
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0].text, "Print Option");
    EXPECT_EQ(items[1].text, "Super Macro");
    // Picks the second entry, which is not the screen opened last, so the one that appears must
    // come from this click.
    bar.clickItem(recent, 1);
    // Lets anything the click has put in the queue run before the current screen is looked at.
    QApplication::processEvents();
    auto* screen = qobject_cast<TfrmEcrPrgSam4s7000Table*>(form->screenHost().current());
    ASSERT_NE(screen, nullptr) << "opened from Most Recent";
    EXPECT_EQ(screen->windowTitle(), "Super Macro");
    form->close();
}

namespace sam4sdeclaredscreenstest {

// Tests that send files to the simulated register and read them back. The screens stand on their
// own here, without the main window.
class Sam4sDeclaredSessionTest : public Sam4sSimBed {
protected:
    // Empty until the test builds it over the bed's data folder. Being a member of the derived
    // class, it is destroyed before the bed beneath it.
    std::unique_ptr<maint::testing::MaintSandbox> box;
};

// A file edited on its screen over the simulated register: a value typed into a box of the
// row numbered `number`, and what the register sends back for it.
struct Edit {
    const char* screen;
    // A maker and not a file, because one edit needs several objects of its own: one for the
    // screen, one for the send, one for the save and one to name the table at the end.
    std::function<std::unique_ptr<tEcrPrg>()> file;
    const char* keyField;
    // A 0 stands for the row of a one-row file: the screen takes its first row, and after the save
    // it is looked up as number 1.
    int number;
    const char* field;
    const char* typed;
    QVariant stored;
};

// Gives a maker for one class of file that hands it out as the base class, so that files of
// different classes fit in one list of edits.
template <class File>
std::function<std::unique_ptr<tEcrPrg>()> make()
{
    return [] { return std::make_unique<File>(); };
}

// The screen of `edit` standing alone on REG1 as the Maintain page shows it, its box edited.
void editOnScreen(const Edit& edit)
{
    std::unique_ptr<tEcrPrg> prg = edit.file();
    prg->SetMachine(tMachineContext(QStringLiteral("REG1")));
    // The screen's constructor is given no file, so the file is put in this global first, with its
    // machine already set. Ownership moves along, and prg is empty from here on.
    CurrentEcrPrg = std::move(prg);
    const sam4sdeclared::DeclaredScreen* line =
        sam4sdeclared::FindDeclaredScreen(QStringLiteral("TfrmEcrPrgSam4s7000") + QLatin1String(edit.screen));
    // A failed ASSERT leaves this function only; the test that called it goes on with the job for
    // the same edit.
    ASSERT_NE(line, nullptr);
    std::unique_ptr<TfrmBaseMaint> screen;
    // The line decides the class, as its controls are laid out for one of the two. The screen
    // refers to the line and does not own it, which holds as the line belongs to the table of
    // screens.
    if (line->base == sam4sdeclared::Base::Record)
        screen = std::make_unique<TfrmEcrPrgSam4s7000Record>(nullptr, nullptr, *line);
    else
        screen = std::make_unique<TfrmEcrPrgSam4s7000Table>(nullptr, nullptr, *line);
    // Sized and shown before anything is typed, since clicks and keys are meant for controls that
    // are on view.
    screen->resize(1200, 760);
    screen->show();
    // a one-row file's row, whatever its factory number
    ASSERT_TRUE(edit.number == 0 ? screen->tblToUse.first() : screen->tblToUse.locate({edit.keyField}, {edit.number}));
    ASSERT_TRUE(enter(screen.get(), edit.field, edit.typed)) << edit.field;
    EXPECT_EQ(post(screen->tblToUse), "posted") << edit.field;
    screen->close();
}

}  // namespace sam4sdeclaredscreenstest

TEST_F(Sam4sDeclaredSessionTest, WhatTheScreensSetReachesTheRegisterAndComesBack)
{
    // One-row files and files of many rows are mixed, and the values are of the kinds a user
    // enters: numbers, a text and a list entry. KPRouting finds its row by Route, where the others
    // use Number.
    const Edit edits[] = {
        {"PrintOption", make<tEcrPrgSam4s7000PrintOption>(), "Number", 0, "Feed", "7", 7},
        {"TKOption", make<tEcrPrgSam4s7000TKOption>(), "Number", 0, "Hours", "40", 40},
        {"ValidationMsg", make<tEcrPrgSam4s7000ValidationMsg>(), "Number", 0, "Line2", "PAID", "PAID"},
        {"StringReport", make<tEcrPrgSam4s7000StringReport>(), "Number", 3, "Mode05", "Current mode", 2},
        {"PrinterRouting", make<tEcrPrgSam4s7000ReceiptRouting>(), "Number", 2, "Printer3", "40", 40},
        {"KPRouting", make<tEcrPrgSam4s7000KPRouting>(), "Route", 1, "KP9", "9", 9},
        {"KVRouting", make<tEcrPrgSam4s7000KVRouting>(), "Number", 0, "MainPort", "5", 5},
        {"SuperMacro", make<tEcrPrgSam4s7000SuperMacro>(), "Number", 4, "KeyCode", "1234", 1234},
        {"TAStringReport", make<tEcrPrgSam4s7000TAStringReport>(), "Number", 2, "Register", "12", 12},
    };
    tCommList sends = list();
    box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    // Each file is edited and posted before its send job is put on the list. The jobs run later,
    // in one go, so they find the tables as the screens left them.
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.screen);
        editOnScreen(edit);
        sends.Items.push_back(sendJob(edit.file()));
    }
    EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
    // Lets go of the last screen's file before the session runs, so it does not stay current while
    // the jobs work with files of their own.
    CurrentEcrPrg.reset();
    // The saves go in after all the sends, so by the time the first file is read back the register
    // has been given every one of them.
    for (const Edit& edit : edits)
        sends.Items.push_back(saveJob(edit.file()));
    run(sends);
    // Nine edits make nine sends and nine saves, so 18 good results are expected; a job that
    // failed or did not run makes the lists differ.
    ASSERT_EQ(record.statuses, QList<int>(2 * int(std::size(edits)), kGood)) << sessionLog.toStdString();

    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.screen);
        // A new file object is made just to ask for its table and class names; the jobs have taken
        // the earlier ones.
        const std::unique_ptr<tEcrPrg> prg = edit.file();
        auto back = tMachineContext::Of("REG1").OpenExistingPrgTable(prg->GetPrgName(), prg->ClassName());
        ASSERT_TRUE(back);
        // a save numbers a one-row file's row 1
        ASSERT_TRUE(back->locate({edit.keyField}, {edit.number == 0 ? 1 : edit.number}));
        EXPECT_EQ(back->value(edit.field).toString(), edit.stored.toString());
    }
}

// A period's start typed in the forms its cell shows ("1:00:00 AM") or a 24-hour "1:00" is
// stored as typed; "24:00" is no time of day and is refused, showing the form, whether the
// cell is left by a click on another row, the check mark or the next-row shortcut; the table
// file keeps the stored start.
TEST_F(Sam4sDeclaredScreensTest, APeriodsStartIsTakenAsTypedOrRefusedShowingTheForm)
{
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000Table>(*form, "Time Period");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    kit::DbGrid* grid = screen->grdData;
    // Without an active window Qt has no focus widget, and the editor opened below is found
    // through the focus.
    platform::testing::userActivate(form.get());
    // Read from what is stored and not from the row in edit. Index 1 is the second row, the same
    // one that is clicked as grid row 1 and told as "Row Number 2" in the message.
    const QVariant before = maint::testing::StoredColumn(table, "Start").value(1);
    const auto typeStart = [&](const char* typed) {
        // A null editor ends this helper alone, and the round goes on to its checks, which then
        // fail in their turn.
        maint::testing::ClickGridCell(grid, 1, "Start");
        platform::testing::userKeyClick(grid, Qt::Key_F2);   // opens the editor, what it shows selected
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        platform::testing::userKeyClicks(editor, typed);
    };
    using Leave = std::function<void()>;
    // Three ways out of the cell, kept as functions so that all of them meet the same checks.
    // Whichever way the user takes, the wrong time must be caught before the row can be stored.
    const QList<std::pair<const char*, Leave>> leavings = {
        {"a click on another row", [&] { maint::testing::ClickGridCell(grid, 3, "Number"); }},
        {"the check mark", [&] { platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post)); }},
        {"the next-row shortcut",
         [&] { platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Period, Qt::ControlModifier | Qt::KeypadModifier); }},
    };
    for (const auto& [how, leave] : leavings) {
        SCOPED_TRACE(how);
        typeStart("24:00");
        // The messages are cleared between the typing and the leaving, so the first one found
        // afterwards was caused by the leaving.
        box->dialogs.messages.clear();
        leave();
        ASSERT_FALSE(box->dialogs.messageTexts().isEmpty()) << "left without a word";
        EXPECT_EQ(box->dialogs.messageTexts().first().toStdString(),
                  R"(Row Number 2: "24:00" does not fit field "Start", which takes "a time of day such as 1:00:00 PM or 13:00")");
        EXPECT_EQ(maint::testing::StoredColumn(table, "Start").value(1), before);
        // Depending on the way taken, the row may still be in its edit. Cancelling it lets the
        // next round start from a table at rest.
        if (table.state() != kit::DataTable::State::Browse)
            platform::testing::userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
    }
    // The order matters: two of the three forms mean one o'clock in the morning, and 13:15 between
    // them changes the stored value, so the last one cannot pass on what the first had left.
    for (const auto& [typed, stored] : {std::pair{"1:00:00 AM", QTime(1, 0)}, std::pair{"13:15", QTime(13, 15)},
                                        std::pair{"1:00", QTime(1, 0)}}) {
        SCOPED_TRACE(typed);
        typeStart(typed);
        box->dialogs.messages.clear();
        // Clicking a cell of another row both leaves the editor and posts the row, so the time can
        // be read from the stored column straight away.
        maint::testing::ClickGridCell(grid, 3, "Number");
        EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
        EXPECT_EQ(maint::testing::StoredColumn(table, "Start").value(1), stored);
    }
    form->close();
}

// A shift's start typed into its time box with a keyboard (Shift pressed on its own for ":"
// and the capitals), on the 24-hour clock or with AM/PM, is the time stored ("13:00" was read
// as 1:00 AM, then as ":00"); "24:00" is refused in words naming the box and showing the form, left by Tab or by the check
// mark, and the table file keeps the stored start.
TEST_F(Sam4sDeclaredScreensTest, AShiftsStartTypedIntoItsBoxIsTakenAsTypedOrRefusedShowingTheForm)
{
    using namespace platform::testing;
    auto form = window(3);
    auto* screen = open<TfrmEcrPrgSam4s7000Table>(*form, "Shift Time");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    auto* start = boundTo<kit::DbTimeEdit>(controlsOf(screen), "Start");
    ASSERT_NE(start, nullptr);
    auto* descriptor = boundTo<kit::DbEdit>(controlsOf(screen), "Description");
    ASSERT_NE(descriptor, nullptr);
    userActivate(form.get());
    // Tab from the descriptor comes into the box at its first section
    const auto type = [&](const char* typed) {
        // The descriptor is clicked and then left with Tab, so the time box is entered from the
        // keyboard. A click in the box itself could land in the middle of it, in another section.
        userClick(descriptor, QPoint(5, descriptor->height() / 2));
        userKeyClick(descriptor, Qt::Key_Tab);
        ASSERT_TRUE(kit::within(QApplication::focusWidget(), start)) << "Tab goes from the descriptor to the start";
        kit::testing::TypeAsAKeyboard(start, typed);   // ":" is Shift pressed on its own, then ";"
    };
    // Covers a plain hour, an afternoon time with PM, and the 24-hour form. The last one leaves
    // 13:00 stored, and the refusals further down expect to find just that, so a time added at the
    // end changes what they must compare with.
    for (const auto& [typed, stored] :
         {std::pair{"9:30", QTime(9, 30)}, std::pair{"1:30 PM", QTime(13, 30)}, std::pair{"13:00", QTime(13, 0)}}) {
        SCOPED_TRACE(typed);
        type(typed);
        box->dialogs.messages.clear();
        // Tab makes the box take the typed time and the check mark then posts the row. No message
        // may come from either step.
        platform::testing::userKeyClick(start, Qt::Key_Tab);
        userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post));
        EXPECT_TRUE(box->dialogs.messageTexts().isEmpty()) << box->dialogs.messageTexts().join("|").toStdString();
        EXPECT_EQ(table.state(), kit::DataTable::State::Browse) << "posted";
        // The row is the first one, index 0, on which the screen stands as no other has been
        // chosen.
        EXPECT_EQ(maint::testing::StoredColumn(table, "Start").value(0), stored);
    }
    using Leave = std::function<void()>;
    // With Tab the time is refused as the box is left; with the check mark, leaving and posting
    // come in one click, and the post must not get through with the old time or a half-read one.
    const QList<std::pair<const char*, Leave>> leavings = {
        {"Tab", [&] { userKeyClick(start, Qt::Key_Tab); }},
        {"the check mark", [&] { userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Post)); }},
    };
    for (const auto& [how, leave] : leavings) {
        SCOPED_TRACE(how);
        type("24:00");
        box->dialogs.messages.clear();
        leave();
        // Asserted and not merely expected, because the next check takes the first message of the
        // list, which has to exist.
        ASSERT_FALSE(box->dialogs.messageTexts().isEmpty()) << "left without a word";
        EXPECT_EQ(box->dialogs.messageTexts().first().toStdString(),
                  R"("24:00" does not fit field "Start time", which takes "a time of day such as 1:00:00 PM or 13:00")");
        EXPECT_EQ(maint::testing::StoredColumn(table, "Start").value(0), QTime(13, 0));
        // A refused time can leave the row in its edit. It is given up through the navigator's
        // Cancel, so the next round, or the closing of the window, does not meet it again.
        if (table.state() != kit::DataTable::State::Browse)
            userClick(screen->wwDBNavigator1->button(kit::DbNavigator::Cancel));
    }
    form->close();
}
