// CreateProcess-based runner for the end-to-end tests on Windows.
#include "spawn.h"

#include <stdexcept>
#include <windows.h>

namespace {

void check(bool ok, char const* what)
{
    if (!ok) {
        throw std::runtime_error(std::string(what) + " failed, error " +
                                 std::to_string(GetLastError()));
    }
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
std::string resolve(std::string const& program)
{
    if (program.size() > 1 && (program[1] == ':' || program[0] == '\\')) {
        return program;
    }
    std::string self(MAX_PATH, '\0');
    DWORD const n = GetModuleFileNameA(nullptr, self.data(), static_cast<DWORD>(self.size()));
    check(n > 0 && n < self.size(), "GetModuleFileNameA");
    self.resize(n);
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

std::string read_back(HANDLE h)
{
    check(SetFilePointer(h, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER, "SetFilePointer");
    std::string all;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) {
        all.append(buf, n);
    }
    CloseHandle(h);
    return all;
}

HANDLE open_device(char const* path, DWORD access)
{
    HANDLE h = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, inheritable(),
                           OPEN_EXISTING, 0, nullptr);
    check(h != INVALID_HANDLE_VALUE, "CreateFileA");
    return h;
}

} // namespace

std::size_t longest_argument(std::string const& program)
{
    // A command line holds at most 32,767 characters, its NUL included:
    // the quoted program, a space and the quoted argument.
    return 32767 - 1 - quote(resolve(program)).size() - 1 - 2;
}

outcome run(std::string const& program, std::vector<std::string> const& args, launch how)
{
    std::string line = quote(resolve(program));
    for (auto const& a : args) {
        line += ' ' + quote(a);
    }

    HANDLE in = open_device("NUL", GENERIC_READ);
    HANDLE err = temp_file();
    HANDLE out = INVALID_HANDLE_VALUE;
    switch (how.out) {
    case sink::pipe:
        out = temp_file();
        break;
    case sink::full:
        // Wine maps drive Z: to the root of the Unix file system.
        out = open_device("Z:\\dev\\full", GENERIC_WRITE);
        break;
    case sink::closed:
        break;
    case sink::broken: {
        HANDLE reader = nullptr;
        check(CreatePipe(&reader, &out, inheritable(), 0), "CreatePipe");
        CloseHandle(reader);
        break;
    }
    }

    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    BOOL const started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(in);
    if (how.out != sink::pipe && out != INVALID_HANDLE_VALUE) {
        CloseHandle(out);
    }
    check(started, "CreateProcessA");

    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    outcome got;
    got.status = static_cast<int>(code);
    got.err = read_back(err);
    if (how.out == sink::pipe) {
        got.out = read_back(out);
    }
    return got;
}
