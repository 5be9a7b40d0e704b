#pragma once
// The marking half of the unused-asset sweep, for the classes whose own reference walks mark what they hold
// (a material its shader and textures, a game object its components). Only UnloadUnusedAssets builds the
// state and the mark context; the walks receive them.
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SerializationTypes.h"

namespace Transil {
struct Object;
}

struct GarbageCollectorState;
struct GarbageCollectorMarkContext;

class GarbageCollector {
public:
    // Marks the object of the ID when it is a candidate not marked yet; unless its class is a leaf class,
    // its references are walked later. 0 and IDs of objects that are no candidates are ignored.
    static void MarkInstanceID(SInt32 instanceID, GarbageCollectorMarkContext& context);
    // The same for a root: its index joins the root list instead of the pending stack.
    static void MarkRoot(SInt32 instanceID, GarbageCollectorState& state);
    // Follows the references of the object at that index of the object list.
    static void MarkReferencesOf(SInt32 index, GarbageCollectorMarkContext& context);
    // The script runtime's reachability callback: every engine object a reachable wrapper stands for.
    static void MarkScriptObjects(Transil::Object** objects, UInt32 count, void* context);
};

// The functor of the sweep's reference walk: every reference a class reports is marked, none replaced.
class GenericSlowGarbageCollector : public GenerateIDFunctor {
public:
    explicit GenericSlowGarbageCollector(GarbageCollectorMarkContext* context) : m_Context(context) {}
    SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32 metaFlags) override;
    ~GenericSlowGarbageCollector() override;

private:
    GarbageCollectorMarkContext* m_Context;
};
