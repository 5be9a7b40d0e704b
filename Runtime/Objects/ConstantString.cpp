/*
 * Stores a string as one pointer, either into the shared common-string table or to characters in a
 * reference-counted heap block. The block's header sits directly before the characters, and only
 * heap strings have one, so each path tests for a common string before touching a count. Copies
 * share the block, and the last release frees it.
 */
#include "Runtime/Objects/ConstantString.h"

#include "Runtime/Serialization/CommonString.h"

#include <atomic>
#include <cstring>

namespace {
constexpr size_t kHeaderSize = 8;

struct BlockHeader {
    UInt32 label;
    std::atomic<UInt32> refCount;
};
// HeaderOf steps back by this fixed distance, so a header of another size would make it miss the
// block's start.
static_assert(sizeof(BlockHeader) == kHeaderSize, "the header sits just before the characters");

BlockHeader* HeaderOf(const char* text)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(text) - kHeaderSize);
}

const char* SharedEmptyString() { return CommonString(kCommonStringEmpty); }
}  // namespace

ConstantString::ConstantString() : m_Buffer(SharedEmptyString()) {}

// The buffer starts null because Assign releases the old value first and must find nothing to
// release.
ConstantString::ConstantString(const char* text, MemoryLabel label) : m_Buffer(nullptr) { Assign(text, label); }

ConstantString::ConstantString(const ConstantString& other) : m_Buffer(nullptr) { Copy(other); }

ConstantString& ConstantString::operator=(const ConstantString& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

ConstantString::~ConstantString() { Release(); }

bool ConstantString::IsHeapString() const { return m_Buffer != nullptr && !IsCommonStringPointer(m_Buffer); }

// Zero means that no heap block is held, as with a common string.
UInt32 ConstantString::GetRefCount() const
{
    return IsHeapString() ? HeaderOf(m_Buffer)->refCount.load(std::memory_order_acquire) : 0;
}

void ConstantString::InitEmpty()
{
    Release();
    m_Buffer = SharedEmptyString();
}

void ConstantString::Assign(const char* text, MemoryLabel label)
{
    Release();
    if (text == nullptr) {
        m_Buffer = SharedEmptyString();
        return;
    }
    // A text found in the common table needs no allocation and no count.
    if (const char* common = FindCommonString(text)) {
        m_Buffer = common;
        return;
    }
    const size_t length = strlen(text);
    // Room for header, characters and terminator: "abc", if not a common string, takes 8 + 3 + 1 =
    // 12 bytes and starts with a count of 1.
    void* memory = MallocWithLabel(kHeaderSize + length + 1, 16, label, 0, __FILE__, __LINE__);
    if (memory == nullptr) {
        m_Buffer = SharedEmptyString();  // the memory system has reported it
        return;
    }
    BlockHeader* header = new (memory) BlockHeader{static_cast<UInt32>(label), {1}};
    char* characters = reinterpret_cast<char*>(header) + kHeaderSize;
    memcpy(characters, text, length + 1);
    m_Buffer = characters;
}

void ConstantString::Copy(const ConstantString& source)
{
    if (&source == this)
        return;
    const char* text = source.m_Buffer;
    // Count the source's block before dropping ours: both may be the same block.
    if (text != nullptr && !IsCommonStringPointer(text))
        HeaderOf(text)->refCount.fetch_add(1, std::memory_order_seq_cst);
    Release();
    m_Buffer = text != nullptr ? text : SharedEmptyString();
}

void ConstantString::Release()
{
    if (m_Buffer != nullptr && !IsCommonStringPointer(m_Buffer)) {
        BlockHeader* header = HeaderOf(m_Buffer);
        // fetch_sub returns the count before the subtraction, so 1 means this was the last holder.
        // The label is read out before the header is destroyed, since freeing needs it.
        if (header->refCount.fetch_sub(1, std::memory_order_seq_cst) == 1) {
            const MemoryLabel label = static_cast<MemoryLabel>(header->label);
            header->~BlockHeader();
            FreeWithLabel(header, label);
        }
    }
    m_Buffer = nullptr;
}

bool ConstantString::operator==(const char* text) const
{
    // A null on either side compares as an empty string.
    const char* mine = m_Buffer != nullptr ? m_Buffer : "";
    return strcmp(mine, text != nullptr ? text : "") == 0;
}
