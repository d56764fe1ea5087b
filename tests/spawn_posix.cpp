// posix_spawn-based runner for the end-to-end tests.
#include "spawn.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

void check(int rc, char const* what)
{
    if (rc != 0) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(rc == -1 ? errno : rc));
    }
}

std::array<int, 2> make_pipe()
{
    std::array<int, 2> fds{};
    check(pipe2(fds.data(), O_CLOEXEC), "pipe2");
    return fds;
}

// Reads both pipes to their end at once, so that a child which fills one of
// them while we wait on the other cannot deadlock.
void drain(int out_fd, int err_fd, outcome& got)
{
    std::array<pollfd, 2> fds{{{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}}};
    std::array<std::string*, 2> into{&got.out, &got.err};
    std::array<char, 65536> buf{};
    int open = 0;
    for (auto const& p : fds) {
        open += p.fd >= 0 ? 1 : 0;
    }
    while (open > 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            check(-1, "poll");
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            ssize_t const n = read(fds[i].fd, buf.data(), buf.size());
            if (n > 0) {
                into[i]->append(buf.data(), static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

// ARGOP_LAUNCHER, split at spaces, goes before the program: a way to run
// the same cases under a tool such as valgrind.
std::vector<std::string> launcher()
{
    std::vector<std::string> words;
    if (char const* env = std::getenv("ARGOP_LAUNCHER")) {
        std::istringstream in(env);
        for (std::string w; in >> w;) {
            words.push_back(w);
        }
    }
    return words;
}

} // namespace

std::string locate(std::string const& program)
{
    return program;
}

bool have_full_device()
{
    return access("/dev/full", W_OK) == 0;
}

std::size_t longest_argument(std::string const& /*program*/)
{
    // Linux refuses a single argument of 128 KiB or more, its NUL included.
    return 131071;
}

namespace {

void close_open(std::initializer_list<int> fds)
{
    for (int const fd : fds) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

struct child {
    pid_t pid = 0;
    int out = -1;  // read end of the child's standard output, or -1
    int file = -1; // the file behind the child's standard output, or -1
};

int temp_file()
{
    char const* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/argop-XXXXXX";
    int const fd = mkostemp(name.data(), O_CLOEXEC);
    check(fd < 0 ? -1 : 0, "mkostemp");
    unlink(name.c_str());
    return fd;
}

std::string read_back(int fd)
{
    std::string all;
    std::array<char, 65536> buf{};
    ssize_t n = 0;
    while ((n = pread(fd, buf.data(), buf.size(), static_cast<off_t>(all.size()))) > 0) {
        all.append(buf.data(), static_cast<std::size_t>(n));
    }
    close(fd);
    return all;
}

// Starts program with args, standard error on err_fd (or as how.err says
// when that is -1), standard output as how says; the caller reads the pipe
// it hands back and reaps the child.
child start(std::string const& program, std::vector<std::string> const& args, launch how,
            int err_fd)
{
    // Our own writes never go to a dead pipe, but the disposition is
    // inherited: with it ignored here, each child gets the one it asks for.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> words = launcher();
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);

    child c;
    std::array<int, 2> out{-1, -1};
    posix_spawn_file_actions_t actions;
    check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
    check(posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0), "addopen");
    switch (how.out) {
    case sink::pipe:
    case sink::broken:
        out = make_pipe();
        check(posix_spawn_file_actions_adddup2(&actions, out[1], 1), "adddup2");
        break;
    case sink::file:
        c.file = temp_file();
        check(posix_spawn_file_actions_adddup2(&actions, c.file, 1), "adddup2");
        break;
    case sink::full:
        check(posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0), "addopen");
        break;
    case sink::closed:
        check(posix_spawn_file_actions_addclose(&actions, 1), "addclose");
        break;
    }
    // Standard error: err_fd, or else as how.err says.
    std::array<int, 2> err{-1, -1};
    if (err_fd >= 0) {
        check(posix_spawn_file_actions_adddup2(&actions, err_fd, 2), "adddup2");
    } else if (how.err == sink::full) {
        check(posix_spawn_file_actions_addopen(&actions, 2, "/dev/full", O_WRONLY, 0), "addopen");
    } else if (how.err == sink::closed) {
        check(posix_spawn_file_actions_addclose(&actions, 2), "addclose");
    } else {
        err = make_pipe();
        check(posix_spawn_file_actions_adddup2(&actions, err[1], 2), "adddup2");
        close(err[0]);
    }
    if (how.out == sink::broken) {
        close(out[0]);
        out[0] = -1;
    }

    posix_spawnattr_t attr;
    check(posix_spawnattr_init(&attr), "posix_spawnattr_init");
    sigset_t defaults;
    sigemptyset(&defaults);
    if (!how.ignore_sigpipe) {
        sigaddset(&defaults, SIGPIPE);
    }
    check(posix_spawnattr_setsigdefault(&attr, &defaults), "setsigdefault");
    check(posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF), "setflags");

    int const rc = posix_spawnp(&c.pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    close_open({out[1], err[1]});
    if (rc != 0) {
        close_open({out[0], c.file});
    }
    check(rc, "posix_spawnp");
    c.out = out[0];
    return c;
}

void wait_for(pid_t pid, outcome& got)
{
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR) {
            check(-1, "waitpid");
        }
    }
    if (WIFEXITED(wstatus)) {
        got.status = WEXITSTATUS(wstatus);
    } else if (WIFSIGNALED(wstatus)) {
        got.signal = WTERMSIG(wstatus);
    }
}

} // namespace

outcome run(std::string const& program, std::vector<std::string> const& args, launch how)
{
    std::array<int, 2> err{-1, -1};
    if (how.err == sink::pipe) {
        err = make_pipe();
    }
    child c;
    try {
        c = start(program, args, how, err[1]);
    } catch (...) {
        close_open({err[0], err[1]});
        throw;
    }
    close_open({err[1]});
    outcome got;
    drain(c.out, err[0], got);
    wait_for(c.pid, got);
    if (c.file >= 0) {
        got.out = read_back(c.file);
    }
    return got;
}

outcome run_together(std::string const& program, std::vector<std::string> const& args, int count,
                     launch how)
{
    auto const err = make_pipe();
    std::vector<child> children;
    for (int i = 0; i < count; ++i) {
        children.push_back(start(program, args, how, err[1]));
    }
    close(err[1]);
    outcome got;
    for (auto const& c : children) {
        close_open({c.out, c.file});
    }
    drain(-1, err[0], got);
    got.status = 0;
    for (auto const& c : children) {
        outcome one;
        wait_for(c.pid, one);
        got.status = std::max(got.status, one.status);
        got.signal = std::max(got.signal, one.signal);
    }
    return got;
}
