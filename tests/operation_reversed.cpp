// Another operation, linked in by CI to show that the driver's tests hold for any operation: the
// argument reversed, then its length.
#include <string>

#include "operation.h"

std::string operation(std::string input)
{
    std::string const length = std::to_string(input.size());
    std::string result;
    // One allocation of the size that the result needs, as argop's own
    // operation makes, so that the out-of-memory tests see the same limits.
    result.reserve(input.size() + length.size());
    result.assign(input.rbegin(), input.rend());
    result += length;
    return result;
}
