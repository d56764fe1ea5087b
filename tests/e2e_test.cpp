// End-to-end tests: the built argop, spawned with exact argument vectors.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "check.h"
#include "lines.h"
#include "spawn.h"

namespace {

std::string const argop = ARGOP_EXE;
std::string const argop_oom = ARGOP_OOM_EXE;
std::string const argop_doubling = ARGOP_DOUBLING_EXE;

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
        args.push_back(std::to_string(i));
    }
    return args;
}

// As many arguments as one command line holds: numbers, which an operation
// of numbers answers too.
std::vector<std::string> many()
{
    return numbered(many_count);
}

// What a run owes, whatever the operation: every line, or the lines before
// the argument on which the operation threw and then its message.
void expect_report(outcome const& got, std::vector<std::string> const& args)
{
    auto const report = owed(args);
    EXPECT_TRUE(same_report(got.out, as_written(report.out)));
    EXPECT_EQ(got.err, as_written(report.err));
    EXPECT_EQ(got.signal, 0);
    EXPECT_EQ(got.status, report.status);
}

// An argument that the linked operation answers, for the tests of what
// follows a line: a write that fails, memory that runs out. An operation of
// numbers takes "1", one of words "a".
std::string answered()
{
    for (char const* candidate : {"a", "1", "alpha", "0", ""}) {
        if (owed({candidate}).status == 0) {
            return candidate;
        }
    }
    return "";
}

std::string const one = answered();

// Those tests skip, saying why, where the operation answers none.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): GTEST_SKIP ends the test
#define ARGOP_NEEDS_ANSWERED(args)                                                                 \
    do {                                                                                           \
        if (owed(args).status != 0) {                                                              \
            GTEST_SKIP() << "the linked operation " ARGOP_OPERATION                                \
                            " throws on the arguments of this test, which is about the lines";     \
        }                                                                                          \
    } while (false)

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
    // The report is held twice here, what it owes and what it got: an
    // operation of long results can make that more than a 32-bit process
    // holds.
    std::size_t bytes = 0;
    for (auto const& arg : args) {
        bytes += arg.size() + owed({arg}).out.size();
    }
    if (bytes > SIZE_MAX / 16) {
        GTEST_SKIP() << "the report of " << args.size() << " arguments takes " << bytes
                     << " bytes, more than a sixteenth of this process's address space";
    }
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

std::string const no_full_device = "no device here on which every write fails as on a full disk";

void expect_failure(failure_case const& c, std::vector<std::string> const& args)
{
    if ((c.how.out == sink::full || c.how.err == sink::full) && !have_full_device()) {
        ARGOP_CANNOT_RUN(no_full_device);
    }
    // Under a launcher the closed standard error is the launcher's too, and
    // valgrind, for one, will not start without one.
    if (char const* launcher = std::getenv("ARGOP_LAUNCHER");
        launcher != nullptr && c.how.err == sink::closed) {
        GTEST_SKIP() << "a closed standard error would be the launcher's too: " << launcher;
    }
    ARGOP_NEEDS_ANSWERED(args);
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
    {"full_disk", {sink::full}, {one}, full_message, 1, 0},
    {"full_disk_nothing_to_write", {sink::full}, {}, "", 0, 0},
    {"closed", {sink::closed}, {one}, "argop: write error: Bad file descriptor\n", 1, 0},
    {"closed_nothing_to_write", {sink::closed}, {}, "", 0, 0},
    // On Windows, which has no SIGPIPE, this is every broken pipe.
    {"broken_pipe_ignored", {sink::broken, true}, {one}, pipe_message, 1, 0},
#ifndef _WIN32
    {"broken_pipe_default", {sink::broken, false}, {one}, "", -1, SIGPIPE},
#endif
    // Standard error fails too: nobody can be told, and argop ends all the
    // same, with the status that says it failed.
    {"full_disk_full_stderr", {sink::full, false, sink::full}, {one}, "", 1, 0},
    {"full_disk_closed_stderr", {sink::full, false, sink::closed}, {one}, "", 1, 0},
    {"broken_pipes", {sink::broken, true, sink::broken}, {one}, "", 1, 0},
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
        ARGOP_CANNOT_RUN(no_full_device);
    }
    // Each copy under Wine takes a process of Wine's own, which a machine
    // gives out by the dozen, not by the hundred, and each under a launcher
    // (valgrind takes some 50 MB a copy, qemu its own) takes a share of a
    // machine that may have two cores: a few at a time there, so that the
    // run never waits on the machine's resources. strace counts the one
    // write of a message besides.
