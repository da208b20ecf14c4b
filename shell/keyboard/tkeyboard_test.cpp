/*
 * Drives the keyboard designer and its dialogs the way a user would, by clicks, drags and menu
 * actions, and checks the layout, the key widgets and the key list that come out. A fixture puts a
 * scripted dialog service in place of the real one: a test queues an answer first, then does what
 * opens the dialog, and the answer runs inside that call. Messages and dialog titles gather in the
 * same object, so a test that makes several attempts clears them in between. Key lists run section
 * by section and, within a section, column by column, which gives the position numbers used below.
 */
#include "shell/keyboard/tkeyboard.h"

#include "platform/desktop/scripteddialogs.h"
#include "shell/keyboard/cellrangebox.h"
#include "shell/keyboard/keyboardtestkit.h"
#include "shell/keyboard/keysectionpanel.h"
#include "shell/keyboard/showkeyboarddesigner.h"
#include "shell/keyboard/tbuttontype.h"
#include "shell/keyboard/tclipboardfrm.h"
#include "shell/keyboard/tkeyfillform.h"
#include "shell/keyboard/tmultisel.h"
#include "shell/keyboard/tpepbtn.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace keyboardtest;
using platform::ScriptedDialogs;

namespace {

// The member order matters: `installed` is built from `dialogs` and so must be declared after it
// and destroyed before it. `functions` owns the function keys, while `functionList` holds bare
// pointers to them for the designer, so both live as long as the test.
struct DesignerTest : testing::Test {
    ScriptedDialogs dialogs;
    platform::ScopedDialogService installed{dialogs};
    std::vector<std::unique_ptr<TFunctionKey>> functions;
    QList<TFunctionKey*> functionList;

    DesignerTest()
    {
        for (const char* name : {"INHIBIT", "CASH", "CHECK", "VOID"}) {
            // The size is read before the key is added, which gives 0, 10, 20 and 30. The tests
            // name a function by its place in the list instead: CASH is 1, not 10.
            functions.push_back(std::make_unique<TFunctionKey>(TFunctionKey{name, int(functions.size()) * 10, 0, {}}));
            functionList.append(functions.back().get());
        }
    }

