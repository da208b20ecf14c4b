/*
 * Drives the layout through its public operations and compares the resulting keys, clipboard,
 * recently-used list and write-back entries with expected texts. The fixture installs scripted
 * dialogs, so message boxes are recorded and questions answered without a window. Most tests run a
 * table of cases, building a new layout for each so that one case cannot affect the next. The
 * expected cells count from 0, while the CellRange values count from 1 in the order column from,
 * column to, row from, row to. Clearing the recorded messages after the set-up leaves those of the
 * tested step.
 */
#include "shell/keyboard/keyboardlayout.h"

#include "platform/desktop/scripteddialogs.h"
#include "shell/keyboard/keyboardtestkit.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

using namespace keyboardtest;
using platform::MessageButton;

namespace {

// What an entry reads after the write-back, in short: "title/size/function".
std::string entryText(const TButtonProps& e)
{
    // The size appears as its number, so "TOTAL/3/3" is a quad with function 3, and -1 marks an
    // entry that has no key of its own.
    return QStringLiteral("%1/%2/%3").arg(e.Title).arg(e.BtnType).arg(e.FunctionIndex).toStdString();
}

// Every key of a section as "title@col,row", in the section's order.
std::vector<std::string> keysOf(const KeySection& s)
{
    std::vector<std::string> out;
    for (const PepKey& k : s.keys()) {
        // The cell is the key's top-left one, whatever its size.
        const QPoint c = s.keyCell(k);
        out.push_back(QStringLiteral("%1@%2,%3").arg(k.caption).arg(c.x()).arg(c.y()).toStdString());
    }
    // Sorted by text, so a test need not know the order in which keys were added: "B@3,0" comes
    // before "Q@0,0" although the quad stands further left.
    std::sort(out.begin(), out.end());
    return out;
}

struct LayoutTest : testing::Test {
    // Declared before the guard below that refers to it, so it is built first and destroyed last.
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogService installed{dialogs};
};

int place(KeyboardLayout& l, QPoint cell, KeySize size, const QString& title, int function = -1)
{
    // Places on the first section and fits the font to the current zoom, as placeKey() expects.
    // The result is 0 when the key is refused.
    return l.placeKey(0, cell, l.atZoom(looks(size, title, function)));
}

} // namespace

