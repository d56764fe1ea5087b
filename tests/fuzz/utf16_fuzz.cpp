// libFuzzer target: the console's conversion to UTF-16 gives, through a buffer of any size, what
// Unicode's rules give the whole text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "utf16_pieces.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The first byte is the buffer's size, 1 to 256 bytes; the rest is
    // the text.
    std::size_t const buffer = std::size_t{data[0]} + 1;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): libFuzzer hands over bytes
    std::string_view const text(reinterpret_cast<char const*>(data + 1), size - 1);
    std::u16string const whole = reference(text);
    std::u16string units(text.size(), u'\0');
    units.resize(widen(text, units));
    if (units != whole || in_pieces(text, buffer) != whole) {
        std::abort();
    }
    return 0;
}
