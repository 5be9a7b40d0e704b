/*
 * Copies an object and wakes the copy; for a game object or a component of one, the whole game
 * object and everything below its transform is copied. CloneObjectData works in two passes that
 * share a TempRemapTable of source and copy IDs: the first creates every copy under the object
 * mutex and records the pairs, the second moves the data across and redirects references. The
 * table must be complete and sorted before the second pass, or references between copied objects
 * would keep naming the sources. Naming, placing and finally AwakeClonedObjects follow, so objects
 * wake only when the whole set is filled in.
 */
#include "Runtime/Objects/Instantiate.h"

#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"

#include <algorithm>
#include <string>

using Vexil::Component;
using Vexil::GameObject;

namespace {
constexpr int kTransilBehaviourClassID = 114;
// The read-back of a copy: a walk that serves a copy, bit 28 marking the clone's own read.
constexpr UInt32 kCloneReadFlags = kSerializeForCopy | (1u << 28);
// The write transfer's user data when it feeds a copy.
constexpr SInt64 kCloneWriteUserData = -2;

// Null covers three cases alike: no map yet, an unknown ID, and an ID whose object is null. Needs
// no lock, as map look-ups take none.
Object* FindLiveObject(SInt32 instanceID)
{
    InstanceIDMap* map = GetInstanceIDMap();
    return map != nullptr ? map->FindObject(instanceID) : nullptr;
}

// G' for G, with the copies of its components and, below its transform, of its whole subtree. Answers the
// copy of `transform` (G's transform) through transformCopy. The caller holds the object mutex.
GameObject* ProduceHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table,
                             Transform*& transformCopy)
{
    // Cleared first, so that on every early return the caller sees there is no transform to
    // attach.
    transformCopy = nullptr;
    Object* made =
        CreateObjectFromClassID(Vexil::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefaultNoLock);
    if (made == nullptr)
        return nullptr;
    GameObject* copy = static_cast<GameObject*>(made);
    table.Add(gameObject.GetInstanceID(), copy->GetInstanceID());
    copy->CopyStateForClone(gameObject);

    const int count = gameObject.GetComponentCount();
    copy->ReserveComponents(size_t(count));
    for (int i = 0; i < count; ++i) {
        Component& component = gameObject.GetComponentAtIndex(i);
        Object* componentCopy = ProduceClone(component);
        if (componentCopy == nullptr)
            continue;  // the factory could not make it: the copy goes without
        copy->AddComponentWithoutNotification(static_cast<Component*>(componentCopy));
        table.Add(component.GetInstanceID(), componentCopy->GetInstanceID());
        // Compared by address, so the copy is picked out whatever transform class the source uses.
        if (&component == transform)
            transformCopy = static_cast<Transform*>(componentCopy);
    }
    // Without a transform on both sides there is nothing to hang children on, so the subtree is
    // not visited.
    if (transform == nullptr || transformCopy == nullptr)
        return copy;

    transformCopy->CopyLocalValuesFrom(*transform);
    Transform::TransformComList& children = transformCopy->GetChildrenInternal();
    children.reserve(size_t(transform->GetChildrenCount()));
    for (int i = 0; i < transform->GetChildrenCount(); ++i) {
        Transform& child = transform->GetChild(i);
        GameObject* childObject = child.GetGameObjectPtr();
        if (childObject == nullptr)
            continue;
        Transform* childCopy = nullptr;
        ProduceHierarchy(*childObject, &child, table, childCopy);
        if (childCopy == nullptr)
            continue;
        // The link is stored on both sides, father and child list, and both must be set. Children
        // are appended in source order; one without a copied transform leaves no gap.
        childCopy->SetFatherInternal(transformCopy);
        children.push_back(childCopy);
    }
    return copy;
}

