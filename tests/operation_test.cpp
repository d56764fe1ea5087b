// Unit tests of the operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lines.h"
#include "operation.h"

namespace {

TEST(operation, answers_operation_whatever_the_input)
{
    std::vector<std::string> const inputs{
        "", "alpha", "\t\n:", byte_range(0, 255), std::string(1 << 20, 'x'), std::string(3, '\0'),
    };
    for (auto const& in : inputs) {
        EXPECT_EQ(operation(in), "operation") << "input of " << in.size() << " bytes";
    }
}

TEST(operation, leaves_the_callers_string_alone)
{
    std::string const before = "caller's text\x80\xff";
    std::string s = before;
    std::string const got = operation(s);
    EXPECT_EQ(s, before);
    EXPECT_EQ(got, "operation");
}

} // namespace
