#pragma once
// The native values of the tests' engine-class script objects. A finalizer frees its object's value, but
// the collector need not finalize every object before the runtime shuts down: what is left is freed after
// the shutdown, so the tests leak nothing.
#include <utility>

void TrackNativeValue(void* value, void (*destroy)(void* value));
// False when the value is not tracked (already freed).
bool UntrackNativeValue(void* value);
// Frees every value still tracked: call after the script runtime has shut down.
void FreeTrackedNativeValues();

template <class T>
T* NewTrackedNativeValue()
{
    T* value = new T();
    TrackNativeValue(value, [](void* p) { delete static_cast<T*>(p); });
    return value;
}

template <class T>
void DeleteTrackedNativeValue(T* value)
{
    if (value != nullptr && UntrackNativeValue(value))
        delete value;
}
