#include "Runtime/ScriptingAPI/NativeValueWrappers.h"

#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/Gradient.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"

#include "Platform/Transil/Exception.h"

namespace VexilEngine {

namespace {
constexpr MemoryLabel kNativeValueLabel = kMemScriptingNativeRuntime;
}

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
    if (m_Ptr == nullptr)
        VEXIL_INTERNAL_CALL(AnimationCurve_Init)(this, nullptr);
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

void Gradient::Ctor()
{
    if (m_Ptr == nullptr)
        m_Ptr = VexilNew<::Gradient>(kNativeValueLabel);
    if (m_Ptr == nullptr)
        Transil::ThrowOutOfMemory();
}

void Gradient::Finalize()
{
    VexilDelete(static_cast<::Gradient*>(m_Ptr), kNativeValueLabel);
    m_Ptr = nullptr;
}

TRANSIL_DEFINE_CLASS(RectOffset, "VexilEngine", "RectOffset", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_Ptr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&RectOffset::Finalize>();
}

void RectOffset::Ctor()
{
    if (m_Ptr == nullptr)
        m_Ptr = VexilNew<::RectOffset>(kNativeValueLabel);
    if (m_Ptr == nullptr)
        Transil::ThrowOutOfMemory();
}

void RectOffset::Finalize()
{
    VexilDelete(static_cast<::RectOffset*>(m_Ptr), kNativeValueLabel);
    m_Ptr = nullptr;
}

TRANSIL_DEFINE_CLASS(GUIStyle, "VexilEngine", "GUIStyle", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_Ptr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&GUIStyle::Finalize>();
    TRANSIL_METHOD(InternalOnAfterDeserialize);
}

void GUIStyle::Ctor()
{
    if (m_Ptr == nullptr)
        m_Ptr = VexilNew<::GUIStyle>(kNativeValueLabel);
    if (m_Ptr == nullptr)
        Transil::ThrowOutOfMemory();
}

void GUIStyle::Finalize()
{
    VexilDelete(static_cast<::GUIStyle*>(m_Ptr), kNativeValueLabel);
    m_Ptr = nullptr;
}

}  // namespace VexilEngine
