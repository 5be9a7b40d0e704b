#pragma once
// An owning pointer to a raw block (no constructor or destructor runs) that frees it with its memory label.
#include "Runtime/Foundation/MemoryLabel.h"

// Temporary scratch blocks take label TempAlloc; the command data of a rendering command buffer takes Utility.
template <class T>
class LabelledPtr {
public:
    LabelledPtr() = default;
    LabelledPtr(T* block, MemoryLabel label) : m_Pointer(block), m_Label(label) {}
    ~LabelledPtr() { FreeWithLabel(m_Pointer, m_Label); }

    LabelledPtr(const LabelledPtr&) = delete;
    LabelledPtr& operator=(const LabelledPtr&) = delete;
    LabelledPtr(LabelledPtr&& other) noexcept : m_Pointer(other.m_Pointer), m_Label(other.m_Label)
    {
        other.m_Pointer = nullptr;
    }
    LabelledPtr& operator=(LabelledPtr&& other) noexcept
    {
        if (this != &other) {
            Reset(other.m_Pointer, other.m_Label);
            other.m_Pointer = nullptr;
        }
        return *this;
    }

    // Frees the block held so far and takes ownership of another.
    void Reset(T* block, MemoryLabel label)
    {
        FreeWithLabel(m_Pointer, m_Label);
        m_Pointer = block;
        m_Label = label;
    }
    // Gives up ownership without freeing.
    T* Release()
    {
        T* block = m_Pointer;
        m_Pointer = nullptr;
        return block;
    }

    T* Get() const { return m_Pointer; }
    MemoryLabel GetLabel() const { return m_Label; }
    T& operator*() const { return *m_Pointer; }
    T* operator->() const { return m_Pointer; }
    explicit operator bool() const { return m_Pointer != nullptr; }

private:
    T* m_Pointer = nullptr;
    MemoryLabel m_Label = kMemTempAlloc;
};
