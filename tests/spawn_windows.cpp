// CreateProcess-based runner for the end-to-end tests on Windows.
#include "spawn.h"

#include <stdexcept>
// windows.h would otherwise define min and max as macros.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>

namespace {

void check(bool ok, char const* what)
{
    if (!ok) {
        throw std::runtime_error(std::string(what) + " failed, error " +
                                 std::to_string(GetLastError()));
    }
}

std::wstring widen(std::string const& utf8)
{
    if (utf8.empty()) {
        return {};
    }
    int const size = static_cast<int>(utf8.size());
    int const n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    check(n > 0, "MultiByteToWideChar");
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), n);
    return wide;
}

std::string narrow(std::wstring const& wide)
{
    if (wide.empty()) {
        return {};
    }
    int const size = static_cast<int>(wide.size());
    int const n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    check(n > 0, "WideCharToMultiByte");
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// Quotes one argument so that the C runtime's splitter hands it back
// unchanged: backslashes are literal unless a quote follows them.
std::string quote(std::string const& arg)
{
    std::string q = "\"";
    std::size_t slashes = 0;
    for (char const c : arg) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        q.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
        slashes = 0;
        q += c;
    }
    q.append(slashes * 2, '\\');
    q += '"';
    return q;
}

// A relative program is taken from the folder that holds this test program,
// so that the tests do not depend on the folder they are started in.
std::string resolve(std::string program)
{
    for (char& c : program) {
        if (c == '/') {
            c = '\\';
        }
    }
    if (program.size() > 1 && (program[1] == ':' || program[0] == '\\')) {
        return program;
    }
    std::wstring wide(MAX_PATH, L'\0');
    DWORD const n = GetModuleFileNameW(nullptr, wide.data(), static_cast<DWORD>(wide.size()));
    check(n > 0 && n < wide.size(), "GetModuleFileNameW");
    wide.resize(n);
    std::string const self = narrow(wide);
    return self.substr(0, self.find_last_of('\\') + 1) + program;
}

// Handles that the child inherits.
SECURITY_ATTRIBUTES* inheritable()
{
    static SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return &sa;
}

// An anonymous temporary file: the child writes through the inherited
// handle, we read it back once the child has ended.
HANDLE temp_file()
{
    std::string dir(MAX_PATH, '\0');
    std::string name(MAX_PATH, '\0');
    check(GetTempPathA(MAX_PATH, dir.data()) > 0, "GetTempPathA");
    check(GetTempFileNameA(dir.c_str(), "arg", 0, name.data()) != 0, "GetTempFileNameA");
    HANDLE h =
        CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, inheritable(),
                    CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    check(h != INVALID_HANDLE_VALUE, "CreateFileA");
    return h;
}

HANDLE open_device(char const* path, DWORD access)
{
    return CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, inheritable(),
                       OPEN_EXISTING, 0, nullptr);
}

// Wine maps drive Z: to the root of the Unix file system, where /dev/full
// fails every write with ENOSPC; Windows itself has no such device.
char const* const full_device = "Z:\\dev\\full";

// A pipe whose write end the child inherits and whose read end stays ours.
struct pipe_ends {
    HANDLE read = nullptr;
    HANDLE write = INVALID_HANDLE_VALUE;
};

void close_ends(pipe_ends const& p)
{
    if (p.read != nullptr) {
        CloseHandle(p.read);
    }
    if (p.write != INVALID_HANDLE_VALUE) {
        CloseHandle(p.write);
    }
}

pipe_ends make_pipe()
{
    pipe_ends p;
    check(CreatePipe(&p.read, &p.write, inheritable(), 0), "CreatePipe");
    check(SetHandleInformation(p.read, HANDLE_FLAG_INHERIT, 0), "SetHandleInformation");
    return p;
}

// Reads a pipe until every writer has closed it, or a file to its end.
std::string read_to_end(HANDLE h)
{
    std::string all;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) {
        all.append(buf, n);
    }
    CloseHandle(h);
    return all;
}