TEST_F(LayoutTest, KeysWriteTheirFirstCellAndMarkTheOthers)
{
    // Section 1 is 4 × 3, section 2 2 × 2; positions run down the columns.
    struct Case {
        const char* name;
        std::vector<std::tuple<int, KeySize, QString, int>> keys;   // position, size, title, function
        std::map<int, std::string> expected;                        // others: "Unused/-1/-1"
    };
    // Position 2 is column 0 in the last of 3 rows, so the triple continues at 5 and 8, one column
    // being 3 positions. Position 12 is the first of section 2, whose columns hold 2, so the dual
    // vertical goes on at 13.
    const Case cases[] = {
        {"quad at the top left", {{0, KeySize::Quad, "TOTAL", 3}},
         {{0, "TOTAL/3/3"}, {1, "second key/-1/3"}, {3, "second key/-1/3"}, {4, "second key/-1/3"}}},
        {"all empty", {}, {}},
        {"triple in the last row, dual vertical in section 2",
         {{2, KeySize::TripleHorizontal, "T", 1}, {12, KeySize::DualVertical, "V", 2}},
         {{2, "T/4/1"}, {5, "second key/-1/1"}, {8, "second key/-1/1"}, {12, "V/2/2"}, {13, "second key/-1/2"}}},
        {"dual horizontal beside a single", {{4, KeySize::DualHorizontal, "D", 0}, {10, KeySize::Single, "S", 7}},
         {{4, "D/1/0"}, {7, "second key/-1/0"}, {10, "S/0/7"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyboardMeasures m = measures(4, 3, 2, 2);
        KeyList list(m.positionCount());
        // Every entry starts with a title and the picture flag set, so a value the write-back
        // failed to replace would show.
        for (int k = 0; k < list.size(); ++k) {
            list[k].Title = "before";
            list[k].HasPicture = true;
        }
        for (const auto& [position, size, title, function] : c.keys)
            list.setKey(position, size, title, function);
        KeyboardLayout l = layout(m);
        l.load(list.pointers());
        l.writeBack(list.pointers());
        for (int k = 0; k < list.size(); ++k) {
            SCOPED_TRACE(k);
            const auto it = c.expected.find(k);
            EXPECT_EQ(entryText(list[k]), it == c.expected.end() ? "Unused/-1/-1" : it->second);
            // Further cells of a key have size -1 too, so they must be grey and without a picture
            // just like the unused ones.
            if (list[k].BtnType == -1) {
                EXPECT_EQ(list[k].Color, 0x808080u);
                EXPECT_FALSE(list[k].HasPicture);
            }
        }
    }
    // None of the cases may raise the box, since all their keys fit.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(LayoutTest, KeysThatDoNotFitAreRefusedWithTheBox)
{
    struct Case {
        QPoint cell;
        KeySize size;
        bool fits;
    };
    // A 4 × 3 grid holding a single key at (1, 1).
    const Case cases[] = {
        {{3, 0}, KeySize::DualHorizontal, false},   // the last column
        {{2, 0}, KeySize::DualHorizontal, true},
        {{0, 2}, KeySize::DualVertical, false},     // the last row
        {{0, 0}, KeySize::Quad, false},             // over the key at (1, 1)
        {{2, 0}, KeySize::Quad, true},
        {{0, 1}, KeySize::TripleHorizontal, false}, // over the key
        {{1, 2}, KeySize::TripleHorizontal, true},
        {{2, 2}, KeySize::TripleHorizontal, false}, // past the edge
        {{1, 1}, KeySize::Single, false},           // on the key itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.size) << " at " << c.cell.x() << "," << c.cell.y());
        KeyboardLayout l = layout(measures(4, 3));
        place(l, {1, 1}, KeySize::Single, "K");
        dialogs.messages.clear();
        // Compares with 0 because a placed key returns its id.
        EXPECT_EQ(place(l, c.cell, c.size, "new") != 0, c.fits);
        // A refused key must leave the section with the first key alone.
        EXPECT_EQ(int(l.section(0).keys().size()), c.fits ? 2 : 1);
        if (c.fits) {
            EXPECT_TRUE(dialogs.messages.isEmpty());
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_EQ(dialogs.messages[0].caption, "ERROR!");
            EXPECT_EQ(dialogs.messages[0].text, "No room for this button here");
        }
    }
}

TEST_F(LayoutTest, ClosingZoomedWritesWhatLevelOneWrites)
{
    const KeyboardMeasures m = measures(6, 4, 3, 2);
    // Position 9 is column 2, row 1 in columns of 4; position 24 is the first cell of section 2.
    // Building the same keyboard at two zoom levels makes any scaling left in the entries visible
    // as a difference.
    auto build = [&](int zoomSteps, KeyList& list) {
        list.setKey(0, KeySize::Quad, "Q", 1);
        list.setKey(9, KeySize::TripleHorizontal, "T", 2);
        list.setKey(24, KeySize::DualVertical, "V", 3);
        list[0].Font.Size = 9;
        KeyboardLayout l = layout(m);
        l.load(list.pointers());
        // Two steps lead to level 3, where sizes are four times those of level 1.
        for (int i = 0; i < zoomSteps; ++i)
            l.zoomIn();
        // A key placed while zoomed has its font at the zoomed size.
        l.placeKey(0, {5, 0}, l.atZoom(looks(KeySize::DualVertical, "Z", 4)));
        l.writeBack(list.pointers());
        // The write-back itself has to return to level 1; the test does not zoom out.
        EXPECT_EQ(l.zoomLevel(), 1);
    };
    KeyList atOne(m.positionCount()), atThree(m.positionCount());
    build(0, atOne);
    build(2, atThree);
    for (int k = 0; k < atOne.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(entryText(atThree[k]), entryText(atOne[k]));
        EXPECT_EQ(atThree[k].Font.Size, atOne[k].Font.Size);
    }
    // The key placed at column 5, row 0 is position 5 × 4 = 20.
    EXPECT_EQ(entryText(atOne[20]), "Z/2/4");
    // Comparing both lists alone would miss an error common to both, so the loaded font size is
    // checked as a number too: 9 became 36 at level 3 and must be 9 again.
    EXPECT_EQ(atOne[0].Font.Size, 9);
}

TEST_F(LayoutTest, ZoomScalesEverythingAndComesBack)
{
    KeyboardLayout l = layout(measures(4, 3, 2, 2));
    const int id = place(l, {1, 1}, KeySize::Quad, "Q");
    // A copy, not a reference, so that it keeps the values from before the zooming.
    const KeySection before = l.section(0);
    const QRect panel2 = l.section(1).panel;
    struct Step {
        bool in;
        int level, cell, line;
        bool canIn, canOut;
    };
    // The steps go one beyond each end. The third and the last are refused and must leave the
    // level, cell and line as they were.
    const Step steps[] = {
        {true, 2, 66, 2, true, true},
        {true, 3, 132, 4, false, true},
        {true, 3, 132, 4, false, true},   // no level 4
        {false, 2, 66, 2, true, true},
        {false, 1, 33, 1, true, false},
        {false, 1, 33, 1, true, false},
    };
    EXPECT_FALSE(l.canZoomOut());
    for (const Step& s : steps) {
        s.in ? l.zoomIn() : l.zoomOut();
        EXPECT_EQ(l.zoomLevel(), s.level);
        EXPECT_EQ(l.section(0).cellWidth(), s.cell);
        EXPECT_EQ(l.section(0).line(), s.line);
        EXPECT_EQ(l.canZoomIn(), s.canIn);
        EXPECT_EQ(l.canZoomOut(), s.canOut);
        // A cell of 33 and its line make 34, so the key at column 1, row 1 starts at 34, 68 and
        // 136 pixels on the three levels.
        EXPECT_EQ(l.section(0).key(id)->bounds.topLeft(), QPoint(1, 1) * (34 * (1 << (s.level - 1))));
    }
    // Going up and back must restore the bounds exactly, without a pixel lost to rounding.
    EXPECT_EQ(l.section(0).key(id)->bounds, before.key(id)->bounds);
    EXPECT_EQ(l.section(0).key(id)->font.Size, before.key(id)->font.Size);
    EXPECT_EQ(l.section(0).panel, before.panel);
    EXPECT_EQ(l.section(1).panel, panel2);
    EXPECT_EQ(panel2.left(), 4 * 34 + 3 + 2);
}

TEST_F(LayoutTest, FillPlacesCopiesByTheKeySize)
{
    struct Case {
        KeySize size;
        CellRange range;
        std::vector<std::string> keys;   // after the fill, the source key "S" at (0, 3)
    };
    // Copies step by the key's own size. The dual horizontal starts at columns 0 and 2, and the
    // quad at 2 and 4 in row 0 alone, because its next row would be 2, past the range.
    const Case cases[] = {
        {KeySize::TripleHorizontal, {1, 6, 1, 1}, {"S@0,3", "S@2,0", "S@5,0"}},
        {KeySize::DualHorizontal, {1, 4, 1, 1}, {"S@0,0", "S@0,3", "S@2,0"}},
        {KeySize::DualVertical, {2, 2, 1, 5}, {"S@0,3", "S@1,0", "S@1,2"}},   // none at row 4: past the edge
        {KeySize::Quad, {3, 6, 1, 2}, {"S@0,3", "S@2,0", "S@4,0"}},
        {KeySize::Single, {1, 2, 1, 2}, {"S@0,0", "S@0,1", "S@0,3", "S@1,0", "S@1,1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.size));
        KeyboardLayout l = layout(measures(8, 5));
        // Placed as a single and then resized, so each case fills from the same cell whatever the
        // size; even a quad at row 3 still fits into 5 rows.
        const int source = place(l, {0, 3}, KeySize::Single, "S", 2);
        l.section(0).resize(source, c.size);   // may overlap nothing: the grid is empty
        dialogs.messages.clear();
        l.fill(0, source, c.range, false);
        EXPECT_EQ(keysOf(l.section(0)), c.keys);
        // A copy must take the size of the source, not the single it was first placed as.
        for (const PepKey& k : l.section(0).keys())
            EXPECT_EQ(k.btnType, c.size);
    }
}

TEST_F(LayoutTest, SpecialFillKeepsTitlesAndFunctions)
{
    KeyboardLayout l = layout(measures(6, 3));
    TButtonProps red = looks(KeySize::Single, "SRC", 9);
    red.Color = 0x0000FF;
    red.Font.Size = 12;
    // At zoom level 1 the factor is 1, so the font of 12 goes in without atZoom().
    const int source = l.placeKey(0, {0, 2}, red);
    place(l, {0, 0}, KeySize::Single, "A", 1);
    place(l, {2, 0}, KeySize::Single, "B", 2);
    // The range is columns 1 to 3 of the first row: key A, an empty cell and key B. Each takes the
    // red colour, but A and B keep their title and function, and the new key in the middle has an
    // empty title and -1.
    l.fill(0, source, {1, 3, 1, 1}, true);

    std::map<std::string, std::pair<int, quint32>> got;
    // The source in row 2 is left out, so the map holds the filled row alone.
    for (const PepKey& k : l.section(0).keys())
        if (l.section(0).keyCell(k).y() == 0)
            got[k.caption.toStdString()] = {k.functionIndex, k.color};
    const std::map<std::string, std::pair<int, quint32>> expected = {
        {"A", {1, 0x0000FF}}, {"B", {2, 0x0000FF}}, {"", {-1, 0x0000FF}}};
    EXPECT_EQ(got, expected);
    // The two keys it replaced can be had back.
    ASSERT_EQ(l.recentlyUsed().size(), 2u);
    EXPECT_EQ(l.recentlyUsed()[0].Title, "A");
    EXPECT_EQ(l.recentlyUsed()[1].Title, "B");
}

TEST_F(LayoutTest, BlocksCopyCutAndPaste)
{
    // Keys A (0,0), B (1,1) and a dual horizontal D (0,2) on a 6 × 4 grid; H1 and H2 stand
    // where the copied block's holes land.
    auto start = [this] {
        KeyboardLayout l = layout(measures(6, 4));
        place(l, {0, 0}, KeySize::Single, "A");
        place(l, {1, 1}, KeySize::Single, "B");
        // A key of two cells in the last row of the cut block shows how such a key is stored and
        // removed.
        place(l, {0, 2}, KeySize::DualHorizontal, "D");
        place(l, {4, 0}, KeySize::Single, "H1");   // hole (1,0) of the block pasted at (3,0)
        place(l, {3, 1}, KeySize::Single, "H2");   // hole (0,1)
        dialogs.messages.clear();
        return l;
    };
    struct Case {
        const char* name;
        std::function<void(KeyboardLayout&)> run;
        std::vector<std::string> keys;
        std::vector<std::string> clipboard;
        std::vector<std::string> recent;
    };
    const std::vector<Case> cases = {
        {"copy with holes, paste elsewhere",
         [](KeyboardLayout& l) {
             // Columns 1 to 2 and rows 1 to 2 give A, a hole, a hole and B, row by row. Pasted at
             // (3,0), the holes fall on (4,0) and (3,1), and H1 and H2 there must survive.
             l.copyBlock({1, 2, 1, 2});
             l.paste(0, {3, 0}, false);
         },
         {"A@0,0", "A@3,0", "B@1,1", "B@4,1", "D@0,2", "H1@4,0", "H2@3,1"},
         {"A", "There is No Key", "There is No Key", "B"},
         {}},
        {"paste past the edge keeps what fits",
         [](KeyboardLayout& l) {
             l.copyBlock({1, 2, 1, 2});
             // From the last cell of the 6 × 4 grid only A lies inside; B would go to (6,4) and is
             // dropped without a box.
             l.paste(0, {5, 3}, false);
         },
         {"A@0,0", "A@5,3", "B@1,1", "D@0,2", "H1@4,0", "H2@3,1"},
         {"A", "There is No Key", "There is No Key", "B"},
         {}},
        {"special paste leaves titles out",
         [](KeyboardLayout& l) {
             l.copyBlock({1, 1, 1, 1});
             // Nothing stands at (5,3), so a new key appears there with an empty title, seen as
             // "@5,3".
             l.paste(0, {5, 3}, true);
         },
         {"@5,3", "A@0,0", "B@1,1", "D@0,2", "H1@4,0", "H2@3,1"},
         {"A"},
         {}},
        {"cut",
         [](KeyboardLayout& l) { l.cutBlock({1, 2, 1, 3}); },
         {"H1@4,0", "H2@3,1"},
         {"A", "There is No Key", "There is No Key", "B", "D", "D"},
         {"A", "D", "B"}},   // removed column by column
        {"delete",
         [](KeyboardLayout& l) { l.deleteBlock({2, 5, 1, 2}); },
         {"A@0,0", "D@0,2"},
         {},
         {"B", "H2", "H1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh layout for each case, with the clipboard and the recently-used list empty.
        KeyboardLayout l = start();
        c.run(l);
        EXPECT_EQ(keysOf(l.section(0)), c.keys);
        std::vector<std::string> clipboard, recent;
        for (const TButtonProps& e : l.clipboard())
            clipboard.push_back(e.Title.toStdString());
        for (const TButtonProps& e : l.recentlyUsed())
            recent.push_back(e.Title.toStdString());
        EXPECT_EQ(clipboard, c.clipboard);
        EXPECT_EQ(recent, c.recent);
        // Pasting becomes possible through copying or cutting; the delete case leaves it off.
        EXPECT_EQ(l.pasteEnabled(), !c.clipboard.empty());
        EXPECT_TRUE(dialogs.messages.isEmpty());
    }
}

TEST_F(LayoutTest, PasteOnAKeyChangesItAndRemembersIt)
{
    KeyboardLayout l = layout(measures(6, 4));
    const int a = place(l, {0, 0}, KeySize::Single, "A", 1);
    const int b = place(l, {3, 0}, KeySize::Single, "B", 2);
    place(l, {4, 1}, KeySize::Single, "C", 3);
    // The quad needs two rows and two columns: free around A, but blocked for B by C at (4,1).
    TButtonProps quad = looks(KeySize::Quad, "Q", 5);
    quad.Color = 0x00FF00;
    l.setClipboard(quad);

    l.pasteOnKey(0, a, false);   // A becomes the quad
    EXPECT_EQ(keysOf(l.section(0)), (std::vector<std::string>{"B@3,0", "C@4,1", "Q@0,0"}));
    // Found under its old id, so the paste changed the key and did not replace it with a new one.
    EXPECT_EQ(l.section(0).key(a)->btnType, KeySize::Quad);
    l.pasteOnKey(0, b, true);    // no room for a quad over C: B stays as it was
    EXPECT_EQ(l.section(0).key(b)->btnType, KeySize::Single);
    EXPECT_EQ(l.section(0).key(b)->caption, "B");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "No room for this button here");
    // B is remembered as well, because that happens before the paste finds it has no room.
    ASSERT_EQ(l.recentlyUsed().size(), 2u);
    EXPECT_EQ(l.recentlyUsed()[0].Title, "A");
}

TEST_F(LayoutTest, KeysMoveOnlyWhereTheyFit)
{
    struct Case {
        int toSection;
        QPoint cell;
        bool moves;
    };
    // A dual horizontal key at (0,0) of section 1 (4 × 3); a single at (2,2); section 2 is 2 × 2.
    const Case cases[] = {
        {0, {1, 0}, true},    // by less than its own size
        {0, {2, 1}, true},
        {0, {1, 2}, false},   // onto the single
        {0, {3, 0}, false},   // past the edge
        {1, {0, 1}, true},    // into the other section
        {1, {1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toSection << ":" << c.cell.x() << "," << c.cell.y());
        KeyboardLayout l = layout(measures(4, 3, 2, 2));
        const int id = place(l, {0, 0}, KeySize::DualHorizontal, "D");
        place(l, {2, 2}, KeySize::Single, "S");
        EXPECT_EQ(l.moveKey(0, id, c.toSection, c.cell), c.moves);
        // The id stays the same across sections, so the key can be looked up wherever it went.
        const int s = l.sectionOf(id);
        EXPECT_EQ(s, c.moves ? c.toSection : 0);
        // A refused move leaves the key at its starting cell.
        EXPECT_EQ(l.section(s).keyCell(*l.section(s).key(id)), c.moves ? c.cell : QPoint(0, 0));
    }
}

TEST_F(LayoutTest, ModifyingAKeyRemembersItOnlyWhenChanged)
{
    KeyboardLayout l = layout(measures(4, 3));
    const int id = place(l, {0, 0}, KeySize::Single, "A", 1);
    place(l, {1, 1}, KeySize::Single, "B");
    // Zooming in makes a base font differ from a shown one, so a mix-up of the two would be caught
    // below.
    l.zoomIn();

    // props() gives the font at base size, which is what modifyKey() takes.
    TButtonProps chosen = l.section(0).key(id)->props();
    EXPECT_TRUE(l.modifyKey(0, id, chosen, false));
    EXPECT_TRUE(l.recentlyUsed().empty());

    chosen.Title = "A2";
    chosen.Font.Size = 10;
    chosen.BtnType = int(KeySize::DualHorizontal);
    EXPECT_TRUE(l.modifyKey(0, id, chosen, true));
    const PepKey& key = *l.section(0).key(id);
    EXPECT_EQ(key.caption, "A2");
    EXPECT_EQ(key.font.Size, 20);   // the chosen size at zoom level 2
    EXPECT_EQ(key.baseFontSize, 10);
    ASSERT_EQ(l.recentlyUsed().size(), 1u);
    EXPECT_EQ(l.recentlyUsed()[0].Title, "A");
    // The recently-used list keeps the old base size 8, not the 16 shown at level 2.
    EXPECT_EQ(l.recentlyUsed()[0].Font.Size, 8);

    // A quad at (0,0) would reach (1,1), where B stands. The size is tried first, so the title A3
    // is not taken over and nothing more is remembered, although changed is true.
    chosen.BtnType = int(KeySize::Quad);   // over B: no room, nothing changes
    chosen.Title = "A3";
    EXPECT_FALSE(l.modifyKey(0, id, chosen, true));
    EXPECT_EQ(l.section(0).key(id)->caption, "A2");
    EXPECT_EQ(l.recentlyUsed().size(), 1u);
}

TEST_F(LayoutTest, ClearAllAsksFirst)
{
    for (MessageButton answer : {MessageButton::No, MessageButton::Yes}) {
        KeyboardLayout l = layout(measures(4, 3, 2, 2));
        place(l, {0, 0}, KeySize::Single, "A");
        l.placeKey(1, {1, 1}, looks(KeySize::Single, "B"));
        dialogs.messages.clear();
        // The answer has to be queued before the call, since clearAll() asks at once.
        dialogs.answerMessage(answer);
        EXPECT_EQ(l.clearAll(), answer == MessageButton::Yes);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].text, "Are you sure you want to clear the entire keyboard?");
        // Both sections are counted, because the question is about the entire keyboard.
        const size_t left = l.section(0).keys().size() + l.section(1).keys().size();
        EXPECT_EQ(left, answer == MessageButton::Yes ? 0u : 2u);
        EXPECT_EQ(l.recentlyUsed().size(), answer == MessageButton::Yes ? 2u : 0u);
    }
}

// Three columns of two keys: a function index and a size no key can hold, and one key that fits.
KeyList listWithUnholdableEntries(const KeyboardMeasures& m)
{
    KeyList list(m.positionCount());
    // With 2 rows, positions 0, 2 and 4 are the top cells of the three columns. 70000 lies above
    // 32767, the largest function index a key can hold.
    list.setKey(0, KeySize::Single, "big function", 70000);
    list.setKey(2, KeySize::Single, "odd size", 1);
    // Written directly into the entry, because 7 is not one of the key sizes.
    list[2].BtnType = 7;
    list.setKey(4, KeySize::Single, "fine", 32767);
    return list;
}

TEST_F(LayoutTest, EntriesNoKeyCanHoldAreReportedAndLeftOut)
{
    const KeyboardMeasures m = measures(3, 2);
    KeyList list = listWithUnholdableEntries(m);
    KeyboardLayout l = layout(m);
    l.load(list.pointers());
    EXPECT_EQ(keysOf(l.section(0)), std::vector<std::string>{"fine@2,0"});
    // The messages count positions from 1, so entries 0 and 2 are reported as 1 and 3.
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList({"Key position 1 holds the function index 70000, which no key can have; no key is "
                           "placed there.",
                           "Key position 3 holds the key size 7, which no key can have; no key is placed there."}));
}

// What the designer could not place comes back unchanged at the close, unless a key was put
// in its cell meanwhile; the other empty cells read "Unused".
TEST_F(LayoutTest, EntriesNotPlacedComeBackAsTheyWere)
{
    const KeyboardMeasures m = measures(3, 2);
    KeyList list = listWithUnholdableEntries(m);
    KeyboardLayout l = layout(m);
    l.load(list.pointers());
    place(l, {1, 1}, KeySize::Single, "new", 5);   // position 3 (column 1, row 1)
    l.writeBack(list.pointers());
    // The cells of entries 0 and 2 are still empty, so even the values no key can hold come back.
    // Entry 1 was empty from the start and is rewritten as unused.
    EXPECT_EQ(entryText(list[0]), "big function/0/70000");
    EXPECT_EQ(entryText(list[1]), "Unused/-1/-1");
    EXPECT_EQ(entryText(list[2]), "odd size/7/1");
    EXPECT_EQ(entryText(list[3]), "new/0/5");
    EXPECT_EQ(entryText(list[4]), "fine/0/32767");
}

TEST_F(LayoutTest, RecentKeysShowTheNewestFirst)
{
    struct Case {
        const char* name;
        std::vector<TButtonProps> remembered;   // oldest first
        std::vector<std::string> shown;         // "title@col,row" of the window's keys
        size_t count;
    };
    std::vector<TButtonProps> many;
    // The titles rise with age order: 100 is the newest and must come first.
    for (int i = 1; i <= 100; ++i)
        many.push_back(looks(KeySize::Single, QString::number(i)));
    std::vector<TButtonProps> quadLast{looks(KeySize::Quad, "Q")};
    for (int i = 1; i <= 12; ++i)
        quadLast.push_back(looks(KeySize::Single, QString::number(i)));
    // The window has 13 columns and 7 rows, 91 cells. Key 87 is the fourteenth from the newest and
    // opens the second row, and 10 takes the last cell. The quad comes after 12 singles and needs
    // two columns where one is left, so it goes to the next row.
    const Case cases[] = {
        {"past 91 the oldest drop out", many, {"100@0,0", "99@1,0", "88@12,0", "87@0,1", "10@12,6"}, 91},
        {"a quad skips to where it fits", quadLast, {"12@0,0", "1@11,0", "Q@0,1"}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecentKeysBoard board(33, 33);
        board.rebuild(c.remembered);
        EXPECT_EQ(board.section().keys().size(), c.count);
        const std::vector<std::string> all = keysOf(board.section());
        // Only the telling cells are looked up; the key count above covers the rest.
        for (const std::string& s : c.shown)
            EXPECT_NE(std::find(all.begin(), all.end(), s), all.end()) << s;
    }
}

TEST_F(LayoutTest, TheRecentWindowTakesPastedKeys)
{
    KeyboardLayout l = layout(measures(4, 3));
    const int a = place(l, {0, 0}, KeySize::Single, "A");
    // Deleting is what brings A into the window.
    l.deleteKey(0, a);
    ASSERT_EQ(keysOf(l.recentBoard().section()), std::vector<std::string>{"A@0,0"});
    l.setClipboard(looks(KeySize::DualHorizontal, "P"));
    l.pasteIntoRecentBoard({0, 0});   // over A: A becomes P
    // The cell itself is the last one of the window, but a dual horizontal needs a column more, so
    // the box appears.
    l.pasteIntoRecentBoard({12, 6});  // past the edge: no room
    EXPECT_EQ(keysOf(l.recentBoard().section()), std::vector<std::string>{"P@0,0"});
    // A from the deletion and P from both pastes, the refused one included.
    EXPECT_EQ(l.recentlyUsed().size(), 3u);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"No room for this button here"});
}
