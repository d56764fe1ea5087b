// UTF-8 to UTF-16 in pieces, as the Windows console takes text: Unicode's maximal parts, whatever
// the pieces.
#include "utf16.h"

// The numbers here are UTF-8's and UTF-16's own, as Unicode's Table 3-7
// and its surrogates have them.
// NOLINTBEGIN(cppcoreguidelines-avoid-magic-numbers,readability-magic-numbers)

namespace {

// What a lead byte announces: the length of its sequence, its bits of the
// code point, and the range of the byte after it, which rules out overlong
// forms, surrogates and what lies beyond U+10FFFF. A length of 0 is a byte
// that no sequence starts with.
struct lead {
    std::size_t length = 0;
    char32_t point = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
};

lead lead_of(unsigned byte)
{
    if (byte < 0x80) {
        return {1, byte};
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {2, byte & 0x1FU};
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return {3, byte & 0x0FU, byte == 0xE0 ? 0xA0U : 0x80U, byte == 0xED ? 0x9FU : 0xBFU};
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return {4, byte & 0x07U, byte == 0xF0 ? 0x90U : 0x80U, byte == 0xF4 ? 0x8FU : 0xBFU};
    }
    return {};
}

// How many bytes of the sequence that starts at text[0] are well formed,
// at most its length, with its code point in point.
std::size_t taken(std::string_view text, lead const& seq, char32_t& point)
{
    point = seq.point;
    unsigned low = seq.low;
    unsigned high = seq.high;
    std::size_t good = 1;
    for (; good < seq.length && good < text.size(); ++good) {
        unsigned const next = static_cast<unsigned char>(text[good]);
        if (next < low || next > high) {
            break;
        }
        point = (point << 6U) | (next & 0x3FU);
        low = 0x80;
        high = 0xBF;
    }
    return good;
}

} // namespace

std::size_t complete(std::string_view text)
{
    // Only the last three bytes can begin a sequence that the end cuts
    // short; a byte that begins one ends any ill-formed part before it.
    std::size_t const from = text.size() > 3 ? text.size() - 3 : 0;
    for (std::size_t at = text.size(); at > from; --at) {
        lead const seq = lead_of(static_cast<unsigned char>(text[at - 1]));
        if (seq.length == 0) {
            continue;
        }
        std::string_view const rest = text.substr(at - 1);
        char32_t point = 0;
        std::size_t const good = taken(rest, seq, point);
        // Cut short only if all that is there is well formed.
        return good == rest.size() && good < seq.length ? at - 1 : text.size();
    }
    return text.size();
}

std::size_t widen(std::string_view text, std::span<char16_t> out)
{
    constexpr char16_t replacement = 0xFFFD;
    std::size_t units = 0;
    while (!text.empty()) {
        lead const seq = lead_of(static_cast<unsigned char>(text[0]));
        if (seq.length == 0) {
            out[units++] = replacement;
            text.remove_prefix(1);
            continue;
        }
        char32_t point = 0;
        std::size_t const good = taken(text, seq, point);
        text.remove_prefix(good);
        if (good < seq.length) {
            out[units++] = replacement;
        } else if (point >= 0x10000) {
            point -= 0x10000;
            out[units++] = static_cast<char16_t>(0xD800 + (point >> 10U));
            out[units++] = static_cast<char16_t>(0xDC00 + (point & 0x3FFU));
        } else {
            out[units++] = static_cast<char16_t>(point);
        }
    }
    return units;
}

// NOLINTEND(cppcoreguidelines-avoid-magic-numbers,readability-magic-numbers)
