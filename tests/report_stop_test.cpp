// In-process tests of how the argument loop stops at a failed write, with an operation that counts
// its calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <sstream>
#include <string>

#include "operation.h"
#include "report.h"

namespace {

int calls = 0;

// Takes room bytes, then fails every write with ENOSPC, as a full disk does.
class full_after : public std::streambuf {
  public:
    explicit full_after(std::size_t room) : room_(room) {}
    std::string const& taken() const
    {
        return taken_;
    }

  protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        char const ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }

    std::streamsize xsputn(char const* s, std::streamsize n) override
    {
        auto const fits = std::min(static_cast<std::size_t>(n), room_ - taken_.size());
        taken_.append(s, fits);
        if (fits < static_cast<std::size_t>(n)) {
            errno = ENOSPC;
        }
        return static_cast<std::streamsize>(fits);
    }

  private:
    std::size_t room_;
    std::string taken_;
};

struct stop_case {
    std::size_t room;  // bytes the stream takes before it fails
    bool written;      // what report returns
    int calls;         // operation calls, one per line begun
    std::string taken; // what reached the stream
};

void PrintTo(stop_case const& c, std::ostream* os)
{
    *os << "room for " << c.room << " bytes";
}

class stop_test : public testing::TestWithParam<stop_case> {};

TEST_P(stop_test, stops_at_the_first_failed_line_with_its_reason)
{
    auto const& c = GetParam();
    char const* const argv[] = {"argop", "one", "two", "three", nullptr};
    full_after buf(c.room);
    std::ostream out(&buf);
    calls = 0;
    errno = 0;
    EXPECT_EQ(report(out, 4, argv), c.written);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(buf.taken(), c.taken);
    // The operation sets errno to EDOM on every call: had the loop gone on
    // past the failure, the reason would be lost.
    EXPECT_EQ(errno, c.written ? EDOM : ENOSPC);
}

std::string const one = "one:\toperation\n";
std::string const two = "two:\toperation\n";
std::string const three = "three:\toperation\n";

INSTANTIATE_TEST_SUITE_P(
    report, stop_test,
    testing::Values(stop_case{0, false, 1, ""}, stop_case{2, false, 1, "on"},
                    stop_case{one.size(), false, 2, one},
                    stop_case{one.size() + 4, false, 2, one + "two:"},
                    stop_case{one.size() + two.size() + three.size() - 1, false, 3,
                              one + two + "three:\toperation"},
                    stop_case{one.size() + two.size() + three.size(), true, 3, one + two + three}),
    [](auto const& test) { return "room_" + std::to_string(test.param.room); });

} // namespace

// Linked in place of the real operation: counts its calls and leaves a
// mark in errno.
std::string operation(std::string /*input*/)
{
    ++calls;
    errno = EDOM;
    return "operation";
}
