/*
 * Frees loaded objects that nothing reaches, by marking and sweeping. UnloadUnusedAssets lists the
 * live objects as records, sets the roots aside, follows references from them and batch-deletes
 * the records left unmarked. Marking is driven by indices into that list: MarkInstanceID flags a
 * record and queues its index, and MarkReferencesOf takes an index and reports what the object
 * refers to, which leads back to MarkInstanceID. References come from direct component and
 * hierarchy links, from a transfer whose ID functor marks each ID it is given, and, if asked for,
 * from a reachability scan of script objects. The list must keep its order once indices have been
 * handed out.
 */
#include "Runtime/Persistence/UnloadUnusedAssets.h"

#include "Runtime/Foundation/DenseHashMap.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/ProcessorTicks.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/BatchDelete.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Persistence/Internal/GarbageCollector.h"

#include <atomic>

namespace {

// Class IDs the sweep treats by number; the test is on the exact ID, never on derivation.
enum : int {
    kGameObjectClassID = 1,
    kComponentClassID = 2,
    kTransformClassID = 4,
    kSweptTransilBehaviourClassID = 114,
    kAssetBundleClassID = 142,
};

// Record flags: the class ID below bit 29.
constexpr UInt32 kClassIDBits = (1u << 29) - 1;
// The three bits above the class ID hold the sweep's state: a persistent object of class 28 starts
// as 0x4000001C and becomes 0x6000001C when marked.
constexpr UInt32 kMarkedBit = 1u << 29;
constexpr UInt32 kPersistentBit = 1u << 30;
constexpr UInt32 kDontUnloadBit = 1u << 31;

// The sweep's reference walk: the remap kind without write-back, flags 0x2002000.
constexpr UInt32 kMarkTransferFlags = 0x2002000;

// Marked but never walked: textures, meshes and scripts hold no references, and the managers that list every
// asset must not keep what they list alive.
bool IsLeafClass(int classID)
{
    // A class belongs here only if nothing reachable solely through it needs to stay loaded, since
    // its references are not followed.
    switch (classID) {
    case 27:
    case 28:
    case 43:
    case 78:
    case 84:
    case 89:
    case 115:
    case 117:
    case 142:
    case 147:
    case 149:
    case 150:
    case 158:
    case 171:
        return true;
    default:
        return false;
    }
}

struct InstanceIDHash {
    size_t operator()(SInt32 instanceID) const { return InstanceIDMap::Hash(instanceID); }
};

// Goes by way of seconds: 2500000 ns become 0.0025 s, then 2.5 ms.
float TicksToMilliseconds(uint64_t ticks) { return float(double(TicksToNanoseconds(ticks)) * 1e-9) * 1000.0f; }

}  // namespace

// A snapshot of one live object. Class, persistence and hide flag are read once at collection;
// after that only the mark bit changes. The pointer does not own the object.
struct GarbageCollectorRecord {
    Object* object;
    UInt32 flags;

    int ClassID() const { return int(flags & kClassIDBits); }
    bool IsMarked() const { return (flags & kMarkedBit) != 0; }
    bool IsPersistent() const { return (flags & kPersistentBit) != 0; }
};

// What one sweep shares between its steps. Both `roots` and the values of `mapping` are indices
// into `objects`, not instance IDs.
struct GarbageCollectorState {
    dynamic_array<GarbageCollectorRecord> objects{kMemTempAlloc};
    dynamic_array<SInt32> roots{kMemDynamicArray};
    // Counts the roots not yet taken. It drops below zero once they run out and stays there for
    // later marking rounds.
    std::atomic<SInt32> rootCounter{0};
    // Leads from instance ID to record index, for the objects that were not roots when it was
    // filled.
    DenseHashMap<SInt32, SInt32, InstanceIDHash, kMemTempAlloc> mapping;
    size_t liveCountAtStart = 0;
    bool includeScripts = false;
};

// The marking side of a sweep. The collector points back at this context and the transfer points
// at the collector, so a context must stay where it was built and not be copied.
struct GarbageCollectorMarkContext {
    explicit GarbageCollectorMarkContext(GarbageCollectorState& collection)
        : collector(this), state(&collection), transfer(kMarkTransferFlags, false)
    {
        transfer.SetGenerateIDFunctor(&collector);
    }

    GenericSlowGarbageCollector collector;
    GarbageCollectorState* state;
    // Indices of marked records whose references are still to be followed.
    dynamic_array<SInt32> pending{kMemDynamicArray};
    ScriptingReachabilityScanPtr scan = nullptr;
    PPtrRemapTransfer transfer;
};