#ifdef _WIN32
    int const runs = 8;
#else
    int const runs = std::getenv("ARGOP_LAUNCHER") != nullptr ? 16 : 200;
#endif
    ARGOP_NEEDS_ANSWERED({one});
    auto const got = run_together(argop, {one}, runs, {out, true});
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
// strace makes one system call of a run fail, or return what it is told;
// a dry run finds which call of its kind that is. Why strace cannot do it
// here, or "" when it can.
std::string no_strace()
{
    // strace would run under the launcher too, and trace it, not argop.
    if (char const* launcher = std::getenv("ARGOP_LAUNCHER")) {
        return std::string("strace cannot reach argop through the launcher ") + launcher;
    }
    try {
        auto const dry = run("strace", {"-qq", "-o", "/dev/null", argop});
        return dry.status == 0 ? "" : "strace cannot trace here: " + dry.err;
    } catch (std::exception const& e) {
        return std::string("strace cannot be run here: ") + e.what();
    }
}

// strace's log of the calls that filter names, in a run of argop with args.
std::string traced(std::string const& filter, std::vector<std::string> const& args, launch how = {})
{
    char const* dir = std::getenv("TMPDIR");
    std::string log = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/argop-XXXXXX";
    int const fd = mkstemp(log.data());
    if (fd < 0) {
        throw std::runtime_error("mkstemp: " + log);
    }
    close(fd);
    std::vector<std::string> words{"-qq", "-s", "4096", "-o", log, "-e", filter, argop};
    words.insert(words.end(), args.begin(), args.end());
    run("strace", words, how);
    std::string all;
    int const in = open(log.c_str(), O_RDONLY | O_CLOEXEC);
    std::array<char, 4096> buf{};
    for (ssize_t n = 0; in >= 0 && (n = read(in, buf.data(), buf.size())) > 0;) {
        all.append(buf.data(), static_cast<std::size_t>(n));
    }
    if (in >= 0) {
        close(in);
    }
    unlink(log.c_str());
    return all;
}

// The calls of a log that begin with call, such as "write(2, ", and which
// call of their kind (counting from 1) the first of them is.
struct calls {
    std::vector<std::string> lines;
    int first = 0;
};

calls find_calls(std::string const& log, std::string const& call)
{
    std::string const kind = call.substr(0, call.find('(') + 1);
    calls found;
    std::istringstream in(log);
    int nth = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(kind)) {
            continue;
        }
        ++nth;
        if (line.starts_with(call)) {
            found.lines.push_back(line);
            found.first = found.first == 0 ? nth : found.first;
        }
    }
    return found;
}

// argop with args under strace, the nth call of kind made to do as inject
// says (error=EIO, retval=5, ...), and with from "+" every one after it too.
outcome injected(std::string const& kind, std::string const& inject, int nth,
                 std::vector<std::string> const& args, launch how, std::string const& from = "")
{
    std::vector<std::string> words{"-qq",
                                   "-o",
                                   "/dev/null",
                                   "-e",
                                   "inject=" + kind + ":" + inject +
                                       ":when=" + std::to_string(nth) + from,
                                   argop};
    words.insert(words.end(), args.begin(), args.end());
    return run("strace", words, how);
}

// A start-up whose allocations ran short (brk refused; malloc goes on with
// mmap) leaves ENOMEM in errno: a fault's terminate later is no want of
// memory all the same, and aborts.
TEST(terminate, of_a_fault_aborts_after_a_start_up_short_of_memory)
{
    if (auto const why = no_strace(); !why.empty()) {
        ARGOP_CANNOT_RUN(why);
    }
    auto const got =
        run("strace", {"-qq", "-o", "/dev/null", "-e", "inject=brk:error=ENOMEM:when=2+",
                       argop_doubling, "1", "terminate", "4"});
    EXPECT_EQ(got.out, "1:\t2\n");
    EXPECT_EQ(got.err.find("argop:"), std::string::npos) << got.err;
    EXPECT_EQ(got.signal, SIGABRT);
}

// Some file systems report a lost write only when the file is closed.
TEST(close, a_failed_close_is_a_write_error)
{
    if (auto const why = no_strace(); !why.empty()) {
        ARGOP_CANNOT_RUN(why);
    }
    ARGOP_NEEDS_ANSWERED({one});
    int const nth = find_calls(traced("trace=close", {one}), "close(1)").first;
    ASSERT_GT(nth, 0) << "argop never closed standard output";
    auto const got = injected("close", "error=EIO", nth, {one}, {});
    EXPECT_EQ(got.out, lines({one}));
    EXPECT_EQ(got.err, "argop: write error: Input/output error\n");
    EXPECT_EQ(got.status, 1);
}

