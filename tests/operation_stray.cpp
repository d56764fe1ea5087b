// A test-only operation for the console: every answer a character, then a byte that continues
// nothing.
#include <string>

#include "operation.h"

std::string operation(std::string /*input*/)
{
    return "\xF0\x9F\x98\x80\x9F";
}
