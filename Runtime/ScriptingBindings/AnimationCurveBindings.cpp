// Float curves behind their script handles: the engine's curve the handle owns.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/Array.h"

#include <algorithm>
#include <vector>

namespace VexilEngine::Bindings {

// The functions below read and write script keys through pointers to engine keys. If the two types
// came to differ in size, array steps would land between keys, so the build stops here instead.
static_assert(sizeof(Keyframe) == sizeof(::Keyframe), "script keys cross as the engine's");

namespace {

// The script handle's curve is made and freed with the same label.
constexpr MemoryLabel kCurveLabel = kMemScriptingNativeRuntime;

::AnimationCurve& NativeCurve(VexilEngine::AnimationCurve* self) { return HandleValue<::AnimationCurve>(self); }

}  // namespace

void AnimationCurve_SetKeys(VexilEngine::AnimationCurve* self, Transil::ArrayBase* keys);

void AnimationCurve_Init(VexilEngine::AnimationCurve* self, Transil::ArrayBase* keys)
{
    // The curve must exist before the keys are set, because SetKeys works on the curve behind the
    // handle. Null keys leave the new curve as it was made.
    MakeHandleValue<::AnimationCurve>(self, kCurveLabel);
    if (keys != nullptr && self->m_Ptr != nullptr)
        AnimationCurve_SetKeys(self, keys);
}

// The handle's pointer is cleared along with the curve, so Cleanup can be called again, or be
// followed by the finalizer, without a second free.
void AnimationCurve_Cleanup(VexilEngine::AnimationCurve* self) { FreeHandleValue<::AnimationCurve>(self, kCurveLabel); }

int32_t AnimationCurve_get_length(VexilEngine::AnimationCurve* self) { return NativeCurve(self).GetKeyCount(); }

void AnimationCurve_SetKeys(VexilEngine::AnimationCurve* self, Transil::ArrayBase* keys)
{
    ::AnimationCurve& curve = NativeCurve(self);
    // Sorting works on a copy, so the script's own array keeps its order.
    std::vector<::Keyframe> sorted;
    if (keys != nullptr) {
        auto* array = static_cast<Transil::Array<Keyframe>*>(keys);
        const auto* first = reinterpret_cast<const ::Keyframe*>(array->Data());
        sorted.assign(first, first + array->Length());
    }
    // Keys are put in order of time. The sort is stable, so keys with equal times stay in the
    // order the script gave: (1, 5) before (1, 7) remains so.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ::Keyframe& a, const ::Keyframe& b) { return a.time < b.time; });
    // For null keys the copy is empty, and assigning an empty range clears the curve.
    curve.Assign(sorted.data(), sorted.data() + sorted.size());
    // What the cache holds belongs to the previous keys, so it must go once they are replaced.
    curve.InvalidateCache();
}

void AnimationCurve_GetKey_Internal(VexilEngine::AnimationCurve* self, int32_t index, Keyframe* out)
{
    const ::AnimationCurve& curve = NativeCurve(self);
    // The range is checked before anything is written to out: with three keys, -1 and 3 both
    // raise.
    if (index < 0 || index >= curve.GetKeyCount())
        RaiseIndexOutOfRangeException("GetKey");
    *reinterpret_cast<::Keyframe*>(out) = curve.GetKey(index);
}

Transil::ArrayBase* AnimationCurve_GetKeys(VexilEngine::AnimationCurve* self)
{
    const ::AnimationCurve& curve = NativeCurve(self);
    // Each call makes a new array, so a script that edits it changes the curve only by passing it
    // to SetKeys. An empty curve gives an array of length 0, not null.
    auto* keys = Transil::Array<Keyframe>::New(curve.GetKeyCount());
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        *reinterpret_cast<::Keyframe*>(&keys->Data()[i]) = curve.GetKey(i);
    return keys;
}

// Through a cache of the call's own: script code evaluates curves on pool workers too, and the curve's cache
// would be shared by them.
float AnimationCurve_Evaluate(VexilEngine::AnimationCurve* self, float time)
{
    const ::AnimationCurve& curve = NativeCurve(self);
    ::AnimationCurve::Cache cache = ::AnimationCurve::EmptyCache();
    return curve.Evaluate(time, cache);
}

}  // namespace VexilEngine::Bindings
