// The argument loop: one report line per command-line argument.
#pragma once

#include <ostream>

// Writes "ARG:\tRESULT\n" to out for argv[1] to argv[argc - 1], in order,
// where RESULT is what operation() returns for ARG. argv[0] is never read.
// Returns true when out took every line (a buffered stream may still fail
// when it is flushed). Stops at the first line whose output fails and
// returns false, with the failure's reason still in errno: after the failed
// write only the line's strings are released, and freeing memory leaves
// errno alone.
bool report(std::ostream& out, int argc, char const* const argv[]);
