/*
 * Compares script references by the native pointer they hold, so two separate objects with the
 * same m_Ptr are equal.
 */
#include "Runtime/ScriptingAPI/TrackedReference.h"

#include "Platform/Transil/CoreClasses.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(TrackedReference, "VexilEngine", "TrackedReference", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(op_Equality);
    TRANSIL_METHOD(op_Inequality);
    TRANSIL_METHOD(op_Implicit);
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
}

bool TrackedReference::op_Equality(TrackedReference* x, TrackedReference* y) noexcept
{
    if (x == nullptr && y == nullptr)
        return true;
    // Null equals a reference whose m_Ptr is null, whichever side it is on.
    if (x == nullptr)
        return y->m_Ptr == nullptr;
    if (y == nullptr)
        return x->m_Ptr == nullptr;
    return x->m_Ptr == y->m_Ptr;
}

bool TrackedReference::EqualsImpl(Transil::Object* other)
{
    // op_Equality accepts null on either side, so the cast result needs no check.
    return op_Equality(Transil::As<TrackedReference>(other), this);
}

}  // namespace VexilEngine
