/*
 * Keeps prefab instances alive between uses, so that a spawn can take a parked one in place of
 * building another. A spawn goes from SpawnPool to the PrefabPool of its prefab, which tracks its
 * instances in a spawned and a despawned list, while SpawnPool keeps a spawned list of its own
 * across its prefabs. The audio and particle forms pass through the same Transform spawn and then
 * start a coroutine that normally ends in Despawn. A prefab pool has to be configured before
 * CreatePrefabPool, since that call preloads it. The two dictionaries are changed through methods
 * of their own, not through the usual writing members.
 */
#pragma once
// Spawn pools: reusable instances of prefabs. A SpawnPool (a scene component) holds one PrefabPool per prefab:
// a spawn reactivates a parked instance or creates one, a despawn deactivates and parks it; preloading,
// an instance limit (optionally reusing the oldest) and culling of surplus parked instances are per prefab.
// Pools register by name in PoolRegistry.Pools. Script-layer code: it reaches the engine through the
// scripting API only.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/HashCollections.h"
#include "Platform/Transil/String.h"

namespace VexilEngine {
// Declared but not included: pointers are enough here, so a file that calls into a source, system
// or emitter has to include the audio or particle headers itself.
struct AudioSource;
struct ParticleSystem;
struct ParticleEmitter;
}  // namespace VexilEngine

namespace Poolcraft {

// Needed ahead of its definition because PrefabPool points back to its pool, while SpawnPool in
// turn holds lists of PrefabPool.
struct SpawnPool;

using Transforms = Transil::List<VexilEngine::Transform*>*;

// The index of that very instance in the list, or -1 (instances are compared by identity).
int32_t IndexOfInstance(Transforms list, VexilEngine::Transform* instance);
// Removes that very instance from the list; false when it was not there.
bool RemoveInstance(Transforms list, VexilEngine::Transform* instance);

struct PrefabPool : Transil::Object {
    TRANSIL_CLASS(PrefabPool);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, prefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, prefabGO, .Flags(Transil::kFieldPrivate));
    // Has to be set before CreatePrefabPool, which does the preloading. With 0 the first instance
    // comes from the first Spawn.
    TRANSIL_DECLARE_FIELD(int32_t, preloadAmount, .Flags(Transil::kFieldPublic));
    // A switch, not a duration, in spite of the name; the figures sit in the two fields after it.
    TRANSIL_DECLARE_FIELD(bool, preloadTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, preloadFrames, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, preloadDelay, .Flags(Transil::kFieldPublic));
    // Puts limitAmount into force. With a limit of 1 and no reuse of the oldest, a second Spawn
    // while the first instance is still out returns nullptr, and callers have to be ready for
    // that.
    TRANSIL_DECLARE_FIELD(bool, limitInstances, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, limitAmount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, limitFIFO, .Flags(Transil::kFieldPublic));
    // Differs from the coroutine CullDespawned only in the case of its first letter: this is the
    // setting, that does the work.
    TRANSIL_DECLARE_FIELD(bool, cullDespawned, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, cullAbove, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, cullDelay, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, cullMaxPerPass, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, _logMessages, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, forceLoggingSilent, .Flags(Transil::kFieldPrivate));
    // Points back to the pool this belongs to. It is not serialized, so a PrefabPool loaded with a
    // scene has no saved value here and needs it set at run time.
    TRANSIL_DECLARE_FIELD(SpawnPool*, spawnPool, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, cullingActive, .Flags(Transil::kFieldPrivate));
    // An instance belongs either here or in _despawned. Moving it means taking it out of one list
    // and adding it to the other; left in both, it would be counted twice by get_totalCount.
    TRANSIL_DECLARE_FIELD(Transforms, _spawned, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transforms, _despawned, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, _preloaded, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void Ctor(VexilEngine::Transform* prefabTransform);
    void inspectorInstanceConstructor();

    bool get_logMessages();
    // Covers active and parked instances alike: 3 spawned and 2 despawned give 5. Neither list is
    // checked for null, so both have to exist before the first call.
    int32_t get_totalCount() { return _spawned->get_Count() + _despawned->get_Count(); }
    Transforms get_spawned();
    Transforms get_despawned();
    bool get_preloaded() const { return _preloaded; }
    // Stores the flag and nothing else: setting it neither makes nor drops an instance.
    void set_preloaded(bool value) { _preloaded = value; }

    void PreloadInstances();
    // Returns an enumerator, so a plain call is not enough: a coroutine has to step it, and the
    // instances are not all there when the call returns.
    Transil::Enumerator PreloadOverTime();
    VexilEngine::Transform* SpawnInstance(VexilEngine::Vector3 pos, VexilEngine::Quaternion rot);
    VexilEngine::Transform* SpawnNew(VexilEngine::Vector3 pos, VexilEngine::Quaternion rot);
    VexilEngine::Transform* SpawnNew();
    bool DespawnInstance(VexilEngine::Transform* xform, bool sendEventMessage);
    bool DespawnInstance(VexilEngine::Transform* xform) { return DespawnInstance(xform, true); }
    Transil::Enumerator CullDespawned();
    void AddUnpooled(VexilEngine::Transform* inst, bool despawn);
    bool Contains(VexilEngine::Transform* transform);
    void nameInstance(VexilEngine::Transform* instance);
    static void SetRecursively(VexilEngine::Transform* xform, int32_t layer);
    void SelfDestruct();

private:
    void defaults();
    // "SpawnPool <pool> (<prefab>): " followed by the text.
    std::string prefixed(const std::string& text);
    void logInfo(const std::string& text);
};

using PrefabPools = Transil::List<PrefabPool*>*;
using PrefabMap = Transil::Dictionary<Transil::String*, VexilEngine::Transform*>*;
using PoolMap = Transil::Dictionary<Transil::String*, SpawnPool*>*;

// Prefab name to prefab: read-only to callers, filled by its pool.
struct PrefabsDict : Transil::Object {
    TRANSIL_CLASS(PrefabsDict);
    TRANSIL_DECLARE_FIELD(PrefabMap, _prefabs, .Flags(Transil::kFieldPrivate));

