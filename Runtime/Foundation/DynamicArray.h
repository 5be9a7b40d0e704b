#pragma once
// The engine's growable array of plain values, with a memory label and optional borrowed storage.
#include "Runtime/Foundation/MemoryLabel.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

// The type-erased routines every dynamic_array instance shares; the template only adds the element type.
struct DynamicArrayCore {
    // Top bit of the capacity word: the buffer belongs to someone else and is never freed or reallocated.
    static constexpr size_t kNotOwnedBit = size_t(1) << (sizeof(size_t) * 8 - 1);

    void* m_Data = nullptr;
    MemoryLabel m_Label = kMemDynamicArray;
    size_t m_Size = 0;
    size_t m_Capacity = 0;  // element count, top bit = not owned

    size_t Capacity() const { return m_Capacity & ~kNotOwnedBit; }
    bool Owns() const { return (m_Capacity & kNotOwnedBit) == 0; }

    // Frees an owned buffer; size and capacity become 0.
    void Release();
    // Makes room for count elements. A borrowed buffer is copied into a new owned block, an owned one is
    // reallocated. Returns false, with nothing changed, when the size overflows or memory runs out.
    bool Reserve(size_t count, size_t elementSize, size_t alignment);
    // Reserve for one more element than the size, doubling the capacity (at least 1).
    bool Grow(size_t elementSize, size_t alignment);
    // Reserve for count elements, at least doubling the capacity when it must grow.
    bool ReserveGeometric(size_t count, size_t elementSize, size_t alignment);
    // Borrows [first, first + count): frees an owned buffer first; size = capacity = count, not owned.
    void AssignExternal(void* first, size_t count);
};

// Elements are moved with memcpy and never destroyed, so only trivially copyable types are allowed.
// Layout: {data; label (32-bit); size; capacity}.
template <class T>
class dynamic_array {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "dynamic_array holds plain values");

public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    dynamic_array() = default;
    explicit dynamic_array(MemoryLabel label) { m_Core.m_Label = label; }
    dynamic_array(const dynamic_array& other)
    {
        m_Core.m_Label = other.m_Core.m_Label;
        assign(other.begin(), other.end());
    }
    dynamic_array(dynamic_array&& other) noexcept : m_Core(other.m_Core)
    {
        other.m_Core = DynamicArrayCore{nullptr, other.m_Core.m_Label, 0, 0};
    }
    ~dynamic_array() { m_Core.Release(); }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other) {
            m_Core.Release();
            m_Core = other.m_Core;
            other.m_Core = DynamicArrayCore{nullptr, m_Core.m_Label, 0, 0};
        }
        return *this;
    }

    size_t size() const { return m_Core.m_Size; }
    size_t capacity() const { return m_Core.Capacity(); }
    bool empty() const { return m_Core.m_Size == 0; }
    bool owns_data() const { return m_Core.Owns(); }
    MemoryLabel get_memory_label() const { return m_Core.m_Label; }
    // Takes effect for the next allocation; an array with storage keeps its block's label.
    void set_memory_label(MemoryLabel label)
    {
        if (m_Core.m_Data == nullptr)
            m_Core.m_Label = label;
    }

    T* data() { return static_cast<T*>(m_Core.m_Data); }
    const T* data() const { return static_cast<const T*>(m_Core.m_Data); }
    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    T& back() { return data()[size() - 1]; }
    const T& front() const { return data()[0]; }
    const T& back() const { return data()[size() - 1]; }

    // Appends a copy; returns false (array unchanged) when memory ran out.
    bool push_back(const T& value)
    {
        if (m_Core.m_Size == m_Core.Capacity()) {
            T copy = value;  // value may live in the buffer that growing replaces
            if (!m_Core.Grow(sizeof(T), alignof(T)))
                return false;
            data()[m_Core.m_Size++] = copy;
            return true;
        }
        data()[m_Core.m_Size++] = value;
        return true;
    }
    // Appends an element left as it is in memory, for the caller to fill in place (no copy made first); growth as
    // push_back's. Returns null (array unchanged) when memory ran out.
    T* push_back_uninitialized()
    {
        if (m_Core.m_Size == m_Core.Capacity() && !m_Core.Grow(sizeof(T), alignof(T)))
            return nullptr;
        return data() + m_Core.m_Size++;
    }
    void pop_back() { --m_Core.m_Size; }

    bool reserve(size_t count) { return m_Core.Reserve(count, sizeof(T), alignof(T)); }
    // As reserve, with a stricter alignment for the buffer (kept while later growth stays within the capacity).
    bool reserve_aligned(size_t count, size_t alignment) { return m_Core.Reserve(count, sizeof(T), alignment); }
    // Size 0, storage kept.
    void clear() { m_Core.m_Size = 0; }
    // Frees owned storage; size and capacity 0.
    void release() { m_Core.Release(); }

    // New elements are left as they are in memory.
    bool resize_uninitialized(size_t count)
    {
        if (!m_Core.Reserve(count, sizeof(T), alignof(T)))
            return false;
        m_Core.m_Size = count;
        return true;
    }
    // New elements are copies of value. The capacity grows to exactly count, or at least doubles when
    // geometric is asked for.
    bool resize_initialized(size_t count, const T& value = T(), bool geometric = false)
    {
        T copy = value;
        bool ok = geometric ? m_Core.ReserveGeometric(count, sizeof(T), alignof(T))
                            : m_Core.Reserve(count, sizeof(T), alignof(T));
        if (!ok)
            return false;
        for (size_t i = m_Core.m_Size; i < count; ++i)
            data()[i] = copy;
        m_Core.m_Size = count;
        return true;
    }

    // Replaces the contents with [first, last), which must not lie inside this array.
    bool assign(const T* first, const T* last)
    {
        size_t count = static_cast<size_t>(last - first);
        if (!m_Core.Reserve(count, sizeof(T), alignof(T)))
            return false;
        if (count != 0)
            std::memmove(data(), first, count * sizeof(T));
        m_Core.m_Size = count;
        return true;
    }

    // Inserts [first, last) before position; the range must not lie inside this array.
    // Returns the position of the first inserted element, or null when memory ran out.
    T* insert(T* position, const T* first, const T* last)
    {
        size_t index = static_cast<size_t>(position - data());
        size_t count = static_cast<size_t>(last - first);
        if (!m_Core.ReserveGeometric(m_Core.m_Size + count, sizeof(T), alignof(T)))
            return nullptr;
        T* at = data() + index;
        if (count != 0) {
            std::memmove(at + count, at, (m_Core.m_Size - index) * sizeof(T));
            std::memcpy(at, first, count * sizeof(T));
        }
        m_Core.m_Size += count;
        return at;
    }

    // Views caller memory of (last - first) elements: size = capacity, not owned, never freed.
    // Growing later copies it into an owned block.
    void AssignExternal(T* first, T* last) { m_Core.AssignExternal(first, static_cast<size_t>(last - first)); }

private:
    DynamicArrayCore m_Core;
};
