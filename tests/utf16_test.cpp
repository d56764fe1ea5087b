// Unit tests of the console's conversion to UTF-16: Unicode's replacement of what is no UTF-8, the
// same whatever the pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lines.h"
#include "utf16_pieces.h"

namespace {

// Sequences whole and cut, ill-formed in each way Unicode names, and the
// characters at the edges of each range; then every byte.
std::vector<std::string> const texts{
    "",
    "plain ASCII\n",
    "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80",
    "\xf0\x9f\x98\x80\x9f",                 // a character, then a stray continuation byte
    "\xc3",                                 // cut short at the end
    "\xe2\x82",                             // cut short at the end
    "\xf0\x9f\x98",                         // cut short at the end
    "\xe2\x82x",                            // cut short before ASCII
    "\xc0\xaf\xe0\x80\xaf",                 // overlong forms
    "\xc1\xbf\xe0\x9f\xbf\xf0\x8f\xbf\xbf", // overlong at the edge of each range
    "\xf5\x80\x80\x80",                     // a lead byte beyond what Unicode has
    "\xed\xa0\x80\xed\xbf\xbf",             // surrogates
    "\xf4\x90\x80\x80\xf5\xff",             // beyond U+10FFFF, and bytes that begin nothing
    "\x80\xbf\x80",                         // continuation bytes alone
    "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
    "\xe1\x80\xe2\xf0\x91\x92\xf1\xbf\x41", // Unicode's example of maximal parts
    byte_range(0, 255),
};

TEST(utf16, converts_as_unicode_recommends)
{
    for (auto const& text : texts) {
        std::u16string units(text.size(), u'\0');
        units.resize(widen(text, units));
        EXPECT_EQ(units, reference(text)) << testing::PrintToString(text);
    }
}

// The character and its stray byte across a 4,096-byte buffer's end, at
// each place where the end can fall, as an argument of 4,090 bytes puts it
// there; then every text at every size of buffer up to its own.
TEST(utf16, gives_the_same_characters_whatever_the_pieces)
{
    for (std::size_t before = 4088; before <= 4096; ++before) {
        std::string const text = std::string(before, 'a') + "\xf0\x9f\x98\x80\x9f" + "b";
        EXPECT_EQ(in_pieces(text, 4096), reference(text)) << before << " bytes before it";
    }
    for (auto const& text : texts) {
        for (std::size_t size = 1; size <= text.size() + 1; ++size) {
            EXPECT_EQ(in_pieces(text, size), reference(text))
                << testing::PrintToString(text) << " in pieces of " << size;
        }
    }
}

// Only a sequence that may go on is kept for the next piece.
TEST(utf16, keeps_only_a_character_that_may_go_on)
{
    EXPECT_EQ(complete("ab\xf0\x9f\x98"), 2U);
    EXPECT_EQ(complete("ab\xc3"), 2U);
    EXPECT_EQ(complete("ab\xf0\x9f\x98\x80\x9f"), 7U);
    EXPECT_EQ(complete("ab\xe0\x80"), 4U);
    EXPECT_EQ(complete("ab"), 2U);
    EXPECT_EQ(complete(""), 0U);
}

} // namespace