// A file the child has written, from its start.
std::string read_back(HANDLE h)
{
    check(SetFilePointer(h, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER, "SetFilePointer");
    return read_to_end(h);
}

// Starts program with the command line's tail on the given handles and
// returns its process.
HANDLE start_line(std::string const& program, std::wstring const& tail, HANDLE out, HANDLE err)
{
    std::wstring line = widen(quote(resolve(program)) + ' ') + tail;
    HANDLE in = open_device("NUL", GENERIC_READ);
    check(in != INVALID_HANDLE_VALUE, "CreateFileA NUL");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    BOOL const started =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(in);
    check(started, "CreateProcessW");
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

std::string command_tail(std::vector<std::string> const& args)
{
    std::string tail;
    for (auto const& a : args) {
        if (!tail.empty()) {
            tail += ' ';
        }
        tail += quote(a);
    }
    return tail;
}

int wait_for(HANDLE process)
{
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return static_cast<int>(code);
}

// The child's standard output for a sink; read, when not null, is ours to
// read to the end.
pipe_ends open_sink(sink s)
{
    pipe_ends p;
    switch (s) {
    case sink::pipe:
        p = make_pipe();
        break;
    case sink::file:
        p.write = temp_file();
        break;
    case sink::full:
        p.write = open_device(full_device, GENERIC_WRITE);
        check(p.write != INVALID_HANDLE_VALUE, "CreateFileA full device");
        break;
    case sink::closed:
        break;
    case sink::broken:
        p = make_pipe();
        CloseHandle(p.read);
        p.read = nullptr;
        break;
    }
    return p;
}

} // namespace

std::string locate(std::string const& program)
{
    return resolve(program);
}

std::wstring locate_wide(std::string const& program)
{
    return widen(resolve(program));
}

bool have_full_device()
{
    HANDLE h = open_device(full_device, GENERIC_WRITE);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(h);
    return true;
}

std::size_t longest_argument(std::string const& program)
{
    // A command line holds at most 32,767 characters, its NUL included:
    // the quoted program, a space and the quoted argument.
    return 32767 - 1 - quote(resolve(program)).size() - 1 - 2;
}

namespace {

outcome run_line(std::string const& program, std::wstring const& tail, launch how)
{
    // Standard error goes to a file, so that the child never waits on it
    // while we read its standard output to the end; or to the sink that
    // how.err names, and then it is not read.
    bool const read_err = how.err == sink::pipe;
    pipe_ends err = read_err ? pipe_ends{nullptr, temp_file()} : open_sink(how.err);
    pipe_ends out = open_sink(how.out);
    HANDLE process = nullptr;
    try {
        process = start_line(program, tail, out.write, err.write);
    } catch (...) {
        close_ends(err);
        close_ends(out);
        throw;
    }
    if (out.write != INVALID_HANDLE_VALUE && how.out != sink::file) {
        CloseHandle(out.write);
    }
    outcome got;
    if (out.read != nullptr) {
        got.out = read_to_end(out.read);
    }
    got.status = wait_for(process);
    if (read_err) {
        got.err = read_back(err.write);
    } else {
        close_ends(err);
    }
    if (how.out == sink::file) {
        got.out = read_back(out.write);
    }
    return got;
}

} // namespace

outcome run(std::string const& program, std::vector<std::string> const& args, launch how)
{
    return run_line(program, widen(command_tail(args)), how);
}

outcome run_command_line(std::string const& program, std::string const& tail)
{
    return run_line(program, widen(tail), {});
}

outcome run_command_line(std::string const& program, std::wstring const& tail)
{
    return run_line(program, tail, {});
}

outcome run_together(std::string const& program, std::vector<std::string> const& args, int count,
                     launch how)
{
    pipe_ends err = make_pipe();
    std::vector<HANDLE> processes;
    for (int i = 0; i < count; ++i) {
        pipe_ends out = open_sink(how.out);
        processes.push_back(start_line(program, widen(command_tail(args)), out.write, err.write));
        close_ends(out);
    }
    CloseHandle(err.write);
    outcome got;
    got.err = read_to_end(err.read);
    got.status = 0;
    for (HANDLE p : processes) {
        got.status = std::max(got.status, wait_for(p));
    }
    return got;
}
