// Test data shared by the suites: byte ranges, and the report argop owes for a list of arguments.
#pragma once

#include <string>
#include <vector>

#include "operation.h"

// Bytes first to last, in order, as one string.
inline std::string byte_range(int first, int last)
{
    std::string s;
    for (int c = first; c <= last; ++c) {
        s += static_cast<char>(c);
    }
    return s;
}

// What argop writes for args: each argument, ":\t", what the operation that
// is linked in returns for it, and "\n". Nothing here knows what that is.
inline std::string lines(std::vector<std::string> const& args)
{
    std::string all;
    for (auto const& a : args) {
        all += a;
        all += ":\t";
        all += operation(a);
        all += '\n';
    }
    return all;
}
