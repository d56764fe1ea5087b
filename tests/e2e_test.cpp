// End-to-end tests: the built argop, spawned with exact argument vectors.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <tuple>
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

// Every case goes once through a pipe read to its end and once into a file.
class lines_test : public testing::TestWithParam<std::tuple<line_case, sink>> {};

TEST_P(lines_test, writes_exactly_one_line_per_argument)
{
    auto const& [c, out] = GetParam();
    auto const got = run(argop, c.args, {out});
    EXPECT_EQ(got.out, as_written(c.expected));
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.signal, 0);
    EXPECT_EQ(got.status, 0);
}

INSTANTIATE_TEST_SUITE_P(argop, lines_test,
                         testing::Combine(testing::ValuesIn(line_cases()),
                                          testing::Values(sink::pipe, sink::file)),
                         [](auto const& test) {
                             return std::get<0>(test.param).name +
                                    (std::get<1>(test.param) == sink::pipe ? "_pipe" : "_file");
                         });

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
    std::string const pipe = "argop: write error: Broken pipe\n";
    return {
        {"full_disk", {sink::full}, {"a"}, full, 1, 0},
        {"full_disk_many", {sink::full}, many(), full, 1, 0},
        {"full_disk_nothing_to_write", {sink::full}, {}, "", 0, 0},
        {"closed", {sink::closed}, {"a"}, "argop: write error: Bad file descriptor\n", 1, 0},
        {"closed_nothing_to_write", {sink::closed}, {}, "", 0, 0},
        // On Windows, which has no SIGPIPE, this is every broken pipe.
        {"broken_pipe_ignored", {sink::broken, true}, {"a"}, pipe, 1, 0},
        {"broken_pipe_ignored_many", {sink::broken, true}, many(), pipe, 1, 0},
#ifndef _WIN32
        {"broken_pipe_default", {sink::broken, false}, {"a"}, "", -1, SIGPIPE},
#endif
    };
}

class failure_test : public testing::TestWithParam<failure_case> {};

char const* const no_full_device = "no device here on which every write fails as on a full disk";

TEST_P(failure_test, reports_output_that_could_not_be_written)
{
    auto const& c = GetParam();
    if (c.how.out == sink::full && !have_full_device()) {
        GTEST_SKIP() << no_full_device;
    }
    auto const got = run(argop, c.args, c.how);
    EXPECT_EQ(got.err, as_written(c.err));
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.signal, c.signal);
}

INSTANTIATE_TEST_SUITE_P(argop, failure_test, testing::ValuesIn(failure_cases()),
                         [](auto const& test) { return test.param.name; });

// Runs that share one standard error, as under xargs -P or make -j, each
// leave their message as one whole line.
TEST(messages, stay_whole_when_runs_share_standard_error)
{
    if (!have_full_device()) {
        GTEST_SKIP() << no_full_device;
    }
    constexpr int runs = 200;
    auto const got = run_together(argop, {"a"}, runs, {sink::full});
    std::string expected;
    for (int i = 0; i < runs; ++i) {
        expected += "argop: write error: No space left on device\n";
    }
    EXPECT_EQ(got.err, as_written(expected));
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.signal, 0);
}

#ifndef _WIN32
// Some file systems report a lost write only when the file is closed.
// strace makes the close of standard output fail, and only that close: a
// dry run finds which close call it is.
TEST(close, a_failed_close_is_a_write_error)
{
    outcome trace;
    try {
        trace = run("strace", {"-qq", "-e", "trace=close", argop, "a"});
    } catch (std::exception const& e) {
        GTEST_SKIP() << "strace cannot be run here: " << e.what();
    }
    if (trace.status != 0) {
        GTEST_SKIP() << "strace cannot trace here: " << trace.err;
    }
    std::istringstream calls(trace.err);
    int nth = 0;
    bool found = false;
    for (std::string call; !found && std::getline(calls, call);) {
        if (call.starts_with("close(")) {
            ++nth;
            found = call.starts_with("close(1)");
        }
    }
    ASSERT_TRUE(found) << trace.err;

    auto const got =
        run("strace", {"-qq", "-o", "/dev/null", "-e",
                       "inject=close:error=EIO:when=" + std::to_string(nth), argop, "a"});
    EXPECT_EQ(got.out, "a:\toperation\n");
    EXPECT_EQ(got.err, "argop: write error: Input/output error\n");
    EXPECT_EQ(got.status, 1);
}
#endif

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

#ifdef _WIN32
// What Explorer's Properties show, read back as Windows reads it.
std::string version_string(std::vector<char> const& info, char const* name)
{
    void* value = nullptr;
    UINT size = 0;
    std::string const key = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (VerQueryValueA(info.data(), key.c_str(), &value, &size) == 0 || size == 0) {
        return "";
    }
    return static_cast<char const*>(value);
}

TEST(windows, the_exe_carries_the_project_version)
{
    std::string const path = locate(argop);
    DWORD ignored = 0;
    DWORD const size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    ASSERT_GT(size, 0U) << "no version resource in " << path;
    std::vector<char> info(size);
    ASSERT_NE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()), 0);

    void* fixed = nullptr;
    UINT fixed_size = 0;
    ASSERT_NE(VerQueryValueA(info.data(), "\\", &fixed, &fixed_size), 0);
    auto const* ffi = static_cast<VS_FIXEDFILEINFO const*>(fixed);
    std::string const numbers = std::to_string(HIWORD(ffi->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(ffi->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(ffi->dwFileVersionLS));
    EXPECT_EQ(numbers, ARGOP_VERSION);
    EXPECT_EQ(ffi->dwProductVersionMS, ffi->dwFileVersionMS);
    EXPECT_EQ(ffi->dwProductVersionLS, ffi->dwFileVersionLS);
    EXPECT_EQ(ffi->dwFileType, static_cast<DWORD>(VFT_APP));

    EXPECT_EQ(version_string(info, "FileVersion"), ARGOP_VERSION);
    EXPECT_EQ(version_string(info, "ProductVersion"), ARGOP_VERSION);
    EXPECT_EQ(version_string(info, "ProductName"), "argop");
    EXPECT_EQ(version_string(info, "OriginalFilename"), "argop.exe");
    EXPECT_NE(version_string(info, "FileDescription"), "");
    EXPECT_NE(version_string(info, "LegalCopyright").find("argop developers"), std::string::npos);
}

TEST(windows, the_exe_carries_its_manifest)
{
    std::string const path = locate(argop);
    HMODULE exe = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    HRSRC found = FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(found, nullptr) << "no manifest resource";
    auto const* text = static_cast<char const*>(LockResource(LoadResource(exe, found)));
    std::string const manifest(text, SizeofResource(exe, found));
    FreeLibrary(exe);
    EXPECT_NE(manifest.find(R"(level="asInvoker")"), std::string::npos);
    // Windows 10 and 11, and Vista, the first and last that it names.
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
    EXPECT_NE(manifest.find("{e2011457-1546-43c5-a5fe-008deee3d3f0}"), std::string::npos);
    // The code page in which arguments arrive stays the system's.
    EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos);
}
#endif

} // namespace
