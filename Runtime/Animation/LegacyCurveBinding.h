#pragma once
// Legacy curve binding: the key that names one animated target (transform path, class, attribute, script), its
// hash, the map that gives each distinct key a dense index, the binding of every key against a transform
// hierarchy, and the write of a sampled float into a bound target. Main thread.
#include "Runtime/Foundation/DenseHashMap.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <vector>

class Object;
class Transform;
class TransilScript;

struct CurveKey {
    const char* path = "";
    int classID = -1;
    const char* attribute = "";
    TransilScript* script = nullptr;
    UInt32 hash = 0;

    bool operator==(const CurveKey& other) const;
};

// The hash of path and attribute; never 0 or 1 (the map's empty and deleted keys).
UInt32 HashCurveKey(const char* path, const char* attribute);

struct CurveKeyHasher {
    size_t operator()(const CurveKey& key) const { return key.hash; }
};
typedef DenseHashMap<CurveKey, SInt32, CurveKeyHasher, kMemAnimation> CurveKeyMap;

// An empty map with room for 1024 keys.
void InitializeCurveKeyMap(CurveKeyMap& map);
// The index of the key: the stored one, or the number of keys before it was inserted.
SInt32 AddCurveKey(CurveKeyMap& map, const CurveKey& key);

// Kinds of the bound-curve type word (bits 0-3).
enum BoundCurveKind : UInt32 {
    kBoundCurveUnbound = 0,
    kBoundCurvePosition = 1,
    kBoundCurveRotation = 2,
    kBoundCurveScale = 3,
    kBoundCurveFloat = 5,
    kBoundCurveBool = 6,
    kBoundCurveBlendShape = 7,
    kBoundCurveActive = 8,
    kBoundCurveMaterialReference = 9,
    kBoundCurveSpriteReference = 10,
    kBoundCurveMaterialFloat = 11,
    kBoundCurveMaterialColor = 12,
    kBoundCurveMaterialScaleOffset = 13,
};

// The bound target of one curve index; all zero when unbound. `stateMask` has bit j set when active state j has
// a curve for this index (the blend's fast path).
struct AnimationBoundCurve {
    SInt32 targetInstanceID = 0;
    UInt64 target = 0;
    UInt32 type = 0;
    UInt32 stateMask = 0;
    Object* targetObject = nullptr;

    UInt32 Kind() const { return type & 0xF; }
};

// Binds every key of the map below rootTransform: boundCurves resized to the map's size, the topmost animated
// transforms in hierarchy order, and the animated transform channels (1 position, 2 rotation, 8 scale).
void BindCurveKeys(const CurveKeyMap& map, Transform& rootTransform, dynamic_array<AnimationBoundCurve>& boundCurves,
                   std::vector<Transform*>& animatedTransformRoots, int& channelMask);
// Binds one attribute of an object already found; false leaves the curve unbound.
bool BindCurveToTarget(int classID, Object& target, const char* attribute, UInt64& outTarget, UInt32& outType);
// Writes one sampled value into a target of kind 5 to 13; true when something was written.
bool SetBoundCurveFloatValue(const AnimationBoundCurve& curve, float value);
