// The spawn pool: registration, the spawn and despawn cores and their forms, adoption of outside instances, the
// prefab pools' registration, timed despawns, and the read-only list of spawned instances.
#include "Packages/Tween/Pools/SpawnPool.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/LegacyParticleClasses.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

using Transil::String;
using VexilEngine::AudioSource;
using VexilEngine::Debug;
using VexilEngine::GameObject;
using VexilEngine::ParticleEmitter;
using VexilEngine::ParticleSystem;
using VexilEngine::Quaternion;
using VexilEngine::Transform;
using VexilEngine::Vector3;

namespace Poolcraft {

// Gives out and takes back instances by finding the PrefabPool that belongs to a prefab and
// letting it do the work, while keeping one list of everything spawned from all of them. Awake
// settles the name, builds the pools set up in the inspector and registers with PoolRegistry;
// OnDestroy undoes this. The plain Transform form of Spawn and Despawn is the core that the other
// forms shown lead to, and Spawn creates a prefab pool when none fits. The _spawned list here and
// the one in each PrefabPool must agree, so each path that changes one has to change the other.
// Seen as a list, the pool can be read, but its editing members raise.
TRANSIL_DEFINE_CLASS(SpawnPool, "Poolcraft", "SpawnPool", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(get_dontDestroyOnLoad);
    TRANSIL_METHOD(set_dontDestroyOnLoad);
    TRANSIL_METHOD(get_group);
    TRANSIL_METHOD(set_group);
    TRANSIL_METHOD(get_prefabPools);
    TRANSIL_OVERLOAD(Spawn, Transform * (SpawnPool::*)(Transform*, Vector3, Quaternion, Transform*));
    TRANSIL_OVERLOAD(Spawn, Transform * (SpawnPool::*)(Transform*, Vector3, Quaternion));
    TRANSIL_OVERLOAD(Spawn, Transform * (SpawnPool::*)(Transform*));
    TRANSIL_OVERLOAD(Spawn, Transform * (SpawnPool::*)(Transform*, Transform*));
    TRANSIL_OVERLOAD(Spawn, Transform * (SpawnPool::*)(GameObject*, Vector3, Quaternion));
    TRANSIL_OVERLOAD(Spawn, Transform * (SpawnPool::*)(GameObject*));
    TRANSIL_OVERLOAD(Spawn, Transform * (SpawnPool::*)(String*));
    TRANSIL_OVERLOAD(Spawn, Transform * (SpawnPool::*)(String*, Vector3, Quaternion));
    TRANSIL_OVERLOAD(Spawn, AudioSource * (SpawnPool::*)(AudioSource*, Vector3, Quaternion, Transform*));
    TRANSIL_OVERLOAD(Spawn, AudioSource * (SpawnPool::*)(AudioSource*, Vector3, Quaternion));
    TRANSIL_OVERLOAD(Spawn, AudioSource * (SpawnPool::*)(AudioSource*));
    TRANSIL_OVERLOAD(Spawn, AudioSource * (SpawnPool::*)(AudioSource*, Transform*));
    TRANSIL_OVERLOAD(Spawn, ParticleSystem * (SpawnPool::*)(ParticleSystem*, Vector3, Quaternion, Transform*));
    TRANSIL_OVERLOAD(Spawn, ParticleSystem * (SpawnPool::*)(ParticleSystem*, Vector3, Quaternion));
    TRANSIL_OVERLOAD(Spawn, ParticleEmitter * (SpawnPool::*)(ParticleEmitter*, Vector3, Quaternion));
    TRANSIL_OVERLOAD(
        Spawn, ParticleEmitter * (SpawnPool::*)(ParticleEmitter*, Vector3, Quaternion, String*, VexilEngine::Color));
    TRANSIL_OVERLOAD(Despawn, void(SpawnPool::*)(Transform*));
    TRANSIL_OVERLOAD(Despawn, void(SpawnPool::*)(Transform*, Transform*));
    TRANSIL_OVERLOAD(Despawn, void(SpawnPool::*)(Transform*, float));
    TRANSIL_OVERLOAD(Despawn, void(SpawnPool::*)(Transform*, float, Transform*));
    TRANSIL_METHOD(DespawnAll);
    TRANSIL_METHOD(IsSpawned);
    TRANSIL_METHOD(Add);
    TRANSIL_METHOD(CreatePrefabPool);
    TRANSIL_OVERLOAD(GetPrefabPool, PrefabPool * (SpawnPool::*)(Transform*));
    TRANSIL_OVERLOAD(GetPrefabPool, PrefabPool * (SpawnPool::*)(GameObject*));
    TRANSIL_OVERLOAD(GetPrefab, Transform * (SpawnPool::*)(Transform*));
    TRANSIL_OVERLOAD(GetPrefab, GameObject * (SpawnPool::*)(GameObject*));
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(get_Item);
    TRANSIL_METHOD(set_Item);
    TRANSIL_METHOD(get_Count);
    TRANSIL_METHOD(CopyTo);
    TRANSIL_METHOD(IndexOf);
    TRANSIL_METHOD(Insert);
    TRANSIL_METHOD(RemoveAt);
    TRANSIL_METHOD(Clear);
    TRANSIL_METHOD(get_IsReadOnly);
    TRANSIL_METHOD(DoDespawnAfterSeconds);
    TRANSIL_METHOD(ListForAudioStop);
    TRANSIL_METHOD(ListenForEmitDespawn);
    TRANSIL_METHOD(ListenForLegacyEmitDespawn);
}

static std::string SpawnPoolText(String* text) { return text != nullptr ? String::ToUtf8(text) : std::string(); }
// Gives an empty text for null and for destroyed objects, so log lines can be built from any
// instance.
static std::string SpawnPoolName(VexilEngine::Object* object)
{
    if (object == nullptr || VexilEngine::Object::op_Equality(object, nullptr))
        return std::string();
    return SpawnPoolText(object->get_name());
}

void SpawnPool::Ctor()
{
    poolName = String::New("");
    _perPrefabPoolOptions = Transil::New<Transil::List<PrefabPool*>>();
    maxParticleDespawnTime = 300.0f;
    prefabs = Transil::New<PrefabsDict>();
    _prefabPools = Transil::New<Transil::List<PrefabPool*>>();
    _spawned = Transil::New<Transil::List<Transform*>>();
}

std::string SpawnPool::prefixed(const std::string& text)
{
    return "SpawnPool " + SpawnPoolText(poolName) + ": " + text;
}

void SpawnPool::logInfo(const std::string& text)
{
    if (logMessages)
        Debug::Log(String::New(prefixed(text).c_str()));
}

void SpawnPool::Awake()
{
    if (_dontDestroyOnLoad)
        VexilEngine::Object::DontDestroyOnLoad(get_gameObject());
    // Set before the prefab pools are created, since preloading parents its instances to this
    // group.
    m_Group = get_transform();
    if (poolName == nullptr || poolName->m_Length == 0) {
        String* name = m_Group->get_name();
        // Applied only when no name was entered. All occurrences are replaced: "MyPoolPool(Clone)"
        // becomes "My(Clone)" and then "My".
        name = name->Replace(String::New("Pool"), String::New(""));
        name = name->Replace(String::New("(Clone)"), String::New(""));
        poolName = name;
    }
    logInfo("Initializing..");
    if (_perPrefabPoolOptions != nullptr) {
        for (int32_t i = 0; i < _perPrefabPoolOptions->get_Count(); ++i) {
            PrefabPool* options = _perPrefabPoolOptions->get_Item(i);
            // An entry without a usable prefab is skipped with a warning, so the remaining ones
            // still load.
            if (options == nullptr || options->prefab == nullptr ||
                VexilEngine::Object::op_Equality(options->prefab, nullptr)) {
                Debug::LogWarning(String::New(("Initialization Warning: Pool '" + SpawnPoolText(poolName) +
                                               "' contains a PrefabPool with no prefab reference. Skipping.")
                                                  .c_str()));
                continue;
            }
            // Has to run before registration, because the searches by prefab compare prefabGO,
            // which is derived from prefab here.
            options->inspectorInstanceConstructor();
            CreatePrefabPool(options);
        }
    }
    // Registered last, so code that reacts to the registration finds the prefab pools already in
    // place.
    PoolRegistry::get_Pools()->AddPool(this);
}

void SpawnPool::OnDestroy()
{
    logInfo("Destroying...");
    // Leaves the registry first, so no lookup by name can return a pool that is being emptied.
    PoolRegistry::get_Pools()->RemovePool(this);
    // Ends timed despawns, preloading and culling before the lists they work on are cleared.
    StopAllCoroutines();
    _spawned->Clear();
    for (int32_t i = 0; i < _prefabPools->get_Count(); ++i)
        _prefabPools->get_Item(i)->SelfDestruct();
    _prefabPools->Clear();
    prefabs->_Clear();
}

void SpawnPool::set_dontDestroyOnLoad(bool value)
{
    _dontDestroyOnLoad = value;
    if (m_Group != nullptr)
        VexilEngine::Object::DontDestroyOnLoad(m_Group->get_gameObject());
}

// Builds a new map on each call, so changes to it do not reach the pool. Keys are the prefab
// objects' names, and for equal names the later pool wins.
Transil::Dictionary<String*, PrefabPool*>* SpawnPool::get_prefabPools()
{
    auto* map = Transil::Dictionary<String*, PrefabPool*>::New();
    for (int32_t i = 0; i < _prefabPools->get_Count(); ++i) {
        PrefabPool* pool = _prefabPools->get_Item(i);
        String* name = Transil::CheckNull(pool->prefabGO)->get_name();
        if (map->ContainsKey(name))
            map->Remove(name);
        map->Add(name, pool);
    }
    return map;
}

// Passes this pool as the argument and does not demand a receiver, so instances without a handler
// are fine.
void SpawnPool::broadcast(Transform* instance, String* message)
{
    instance->get_gameObject()->BroadcastMessage(message, this, VexilEngine::SendMessageOptions::DontRequireReceiver);
}

// ---- Spawning ----

Transform* SpawnPool::Spawn(Transform* prefab, Vector3 pos, Quaternion rot, Transform* parent)
{
    GameObject* prefabObject = Transil::CheckNull(prefab)->get_gameObject();
    Transform* instance = nullptr;
    PrefabPool* found = nullptr;
    for (int32_t i = 0; i < _prefabPools->get_Count(); ++i) {
        PrefabPool* pool = _prefabPools->get_Item(i);
        // The pointer test settles the common case without asking the engine.
        if (pool->prefabGO == prefabObject || VexilEngine::Object::op_Equality(pool->prefabGO, prefabObject)) {
            found = pool;
            break;
        }
    }
    if (found != nullptr) {
        instance = found->SpawnInstance(pos, rot);
        // Null means the prefab's instance limit is reached. Nothing is listed and no message is
        // sent, and the caller gets the null.
        if (instance == nullptr)
            return nullptr;
        // A given parent wins. Otherwise an instance that was moved elsewhere while in use returns
        // to the group, unless dontReparent is set.
        if (parent != nullptr)
            instance->set_parent(parent);
        else if (!dontReparent && !VexilEngine::Object::op_Equality(instance->get_parent(), m_Group))
            instance->set_parent(m_Group);
    } else {
        // First use of this prefab: the new pool has default settings, so registering it preloads
        // one instance, which the SpawnInstance below then reuses instead of making a second.
        PrefabPool* made = Transil::New<PrefabPool>(prefab);
        // Refused when another pooled prefab has the same name, in which case nothing is spawned.
        if (!CreatePrefabPool(made))
            return nullptr;
        instance = made->SpawnInstance(pos, rot);
        if (instance == nullptr)
            return nullptr;
        instance->set_parent(parent != nullptr ? parent : m_Group);
    }
    _spawned->Add(instance);
    static String* const s_OnSpawned = String::Intern("OnSpawned");
    // Sent last, so a handler sees the instance placed, parented and already counted by IsSpawned.
    broadcast(instance, s_OnSpawned);
    return instance;
}

Transform* SpawnPool::Spawn(Transform* prefab, Vector3 pos, Quaternion rot) { return Spawn(prefab, pos, rot, nullptr); }
// Zero and identity stand for "no position given": SpawnNew replaces them with the group's own for
// a newly made instance.
Transform* SpawnPool::Spawn(Transform* prefab) { return Spawn(prefab, Vector3{}, Quaternion::get_identity(), nullptr); }
Transform* SpawnPool::Spawn(Transform* prefab, Transform* parent)
{
    return Spawn(prefab, Vector3{}, Quaternion::get_identity(), parent);
}
Transform* SpawnPool::Spawn(GameObject* prefab, Vector3 pos, Quaternion rot)
{
    return Spawn(Transil::CheckNull(prefab)->get_transform(), pos, rot, nullptr);
}
Transform* SpawnPool::Spawn(GameObject* prefab) { return Spawn(Transil::CheckNull(prefab)->get_transform()); }
// A name reaches only prefabs that CreatePrefabPool has registered, whereas the Transform form can
// set up a pool on demand.
Transform* SpawnPool::Spawn(String* prefabName) { return Spawn(prefabs->get_Item(prefabName)); }
Transform* SpawnPool::Spawn(String* prefabName, Vector3 pos, Quaternion rot)
{
    return Spawn(prefabs->get_Item(prefabName), pos, rot, nullptr);
}

// ---- Despawning ----

void SpawnPool::Despawn(Transform* instance)
{
    // The cost grows with the number of pools and instances, since each list is searched from its
    // start.
    for (int32_t i = 0; i < _prefabPools->get_Count(); ++i) {
        PrefabPool* pool = _prefabPools->get_Item(i);
        if (IndexOfInstance(pool->_spawned, instance) >= 0) {
            // Runs before the removal from the list here, so IsSpawned is still true inside an
            // OnDespawned handler. The prefab pool has already moved the instance, so a nested
            // Despawn of it ends in the error below and not in a loop.
            pool->DespawnInstance(instance, true);
            RemoveInstance(_spawned, instance);
            return;
        }
        if (IndexOfInstance(pool->_despawned, instance) >= 0) {
            Debug::LogError(
                String::New(prefixed(SpawnPoolName(instance) +
                                     " has already been despawned. You cannot despawn something more than once!")
                                .c_str()));
            return;
        }
    }
    Debug::LogError(String::New(prefixed(SpawnPoolName(instance) + " not found in SpawnPool").c_str()));
}

void SpawnPool::Despawn(Transform* instance, Transform* parent)
{
    // Reparented first, so OnDespawned handlers see the new parent.
    Transil::CheckNull(instance)->set_parent(parent);
    Despawn(instance);
}

void SpawnPool::Despawn(Transform* instance, float seconds)
{
    // The false flag says that no parent was given; null alone could not, because it is a valid
    // target in the form below.
    StartCoroutine(DoDespawnAfterSeconds(instance, seconds, false, nullptr));
}

void SpawnPool::Despawn(Transform* instance, float seconds, Transform* parent)
{
    StartCoroutine(DoDespawnAfterSeconds(instance, seconds, true, parent));
}

// Counts down by frame time: 0.05 seconds at 0.02 per frame leaves 0.03, 0.01 and then less than
// zero, so it despawns after three frames. Zero or negative seconds despawn without waiting.
Transil::Enumerator SpawnPool::DoDespawnAfterSeconds(Transform* instance, float seconds, bool useParent,
                                                     Transform* parent)
{
    GameObject* watched = Transil::CheckNull(instance)->get_gameObject();
    while (seconds > 0.0f) {
        co_yield nullptr;
        // An instance switched off meanwhile, for instance by another despawn, ends the countdown
        // and so avoids the error for despawning twice.
        if (!watched->get_activeInHierarchy())
            co_return;
        seconds -= VexilEngine::Time::get_deltaTime();
    }
    if (useParent)
        Despawn(instance, parent);
    else
        Despawn(instance);
}

// Works on a copy because Despawn removes from _spawned. Looping over [A, B, C] directly would
// remove A, then find C at index 1 and miss B.
void SpawnPool::DespawnAll()
{
    Transforms copy = Transil::New<Transil::List<Transform*>>();
    for (int32_t i = 0; i < _spawned->get_Count(); ++i)
        copy->Add(_spawned->get_Item(i));
    for (int32_t i = 0; i < copy->get_Count(); ++i)
        Despawn(copy->get_Item(i));
}

// Parked instances give false, although GetPrefab still recognises them.
bool SpawnPool::IsSpawned(Transform* instance) { return IndexOfInstance(_spawned, instance) >= 0; }

// Adopts an instance made outside the pool. It is matched by the prefab object's name, not by
// where it came from, so the caller must name the right prefab. OnSpawned is not sent.
void SpawnPool::Add(Transform* instance, String* prefabName, bool despawn, bool parent)
{
    for (int32_t i = 0; i < _prefabPools->get_Count(); ++i) {
        PrefabPool* pool = _prefabPools->get_Item(i);
        if (pool->prefabGO == nullptr || VexilEngine::Object::op_Equality(pool->prefabGO, nullptr)) {
            Debug::LogError(String::New("Unexpected Error: PrefabPool.prefabGO is null"));
            return;
        }
        if (String::Equals(pool->prefabGO->get_name(), prefabName)) {
            // The prefab pool renames the instance and files it in its own list, and switches it
            // off when it is to be parked.
            pool->AddUnpooled(instance, despawn);
            logInfo("Adding previously unpooled instance " + SpawnPoolName(instance));
            if (parent)
                instance->set_parent(m_Group);
            // The matching entry in this pool's list; a parked instance must stay out of it.
            if (!despawn)
                _spawned->Add(instance);
            return;
        }
    }
    Debug::LogError(String::New(prefixed("PrefabPool " + SpawnPoolText(prefabName) + " not found.").c_str()));
}

// Registers a prefab pool and preloads it. On false the given pool is left unchanged, without an
// owner, and must not be used for spawning through this one.
bool SpawnPool::CreatePrefabPool(PrefabPool* prefabPool)
{
    Transil::CheckNull(prefabPool);
    if (GetPrefabPool(prefabPool->prefab) != nullptr)
        return false;  // the prefab is pooled already: the second prefab pool is not registered nor preloaded
    String* name = Transil::CheckNull(prefabPool->prefab)->get_name();
    // The names are the keys for spawning by name, so two different prefabs called "Orc" cannot
    // share a pool.
    if (prefabs->ContainsKey(name)) {
        Debug::LogError(String::New(prefixed("another prefab named '" + SpawnPoolText(name) +
                                             "' is pooled already; prefab names must be unique in a pool.")
                                        .c_str()));
        return false;
    }
    // Owner and lists are set before preloading, which needs the owner for its group, layer and
    // coroutines.
    prefabPool->spawnPool = this;
    _prefabPools->Add(prefabPool);
    prefabs->_Add(name, prefabPool->prefab);
    if (!prefabPool->get_preloaded()) {
        logInfo("Preloading " + std::to_string(prefabPool->preloadAmount) + " " + SpawnPoolText(name));
        prefabPool->PreloadInstances();
    }
    return true;
}

// A null prefab is allowed and finds nothing.
PrefabPool* SpawnPool::GetPrefabPool(Transform* prefab)
{
    return GetPrefabPool(prefab != nullptr ? prefab->get_gameObject() : nullptr);
}

PrefabPool* SpawnPool::GetPrefabPool(GameObject* prefab)
{
    for (int32_t i = 0; i < _prefabPools->get_Count(); ++i) {
        PrefabPool* pool = _prefabPools->get_Item(i);
        if (pool->prefabGO == nullptr || VexilEngine::Object::op_Equality(pool->prefabGO, nullptr)) {
            Debug::LogError(String::New(prefixed("PrefabPool.prefabGO is null").c_str()));
            // Skipping is needed for the comparison below: a destroyed prefabGO equals null to the
            // engine and would otherwise match a null argument.
            continue;
        }
        if (VexilEngine::Object::op_Equality(pool->prefabGO, prefab))
            return pool;
    }
    return nullptr;
}

// Maps an instance back to its prefab, whether it is spawned or parked. Each Contains call copies
// both lists, so this is costly to run every frame.
Transform* SpawnPool::GetPrefab(Transform* instance)
{
    for (int32_t i = 0; i < _prefabPools->get_Count(); ++i)
        if (_prefabPools->get_Item(i)->Contains(instance))
            return _prefabPools->get_Item(i)->prefab;
    return nullptr;
}

// The same search from a game object, giving the prefab's game object instead of its transform.
GameObject* SpawnPool::GetPrefab(GameObject* instance)
{
    Transform* transform = Transil::CheckNull(instance)->get_transform();
    for (int32_t i = 0; i < _prefabPools->get_Count(); ++i)
        if (_prefabPools->get_Item(i)->Contains(transform))
            return _prefabPools->get_Item(i)->prefabGO;
    return nullptr;
}

// Lists the spawned names in spawn order, such as "Orc001, Orc002". A destroyed instance shows as
// an empty name between the commas.
String* SpawnPool::ToStringImpl()
{
    std::string text;
    for (int32_t i = 0; i < _spawned->get_Count(); ++i) {
        if (i > 0)
            text += ", ";
        text += SpawnPoolName(_spawned->get_Item(i));
    }
    return String::New(text.c_str());
}

// ---- The read-only list ----

void SpawnPool::CopyTo(Transil::Array<Transform*>* array, int32_t arrayIndex) { _spawned->CopyTo(array, arrayIndex); }
// Adding directly would bypass the prefab pools and leave the two spawned lists out of step, so it
// raises and names the proper call.
void SpawnPool::AddItem(Transform*)
{
    Transil::ThrowNotImplemented("Use SpawnPool.Spawn() to properly add items to the pool.");
}
// Raises for the same reason: only Despawn also parks the instance in its prefab pool.
bool SpawnPool::RemoveItem(Transform*)
{
    Transil::ThrowNotImplemented(
        "Use Despawn() to properly manage items that should remain in the pool but be deactivated.");
}
void SpawnPool::set_Item(int32_t, Transform*) { Transil::ThrowNotImplemented("Read-only."); }
bool SpawnPool::ContainsItem(Transform*) { Transil::ThrowNotImplemented("Use IsSpawned(Transform instance) instead."); }
// This member and the ones below raise without a hint; use IsSpawned to test for an instance and
// DespawnAll to empty the pool.
int32_t SpawnPool::IndexOf(Transform*) { Transil::ThrowNotImplemented(); }
void SpawnPool::Insert(int32_t, Transform*) { Transil::ThrowNotImplemented(); }
void SpawnPool::RemoveAt(int32_t) { Transil::ThrowNotImplemented(); }
void SpawnPool::Clear() { Transil::ThrowNotImplemented(); }
// Raises as well instead of answering, so generic list code cannot use it to ask whether editing
// is allowed.
bool SpawnPool::get_IsReadOnly() { Transil::ThrowNotImplemented(); }

}  // namespace Poolcraft
