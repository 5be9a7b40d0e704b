#include "Runtime/Animation/LegacyCurveBinding.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilScript.h"
#include "Runtime/Animation/GenericBindingCache.h"
#include "Runtime/Animation/Internal/AnimationShared.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using animation_internal::kTransilBehaviourClassID;

using animation_internal::IsOn;
using animation_internal::kGameObjectClassID;
using animation_internal::kRendererClassID;
using animation_internal::kTransformClassID;

constexpr int kSkinnedMeshRendererClassID = 137;

UInt32 PjwHash(const char* text)
{
    UInt32 h = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        h = (h << 4) + UInt32(SInt32(static_cast<signed char>(*c)));
        const UInt32 g = h & 0xF0000000u;
        h = h ^ g ^ (g >> 24);
    }
    return h;
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The animated-transform mark lives in a set of marked transforms: the object header keeps no spare bit here.
struct MarkSet {
    std::vector<Transform*> marked;
    bool Has(Transform* t) const { return std::find(marked.begin(), marked.end(), t) != marked.end(); }
    void Add(Transform* t)
    {
        if (!Has(t))
            marked.push_back(t);
    }
};

void CollectRoots(Transform& transform, const MarkSet& marks, std::vector<Transform*>& roots)
{
    if (marks.Has(&transform)) {
        roots.push_back(&transform);
        return;
    }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectRoots(transform.GetChild(i), marks, roots);
}

Object* FindTarget(const CurveKey& key, Transform& transform)
{
    Vexil::GameObject* gameObject = transform.GetGameObjectPtr();
    if (key.classID == kGameObjectClassID)
        return gameObject;
    if (gameObject == nullptr)
        return nullptr;
    if (key.classID == kMaterialClassID)
        return gameObject->FindComponentDerivedFrom(kRendererClassID);
    if (key.classID == kTransilBehaviourClassID) {
        if (key.script == nullptr)
            return nullptr;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
            if (gameObject->GetComponentClassIDAtIndex(i) != kTransilBehaviourClassID)
                continue;
            auto& behaviour = static_cast<TransilBehaviour&>(gameObject->GetComponentAtIndex(i));
            if (behaviour.GetScriptInstanceID() == key.script->GetInstanceID())
                return &behaviour;
        }
        return nullptr;
    }
    return gameObject->FindComponentDerivedFrom(key.classID);
}

bool BindMaterialAttribute(const char* attribute, UInt64& outTarget, UInt32& outType)
{
    long index = 0;
    const char* property = attribute;
    if (attribute[0] == '[') {
        index = std::atol(attribute + 1);
        const char* dot = std::strchr(attribute, '.');
        if (dot == nullptr)
            return false;
        property = dot + 1;
    }
    const char* dot = std::strchr(property, '.');
    const size_t length = std::strlen(attribute);
    const char last = length != 0 ? attribute[length - 1] : '\0';
    UInt32 kind = kBoundCurveMaterialFloat;
    UInt32 component = 0;
    std::string name;
    if (dot == nullptr) {
        name = property;
    } else {
        name.assign(property, size_t(dot - property));
        const char channel = dot[1];
        const bool channelIsLast = dot + 2 == attribute + length;
        kind = kBoundCurveMaterialColor;
        switch (channel) {
        case 'r':
            if (!channelIsLast)
                return false;
            component = 0;
            break;
        case 'x':
            component = 0;
            break;
        case 'g':
        case 'y':
            component = 1;
            break;
        case 'b':
        case 'z':
            component = 2;
            break;
        case 'a':
        case 'w':
            component = 3;
            break;
        case 's':
            kind = kBoundCurveMaterialScaleOffset;
            component = last == 'x' ? 0 : 1;
            break;
        case 'o':
            kind = kBoundCurveMaterialScaleOffset;
            component = last == 'x' ? 2 : 3;
            break;
        default:
            return false;
        }
    }
    const UInt32 id = UInt32(FastPropertyName::FromString(name.c_str()).index);
    outType = kind | ((id & 0xFFFFFFu) << 4) | (component << 28);
    outTarget = UInt64(UInt32(SInt32(index)));
    return true;
}

