#pragma once
// Stores a per-frame field only when its value changes. The main thread and the systems' jobs run on different
// cores: a store, even of the value already there, takes the line away from the core that read it last, and the
// next read there waits for it to come back.
#include <cstring>

namespace particles_internal {

// Stores value unless the field already holds it, bit for bit.
template <class T>
inline void StoreIfChanged(T& field, const T& value)
{
    if (std::memcmp(&field, &value, sizeof(T)) != 0)
        field = value;
}

}  // namespace particles_internal
