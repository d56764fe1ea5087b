// In-process tests of the argument loop, for what a spawned process cannot show.
#include <gtest/gtest.h>

#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "lines.h"
#include "report.h"

namespace {

// What the loop wrote, up to the argument on which the operation threw,
// if it did: the exception leaves the loop, which the caller reports.
std::string report_of(int argc, char const* const argv[])
{
    std::ostringstream out;
    try {
        report(out, argc, argv);
    } catch (...) {
        out << message_of(std::current_exception());
    }
    return out.str();
}

// The same, as lines.h computes it for the arguments.
std::string owed_for(std::vector<std::string> const& args)
{
    auto const report = owed(args);
    return report.out + report.err;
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
    EXPECT_EQ(report_of(4, argv), owed_for({"alpha", "", "beta"}));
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
