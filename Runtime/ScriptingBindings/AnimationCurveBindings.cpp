// Float curves behind their script handles: the engine's curve the handle owns.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"

namespace VexilEngine::Bindings {

float AnimationCurve_Evaluate(VexilEngine::AnimationCurve* self, float time)
{
    if (self == nullptr || self->m_Ptr == nullptr)
        RaiseNullReferenceException("GetRef");
    return static_cast<::AnimationCurve*>(self->m_Ptr)->Evaluate(time);
}

}  // namespace VexilEngine::Bindings
