// The registry of pools by name, the prefab map of each pool, the scene item adopted at start and the helpers.
#include "Packages/Tween/Pools/SpawnPool.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

using Transil::String;
using VexilEngine::Debug;
using VexilEngine::GameObject;
using VexilEngine::Transform;

namespace Poolcraft {

SpawnPoolsDict* PoolRegistry::Pools = nullptr;

TRANSIL_DEFINE_CLASS(OnCreatedDelegate, "Poolcraft", "OnCreatedDelegate", "Packages", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

TRANSIL_DEFINE_CLASS(PrefabsDict, "Poolcraft", "PrefabsDict", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(_Add);
    TRANSIL_METHOD(_Remove);
    TRANSIL_METHOD(_Clear);
    TRANSIL_METHOD(ContainsKey);
    TRANSIL_METHOD(get_Count);
    TRANSIL_METHOD(get_Item);
    TRANSIL_METHOD(set_Item);
    TRANSIL_METHOD(get_IsReadOnly);
    TRANSIL_METHOD(Add);
    TRANSIL_METHOD(Remove);
    TRANSIL_METHOD(Clear);
}

TRANSIL_DEFINE_CLASS(SpawnPoolsDict, "Poolcraft", "SpawnPoolsDict", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_OVERLOAD(Create, SpawnPool * (SpawnPoolsDict::*)(String*));
    TRANSIL_OVERLOAD(Create, SpawnPool * (SpawnPoolsDict::*)(String*, GameObject*));
    TRANSIL_METHOD(assertValidPoolName);
    TRANSIL_METHOD_AS(AddPool, "Add");
    TRANSIL_METHOD_AS(RemovePool, "Remove");
    TRANSIL_METHOD(Destroy);
    TRANSIL_METHOD(DestroyAll);
    TRANSIL_METHOD(AddOnCreatedDelegate);
    TRANSIL_METHOD(RemoveOnCreatedDelegate);
    TRANSIL_METHOD(ContainsKey);
    TRANSIL_METHOD(get_Count);
    TRANSIL_METHOD(get_Item);
    TRANSIL_METHOD(set_Item);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(get_IsReadOnly);
    TRANSIL_METHOD(Add);
    TRANSIL_METHOD(Remove);
    TRANSIL_METHOD(Clear);
}

TRANSIL_DEFINE_CLASS(PoolRegistry, "Poolcraft", "PoolRegistry", "Packages", Transil::Object)
{
    b.StaticConstructor(&PoolRegistry::StaticInit);
    TRANSIL_METHOD(get_Pools);
}

TRANSIL_DEFINE_CLASS(PreRuntimePoolItem, "Poolcraft", "PreRuntimePoolItem", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
}

TRANSIL_DEFINE_CLASS(PoolRegistryUtils, "Poolcraft", "PoolRegistryUtils", "Packages", Transil::Object)
{
    TRANSIL_METHOD(SetActive);
    TRANSIL_METHOD(activeInHierarchy);
}

static std::string RegistryText(String* text) { return text != nullptr ? String::ToUtf8(text) : std::string(); }

// ---- PoolRegistry ----

void PoolRegistry::StaticInit()
{
    if (Pools == nullptr)
        Pools = Transil::New<SpawnPoolsDict>();
}

SpawnPoolsDict* PoolRegistry::get_Pools()
{
    if (Pools == nullptr)
        Pools = Transil::New<SpawnPoolsDict>();
    return Pools;
}

// ---- PrefabsDict ----

void PrefabsDict::Ctor() { _prefabs = Transil::Dictionary<String*, Transform*>::New(); }

String* PrefabsDict::ToStringImpl()
{
    std::string text;
    bool first = true;
    for (auto entry : *_prefabs) {
        if (!first)
            text += ", ";
        first = false;
        text += RegistryText(entry.get_Key());
    }
    return String::New(("[" + text + "]").c_str());
}

Transform* PrefabsDict::get_Item(String* key)
{
    Transform* prefab = nullptr;
    if (!_prefabs->TryGetValue(key, prefab))
        Transil::Raise<Transil::KeyNotFoundException>(
            ("A Prefab with the name '" + RegistryText(key) + "' not found. \nPrefabs=" + RegistryText(ToStringImpl()))
                .c_str());
    return prefab;
}

void PrefabsDict::Add(String*, Transform*) { Transil::ThrowNotImplemented("Read-Only"); }
bool PrefabsDict::Remove(String*) { Transil::ThrowNotImplemented("Read-Only"); }
void PrefabsDict::set_Item(String*, Transform*) { Transil::ThrowNotImplemented("Read-only."); }
void PrefabsDict::Clear() { Transil::ThrowNotImplemented(); }

// ---- SpawnPoolsDict ----

void SpawnPoolsDict::Ctor()
{
    onCreatedDelegates = Transil::Dictionary<String*, OnCreatedDelegate*>::New();
    _pools = Transil::Dictionary<String*, SpawnPool*>::New();
}

SpawnPool* SpawnPoolsDict::Create(String* poolName)
{
    auto* owner = Transil::New<GameObject>(String::New((RegistryText(poolName) + "Pool").c_str()));
    return owner->AddComponent<SpawnPool>();
}

bool SpawnPoolsDict::assertValidPoolName(String* poolName)
{
    std::string name = RegistryText(poolName);
    if (name.find("Pool") != std::string::npos) {
        std::string stripped =
            RegistryText(Transil::CheckNull(poolName)->Replace(String::New("Pool"), String::New("")));
        Debug::LogWarning(String::New(("'" + name +
                                       "' has the word 'Pool' in it. This word is reserved for GameObject defaul "
                                       "naming. The pool name has been changed to '" +
                                       stripped + "'")
                                          .c_str()));
        name = stripped;
    }
    if (_pools->ContainsKey(String::New(name.c_str()))) {
        Debug::Log(String::New(("A pool with the name '" + name + "' already exists").c_str()));
        return false;
    }
    return true;
}

SpawnPool* SpawnPoolsDict::Create(String* poolName, GameObject* owner)
{
    if (!assertValidPoolName(poolName))
        return nullptr;
    String* ownerName = Transil::CheckNull(owner)->get_name();
    owner->set_name(poolName);
    SpawnPool* pool = nullptr;
    try {
        pool = owner->AddComponent<SpawnPool>();
    } catch (...) {
        owner->set_name(ownerName);
        throw;
    }
    owner->set_name(ownerName);
    return pool;
}

void SpawnPoolsDict::AddPool(SpawnPool* spawnPool)
{
    String* name = Transil::CheckNull(spawnPool)->poolName;
    if (_pools->ContainsKey(name)) {
        Debug::LogError(String::New(("A pool with the name '" + RegistryText(name) +
                                     "' already exists. This should only happen if a SpawnPool with this name is "
                                     "added to a scene twice.")
                                        .c_str()));
        return;
    }
    _pools->Add(name, spawnPool);
    OnCreatedDelegate* chain = nullptr;
    if (onCreatedDelegates->TryGetValue(name, chain) && chain != nullptr)
        chain->Invoke(spawnPool);
}

bool SpawnPoolsDict::RemovePool(SpawnPool* spawnPool)
{
    String* name = Transil::CheckNull(spawnPool)->poolName;
    SpawnPool* registered = nullptr;
    // Only the pool's own entry: a second pool of a taken name never registered, and must not take the first's.
    if (!_pools->TryGetValue(name, registered) || registered != spawnPool) {
        if (VexilEngine::Application::get_isPlaying())
            Debug::LogError(String::New(
                ("PoolRegistry: Unable to remove '" + RegistryText(name) + "'. Pool not in PoolRegistry").c_str()));
        return false;
    }
    _pools->Remove(name);
    return true;
}

bool SpawnPoolsDict::Destroy(String* poolName)
{
    SpawnPool* pool = nullptr;
    if (!_pools->TryGetValue(poolName, pool)) {
        Debug::LogError(String::New(
            ("PoolRegistry: Unable to destroy '" + RegistryText(poolName) + "'. Not in PoolRegistry").c_str()));
        return false;
    }
    VexilEngine::Object::Destroy(pool->get_gameObject());
    return true;
}

void SpawnPoolsDict::DestroyAll()
{
    for (auto entry : *_pools)
        VexilEngine::Object::Destroy(entry.get_Value());
    _pools->Clear();
}

void SpawnPoolsDict::AddOnCreatedDelegate(String* poolName, OnCreatedDelegate* createdDelegate)
{
    OnCreatedDelegate* chain = nullptr;
    if (onCreatedDelegates->TryGetValue(poolName, chain)) {
        onCreatedDelegates->Remove(poolName);
        onCreatedDelegates->Add(poolName, Transil::Combine(chain, createdDelegate));
        return;
    }
    onCreatedDelegates->Add(poolName, createdDelegate);
}

void SpawnPoolsDict::RemoveOnCreatedDelegate(String* poolName, OnCreatedDelegate* createdDelegate)
{
    OnCreatedDelegate* chain = nullptr;
    if (!onCreatedDelegates->TryGetValue(poolName, chain))
        Transil::Raise<Transil::KeyNotFoundException>(
            ("No OnCreatedDelegates found for pool name '" + RegistryText(poolName) + "'.").c_str());
    onCreatedDelegates->Remove(poolName);
    onCreatedDelegates->Add(poolName, Transil::Remove(chain, createdDelegate));
}

SpawnPool* SpawnPoolsDict::get_Item(String* key)
{
    SpawnPool* pool = nullptr;
    if (!_pools->TryGetValue(key, pool))
        Transil::Raise<Transil::KeyNotFoundException>(
            ("A Pool with the name '" + RegistryText(key) + "' not found. \nPools=" + RegistryText(ToStringImpl()))
                .c_str());
    return pool;
}

String* SpawnPoolsDict::ToStringImpl()
{
    std::string text;
    bool first = true;
    for (auto entry : *_pools) {
        if (!first)
            text += ", ";
        first = false;
        text += RegistryText(entry.get_Key());
    }
    return String::New(("[" + text + "]").c_str());
}

void SpawnPoolsDict::Add(String*, SpawnPool*)
{
    Transil::ThrowNotImplemented(
        "SpawnPools add themselves to PoolRegistry.Pools when created, so there is no need to Add() them explicitly. "
        "Create pools using PoolRegistry.Pools.Create() or add a SpawnPool component to a GameObject.");
}
bool SpawnPoolsDict::Remove(String*)
{
    Transil::ThrowNotImplemented(
        "SpawnPools can only be destroyed, not removed and kept alive outside of PoolRegistry. There are only 2 legal "
        "ways to destroy a SpawnPool: Destroy the GameObject directly, if you have a reference, or use "
        "PoolRegistry.Destroy(string poolName).");
}
void SpawnPoolsDict::set_Item(String*, SpawnPool*)
{
    Transil::ThrowNotImplemented(
        "Cannot set PoolRegistry.Pools[key] directly. SpawnPools add themselves to PoolRegistry.Pools when created, so "
        "there is no need to set them explicitly. Create pools using PoolRegistry.Pools.Create() or add a SpawnPool "
        "component to a GameObject.");
}
void SpawnPoolsDict::Clear() { Transil::ThrowNotImplemented("Use PoolRegistry.Pools.DestroyAll() instead."); }

// ---- PreRuntimePoolItem ----

void PreRuntimePoolItem::Ctor()
{
    poolName = String::New("");
    prefabName = String::New("");
    despawnOnStart = true;
}

void PreRuntimePoolItem::Start()
{
    SpawnPool* pool = nullptr;
    if (!PoolRegistry::get_Pools()->TryGetValue(poolName, pool)) {
        Debug::LogError(
            String::New(("PreRuntimePoolItem on '" + RegistryText(get_gameObject()->get_name()) + "': no pool named '" +
                         RegistryText(poolName) +
                         "' exists. Create one in the pool's inspector or by code (PoolRegistry.Pools.Create); see the "
                         "package's online documentation.")
                            .c_str()));
        return;
    }
    pool->Add(get_transform(), prefabName, despawnOnStart, !doNotReparent);
}

}  // namespace Poolcraft