namespace {

// The object-list index of a candidate that is not marked yet; -1 otherwise.
SInt32 FindUnmarkedCandidate(GarbageCollectorState& state, SInt32 instanceID)
{
    // ID 0 is the null reference.
    if (instanceID == 0)
        return -1;
    const auto* entry = state.mapping.Find(instanceID);
    // Excluded objects, roots found during sorting and IDs that were not loaded at the start all
    // end here, so a reference to them costs one lookup.
    if (entry == nullptr)
        return -1;
    GarbageCollectorRecord& record = state.objects[size_t(entry->second)];
    return record.IsMarked() ? -1 : entry->second;
}

void MarkObject(const Object* object, GarbageCollectorMarkContext& context)
{
    if (object != nullptr)
        GarbageCollector::MarkInstanceID(object->GetInstanceID(), context);
}

void MarkGameObjectOf(const Vexil::Component& component, GarbageCollectorMarkContext& context)
{
    MarkObject(component.GetGameObjectPtr(), context);
}

void ScanScriptObject(ScriptingObjectPtr object, void* userData)
{
    auto* context = static_cast<GarbageCollectorMarkContext*>(userData);
    // The scan is null when scripts are included but the engine object class was not found;
    // behaviours are then still visited, without anything to scan into.
    if (object != nullptr && context->scan != nullptr)
        ScriptingReachabilityScanFromObject(object, context->scan);
}

// Runs once per entry of the instance-ID map; `userData` is the record list being filled.
void CollectLiveObject(SInt32, Object* object, void* userData)
{
    auto* objects = static_cast<dynamic_array<GarbageCollectorRecord>*>(userData);
    UInt32 flags = UInt32(object->GetClassID()) & kClassIDBits;
    if (object->IsPersistent())
        flags |= kPersistentBit;
    if ((object->GetHideFlags() & Object::kDontUnloadUnusedAsset) != 0)
        flags |= kDontUnloadBit;
    objects->push_back({object, flags});
}

bool IsRoot(const GarbageCollectorRecord& record)
{
    // The hide flag comes first, so it keeps persistent assets too. Without it a persistent object
    // has to be reached by a reference.
    if ((record.flags & kDontUnloadBit) != 0)
        return true;
    if (record.IsPersistent())
        return false;
    const int classID = record.ClassID();
    // A behaviour counts as a root only while attached to a game object; a detached one stays a
    // candidate. The derivation test comes before the cast, which is valid only for components.
    if (classID == kSweptTransilBehaviourClassID)
        return IsDerivedFromClassID(classID, kComponentClassID) &&
               static_cast<Vexil::Component*>(record.object)->GetGameObjectPtr() != nullptr;
    // Other scene components are roots. A non-persistent object that is no component is not, and
    // goes unless something reaches it.
    return IsDerivedFromClassID(classID, kComponentClassID);
}

// Scene game objects and transforms belong to the scene, and asset bundles are released only by their
// owners: neither roots nor candidates.
bool IsExcluded(const GarbageCollectorRecord& record)
{
    const int classID = record.ClassID();
    if (classID == kAssetBundleClassID)
        return true;
    // Persistent game objects and transforms stay candidates, so an unreferenced prefab can be
    // unloaded.
    return !record.IsPersistent() && (classID == kGameObjectClassID || classID == kTransformClassID);
}

}  // namespace

// Queues the object instead of walking it here, so a long chain of references does not deepen the
// call stack.
void GarbageCollector::MarkInstanceID(SInt32 instanceID, GarbageCollectorMarkContext& context)
{
    const SInt32 index = FindUnmarkedCandidate(*context.state, instanceID);
    if (index < 0)
        return;
    GarbageCollectorRecord& record = context.state->objects[size_t(index)];
    // The mark is set before queuing, so an object enters the queue at most once and reference
    // cycles come to an end.
    record.flags |= kMarkedBit;
    if (!IsLeafClass(record.ClassID()))
        context.pending.push_back(index);
}

// Like MarkInstanceID, but queues into the root list. It has to run after the mapping is filled
// and before rootCounter takes the list's size.
void GarbageCollector::MarkRoot(SInt32 instanceID, GarbageCollectorState& state)
{
    const SInt32 index = FindUnmarkedCandidate(state, instanceID);
    if (index < 0)
        return;
    GarbageCollectorRecord& record = state.objects[size_t(index)];
    record.flags |= kMarkedBit;
    if (!IsLeafClass(record.ClassID()))
        state.roots.push_back(index);
}

