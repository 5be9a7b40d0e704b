// The instances of one prefab in one pool: spawn decisions, creation and naming, parking, preloading, the
// instance limit and culling.
#include "Packages/Tween/Pools/SpawnPool.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

#include <cstdio>

using Transil::String;
using VexilEngine::Debug;
using VexilEngine::GameObject;
using VexilEngine::Quaternion;
using VexilEngine::Transform;
using VexilEngine::Vector3;

namespace Poolcraft {

// Keeps the instances of a prefab in two lists, _spawned and _despawned, and moves them between
// the two. SpawnInstance takes the front of the parked list or falls through to SpawnNew, and
// DespawnInstance appends to the back of it and may start the culling coroutine. Preloading is
// SpawnNew followed by DespawnInstance, either in a loop or spread over frames. The owning
// SpawnPool has its own list of spawned instances, which this code touches only when the FIFO
// limit recycles one; otherwise the caller keeps it in step. That owner also supplies the group,
// the layer and the coroutines, so spawnPool has to be set before preloading.
TRANSIL_DEFINE_RECORD(PrefabPool, "Poolcraft", "PrefabPool", "Packages", &Transil::ParentClassOf<Transil::Object>,
                      Reference, Transil::kClassPublic | Transil::kClassSerializable)
{
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(PrefabPool::*)());
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(PrefabPool::*)(Transform*));
    TRANSIL_METHOD(inspectorInstanceConstructor);
    TRANSIL_METHOD(get_logMessages);
    TRANSIL_METHOD(get_totalCount);
    TRANSIL_METHOD(get_spawned);
    TRANSIL_METHOD(get_despawned);
    TRANSIL_METHOD(get_preloaded);
    TRANSIL_METHOD(set_preloaded);
    TRANSIL_METHOD(PreloadInstances);
    TRANSIL_METHOD(PreloadOverTime);
    TRANSIL_METHOD(SpawnInstance);
    TRANSIL_METHOD(CullDespawned);
    TRANSIL_METHOD(AddUnpooled);
    TRANSIL_METHOD(Contains);
    TRANSIL_METHOD(nameInstance);
    TRANSIL_METHOD(SetRecursively);
    TRANSIL_METHOD(SelfDestruct);
}

// Compares pointers rather than using the engine's equality, so an entry whose object was
// destroyed is still found by its address. Gives the first match, or -1.
int32_t IndexOfInstance(Transforms list, Transform* instance)
{
    int32_t count = list->get_Count();
    for (int32_t i = 0; i < count; ++i)
        if (list->get_Item(i) == instance)
            return i;
    return -1;
}

// Takes out the first match and keeps the order of the rest, which the FIFO limit relies on. A
// miss changes nothing and gives false.
bool RemoveInstance(Transforms list, Transform* instance)
{
    int32_t index = IndexOfInstance(list, instance);
    if (index < 0)
        return false;
    list->RemoveAt(index);
    return true;
}

static std::string PoolText(String* text) { return text != nullptr ? String::ToUtf8(text) : std::string(); }
// The engine's equality also treats a destroyed object as null, so both checks are needed before
// the name is read.
static std::string PoolObjectName(VexilEngine::Object* object)
{
    if (object == nullptr || VexilEngine::Object::op_Equality(object, nullptr))
        return std::string();
    return PoolText(object->get_name());
}

// The limit and culling numbers count only once limitInstances or cullDespawned is on, and
// preloadFrames only with preloadTime. preloadAmount applies regardless, so a pool made in code
// preloads one instance.
void PrefabPool::defaults()
{
    preloadAmount = 1;
    preloadFrames = 2;
    limitAmount = 100;
    cullAbove = 50;
    cullDelay = 60;
    cullMaxPerPass = 5;
    _spawned = Transil::New<Transil::List<Transform*>>();
    _despawned = Transil::New<Transil::List<Transform*>>();
}

void PrefabPool::Ctor() { defaults(); }

void PrefabPool::Ctor(Transform* prefabTransform)
{
    defaults();
    prefab = prefabTransform;
    prefabGO = Transil::CheckNull(prefabTransform)->get_gameObject();
}

// Prepares a pool whose fields were filled in by the inspector: prefabGO is derived from prefab,
// and both lists start empty. The settings stay as entered, so defaults() must not be called here.
void PrefabPool::inspectorInstanceConstructor()
{
    prefabGO = prefab != nullptr ? prefab->get_gameObject() : nullptr;
    _spawned = Transil::New<Transil::List<Transform*>>();
    _despawned = Transil::New<Transil::List<Transform*>>();
}

