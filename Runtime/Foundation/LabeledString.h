#pragma once
// The engine's string: the standard string whose heap buffers carry a memory label.
#include "Runtime/Foundation/MemoryLabel.h"

#include <cstddef>
#include <new>
#include <string>

// Allocator of the labelled strings: heap buffers come from MallocWithLabel, 16-byte aligned.
// Growth and the inline buffer are the standard library's own (it doubles the capacity on growth
// and keeps 15 characters inline), which stands in for a hand-made 22-character layout.
template <MemoryLabel Label>
class LabeledStringAllocator {
public:
    typedef char value_type;
    template <class U>
    struct rebind {
        static_assert(sizeof(U) == 1, "labelled strings hold bytes");
        typedef LabeledStringAllocator other;
    };

    LabeledStringAllocator() = default;

    char* allocate(size_t count)
    {
        void* block = MallocWithLabel(count, 16, Label, kAllocateOptionNone, __FILE__, __LINE__);
        // The memory system has already reported the failure; a standard container cannot carry on without memory.
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<char*>(block);
    }
    void deallocate(char* block, size_t) { FreeWithLabel(block, Label); }

    // The standard string allows (max_size() - 1) / 2 characters: this makes its longest 0x7FFFFFEF.
    size_t max_size() const { return 0xFFFFFFDFu; }

    bool operator==(const LabeledStringAllocator&) const { return true; }
    bool operator!=(const LabeledStringAllocator&) const { return false; }
};

// Ordinary engine strings (label String).
typedef std::basic_string<char, std::char_traits<char>, LabeledStringAllocator<kMemString>> LabeledString;
// Process-wide constant strings (label StaticString).
typedef std::basic_string<char, std::char_traits<char>, LabeledStringAllocator<kMemStaticString>> StaticLabeledString;
