// What argop needs of the platform beyond standard C++: standard output as a stream, writing and
// closing descriptors, error descriptions, and on Windows its arguments.
#pragma once

#include <cstddef>
#ifdef _WIN32
#include <string>
#include <vector>
#endif

// Readies cout, standard output, for the report: a buffer of its own, and
// on a console one that writes what it holds there in UTF-16. May throw
// std::bad_alloc.
void open_out();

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
#endif
