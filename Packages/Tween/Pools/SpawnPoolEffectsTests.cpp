// The spawn pool's audio and particle forms, through the package's call table filled with fakes: a sound plays
// and is despawned once it stops; a particle system is despawned once none of its particles lives, cleared and
// kept when its object is deactivated, and warns of the time-out once; a legacy emitter emits, takes its colour
// and autodestruct setting, and stops emitting as it is despawned; a refused spawn gives none and plays nothing.
#include "Packages/Tween/Pools/Internal/PoolComponents.h"
#include "Packages/Tween/Pools/TestSupport/PoolTestSupport.h"

#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/LegacyParticleClasses.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"

#include "Platform/Transil/Heap.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Poolcraft;
using PoolTest::g_PoolMessages;
using Transil::String;
using VexilEngine::AudioSource;
using VexilEngine::Color;
using VexilEngine::Component;
using VexilEngine::ParticleAnimator;
using VexilEngine::ParticleEmitter;
using VexilEngine::ParticleSystem;
using VexilEngine::Quaternion;
using VexilEngine::Transform;
using VexilEngine::Vector3;

namespace {

// The scripted state of one fake component. A test sets it to steer a listener and reads it to see
// which calls were made. alive and autodestruct start as true, so a listener has something to wait
// for and switching autodestruct off is visible.
struct FakeEffect {
    Transform* transform = nullptr;
    bool playing = false;
    int plays = 0;
    bool alive = true;
    float startDelay = 0.0f;
    int clears = 0;
    bool emit = false;
    int32_t particles = 0;
    bool autodestruct = true;
    std::string colorName;
    Color color{};
};

// The fake components (unbound script objects held by GC handles) and their state; one per kind and transform.
std::map<Component*, FakeEffect> s_Effects;
// The int is the kind passed to EffectOn: 0 for audio sources, 1 for particle systems, 2 for
// emitters, 3 for animators. A kind has to stay with one type, because the lookup casts to that
// type unchecked.
std::map<std::pair<Transform*, int>, Component*> s_EffectOn;
std::vector<uint32_t> s_EffectHandles;
// The state new instances' fakes start with.
FakeEffect s_Fresh;
bool s_WithAnimator = false;

// Gives the same fake for the same transform and kind, making it on the first request. A reused
// instance therefore keeps its component and state, and a change to s_Fresh affects just the fakes
// made after it.
template <class T>
T* EffectOn(Transform* transform, int kind)
{
    auto key = std::make_pair(transform, kind);
    auto found = s_EffectOn.find(key);
    if (found != s_EffectOn.end())
        return static_cast<T*>(found->second);
    T* fake = Transil::New<T>();
    // The maps hold plain pointers, which do not keep a script object alive; the handle does so
    // until TearDown.
    s_EffectHandles.push_back(Transil::GCHandleNew(fake));
    s_EffectOn[key] = fake;
    FakeEffect state = s_Fresh;
    state.transform = transform;
    s_Effects[fake] = state;
    return fake;
}

// Uses at, so a component that EffectOn did not make throws instead of quietly getting an empty
// state.
FakeEffect& StateOf(Component* fake) { return s_Effects.at(fake); }

class SpawnPoolEffects : public PoolTest::PoolEngineTest {
protected:
    void SetUp() override
    {
        PoolEngineTest::SetUp();
        s_Effects.clear();
        s_EffectOn.clear();
        s_Fresh = FakeEffect{};
        s_WithAnimator = false;
        // No fake ends an effect by itself: playing, alive and particles drop only when a test
        // sets them, which lets the test choose the frame in which a listener finishes.
        SetPoolComponentCalls({
            .transformOf = [](Component* component) { return StateOf(component).transform; },
            .findAudioSource = [](Transform* instance) { return EffectOn<AudioSource>(instance, 0); },
            .play =
                [](AudioSource* source) {
                    ++StateOf(source).plays;
                    StateOf(source).playing = true;
                },
            .isPlaying = [](AudioSource* source) { return StateOf(source).playing; },
            .findParticleSystem = [](Transform* instance) { return EffectOn<ParticleSystem>(instance, 1); },
            .startDelay = [](ParticleSystem* system) { return StateOf(system).startDelay; },
            .isAlive = [](ParticleSystem* system) { return StateOf(system).alive; },
            .clear = [](ParticleSystem* system) { ++StateOf(system).clears; },
            .findEmitter = [](Transform* instance) { return EffectOn<ParticleEmitter>(instance, 2); },
            .findAnimator = [](Transform* instance) -> ParticleAnimator* {
                return s_WithAnimator ? EffectOn<ParticleAnimator>(instance, 3) : nullptr;
            },
            .setAutodestruct = [](ParticleAnimator* animator, bool value) { StateOf(animator).autodestruct = value; },
            .setEmit = [](ParticleEmitter* emitter, bool value) { StateOf(emitter).emit = value; },
            .particleCount = [](ParticleEmitter* emitter) { return StateOf(emitter).particles; },
            .setEmitterColor =
                [](ParticleEmitter* emitter, String* name, Color color) {
                    StateOf(emitter).colorName = String::ToUtf8(name);
                    StateOf(emitter).color = color;
                },
        });
    }
    void TearDown() override
    {
        ResetPoolComponentCalls();
        PoolEngineTest::TearDown();
        // Freed after the base teardown, so that the fakes are still held while the pools are
        // being taken down.
        for (uint32_t handle : s_EffectHandles)
            Transil::GCHandleFree(handle);
        s_EffectHandles.clear();
        s_Effects.clear();
        s_EffectOn.clear();
    }
};

}  // namespace