// A message leaves in a single write, so that runs which share standard
// error never split each other's: counted here, where the test of many
// runs at once can only hope to catch a split.
TEST(messages, leave_in_a_single_write)
{
    if (auto const why = no_strace(); !why.empty()) {
        ARGOP_CANNOT_RUN(why);
    }
    ARGOP_NEEDS_ANSWERED({one});
    auto const writes = find_calls(traced("trace=write", {one}, {sink::full}), "write(2, ");
    ASSERT_EQ(writes.lines.size(), 1U) << testing::PrintToString(writes.lines);
    EXPECT_EQ(writes.lines[0],
              R"(write(2, "argop: write error: No space left on device\n", 44) = 44)");
}

// A signal that interrupts the message's write, and a write that takes
// only part of it: the rest still goes out. strace's short write takes
// nothing at all, so what arrives then is what the retry sent, the message
// after its first five bytes.
struct inject_case {
    std::string name;
    std::string inject;
    std::string err;
};

void PrintTo(inject_case const& c, std::ostream* os)
{
    *os << c.name;
}

class message_write_test : public testing::TestWithParam<inject_case> {};

TEST_P(message_write_test, sends_the_rest_of_the_message)
{
    if (auto const why = no_strace(); !why.empty()) {
        ARGOP_CANNOT_RUN(why);
    }
    ARGOP_NEEDS_ANSWERED({one});
    int const nth = find_calls(traced("trace=write", {one}, {sink::full}), "write(2, ").first;
    ASSERT_GT(nth, 0) << "argop wrote no message";
    auto const got = injected("write", GetParam().inject, nth, {one}, {sink::full});
    EXPECT_EQ(got.err, GetParam().err);
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.signal, 0);
}

// A write of standard error that takes nothing, every time from the
// message on: argop gives up on the message rather than try for ever.
TEST(messages, a_write_that_takes_nothing_ends_the_run)
{
    if (auto const why = no_strace(); !why.empty()) {
        ARGOP_CANNOT_RUN(why);
    }
    ARGOP_NEEDS_ANSWERED({one});
    int const nth = find_calls(traced("trace=write", {one}, {sink::full}), "write(2, ").first;
    ASSERT_GT(nth, 0) << "argop wrote no message";
    auto const got = injected("write", "retval=0", nth, {one}, {sink::full}, "+");
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.signal, 0);
}

// Any error of the output's write is told by its description, the first
// error number among them.
TEST(messages, name_the_error_of_the_output)
{
    if (auto const why = no_strace(); !why.empty()) {
        ARGOP_CANNOT_RUN(why);
    }
    ARGOP_NEEDS_ANSWERED({one});
    // A line longer than the stream's buffer leaves in a writev, with the
    // buffer before it.
    std::string const log = "\n" + traced("trace=write,writev", {one});
    auto const at = [&](std::string const& call) {
        auto const found = log.find("\n" + call);
        return found == std::string::npos ? log.size() : found;
    };
    std::string const kind = at("writev(1, ") < at("write(1, ") ? "writev" : "write";
    int const nth = find_calls(log, kind + "(1, ").first;
    ASSERT_GT(nth, 0) << "argop wrote nothing";
    auto const got = injected(kind, "error=EPERM", nth, {one}, {});
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, "argop: write error: Operation not permitted\n");
    EXPECT_EQ(got.status, 1);
}

INSTANTIATE_TEST_SUITE_P(messages, message_write_test,
                         testing::Values(inject_case{"interrupted", "error=EINTR", full_message},
                                         inject_case{"cut_short", "retval=5",
                                                     full_message.substr(5)}),
                         [](auto const& test) { return test.param.name; });
#endif

// run(), with NAME=VALUE in the child's environment.
outcome run_with(char const* name, char const* value, std::string const& program,
                 std::vector<std::string> const& args)
{
#ifdef _WIN32
    auto const set = [&](char const* v) { SetEnvironmentVariableA(name, v); };
#else
    auto const set = [&](char const* v) { v != nullptr ? setenv(name, v, 1) : unsetenv(name); };
#endif
    set(value);
    try {
        outcome got = run(program, args);
        set(nullptr);
        return got;
    } catch (...) {
        set(nullptr);
        throw;
    }
}

