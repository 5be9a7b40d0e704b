/*
 * Drives blend-shape weights from animation curves: generating a binding hashes the channel name
 * out of the attribute, binding turns that hash into a channel index on one renderer's mesh, and
 * the float getter and setter then work from the index alone. Two converters map between curve
 * attributes and serialized array paths. A single instance, held in a file-level pointer, lives
 * from registration to unregistration.
 */
#include "Runtime/Mesh/BlendshapePropertyBinding.h"

#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/ModuleInterfaces.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr char kAttributePrefix[] = "blendShape.";
// sizeof counts the terminating zero, so "blendShape." gives 12 - 1 = 11.
constexpr size_t kAttributePrefixLength = sizeof(kAttributePrefix) - 1;
constexpr char kPathPrefix[] = "m_BlendShapeWeights.Array.data[";
constexpr size_t kPathPrefixLength = sizeof(kPathPrefix) - 1;

BlendshapePropertyBinding* s_Binding = nullptr;

SkinnedMeshRenderer* TargetRenderer(Object* target)
{
    // The class test must precede the static_cast, which checks nothing itself. Callers take null
    // as "no renderer".
    if (target == nullptr || !IsDerivedFromClassID(target->GetClassID(), SkinnedMeshRenderer::GetClassIDStatic()))
        return nullptr;
    return static_cast<SkinnedMeshRenderer*>(target);
}
}  // namespace

float BlendshapePropertyBinding::GetFloatValue(const BoundCurve& bind) const
{
    SkinnedMeshRenderer* renderer = TargetRenderer(bind.targetObject);
    return renderer != nullptr ? renderer->GetBlendShapeWeight(UInt32(bind.valueIndex)) : 0.0f;
}

void BlendshapePropertyBinding::SetFloatValue(const BoundCurve& bind, float value) const
{
    if (SkinnedMeshRenderer* renderer = TargetRenderer(bind.targetObject))
        renderer->SetBlendShapeWeight(UInt32(bind.valueIndex), value);
}

// Weights are floats, and GenerateBinding refuses object-reference curves, so this pair has
// nothing to store or return.
void BlendshapePropertyBinding::SetPPtrValue(const BoundCurve&, SInt32) const {}

SInt32 BlendshapePropertyBinding::GetPPtrValue(const BoundCurve&) const { return 0; }

bool BlendshapePropertyBinding::GenerateBinding(const std::string& attribute, bool pptrCurve,
                                                GenericBinding& outputBinding) const
{
    // compare clamps to the string's length, so an attribute shorter than the prefix merely
    // compares unequal.
    if (pptrCurve || attribute.compare(0, kAttributePrefixLength, kAttributePrefix) != 0)
        return false;
    const char* name = attribute.c_str() + kAttributePrefixLength;
    // Only the part after the prefix is hashed: "blendShape.Smile" hashes the five bytes of
    // "Smile".
    outputBinding.attribute = Crc32End(Crc32Update(Crc32Begin(), name, attribute.size() - kAttributePrefixLength));
    return true;
}

SInt32 BlendshapePropertyBinding::BindValue(Object& target, const GenericBinding& binding, BoundCurve& bound) const
{
    SkinnedMeshRenderer* renderer = TargetRenderer(&target);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return -1;
    const SInt32 index = mesh->GetBlendShapeData().GetChannelIndexFromHash(binding.attribute);
    if (index < 0)
        return -1;
    // Only non-negative indices get here, so the UInt32 casts in the float accessors keep the
    // value.
    bound.valueIndex = index;
    return kMessageParameterFloat;
}

std::string BlendshapePropertyBinding::SerializedPropertyPathToCurveAttribute(Object* target,
                                                                              const std::string& path) const
{
    if (path.compare(0, kPathPrefixLength, kPathPrefix) != 0)
        return std::string();
    // atol stops at the closing bracket: "data[12]" yields 12.
    const long index = std::atol(path.c_str() + kPathPrefixLength);
    SkinnedMeshRenderer* renderer = TargetRenderer(target);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr || index >= long(mesh->GetBlendShapeData().GetChannelCount()))
        return std::string();
    std::string attribute(kAttributePrefix);
    if (index >= 0)
        attribute += mesh->GetBlendShapeData().GetChannelName(SInt32(index));
    return attribute;
}

std::string BlendshapePropertyBinding::CurveAttributeToSerializedPath(const BoundCurve& bound) const
{
    // Index 3 becomes "m_BlendShapeWeights.Array.data[3]", the form the converter above parses.
    return std::string(kPathPrefix) + std::to_string(bound.valueIndex) + "]";
}

void RegisterBlendshapePropertyBinding()
{
    IAnimation* animation = GetKinetraAnimationInterface();
    // A repeated call keeps the existing instance.
    if (animation == nullptr || s_Binding != nullptr)
        return;
    s_Binding = new BlendshapePropertyBinding();
    animation->RegisterCustomBinding(SkinnedMeshRenderer::GetClassIDStatic(), kBlendShapeCustomBindingType, s_Binding);
}

void UnregisterBlendshapePropertyBinding()
{
    delete s_Binding;
    // Cleared so that a later registration can create an instance again.
    s_Binding = nullptr;
}

BlendshapePropertyBinding* GetBlendshapePropertyBinding() { return s_Binding; }
