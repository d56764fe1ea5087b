// posix_spawn-based runner for the end-to-end tests.
#include "spawn.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

std::size_t longest_argument(std::string const& /*program*/)
{
    // Linux refuses a single argument of 128 KiB or more, its NUL included.
    return 131071;
}

outcome run(std::string const& program, std::vector<std::string> const& args, launch how)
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

    auto const err = make_pipe();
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
    case sink::full:
        check(posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0), "addopen");
        break;
    case sink::closed:
        check(posix_spawn_file_actions_addclose(&actions, 1), "addclose");
        break;
    }
    check(posix_spawn_file_actions_adddup2(&actions, err[1], 2), "adddup2");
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

    pid_t pid = 0;
    int const rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    if (out[1] >= 0) {
        close(out[1]);
    }
    if (rc != 0) {
        close(err[0]);
        if (out[0] >= 0) {
            close(out[0]);
        }
        check(rc, "posix_spawnp");
    }

    outcome got;
    drain(out[0], err[0], got);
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
    return got;
}
