// Unit tests of what every operation linked into argop owes, whatever it computes.
#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <stdexcept>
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

// The expectation that every suite computes for an operation that throws:
// the lines before the argument that throws, nothing after it, and argop's
// message for what it threw, cut to the message's 256 bytes.
std::string throws_on_some(std::string input)
{
    if (input == "none") {
        throw 0;
    }
    if (input == "memory") {
        throw std::bad_alloc();
    }
    if (input.starts_with("say:")) {
        throw std::runtime_error(input.substr(4));
    }
    return input + "!";
}

TEST(owed, is_the_lines_before_the_first_throw_then_its_message)
{
    struct row {
        std::vector<std::string> args;
        std::string out;
        std::string err;
    };
    std::vector<row> const rows{
        {{"a", "b"}, "a:\ta!\nb:\tb!\n", ""},
        {{"a", "say:no", "b", "say:later"}, "a:\ta!\n", "argop: no\n"},
        {{"none", "a"}, "", "argop: the operation failed\n"},
        {{"a", "memory"}, "a:\ta!\n", "argop: memory exhausted\n"},
        {{"say:" + std::string(300, 'w')}, "", "argop: " + std::string(248, 'w') + "\n"},
    };
    for (auto const& r : rows) {
        auto const got = owed(r.args, throws_on_some);
        EXPECT_EQ(got.out, r.out) << testing::PrintToString(r.args);
        EXPECT_EQ(got.err, r.err) << testing::PrintToString(r.args);
        EXPECT_EQ(got.status, r.err.empty() ? 0 : 1) << testing::PrintToString(r.args);
    }
}

} // namespace
