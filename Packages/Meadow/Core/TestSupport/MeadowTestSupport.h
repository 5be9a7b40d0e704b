#pragma once
// The Meadow's fixture: the engine with the script runtime, the engine's internal calls, the player's managers
// (a script manager that opened "VexilEngine.dll" and "Packages.dll"), the engine's particle systems and materials,
// the player's own frames on a virtual clock (TestSupport/TestFrameLoop.h), and the script runtime's pool at the
// test's worker count. The manager waits for its jobs at the start of each Update, as on the virtual clock. The
// objects a test leaves, and the assets the code under it made, go at its teardown.
#include "Packages/Meadow/Core/Meadow.h"

#include "TestSupport/EngineTestScope.h"
#include "TestSupport/TestFrameLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class TimeManager;
class TransilManager;
class DelayedCallManager;
class Object;

namespace MeadowTest {

class MeadowEngineTest : public ::testing::Test {
public:
    static double s_Now;

protected:
    void SetUp() override;
    void TearDown() override;
    // The pool's workers for this test (0: every job runs on the queuing thread).
    virtual int32_t Workers() const { return 0; }

    void Frame(double dt = 1.0 / 60.0) { m_Loop.Frame(dt); }
    void Frames(int count, double dt = 1.0 / 60.0) { m_Loop.Frames(count, dt); }

    // A live game object with the manager.
    Meadow::MeadowC* MakeManager(const char* name = "Meadow Manager");
    // A game object with an engine particle system and a Meadow system, configured by `setUp` before the
    // object is activated (its Awake and OnEnable see the settings). A Transform source on its own transform.
    Meadow::MeadowParticlesC* MakeSystem(const char* name, int32_t count,
                                         const std::function<void(Meadow::MeadowParticlesC*)>& setUp = {});
    VexilEngine::GameObject* MakeObject(const char* name);
    // A gradient of the two colours over the lifetime, and a curve of two keys.
    static VexilEngine::Gradient* Gradient(VexilEngine::Color from, VexilEngine::Color to);
    // Runs until every system is initialised (at most `limit` frames).
    void UntilInitialized(int limit = 30);
    // A checksum of every system's records (positions, sizes, colours, lifetimes).
    static uint64_t Checksum(Meadow::MeadowParticlesC* system);

    template <class T>
    T* MakeEngineObject()
    {
        return static_cast<T*>(MakeEngineObjectOfClass(T::GetClassIDStatic()));
    }
    ::Object* MakeEngineObjectOfClass(int classID);
    // An asset the test made by script (a texture, a mesh): destroyed after the scene's objects.
    template <class T>
    T* KeepAsset(T* asset)
    {
        m_Assets.push_back(asset);
        return asset;
    }
    // A readable w x h image of the pixels, row after row (white past them), kept as an asset.
    VexilEngine::Texture2D* Image(int32_t w, int32_t h, std::vector<VexilEngine::Color32> pixels);

    EngineTestScope m_Engine;
    TimeManager* m_Time = nullptr;
    TransilManager* m_Scripts = nullptr;
    DelayedCallManager* m_Delayed = nullptr;
    std::vector<::Object*> m_Made;
    std::vector<Meadow::MeadowParticlesC*> m_Systems;
    std::vector<VexilEngine::GameObject*> m_Objects;  // each kept alive by its engine object
    std::vector<VexilEngine::Object*> m_Assets;
    TestFrameLoop m_Loop{s_Now};
};

}  // namespace MeadowTest
