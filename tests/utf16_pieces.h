// The tests' view of UTF-8 to UTF-16: a reference conversion of its own, and the conversion as a
// console's buffer makes it, a piece at a time.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "utf16.h"

// UTF-16 of text, as Unicode's Table 3-7 of well-formed byte sequences and
// its recommendation of one U+FFFD for each maximal part of an ill-formed
// one have it, written apart from argop's conversion: the longest start of
// the rest that begins a well-formed sequence is taken, one byte at least.
inline std::u16string reference(std::string_view text)
{
    // Each row: the first byte's range, then the next bytes' ranges.
    struct row {
        int length;
        std::array<std::array<unsigned, 2>, 4> ranges;
    };
    static constexpr std::array<row, 9> rows{{
        {1, {{{0x00, 0x7F}}}},
        {2, {{{0xC2, 0xDF}, {0x80, 0xBF}}}},
        {3, {{{0xE0, 0xE0}, {0xA0, 0xBF}, {0x80, 0xBF}}}},
        {3, {{{0xE1, 0xEC}, {0x80, 0xBF}, {0x80, 0xBF}}}},
        {3, {{{0xED, 0xED}, {0x80, 0x9F}, {0x80, 0xBF}}}},
        {3, {{{0xEE, 0xEF}, {0x80, 0xBF}, {0x80, 0xBF}}}},
        {4, {{{0xF0, 0xF0}, {0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}}},
        {4, {{{0xF1, 0xF3}, {0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}}},
        {4, {{{0xF4, 0xF4}, {0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}}},
    }};
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t best = 1;
        bool whole = false;
        for (auto const& r : rows) {
            std::size_t n = 0;
            while (n < static_cast<std::size_t>(r.length) && i + n < text.size()) {
                auto const b = static_cast<unsigned char>(text[i + n]);
                if (b < r.ranges.at(n)[0] || b > r.ranges.at(n)[1]) {
                    break;
                }
                ++n;
            }
            if (n == static_cast<std::size_t>(r.length)) {
                best = n;
                whole = true;
                break;
            }
            best = n > best ? n : best;
        }
        if (!whole) {
            out += u'\xFFFD';
        } else {
            char32_t point = 0;
            for (std::size_t k = 0; k < best; ++k) {
                auto const b = static_cast<unsigned char>(text[i + k]);
                point =
                    k == 0 ? (best == 1 ? b : b & (0x7FU >> best)) : (point << 6U) | (b & 0x3FU);
            }
            if (point >= 0x10000) {
                out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10U));
                out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FFU));
            } else {
                out += static_cast<char16_t>(point);
            }
        }
        i += best;
    }
    return out;
}

// What a console is given of text through a buffer of size bytes: each
// time it is full, what converts now, the cut character kept for the next;
// at the end, the rest.
inline std::u16string in_pieces(std::string_view text, std::size_t size)
{
    std::u16string out;
    std::string held;
    std::u16string units;
    auto const send = [&](bool last) {
        std::size_t const now = last ? held.size() : complete(held);
        units.resize(now);
        out.append(units.data(), widen(std::string_view(held).substr(0, now), units));
        held.erase(0, now);
    };
    for (char const c : text) {
        if (held.size() == size) {
            send(false);
        }
        held += c;
    }
    send(true);
    return out;
}
