#pragma once
// Helpers for tests that need objects nothing refers to: a conservative collector takes any stale
// word on a scanned stack for a reference, so garbage is made on a helper thread whose stack is
// gone (and unregistered) when the collection runs.
#include <functional>
#include <thread>

#include "Platform/Transil/Heap.h"

namespace TestSupport {

inline void OnFreshThread(const std::function<void()>& body)
{
    std::thread thread([&] {
        Transil::ThreadScope scope;
        body();
    });
    thread.join();
}

// Several collections: one pass may keep a few blocks through stale words in registers.
inline void CollectFully()
{
    for (int i = 0; i < 3; ++i)
        Transil::Heap::Collect();
}

}  // namespace TestSupport