// Source data into the copy: written into reused 256-byte blocks, read back, then its references redirected.
void CopyObjectData(Object& source, Object& copy, BlockMemoryCacheWriter& writer, PPtrRemapTransfer& remap)
{
    BinaryWriteTransfer write(kSerializeForCopy, kCloneWriteUserData);
    write.GetCache().Attach(writer);
    source.VirtualRedirectTransfer(write);
    // Must come before the length is taken below, since the read covers exactly that many bytes.
    write.GetCache().CompleteWriting();

    MemoryCacherReadBlocks blocks(writer.GetCacheBlocks(), writer.GetFileLength(), BlockMemoryCacheWriter::kBlockSize);
    BinaryReadTransfer read(kCloneReadFlags, copy.GetMemoryLabel());
    read.GetCache().Attach(blocks, 0, writer.GetFileLength());
    copy.VirtualRedirectTransfer(read);
    read.GetCache().Detach();

    // Until this walk the copy's references still hold the source's IDs, just as they were read
    // back.
    copy.VirtualRedirectTransfer(remap);
}

// For a copied component this is the transform of its game object, so placing a component's copy
// moves the whole copied object. Other classes have none and give null.
Transform* RootTransformOfCopy(Object& copy)
{
    const int classID = copy.GetClassID();
    if (IsDerivedFromClassID(classID, Vexil::GameObject::GetClassIDStatic()))
        return static_cast<GameObject&>(copy).FindTransform();
    if (IsDerivedFromClassID(classID, Vexil::Component::GetClassIDStatic())) {
        GameObject* gameObject = static_cast<Component&>(copy).GetGameObjectPtr();
        return gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    }
    return nullptr;
}

void AppendCloneSuffix(Object& copy)
{
    // The full string is built before SetName, so the old name is not read while it is being
    // replaced. "Cube" becomes "Cube(Clone)", and a copy of that gets the suffix twice.
    const std::string name = std::string(copy.GetName()) + "(Clone)";
    copy.SetName(name.c_str());
}
}  // namespace

// ---- The clone table ----

TempRemapTable::TempRemapTable() : m_Entries(kMemTempAlloc) { m_Entries.reserve(64); }

// Must run after the last Add and before the first Find, which bisects. From then on, walking the
// table by index goes in order of source ID, not of hierarchy.
void TempRemapTable::Sort()
{
    std::sort(m_Entries.begin(), m_Entries.end(), [](const Entry& a, const Entry& b) { return a.source < b.source; });
}

// Gives 0 for a source that was not copied. With pairs -14 to -30 and -12 to -28, looking up -12
// gives -28; looking up -13 stops at the -12 entry, which does not match, and gives 0.
SInt32 TempRemapTable::Find(SInt32 source) const
{
    const Entry* end = m_Entries.end();
    const Entry* found = std::lower_bound(m_Entries.begin(), end, source,
                                          [](const Entry& entry, SInt32 id) { return entry.source < id; });
    return found != end && found->source == source ? found->copy : 0;
}

// References within the copied set move to the copies. One that leads outside it, to a shared
// asset for example, keeps its ID, so copy and source share that object.
SInt32 RemapFunctorTempRemapTable::GenerateInstanceID(SInt32 oldInstanceID, UInt32)
{
    if (oldInstanceID == 0)
        return 0;
    const SInt32 copy = m_Table.Find(oldInstanceID);
    return copy != 0 ? copy : oldInstanceID;
}

// ---- Producing and copying ----

Object* ProduceClone(Object& source)
{
    // The caller must hold the object mutex: this mode registers the new object in the map without
    // taking it.
    Object* copy = CreateObjectFromClassID(source.GetClassID(), 0, kMemBaseObject, kCreateObjectDefaultNoLock);
    if (copy == nullptr)
        return nullptr;
    // Runs while the copy is being produced, before CopyObjectData reads the source's data into
    // it.
    if (IsDerivedFromClassID(source.GetClassID(), kTransilBehaviourClassID))
        GetScriptBehaviourHooks().setupCloneScript(*copy, source);
    return copy;
}

