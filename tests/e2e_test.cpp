// End-to-end tests: the built argop, spawned with exact argument vectors.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "check.h"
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

// Arguments travel as UTF-16 and reach the loop as UTF-8: a string of bytes
// is sent as the characters U+0000 to U+00FF that its bytes name.
std::string sendable(std::string const& bytes)
{
    std::string utf8;
    for (char const c : bytes) {
        auto const u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (u >> 6));
            utf8 += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return utf8;
}

// One command line holds all the arguments, at most 32,767 characters.
constexpr int many_count = 3000;
#else
std::string as_written(std::string const& s)
{
    return s;
}

std::string sendable(std::string const& bytes)
{
    return bytes;
}

constexpr int many_count = 100000;
#endif

std::vector<std::string> numbered(int count)
{
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        args.push_back("arg" + std::to_string(i));
    }
    return args;
}

// As many arguments as one command line holds.
std::vector<std::string> many()
{
    return numbered(many_count);
}

// What a run that wrote every line owes, whatever the operation.
void expect_report(outcome const& got, std::vector<std::string> const& args)
{
    EXPECT_TRUE(same_report(got.out, as_written(lines(args))));
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.signal, 0);
    EXPECT_EQ(got.status, 0);
}

struct line_case {
    std::string name;
    std::vector<std::string> args;
};

// gtest prints a parameter that fails; the name says which case it was.
void PrintTo(line_case const& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<line_case> const line_cases{
    {"none", {}},
    {"two", {"alpha", "beta"}},
    {"empty", {""}},
    {"empties", {"", ""}},
    {"spaces", {" a  b "}},
    {"colon_tab_newline", {"a:b", "c\td", "e\nf"}},
    {"quotes_backslashes", {"\"", "a\\", "\\\"b\\\\", "c\\d"}},
    {"dashes", {"-x", "--help", "--", "-", "--version"}},
    {"wildcards", {"*", "?", "*.cpp", "[a-z]*"}},
    {"same_twice", {"same", "same"}},
    // UTF-8: two-byte, three-byte, a fullwidth quotation mark (U+FF02)
    // inside an argument with a space, and a character outside the BMP.
    {"utf8",
     {"caf\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac",
      "a\xef\xbc\x82"
      "b c",
      "\xf0\x9f\x98\x80"}},
    {"high_bytes", {sendable("\x80\xff"), sendable("\xe9t\xe9")}},
    {"every_byte", {sendable(byte_range(1, 255))}},
};

// Every case goes once through a pipe read to its end and once into a file.
class lines_test : public testing::TestWithParam<std::tuple<line_case, sink>> {};

TEST_P(lines_test, writes_exactly_one_line_per_argument)
{
    auto const& [c, out] = GetParam();
    expect_report(run(argop, c.args, {out}), c.args);
}

INSTANTIATE_TEST_SUITE_P(argop, lines_test,
                         testing::Combine(testing::ValuesIn(line_cases),
                                          testing::Values(sink::pipe, sink::file)),
                         [](auto const& test) {
                             return std::get<0>(test.param).name + "_" +
                                    name(std::get<1>(test.param));
                         });

// The large vectors, made only when their test runs.
class large_test : public testing::TestWithParam<sink> {};

TEST_P(large_test, many_arguments)
{
    auto const args = many();
    expect_report(run(argop, args, {GetParam()}), args);
}

TEST_P(large_test, the_longest_argument)
{
    std::vector<std::string> const args{std::string(longest_argument(argop), 'x')};
    expect_report(run(argop, args, {GetParam()}), args);
}

INSTANTIATE_TEST_SUITE_P(argop, large_test, testing::Values(sink::pipe, sink::file),
                         [](auto const& test) { return name(test.param); });

// The bytes that the README shows for `argop alpha beta`, spelt out rather
// than made by lines().
TEST(default_operation, writes_the_documented_bytes)
{
    if (!default_operation()) {
        GTEST_SKIP() << not_the_default_operation();
    }
    auto const got = run(argop, {"alpha", "beta"});
    EXPECT_EQ(got.out, as_written("alpha:\toperation\nbeta:\toperation\n"));
    EXPECT_EQ(got.status, 0);
}

// What argop says when every write fails on a full disk, or on a pipe whose
// reader has gone.
std::string const full_message = "argop: write error: No space left on device\n";
std::string const pipe_message = "argop: write error: Broken pipe\n";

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

char const* const no_full_device = "no device here on which every write fails as on a full disk";

void expect_failure(failure_case const& c, std::vector<std::string> const& args)
{
    if (c.how.out == sink::full && !have_full_device()) {
        GTEST_SKIP() << no_full_device;
    }
    auto const got = run(argop, args, c.how);
    EXPECT_EQ(got.err, as_written(c.err));
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.signal, c.signal);
}

class failure_test : public testing::TestWithParam<failure_case> {};

