/*
 * Checks each form Text can return, and its exception, by giving the width by hand. The table of
 * cases covers the results that fit, and the try block covers the refusal with its exact message.
 */
#include "engine/registersread.h"

#include <gtest/gtest.h>

#include <stdexcept>

// The names while they fit Data2, else every terminal by number; a list no form fits is
// refused, never cut.
TEST(RegistersRead, NamesThatFitElseEveryTerminalByNumber)
{
    struct Case {
        QList<int> terminals;
        int width;
        const char* text;
    };
    const auto name = [](int t) { return QStringLiteral("Register %1").arg(t); };
    // The eight odd terminals take 28 characters with ", " and 21 with ",", so the last row fits
    // its width exactly.
    const Case cases[] = {
        {{}, 32, ""},
        {{1, 2}, 32, "Register 1; Register 2"},
        {{1, 2, 3}, 32, "TM 1-3"},
        {{1, 2, 4, 5, 6, 9, 16}, 32, "TM 1, 2, 4-6, 9, 16"},
        {{1, 3, 5, 7, 9, 11, 13, 15}, 32, "TM 1, 3, 5, 7, 9, 11, 13, 15"},
        {{1, 2, 4, 5, 7, 8, 10, 11, 13, 14, 16}, 32, "TM 1,2,4,5,7,8,10,11,13,14,16"},
        {{1, 3, 5, 7, 9, 11, 13, 15}, 21, "TM 1,3,5,7,9,11,13,15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QStringList names;
        for (int t : c.terminals)
            names << name(t);
        EXPECT_EQ(registersread::Text(c.terminals, names, QStringLiteral("; "), c.width), QString::fromLatin1(c.text));
    }
    try {
        // "TM 1,3,5" has 8 characters, two more than the width given, and the joined names are
        // longer still.
        registersread::Text({1, 3, 5}, {name(1), name(3), name(5)}, QStringLiteral(","), 6);
        FAIL() << "a list no form fits was stored";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "The registers read (TM 1,3,5) do not fit the 6 characters of Data2");
    }
}