// A field of the target's property table (a script behaviour's script fields first, then its own), by the CRC-32
// of the attribute's dotted path.
bool BindSerializedField(int classID, Object& target, const char* attribute, UInt64& outTarget, UInt32& outType)
{
    const UInt32 hash = HashBindingText(attribute);
    char* base = reinterpret_cast<char*>(&target);
    const AnimatablePropertyEntry* entry = nullptr;
    bool inScript = false;
    AnimatablePropertyTable* temporary = nullptr;
    if (classID == kTransilBehaviourClassID) {
        ScriptingClassPtr scriptClass = static_cast<TransilBehaviour&>(target).GetClass();
        const AnimatablePropertyTable* table =
            scriptClass != nullptr ? AcquireAnimatablePropertyTable(target, scriptClass, &temporary) : nullptr;
        entry = table != nullptr ? FindAnimatableProperty(*table, hash) : nullptr;
        inScript = entry != nullptr && entry->type != kBoundBindingScriptReference;
        if (!inScript) {
            entry = nullptr;
            FreeAnimatablePropertyTable(temporary);
            temporary = nullptr;
        }
    }
    if (entry == nullptr) {
        const AnimatablePropertyTable* table = AcquireAnimatablePropertyTable(target, nullptr, &temporary);
        entry = FindAnimatableProperty(*table, hash);
    }
    UInt32 kind = kBoundCurveUnbound;
    if (entry != nullptr) {
        if (entry->type == kBoundBindingFloat)
            kind = kBoundCurveFloat;
        else if (entry->type == kBoundBindingBool)
            kind = kBoundCurveBool;
        else if (entry->classID == ClassNameToID("Material"))
            kind = kBoundCurveMaterialReference;
        else if (entry->classID == ClassNameToID("Sprite"))
            kind = kBoundCurveSpriteReference;
    }
    const UInt32 offset = entry != nullptr ? entry->offset : 0;
    FreeAnimatablePropertyTable(temporary);
    if (kind == kBoundCurveUnbound)
        return false;
    if (inScript) {
        const void* data = nullptr;
        SInt32 size = 0;
        if (!ScriptingBridgeScriptInstanceData(&target, data, size) || data == nullptr)
            return false;
        base = static_cast<char*>(const_cast<void*>(data));
    }
    outTarget = UInt64(reinterpret_cast<uintptr_t>(base + offset));
    outType = kind;
    return true;
}

}  // namespace

bool CurveKey::operator==(const CurveKey& other) const
{
    return hash == other.hash && classID == other.classID && std::strcmp(path, other.path) == 0 &&
           std::strcmp(attribute, other.attribute) == 0 && script == other.script;
}

UInt32 HashCurveKey(const char* path, const char* attribute)
{
    const UInt32 hash = PjwHash(path) ^ 4u ^ PjwHash(attribute);
    return hash < 2 ? 2 : hash;
}

void InitializeCurveKeyMap(CurveKeyMap& map)
{
    CurveKey empty;
    map.SetEmptyKey(empty);
    CurveKey deleted;
    deleted.hash = 1;
    map.SetDeletedKey(deleted);
    map.Resize(1024);
}

SInt32 AddCurveKey(CurveKeyMap& map, const CurveKey& key)
{
    const SInt32 next = SInt32(map.Size());
    return map.Insert({key, next}).first->second;
}

bool BindCurveToTarget(int classID, Object& target, const char* attribute, UInt64& outTarget, UInt32& outType)
{
    if (classID == kTransformClassID) {
        Transform& transform = static_cast<Transform&>(target);
        const void* address = nullptr;
        if (std::strcmp(attribute, "m_LocalPosition") == 0) {
            address = &transform.GetLocalPosition();
            outType = kBoundCurvePosition;
        } else if (std::strcmp(attribute, "m_LocalRotation") == 0) {
            address = &transform.GetLocalRotation();
            outType = kBoundCurveRotation;
        } else if (std::strcmp(attribute, "m_LocalScale") == 0) {
            address = &transform.GetLocalScale();
            outType = kBoundCurveScale;
        }
        if (address != nullptr) {
            outTarget = UInt64(reinterpret_cast<uintptr_t>(address));
            return true;
        }
    } else if (classID == kGameObjectClassID && std::strcmp(attribute, "m_IsActive") == 0) {
        outTarget = UInt64(reinterpret_cast<uintptr_t>(&target));
        outType = kBoundCurveActive;
        return true;
    } else if (classID == kSkinnedMeshRendererClassID && StartsWith(attribute, "blendShape.")) {
        auto& renderer = static_cast<SkinnedMeshRenderer&>(target);
        Mesh* mesh = renderer.GetMesh();
        if (mesh != nullptr) {
            const SInt32 channel = mesh->GetBlendShapeData().GetChannelIndex(attribute + std::strlen("blendShape."));
            if (channel >= 0) {
                outTarget = UInt64(reinterpret_cast<uintptr_t>(&target));
                outType = kBoundCurveBlendShape | (UInt32(channel) << 4);
                return true;
            }
        }
    } else if (classID == kMaterialClassID) {
        return BindMaterialAttribute(attribute, outTarget, outType);
    }
    return BindSerializedField(classID, target, attribute, outTarget, outType);
}