    // Answers the next key dialog with a title, size and function.
    void answerKeyDialog(const QString& title, KeySize size, int function)
    {
        // The arguments are captured by copy because the answer runs later, when the dialog opens.
        // The cast to a reference throws if some other dialog opens first, so a wrong order of
        // dialogs cannot pass unnoticed.
        dialogs.answerDialog([=](QDialog& d) {
            auto& dialog = dynamic_cast<TButtonType&>(d);
            dialog.EditTitle->setText(title);
            // The combo box lists the sizes in the order of KeySize, so the enum value serves as
            // the index: Single is 0 and Quad is 3.
            dialog.BtnTypeCBox->setCurrentIndex(int(size));
            dialog.FunctCB->setCurrentIndex(function);
            return int(QDialog::Accepted);
        });
    }
    // Answers the next block or fill dialog.
    void answerRange(CellRange r, TMultiSel::Action action = TMultiSel::Action::None)
    {
        dialogs.answerDialog([=](QDialog& d) {
            CellRangeBox* box = d.findChild<CellRangeBox*>();
            // "From" is set before "to", since "to" cannot go below the "from" already in the box
            // and a smaller value would be raised to it.
            box->colFrom->setValue(r.colFrom);
            box->colTo->setValue(r.colTo);
            box->rowFrom->setValue(r.rowFrom);
            box->rowTo->setValue(r.rowTo);
            if (auto* multi = dynamic_cast<TMultiSel*>(&d)) {
                // With no action given, the block dialog is left by its Close button, which
                // rejects it.
                QPushButton* button = action == TMultiSel::Action::Cut    ? multi->btnCut
                                    : action == TMultiSel::Action::Copy   ? multi->btnCopy
                                    : action == TMultiSel::Action::Delete ? multi->btnDelete
                                                                          : multi->btnClose;
                // The click runs the dialog's own handler at once, so the result read next is the
                // one that handler set.
                button->click();
                return d.result();
            }
            return int(QDialog::Accepted);
        });
    }
};

QPoint cellCentre(KeySectionPanel* panel, QPoint cell)
{
    // The point lies 10 pixels in from the cell's top left corner, which is inside the cell even
    // at the smallest width used here, 33 pixels.
    return panel->cellPos(cell) + QPoint(10, 10);
}

void clickCell(TKeyboard& form, int section, QPoint cell)
{
    QTest::mouseClick(form.sectionPanel(section), Qt::LeftButton, {}, cellCentre(form.sectionPanel(section), cell));
}

// Drags a key by the mouse to the cell under `cell` of `section`.
void dragKey(TKeyboard& form, TPepBtn* key, int section, QPoint cell)
{
    KeySectionPanel* panel = form.sectionPanel(section);
    // The target is expressed in the key's own coordinates, because the release is sent to the
    // key, as it is when a pressed widget holds the mouse. It is worked out before the press,
    // while the key is still at its starting place, and may well lie outside the key.
    const QPoint target = key->mapFromGlobal(panel->mapToGlobal(cellCentre(panel, cell)));
    QTest::mousePress(key, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(key, Qt::LeftButton, {}, target);
}

} // namespace

// Follows one key two cells wide through placing, a good drop, a refused drop and the cursor shown
// on the way. A drop is judged by both cells the key would cover, not just by the one under the
// pointer.
TEST_F(DesignerTest, ACellClickedAndAnsweredPlacesAKeyThatDragsOnlyWhereThereIsRoom)
{
    const KeyboardMeasures m = measures(6, 4);
    KeyList list(m.positionCount());
    // Each column holds 4 positions, so column 3, row 1 is 3 × 4 + 1 = 13.
    list.setKey(13, KeySize::Single, "FIXED", 2);   // column 3, row 1
    TKeyboard form(m, *KeyboardGeometry::compute(m, nullptr), functionList, list.pointers());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    answerKeyDialog("NEW", KeySize::DualHorizontal, 1);
    clickCell(form, 0, {0, 0});
    ASSERT_EQ(form.layout().section(0).keys().size(), 2u);
    // The new key is the last in the section. Its id is kept rather than a pointer to it, and the
    // key is looked up again after every move.
    const int id = form.layout().section(0).keys().back().id;
    TPepBtn* key = form.keyWidget(id);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->caption(), "NEW");
    EXPECT_EQ(key->toolTip(), "NEW");
    // Two cells of 33 pixels and 1 pixel more make 67; the height stays that of one cell.
    EXPECT_EQ(key->size(), QSize(67, 33));
    EXPECT_EQ(dialogs.dialogTitles, QStringList{"Button Type"});

    // Dropped here the key covers (1, 2) and (2, 2), both empty.
    dragKey(form, key, 0, {1, 2});   // a free place
    EXPECT_EQ(form.layout().section(0).keyCell(*form.layout().section(0).key(id)), QPoint(1, 2));
    EXPECT_EQ(key->pos(), form.sectionPanel(0)->cellPos({1, 2}));
    // The cell under the pointer is empty, but the key's right half would cover (3, 1). Both the
    // layout and the widget must go back to where they were.
    dragKey(form, key, 0, {2, 1});   // onto FIXED at (3, 1): refused
    EXPECT_EQ(form.layout().section(0).keyCell(*form.layout().section(0).key(id)), QPoint(1, 2));
    EXPECT_EQ(key->pos(), form.sectionPanel(0)->cellPos({1, 2}));

