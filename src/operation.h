// The string operation that argop applies to each of its arguments.
#pragma once

#include <string>

// Maps one argument to the text shown after it on its report line.
// The argument is taken by value, so the caller's string is never touched.
std::string operation(std::string input);
