/*
 * Runs a table of command lines through optionValue, asking for "--grab=" each time, and compares
 * the answers.
 */
#include "platform/cli/optionvalue.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionValue, TheLastGivenValueOfTheOptionCounts)
{
    const struct {
        QStringList arguments;
        // A missing option and one given without a value both expect "", as QString's == treats
        // null and empty alike.
        const char* grab;
    } cases[] = {
        {{"norvapoll"}, ""},
        {{"norvapoll", "--grab=shot.png"}, "shot.png"},
        {{"norvapoll", "--folder=demo", "--grab=/tmp/a b.png"}, "/tmp/a b.png"},
        {{"norvapoll", "--grab=first.png", "--grab=second.png"}, "second.png"},
        {{"norvapoll", "--grab"}, ""},                     // no "=": not the option
        {{"norvapoll", "--grabber=x.png"}, ""},            // another option's name
        {{"--grab=program.png", "--folder=demo"}, ""},     // the program's own name is no option
        {{"norvapoll", "--grab="}, ""},
    };
    for (const auto& c : cases) {
        // Shows which row failed, as all share one expectation.
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(platform::optionValue(c.arguments, QLatin1String("--grab=")), QString::fromUtf8(c.grab));
    }
}

}  // namespace
