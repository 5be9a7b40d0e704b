#pragma once
// Private helpers of the file systems; not for use outside Runtime/Foundation.
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/MemoryLabel.h"

#include <cstddef>
#include <new>
#include <string>

// Standard-container allocator that takes its memory from the memory system under one label.
template <class T, MemoryLabel kLabel>
struct FileLabelAllocator {
    typedef T value_type;
    FileLabelAllocator() = default;
    template <class U>
    FileLabelAllocator(const FileLabelAllocator<U, kLabel>&)
    {
    }
    template <class U>
    struct rebind {
        typedef FileLabelAllocator<U, kLabel> other;
    };

    T* allocate(size_t count)
    {
        void* memory = MallocWithLabel(count * sizeof(T), alignof(T), kLabel);
        if (memory == nullptr)
            throw std::bad_alloc();  // the memory system has reported it; containers cannot carry on
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) { FreeWithLabel(pointer, kLabel); }
    bool operator==(const FileLabelAllocator&) const { return true; }
    bool operator!=(const FileLabelAllocator&) const { return false; }
};

typedef std::basic_string<char, std::char_traits<char>, FileLabelAllocator<char, kMemFile>> FileString;

// True when the enumeration flags drop a record whose last path component is name.
bool IsDroppedByEnumerateFlags(int32_t flags, bool isDirectory, bool isHidden, const char* name);

// Fills an enumeration record; false when the path does not fit (the record would name another file).
bool FillFileEntryInfo(FileEntryInfo& info, const char* path, bool isDirectory, bool isHidden);

// Binds entry to path on the given handler without asking the registry (children of a directory stay
// with the handler of their parent). False when the path is refused.
bool BindEntryToHandler(FileEntry& entry, const char* path, FileSystemHandler* handler);

// True when both entries name one file of one handler: the same text, the same memory node, or
// the same local inode.
bool EntriesNameSameFile(const FileEntry& a, const FileEntry& b);
