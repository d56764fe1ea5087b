// Test-only allocator: the ARGOP_OOM_NTH allocation fails, as do those of ARGOP_OOM_LIMIT and up.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>

namespace {

// How many large allocations still go through: ARGOP_OOM_AFTER of them, 0
// when it is not set. On Windows the arguments are copied once before the
// loop, as they are converted to UTF-8, and a test that lets that copy
// through makes the loop's own copy the one that fails.
long large_ones_left()
{
    static long left = [] {
        char const* after = std::getenv("ARGOP_OOM_AFTER");
        return after != nullptr ? std::strtol(after, nullptr, 10) : 0L;
    }();
    return left--;
}

// Whether this is the allocation, counted from the first of the process,
// that ARGOP_OOM_NTH names: that one fails, whatever its size. With
// ARGOP_OOM_NTH=count none does, and the process writes how many it made
// to standard error as it exits.
long count = 0;

bool is_the_nth()
{
    static long const nth = [] {
        char const* n = std::getenv("ARGOP_OOM_NTH");
        if (n != nullptr && std::string_view(n) == "count") {
            std::atexit([] { std::fprintf(stderr, "%ld\n", count); });
        }
        return n != nullptr ? std::strtol(n, nullptr, 10) : 0L;
    }();
    return ++count == nth;
}

} // namespace

void* operator new(std::size_t size)
{
    if (!is_the_nth() && (size < ARGOP_OOM_LIMIT || large_ones_left() > 0)) {
        if (void* p = std::malloc(size == 0 ? 1 : size)) {
            return p;
        }
    }
    // As malloc leaves it when memory has run out.
    errno = ENOMEM;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t /*size*/) noexcept
{
    std::free(p);
}