TEST_P(failure_test, reports_output_that_could_not_be_written)
{
    expect_failure(GetParam(), GetParam().args);
}

std::vector<failure_case> const failure_cases{
    {"full_disk", {sink::full}, {"a"}, full_message, 1, 0},
    {"full_disk_nothing_to_write", {sink::full}, {}, "", 0, 0},
    {"closed", {sink::closed}, {"a"}, "argop: write error: Bad file descriptor\n", 1, 0},
    {"closed_nothing_to_write", {sink::closed}, {}, "", 0, 0},
    // On Windows, which has no SIGPIPE, this is every broken pipe.
    {"broken_pipe_ignored", {sink::broken, true}, {"a"}, pipe_message, 1, 0},
#ifndef _WIN32
    {"broken_pipe_default", {sink::broken, false}, {"a"}, "", -1, SIGPIPE},
#endif
};

INSTANTIATE_TEST_SUITE_P(argop, failure_test, testing::ValuesIn(failure_cases),
                         [](auto const& test) { return test.param.name; });

// A failure at the first of many lines is reported as one at a single line.
class large_failure_test : public testing::TestWithParam<failure_case> {};

TEST_P(large_failure_test, reports_output_that_could_not_be_written)
{
    expect_failure(GetParam(), many());
}

INSTANTIATE_TEST_SUITE_P(
    argop, large_failure_test,
    testing::Values(failure_case{"full_disk_many", {sink::full}, {}, full_message, 1, 0},
                    failure_case{
                        "broken_pipe_ignored_many", {sink::broken, true}, {}, pipe_message, 1, 0}),
    [](auto const& test) { return test.param.name; });

// Runs that share one standard error, as under xargs -P or make -j, each
// leave their message as one whole line: every run fails on a full disk,
// where there is a device for one, or on a pipe whose reader has gone.
class messages_test : public testing::TestWithParam<sink> {};

TEST_P(messages_test, stay_whole_when_runs_share_standard_error)
{
    sink const out = GetParam();
    if (out == sink::full && !have_full_device()) {
        GTEST_SKIP() << no_full_device;
    }
    constexpr int runs = 200;
    auto const got = run_together(argop, {"a"}, runs, {out, true});
    std::string const& message = out == sink::full ? full_message : pipe_message;
    std::string expected;
    for (int i = 0; i < runs; ++i) {
        expected += message;
    }
    EXPECT_EQ(got.err, as_written(expected));
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.signal, 0);
}

INSTANTIATE_TEST_SUITE_P(argop, messages_test, testing::Values(sink::full, sink::broken),
                         [](auto const& test) { return name(test.param); });

#ifndef _WIN32
// Some file systems report a lost write only when the file is closed.
// strace makes the close of standard output fail, and only that close: a
// dry run finds which close call it is.
TEST(close, a_failed_close_is_a_write_error)
{
    // strace would run under the launcher too, and trace it, not argop.
    if (char const* launcher = std::getenv("ARGOP_LAUNCHER")) {
        GTEST_SKIP() << "strace cannot reach argop through the launcher " << launcher;
    }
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
    EXPECT_EQ(got.out, lines({"a"}));
    EXPECT_EQ(got.err, "argop: write error: Input/output error\n");
    EXPECT_EQ(got.status, 1);
}
#endif

// argop_oom refuses every allocation of ARGOP_OOM_LIMIT bytes or more, so
// copying the large third argument runs out of memory: in the loop, after
// two lines, or on Windows while the arguments are converted to UTF-8,
// before the loop has written anything.
constexpr std::size_t oom_limit = ARGOP_OOM_LIMIT;

TEST(out_of_memory, keeps_the_finished_lines_and_says_so)
{
    auto const got = run(argop_oom, {"a", "b", std::string(oom_limit + oom_limit / 4, 'x'), "d"});
#ifdef _WIN32
    EXPECT_EQ(got.out, "");
#else
    EXPECT_EQ(got.out, lines({"a", "b"}));
#endif
    EXPECT_EQ(got.err, as_written("argop: memory exhausted\n"));
    EXPECT_EQ(got.signal, 0);
    EXPECT_EQ(got.status, 1);
}

