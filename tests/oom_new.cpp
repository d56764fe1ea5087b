// Test-only allocator: every allocation of 16 KiB or more fails, as if memory had run out.
#include <cstdlib>
#include <new>

namespace {
constexpr std::size_t limit = 16 * 1024;
} // namespace

void* operator new(std::size_t size)
{
    if (size < limit) {
        if (void* p = std::malloc(size == 0 ? 1 : size)) {
            return p;
        }
    }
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
