// Unit tests of the operation that is linked in: its contract, and the default operation's word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check.h"
#include "lines.h"
#include "operation.h"

namespace {

std::vector<std::string> inputs()
{
    return {
        "", "alpha", "\t\n:", byte_range(0, 255), std::string(1 << 20, 'x'), std::string(3, '\0')};
}

// What every operation owes: the caller's string stays as it was, and the
// same input gives the same result.
TEST(operation, leaves_the_callers_string_alone)
{
    for (auto const& before : inputs()) {
        std::string s = before;
        std::string const got = operation(s);
        EXPECT_EQ(s, before) << "input of " << before.size() << " bytes";
        EXPECT_EQ(operation(s), got) << "a second call, input of " << before.size() << " bytes";
    }
}

TEST(operation, answers_operation_whatever_the_input)
{
    if (!default_operation()) {
        GTEST_SKIP() << not_the_default_operation();
    }
    for (auto const& in : inputs()) {
        EXPECT_EQ(operation(in), "operation") << "input of " << in.size() << " bytes";
    }
}

} // namespace