    // While dragged, the pointer tells whether the key may land where it is.
    auto inKey = [&](QPoint cell) { return key->mapFromGlobal(form.sectionPanel(0)->mapToGlobal(cellCentre(form.sectionPanel(0), cell))); };
    QTest::mousePress(key, Qt::LeftButton, {}, QPoint(5, 5));
    // The point is mapped anew for each event, so it stays right even if the key has moved under
    // the pointer since the last one.
    QTest::mouseMove(key, inKey({3, 1}));
    EXPECT_EQ(key->cursor().shape(), Qt::ForbiddenCursor);
    QTest::mouseMove(key, inKey({0, 3}));
    EXPECT_EQ(key->cursor().shape(), Qt::DragMoveCursor);
    QTest::mouseRelease(key, Qt::LeftButton, {}, inKey({0, 3}));
    EXPECT_EQ(key->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(form.layout().section(0).keyCell(*form.layout().section(0).key(id)), QPoint(0, 3));

    // A cancelled dialog places nothing.
    dialogs.answerDialog([](QDialog& d) {
        // Pressing the real Cancel button tests the dialog's own wiring, which returning a
        // rejected result directly would bypass.
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        return d.result();
    });
    clickCell(form, 0, {5, 3});
    EXPECT_EQ(form.layout().section(0).keys().size(), 2u);
    // The refused drop earlier is covered here too: it puts the key back without a message box.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The form is never shown here: the menu actions are triggered directly, and the key widgets take
// their zoomed sizes all the same.
TEST_F(DesignerTest, MenusFollowTheZoomAndThePasteState)
{
    const KeyboardMeasures m = measures(4, 3);
    KeyList list(m.positionCount());
    list.setKey(0, KeySize::Single, "A", 1);
    TKeyboard form(m, *KeyboardGeometry::compute(m, nullptr), functionList, list.pointers());
    EXPECT_EQ(form.windowTitle(), "Keyboard");
    EXPECT_EQ(form.MultiSelect->shortcut(), QKeySequence("Ctrl+M"));
    EXPECT_EQ(form.Clear->shortcut(), QKeySequence("Ctrl+Del"));
    EXPECT_TRUE(form.Grids1->isChecked());

    // One zoom step: the action to trigger, or null to check the starting state, then which zoom
    // actions must be enabled and how wide a single key must be.
    struct Step {
        QAction* action;
        bool zoomIn, zoomOut;
        int cellWidth;
    };
    // Each step doubles or halves the cell, 33 to 66 to 132 pixels and back. At either end the
    // action that would go further is disabled. The steps build on each other, so their order
    // counts.
    const Step steps[] = {
        {nullptr, true, false, 33},
        {form.Zoomin, true, true, 66},
        {form.Zoomin, false, true, 132},
        {form.ZoomOut, true, true, 66},
        {form.ZoomOut, true, false, 33},
    };
    for (const Step& s : steps) {
        if (s.action)
            s.action->trigger();
        EXPECT_EQ(form.Zoomin->isEnabled(), s.zoomIn);
        EXPECT_EQ(form.ZoomOut->isEnabled(), s.zoomOut);
        const PepKey& a = form.layout().section(0).keys().front();
        EXPECT_EQ(form.keyWidget(a.id)->width(), s.cellWidth);
    }

    EXPECT_FALSE(form.Paste1->isEnabled());
    // Copy works on the current key, so one must be chosen before the action is triggered.
    form.setCurrentKey(form.layout().section(0).keys().front().id);
    form.Copy1->trigger();
    EXPECT_TRUE(form.Paste1->isEnabled());
    EXPECT_FALSE(form.Paste2->isEnabled());
    // With the copied key still current, Paste2 stays disabled until the right button goes down on
    // an empty cell. That cell is also where the key is then pasted.
    form.StringGridMouseDown(0, {2, 2}, Qt::RightButton);
    EXPECT_TRUE(form.Paste2->isEnabled());
    form.Paste2->trigger();
    EXPECT_EQ(form.layout().section(0).keyAt({2, 2})->caption, "A");
}

// Both dialogs use the same range box, so one sequence is run on each. The minimum of "to" follows
// "from", and the spin box itself then lifts or holds the value.
TEST_F(DesignerTest, RangeDialogsNeverLetToFallBelowFrom)
{
    TMultiSel multi(12, 6);
    TKeyFillForm fill(8, 4);
    EXPECT_EQ(multi.windowTitle(), "Multi Selelect");
    EXPECT_EQ(fill.windowTitle(), "Fill With Key");
    for (CellRangeBox* box : {multi.selectKeys, fill.cells}) {
        struct Step {
            QSpinBox* spin;
            int value;
            int colTo, colToMin;
        };
        // Read from the box, as the two dialogs are built with different column counts.
        const int max = box->colTo->maximum();
        // The rows run on from one another: "to" is 3, is lifted to 5 with "from", stays 5 when 2
        // is asked for, and stays 5 when "from" drops to 2, which lowers only its minimum.
        const Step steps[] = {
            {box->colTo, 3, 3, 1},
            {box->colFrom, 5, 5, 5},     // "to" is raised to "from"
            {box->colTo, 2, 5, 5},       // and cannot be set below it
            {box->colFrom, 2, 5, 2},     // a lower "from" leaves "to"
            {box->colFrom, max, max, max},
        };
        for (const Step& s : steps) {
            s.spin->setValue(s.value);
            EXPECT_EQ(box->colTo->value(), s.colTo);
            EXPECT_EQ(box->colTo->minimum(), s.colToMin);
        }
        box->rowFrom->setValue(3);
        EXPECT_EQ(box->rowTo->value(), 3);
        // The row limit is the row count given to the constructor, 4 for the fill dialog and 6 for
        // the block dialog.
        EXPECT_EQ(box->rowFrom->maximum(), box == fill.cells ? 4 : 6);
    }
}

TEST_F(DesignerTest, PrintingAsksForAPrinterFirst)
{
    const KeyboardMeasures m = measures(4, 3);
    KeyList list(m.positionCount());
    TKeyboard form(m, *KeyboardGeometry::compute(m, nullptr), functionList, list.pointers());
    // No printer names have been set yet, so the action ends in the message.
    form.Print2->trigger();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"You have no printers installed."});