void BindCurveKeys(const CurveKeyMap& map, Transform& rootTransform, dynamic_array<AnimationBoundCurve>& boundCurves,
                   std::vector<Transform*>& animatedTransformRoots, int& channelMask)
{
    boundCurves.resize_initialized(map.Size(), AnimationBoundCurve{});
    animatedTransformRoots.clear();
    channelMask = 0;
    MarkSet marks;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const CurveKey& key = it->first;
        AnimationBoundCurve& bound = boundCurves[size_t(it->second)];
        bound = AnimationBoundCurve{};
        Transform* transform = key.path[0] == '\0' ? &rootTransform : rootTransform.FindChildByPath(key.path, false);
        if (transform == nullptr)
            continue;
        Object* target = FindTarget(key, *transform);
        if (target == nullptr)
            continue;
        UInt64 word = 0;
        UInt32 type = 0;
        if (!BindCurveToTarget(key.classID, *target, key.attribute, word, type))
            continue;
        if (key.classID == kTransformClassID) {
            marks.Add(static_cast<Transform*>(target));
            if (!(channelMask & 2) && StartsWith(key.attribute, "m_LocalRotation"))
                channelMask |= 2;
            if (!(channelMask & 1) && StartsWith(key.attribute, "m_LocalPosition"))
                channelMask |= 1;
            if (!(channelMask & 8) && StartsWith(key.attribute, "m_LocalScale"))
                channelMask |= 8;
        }
        bound.targetInstanceID = target->GetInstanceID();
        bound.target = word;
        bound.type = type;
        bound.targetObject = target;
    }
    CollectRoots(rootTransform, marks, animatedTransformRoots);
}

bool SetBoundCurveFloatValue(const AnimationBoundCurve& curve, float value)
{
    switch (curve.Kind()) {
    case kBoundCurveFloat:
        *reinterpret_cast<float*>(uintptr_t(curve.target)) = value;
        return true;
    case kBoundCurveBool:
        *reinterpret_cast<UInt8*>(uintptr_t(curve.target)) = IsOn(value) ? 1 : 0;
        return true;
    case kBoundCurveBlendShape:
        static_cast<SkinnedMeshRenderer*>(curve.targetObject)->SetBlendShapeWeight(curve.type >> 4, value);
        return true;
    case kBoundCurveActive:
        static_cast<Vexil::GameObject*>(curve.targetObject)->SetActive(IsOn(value));
        return true;
    case kBoundCurveMaterialFloat:
    case kBoundCurveMaterialColor:
    case kBoundCurveMaterialScaleOffset: {
        auto* renderer = static_cast<Renderer*>(curve.targetObject);
        const SInt32 index = SInt32(UInt32(curve.target));
        if (index < 0 || index >= renderer->GetMaterialCount())
            return false;
        auto* material = static_cast<Vexil::Material*>(
            PPtrToObjectOfClass(renderer->GetInstantiatedMaterial(index).GetInstanceID(), kMaterialClassID));
        if (material == nullptr)
            return false;
        const FastPropertyName name(SInt32((curve.type >> 4) & 0xFFFFFFu));
        const int component = int(curve.type >> 28);
        if (curve.Kind() == kBoundCurveMaterialFloat)
            material->SetFloat(name, value);
        else if (curve.Kind() == kBoundCurveMaterialColor)
            material->SetColorComponent(name, component, value);
        else
            material->SetTextureScaleOffsetComponent(name, component, value);
        return true;
    }
    default:
        return false;
    }
}
