#pragma once
// What the value types' boxed Equals and GetHashCode share: the other side unboxed when it is a boxed value of
// the same type, and the mix of component hashes the runtime's vectors, rotations and rectangles use.
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Object.h"

#include <cstdint>

namespace VexilEngine {

// The boxed V that other holds, or null when other is null or of another class (Equals then answers false).
template <class V>
V* BoxedAs(Transil::Object* other)
{
    if (other == nullptr || other->m_Class != V::StaticClass())
        return nullptr;
    return static_cast<V*>(Transil::UnboxAddress(other));
}

// Equals of a value whose named float components must match exactly (NaN equal to NaN) in a boxed V.
template <class V, class... Components>
bool BoxedComponentsEqual(const V& self, Transil::Object* other, Components... components)
{
    const V* value = BoxedAs<V>(other);
    return value != nullptr && (FloatEquals(self.*components, value->*components) && ...);
}

// 32-bit shifts of the hash words: left shifts wrap, right shifts keep the sign.
inline int32_t ShiftLeft(int32_t value, int bits) { return static_cast<int32_t>(static_cast<uint32_t>(value) << bits); }

// Two to four component hashes mixed as a ^ b << 2 ^ c >> 2 ^ d >> 1 (a missing one adds nothing).
inline int32_t MixHashes(int32_t a, int32_t b, int32_t c = 0, int32_t d = 0)
{
    return a ^ ShiftLeft(b, 2) ^ (c >> 2) ^ (d >> 1);
}

// The same over the float components' hashes.
template <class... Floats>
int32_t MixFloatHashes(Floats... components)
{
    return MixHashes(FloatHash(components)...);
}

}  // namespace VexilEngine
