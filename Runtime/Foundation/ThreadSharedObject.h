#pragma once
// Base of data shared between threads and freed by whoever drops the last reference.
#include "Runtime/Foundation/MemoryLabel.h"

#include <atomic>
#include <cstdint>

class ThreadSharedObject {
public:
    ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef();
    // Drops one reference; the last one runs the destructor and frees the object with the label
    // it was allocated under (the object must start its own allocation).
    void Release(MemoryLabel label);
    int32_t GetRefCount() const;

protected:
    virtual ~ThreadSharedObject();

private:
    std::atomic<int32_t> m_RefCount{1};
};
