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

void PrintTo(const Case& c, std::ostream* os)
{
    *os << '"' << c.input << "\" in \"" << c.mask << '"';
}

const char* const kSwitch = "{1*2[#],2*2[#],3*2[#],4*2[#],5[1[{0,1,2}],2,3,4,5,6,7,8,9,0[#]],6[#],7[#],8[#],9[#],0}";
// The pay codes of a register, 1 to 50.
const char* const kOneToFifty = "{50,4[#],3[#],2[#],1[#],5,6,7,8,9}";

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

// What a refusal says a field takes, worked out by hand from each mask: never the mask's
// own signs, and nothing at all where no plain words say it.
TEST(PictureMask, SaysInWordsWhatItTakes)
{
    const struct {
        const char* mask;
        const char* words;
    } cases[] = {
        // numbers with decimals or a sign: their range
        {"*4[#][.*2[#]]", "0.00 to 9999.99"},
        {"*2[#][.*2[#]]", "0.00 to 99.99"},
        {"*7[#][.*2[#]]", "0.00 to 9999999.99"},
        {"*2[#][.*3[#]]", "0.000 to 99.999"},
        {"#[#][.[#][#]]", "0.00 to 99.99"},
        {"#[#][#][#][.#[#][#][#]]", "0.0000 to 9999.9999"},
        {"[-]*6[#][.*2[#]]", "-999999.99 to 999999.99"},
        {"{-*7[#],*7[#]}", "-9999999 to 9999999"},
        // runs of digits: how many
        {"*6[#]", "at most 6 digits"},
        {"*1[#]", "at most 1 digit"},
        {"[#]", "at most 1 digit"},
        {"{*2[#]}", "at most 2 digits"},
        {"*3#", "exactly 3 digits"},
        {"#", "exactly 1 digit"},
        {"#[#]", "1 to 2 digits"},
        {"#*#", "at least 1 digit"},
        {"*#", "any number of digits"},
        // a few values spelt out: their range, or the values themselves
        {"{0,1,2}", "0 to 2"},
        {"{1,2,3,4}", "1 to 4"},
        {"{0,1[0],2,3,4,5,6,7,8,9}", "0 to 10"},
        {"{20,1[#],#}", "0 to 20"},
        {"{11,10,*1[#]}", "0 to 11"},
        {"{250,24[#],23[#],22[#],21[#],20[#],1*2[#],*2[#]}", "0 to 250"},
        {"{255,254,253,252,251,250,24[#],23[#],22[#],21[#],20[#],1[#][#],*2[#]}", "0 to 255"},
        {"{1[#],2[#],3[{0,1}],4,5,6,7,8,9,0}", "0 to 31"},
        {kSwitch, "0 to 512"},
        {kOneToFifty, "1 to 50"},
        {"{1,3,7}", "1, 3 or 7"},
        {"{Yes,No}", "'Yes' or 'No'"},
        // characters of several kinds (";c" is the character c itself)
        {"*15[{?,#,;_}]", "at most 15 letters, digits or '_'"},
        {"*30[{?,#,; ,;_}]", "at most 30 letters, digits, blanks or '_'"},
        {"*30[{#,w,;,,;#,;*}]", "at most 30 digits, 'w', ',', '#' or '*'"},
        {"*5[{?,#}]", "at most 5 letters or digits"},
        {"*10[{?,-,#}]", "at most 10 letters, digits or '-'"},
        {"*{#,-,(,)}", "any number of digits, '-', '(' or ')'"},
        {"&&", "exactly 2 letters"},
        {"*8@", "exactly 8 characters"},
        {"*4[{x,y}]", "at most 4 of 'x' or 'y'"},
        {"*3[x]", "'x', 'xx' or 'xxx'"},
        // parts one after the other
        {"#*2[#].#*2[#].#*2[#].#*2[#]",
         "1 to 3 digits, then '.', then 1 to 3 digits, then '.', then 1 to 3 digits, then '.', then 1 to 3 digits"},
        {"###-####", "exactly 3 digits, then '-', then exactly 4 digits"},
        {"*{?,_,-,.,#};@*{?,_,#}.*{?,_,.,#}",
         "any number of letters, digits, '_', '-' or '.', then '@', then any number of letters, digits or '_', then "
         "'.', then any number of letters, digits, '_' or '.'"},
        // nothing plain to say: the field is named alone
        {"*1[#]*4[0][.*2[0]]", ""},
        {"[##", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(PictureMask(QString::fromUtf8(c.mask)).inWords(), QString::fromUtf8(c.words));
    }
}

TEST(PictureMask, NamesTheFieldAndWhatItTakesInARefusal)
{
    // a picture of a number refuses as every number typed is refused
    EXPECT_EQ(kit::pictureRefusal("123456.78", PictureMask("*4[#][.*2[#]]"), "Price1"),
              R"("Price1": "123456.78" is above 9999.99, the most the box takes)");
    EXPECT_EQ(kit::pictureRefusal("1.234", PictureMask("*4[#][.*2[#]]"), "Price1"),
              R"("Price1": "1.234" has more decimals than the box keeps (2))");
    EXPECT_EQ(kit::pictureRefusal("5", PictureMask("{0,1,2}"), "Drawer"), R"("Drawer": "5" is above 2, the most the box takes)");
    EXPECT_EQ(kit::pictureRefusal("1.2.3", PictureMask("*1[#]*4[0][.*2[0]]"), "Limit"),
              R"("1.2.3" does not fit field "Limit")");
    // a long value is quoted by its start
    EXPECT_EQ(kit::pictureRefusal(QString(50, QLatin1Char('7')), PictureMask("*6[#]"), "MachineNumber"),
              QStringLiteral("\"MachineNumber\": \"%1...\" is above 999999, the most the box takes")
                  .arg(QString(40, QLatin1Char('7'))));
}

TEST(PictureMask, GivesTheLongestValueItTakes)
{
    const struct {
        const char* mask;
        const char* longest;
    } cases[] = {
        {"*4[#][.*2[#]]", "9999.99"},
        {"[-]*6[#][.*2[#]]", "-999999.99"},
        {"*6[#]", "999999"},
        {"{0,1,2}", "0"},
        {kSwitch, "199"},
        {"*5[{?,#}]", "ABCDE"},
        {"###-####", "999-9999"},
        {"*#", ""},   // no bound
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(PictureMask(QString::fromUtf8(c.mask)).longestValue(), QString::fromUtf8(c.longest));
    }
}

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

// A value typed past what the mask holds, a number outside the ones it spells out, or any text
// typed into a mask of numbers, stays as typed, so the edit's check refuses it with the field
// named; a mistyped character in a mask of letters is still refused at the key. The price
// "10000" is never cut to "1000", nor the tare "123" to "12", "12,50" is not made 1250, and a
// pay code "0" is not dropped without a word.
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
        {"*4[#][.*2[#]]", "12-", "12-", false},   // mistyped: kept, for the check to refuse
        {"*4[#][.*2[#]]", "12,50", "12,50", false},
        {"*4[#][.*2[#]]", "1e5", "1e5", false},
        {"*4[#][.*2[#]]", "1.", "1.", true},    // still being typed
        // a number outside the few a mask spells out: kept, as one past them is
        {kOneToFifty, "9", "9", true},
        {kOneToFifty, "51", "51", false},
        {kOneToFifty, "0", "0", false},
        {"{1,2,3}", "7", "7", false},
        {"{1,2,3}", "x", "x", false},
        {"&&##", "A1", "A", true},   // a mask of letters: refused at the key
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