// Follows the references of one marked record. The cases that return have named everything they
// keep; those that break go on to the general transfer at the end.
void GarbageCollector::MarkReferencesOf(SInt32 index, GarbageCollectorMarkContext& context)
{
    const GarbageCollectorRecord record = context.state->objects[size_t(index)];
    Object* object = record.object;
    const bool persistent = record.IsPersistent();
    switch (record.ClassID()) {
    case kGameObjectClassID: {
        if (persistent) {
            // A prefab's game object keeps its components, and through its transform the rest of
            // the hierarchy.
            const Vexil::GameObject& gameObject = *static_cast<Vexil::GameObject*>(object);
            for (int i = 0; i < gameObject.GetComponentCount(); ++i)
                MarkObject(&gameObject.GetComponentAtIndex(i), context);
        }
        return;
    }
    case kTransformClassID: {
        const Transform& transform = *static_cast<Transform*>(object);
        if (persistent)
            MarkGameObjectOf(transform, context);
        // Marking both children and parent keeps a hierarchy whole: a reference to one child
        // transform of a prefab reaches the parent, then the siblings, and each one's game object.
        for (int i = 0; i < transform.GetChildrenCount(); ++i)
            MarkObject(&transform.GetChild(i), context);
        MarkObject(transform.GetParent(), context);
        return;
    }
    case kSweptTransilBehaviourClassID: {
        // Only a registered behaviour class derives from Component; the check keeps the cast sound.
        if (!IsDerivedFromClassID(kSweptTransilBehaviourClassID, kComponentClassID))
            break;
        if (persistent)
            MarkGameObjectOf(*static_cast<Vexil::Component*>(object), context);
        // Without scripts the behaviour is treated like other objects, and its references are
        // found by the transfer below.
        if (!context.state->includeScripts)
            break;
        const ScriptBehaviourHooks& hooks = GetScriptBehaviourHooks();
        // With scripts included, the script asset is marked by ID and the behaviour's script
        // objects go to the scan, whose findings come back through MarkScriptObjects. The transfer
        // is skipped.
        MarkInstanceID(hooks.scriptInstanceID(object), context);
        hooks.visitScriptObjects(object, ScanScriptObject, &context);
        return;
    }
    default:
        break;
    }
    // The transfer hands the object references it meets to GenerateInstanceID, which does the
    // marking.
    object->VirtualRedirectTransfer(context.transfer);
}

// Receives the engine objects that the reachability scan found. IDs that are null, unlisted or
// already marked are dropped by the lookup.
void GarbageCollector::MarkScriptObjects(Transil::Object** objects, UInt32 count, void* userData)
{
    auto& context = *static_cast<GarbageCollectorMarkContext*>(userData);
    for (UInt32 i = 0; i < count; ++i)
        MarkInstanceID(ScriptingObjectGetInstanceID(objects[i]), context);
}

SInt32 GenericSlowGarbageCollector::GenerateInstanceID(SInt32 oldInstanceID, UInt32)
{
    GarbageCollector::MarkInstanceID(oldInstanceID, *m_Context);
    // Answering the same ID leaves the reference as it was; the call serves only to mark.
    return oldInstanceID;
}

GenericSlowGarbageCollector::~GenericSlowGarbageCollector() = default;

