#pragma once
// A standard-library allocator whose blocks carry a memory label (containers of the serialization layer).
#include "Runtime/Foundation/MemoryLabel.h"

#include <cstddef>
#include <new>

template <class T, MemoryLabel kLabel>
class LabelAllocator {
public:
    typedef T value_type;
    template <class U>
    struct rebind {
        typedef LabelAllocator<U, kLabel> other;
    };

    LabelAllocator() noexcept = default;
    template <class U>
    LabelAllocator(const LabelAllocator<U, kLabel>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        void* memory = MallocWithLabel(count * sizeof(T), alignof(T), kLabel);
        if (memory == nullptr)
            throw std::bad_alloc();  // the standard containers require it; the memory system reports first
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) noexcept { FreeWithLabel(pointer, kLabel); }

    template <class U>
    bool operator==(const LabelAllocator<U, kLabel>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const LabelAllocator<U, kLabel>&) const noexcept
    {
        return false;
    }
};
