// Helpers of the GoogleTest suites: reports compared in bounded memory, and which operation is
// linked in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

// The tests of the word "operation" are about argop's own operation;
// ARGOP_DEFAULT_OPERATION and ARGOP_OPERATION come from the build.
inline bool default_operation()
{
    return ARGOP_DEFAULT_OPERATION != 0;
}

inline std::string not_the_default_operation()
{
    return std::string("these expectations are the default operation's, and argop links ") +
           ARGOP_OPERATION;
}

// A test that needs what this machine lacks (a device, a tool) fails, so
// that a native suite never passes without it; it skips only under an
// emulator or a launcher, which cannot give it what it needs, or where the
// builder said so with ARGOP_TESTS_MAY_SKIP.
inline bool may_skip()
{
    return ARGOP_MAY_SKIP != 0 || std::getenv("ARGOP_LAUNCHER") != nullptr;
}

inline std::string may_not_skip(std::string const& why)
{
    return why + "; this test can run on this machine and does not skip here "
                 "(configure with -DARGOP_TESTS_MAY_SKIP=ON to let it)";
}

// GTEST_SKIP and FAIL end the test that they stand in, which no function can.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage)
#define ARGOP_CANNOT_RUN(why)                                                                      \
    do {                                                                                           \
        if (!may_skip()) {                                                                         \
            FAIL() << may_not_skip(why);                                                           \
        }                                                                                          \
        GTEST_SKIP() << (why);                                                                     \
    } while (false)

// A line of a report as a failure message shows it: control bytes and bytes
// above 0x7E escaped, and cut short.
inline std::string shown(std::string const& line)
{
    constexpr std::size_t most = 120;
    std::string out = "\"";
    for (std::size_t i = 0; i < line.size() && i < most; ++i) {
        auto const c = static_cast<unsigned char>(line[i]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += line[i];
        } else if (c < 0x20 || c > 0x7E) {
            std::array<char, 5> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02X", c);
            out += hex.data();
        } else {
            out += line[i];
        }
    }
    out += line.size() > most ? "\"..." : "\"";
    return out;
}

// Compares two reports. gtest's own diff of two strings of 100,000 lines
// takes gigabytes; this says how many lines each holds and shows the first
// line that differs, whatever their size.
inline testing::AssertionResult same_report(std::string const& got, std::string const& expected)
{
    if (got == expected) {
        return testing::AssertionSuccess();
    }
    auto const count = [](std::string const& s) { return std::count(s.begin(), s.end(), '\n'); };
    auto const at = static_cast<std::size_t>(
        std::mismatch(got.begin(),
                      got.begin() +
                          static_cast<std::ptrdiff_t>(std::min(got.size(), expected.size())),
                      expected.begin())
            .first -
        got.begin());
    // The line that holds the first difference starts after the line feed
    // before it; with none before it (npos), at 0.
    std::size_t const start = at == 0 ? 0 : expected.rfind('\n', at - 1) + 1;
    auto const line_of = [start](std::string const& s) {
        return s.substr(start, s.find('\n', start) - start + 1);
    };
    return testing::AssertionFailure()
           << "got " << count(got) << " lines (" << got.size() << " bytes), expected "
           << count(expected) << " (" << expected.size() << " bytes); line "
           << std::count(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(start),
                         '\n') +
                  1
           << " is the first that differs:\n  expected " << shown(line_of(expected))
           << "\n  got      " << shown(line_of(got));
}
