#pragma once
// Base of shared data with an atomic reference count; the last Release destroys the object and frees it with the
// label it was made under.
#include "Runtime/Foundation/MemoryLabel.h"

#include <atomic>
#include <cstdint>

class ThreadSharedObject {
public:
    ThreadSharedObject() : m_RefCount(1) {}
    virtual ~ThreadSharedObject();
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release(MemoryLabel label);
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> m_RefCount;
};
