// Two ways to see every malloc: a sanitizer owns malloc and would crash before
// main if the test replaced it, but it calls a hook on each allocation; without a
// sanitizer the test replaces malloc, calloc and realloc and passes them on to libc.
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELTRONA_SANITIZER_OWNS_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELTRONA_SANITIZER_OWNS_MALLOC 1
#endif
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void countOne()
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#ifdef VELTRONA_SANITIZER_OWNS_MALLOC

// Declared here: GCC ships no <sanitizer/allocator_interface.h>, but its sanitizer
// run-times export the function as clang's do.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void onMalloc(const volatile void*, std::size_t) { countOne(); }
void onFree(const volatile void*) {}
}  // namespace

namespace sonoview::test {
void startCountingAllocations()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    (void)installed;
    allocations = 0;
    counting = true;
}
}  // namespace sonoview::test

#else

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

void* malloc(std::size_t size)
{
    countOne();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    countOne();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size)
{
    countOne();
    return __libc_realloc(p, size);
}
}

namespace sonoview::test {
void startCountingAllocations()
{
    allocations = 0;
    counting = true;
}
}  // namespace sonoview::test

#endif

namespace sonoview::test {
long stopCountingAllocations()
{
    counting = false;
    return allocations.load();
}
}  // namespace sonoview::test
