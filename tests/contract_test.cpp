// Unit tests of what every operation linked into argop owes, whatever it computes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lines.h"
#include "operation.h"

namespace {

// The caller's string stays as it was, and the same input gives the same
// result.
TEST(contract, leaves_the_callers_string_alone)
{
    std::vector<std::string> const inputs{
        "", "alpha", "\t\n:", byte_range(0, 255), std::string(1 << 20, 'x'), std::string(3, '\0')};
    for (auto const& before : inputs) {
        std::string s = before;
        std::string const got = operation(s);
        EXPECT_EQ(s, before) << "input of " << before.size() << " bytes";
        EXPECT_EQ(operation(s), got) << "a second call, input of " << before.size() << " bytes";
    }
}

} // namespace
