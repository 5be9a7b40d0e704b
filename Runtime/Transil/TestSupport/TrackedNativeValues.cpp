#include "Runtime/Transil/TestSupport/TrackedNativeValues.h"

#include <map>
#include <mutex>

namespace {

// Finalizers run on the main thread, but a lock costs nothing here and keeps the registry safe anyway.
std::mutex s_Mutex;
std::map<void*, void (*)(void*)>& Values()
{
    static std::map<void*, void (*)(void*)> values;
    return values;
}

}  // namespace

void TrackNativeValue(void* value, void (*destroy)(void*))
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    Values()[value] = destroy;
}

bool UntrackNativeValue(void* value)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return Values().erase(value) != 0;
}

void FreeTrackedNativeValues()
{
    std::map<void*, void (*)(void*)> left;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        left.swap(Values());
    }
    for (const auto& [value, destroy] : left)
        destroy(value);
}
