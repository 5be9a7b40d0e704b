#pragma once
// Generic bindings: a value of an animator clip names its target by hashes (GenericBinding: the CRC-32 of the
// transform path, the channel or the CRC-32 of the dotted field path, the class, the custom binding type), and
// the one binding cache turns it, below a found transform, into a BoundBinding that can be read and written.
// Plain fields are found through per-class (and per-script-class) property tables built once from type trees and
// searched by hash; the properties other modules own go through the IAnimationBinding each registers for its
// custom type. Every failure is silent: -1, nothing logged. Main thread.
#include "Runtime/Objects/AnimationBinding.h"
#include "Runtime/Objects/ScriptingTypes.h"

#include <vector>

class Object;
class Transform;

// What a bind returns: a bool, a float, or (for object references) the class the target must derive from.
enum BoundValueType : SInt32 {
    kBoundValueNone = -1,
    kBoundValueBool = 100001,
    kBoundValueFloat = 100002,
};

// What a bound binding writes: its kind; custom bindings use their custom type (20 and up).
enum BoundBindingKind : SInt32 {
    kBoundBindingNone = 0,
    kBoundBindingPosition = 1,  // the transform channels of the animator's own transform bindings
    kBoundBindingRotation = 2,
    kBoundBindingScale = 3,
    kBoundBindingFloat = 5,
    kBoundBindingBool = 6,
    kBoundBindingActive = 7,
    kBoundBindingScriptReference = 9,
};

// Transform channels of a GenericBinding of class 4.
enum TransformBindingChannel : UInt32 {
    kTransformChannelPosition = 1,
    kTransformChannelRotation = 2,
    kTransformChannelScale = 3,
};

constexpr int kAnimatorClassID = 95;
constexpr int kCustomBindingSlotCount = 25;
constexpr int kPropertyTableClassSlotCount = 301;

struct BoundBinding {
    UInt64 target = 0;  // the value's address, or the word a custom binding chose
    SInt32 kind = kBoundBindingNone;
    const IAnimationBinding* binding = nullptr;
    Object* targetObject = nullptr;
};

struct AnimatablePropertyEntry {
    UInt32 hash;     // CRC-32 of the field's dotted path
    UInt32 offset;   // in the native object, or in the script instance
    SInt32 type;     // 5 float, 6 bool, 9 object reference
    SInt32 classID;  // what a reference must derive from; -1 for values
};

// One heap block: the header, then the entries sorted by hash.
struct AnimatablePropertyTable {
    ScriptingClassPtr scriptClass;  // null for a class table
    SInt32 classID;
    UInt64 count;
    AnimatablePropertyEntry* entries;
};

struct GenericAnimationBindingCache {
    struct Registration {
        SInt32 classID;
        SInt32 customType;
    };
    std::vector<Registration> registrations;
    std::vector<IAnimationBinding*> customBindings;      // by custom type
    std::vector<AnimatablePropertyTable*> classTables;   // by class ID, built on first use
    std::vector<AnimatablePropertyTable*> scriptTables;  // one per script class met
    UInt32 isActiveHash = 0;
};

// Null before the start-up and after the clean-up.
GenericAnimationBindingCache* GetGenericAnimationBindingCache();
// Start-up: the cache, published, with the purge of script tables in the global callback list 1. Clean-up frees
// every table and the cache. A second start-up does nothing.
void CreateGenericAnimationBindingCache();
void DestroyGenericAnimationBindingCache();
// Frees every script table; the next bind of a script value builds its class's table afresh.
void PurgeScriptPropertyTables();

// A later registration of the same custom type replaces the binding; custom types of 25 and up are ignored.
void RegisterAnimationBinding(GenericAnimationBindingCache& cache, int classID, int customType,
                              IAnimationBinding* binding);

// The property table of an object: its class's (for a script behaviour with scriptClass set, that script class's),
// built on first use and kept by the cache. Without a cache, or for a class beyond the tables, a table is built for
// the caller alone and handed out through *temporary, which the caller frees with FreeAnimatablePropertyTable.
// Native tables also record the object-reference fields of materials and sprites (type 9 with their class), which
// only the legacy curve binding reads.
const AnimatablePropertyTable* AcquireAnimatablePropertyTable(Object& object, ScriptingClassPtr scriptClass,
                                                              AnimatablePropertyTable** temporary);
void FreeAnimatablePropertyTable(AnimatablePropertyTable* table);
// The first entry of that hash; null when none.
const AnimatablePropertyEntry* FindAnimatableProperty(const AnimatablePropertyTable& table, UInt32 hash);

// One float or bool value below transform (the transform the binding's path names).
SInt32 BindGenericFloat(GenericAnimationBindingCache& cache, const GenericBinding& binding, Transform& transform,
                        BoundBinding& out);
// One object reference.
SInt32 BindGenericPPtr(GenericAnimationBindingCache& cache, const GenericBinding& binding, Transform& transform,
                       BoundBinding& out);

float GetBoundFloatValue(const BoundBinding& bound);
// Whether the stored value changed; active flags and custom bindings report no change.
bool SetBoundFloatValue(const BoundBinding& bound, float value);
SInt32 GetBoundPPtrValue(const BoundBinding& bound);
bool SetBoundPPtrValue(const BoundBinding& bound, SInt32 instanceID);

// The floats a transform channel occupies: 3 position and scale, 4 rotation, 1 anything else.
int ValueTypeComponentCount(UInt32 channel);

// The CRC-32 path hash of the text (joined by "/" or "." as given); the empty text hashes to 0.
UInt32 HashBindingText(const char* text);
