// The platform's part of argop on Windows: the C runtime's descriptors, its error codes, the
// arguments in UTF-8, and standard output on a console as a stream buffer that writes UTF-16.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <iostream>
#include <stdexcept>
#include <streambuf>
#include <string_view>

#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform.h"
#include "utf16.h"

int close_out()
{
    return _close(1);
}

namespace {

HANDLE handle_of(int fd)
{
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime hands the handle over as an integer
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The reason that a console gave for a write that failed, as errno.
bool console_failed()
{
    switch (GetLastError()) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        errno = ENOMEM;
        break;
    case ERROR_INVALID_HANDLE:
        errno = EBADF;
        break;
    default:
        errno = EIO;
        break;
    }
    _doserrno = GetLastError();
    return false;
}

// The console's own write. A test build (ARGOP_CONSOLE_LOG) keeps every
// unit that the console took, in UTF-16LE, in argop-console.utf16 in the
// working folder, and with ARGOP_CONSOLE_TAKES_PART takes at most 1,000
// units a call, as a console may: what a console was given, where Wine's
// cannot show it.
BOOL write_wide(HANDLE console, wchar_t const* text, DWORD size, DWORD* done)
{
#ifdef ARGOP_CONSOLE_TAKES_PART
    constexpr DWORD most = 1000;
    size = size < most ? size : most;
#endif
    BOOL const written = WriteConsoleW(console, text, size, done, nullptr);
#ifdef ARGOP_CONSOLE_LOG
    if (written != 0) {
        HANDLE const log = CreateFileW(L"argop-console.utf16", FILE_APPEND_DATA, FILE_SHARE_READ,
                                       nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD kept = 0;
        WriteFile(log, text, *done * sizeof(wchar_t), &kept, nullptr);
        CloseHandle(log);
    }
#endif
    return written;
}

// Whether descriptor fd is a console, which shows text only as it is
// written to it in UTF-16. cmd.exe's "> CON" and "> CONOUT$" open the
// console for writing alone, which GetConsoleMode needs to read: a
// character device that takes the console's own write, of nothing, is one
// too (NUL, the other, does not).
bool is_console(int fd)
{
    HANDLE const h = handle_of(fd);
    DWORD mode = 0;
    DWORD done = 0;
    return GetConsoleMode(h, &mode) != 0 ||
           (GetFileType(h) == FILE_TYPE_CHAR && WriteConsoleW(h, L"", 0, &done, nullptr) != 0);
}

// Writes UTF-8 text to console as UTF-16, each line feed one new line,
// through a buffer of its own, a piece at a time, so that it allocates
// nothing; false, with the reason in errno, when the console takes less.
// A sequence that the text's end cuts short is left, and its length given
// in kept, unless last says that nothing follows.
bool write_console(HANDLE console, std::string_view text, bool last, std::size_t& kept)
{
    constexpr std::size_t piece = 4096;
    std::array<char16_t, piece> wide{};
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    std::size_t const now = last ? text.size() : complete(text);
    kept = text.size() - now;
    text = text.substr(0, now);
    while (!text.empty()) {
        std::string_view part = text.substr(0, piece);
        if (part.size() < text.size()) {
            part = part.substr(0, complete(part));
        }
        std::size_t const count = widen(part, wide);
        text.remove_prefix(part.size());
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): UTF-16 as Windows types it
        auto const* at = reinterpret_cast<wchar_t const*>(wide.data());
        for (auto const* end = at + count; at < end;) {
            DWORD done = 0;
            if (write_wide(console, at, static_cast<DWORD>(end - at), &done) == 0 || done == 0) {
                return console_failed();
            }
            at += done;
        }
    }
    return true;
}

// Standard output on a console: the report gathers in a buffer of fixed
// size, which goes to the console, in UTF-16, whenever it is full and at
// every flush. A character that the buffer's end cuts short waits for the
// rest of it at the buffer's start.
class console_buffer : public std::streambuf {
  public:
    explicit console_buffer(HANDLE console) : console_(console)
    {
        setp(bytes_.data(), bytes_.data() + bytes_.size());
    }

  protected:
    // cppcheck-suppress unusedFunction ; std::streambuf calls it when the buffer is full
    int_type overflow(int_type c) override
    {
        if (!send(false)) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    // cppcheck-suppress unusedFunction ; std::streambuf calls it at a flush
    int sync() override
    {
        return send(true) ? 0 : -1;
    }

  private:
    // What the buffer holds goes to the console, all of it where last says
    // so; a cut character stays, moved to the start.
    bool send(bool last)
    {
        std::string_view const held(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        std::size_t kept = 0;
        bool const sent = write_console(console_, held, last, kept);
        std::copy(held.end() - static_cast<std::ptrdiff_t>(kept), held.end(), bytes_.begin());
        setp(bytes_.data(), bytes_.data() + bytes_.size());
        pbump(static_cast<int>(sent ? kept : 0));
        return sent;
    }

    HANDLE console_;
    std::array<char, 4096> bytes_{};
};

} // namespace

void open_out()
{
    // With libstdc++, cout then keeps a buffer of its own rather than
    // handing each insertion to C stdio, which makes a report line about a
    // fifth cheaper; MSVC's cout writes through stdout either way. Nothing
    // else in the program writes through stdio.
    std::ios_base::sync_with_stdio(false);
    // A console shows what it is given in UTF-16 alone: there, cout writes
    // through a buffer that converts it. It lives as long as the process,
    // which flushes cout last of all.
    if (is_console(1)) {
        static console_buffer console(handle_of(1));
        std::cout.rdbuf(&console);
    }
}

void write_err(char const* data, std::size_t size)
{
    if (is_console(2)) {
        std::size_t kept = 0;
        write_console(handle_of(2), std::string_view(data, size), true, kept);
        return;
    }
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