// argop_oom refuses every allocation of ARGOP_OOM_LIMIT bytes or more, as
// a real allocator does when memory has run out (errno ENOMEM), so the
// driver's own copy of the large third argument fails after two lines,
// whatever the operation. On Windows the arguments are copied once before
// the loop, as they are converted to UTF-8: that copy is let through here,
// and the next test makes it the one that fails.
constexpr std::size_t oom_limit = ARGOP_OOM_LIMIT;

std::vector<std::string> const oom_args{one, one, std::string(oom_limit + oom_limit / 4, 'x'), one};

// The allocator fails the operation's own allocations too where they reach
// its limit: a string that grows to hold a result may take twice its size.
// The tests of the driver's allocations skip, saying so, for an operation
// whose results for their arguments come that near.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): GTEST_SKIP ends the test
#define ARGOP_NEEDS_SMALL_RESULTS(args)                                                            \
    do {                                                                                           \
        for (auto const& arg : std::vector<std::string>(args)) {                                   \
            if (2 * (arg.size() + owed({arg}).out.size()) >= oom_limit) {                          \
                GTEST_SKIP() << "the linked operation's result for an argument of " << arg.size()  \
                             << " bytes comes near the test allocator's limit of " << oom_limit;   \
            }                                                                                      \
        }                                                                                          \
    } while (false)

TEST(out_of_memory, keeps_the_finished_lines_and_says_so)
{
#ifdef _WIN32
    char const* const copies_before_the_loop = "1";
#else
    char const* const copies_before_the_loop = "0";
#endif
    ARGOP_NEEDS_ANSWERED({one});
    ARGOP_NEEDS_SMALL_RESULTS({one});
    auto const got = run_with("ARGOP_OOM_AFTER", copies_before_the_loop, argop_oom, oom_args);
    EXPECT_EQ(got.out, as_written(lines({one, one})));
    EXPECT_EQ(got.err, as_written("argop: memory exhausted\n"));
    EXPECT_EQ(got.signal, 0);
    EXPECT_EQ(got.status, 1);
}

#ifdef _WIN32
TEST(out_of_memory, while_the_arguments_are_converted_nothing_is_written)
{
    auto const got = run(argop_oom, oom_args);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, as_written("argop: memory exhausted\n"));
    EXPECT_EQ(got.status, 1);
}
#endif

// Memory that runs out at any one allocation of a run, from the first,
// which start-up makes before the first line, ends it with status 1 and the
// message, after the lines that were finished, unless what asked for it
// does without (a sanitizer's runtime may); it never aborts.
TEST(out_of_memory, at_any_allocation_ends_the_run_with_the_message)
{
    std::vector<std::string> const args{"a", "bc"};
    ARGOP_NEEDS_SMALL_RESULTS(args);
    auto const report = owed(args);
    auto const counted = run_with("ARGOP_OOM_NTH", "count", argop_oom, args);
    // The count is the last line of standard error, after any message.
    std::string const err =
        counted.err.substr(0, counted.err.rfind('\n', counted.err.size() - 2) + 1);
    std::string const tally = counted.err.substr(err.size());
    ASSERT_EQ(counted.status, report.status);
    ASSERT_EQ(counted.out, as_written(report.out));
    ASSERT_EQ(err, as_written(report.err));
    long const allocations = std::strtol(tally.c_str(), nullptr, 10);
    if (allocations == 0 && ARGOP_MAY_SKIP) {
        GTEST_SKIP() << "the allocator counted no allocation: a sanitizer's runtime makes them";
    }
    ASSERT_GT(allocations, 0) << counted.err;
    int ended = 0;
    for (long n = 1; n <= allocations; ++n) {
        auto const got = run_with("ARGOP_OOM_NTH", std::to_string(n).c_str(), argop_oom, args);
        EXPECT_EQ(got.signal, 0) << "allocation " << n;
        if (got.status == report.status && got.err == as_written(report.err)) {
            EXPECT_EQ(got.out, as_written(report.out)) << "allocation " << n;
            continue;
        }
        ++ended;
        EXPECT_EQ(got.status, 1) << "allocation " << n;
        EXPECT_EQ(got.err, as_written("argop: memory exhausted\n")) << "allocation " << n;
        EXPECT_EQ(as_written(report.out).substr(0, got.out.size()), got.out) << "allocation " << n;
    }
    EXPECT_GT(ended, 0) << "no allocation of " << allocations << " ended the run";
}