TEST(out_of_memory, allocator_lets_small_runs_through)
{
    std::vector<std::string> const args{"a", std::string(oom_limit - 1024, 'y')};
    expect_report(run(argop_oom, args), args);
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

// The manifest that Windows reads from program, or "" when it has none.
std::string manifest_of(std::string const& program)
{
    std::string const path = locate(program);
    HMODULE exe = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (exe == nullptr) {
        return "";
    }
    std::string manifest;
    if (HRSRC found = FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
        manifest.assign(static_cast<char const*>(LockResource(LoadResource(exe, found))),
                        SizeofResource(exe, found));
    }
    FreeLibrary(exe);
    return manifest;
}

TEST(windows, the_exe_carries_its_manifest)
{
    std::string const manifest = manifest_of(argop);
    ASSERT_NE(manifest, "") << "no manifest resource in " << locate(argop);
    EXPECT_NE(manifest.find(R"(level="asInvoker")"), std::string::npos);
    // Windows 10 and 11, and Vista, the first and last that it names.
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
    EXPECT_NE(manifest.find("{e2011457-1546-43c5-a5fe-008deee3d3f0}"), std::string::npos);
    // Arguments arrive as UTF-8 where Windows honours the setting.
    EXPECT_NE(
        manifest.find(
            R"(<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>)"),
        std::string::npos);
}

// Command lines as a shell or another program writes them, split by the C
// runtime. These rows are the ones where Microsoft's documented rules
// ("Parsing C++ command-line arguments", which the UCRT of an MSVC build
// follows) and the older rules that msvcrt.dll keeps agree; the README
// shows where they part.
struct command_line_case {
    std::string name;
    std::string tail; // after the program's quoted name and a space
    std::vector<std::string> args;
};

void PrintTo(command_line_case const& c, std::ostream* os)
{
    *os << c.name;
}

class command_line_test : public testing::TestWithParam<command_line_case> {};

TEST_P(command_line_test, splits_as_documented)
{
    auto const& c = GetParam();
    SCOPED_TRACE("command line tail: " + c.tail);
    expect_report(run_command_line(argop, c.tail), c.args);
}

INSTANTIATE_TEST_SUITE_P(
    windows, command_line_test,
    testing::Values(
        command_line_case{"quoted_spaces", R"("a b c" d e)", {"a b c", "d", "e"}},
        command_line_case{
            "quotes_inside_an_argument", R"(a\\b d"e f"g h)", {R"(a\\b)", "de fg", "h"}},
        command_line_case{"odd_backslashes_before_a_quote", R"(a\\\"b c d)", {R"(a\"b)", "c", "d"}},
        command_line_case{
            "even_backslashes_before_a_quote", R"(a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}},
        command_line_case{"backslash_before_the_closing_quote", R"("a\\" b)", {R"(a\)", "b"}},
        command_line_case{"unterminated_quote", R"("a b)", {"a b"}},
        command_line_case{"tabs_separate", "a\tb", {"a", "b"}},
        command_line_case{"empty_quotes", R"(a "" b)", {"a", "", "b"}}),
    [](auto const& test) { return test.param.name; });

bool under_wine()
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// "" inside quotes: a literal quote, and the quotes go on under the
// documented rules; msvcrt.dll's older rules end them there and give ab",
// c and d. Wine's msvcrt follows the documented rules, so this checks
// Wine's splitter, not Windows'.
TEST(wine, splits_a_doubled_quote_inside_quotes_by_the_documented_rules)
{
    if (!under_wine()) {
        GTEST_SKIP() << "this checks Wine's msvcrt, and this is not Wine";
    }
    std::vector<std::string> const args{R"(ab" c d)"};
    expect_report(run_command_line(argop, std::string(R"(a"b"" c d)")), args);
}

// UTF-8 cannot hold an unpaired surrogate: argop gets U+FFFD in its place,
// a high one alone, a low one alone, and one at the end.
TEST(windows, an_unpaired_surrogate_becomes_the_replacement_character)
{
    std::string const fffd = "\xef\xbf\xbd";
    std::vector<std::string> const args{"a" + fffd + "b", fffd + "c", "d" + fffd};
    expect_report(run_command_line(argop, std::wstring(L"a\xD800"
                                                       L"b \xDC00"
                                                       L"c d\xDBFF")),
                  args);
}

// argop as Windows before 10 1903 runs it: its own objects, with a manifest
// that has no activeCodePage, which those versions ignore. Its narrow argv
// would hold the ANSI code page's bytes; converted from the wide one, the
// arguments come through whole all the same.
std::string const argop_ansi = ARGOP_ANSI_EXE;

class ansi_test : public testing::TestWithParam<line_case> {};

TEST_P(ansi_test, takes_every_character_without_the_utf8_code_page)
{
    auto const& c = GetParam();
    expect_report(run(argop_ansi, c.args), c.args);
}

// The cases of the lines table whose characters the ANSI code page lacks.
std::vector<line_case> beyond_ansi()
{
    std::vector<line_case> cases;
    for (auto const& c : line_cases) {
        if (c.name == "utf8" || c.name == "high_bytes" || c.name == "every_byte") {
            cases.push_back(c);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(windows, ansi_test, testing::ValuesIn(beyond_ansi()),
                         [](auto const& test) { return test.param.name; });

TEST(windows, the_ansi_copy_has_no_utf8_code_page)
{
    std::string const manifest = manifest_of(argop_ansi);
    ASSERT_NE(manifest, "") << "no manifest resource in " << locate(argop_ansi);
    EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos);
    EXPECT_NE(manifest.find(R"(level="asInvoker")"), std::string::npos);
}
#endif

} // namespace