TEST_F(SpawnPoolEffects, ASoundPlaysAndIsDespawnedOnceItStops)
{
    SpawnPool* pool = MakePool("SoundsPool");
    Transform* prefab = MakePrefab("Blip");
    AudioSource* prefabSource = EffectOn<AudioSource>(prefab, 0);
    AudioSource* source = pool->Spawn(prefabSource, Vector3{1, 2, 3}, Quaternion::get_identity());
    ASSERT_NE(source, nullptr);
    EXPECT_NE(source, prefabSource);
    Transform* instance = StateOf(source).transform;
    // The prefab's name with the clone suffix, then 001 for the first instance.
    EXPECT_EQ(Name(instance), "Blip(Clone)001");
    EXPECT_EQ(StateOf(source).plays, 1);
    // The prefab has a fake of its own, so this would catch a play call made on the prefab instead
    // of the copy.
    EXPECT_EQ(StateOf(prefabSource).plays, 0);
    Frames(3);
    EXPECT_TRUE(pool->IsSpawned(instance));
    StateOf(source).playing = false;
    // One frame is enough, since the listener asks isPlaying once a frame.
    Frame();
    EXPECT_FALSE(pool->IsSpawned(instance));
    EXPECT_EQ(g_PoolMessages.back(), "OnDespawned Blip(Clone)001");
}

TEST_F(SpawnPoolEffects, AParticleSystemIsDespawnedWhenItsParticlesDieAndNotPlayed)
{
    SpawnPool* pool = MakePool("FlashesPool");
    Transform* prefab = MakePrefab("Flash");
    // Has to be set before the spawn: the instance's fake copies s_Fresh when it is made, and the
    // listener reads the delay as it starts.
    s_Fresh.startDelay = 0.1f;
    ParticleSystem* system = pool->Spawn(EffectOn<ParticleSystem>(prefab, 1), Vector3{}, Quaternion::get_identity());
    ASSERT_NE(system, nullptr);
    Transform* instance = StateOf(system).transform;
    // With nothing alive from the start, it is the opening wait of 0.1 + 0.25 = 0.35 s alone that
    // keeps the instance out.
    StateOf(system).alive = false;
    Frames(5);  // 0.25 s, short of the start delay plus 0.25 s
    EXPECT_TRUE(pool->IsSpawned(instance));
    // Nine frames of 0.05 s make 0.45 s, past the 0.35 s wait, and the first check finds nothing
    // alive.
    Frames(4);
    EXPECT_FALSE(pool->IsSpawned(instance));
    // Clearing belongs to the deactivated case; the ordinary end goes straight to Despawn.
    EXPECT_EQ(StateOf(system).clears, 0);
}

TEST_F(SpawnPoolEffects, ADeactivatedParticleSystemIsClearedAndKept)
{
    SpawnPool* pool = MakePool("FlashesPool");
    Transform* prefab = MakePrefab("Flash");
    ParticleSystem* system = pool->Spawn(EffectOn<ParticleSystem>(prefab, 1), Vector3{}, Quaternion::get_identity());
    Transform* instance = StateOf(system).transform;
    // Eight frames, 0.4 s, bring the listener past its 0.25 s opening wait and into the loop,
    // where it looks at the active state.
    Frames(8);
    instance->get_gameObject()->SetActive(false);
    Frames(2);
    // Still 1 after two frames: the listener ended when it cleared the particles.
    EXPECT_EQ(StateOf(system).clears, 1);
    // A listener still running would now despawn the instance, so the check below proves that none
    // is.
    StateOf(system).alive = false;
    Frames(2);
    EXPECT_TRUE(pool->IsSpawned(instance));
}

