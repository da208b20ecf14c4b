/*
 * Drives a real bar through its model and checks the widgets that result. The model is filled
 * after the bar is built, so the tests also cover the signals between the two. Clicks are sent as
 * mouse events, and what comes back is seen in the page's callbacks and in the model's current
 * page.
 */
#include "shell/navbar.h"

#include <QBuffer>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using platform::NavBarModel;
using platform::NavItem;
using platform::NavPage;

namespace {

// The picture is encoded in memory, so the test needs no image file.
QByteArray pngPicture()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The point is in the viewport's coordinates, so clicks must be sent to the viewport and not to
// the list itself.
QPoint centreOfItem(QListWidget* list, int row)
{
    return list->visualItemRect(list->item(row)).center();
}

} // namespace

TEST(NavBar, DrawsTheModelAndSendsClicksBack)
{
    NavBarModel model;
    NavBar bar(&model);
    bar.resize(150, 400);
    QStringList calls;

    NavPage machines;
    machines.caption = "Machine List";
    machines.name = "btnMachineList";
    machines.picture = pngPicture();
    machines.onButton = [&] { calls << "button"; };
    machines.onItem = [&](int i, const QString& text) { calls << QStringLiteral("item %1 %2").arg(i).arg(text); };
    // The hidden item sits in the middle, so a click on REG2 must report index 2, its place in the
    // model, and not 1, its place on the screen.
    machines.items = {NavItem{"REG1"}, NavItem{"HIDDEN", false}, NavItem{"REG2"}};
    model.addPage(machines);
    NavPage recent;
    recent.caption = "Most Recent";
    recent.name = "btnRecent";
    model.addPage(recent);
    // Needed before the isVisible checks, which are false for any child of a window not shown.
    bar.show();

    ASSERT_EQ(bar.pageCount(), 2);
    EXPECT_EQ(bar.pageButton(0)->text(), QStringLiteral("Machine List"));
    EXPECT_EQ(bar.pageButton(1)->objectName(), QStringLiteral("btnRecent"));
    EXPECT_FALSE(bar.pageButton(0)->icon().isNull());
    EXPECT_TRUE(bar.pageButton(1)->icon().isNull());
    EXPECT_EQ(bar.pageButton(0)->height(), NavBar::kButtonHeight);
    QListWidget* list = bar.pageList(0);
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(1)->isHidden());
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(bar.pageList(1)->isVisible());

    // The item is clicked first, while its list is open; the last click opens the other page.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOfItem(list, 2));
    QTest::mouseClick(bar.pageButton(0), Qt::LeftButton);
    QTest::mouseClick(bar.pageButton(1), Qt::LeftButton);
    // The second page has no callback, so its click adds no entry here and shows only as the
    // change of current page.
    EXPECT_EQ(calls, (QStringList{"item 2 REG2", "button"}));
    EXPECT_EQ(model.currentPage(), 1);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(bar.pageList(1)->isVisible());

    model.setItemTexts(0, {"ONLY"});
    EXPECT_EQ(bar.pageList(0)->count(), 1);
    model.clear();
    EXPECT_EQ(bar.pageCount(), 0);
}

TEST(NavBar, ListsTakeTheirPageLook)
{
    NavBarModel model;
    NavBar bar(&model);
    NavPage page;
    page.caption = "Setup";
    // The middle byte is green in BGR too: 0x80 is 128, hence QColor(0, 128, 0) below.
    page.look.background = 0x008000;   // green
    page.look.pointSize = 9;
    page.selectStyle = true;
    model.addPage(page);
    QListWidget* list = bar.pageList(0);
    EXPECT_TRUE(list->styleSheet().contains(QColor(0, 128, 0).name()));
    EXPECT_EQ(list->font().pointSize(), 9);
    // The test never sets bold, so this checks the default of a page's look.
    EXPECT_TRUE(list->font().bold());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
}

// A page longer than the bar, some of its items hidden (a register's files it lacks): each of
// its items scrolled to shows whole in the list, the last ones too, so that it can be read and
// clicked (they stayed cut at the bottom, under the next page's button).
TEST(NavBar, EveryItemOfALongListScrollsWholeIntoSight)
{
    NavBarModel model;
    NavBar bar(&model);
    bar.resize(150, 300);
    NavPage files;
    files.caption = "Maintain";
    // Hides files 1, 5, 9 and so on up to 57, 15 of the 60. File 59 is shown, so the very end of
    // the list is tested.
    for (int i = 0; i < 60; ++i)
        files.items << NavItem{QStringLiteral("File %1").arg(i), i % 4 != 1};
    model.addPage(files);
    NavPage other;
    other.caption = "Other";
    model.addPage(other);
    bar.show();
    QListWidget* list = bar.pageList(0);
    ASSERT_TRUE(list->isVisible());
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isHidden())
            continue;
        // The two buttons take 50 of the bar's 300 pixels, so the list must scroll to reach its
        // later items.
        list->scrollToItem(list->item(row));
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(row))))
            << "File " << row << " shows at " << list->visualItemRect(list->item(row)).y() << " in a list "
            << list->viewport()->height() << " high";
    }
}