// The silent switch beats both flags; without it, either the owner's flag or this pool's own is
// enough.
bool PrefabPool::get_logMessages()
{
    if (forceLoggingSilent)
        return false;
    return (spawnPool != nullptr && spawnPool->logMessages) || _logMessages;
}

// Hands out a fresh copy, so a caller can change the result or loop over it while instances are
// being despawned.
Transforms PrefabPool::get_spawned()
{
    Transforms copy = Transil::New<Transil::List<Transform*>>();
    for (int32_t i = 0; i < _spawned->get_Count(); ++i)
        copy->Add(_spawned->get_Item(i));
    return copy;
}

Transforms PrefabPool::get_despawned()
{
    Transforms copy = Transil::New<Transil::List<Transform*>>();
    for (int32_t i = 0; i < _despawned->get_Count(); ++i)
        copy->Add(_despawned->get_Item(i));
    return copy;
}

// For pool "Enemies" and prefab "Orc" the result is "SpawnPool Enemies (Orc): " and then the text.
// A null owner or prefab leaves its place empty.
std::string PrefabPool::prefixed(const std::string& text)
{
    std::string pool = spawnPool != nullptr ? PoolText(spawnPool->poolName) : std::string();
    return "SpawnPool " + pool + " (" + PoolObjectName(prefab) + "): " + text;
}

void PrefabPool::logInfo(const std::string& text)
{
    if (get_logMessages())
        Debug::Log(String::New(prefixed(text).c_str()));
}

VexilEngine::Transform* PrefabPool::SpawnInstance(Vector3 pos, Quaternion rot)
{
    // New spawns join at the end of _spawned, so index 0 is the oldest. With limitAmount 3 and
    // three spawned, the first is parked here and an instance from the parked list is reused
    // below, so the total stays at 3.
    if (limitInstances && limitFIFO && _spawned->get_Count() >= limitAmount) {
        Transform* oldest = _spawned->get_Item(0);
        logInfo("LIMIT REACHED! FIFO=True. Calling despawning for " + PoolText(Transil::ObjectToString(oldest)) +
                "...");
        DespawnInstance(oldest, true);
        // This despawn bypasses SpawnPool::Despawn, so the owner's list has to be corrected here,
        // or it would hold the instance twice after the respawn.
        if (spawnPool != nullptr)
            RemoveInstance(spawnPool->_spawned, oldest);
    }
    if (_despawned->get_Count() == 0)
        return SpawnNew(pos, rot);
    // The front entry has been parked longest, because DespawnInstance appends.
    Transform* reused = _despawned->get_Item(0);
    _despawned->RemoveAt(0);
    if (VexilEngine::Object::op_Equality(reused, nullptr)) {
        // Destroyed from outside while parked: the dead entry goes (it is not handed out or kept as spawned),
        // so the next spawn takes another parked instance or makes a new one.
        Transil::Raise<VexilEngine::MissingReferenceException>(
            "Make sure you didn't delete a despawned instance directly.");
    }
    _spawned->Add(reused);
    if (get_logMessages())
        logInfo("respawning '" + PoolObjectName(reused) + "'.");
    reused->set_position(pos);
    reused->set_rotation(rot);
    // Activated last, so the object wakes at its new position and rotation.
    reused->get_gameObject()->SetActive(true);
    return reused;
}

VexilEngine::Transform* PrefabPool::SpawnNew() { return SpawnNew(Vector3{}, Quaternion::get_identity()); }

VexilEngine::Transform* PrefabPool::SpawnNew(Vector3 pos, Quaternion rot)
{
    // Reached with FIFO off, or when preloading hits the limit. Callers have to handle the null.
    if (limitInstances && get_totalCount() >= limitAmount) {
        logInfo("LIMIT REACHED! Not creating new instances! (Returning null)");
        return nullptr;
    }
    Transform* group = spawnPool != nullptr ? spawnPool->get_group() : nullptr;
    if (group != nullptr) {
        // A zero position or identity rotation is read as "not given" and replaced by the group's
        // own, so a new instance asked for at the exact origin appears at the group.
        if (Vector3::op_Equality(pos, Vector3{}))
            pos = group->get_position();
        if (Quaternion::op_Equality(rot, Quaternion::get_identity()))
            rot = group->get_rotation();
    }
    auto* made = Transil::Cast<GameObject>(VexilEngine::Object::Instantiate(Transil::CheckNull(prefabGO), pos, rot));
    Transform* instance = made->get_transform();
    // Must come before the Add below, since the number in the name is the current total plus one.
    nameInstance(instance);
    if (spawnPool != nullptr) {
        if (!spawnPool->dontReparent)
            instance->set_parent(group);
        if (spawnPool->matchPoolScale)
            instance->set_localScale(Vector3::get_one());
        if (spawnPool->matchPoolLayer)
            SetRecursively(instance, spawnPool->get_gameObject()->get_layer());
    }
    _spawned->Add(instance);
    if (get_logMessages())
        logInfo("Spawned new instance '" + PoolObjectName(instance) + "'.");
    return instance;
}

