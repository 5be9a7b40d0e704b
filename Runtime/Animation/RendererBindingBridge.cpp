/*
 * Forwards float, reference and value-type calls to a renderer's generic animation binding, so
 * that callers pass a plain type word and a Renderer rather than a RendererBoundCurve. The reads
 * and writes build that curve anew from the two on each call, so nothing is kept between calls.
 * The value-type query and the generation hand a word back through the caller's reference.
 */
#include "Runtime/Animation/Internal/RendererBindingBridge.h"

#include "Runtime/Rendering/RendererAnimationBindings.h"

namespace animation_internal {

namespace {
RendererBoundCurve CurveOf(UInt32 word, Renderer& renderer)
{
    RendererBoundCurve curve;
    curve.binding = word;
    curve.target = &renderer;
    return curve;
}
}  // namespace

float RendererBindingGetFloat(const GenericAnimationBinding& binding, UInt32 word, Renderer& renderer)
{
    return binding.GetFloatValue(CurveOf(word, renderer));
}

void RendererBindingSetFloat(const GenericAnimationBinding& binding, UInt32 word, Renderer& renderer, float value)
{
    binding.SetFloatValue(CurveOf(word, renderer), value);
}

SInt32 RendererBindingGetPPtr(const GenericAnimationBinding& binding, UInt32 word, Renderer& renderer)
{
    return binding.GetPPtrValue(CurveOf(word, renderer));
}

void RendererBindingSetPPtr(const GenericAnimationBinding& binding, UInt32 word, Renderer& renderer, SInt32 instanceID)
{
    binding.SetPPtrValue(CurveOf(word, renderer), instanceID);
}

SInt32 RendererBindingValueType(const GenericAnimationBinding& binding, UInt32& word)
{
    // A local uint32_t binds to the callee's reference parameter even where UInt32 is a distinct
    // type.
    uint32_t resolved = word;
    const SInt32 type = binding.GetValueType(resolved);
    word = resolved;
    return type;
}

bool RendererBindingGenerate(const GenericAnimationBinding& binding, const char* attribute, bool pptrCurve,
                             UInt32& word)
{
    uint32_t generated = 0;
    if (!binding.GenerateBinding(attribute, pptrCurve ? kAnimationCurveIsReference : 0u, generated))
        return false;
    // Reached on success only: a failed generation leaves the caller's word as it was.
    word = generated;
    return true;
}

}  // namespace animation_internal