    dialogs.messages.clear();
    dialogs.setPrinterNames({"Office"});
    dialogs.answerPrint(false);   // the print dialog cancelled
    form.Print2->trigger();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Only this shows that the print dialog was opened at all; a print action that did nothing
    // would also leave no message.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

// A refused file must leave the picture chosen before it in place, so a good bitmap is loaded
// first.
TEST_F(DesignerTest, MetafilePicturesAreRefusedAndTheKeyKeepsItsOwn)
{
    QTemporaryDir dir;
    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    ASSERT_TRUE(bitmap.save(dir.filePath("blue.bmp")));
    QFile emf(dir.filePath("logo.emf"));
    ASSERT_TRUE(emf.open(QIODevice::WriteOnly));
    // The content is mere filler, as the file only has to be there under its name to be refused.
    emf.write(QByteArray(64, '\1'));
    emf.close();

    TButtonType dialog(functionList);
    TButtonProps start;
    start.BtnType = 0;
    // Sets the values that changed() compares against, so it has to come before the first check.
    dialog.start(start);
    EXPECT_FALSE(dialog.changed());
    EXPECT_TRUE(dialog.loadPicture(dir.filePath("blue.bmp")));
    EXPECT_TRUE(dialog.changed());
    EXPECT_FALSE(dialog.loadPicture(dir.filePath("logo.emf")));
    EXPECT_EQ(dialog.chosen().Picture.pixelColor(0, 0), QColor(Qt::blue));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains("logo.emf")) << dialogs.messages[0].text.toStdString();
    // The filter offers metafiles along with the other pictures, so a user can pick one and
    // loadPicture has to answer for it.
    EXPECT_TRUE(TButtonType::kPictureFilter.startsWith("All (*.bmp;*.ico;*.emf;*.wmf)|"));
}

