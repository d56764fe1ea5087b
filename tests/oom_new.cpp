// Test-only allocator: every allocation of ARGOP_OOM_LIMIT bytes or more fails, as if memory ran
// out.
#include <cstdlib>
#include <new>

void* operator new(std::size_t size)
{
    if (size < ARGOP_OOM_LIMIT) {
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