    void Ctor();
    Transil::String* ToStringImpl();
    // The map holds one prefab per name, which is why CreatePrefabPool turns down a second prefab
    // whose name is pooled already.
    void _Add(Transil::String* prefabName, VexilEngine::Transform* prefab) { _prefabs->Add(prefabName, prefab); }
    bool _Remove(Transil::String* prefabName) { return _prefabs->Remove(prefabName); }
    void _Clear() { _prefabs->Clear(); }
    bool ContainsKey(Transil::String* prefabName) { return _prefabs->ContainsKey(prefabName); }
    // The prefab comes back through the reference. False means that the name is unknown, so test
    // the result before using the prefab.
    bool TryGetValue(Transil::String* prefabName, VexilEngine::Transform*& prefab)
    {
        return _prefabs->TryGetValue(prefabName, prefab);
    }
    int32_t get_Count() { return _prefabs->get_Count(); }
    VexilEngine::Transform* get_Item(Transil::String* key);
    // Matches the refusing members below; changes go through the underscored methods above.
    bool get_IsReadOnly() { return true; }
    // The refusing members.
    void Add(Transil::String* key, VexilEngine::Transform* value);
    bool Remove(Transil::String* prefabName);
    void set_Item(Transil::String* key, VexilEngine::Transform* value);
    void Clear();
};

struct SpawnPool : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SpawnPool);
    TRANSIL_DECLARE_FIELD(Transil::String*, poolName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, matchPoolScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, matchPoolLayer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, dontReparent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, _dontDestroyOnLoad, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, logMessages, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PrefabPools, _perPrefabPoolOptions, .Flags(Transil::kFieldPublic));
    // Seconds after which a particle listener warns. It is a threshold for the message and not a
    // cut-off: the listener waits on, and the instance stays spawned until its particles are gone.
    // For a particle system the count starts after its start delay plus 0.25 s.
    TRANSIL_DECLARE_FIELD(float, maxParticleDespawnTime, .Flags(Transil::kFieldPublic));
    // Not serialized, so nothing of it is saved with the scene; it has to be filled at run time as
    // prefab pools are registered.
    TRANSIL_DECLARE_FIELD(PrefabsDict*, prefabs, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(PrefabPools, _prefabPools, .Flags(Transil::kFieldPrivate));
    // Covers all prefabs of this pool, unlike PrefabPool::_spawned, which covers one. A spawn or
    // despawn has to keep the two lists in step, or this pool's count and those of its prefab
    // pools drift apart.
    TRANSIL_DECLARE_FIELD(Transforms, _spawned, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_Group, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void Awake();
    void OnDestroy();

    bool get_dontDestroyOnLoad() const { return _dontDestroyOnLoad; }
    void set_dontDestroyOnLoad(bool value);
    VexilEngine::Transform* get_group() { return m_Group; }
    // Replaces the pointer and does no more: instances already parented to the old group are not
    // moved.
    void set_group(VexilEngine::Transform* value) { m_Group = value; }
    // The pools are stored as a List, and this type has no Dictionary field of them. To register a
    // pool call CreatePrefabPool; do not add to this result.
    Transil::Dictionary<Transil::String*, PrefabPool*>* get_prefabPools();

    // The audio and particle forms hand their prefab's transform to this one and work on what it
    // returns. The result can be nullptr, as when an instance limit is reached, and they pass that
    // on to their own callers.
    VexilEngine::Transform* Spawn(VexilEngine::Transform* prefab, VexilEngine::Vector3 pos, VexilEngine::Quaternion rot,
                                  VexilEngine::Transform* parent);
    VexilEngine::Transform* Spawn(VexilEngine::Transform* prefab, VexilEngine::Vector3 pos,
                                  VexilEngine::Quaternion rot);
    // The forms with one argument differ only in pointer type, so a bare nullptr is ambiguous and
    // has to be cast.
    VexilEngine::Transform* Spawn(VexilEngine::Transform* prefab);
    VexilEngine::Transform* Spawn(VexilEngine::Transform* prefab, VexilEngine::Transform* parent);
    VexilEngine::Transform* Spawn(VexilEngine::GameObject* prefab, VexilEngine::Vector3 pos,
                                  VexilEngine::Quaternion rot);
    VexilEngine::Transform* Spawn(VexilEngine::GameObject* prefab);
    VexilEngine::Transform* Spawn(Transil::String* prefabName);
    VexilEngine::Transform* Spawn(Transil::String* prefabName, VexilEngine::Vector3 pos, VexilEngine::Quaternion rot);

    // The audio and particle forms (through the package's call table): none when the core gives none; each
    // starts its listener, which despawns the instance once the sound or the particles are done.
    VexilEngine::AudioSource* Spawn(VexilEngine::AudioSource* prefab, VexilEngine::Vector3 pos,
                                    VexilEngine::Quaternion rot, VexilEngine::Transform* parent);
    VexilEngine::AudioSource* Spawn(VexilEngine::AudioSource* prefab, VexilEngine::Vector3 pos,
                                    VexilEngine::Quaternion rot);
    // Spawns at the origin, unrotated and with a null parent.
    VexilEngine::AudioSource* Spawn(VexilEngine::AudioSource* prefab);
    VexilEngine::AudioSource* Spawn(VexilEngine::AudioSource* prefab, VexilEngine::Transform* parent);
    VexilEngine::ParticleSystem* Spawn(VexilEngine::ParticleSystem* prefab, VexilEngine::Vector3 pos,
                                       VexilEngine::Quaternion rot, VexilEngine::Transform* parent);
    VexilEngine::ParticleSystem* Spawn(VexilEngine::ParticleSystem* prefab, VexilEngine::Vector3 pos,
                                       VexilEngine::Quaternion rot);
    // Leaves the colour alone: it calls the longer form with a null property name, which skips the
    // colour step.
    VexilEngine::ParticleEmitter* Spawn(VexilEngine::ParticleEmitter* prefab, VexilEngine::Vector3 pos,
                                        VexilEngine::Quaternion rot);
    VexilEngine::ParticleEmitter* Spawn(VexilEngine::ParticleEmitter* prefab, VexilEngine::Vector3 pos,
                                        VexilEngine::Quaternion rot, Transil::String* colorPropertyName,
                                        VexilEngine::Color color);

    // The form that the sound and particle listeners call when their effect is over.
    void Despawn(VexilEngine::Transform* instance);
    void Despawn(VexilEngine::Transform* instance, VexilEngine::Transform* parent);
    // Write a zero delay as 0.0f: a plain 0 converts to a null parent just as well and makes the
    // call ambiguous with the form above.
    void Despawn(VexilEngine::Transform* instance, float seconds);
    void Despawn(VexilEngine::Transform* instance, float seconds, VexilEngine::Transform* parent);
    void DespawnAll();
    // Follows the pool's own bookkeeping and not the object's active state: an instance
    // deactivated by hand still counts as spawned until it is despawned.
    bool IsSpawned(VexilEngine::Transform* instance);
    void Add(VexilEngine::Transform* instance, Transil::String* prefabName, bool despawn, bool parent);
    // Registers and preloads a prefab pool; false (logged) when the prefab or its name is pooled already.
    bool CreatePrefabPool(PrefabPool* prefabPool);
    PrefabPool* GetPrefabPool(VexilEngine::Transform* prefab);
    PrefabPool* GetPrefabPool(VexilEngine::GameObject* prefab);
    VexilEngine::Transform* GetPrefab(VexilEngine::Transform* instance);
    VexilEngine::GameObject* GetPrefab(VexilEngine::GameObject* instance);
    Transil::String* ToStringImpl();

    // The read-only list of the spawned instances.
    VexilEngine::Transform* get_Item(int32_t index) { return _spawned->get_Item(index); }
    // Counts the instances that are out, not the parked ones, so it is back at 0 once the last is
    // despawned. The list shrinks with a despawn, so an index kept across one may name another
    // instance.
    int32_t get_Count() { return _spawned->get_Count(); }
    void CopyTo(Transil::Array<VexilEngine::Transform*>* array, int32_t arrayIndex);
    void AddItem(VexilEngine::Transform* item);
    bool RemoveItem(VexilEngine::Transform* item);
    void set_Item(int32_t index, VexilEngine::Transform* value);
    bool ContainsItem(VexilEngine::Transform* item);
    int32_t IndexOf(VexilEngine::Transform* item);
    void Insert(int32_t index, VexilEngine::Transform* item);
    void RemoveAt(int32_t index);
    void Clear();
    bool get_IsReadOnly();

    Transil::Enumerator DoDespawnAfterSeconds(VexilEngine::Transform* instance, float seconds, bool useParent,
                                              VexilEngine::Transform* parent);

    // The listeners are started by the matching Spawn forms and take the component found on the
    // instance. Passing the prefab's component would be wrong, because the transform of the
    // argument is what gets despawned.
    Transil::Enumerator ListForAudioStop(VexilEngine::AudioSource* src);
    // Can end without a despawn: if the instance turns inactive while particles are alive, it
    // clears them and leaves the instance in the spawned list.
    Transil::Enumerator ListenForEmitDespawn(VexilEngine::ParticleSystem* emitter);
    Transil::Enumerator ListenForLegacyEmitDespawn(VexilEngine::ParticleEmitter* emitter);

    void logInfo(const std::string& text);
    // Has to stay public, as the particle time-out warning calls it from a free function.
    std::string prefixed(const std::string& text);

private:
    void broadcast(VexilEngine::Transform* instance, Transil::String* message);
};

// A handler receives the pool itself, so it need not look it up by name.
struct OnCreatedDelegate : Transil::Delegate<void(SpawnPool*)> {
    TRANSIL_CLASS(OnCreatedDelegate);
};

using CreatedMap = Transil::Dictionary<Transil::String*, OnCreatedDelegate*>*;

// Pool name to pool: pools add and remove themselves; callers look up, create and destroy.
struct SpawnPoolsDict : Transil::Object {
    TRANSIL_CLASS(SpawnPoolsDict);
    // Keyed by pool name but kept apart from _pools, so it can hold a delegate for a name that has
    // no pool.
    TRANSIL_DECLARE_FIELD(CreatedMap, onCreatedDelegates, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(PoolMap, _pools, .Flags(Transil::kFieldPrivate));

    void Ctor();
    SpawnPool* Create(Transil::String* poolName);
    SpawnPool* Create(Transil::String* poolName, VexilEngine::GameObject* owner);
    bool assertValidPoolName(Transil::String* poolName);
    void AddPool(SpawnPool* spawnPool);
    // Takes out the pool's own entry only: an entry of its name held by another pool stays.
    bool RemovePool(SpawnPool* spawnPool);
    bool Destroy(Transil::String* poolName);
    void DestroyAll();
    void AddOnCreatedDelegate(Transil::String* poolName, OnCreatedDelegate* createdDelegate);
    void RemoveOnCreatedDelegate(Transil::String* poolName, OnCreatedDelegate* createdDelegate);
    bool ContainsKey(Transil::String* poolName) { return _pools->ContainsKey(poolName); }
    bool TryGetValue(Transil::String* poolName, SpawnPool*& spawnPool)
    {
        return _pools->TryGetValue(poolName, spawnPool);
    }
    int32_t get_Count() { return _pools->get_Count(); }
    SpawnPool* get_Item(Transil::String* key);
    Transil::String* ToStringImpl();
    bool get_IsReadOnly() { return true; }
    // The refusing members.
    void Add(Transil::String* key, SpawnPool* value);
    bool Remove(Transil::String* poolName);
    void set_Item(Transil::String* key, SpawnPool* value);
    void Clear();
};

struct PoolRegistry : Transil::Object {
    TRANSIL_CLASS(PoolRegistry);
    // A static member: there is one registry for the whole process, not one for each scene.
    static SpawnPoolsDict* Pools;
    static void StaticInit();
    static SpawnPoolsDict* get_Pools();
};

// A scene instance adopted into a pool when the scene starts.
struct PreRuntimePoolItem : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(PreRuntimePoolItem);
    // The pool is given by name and not by reference, so it has to be registered under that name
    // by the time Start runs.
    TRANSIL_DECLARE_FIELD(Transil::String*, poolName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, prefabName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, despawnOnStart, .Flags(Transil::kFieldPublic));
    // Worded in the negative, while the parent argument of SpawnPool::Add is positive; mind the
    // sense when going from one to the other.
    TRANSIL_DECLARE_FIELD(bool, doNotReparent, .Flags(Transil::kFieldPublic));
    void Ctor();
    void Start();
};

struct PoolRegistryUtils : Transil::Object {
    TRANSIL_CLASS(PoolRegistryUtils);
    // Both helpers use obj without a check, so it has to be non-null.
    static void SetActive(VexilEngine::GameObject* obj, bool state) { obj->SetActive(state); }
    // Also false for an object that is active itself but sits under an inactive parent.
    static bool activeInHierarchy(VexilEngine::GameObject* obj) { return obj->get_activeInHierarchy(); }
};

}  // namespace Poolcraft