void UnloadUnusedAssets(bool includeScripts)
{
    InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr)
        return;

    const uint64_t start = GetProcessorTicks();
    GarbageCollectorState state;
    state.includeScripts = includeScripts;
    // Kept for the check after marking and for the count printed at the end.
    state.liveCountAtStart = map->Size();

    // Find the live objects and sort them into roots, candidates and the excluded.
    state.objects.reserve(state.liveCountAtStart);
    map->ForEachEntry(CollectLiveObject, &state.objects);
    state.roots.reserve(state.objects.size());
    size_t length = state.objects.size();
    for (size_t j = 0; j < length;) {
        GarbageCollectorRecord& record = state.objects[j];
        if (IsExcluded(record)) {
            // Fills the gap with the last record and leaves j alone, so that the moved record is
            // examined next. With A, X, B and X excluded, B moves to index 1 and is looked at
            // there. Records before j do not move, so root indices already stored stay right.
            record = state.objects[length - 1];
            --length;
            continue;
        }
        if (IsRoot(record)) {
            // Leaf roots are marked, which spares them from the sweep, but not queued.
            record.flags |= kMarkedBit;
            if (!IsLeafClass(record.ClassID()))
                state.roots.push_back(SInt32(j));
        }
        ++j;
    }
    state.objects.resize_uninitialized(length);
    const uint64_t foundLive = GetProcessorTicks();

    // Marked roots stay out of the mapping: references to them need no work.
    state.mapping.SetEmptyKey(-1);
    // The two reserved keys are set before the first insertion.
    state.mapping.SetDeletedKey(-2);
    state.mapping.Resize(2 * length);
    for (size_t j = 0; j < length; ++j) {
        if (!state.objects[j].IsMarked())
            state.mapping.Insert({state.objects[j].object->GetInstanceID(), SInt32(j)});
    }
    const uint64_t mapped = GetProcessorTicks();

    ManagerContext& managers = GetManagerContext();
    // Managers are kept by ID through the mapping. Empty slots are passed over, and a manager
    // already marked as a root is not found again, so it is not queued twice.
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot) {
        if (Object* manager = managers.GetManager(slot))
            GarbageCollector::MarkRoot(manager->GetInstanceID(), state);
    }

    GarbageCollectorMarkContext context(state);
    // Each candidate is queued at most once, so this capacity is enough for the whole marking.
    context.pending.reserve(length);
    ScriptingClassPtr engineObjectClass = nullptr;
    if (includeScripts) {
        // Without the script class of engine objects no wrapper exists to report.
        TransilManager* scripts = GetTransilManagerPtr();
        engineObjectClass = scripts != nullptr ? scripts->GetClassForClassID(Object::GetClassIDStatic()) : nullptr;
    }
    if (engineObjectClass != nullptr)
        context.scan = ScriptingReachabilityScanBegin(&engineObjectClass, 1, &GarbageCollector::MarkScriptObjects,
                                                      &context, UInt32(length));
    // Taken after the last root was added, since a root appended later would be missed.
    state.rootCounter.store(SInt32(state.roots.size()));
    // Objects held by script statics are scanned before the loop; whatever is reported at once
    // waits in `pending`.
    if (context.scan != nullptr)
        ScriptingReachabilityScanFromStatics(context.scan);

    for (;;) {
        for (;;) {
            // Takes roots from the back of the list: with two roots k is 1, then 0, then -1.
            const SInt32 k = state.rootCounter.fetch_sub(1) - 1;
            if (k >= 0)
                GarbageCollector::MarkReferencesOf(state.roots[size_t(k)], context);
            // The queue is emptied even when no root was left, because static scans and ended
            // scans add to it without any root being taken.
            while (!context.pending.empty()) {
                const SInt32 index = context.pending.back();
                context.pending.pop_back();
                GarbageCollector::MarkReferencesOf(index, context);
            }
            if (k < 0)
                break;
        }
        if (context.scan == nullptr)
            break;
        // The runtime may hold reports back until the scan ends: what they mark still has its references to
        // follow, and a behaviour among them its script objects to scan, so marking goes on under a new scan
        // until an ending one reports nothing new.
        ScriptingReachabilityScanEnd(context.scan);
        // An ended scan must not be fed again, so the pointer is cleared before deciding whether
        // another round is needed.
        context.scan = nullptr;
        if (context.pending.empty())
            break;
        // The new round does not rescan the statics. The root counter is already negative, so the
        // inner loop only works off what the ended scan reported.
        context.scan = ScriptingReachabilityScanBegin(&engineObjectClass, 1, &GarbageCollector::MarkScriptObjects,
                                                      &context, UInt32(length));
    }

    // The records hold plain pointers taken at the start, so marking must neither create nor
    // destroy objects; a changed count shows that it did.
    if (map->Size() != state.liveCountAtStart)
        VEXIL_ERROR(
            "UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");
    const uint64_t marked = GetProcessorTicks();

    // IDs are collected instead of pointers, because the disable messages below may destroy
    // objects in the list.
    dynamic_array<SInt32> unused(kMemDynamicArray);
    dynamic_array<SInt32> behaviours(kMemDynamicArray);
    for (size_t j = 0; j < length; ++j) {
        const GarbageCollectorRecord& record = state.objects[j];
        if (record.IsMarked())
            continue;
        const SInt32 instanceID = record.object->GetInstanceID();
        unused.push_back(instanceID);
        if (record.ClassID() == kSweptTransilBehaviourClassID)
            behaviours.push_back(instanceID);
    }
    // All unused behaviours get their disable message before the batch delete, while the other
    // unused objects they may refer to have not been deleted by it yet.
    for (SInt32 instanceID : behaviours) {
        // A disable message of one behaviour may have destroyed another.
        if (Object* behaviour = map->FindObject(instanceID))
            GetScriptBehaviourHooks().callDisableBeforeUnload(behaviour);
    }
    BatchDeleteObjects(unused.data(), int(unused.size()));
    const uint64_t deleted = GetProcessorTicks();

    // The printed number is the drop in live objects, so it includes those destroyed by disable
    // messages: 500 at the start and 420 now prints 80.
    const int liveNow = int(map->Size());
    ConsolePrintf("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                  int(state.liveCountAtStart) - liveNow, liveNow);
    // The marking time includes the managers and the script scans, and the deletion time includes
    // the disable messages.
    ConsolePrintf(
        "Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: "
        "%f ms)\n\n",
        TicksToMilliseconds(deleted - start), TicksToMilliseconds(foundLive - start),
        TicksToMilliseconds(mapped - foundLive), TicksToMilliseconds(marked - mapped),
        TicksToMilliseconds(deleted - marked));
}
