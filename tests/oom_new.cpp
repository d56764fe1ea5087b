// Test-only allocator: allocations of ARGOP_OOM_LIMIT bytes or more fail, as if memory ran out.
#include <cerrno>
#include <cstdlib>
#include <new>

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

} // namespace

void* operator new(std::size_t size)
{
    if (size < ARGOP_OOM_LIMIT || large_ones_left() > 0) {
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
