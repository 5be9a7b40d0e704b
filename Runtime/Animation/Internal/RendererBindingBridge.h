#pragma once
// The renderer's bindings speak their own interface (GenericAnimationBinding, with a word and a renderer); these
// calls reach it from the adapter that registers them as IAnimationBinding. Kept apart so that no file sees both
// interfaces' records.
#include "Runtime/Serialization/SerializationTypes.h"

class GenericAnimationBinding;
class Renderer;

namespace animation_internal {

float RendererBindingGetFloat(const GenericAnimationBinding& binding, UInt32 word, Renderer& renderer);
void RendererBindingSetFloat(const GenericAnimationBinding& binding, UInt32 word, Renderer& renderer, float value);
SInt32 RendererBindingGetPPtr(const GenericAnimationBinding& binding, UInt32 word, Renderer& renderer);
void RendererBindingSetPPtr(const GenericAnimationBinding& binding, UInt32 word, Renderer& renderer, SInt32 instanceID);
// The value type of the word, which the binding may rewrite into its resolved form.
SInt32 RendererBindingValueType(const GenericAnimationBinding& binding, UInt32& word);
bool RendererBindingGenerate(const GenericAnimationBinding& binding, const char* attribute, bool pptrCurve,
                             UInt32& word);

}  // namespace animation_internal