// Small arguments, which an operation of small results turns into results
// well below the limit, go through: the failures above are the large
// argument's.
TEST(out_of_memory, allocator_lets_small_runs_through)
{
    std::vector<std::string> const args{"a", "", std::string(oom_limit / 64, 'y')};
    ARGOP_NEEDS_SMALL_RESULTS(args);
    expect_report(run(argop_oom, args), args);
}

// argop_doubling is argop with an operation of the tests' own, which
// doubles a number: std::stol throws std::invalid_argument, whose what() is
// "stol", for an argument that is no number, and the argument "none" makes
// it throw an int, which is no std::exception. The lines before the
// failing argument are kept, none of its own is begun, and the message says
// what went wrong.
struct throw_case {
    std::string name;
    std::vector<std::string> args;
    std::string out;
    std::string err;
    launch how;
};

void PrintTo(throw_case const& c, std::ostream* os)
{
    *os << c.name;
}

// The numbers 0 to count - 1 and their report, then an argument that fails.
throw_case counted_then_failing(int count)
{
    throw_case c{"many_then_no_number", {}, "", "argop: stol\n", {}};
    for (int i = 0; i < count; ++i) {
        c.args.push_back(std::to_string(i));
        c.out += std::to_string(i) + ":\t" + std::to_string(2 * i) + "\n";
    }
    c.args.emplace_back("x");
    c.args.emplace_back("1");
    return c;
}

class throw_test : public testing::TestWithParam<throw_case> {};