// Returns the counterpart of source itself, not of the hierarchy's root: cloning a component
// copies its whole game object but answers the component's copy. A component without a game object
// is copied alone. If nothing could be produced the table is empty and the result is null.
Object* CloneObjectData(Object& source, TempRemapTable& table)
{
    const int classID = source.GetClassID();
    GameObject* gameObject = nullptr;
    if (IsDerivedFromClassID(classID, Vexil::GameObject::GetClassIDStatic()))
        gameObject = static_cast<GameObject*>(&source);
    else if (IsDerivedFromClassID(classID, Vexil::Component::GetClassIDStatic()))
        gameObject = static_cast<Component&>(source).GetGameObjectPtr();

    // The loading thread must not change the instance-ID map while the copies are registered.
    Transform* rootTransformCopy = nullptr;
    LockObjectMutex();
    if (gameObject != nullptr) {
        ProduceHierarchy(*gameObject, gameObject->FindTransform(), table, rootTransformCopy);
    } else if (Object* copy = ProduceClone(source)) {
        table.Add(source.GetInstanceID(), copy->GetInstanceID());
    }
    UnlockObjectMutex();
    table.Sort();

    // One writer and one remap transfer serve all the objects in turn.
    BlockMemoryCacheWriter writer(kMemTempAlloc);
    RemapFunctorTempRemapTable functor(table);
    PPtrRemapTransfer remap(kSerializeForCopy, true);
    remap.SetGenerateIDFunctor(&functor);
    for (size_t i = 0; i < table.Size(); ++i) {
        Object* original = FindLiveObject(table[i].source);
        Object* copy = FindLiveObject(table[i].copy);
        if (original == nullptr || copy == nullptr)
            continue;
        // Game objects and plain transforms were copied field by field while they were produced.
        const int copiedClass = original->GetClassID();
        // The comparison is exact, not by derivation: a RectTransform must go on to the full data
        // copy, because only the plain transform's local values were carried over earlier. Father
        // references inside the subtree are redirected there to the copied fathers.
        if (copiedClass == Vexil::GameObject::GetClassIDStatic() || copiedClass == Transform::GetClassIDStatic())
            continue;
        CopyObjectData(*original, *copy, writer, remap);
    }

    // A RectTransform's data carries its source's father, which is outside the copied set and does not list
    // the copy: left so, the copy would point at a parent that never releases it. The copied root starts
    // without a parent, as a plain Transform's does.
    if (rootTransformCopy != nullptr && rootTransformCopy->GetParent() != nullptr)
        rootTransformCopy->SetFatherInternal(nullptr);

    return FindLiveObject(table.Find(source.GetInstanceID()));
}

void AwakeClonedObjects(TempRemapTable& table)
{
    LoadedObjectQueue queue(kMemTempAlloc);
    queue.Reserve(table.Size());
    for (size_t i = 0; i < table.Size(); ++i) {
        Object* copy = FindLiveObject(table[i].copy);
        if (copy == nullptr)
            continue;
        // Copies start with no hide flags, whatever the source had.
        copy->SetHideFlags(0);
        queue.Add(copy);
    }
    // All copies are queued before any of them wakes.
    queue.AwakeObjects(kInstantiateAwakeFromLoad, false);
}

// ---- Instantiation ----

Object* InstantiateObject(Object& source)
{
    TempRemapTable table;
    Object* copy = CloneObjectData(source, table);
    if (copy == nullptr)
        return nullptr;
    // Named before waking, so code that runs on awake already sees the final name.
    AppendCloneSuffix(*copy);
    AwakeClonedObjects(table);
    return copy;
}

Object* InstantiateObjectAt(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    Object* copy = CloneObjectData(source, table);
    if (copy == nullptr)
        return nullptr;
    Transform* root = RootTransformOfCopy(*copy);
    AppendCloneSuffix(*copy);
    if (root != nullptr) {
        // A RectTransform is woken here once before it is placed, and again with the other copies
        // in AwakeClonedObjects.
        if (IsDerivedFromClassID(root->GetClassID(), kRectTransformClassID))
            root->AwakeFromLoad(kDefaultAwakeFromLoad);
        // Placed before the queue runs, so the copies wake at the requested position.
        // CloneObjectData left the root without a father, so the source's parent has no influence
        // on it.
        root->SetPosition(position);
        root->SetRotationSafe(rotation);
    }
    AwakeClonedObjects(table);
    return copy;
}
