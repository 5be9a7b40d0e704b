/*
 * Registers two script classes that each hold a native engine value through m_Ptr, and gives them
 * their lifetime code. The constructor fills m_Ptr and the finalizer gives the value back. The
 * curve goes through the Init and Cleanup internal calls, while the gradient uses the owned-value
 * helpers directly.
 */
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"

#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/Gradient.h"
#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/Internal/OwnedNativeValue.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/Exception.h"

namespace VexilEngine {

// The pointer is plain data to the collector, never a reference: the native value is engine memory.
TRANSIL_DEFINE_CLASS(AnimationCurve, "VexilEngine", "AnimationCurve", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_Ptr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&AnimationCurve::Finalize>();
    VEXIL_RECORD_BOUND_MEMBERS(AnimationCurve);
}

VEXIL_DEFINE_BOUND_MEMBERS(AnimationCurve)

void AnimationCurve::Ctor()
{
    // A pointer that is already set is kept, so a repeated constructor call does not put a second
    // curve over the first.
    if (m_Ptr == nullptr)
        VEXIL_INTERNAL_CALL(AnimationCurve_Init)(this, nullptr);
    // A pointer still null after Init is taken as a failed allocation.
    if (m_Ptr == nullptr)
        Transil::ThrowOutOfMemory();
}

void AnimationCurve::Finalize() { VEXIL_INTERNAL_CALL(AnimationCurve_Cleanup)(this); }

TRANSIL_DEFINE_CLASS(Gradient, "VexilEngine", "Gradient", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_Ptr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&Gradient::Finalize>();
    VEXIL_RECORD_BOUND_MEMBERS(Gradient);
}

VEXIL_DEFINE_BOUND_MEMBERS(Gradient)

void Gradient::Ctor() { MakeOwnedNativeValue<::Gradient>(m_Ptr); }

void Gradient::Finalize() { FreeOwnedNativeValue<::Gradient>(m_Ptr); }

}  // namespace VexilEngine