TEST_P(throw_test, reports_the_operations_exception_and_keeps_the_finished_lines)
{
    auto const& c = GetParam();
    if (c.how.out == sink::full && !have_full_device()) {
        ARGOP_CANNOT_RUN(no_full_device);
    }
    auto const got = run(argop_doubling, c.args, c.how);
    EXPECT_TRUE(same_report(got.out, as_written(c.out)));
    EXPECT_EQ(got.err, as_written(c.err));
    EXPECT_EQ(got.signal, 0);
    EXPECT_EQ(got.status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    argop, throw_test,
    testing::Values(
        throw_case{"std_exception", {"1", "2", "x", "4"}, "1:\t2\n2:\t4\n", "argop: stol\n", {}},
        throw_case{"first_argument", {"x", "4"}, "", "argop: stol\n", {}},
        throw_case{"not_a_std_exception",
                   {"1", "none", "4"},
                   "1:\t2\n",
                   "argop: the operation failed\n",
                   {}},
        counted_then_failing(many_count),
        // A what() longer than the message's buffer is cut to fit it, its
        // line end kept.
        throw_case{"long_what",
                   {"1", "say:" + std::string(300, 'w')},
                   "1:\t2\n",
                   "argop: " + std::string(248, 'w') + "\n",
                   {}},
        // The runtime's terminate where it could not allocate an exception.
        throw_case{"terminate_where_memory_ran_out",
                   {"1", "exhausted", "4"},
                   "1:\t2\n",
                   "argop: memory exhausted\n",
                   {}},
        // Both failures are told, each in a message of its own.
        throw_case{
            "and_a_full_disk", {"1", "x"}, "", "argop: stol\n" + full_message, {sink::full}}),
    [](auto const& test) { return test.param.name; });

// A terminate that no want of memory caused, as an operation's fault
// makes it (std::terminate(), a throw; with nothing to rethrow, an
// exception out of a noexcept function after ENOMEM was left in errno): the
// finished lines, then the runtime's own report and an abort, never
// argop's message that memory ran out.
TEST(terminate, of_a_fault_keeps_the_finished_lines_and_aborts)
{
    for (char const* fault : {"terminate", "rethrow", "escapes"}) {
        auto const got = run(argop_doubling, {"1", fault, "4"});
        EXPECT_EQ(got.out, as_written("1:\t2\n")) << fault;
        EXPECT_EQ(got.err.find("argop:"), std::string::npos) << fault << ": " << got.err;
#ifdef _WIN32
        // The C runtime's abort() ends a process with status 3.
        EXPECT_EQ(got.status, 3) << fault;
#else
        EXPECT_EQ(got.signal, SIGABRT) << fault;
#endif
    }
}

#ifdef _WIN32
// What Explorer's Properties show, read back as Windows reads it, with the
// wide functions that go with GetFileVersionInfoW. The values that argop
// writes there are ASCII.
std::string version_string(std::vector<char> const& info, wchar_t const* name)
{
    void* value = nullptr;
    UINT size = 0;
    std::wstring const key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (VerQueryValueW(info.data(), key.c_str(), &value, &size) == 0 || size == 0) {
        return "";
    }
    std::string ascii;
    for (wchar_t const* c = static_cast<wchar_t const*>(value); *c != L'\0'; ++c) {
        ascii += *c < 0x80 ? static_cast<char>(*c) : '?';
    }
    return ascii;
}

TEST(windows, the_exe_carries_the_project_version)
{
    std::string const path = locate(argop);
    std::wstring const wide = locate_wide(argop);
    DWORD ignored = 0;
    DWORD const size = GetFileVersionInfoSizeW(wide.c_str(), &ignored);
    ASSERT_GT(size, 0U) << "no version resource in " << path;
    std::vector<char> info(size);
    ASSERT_NE(GetFileVersionInfoW(wide.c_str(), 0, size, info.data()), 0);

    void* fixed = nullptr;
    UINT fixed_size = 0;
    ASSERT_NE(VerQueryValueW(info.data(), L"\\", &fixed, &fixed_size), 0);
    auto const* ffi = static_cast<VS_FIXEDFILEINFO const*>(fixed);
    // The fixed fields hold numbers: project()'s version, a snapshot's too;
    // the strings hold the version that the release files carry.
    std::string const numbers = std::to_string(HIWORD(ffi->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(ffi->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(ffi->dwFileVersionLS));
    EXPECT_EQ(numbers, ARGOP_NUMERIC_VERSION);
    EXPECT_EQ(ffi->dwProductVersionMS, ffi->dwFileVersionMS);
    EXPECT_EQ(ffi->dwProductVersionLS, ffi->dwFileVersionLS);
    EXPECT_EQ(ffi->dwFileType, static_cast<DWORD>(VFT_APP));

    EXPECT_EQ(version_string(info, L"FileVersion"), ARGOP_VERSION);
    EXPECT_EQ(version_string(info, L"ProductVersion"), ARGOP_VERSION);
    EXPECT_EQ(version_string(info, L"ProductName"), "argop");
    EXPECT_EQ(version_string(info, L"OriginalFilename"), "argop.exe");
    EXPECT_NE(version_string(info, L"FileDescription"), "");
    EXPECT_NE(version_string(info, L"LegalCopyright").find("argop developers"), std::string::npos);
}

// The manifest that Windows reads from program, or "" when it has none.
std::string manifest_of(std::string const& program)
{
    HMODULE exe = LoadLibraryExW(locate_wide(program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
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

// Whether a manifest holds an element of that local name, with any
// namespace prefix and attributes, whose text is text: what the manifest
// means, not how it is written, since MSVC's mt.exe rewrites the manifest
// that it merges.
bool has_element(std::string const& manifest, std::string const& name, std::string const& text)
{
    std::regex const element("<([A-Za-z0-9_]+:)?" + name + "( [^>]*)?>\\s*" + text +
                             "\\s*</([A-Za-z0-9_]+:)?" + name + ">");
    return std::regex_search(manifest, element);
}

// Whether an element of that local name has the attribute with that value,
// in either kind of quotes.
bool has_attribute(std::string const& manifest, std::string const& name,
                   std::string const& attribute, std::string const& value)
{
    std::regex const element("<([A-Za-z0-9_]+:)?" + name + " [^>]*" + attribute + "\\s*=\\s*[\"']" +
                             value + "[\"']");
    return std::regex_search(manifest, element);
}

TEST(windows, the_exe_carries_its_manifest)
{
    std::string const manifest = manifest_of(argop);
    ASSERT_NE(manifest, "") << "no manifest resource in " << locate(argop);
    EXPECT_TRUE(has_attribute(manifest, "requestedExecutionLevel", "level", "asInvoker"))
        << manifest;
    // Windows 10 and 11, and Vista, the first and last that it names.
    EXPECT_TRUE(
        has_attribute(manifest, "supportedOS", "Id", "\\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\\}"));
    EXPECT_TRUE(
        has_attribute(manifest, "supportedOS", "Id", "\\{e2011457-1546-43c5-a5fe-008deee3d3f0\\}"));
    // The ANSI code page is UTF-8 where Windows honours the setting.
    EXPECT_TRUE(has_element(manifest, "activeCodePage", "UTF-8")) << manifest;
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
    EXPECT_TRUE(has_attribute(manifest, "requestedExecutionLevel", "level", "asInvoker"))
        << manifest;
}
#endif

} // namespace