// The instance must be in _spawned: a miss in RemoveInstance is ignored, but the Add still
// happens, so a second call would park it twice. SpawnPool::Despawn checks this first. The owner's
// list is left to the caller.
bool PrefabPool::DespawnInstance(Transform* xform, bool sendEventMessage)
{
    if (get_logMessages())
        logInfo("Despawning '" + PoolObjectName(xform) + "'");
    RemoveInstance(_spawned, xform);
    _despawned->Add(xform);
    static String* const s_OnDespawned = String::Intern("OnDespawned");
    // Sent before the object is switched off, because a broadcast does not reach inactive objects.
    if (sendEventMessage)
        xform->get_gameObject()->BroadcastMessage(s_OnDespawned, spawnPool,
                                                  VexilEngine::SendMessageOptions::DontRequireReceiver);
    xform->get_gameObject()->SetActive(false);
    if (!cullingActive && cullDespawned && get_totalCount() > cullAbove && spawnPool != nullptr) {
        // Set before the coroutine starts, so further despawns while it waits do not start a
        // second one.
        cullingActive = true;
        spawnPool->StartCoroutine(CullDespawned());
    }
    return true;
}

void PrefabPool::PreloadInstances()
{
    if (_preloaded) {
        Debug::Log(String::New(prefixed("Already preloaded! You cannot preload twice. If you are running this "
                                        "through code, make sure it isn't also defined in the Inspector.")
                                   .c_str()));
        return;
    }
    if (prefab == nullptr || VexilEngine::Object::op_Equality(prefab, nullptr)) {
        Debug::LogError(String::New(prefixed("Prefab cannot be null.").c_str()));
        return;
    }
    if (limitInstances && preloadAmount > limitAmount) {
        Debug::LogWarning(String::New(prefixed("You turned ON 'Limit Instances' and entered a 'Limit Amount' greater "
                                               "than the 'Preload Amount'! Setting preload amount to limit amount.")
                                          .c_str()));
        // Example: a preload of 20 with a limit of 10 becomes 10, the most SpawnNew would make
        // anyway.
        preloadAmount = limitAmount;
    }
    if (cullDespawned && preloadAmount > cullAbove)
        Debug::LogWarning(String::New(
            prefixed("You turned ON Culling and entered a 'Cull Above' threshold greater than the 'Preload Amount'! "
                     "This will cause the culling feature to trigger immediatly, which is wrong conceptually. Only use "
                     "culling for extreme situations. See the docs.")
                .c_str()));
    if (preloadTime) {
        if (preloadFrames > preloadAmount) {
            Debug::LogWarning(String::New(
                prefixed("Preloading over-time is on but the frame duration is greater than the number of instances "
                         "to preload. The minimum spawned per frame is 1, so the maximum time is the same as the "
                         "number of instances. Changing the preloadFrames value...")
                    .c_str()));
            // With the defaults, 2 frames for 1 instance becomes 1 frame.
            preloadFrames = preloadAmount;
        }
        if (spawnPool != nullptr)
            spawnPool->StartCoroutine(PreloadOverTime());
        return;
    }
    forceLoggingSilent = true;
    while (get_totalCount() < preloadAmount) {
        Transform* instance = SpawnNew();
        // SpawnNew gives null at the limit; without this exit the total would never grow and the
        // loop would not end.
        if (instance == nullptr)
            break;
        // No OnDespawned here, because the instance was never handed out to the game.
        DespawnInstance(instance, false);
    }
    forceLoggingSilent = false;
}

Transil::Enumerator PrefabPool::PreloadOverTime()
{
    co_yield Transil::New<VexilEngine::WaitForSeconds>(preloadDelay);
    // Counted after the delay, so instances spawned meanwhile reduce the work. The check below
    // also keeps a zero preloadFrames out of the division.
    int32_t amount = preloadAmount - get_totalCount();
    if (amount <= 0 || preloadFrames <= 0)
        co_return;
    int32_t numPerFrame = amount / preloadFrames;
    int32_t remainder = amount % preloadFrames;
    forceLoggingSilent = true;
    for (int32_t i = 0; i < preloadFrames; ++i) {
        // The last group takes the remainder: 10 instances over 4 frames give groups of 2, 2, 2
        // and 4, and 2 over 5 give 0, 0, 0, 0 and 2.
        int32_t group = numPerFrame + (i == preloadFrames - 1 ? remainder : 0);
        for (int32_t n = 0; n < group; ++n) {
            Transform* instance = SpawnNew();
            if (instance != nullptr)
                DespawnInstance(instance, false);
            co_yield nullptr;
        }
        // Ordinary spawns can run between the yields and raise the total past the target.
        if (get_totalCount() > preloadAmount)
            break;
    }
    forceLoggingSilent = false;
}

