// The platform's part of argop on Windows: the C runtime's descriptors, its error codes, the
// arguments in UTF-8, and the console in UTF-16.
#include <array>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <span>
#include <stdexcept>
#include <string_view>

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
    if (is_console(2)) {
        write_console(2, std::string_view(data, size));
        return;
    }
    _write(2, data, static_cast<unsigned int>(size));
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

// The length of the longest start of text, at most most bytes, that ends
// where a UTF-8 sequence does: a sequence cut by the end of a chunk goes
// whole into the next one.
std::size_t whole(std::string_view text, std::size_t most)
{
    if (text.size() <= most) {
        return text.size();
    }
    std::size_t end = most;
    // Back over the continuation bytes (10xxxxxx) to the sequence's lead,
    // at most three of them; then the lead byte begins the next chunk.
    for (int i = 0; i < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
         ++i) {
        --end;
    }
    return end > 0 ? end : most;
}

// text in UTF-16 in out, which has room for a unit a byte; the number of
// units. What is no UTF-8 becomes U+FFFD, one for each maximal part of an
// ill-formed sequence, as Unicode recommends: the same on every Windows
// version and on Wine, whose MultiByteToWideChar drops the bytes after a
// sequence that is cut short.
std::size_t widen(std::string_view text, std::span<wchar_t> out)
{
    constexpr wchar_t replacement = 0xFFFD;
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned const lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out[units++] = static_cast<wchar_t>(lead);
            ++i;
            continue;
        }
        // The length that the lead byte announces, and the range of the
        // byte after it, which rules out overlong forms, surrogates and
        // what lies beyond U+10FFFF.
        std::size_t length = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        char32_t point = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1FU;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0FU;
            low = lead == 0xE0 ? 0xA0 : low;
            high = lead == 0xED ? 0x9F : high;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07U;
            low = lead == 0xF0 ? 0x90 : low;
            high = lead == 0xF4 ? 0x8F : high;
        } else {
            out[units++] = replacement;
            ++i;
            continue;
        }
        std::size_t taken = 1;
        for (; taken < length && i + taken < text.size(); ++taken) {
            unsigned const next = static_cast<unsigned char>(text[i + taken]);
            if (next < low || next > high) {
                break;
            }
            point = (point << 6U) | (next & 0x3FU);
            low = 0x80;
            high = 0xBF;
        }
        i += taken;
        if (taken < length) {
            out[units++] = replacement;
        } else if (point >= 0x10000) {
            point -= 0x10000;
            out[units++] = static_cast<wchar_t>(0xD800 + (point >> 10U));
            out[units++] = static_cast<wchar_t>(0xDC00 + (point & 0x3FFU));
        } else {
            out[units++] = static_cast<wchar_t>(point);
        }
    }
    return units;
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

} // namespace

bool is_console(int fd)
{
    DWORD mode = 0;
    return GetConsoleMode(handle_of(fd), &mode) != 0;
}

// In chunks, through a buffer of its own, so that it works when memory has
// run out; a chunk of at most as many bytes as the buffer has units.
bool write_console(int fd, std::string_view text)
{
    HANDLE const console = handle_of(fd);
    std::array<wchar_t, 4096> wide{};
    while (!text.empty()) {
        std::size_t const take = whole(text, wide.size());
        std::size_t const count = widen(text.substr(0, take), wide);
        text.remove_prefix(take);
        for (wchar_t const* at = wide.data(); at < wide.data() + count;) {
            DWORD done = 0;
            auto const left = static_cast<DWORD>(wide.data() + count - at);
            if (write_wide(console, at, left, &done) == 0 || done == 0) {
                return console_failed();
            }
            at += done;
        }
    }
    return true;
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
