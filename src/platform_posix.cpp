// The platform's part of argop on POSIX systems: cout's buffer, descriptors 1 and 2 and strerror.
#include <cerrno>
#include <cstring>
#include <ios>
#include <string_view>

#include <unistd.h>

#include "platform.h"

void open_out()
{
    // With libstdc++, cout then keeps a buffer of its own rather than
    // handing each insertion to C stdio, which makes a report line about a
    // fifth cheaper. Nothing else in the program writes through stdio.
    std::ios_base::sync_with_stdio(false);
}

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
