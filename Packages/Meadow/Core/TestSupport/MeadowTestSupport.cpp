/*
 * Builds the running engine that Meadow tests need and takes it down again after each test. SetUp
 * starts the engine modules, creates the managers by hand, registers them in the manager context
 * and runs a first frame. The Make helpers then record what they create in the fixture's lists,
 * and TearDown walks those lists backwards, so later creations go before the ones they may depend
 * on. Time comes from one static clock value, which lets a test advance frames without waiting for
 * real time.
 */
#include "Packages/Meadow/Core/TestSupport/MeadowTestSupport.h"

#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Particles/TestSupport/ParticlesTestModule.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/TestSupport/PhysicsTestModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/TestSupport/Physics2DTestModule.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptingBindingsTestModule.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/Transil/TestSupport/ScriptingTestModule.h"

#include "Platform/Transil/String.h"
#include "Platform/Transil/Threading.h"

#include <cstring>

using Meadow::MeadowC;
using Meadow::MeadowParticlesC;

namespace MeadowTest {

// Static because the clock hook is a plain function pointer and cannot carry a fixture instance.
// It outlives each test, so SetUp has to set it again.
double MeadowEngineTest::s_Now = 0.0;

namespace {
double VirtualClock() { return MeadowEngineTest::s_Now; }
}  // namespace

void MeadowEngineTest::SetUp()
{
    RegisterHeadlessKeyboardInternalCalls();
    s_Now = 1.0;
    SetPlayerClockHooks({.getTimeSinceStartup = &VirtualClock});
    Transil::ThreadPool::SetWorkerCount(Workers());
    m_Engine.Start({Module::Objects, Module::Scripting, Module::ScriptingBindings, Module::Player, Module::Renderers,
                    Module::Meshes, Module::MeshRenderers, Module::Textures, Module::TextureObjects,
                    Module::ShaderAssets, Module::Rendering, Module::Particles, Module::Physics, Module::Physics2D});
    // A fatal assertion inside Start only leaves Start, so SetUp has to check for it before it
    // creates objects on an engine that did not come up. GoogleTest still calls TearDown
    // afterwards, which then finds the lists empty.
    if (HasFatalFailure())
        return;
    m_Delayed = MakeEngineObject<DelayedCallManager>();
    m_Scripts = MakeEngineObject<TransilManager>();
    GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Scripts);
    m_Scripts->GetAssemblyNames().push_back("VexilEngine.dll");
    m_Scripts->GetAssemblyNames().push_back("Packages.dll");
    m_Scripts->AwakeFromLoad(kDidLoadFromDisk);
    m_Time = MakeEngineObject<TimeManager>();
    m_Time->AwakeFromLoad(kDidLoadFromDisk);
    GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
    auto* physics = static_cast<PhysicsManager*>(MakeEngineObjectOfClass(PhysicsManager::GetClassIDStatic()));
    physics->AwakeFromLoad(kDefaultAwakeFromLoad);
    GetManagerContext().SetManager(ManagerContext::kPhysicsManager, physics);
    auto* settings2D = static_cast<Physics2DSettings*>(MakeEngineObjectOfClass(Physics2DSettings::GetClassIDStatic()));
    settings2D->Reset();
    settings2D->AwakeFromLoad(kDefaultAwakeFromLoad);
    GetManagerContext().SetManager(ManagerContext::kPhysics2DSettings, settings2D);
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
    MeadowC::ResetStatics();
    // Set after ResetStatics, so the reset cannot undo it.
    MeadowC::waitForJobs = true;
    Frame(0.0);
}

void MeadowEngineTest::TearDown()
{
    // Jobs may still be working on the systems' data, so both waits come before anything is reset
    // or destroyed.
    MeadowC::WaitForJobs();
    Transil::ThreadPool::WaitForIdle();
    Meadow::SetCalculationFaultForTests(nullptr);
    Meadow::SetCalculationDelayForTests(0);
    MeadowC::ResetStatics();
    // These are borrowed pointers to components on the objects destroyed below; dropping them
    // first leaves none dangling.
    m_Systems.clear();
    // The scene's objects go before the engine: their renderers are registered with the scene.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it) {
        // A test may have destroyed the object itself; such an entry converts to false and is
        // skipped.
        if (VexilEngine::Object::op_Implicit(*it))
            VexilEngine::Object::DestroyImmediate(*it);
    }
    m_Objects.clear();
    for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it) {
        if (VexilEngine::Object::op_Implicit(*it))
            VexilEngine::Object::DestroyImmediate(*it);
    }
    m_Assets.clear();
    // The context is emptied before the managers are deleted, so no lookup during the deletions
    // can return a dead manager.
    GetManagerContext() = ManagerContext();
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        DeleteObject(*it);
    m_Made.clear();
    // Then the assets the code under test made (the default materials of the systems it made), as the player's
    // shutdown does.
    ObjectTest::DeleteEveryObject();
    m_Engine.Stop();
    ResetPlayerHooks();
    Transil::ThreadPool::SetWorkerCount(-1);
}

