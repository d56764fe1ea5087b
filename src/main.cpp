// Entry point of argop: the report on standard output, and failures turned into status 1.
#include <array>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <string_view>

#include "platform.h"
#include "report.h"

#ifdef _WIN32
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>
#endif

namespace {

// Writes "argop: WHAT[: strerror(ERR)]\n" to standard error in one write, so
// that runs sharing standard error never mix their messages, and without
// allocating, so that it works when memory has run out.
int fail(std::string_view what, int err)
{
    std::array<char, 256> line{};
    std::size_t used = 0;
    auto const add = [&](std::string_view piece) {
        used += piece.copy(line.data() + used, line.size() - 1 - used);
    };
    add("argop: ");
    add(what);
    if (err != 0) {
        add(": ");
        used += describe(err, line.data() + used, line.size() - 1 - used);
    }
    line.at(used++) = '\n';
    write_err(line.data(), used);
    return 1;
}

// Says what ended the run early, from within a catch block: memory that
// ran out, or an exception that the operation threw, named by its what()
// when it has one. The driver's own copies throw only bad_alloc, and on
// Windows the conversion of the arguments says what failed in its own.
int failed()
{
    try {
        throw;
    } catch (std::bad_alloc const&) {
        return fail("memory exhausted", 0);
    } catch (std::exception const& e) {
        char const* what = e.what();
        return fail(what != nullptr ? what : "the operation failed", 0);
    } catch (...) {
        return fail("the operation failed", 0);
    }
}

// The C++ runtime ends the process through std::terminate where it cannot
// even make the exception that says memory ran out: its emergency pool is
// allocated at start-up, from what memory there was. That is memory
// exhausted, reported after the finished lines, and not SIGABRT; the
// allocation that failed left ENOMEM in errno, and nothing on the way to
// the handler sets it. Any other terminate (an explicit call, a throw; with
// nothing to rethrow, an exception in flight, which mingw-w64's runtime
// counts as uncaught where libstdc++ on Linux has caught it) is a fault:
// the finished lines go out, and the runtime's own handler reports it and
// aborts.
[[noreturn]] void terminated()
{
    bool const exhausted =
        errno == ENOMEM && std::current_exception() == nullptr && std::uncaught_exceptions() == 0;
    std::cout.flush();
    if (exhausted) {
        fail("memory exhausted", 0);
        std::_Exit(1);
    }
#ifdef __GLIBCXX__
    __gnu_cxx::__verbose_terminate_handler();
#endif
    std::abort();
}

int run(int argc, char const* const argv[])
{
    // Whatever the start-up left in errno is no failure of this run's.
    errno = 0;
    // The buffer is allocated here: memory that runs out this early ends
    // the run before any line.
    try {
        open_out();
    } catch (...) {
        return failed();
    }
    // Sends the finished lines on their way; false, with the reason in
    // lost, when they did not go or had not been written.
    int lost = 0;
    auto const flush = [&](bool written) {
        if (!written) {
            lost = reason();
        } else if (!std::cout.flush()) {
            written = false;
            lost = reason();
        }
        return written;
    };
    bool written = false;
    int status = 0;
    try {
        written = flush(report(std::cout, argc, argv));
    } catch (...) {
        // Returning normally, rather than letting the exception end the
        // process, keeps the finished lines that are still buffered. The
        // operation runs before any byte of its line is written, so the
        // line of the argument that failed has not begun. They go out
        // before the message, which follows them on a shared screen.
        written = flush(true);
        status = failed();
    }
    if (!written) {
        return fail("write error", lost);
    }
    // Only after the flush and the close do we know that the output
    // arrived: some file systems report a failed write at close alone. A
    // descriptor that was never open fails to close, which matters only if
    // something was to be written, and then the flush has failed already.
    if (close_out() != 0 && errno != EBADF) {
        return fail("write error", reason());
    }
    return status;
}

} // namespace

#ifdef _WIN32
// Windows hands the arguments over whole only in UTF-16: the loop gets them
// in UTF-8, every one converted before it starts.
// cppcheck-suppress unusedFunction ; the C runtime's entry point with -municode
int wmain(int argc, wchar_t* argv[])
{
    std::set_terminate(terminated);
    try {
        std::vector<std::string> const args = utf8_arguments(argc, argv);
        std::vector<char const*> utf8;
        utf8.reserve(args.size() + 1);
        std::transform(args.begin(), args.end(), std::back_inserter(utf8),
                       [](std::string const& arg) { return arg.c_str(); });
        utf8.push_back(nullptr);
        return run(argc, utf8.data());
    } catch (...) {
        // run() catches its own: this is the conversion's, before any
        // line was written.
        return failed();
    }
}
#else
int main(int argc, char* argv[])
{
    std::set_terminate(terminated);
    return run(argc, argv);
}
#endif
