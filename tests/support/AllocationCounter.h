#pragma once
// Counts the program's heap allocations, for tests and benchmarks that must allocate nothing
// in a steady step. It replaces the global operator new and delete, so include it in exactly
// one source file of an executable, and keep that file out of the batched build
// (SKIP_UNITY_BUILD_INCLUSION), so the replacement does not share a unit with what it counts.
//
//   long long before = sky::test::Allocations();
//   ... the step ...
//   EXPECT_EQ(sky::test::Allocations() - before, 0);

#include <atomic>
#include <cstdlib>
#include <new>

namespace sky::test
{
inline std::atomic<long long> g_AllocationCount{0};
inline long long Allocations() { return g_AllocationCount.load(std::memory_order_relaxed); }
} // namespace sky::test

void* operator new(std::size_t n)
{
    sky::test::g_AllocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// The replacement pair is malloc/free underneath; GCC cannot see that the two belong together.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
