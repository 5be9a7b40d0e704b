#pragma once
// 16-byte {pointer, counter} words swapped as one value. The counter defeats the reuse problem of
// compare-and-swap: a pointer that comes back after other operations carries a different counter.
// The project builds with -mcx16, so the swap is an inline cmpxchg16b. The 16-byte __atomic builtins would
// go through libatomic under g++, which is why the plain build uses the __sync form; under ThreadSanitizer
// the __atomic builtins are used because they are what it models (with memory orders).
#include <cstdint>

#if defined(__SANITIZE_THREAD__)
#define VEXIL_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VEXIL_TSAN 1
#endif
#endif

#if defined(VEXIL_TSAN)
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
#endif

// Low word: the pointer; high word: the counter. The memory must be 16-byte aligned.
typedef unsigned __int128 AtomicPairValue;

inline AtomicPairValue MakeAtomicPair(const void* pointer, uint64_t counter)
{
    return static_cast<AtomicPairValue>(reinterpret_cast<uintptr_t>(pointer)) |
           (static_cast<AtomicPairValue>(counter) << 64);
}

template <class T>
inline T* AtomicPairPointer(AtomicPairValue value)
{
    return reinterpret_cast<T*>(static_cast<uintptr_t>(value));
}

inline uint64_t AtomicPairCounter(AtomicPairValue value) { return static_cast<uint64_t>(value >> 64); }

// One single-copy-atomic snapshot of both words, with acquire ordering.
inline AtomicPairValue AtomicPairLoad(AtomicPairValue* pair)
{
#if defined(VEXIL_TSAN)
    return __atomic_load_n(pair, __ATOMIC_ACQUIRE);
#else
    // x86-64 has no 16-byte load that is guaranteed atomic: a compare-and-swap whose expected and desired
    // values are equal either rewrites the same value or fails, and both ways returns the current pair.
    return __sync_val_compare_and_swap(pair, AtomicPairValue(0), AtomicPairValue(0));
#endif
}

// Swaps *pair from expected to desired (acquire and release). On failure expected receives the current pair,
// which becomes the caller's next expectation.
inline bool AtomicPairCompareExchange(AtomicPairValue* pair, AtomicPairValue& expected, AtomicPairValue desired)
{
#if defined(VEXIL_TSAN)
    return __atomic_compare_exchange_n(pair, &expected, desired, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
#else
    AtomicPairValue previous = __sync_val_compare_and_swap(pair, expected, desired);
    bool swapped = previous == expected;
    expected = previous;
    return swapped;
#endif
}

// Brackets the reads of a node another thread may have taken meanwhile (its link, its payload). Such a read
// is discarded when the following swap fails, so it is no race of the algorithm; the owner of the node may
// be writing it with plain stores. Under ThreadSanitizer these reads are not recorded (the acquire of an
// atomic load inside still synchronises); elsewhere the brackets are empty.
#if defined(VEXIL_TSAN)
#define VEXIL_SPECULATIVE_READS_BEGIN() AnnotateIgnoreReadsBegin(__FILE__, __LINE__)
#define VEXIL_SPECULATIVE_READS_END() AnnotateIgnoreReadsEnd(__FILE__, __LINE__)
#else
#define VEXIL_SPECULATIVE_READS_BEGIN() ((void)0)
#define VEXIL_SPECULATIVE_READS_END() ((void)0)
#endif
