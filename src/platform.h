// What argop needs of the platform beyond standard C++: writing and closing descriptors, error
// descriptions, and on Windows its arguments.
#pragma once

#include <cstddef>
#ifdef _WIN32
#include <string>
#include <string_view>
#include <vector>
#endif

// Closes standard output; returns 0, or -1 with the reason in errno.
int close_out();

// Writes size bytes at data to standard error, as far as they go: there is
// no one to tell when this fails.
void write_err(char const* data, std::size_t size);

// The reason of the last failed write or close, as an errno value.
int reason();

// Copies the system's description of err to room bytes at out, cut short
// if need be; returns the bytes copied. Allocates nothing.
std::size_t describe(int err, char* out, std::size_t room);

#ifdef _WIN32
// The arguments as the C runtime split them, in UTF-16, each converted to
// UTF-8; an unpaired surrogate, which UTF-8 cannot hold, becomes U+FFFD.
std::vector<std::string> utf8_arguments(int argc, wchar_t const* const argv[]);

// Whether descriptor fd is a console, which shows text only as it is
// written to it in UTF-16.
bool is_console(int fd);

// Writes UTF-8 text to the console on descriptor fd, as UTF-16, each line
// feed one new line; false, with the reason for reason(), when the console
// takes less. Allocates nothing.
bool write_console(int fd, std::string_view text);
#endif