::Object* MeadowEngineTest::MakeEngineObjectOfClass(int classID)
{
    ::Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    // From here TearDown deletes the object; a test that deletes it too would cause a double
    // delete.
    m_Made.push_back(object);
    return object;
}

VexilEngine::GameObject* MeadowEngineTest::MakeObject(const char* name)
{
    VexilEngine::GameObject* object = Transil::New<VexilEngine::GameObject>(Transil::String::New(name));
    m_Objects.push_back(object);
    return object;
}

// The object is not deactivated first, unlike in MakeSystem, so a test can change the manager's
// settings only after the component has been added.
MeadowC* MeadowEngineTest::MakeManager(const char* name)
{
    VexilEngine::GameObject* object = MakeObject(name);
    return object->AddComponent<MeadowC>();
}

MeadowParticlesC* MeadowEngineTest::MakeSystem(const char* name, int32_t count,
                                               const std::function<void(MeadowParticlesC*)>& setUp)
{
    VexilEngine::GameObject* object = MakeObject(name);
    object->SetActive(false);
    VexilEngine::ParticleSystem* engine = object->AddComponent<VexilEngine::ParticleSystem>();
    // With a rate of zero the engine system emits no particles over time by itself, leaving the
    // particles to the Meadow system.
    engine->set_emissionRate(0.0f);
    MeadowParticlesC* system = object->AddComponent<MeadowParticlesC>();
    system->particleCount = count;
    system->source = Meadow::SOURCEC::Transform;
    system->sourceTransform = object->get_transform();
    system->lifetime = 2.0f;
    system->sorting = Meadow::SORTINGC::Linear;
    // Runs after the defaults above, so a test can override any of them, the count and the source
    // included.
    if (setUp)
        setUp(system);
    object->SetActive(true);
    m_Systems.push_back(system);
    return system;
}

VexilEngine::Texture2D* MeadowEngineTest::Image(int32_t w, int32_t h, std::vector<VexilEngine::Color32> pixels)
{
    auto* texture = Transil::New<VexilEngine::Texture2D>(w, h, VexilEngine::Texture2D::kFormatARGB32, false);
    auto* colors = Transil::Array<VexilEngine::Color32>::New(w * h);
    // The pixel list may be shorter or longer than the image: for 2 x 2 with three pixels, index 3
    // becomes opaque white, while a fifth pixel would be ignored.
    for (int32_t i = 0; i < w * h; ++i)
        (*colors)[i] = i < int32_t(pixels.size()) ? pixels[size_t(i)] : VexilEngine::Color32{255, 255, 255, 255};
    texture->SetPixels32(colors);
    texture->Apply();
    return KeepAsset(texture);
}

VexilEngine::Gradient* MeadowEngineTest::Gradient(VexilEngine::Color from, VexilEngine::Color to)
{
    auto* gradient = Transil::New<VexilEngine::Gradient>();
    auto* colors = Transil::Array<VexilEngine::GradientColorKey>::New(2);
    // Opacity has its own keys, so each colour's alpha is copied into them separately.
    auto* alphas = Transil::Array<VexilEngine::GradientAlphaKey>::New(2);
    (*colors)[0] = {from, 0.0f};
    (*colors)[1] = {to, 1.0f};
    (*alphas)[0] = {from.a, 0.0f};
    (*alphas)[1] = {to.a, 1.0f};
    gradient->SetKeys(colors, alphas);
    return gradient;
}

// Checks before each frame, so it returns without running one when every system is ready or none
// was made. Reaching the limit is silent: with 30, the state after the thirtieth frame is not
// checked, and the test must assert it.
void MeadowEngineTest::UntilInitialized(int limit)
{
    for (int i = 0; i < limit; ++i) {
        bool all = true;
        for (MeadowParticlesC* system : m_Systems)
            all = all && system->Initialized();
        if (all)
            return;
        Frame();
    }
}

// Folds bytes in one at a time by xor and multiply, with unsigned wraparound, so the order of
// records matters and values are compared by their bits: 0.0 and -0.0 give different sums. Fields
// are mixed singly, which keeps padding and unlisted fields such as velocity out.
uint64_t MeadowEngineTest::Checksum(MeadowParticlesC* system)
{
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ static_cast<const uint8_t*>(bytes)[i]) * 1099511628211ull;
    };
    // A missing cache gives the bare starting value, the same as an empty one, so equal sums alone
    // do not prove that particles exist.
    if (system->particleCache == nullptr)
        return hash;
    for (const auto& record : *system->particleCache) {
        mix(&record.m_Position, sizeof(record.m_Position));
        mix(&record.m_Size, sizeof(record.m_Size));
        mix(&record.m_Color, sizeof(record.m_Color));
        mix(&record.m_Lifetime, sizeof(record.m_Lifetime));
        mix(&record.m_Rotation, sizeof(record.m_Rotation));
    }
    return hash;
}

}  // namespace MeadowTest
