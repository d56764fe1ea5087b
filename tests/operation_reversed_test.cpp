// The reversing operation's own cases: the argument's bytes in reverse order, then its length.
#include <gtest/gtest.h>

#include <string>

#include "lines.h"
#include "operation.h"

namespace {

TEST(operation, reverses_the_bytes_and_appends_the_length)
{
    EXPECT_EQ(operation(""), "0");
    EXPECT_EQ(operation("a"), "a1");
    EXPECT_EQ(operation("bc"), "cb2");
    EXPECT_EQ(operation("two words"), "sdrow owt9");
    EXPECT_EQ(operation(std::string("\0x", 2)), std::string("x\0", 2) + "2");
    // Byte by byte, not character by character: UTF-8 comes out reversed.
    EXPECT_EQ(operation("\xc3\xa9"), "\xa9\xc3"
                                     "2");
    std::string const all = byte_range(0, 255);
    EXPECT_EQ(operation(all), std::string(all.rbegin(), all.rend()) + "256");
}

} // namespace
