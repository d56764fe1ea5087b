// Runs a program with an exact argument vector, no shell in between, and captures what it did.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// Where the child's standard output goes.
enum class sink {
    pipe,   // a pipe that we read to the end
    file,   // a temporary file that we read once the child has ended
    full,   // /dev/full: every write fails with ENOSPC
    closed, // file descriptor 1 closed
    broken, // a pipe whose read end is closed before the child starts
};

// The sink's name, as test names and failure messages show it.
inline char const* name(sink s)
{
    switch (s) {
    case sink::pipe:
        return "pipe";
    case sink::file:
        return "file";
    case sink::full:
        return "full";
    case sink::closed:
        return "closed";
    case sink::broken:
        return "broken";
    }
    return "unknown";
}

inline void PrintTo(sink s, std::ostream* os)
{
    *os << name(s);
}

struct launch {
    sink out = sink::pipe;
    bool ignore_sigpipe = false; // start the child with SIGPIPE ignored
    // Standard error: by default captured and read into outcome::err; any
    // other sink, and nothing is read.
    sink err = sink::pipe;
};

struct outcome {
    std::string out;
    std::string err;
    int status = -1; // exit status, or -1 when killed by a signal
    int signal = 0;  // the signal that killed the child, or 0
};

// The path by which run() starts program.
std::string locate(std::string const& program);

// Whether sink::full has a device to open here.
bool have_full_device();

// The longest single argument that the platform lets run() pass to program.
std::size_t longest_argument(std::string const& program);

// Runs program with args as argv[1..]; argv[0] is program itself. On
// Windows the arguments are UTF-8 and go to the child as UTF-16, as any
// shell sends them. A command in ARGOP_LAUNCHER, if set, runs it instead
// (as in valgrind PROGRAM ARGS).
outcome run(std::string const& program, std::vector<std::string> const& args, launch how = {});

#ifdef _WIN32
// locate(program) in UTF-16, for the wide functions of Windows, which take
// any path; the ANSI ones garble what their code page lacks.
std::wstring locate_wide(std::string const& program);

// Runs program with a command line of the quoted program, a space and tail,
// which is passed exactly as written (UTF-8, sent as UTF-16).
outcome run_command_line(std::string const& program, std::string const& tail);

// The same with a tail in UTF-16 as it stands, which may hold what UTF-8
// cannot, such as an unpaired surrogate.
outcome run_command_line(std::string const& program, std::wstring const& tail);
#endif

// Starts count copies of program at once, all writing to one standard
// error, and waits for them all: err holds what they wrote there together,
// status and signal the highest of theirs. Their standard output is as how
// says, but never read.
outcome run_together(std::string const& program, std::vector<std::string> const& args, int count,
                     launch how);