TEST_F(SpawnPoolEffects, TheParticleTimeOutWarnsOncePerListenerAndKeepsWaiting)
{
    SpawnPool* pool = MakePool("FlashesPool");
    pool->maxParticleDespawnTime = 0.5f;
    Transform* prefab = MakePrefab("Flash");
    ConsoleCapture capture;
    ParticleSystem* first = pool->Spawn(EffectOn<ParticleSystem>(prefab, 1), Vector3{}, Quaternion::get_identity());
    ParticleSystem* second = pool->Spawn(EffectOn<ParticleSystem>(prefab, 1), Vector3{}, Quaternion::get_identity());
    // The warning falls due after the 0.25 s opening wait and the 0.5 s limit, at about 0.75 s.
    // Forty frames make 2 s, so a warning repeated in each frame would be counted many times over.
    Frames(40);
    const std::string warning =
        "SpawnPool Flashes: Timed out while listening for all particles to die. Waited for 0.5sec.";
    // Two listeners, one warning each.
    EXPECT_EQ(capture.Count(warning), 2);
    EXPECT_TRUE(pool->IsSpawned(StateOf(first).transform));
    StateOf(first).alive = false;
    StateOf(second).alive = false;
    Frame();
    EXPECT_EQ(pool->get_Count(), 0);
}

TEST_F(SpawnPoolEffects, ALegacyEmitterEmitsInItsColourAndStopsAsItIsDespawned)
{
    SpawnPool* pool = MakePool("SparksPool");
    Transform* prefab = MakePrefab("Spark");
    s_WithAnimator = true;
    // Gives the emitter particles from the start, because the listener despawns it if its first
    // count is 0.
    s_Fresh.particles = 4;
    ParticleEmitter* emitter = pool->Spawn(EffectOn<ParticleEmitter>(prefab, 2), Vector3{}, Quaternion::get_identity(),
                                           String::New("_TintColor"), Color{1, 0, 0, 1});
    ASSERT_NE(emitter, nullptr);
    Transform* instance = StateOf(emitter).transform;
    EXPECT_TRUE(StateOf(emitter).emit);
    EXPECT_EQ(StateOf(emitter).colorName, "_TintColor");
    EXPECT_EQ(StateOf(emitter).color.r, 1.0f);
    // Asking for kind 3 again finds the fake the spawn used; had the spawn not touched it, a new
    // one would be made here and read true.
    EXPECT_FALSE(StateOf(EffectOn<ParticleAnimator>(instance, 3)).autodestruct);
    Frames(3);
    EXPECT_TRUE(pool->IsSpawned(instance));
    StateOf(emitter).particles = 0;
    Frame();
    EXPECT_FALSE(pool->IsSpawned(instance));
    EXPECT_FALSE(StateOf(emitter).emit);

    // Covers the path without an animator, where the autodestruct step is skipped, together with
    // the form that takes no colour.
    s_WithAnimator = false;
    ParticleEmitter* plain = pool->Spawn(EffectOn<ParticleEmitter>(prefab, 2), Vector3{}, Quaternion::get_identity());
    EXPECT_EQ(plain, emitter);  // the parked instance again
    // The first listener left emit false, so this shows that a spawn switches a reused emitter on
    // again.
    EXPECT_TRUE(StateOf(plain).emit);
}

TEST_F(SpawnPoolEffects, ARefusedSpawnGivesNoneAndPlaysNothing)
{
    SpawnPool* pool = MakePool("SoundsPool");
    Transform* prefab = MakePrefab("Blip");
    PrefabPool* options = Transil::New<PrefabPool>(prefab);
    options->limitInstances = true;
    options->limitAmount = 1;
    options->preloadAmount = 0;
    // Comes before the first spawn: once the prefab is pooled, CreatePrefabPool returns false and
    // these options would not take effect.
    ASSERT_TRUE(pool->CreatePrefabPool(options));
    AudioSource* prefabSource = EffectOn<AudioSource>(prefab, 0);
    AudioSource* first = pool->Spawn(prefabSource);
    ASSERT_NE(first, nullptr);
    // Two by now, the prefab's and the first instance's. An unchanged count after the refusal
    // shows that no component was looked up for it.
    size_t fakes = s_Effects.size();
    // The first instance is still out, so the limit of 1 is reached. This also takes the form with
    // a parent through the refusal.
    EXPECT_EQ(pool->Spawn(prefabSource, pool->get_group()), nullptr);
    EXPECT_EQ(s_Effects.size(), fakes);
    EXPECT_EQ(StateOf(first).plays, 1);
}