// Works down to cullAbove in passes. With 62 instances, a threshold of 50 and 5 per pass, the
// totals run 62, 57, 52, 50 with cullDelay seconds between passes, provided that enough are
// parked.
Transil::Enumerator PrefabPool::CullDespawned()
{
    logInfo("CULLING TRIGGERED! Waiting " + std::to_string(cullDelay) + "sec to begin checking for despawns...");
    co_yield Transil::New<VexilEngine::WaitForSeconds>(float(cullDelay));
    while (get_totalCount() > cullAbove) {
        for (int32_t turn = 0; turn < cullMaxPerPass; ++turn) {
            if (get_totalCount() <= cullAbove)
                break;
            if (_despawned->get_Count() > 0) {
                // Only parked instances are culled, the longest parked first. The entry leaves the
                // list even if its object is already gone, so the total still falls.
                Transform* culled = _despawned->get_Item(0);
                _despawned->RemoveAt(0);
                if (!VexilEngine::Object::op_Equality(culled, nullptr))
                    VexilEngine::Object::Destroy(culled->get_gameObject());
                logInfo("CULLING to " + std::to_string(cullAbove) + " instances. Now at " +
                        std::to_string(get_totalCount()) + ".");
            } else {
                logInfo("CULLING waiting for despawn. Checking again in " + std::to_string(cullDelay) + "sec");
                // Everything left is in use, so the pass ends and the next one comes after
                // cullDelay.
                break;
            }
        }
        co_yield Transil::New<VexilEngine::WaitForSeconds>(float(cullDelay));
    }
    logInfo("CULLING FINISHED! Stopping");
    // From here on, DespawnInstance may start culling again.
    cullingActive = false;
    co_yield nullptr;
}

// Takes in an instance made elsewhere without sending a message or checking the limit. Parenting
// and the owner's list are handled by SpawnPool::Add.
void PrefabPool::AddUnpooled(Transform* inst, bool despawn)
{
    nameInstance(inst);
    if (despawn) {
        inst->get_gameObject()->SetActive(false);
        _despawned->Add(inst);
    } else {
        _spawned->Add(inst);
    }
}

// True for spawned and parked instances alike. A null prefabGO is logged, but the lists still give
// the answer.
bool PrefabPool::Contains(Transform* transform)
{
    if (prefabGO == nullptr || VexilEngine::Object::op_Equality(prefabGO, nullptr))
        Debug::LogError(
            String::New(("SpawnPool " + (spawnPool != nullptr ? PoolText(spawnPool->poolName) : std::string()) +
                         ": PrefabPool.prefabGO is null")
                            .c_str()));
    return get_spawned()->Contains(transform) || get_despawned()->Contains(transform);
}

// Appends the total plus one, padded to three digits: with 4 instances "Orc" becomes "Orc005", and
// from 1000 on the number simply gets wider. Culling lowers the total, so numbers can repeat and
// names are not unique.
void PrefabPool::nameInstance(Transform* instance)
{
    char number[16];
    std::snprintf(number, sizeof(number), "%03d", get_totalCount() + 1);
    instance->set_name(String::New((PoolObjectName(instance) + number).c_str()));
}

void PrefabPool::SetRecursively(Transform* xform, int32_t layer)
{
    xform->get_gameObject()->set_layer(layer);
    int32_t children = xform->get_childCount();
    for (int32_t i = 0; i < children; ++i)
        SetRecursively(xform->GetChild(i), layer);
}

// Destroys the instances but only drops the reference to the prefab. After this the pool has no
// owner and no prefab, so it cannot make new instances.
void PrefabPool::SelfDestruct()
{
    spawnPool = nullptr;
    prefab = nullptr;
    prefabGO = nullptr;
    for (int32_t i = 0; i < _despawned->get_Count(); ++i) {
        Transform* instance = _despawned->get_Item(i);
        // Instances destroyed elsewhere are still listed and have to be passed over.
        if (!VexilEngine::Object::op_Equality(instance, nullptr))
            VexilEngine::Object::Destroy(instance->get_gameObject());
    }
    for (int32_t i = 0; i < _spawned->get_Count(); ++i) {
        Transform* instance = _spawned->get_Item(i);
        if (!VexilEngine::Object::op_Equality(instance, nullptr))
            VexilEngine::Object::Destroy(instance->get_gameObject());
    }
    _spawned->Clear();
    _despawned->Clear();
}

}  // namespace Poolcraft
