// End-to-end tests: the built argop, spawned with exact argument vectors.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "lines.h"
#include "spawn.h"

namespace {

std::string const argop = ARGOP_EXE;
std::string const argop_oom = ARGOP_OOM_EXE;

std::string every_byte_but_nul()
{
    std::string s;
    for (int c = 1; c < 256; ++c) {
        s += static_cast<char>(c);
    }
    return s;
}

std::vector<std::string> numbered(int count)
{
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        args.push_back("arg" + std::to_string(i));
    }
    return args;
}

struct line_case {
    std::string name;
    std::vector<std::string> args;
    std::string expected;
};

std::vector<line_case> line_cases()
{
    // Linux refuses a single argument of 128 KiB or more, NUL included.
    std::vector<std::string> const longest{std::string(131071, 'x')};
    std::vector<std::string> const bytes{every_byte_but_nul()};
    std::vector<std::string> const many = numbered(100000);
    return {
        {"none", {}, ""},
        {"two", {"alpha", "beta"}, "alpha:\toperation\nbeta:\toperation\n"},
        {"empty", {""}, ":\toperation\n"},
        {"empties", {"", ""}, ":\toperation\n:\toperation\n"},
        {"spaces", {" a  b "}, " a  b :\toperation\n"},
        {"colon_tab_newline",
         {"a:b", "c\td", "e\nf"},
         "a:b:\toperation\nc\td:\toperation\ne\nf:\toperation\n"},
        {"dashes",
         {"-x", "--help", "--", "-", "--version"},
         "-x:\toperation\n--help:\toperation\n--:\toperation\n-:\toperation\n"
         "--version:\toperation\n"},
        {"wildcards",
         {"*", "?", "*.cpp", "[a-z]*"},
         "*:\toperation\n?:\toperation\n*.cpp:\toperation\n[a-z]*:\toperation\n"},
        {"same_twice", {"same", "same"}, "same:\toperation\nsame:\toperation\n"},
        {"high_bytes",
         {"\xc3\xa9t\xc3\xa9", "\x80\xff"},
         "\xc3\xa9t\xc3\xa9:\toperation\n\x80\xff:\toperation\n"},
        {"every_byte", bytes, lines(bytes)},
        {"many", many, lines(many)},
        {"longest", longest, lines(longest)},
    };
}

// gtest prints a parameter that fails; the name says which case it was.
void PrintTo(line_case const& c, std::ostream* os)
{
    *os << c.name;
}

class lines_test : public testing::TestWithParam<line_case> {};

TEST_P(lines_test, writes_exactly_one_line_per_argument)
{
    auto const& c = GetParam();
    auto const got = run(argop, c.args);
    EXPECT_EQ(got.out, c.expected);
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.signal, 0);
    EXPECT_EQ(got.status, 0);
}

INSTANTIATE_TEST_SUITE_P(argop, lines_test, testing::ValuesIn(line_cases()),
                         [](auto const& test) { return test.param.name; });

struct failure_case {
    std::string name;
    launch how;
    std::vector<std::string> args;
    std::string err;
    int status;
    int signal;
};

std::vector<failure_case> failure_cases()
{
    return {
        {"full_disk", {sink::full}, {"a"}, "argop: write error: No space left on device\n", 1, 0},
        {"full_disk_many",
         {sink::full},
         numbered(100000),
         "argop: write error: No space left on device\n",
         1,
         0},
        {"full_disk_nothing_to_write", {sink::full}, {}, "", 0, 0},
        {"closed", {sink::closed}, {"a"}, "argop: write error: Bad file descriptor\n", 1, 0},
        {"closed_nothing_to_write", {sink::closed}, {}, "", 0, 0},
        {"broken_pipe_ignored",
         {sink::broken, true},
         {"a"},
         "argop: write error: Broken pipe\n",
         1,
         0},
        {"broken_pipe_default", {sink::broken, false}, {"a"}, "", -1, SIGPIPE},
    };
}

void PrintTo(failure_case const& c, std::ostream* os)
{
    *os << c.name;
}

class failure_test : public testing::TestWithParam<failure_case> {};

TEST_P(failure_test, reports_output_that_could_not_be_written)
{
    auto const& c = GetParam();
    auto const got = run(argop, c.args, c.how);
    EXPECT_EQ(got.err, c.err);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.signal, c.signal);
}

INSTANTIATE_TEST_SUITE_P(argop, failure_test, testing::ValuesIn(failure_cases()),
                         [](auto const& test) { return test.param.name; });

// argop_oom refuses every allocation of 64 KiB or more, so copying the large
// third argument runs out of memory after two lines are done.
TEST(out_of_memory, keeps_the_finished_lines_and_says_so)
{
    auto const got = run(argop_oom, {"a", "b", std::string(100000, 'x'), "d"});
    EXPECT_EQ(got.out, "a:\toperation\nb:\toperation\n");
    EXPECT_EQ(got.err, "argop: memory exhausted\n");
    EXPECT_EQ(got.signal, 0);
    EXPECT_EQ(got.status, 1);
}

TEST(out_of_memory, allocator_lets_small_runs_through)
{
    auto const got = run(argop_oom, {"a", std::string(60000, 'y')});
    EXPECT_EQ(got.out, lines({"a", std::string(60000, 'y')}));
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.status, 0);
}

} // namespace
