// The argument loop, kept apart from main so that tests and fuzzers can drive it in-process.
#include "report.h"

#include <string>

#include "operation.h"

bool report(std::ostream& out, int argc, char const* const argv[])
{
    for (int i = 1; i < argc; ++i) {
        // The result is made before any byte of the line is written, so a
        // failure here never leaves half a line behind.
        std::string const result = operation(std::string(argv[i]));
        out << argv[i] << ":\t" << result << "\n";
        // A failed stream takes no more output, so going on would only
        // copy the remaining arguments for nothing.
        if (!out) {
            return false;
        }
    }
    return true;
}
