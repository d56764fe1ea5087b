// UTF-8 to UTF-16 in pieces, for a console that shows text only in UTF-16: the same characters
// whatever the pieces.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// The length of the start of text that converts now: all of it, but for a
// sequence at its end that is cut short and may go on in the next piece,
// which the next conversion takes first. Converting the pieces so cut gives
// what converting the whole text at once gives.
std::size_t complete(std::string_view text);

// text in UTF-16 in out, which needs room for a unit a byte; the number of
// units. What is no UTF-8 becomes U+FFFD, one for each maximal part of an
// ill-formed sequence, as Unicode recommends. Allocates nothing.
std::size_t widen(std::string_view text, std::span<char16_t> out);
