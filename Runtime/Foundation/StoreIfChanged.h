#pragma once
// Stores a field only when its value changes. Where threads on different cores share data (the main thread and
// the jobs it hands work to), a store, even of the value already there, takes the line away from the core that
// read it last, and the next read there waits for it to come back.
#include <cstring>

// Stores value unless the field already holds it, bit for bit.
template <class T>
inline void StoreIfChanged(T& field, const T& value)
{
    if (std::memcmp(&field, &value, sizeof(T)) != 0)
        field = value;
}
