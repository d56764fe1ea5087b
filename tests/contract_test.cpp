// Unit tests of what every operation linked into argop owes, whatever it computes.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "lines.h"
#include "operation.h"

namespace {

// What one call did: the result, or argop's message for what it threw.
std::string answer(std::string const& input)
{
    try {
        return "returned " + operation(input);
    } catch (...) {
        return "threw, " + message_of(std::current_exception());
    }
}

// The caller's string stays as it was, whether the operation returns or
// throws, and the same input gives the same result, or the same failure.
TEST(contract, leaves_the_callers_string_alone)
{
    std::vector<std::string> const inputs{
        "", "alpha", "\t\n:", byte_range(0, 255), std::string(1 << 20, 'x'), std::string(3, '\0')};
    for (auto const& before : inputs) {
        std::string s = before;
        std::string const got = answer(s);
        EXPECT_EQ(s, before) << "input of " << before.size() << " bytes";
        EXPECT_EQ(answer(s), got) << "a second call, input of " << before.size() << " bytes";
    }
}

} // namespace
