// Entry point of argop: the report on standard output, and failures turned into status 1.
#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <string_view>

#include "report.h"

#ifdef _WIN32
#include <io.h>
#include <winerror.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
int close_out()
{
    return _close(1);
}

void write_err(char const* data, std::size_t size)
{
    _write(2, data, static_cast<unsigned int>(size));
}

// The C runtime maps ERROR_BROKEN_PIPE to EPIPE, but ERROR_NO_DATA (a pipe
// whose reader has closed it) and ERROR_PIPE_NOT_CONNECTED come through as
// EINVAL, with the system's code in _doserrno, in msvcrt and the UCRT
// alike; a reader that has gone is a broken pipe, as elsewhere.
int reason()
{
    unsigned long const code = _doserrno;
    if (errno == EINVAL && (code == ERROR_NO_DATA || code == ERROR_PIPE_NOT_CONNECTED)) {
        return EPIPE;
    }
    return errno;
}

// Copies the system's description of err to room bytes at out, cut short
// if need be; returns the bytes copied. strerror_s, as MSVC deprecates
// strerror (C4996), and both Windows runtimes have it.
std::size_t describe(int err, char* out, std::size_t room)
{
    if (room == 0 || strerror_s(out, room, err) != 0) {
        return 0;
    }
    return std::strlen(out);
}
#else
int close_out()
{
    return close(1);
}

void write_err(char const* data, std::size_t size)
{
    // A signal may cut a write short; what is left goes in a write of its
    // own. A write that takes nothing has failed as surely as one that
    // returns an error, and trying it again would never end.
    while (size > 0) {
        ssize_t const done = write(2, data, size);
        if (done == 0 || (done < 0 && errno != EINTR)) {
            return;
        }
        if (done > 0) {
            data += done;
            size -= static_cast<std::size_t>(done);
        }
    }
}

int reason()
{
    return errno;
}

std::size_t describe(int err, char* out, std::size_t room)
{
    return std::string_view(std::strerror(err)).copy(out, room);
}
#endif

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

} // namespace

int main(int argc, char* argv[])
{
    int status = 0;
    try {
        // With libstdc++, cout then keeps a buffer of its own rather than
        // handing each insertion to C stdio, which makes a report line about
        // a fifth cheaper; MSVC's cout writes through stdout either way.
        // Nothing else in the program writes through stdio.
        std::ios_base::sync_with_stdio(false);
        if (!report(std::cout, argc, argv)) {
            return fail("write error", reason());
        }
    } catch (std::bad_alloc const&) {
        // Returning normally, rather than letting the exception end the
        // process, keeps the finished lines that are still buffered.
        status = fail("memory exhausted", 0);
    }
    // Only after the flush and the close do we know that the output
    // arrived: some file systems report a failed write at close alone. A
    // descriptor that was never open fails to close, which matters only if
    // something was to be written, and then the flush has failed already.
    if (!std::cout.flush()) {
        return fail("write error", reason());
    }
    if (close_out() != 0 && errno != EBADF) {
        return fail("write error", reason());
    }
    return status;
}
