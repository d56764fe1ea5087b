// End-to-end tests: the built argop, spawned with exact argument vectors.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "lines.h"
#include "spawn.h"

namespace {

std::string const argop = ARGOP_EXE;
std::string const argop_oom = ARGOP_OOM_EXE;

#ifdef _WIN32
// Standard output and standard error are in text mode: every line feed
// written reaches the file as a carriage return and a line feed.
std::string as_written(std::string const& s)
{
    std::string crlf;
    for (char const c : s) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return crlf;
}

// Arguments reach a program through the ANSI code page; keep the bytes that
// it maps one to one, which arrive as they were sent.
bool passes_unchanged(char c)
{
    char const in[1] = {c};
    wchar_t wide[4] = {};
    char back[8] = {};
    int const w = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, in, 1, wide, 4);
    BOOL lossy = FALSE;
    int const n = w == 1 ? WideCharToMultiByte(CP_ACP, 0, wide, 1, back, 8, nullptr, &lossy) : 0;
    return n == 1 && !lossy && back[0] == c;
}

// One command line holds all the arguments, at most 32,767 characters.
constexpr int many_count = 3000;
#else
std::string as_written(std::string const& s)
{
    return s;
}

bool passes_unchanged(char /*c*/)
{
    return true;
}

constexpr int many_count = 100000;
#endif

std::string unchanged_bytes(std::string const& s)
{
    std::string kept;
    for (char const c : s) {
        if (passes_unchanged(c)) {
            kept += c;
        }
    }
    return kept;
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

// Both tables use it; built once, since every test program builds both.
std::vector<std::string> const& many()
{
    static std::vector<std::string> const args = numbered(many_count);
    return args;
}

struct line_case {
    std::string name;
    std::vector<std::string> args;
    std::string expected;
};

// gtest prints a parameter that fails; the name says which case it was.
void PrintTo(line_case const& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<line_case> line_cases()
{
    std::vector<std::string> const longest{std::string(longest_argument(argop), 'x')};
    std::vector<std::string> const bytes{unchanged_bytes(byte_range(1, 255))};
    std::vector<std::string> const high{unchanged_bytes("\xc3\xa9t\xc3\xa9"),
                                        unchanged_bytes("\x80\xff")};
    return {
        {"none", {}, ""},
        {"two", {"alpha", "beta"}, "alpha:\toperation\nbeta:\toperation\n"},
        {"empty", {""}, ":\toperation\n"},
        {"empties", {"", ""}, ":\toperation\n:\toperation\n"},
        {"spaces", {" a  b "}, " a  b :\toperation\n"},
        {"colon_tab_newline",
         {"a:b", "c\td", "e\nf"},
         "a:b:\toperation\nc\td:\toperation\ne\nf:\toperation\n"},
        {"quotes_backslashes",
         {"\"", "a\\", "\\\"b\\\\", "c\\d"},
         "\":\toperation\na\\:\toperation\n\\\"b\\\\:\toperation\nc\\d:\toperation\n"},
        {"dashes",
         {"-x", "--help", "--", "-", "--version"},
         "-x:\toperation\n--help:\toperation\n--:\toperation\n-:\toperation\n"
         "--version:\toperation\n"},
        {"wildcards",
         {"*", "?", "*.cpp", "[a-z]*"},
         "*:\toperation\n?:\toperation\n*.cpp:\toperation\n[a-z]*:\toperation\n"},
        {"same_twice", {"same", "same"}, "same:\toperation\nsame:\toperation\n"},
        {"high_bytes", high, lines(high)},
        {"every_byte", bytes, lines(bytes)},
        {"many", many(), lines(many())},
        {"longest", longest, lines(longest)},
    };
}

class lines_test : public testing::TestWithParam<line_case> {};

TEST_P(lines_test, writes_exactly_one_line_per_argument)
{
    auto const& c = GetParam();
    auto const got = run(argop, c.args);
    EXPECT_EQ(got.out, as_written(c.expected));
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

void PrintTo(failure_case const& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<failure_case> failure_cases()
{
    std::string const full = "argop: write error: No space left on device\n";
    return {
        {"full_disk", {sink::full}, {"a"}, full, 1, 0},
        {"full_disk_many", {sink::full}, many(), full, 1, 0},
        {"full_disk_nothing_to_write", {sink::full}, {}, "", 0, 0},
        {"closed", {sink::closed}, {"a"}, "argop: write error: Bad file descriptor\n", 1, 0},
        {"closed_nothing_to_write", {sink::closed}, {}, "", 0, 0},
#ifndef _WIN32
        // Windows has no SIGPIPE: a write to a pipe without a reader just fails.
        {"broken_pipe_ignored",
         {sink::broken, true},
         {"a"},
         "argop: write error: Broken pipe\n",
         1,
         0},
        {"broken_pipe_default", {sink::broken, false}, {"a"}, "", -1, SIGPIPE},
#endif
    };
}

class failure_test : public testing::TestWithParam<failure_case> {};

TEST_P(failure_test, reports_output_that_could_not_be_written)
{
    auto const& c = GetParam();
    auto const got = run(argop, c.args, c.how);
    EXPECT_EQ(got.err, as_written(c.err));
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.signal, c.signal);
}

INSTANTIATE_TEST_SUITE_P(argop, failure_test, testing::ValuesIn(failure_cases()),
                         [](auto const& test) { return test.param.name; });

// argop_oom refuses every allocation of ARGOP_OOM_LIMIT bytes or more, so
// copying the large third argument runs out of memory after two lines.
constexpr std::size_t oom_limit = ARGOP_OOM_LIMIT;

TEST(out_of_memory, keeps_the_finished_lines_and_says_so)
{
    auto const got = run(argop_oom, {"a", "b", std::string(oom_limit + oom_limit / 4, 'x'), "d"});
    EXPECT_EQ(got.out, as_written("a:\toperation\nb:\toperation\n"));
    EXPECT_EQ(got.err, as_written("argop: memory exhausted\n"));
    EXPECT_EQ(got.signal, 0);
    EXPECT_EQ(got.status, 1);
}

TEST(out_of_memory, allocator_lets_small_runs_through)
{
    std::vector<std::string> const args{"a", std::string(oom_limit - 1024, 'y')};
    auto const got = run(argop_oom, args);
    EXPECT_EQ(got.out, as_written(lines(args)));
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.status, 0);
}

} // namespace
