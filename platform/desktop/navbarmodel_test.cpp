/*
 * Drives the model without a widget: a small helper builds pages, clicks are made through
 * pressButton and clickItem, and lambdas record what the handlers and signals report. Handlers and
 * slots run inside the call that triggers them, so the results can be checked straight after it
 * without an event loop.
 */
#include "platform/desktop/navbarmodel.h"

#include <gtest/gtest.h>

using platform::NavBarModel;
using platform::NavItem;
using platform::NavPage;

namespace {

NavPage page(const QString& caption, const QString& name)
{
    NavPage p;
    p.caption = caption;
    p.name = name;
    return p;
}

} // namespace

TEST(NavBarModel, PagesAreFoundByNameOrCaption)
{
    NavBarModel bar;
    EXPECT_EQ(bar.currentPage(), -1);
    bar.addPage(page("Machine List", "btnMachineList"));
    bar.addPage(page("Most Recent", "btnRecent"));
    EXPECT_EQ(bar.currentPage(), 0);   // the first page added is open
    EXPECT_EQ(bar.indexOf("btnRecent"), 1);
    EXPECT_EQ(bar.indexOf("most recent"), 1);
    EXPECT_EQ(bar.indexOf("Reports"), -1);

    bar.clear();
    EXPECT_EQ(bar.pageCount(), 0);
    EXPECT_EQ(bar.currentPage(), -1);
    EXPECT_EQ(bar.indexOf("btnRecent"), -1);
}

TEST(NavBarModel, ButtonsSelectTheirPageThenRunTheirHandler)
{
    NavBarModel bar;
    QStringList calls;
    NavPage machines = page("Machine List", "btnMachineList");
    machines.onButton = [&] { calls << QStringLiteral("machines on page %1").arg(bar.currentPage()); };
    bar.addPage(machines);
    bar.addPage(page("Communications", "btnCommunications"));   // no handler

    bar.pressButton(1);
    EXPECT_EQ(bar.currentPage(), 1);
    bar.pressButton(0);
    bar.pressButton(7);   // no such page
    // One entry only: page 1 has no handler and 7 is out of range. The "page 0" in it shows that
    // the selection came before the handler, as the bar stood on page 1 until then.
    EXPECT_EQ(calls, QStringList{"machines on page 0"});
}

TEST(NavBarModel, AHandlerMayRebuildTheBar)
{
    NavBarModel bar;
    NavPage p = page("Machine List", "btnMachineList");
    int runs = 0;
    p.onButton = [&] {
        ++runs;
        // Destroys the stored handler while this lambda runs; the next line still needs the
        // captured bar, which lives on in the copy pressButton made.
        bar.clear();
        bar.addPage(page("Other", "btnOther"));
    };
    bar.addPage(p);
    bar.pressButton(0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(bar.page(0).caption, QStringLiteral("Other"));
}

TEST(NavBarModel, ItemClicksReportIndexAndText)
{
    NavBarModel bar;
    const int maintain = bar.addPage(page("Maintain", "btnMaintain"));
    QList<QPair<int, QString>> clicks;
    bar.setItemHandler(maintain, [&](int index, const QString& text) { clicks.append({index, text}); });
    // A hidden file keeps its place so later indexes stay the file indexes.
    bar.setItems(maintain, {NavItem{"PLU"}, NavItem{"Hidden", false}, NavItem{"Dept"}, NavItem{"Off", true, false}});

    for (int item : {0, 1, 2, 3, 4, -1})
        bar.clickItem(maintain, item);
    // Of the six clicks, 1 is hidden, 3 is disabled, and 4 and -1 lie outside the four items. Dept
    // still reports 2, its place with the hidden item counted.
    EXPECT_EQ(clicks, (QList<QPair<int, QString>>{{0, "PLU"}, {2, "Dept"}}));
}

TEST(NavBarModel, ChangesAreAnnounced)
{
    NavBarModel bar;
    int reset = 0, changed = 0, current = 0;
    QObject::connect(&bar, &NavBarModel::pagesReset, [&] { ++reset; });
    QObject::connect(&bar, &NavBarModel::pageChanged, [&] { ++changed; });
    QObject::connect(&bar, &NavBarModel::currentPageChanged, [&] { ++current; });
    bar.addPage(page("A", "a"));
    bar.addPage(page("B", "b"));
    bar.setItemTexts(1, {"x", "y"});
    bar.setPicture(1, QByteArray("png"));
    bar.setItems(5, {});   // ignored
    bar.setCurrentPage(1);
    bar.setCurrentPage(1);   // unchanged: no signal
    EXPECT_EQ(reset, 2);
    // setItemTexts and setPicture count once each; setItems on page 5 emits nothing.
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(current, 2);   // 0 on the first page, then 1
    EXPECT_EQ(bar.page(1).items.size(), 2);
}
