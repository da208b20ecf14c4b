#include "shell/kit/picturemask.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using kit::PictureMask;
using R = PictureMask::Result;

namespace {

struct Case {
    const char* mask;
    const char* input;
    R expected;
    const char* converted;   // nullptr: same as input
};

const char* const kSwitch = "{1*2[#],2*2[#],3*2[#],4*2[#],5[1[{0,1,2}],2,3,4,5,6,7,8,9,0[#]],6[#],7[#],8[#],9[#],0}";

const Case kCases[] = {
    // up to four digits with up to two decimals (the grids' amount mask)
    {"*4[#][.*2[#]]", "", R::Acceptable, nullptr},
    {"*4[#][.*2[#]]", "1234", R::Acceptable, nullptr},
    {"*4[#][.*2[#]]", "12.5", R::Acceptable, nullptr},
    {"*4[#][.*2[#]]", "12.55", R::Acceptable, nullptr},
    {"*4[#][.*2[#]]", "12.", R::Acceptable, nullptr},
    {"*4[#][.*2[#]]", "12.555", R::Invalid, nullptr},
    {"*4[#][.*2[#]]", "12345", R::Invalid, nullptr},
    {"*4[#][.*2[#]]", "1a", R::Invalid, nullptr},
    {"*4[#][.*2[#]]", "-1", R::Invalid, nullptr},
    // signed price
    {"[-]*6[#][.*2[#]]", "-12.50", R::Acceptable, nullptr},
    {"[-]*6[#][.*2[#]]", "-", R::Acceptable, nullptr},
    {"[-]*6[#][.*2[#]]", "1-", R::Invalid, nullptr},
    // one of three values
    {"{0,1,2}", "1", R::Acceptable, nullptr},
    {"{0,1,2}", "3", R::Invalid, nullptr},
    {"{0,1,2}", "", R::Intermediate, nullptr},
    {"{0,1,2}", "12", R::Invalid, nullptr},
    // fixed counts and literals
    {"###-####", "555-1234", R::Acceptable, nullptr},
    {"###-####", "555", R::Intermediate, nullptr},
    {"###-####", "5551", R::Invalid, nullptr},
    {"*3#", "123", R::Acceptable, nullptr},
    {"*3#", "12", R::Intermediate, nullptr},
    // case conversion and letter classes
    {"&&", "ab", R::Acceptable, "AB"},
    {"~~", "AB", R::Acceptable, "ab"},
    {"!@", "a1", R::Acceptable, "A1"},
    {"??", "a1", R::Invalid, nullptr},
    {"{Yes,No}", "yes", R::Acceptable, "Yes"},
    {"{Yes,No}", "n", R::Intermediate, "N"},
    // any number of
    {"*#", "", R::Acceptable, nullptr},
    {"*#", "0123456789", R::Acceptable, nullptr},
    {"*#", "12x", R::Invalid, nullptr},
    // optional alternatives: a whole number from 0 to 512 without leading zeros
    {kSwitch, "0", R::Acceptable, nullptr},
    {kSwitch, "512", R::Acceptable, nullptr},
    {kSwitch, "509", R::Acceptable, nullptr},
    {kSwitch, "99", R::Acceptable, nullptr},
    {kSwitch, "513", R::Invalid, nullptr},
    {kSwitch, "600", R::Invalid, nullptr},
    {kSwitch, "05", R::Invalid, nullptr},
    // a literal sign
    {";#*#", "#12", R::Acceptable, nullptr},
    {";#*#", "12", R::Invalid, nullptr},
};

class PictureMaskCases : public ::testing::TestWithParam<Case> {};

TEST_P(PictureMaskCases, AcceptsAndRefuses)
{
    const Case& c = GetParam();
    QString converted;
    EXPECT_EQ(PictureMask(QString::fromUtf8(c.mask)).check(QString::fromUtf8(c.input), &converted), c.expected)
        << c.mask << " / " << c.input;
    if (c.converted) {
        EXPECT_EQ(converted, QString::fromUtf8(c.converted));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PictureMaskCases, ::testing::ValuesIn(kCases));

TEST(PictureMask, AutoFillAddsTheSeparatorsTheMaskDictates)
{
    EXPECT_EQ(PictureMask("###-####").autoFill("555"), "555-");
    EXPECT_EQ(PictureMask("{Yes,No}").autoFill("y"), "Yes");   // in the mask's own case
    // an optional separator is not forced
    EXPECT_EQ(PictureMask("*4[#][.*2[#]]").autoFill("12"), "12");
}

TEST(PictureMask, AMaskThatDoesNotParseRestrictsNothing)
{
    for (const char* bad : {"[##", "{a,b", "#;", "*", "a]"}) {
        PictureMask m(bad);
        EXPECT_FALSE(m.isValid()) << bad;
        EXPECT_EQ(m.check("anything"), R::Acceptable) << bad;
    }
}

TEST(PictureMaskValidator, RefusesKeystrokesAndConvertsCaseInALineEdit)
{
    QLineEdit edit;
    kit::PictureMaskValidator v(PictureMask("&&##"), true);
    edit.setValidator(&v);
    edit.insert("a");
    edit.insert("1");   // refused: a letter is due
    edit.insert("b");
    edit.insert("7");
    EXPECT_EQ(edit.text(), "AB7");
    EXPECT_FALSE(edit.hasAcceptableInput());
    edit.insert("2");
    EXPECT_TRUE(edit.hasAcceptableInput());
}

// A value typed past what the mask holds stays as typed, so the edit's check refuses it with
// the field named; a mistyped character is still refused at the key. The price "10000" is
// never cut to "1000", nor the tare "123" to "12".
TEST(PictureMaskValidator, KeepsAValueTooLongForTheMaskForTheCheckToRefuse)
{
    const struct {
        const char* mask;
        const char* typed;
        const char* shown;
        bool fits;   // allowIncomplete as the screens set it
    } cases[] = {
        {"*4[#][.*2[#]]", "10000", "10000", false},
        {"*4[#][.*2[#]]", "12.345", "12.345", false},
        {"*2[#][.*2[#]]", "123", "123", false},
        {"*2[#][.*2[#]]", "12", "12", true},
        {"*4[#][.*2[#]]", "12-", "12", true},   // not a digit: refused at the key
        {"*4[#][.*2[#]]", "1.", "1.", true},    // still being typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + c.typed);
        QLineEdit edit;
        kit::PictureMaskValidator v(PictureMask(c.mask), false);
        edit.setValidator(&v);
        for (const QChar ch : QString(c.typed))
            edit.insert(ch);
        EXPECT_EQ(edit.text(), c.shown);
        EXPECT_EQ(kit::fits(PictureMask(c.mask), true, edit.text()), c.fits);
    }
    EXPECT_TRUE(kit::fits(PictureMask(""), false, "anything")) << "no mask, no limit";
}

}  // namespace
