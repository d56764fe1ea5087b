// In-process tests of the argument loop, for what a spawned process cannot show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "lines.h"
#include "report.h"

namespace {

std::string report_of(int argc, char const* const argv[])
{
    std::ostringstream out;
    report(out, argc, argv);
    return out.str();
}

// Linux since 5.18 hands an empty vector to a program as one empty name, so
// a count of 0 can only be produced in-process.
TEST(report, writes_nothing_for_a_count_of_zero)
{
    char const* const argv[] = {nullptr};
    EXPECT_EQ(report_of(0, argv), "");
}

TEST(report, skips_the_program_name)
{
    char const* const argv[] = {"argop", nullptr};
    EXPECT_EQ(report_of(1, argv), "");
}

TEST(report, writes_one_line_per_argument_in_order)
{
    char const* const argv[] = {"argop", "alpha", "", "beta", nullptr};
    EXPECT_EQ(report_of(4, argv), lines({"alpha", "", "beta"}));
}

TEST(report, leaves_the_argument_vector_alone)
{
    char name[] = "argop";
    char first[] = "one";
    char second[] = "two words";
    char* argv[] = {name, first, second, nullptr};
    report_of(3, argv);
    EXPECT_STREQ(argv[1], "one");
    EXPECT_STREQ(argv[2], "two words");
    EXPECT_EQ(argv[3], nullptr);
}

} // namespace
