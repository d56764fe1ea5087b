// Another operation, linked in by CI to show that the driver's tests hold for any operation: the
// argument reversed, then its length.
#include <string>

#include "operation.h"

std::string operation(std::string input)
{
    return std::string(input.rbegin(), input.rend()) + std::to_string(input.size());
}
