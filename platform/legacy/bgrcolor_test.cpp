/*
 * Checks plain colours in both directions, and the special and system values against kClNone,
 * kClDefault and the application palette.
 */
#include "platform/legacy/bgrcolor.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace platform::legacy;

TEST(BgrColor, ChannelsAreStoredBlueGreenRed)
{
    const struct {
        quint32 bgr;
        QColor colour;
    } cases[] = {
        {0x000000FF, QColor(255, 0, 0)},
        {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},
        {0x00123456, QColor(0x56, 0x34, 0x12)},
        {0x00000000, QColor(0, 0, 0)},
    };
    // Plain colours lose nothing, so each row must hold both ways.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bgr);
        EXPECT_EQ(fromBgr(c.bgr), c.colour);
        EXPECT_EQ(toBgr(c.colour), c.bgr);
    }
}

TEST(BgrColor, SpecialValuesAndSystemColours)
{
    // The expected colours come from the same palette that fromBgr reads, so the checks do not
    // depend on the desktop theme.
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(fromBgr(0xFF000005), palette.color(QPalette::Base));      // clWindow
    EXPECT_EQ(fromBgr(0x80000008), palette.color(QPalette::Text));      // clWindowText, old flag
    EXPECT_EQ(fromBgr(0xFF00000F), palette.color(QPalette::Button));    // clBtnFace
    EXPECT_EQ(fromBgr(0xFF000001), QColor(Qt::black));                  // desktop: no counterpart
    EXPECT_EQ(fromBgr(kClNone).alpha(), 0);
    EXPECT_FALSE(fromBgr(kClDefault).isValid());
    // Qt::transparent is black with alpha 0; by its channels alone it would become 0, plain black.
    EXPECT_EQ(toBgr(QColor(Qt::transparent)), kClNone);
    EXPECT_EQ(toBgr(QColor()), kClDefault);
    EXPECT_EQ(toBgr(QColor(255, 0, 0, 128)), 0x000000FFu); // TColor has no alpha
}
