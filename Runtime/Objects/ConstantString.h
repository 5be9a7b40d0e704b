#pragma once
// ConstantString: an interned name kept as one pointer to its characters. A text equal to a common type or
// field name points into the constant common-string table and costs nothing; any other text lives in a
// shared heap block that copies reference atomically, from any thread.
//
// Heap block, 16-byte aligned: {uint32 memory label; uint32 reference count; characters; NUL}; the pointer
// points at the characters. The count has a word of its own so that no number of copies can run it into
// the label (a 16-bit count sharing the label's word would wrap after 65,535 copies and free the block
// with a wrong label while copies still point at it).
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Serialization/SerializationTypes.h"

class ConstantString {
public:
    ConstantString();  // the shared empty string
    ConstantString(const char* text, MemoryLabel label);
    ConstantString(const ConstantString& other);
    ConstantString& operator=(const ConstantString& other);
    ~ConstantString();

    // Releases what the string holds and points it at the shared empty string.
    void InitEmpty();
    // Releases what the string holds, then shares the common copy of the text or makes a block of its own.
    void Assign(const char* text, MemoryLabel label);
    // Releases what the string holds and shares the source's text.
    void Copy(const ConstantString& source);
    // Drops this reference (the last one frees the block); the pointer becomes null.
    void Release();

    const char* c_str() const { return m_Buffer; }
    bool empty() const { return m_Buffer == nullptr || m_Buffer[0] == '\0'; }
    // Text comparison (equal texts need not share a pointer).
    bool operator==(const char* text) const;
    bool operator==(const ConstantString& other) const { return *this == other.m_Buffer; }

    // Whether the text lives in a heap block, and that block's count (0 for common or empty strings).
    bool IsHeapString() const;
    UInt32 GetRefCount() const;

private:
    const char* m_Buffer;
};