TEST_F(DesignerTest, ARunThroughTheEntryEditsTheListInPlace)
{
    // 2 × 5 and 12 × 6 keys of half an inch, as a Sharp 410 keyboard has them.
    KeyboardMeasures m = measures(2, 5, 12, 6);
    // Section 1 takes positions 0 to 9 (2 × 5) and section 2 the next 72 (12 × 6), 82 in all.
    // Column 1, row 0 of section 1 is therefore position 5, and that of section 2 is 10 + 6 = 16.
    KeyList list(m.positionCount());
    list.setKey(0, KeySize::Single, "CASH", 1);
    list.setKey(5, KeySize::Single, "VOID", 3);
    list.setKey(10, KeySize::Single, "D1", 2);   // section 2, column 0, row 0
    list.setKey(16, KeySize::Single, "D2", 2);   // section 2, column 1, row 0

    // This answer plays the whole session inside the designer's window. The answers for the
    // dialogs it opens are queued from within, each just before the step that needs it. Returning
    // Accepted is what lets the edits reach the list.
    dialogs.answerDialog([this](QDialog& d) {
        auto& form = dynamic_cast<TKeyboard&>(d);
        // Editing at zoom level 2 and leaving it so checks that the zoom does not find its way
        // into the saved list.
        form.ZoominClick();
        // A new quad in section 2 at column 4, row 2, placed while zoomed.
        answerKeyDialog("TOTAL", KeySize::Quad, 1);
        // Sections count from 0 in the calls, so 1 is section 2. The quad covers columns 4 and 5
        // in rows 2 and 3.
        clickCell(form, 1, {4, 2});
        // CASH moves down one row; VOID is deleted.
        const KeySection& s1 = form.layout().section(0);
        dragKey(form, form.keyWidget(s1.keyAt({0, 0})->id), 0, {0, 1});
        form.setCurrentKey(s1.keyAt({1, 0})->id);
        form.Delete1Click();
        // D1 fills columns 1 to 3 of row 6 in section 2.
        form.setCurrentKey(form.layout().section(1).keyAt({0, 0})->id);
        // The dialog counts from 1, the layout from 0: these are columns 0 to 2 of row 5,
        // positions 15, 21 and 27.
        answerRange({1, 3, 6, 6});
        form.FillwithKey1Click();
        EXPECT_EQ(form.layout().zoomLevel(), 2);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(ShowKeyboardDesigner(nullptr, true, 2, 5, 12, 6, 0.5, 0.5, 0.25, 0.25, 0.25, false, functionList,
                                     list.pointers(), true, true));
    EXPECT_EQ(dialogs.dialogTitles, QStringList({"Keyboard", "Button Type", "Fill With Key"}));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messageTexts().join('|').toStdString();

    // Positions without a key come back titled "Unused" and are skipped. Comparing the whole map
    // therefore also proves that 0 and 5, left by CASH and VOID, were emptied.
    std::map<int, std::string> keys;
    for (int k = 0; k < list.size(); ++k)
        if (list[k].Title != "Unused")
            keys[k] = QStringLiteral("%1/%2/%3").arg(list[k].Title).arg(list[k].BtnType).arg(list[k].FunctionIndex).toStdString();
    const int s2 = 10;
    // A key larger than one cell has its data at its top left position. The other positions it
    // covers hold "second key" with type -1 and the same function: for the quad at 36 these are
    // 37, 42 and 43.
    const std::map<int, std::string> expected = {
        {1, "CASH/0/1"},
        {s2 + 0, "D1/0/2"},
        {s2 + 6, "D2/0/2"},
        {s2 + 4 * 6 + 2, "TOTAL/3/1"},
        {s2 + 4 * 6 + 3, "second key/-1/1"},
        {s2 + 5 * 6 + 2, "second key/-1/1"},
        {s2 + 5 * 6 + 3, "second key/-1/1"},
        {s2 + 0 * 6 + 5, "D1/0/2"},
        {s2 + 1 * 6 + 5, "D1/0/2"},
        {s2 + 2 * 6 + 5, "D1/0/2"},
    };
    EXPECT_EQ(keys, expected);
    // The key was made at zoom level 2, where fonts are held at twice their size, yet 8 points are
    // saved.
    EXPECT_EQ(list[s2 + 4 * 6 + 2].Font.Size, 8);
}

// Each case must be refused with one message, before the window opens and with the list untouched.
TEST_F(DesignerTest, TheEntryRefusesMeasuresAndListsItCannotShow)
{
    struct Case {
        const char* name;
        double keyWidth;
        int entries;
        QString message;
    };
    // The 40000 pixels for 600 inch exceed 32767, the most a signed 16-bit number holds; at the
    // same ratio half an inch gives the usual 33. The other two lists miss the 2 × 5 = 10
    // positions by one on either side.
    const Case cases[] = {
        {"cell beyond 16 bits", 600, 10,
         "The keyboard cannot be shown: the key width of 600 inch gives a key cell of 40000 pixels."},
        {"short list", 0.5, 9,
         "The keyboard cannot be shown: its key list holds 9 entries, but the keyboard has 10 key positions."},
        {"long list", 0.5, 11,
         "The keyboard cannot be shown: its key list holds 11 entries, but the keyboard has 10 key positions."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        dialogs.dialogTitles.clear();
        KeyList list(c.entries);
        list.setKey(0, KeySize::Single, "KEEP", 1);
        EXPECT_FALSE(ShowKeyboardDesigner(nullptr, false, 2, 5, 0, 0, c.keyWidth, 0.5, 0.25, 0.25, 0.25, false,
                                          functionList, list.pointers(), true, true));
        EXPECT_EQ(dialogs.messageTexts(), QStringList{c.message});
        EXPECT_TRUE(dialogs.dialogTitles.isEmpty());
        EXPECT_EQ(list[0].Title, "KEEP");
        // An accepted run would have titled this free position "Unused", so the empty title shows
        // that nothing was written back.
        EXPECT_EQ(list[1].Title, "");
    }
}

// A deleted key goes to the window of recently used keys, and copying it there must feed the same
// paste as a copy made in the grid.
TEST_F(DesignerTest, AKeyCopiedBackFromTheRecentWindowPastesIntoTheGrid)
{
    const KeyboardMeasures m = measures(4, 3);
    KeyList list(m.positionCount());
    list.setKey(0, KeySize::DualVertical, "GONE", 2);
    TKeyboard form(m, *KeyboardGeometry::compute(m, nullptr), functionList, list.pointers());
    form.setCurrentKey(form.layout().section(0).keys().front().id);
    form.Delete1->trigger();
    form.ViewUseedKeys1->trigger();
    TClipboardfrm* window = form.clipboardForm();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Clipboard For Recently Used Keys");
    const QList<TPepBtn*> shown = window->StringGrid1->keyWidgets();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->caption(), "GONE");
    EXPECT_EQ(shown[0]->size(), QSize(33, 67));

    // The id is the one the window's own grid gave the key, not its former id in the keyboard
    // section.
    window->copyKey(shown[0]->keyId());
    EXPECT_TRUE(form.Paste2->isEnabled());
    EXPECT_TRUE(form.SpecialPaste2->isEnabled());
    // The key is two cells high, so from (3, 1) it takes rows 1 and 2 and just fits into the three
    // rows.
    form.StringGridMouseDown(0, {3, 1}, Qt::RightButton);
    form.Paste2->trigger();
    const PepKey* back = form.layout().section(0).keyAt({3, 1});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->caption, "GONE");
    EXPECT_EQ(back->btnType, KeySize::DualVertical);
    EXPECT_EQ(back->functionIndex, 2);
    window->btnClose->click();
    EXPECT_FALSE(window->isVisible());
}

// What counts is whether the values differ from those given to start(), not whether a button was
// pressed or a dialog answered.
TEST_F(DesignerTest, TheKeyDialogTellsWhatChanged)
{
    struct Case {
        const char* name;
        std::function<void(TButtonType&)> edit;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"nothing", [](TButtonType&) {}, false},
        {"the title", [](TButtonType& d) { d.EditTitle->setText("OTHER"); }, true},
        {"the size", [](TButtonType& d) { d.BtnTypeCBox->setCurrentIndex(3); }, true},
        {"the function", [](TButtonType& d) { d.FunctCB->setCurrentIndex(2); }, true},
        {"the colour",
         [this](TButtonType& d) {
             dialogs.answerColor(0x00FF00u);   // green
             d.btnColor->click();
             EXPECT_EQ(d.chosen().Color, 0x00FF00u);   // BGR
         },
         true},
        {"the colour dialog cancelled",
         [this](TButtonType& d) {
             // An empty optional stands for a cancelled colour dialog.
             dialogs.answerColor(std::nullopt);
             d.btnColor->click();
         },
         false},
        {"the font size",
         [this](TButtonType& d) {
             dialogs.answerFont(platform::FontChoice{"Arial", 14});
             d.btnFont->click();
         },
         true},
        {"the same font chosen again",
         [this](TButtonType& d) {
             // The start values leave the font at its default, so choosing that default again is
             // no change.
             dialogs.answerFont(KeyFont().choice());
             d.btnFont->click();
         },
         false},
        {"no picture cleared", [](TButtonType& d) { d.btnClear->click(); }, false},
    };
    // One dialog serves all the cases, so start() must also wipe what the case before it has
    // changed.
    TButtonType dialog(functionList);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TButtonProps start;
        start.BtnType = 0;
        start.Title = "KEY";
        start.FunctionIndex = 1;
        dialog.start(start);
        c.edit(dialog);
        EXPECT_EQ(dialog.changed(), c.changed);
        EXPECT_FALSE(dialog.cancelled());
    }
    // Proves that the colour and font buttons really opened their dialogs, which matters most for
    // the cases expecting no change.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(DesignerTest, ADoubleClickedKeyIsModifiedThroughTheDialog)
{
    const KeyboardMeasures m = measures(4, 3);
    KeyList list(m.positionCount());
    list.setKey(0, KeySize::Single, "OLD", 1);
    list.setKey(4, KeySize::Single, "NEIGHBOUR", 2);   // column 1, row 1
    TKeyboard form(m, *KeyboardGeometry::compute(m, nullptr), functionList, list.pointers());
    form.ZoominClick();
    const int id = form.layout().section(0).keys().front().id;

    // Two cells wide from (0, 0), the key also covers (1, 0), which is free; NEIGHBOUR lies one
    // row below.
    answerKeyDialog("NEW", KeySize::DualHorizontal, 3);
    QTest::mouseDClick(form.keyWidget(id), Qt::LeftButton);
    const PepKey& key = *form.layout().section(0).key(id);
    EXPECT_EQ(key.caption, "NEW");
    EXPECT_EQ(key.btnType, KeySize::DualHorizontal);
    EXPECT_EQ(key.font.Size, 16);   // the dialog's 8 points at zoom level 2
    EXPECT_EQ(form.keyWidget(id)->width(), 2 * 66 + 2);
    // The version from before the change is kept among the recently used keys.
    ASSERT_EQ(form.layout().recentlyUsed().size(), 1u);
    EXPECT_EQ(form.layout().recentlyUsed()[0].Title, "OLD");

    // A quad would cover NEIGHBOUR: the box, and the key stays as it was.
    answerKeyDialog("QUAD", KeySize::Quad, 3);
    // Show1 acts on the current key and opens the same dialog as the double click. A quad at (0,
    // 0) would reach (1, 1), where NEIGHBOUR is.
    form.setCurrentKey(id);
    form.Show1->trigger();
    EXPECT_EQ(form.layout().section(0).key(id)->caption, "NEW");
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"No room for this button here"});
}
