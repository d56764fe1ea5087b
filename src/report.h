// The argument loop: one report line per command-line argument.
#pragma once

#include <ostream>

// Writes "ARG:\tRESULT\n" to out for argv[1] to argv[argc - 1], in order,
// where RESULT is what operation() returns for ARG. argv[0] is never read.
// Stream failures are left in out's state for the caller to examine.
void report(std::ostream& out, int argc, char const* const argv[]);
