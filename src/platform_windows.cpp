// The platform's part of argop on Windows: the C runtime's descriptors, its error codes, and the
// arguments in UTF-8.
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <stdexcept>

#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform.h"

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

// strerror_s, as MSVC deprecates strerror (C4996), and both Windows
// runtimes have it.
std::size_t describe(int err, char* out, std::size_t room)
{
    if (room == 0 || strerror_s(out, room, err) != 0) {
        return 0;
    }
    return std::strlen(out);
}

// The narrow argv that the C runtime makes goes through the ANSI code page,
// which is UTF-8 only where Windows honours the manifest's activeCodePage
// (Windows 10 1903 on); the wide one holds every character on every
// version. Without WC_ERR_INVALID_CHARS, WideCharToMultiByte writes U+FFFD
// for an unpaired surrogate. A conversion that fails would pass on an
// argument that is not the one given, so it stops the run instead.
std::vector<std::string> utf8_arguments(int argc, wchar_t const* const argv[])
{
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        int const wide = static_cast<int>(std::wcslen(argv[i]));
        int const size =
            WideCharToMultiByte(CP_UTF8, 0, argv[i], wide, nullptr, 0, nullptr, nullptr);
        std::string& arg = args.emplace_back(static_cast<std::size_t>(size), '\0');
        if ((size == 0 && wide != 0) || WideCharToMultiByte(CP_UTF8, 0, argv[i], wide, arg.data(),
                                                            size, nullptr, nullptr) != size) {
            throw std::runtime_error("cannot convert the arguments to UTF-8");
        }
    }
    return args;
}
