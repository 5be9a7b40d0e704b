#pragma once
// The base of engine-owned handles that are not engine objects (animation states and the like): the native
// record's pointer alone. A handle whose pointer is null counts as null.
#include "Platform/Transil/ClassRecord.h"

#include <cstdint>

namespace VexilEngine {

struct TrackedReference : Transil::Object {
    TRANSIL_CLASS(TrackedReference);
    TRANSIL_DECLARE_FIELD(void*, m_Ptr, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    // Both null: equal; one null: equal when the other's pointer is null; else equal pointers.
    static bool op_Equality(TrackedReference* x, TrackedReference* y) noexcept;
    static bool op_Inequality(TrackedReference* x, TrackedReference* y) noexcept { return !op_Equality(x, y); }
    static bool op_Implicit(TrackedReference* exists) noexcept { return !op_Equality(exists, nullptr); }
    // Another class compares as null.
    bool EqualsImpl(Transil::Object* other);
    int32_t GetHashCodeImpl() { return static_cast<int32_t>(reinterpret_cast<intptr_t>(m_Ptr)); }
};

}  // namespace VexilEngine
