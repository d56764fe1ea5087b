// Entry point of argop: the report on standard output, and failures turned into status 1.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>

#include "report.h"

namespace {

int fail(char const* what, int err)
{
    std::cerr << "argop: " << what;
    if (err != 0) {
        std::cerr << ": " << std::strerror(err);
    }
    std::cerr << '\n';
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    int status = 0;
    try {
        // cout then keeps a buffer of its own rather than handing each
        // insertion to C stdio, which makes a report line about a fifth
        // cheaper. Nothing else in the program writes through stdio.
        std::ios_base::sync_with_stdio(false);
        report(std::cout, argc, argv);
    } catch (std::bad_alloc const&) {
        // Returning normally, rather than letting the exception end the
        // process, keeps the finished lines that are still buffered.
        status = fail("memory exhausted", 0);
    }
    // The one explicit flush: only after it do we know whether the output
    // arrived, and a lost report must not end with status 0. errno still
    // holds the reason from the write that failed, since nothing after a
    // failed write touches the stream again.
    if (!std::cout.flush()) {
        status = fail("write error", errno);
    }
    return status;
}
