/*
 * Starts the engine for a sprite test, drives its frames on a clock the test owns, and builds
 * quads and collections in memory. SetUp hooks the clock, starts the modules, creates the managers
 * by hand and ends with a frame of zero length; TearDown takes the objects away first and stops
 * the engine after them. Managers made by hand are recorded in m_Made, which is how TearDown finds
 * them again. Definitions from QuadDefinition go into MakeCollection, whose holder can come from
 * MakeObject.
 */
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"

#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Physics/TestSupport/PhysicsTestModule.h"
#include "Runtime/Physics2D/TestSupport/Physics2DTestModule.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptingBindingsTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/Transil/TestSupport/ScriptingTestModule.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

namespace SpriteTest {

using namespace VexilEngine;
using namespace SpriteToolkit;

double SpriteEngineTest::s_Now = 0.0;

namespace {
// The clock hook is a plain function with no fixture to read from, which is why the time is a
// static member.
double SpriteVirtualClock() { return SpriteEngineTest::s_Now; }

// Creates a manager from its class ID and records it in `made` for deletion at teardown. Waking it
// and registering it with the manager context stay with the caller.
template <class T>
T* MakeManager(std::vector<::Object*>& made)
{
    auto* object =
        static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    made.push_back(object);
    return object;
}

constexpr float kAtlasSize = 64.0f;
}  // namespace

sk2dSpriteDefinition* QuadDefinition(const char* name, int x, int y, int w, int h)
{
    auto* d = Transil::New<sk2dSpriteDefinition>();
    d->name = Transil::String::New(name);
    float fw = float(w), fh = float(h);
    d->positions = ArrayOf<Vector3>({{0, 0, 0}, {fw, 0, 0}, {0, fh, 0}, {fw, fh, 0}});
    float u0 = x / kAtlasSize, v0 = y / kAtlasSize, u1 = (x + w) / kAtlasSize, v1 = (y + h) / kAtlasSize;
    d->uvs = ArrayOf<Vector2>({{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}});
    d->normals = Transil::Array<Vector3>::New(0);
    d->tangents = Transil::Array<Vector4>::New(0);
    // Centre, then full size: (16, 8, 0) and (32, 16, 0) for a 32 x 16 quad.
    d->boundsData = ArrayOf<Vector3>({{fw / 2, fh / 2, 0}, {fw, fh, 0}});
    d->untrimmedBoundsData = ArrayOf<Vector3>({{fw / 2, fh / 2, 0}, {fw, fh, 0}});
    d->texelSize = Vector2{1, 1};
    // Centre, then half sizes, unlike the bounds: (16, 8, 0) and (16, 8, 0.5) for a 32 x 16 quad.
    d->colliderVertices = ArrayOf<Vector3>({{fw / 2, fh / 2, 0}, {fw / 2, fh / 2, 0.5f}});
    return d;
}

sk2dSpriteCollectionData* MakeCollection(GameObject* holder, std::initializer_list<sk2dSpriteDefinition*> sprites)
{
    auto* collection = holder->AddComponent<sk2dSpriteCollectionData>();
    collection->version = sk2dSpriteCollectionData::CURRENT_VERSION;
    collection->spriteDefinitions = ArrayOf<sk2dSpriteDefinition*>(sprites);
    collection->spriteCollectionName = Transil::String::New("TestAtlas");
    return collection;
}

void SpriteEngineTest::SetUp()
{
    RegisterHeadlessKeyboardInternalCalls();
    s_Now = 1.0;
    // Hooked before the engine starts, with s_Now already set, so that start-up code asking for
    // the time gets the virtual clock.
    SetPlayerClockHooks({.getTimeSinceStartup = &SpriteVirtualClock});
    m_Engine.Start({Module::Objects, Module::Scripting, Module::ScriptingBindings, Module::Player, Module::Renderers,
                    Module::Meshes, Module::MeshRenderers, Module::Textures, Module::TextureObjects, Module::Rendering,
                    Module::ScreenEffects, Module::Physics, Module::Physics2D});
    // A fatal assertion inside Start leaves only the function it is in, so SetUp has to check for
    // it and stop by itself.
    if (HasFatalFailure())
        return;
    m_Delayed = MakeManager<DelayedCallManager>(m_Made);
    m_Scripts = MakeManager<TransilManager>(m_Made);
    GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Scripts);
    // The names are added before AwakeFromLoad, so the list is complete when the manager wakes.
    m_Scripts->GetAssemblyNames().push_back("VexilEngine.dll");
    m_Scripts->GetAssemblyNames().push_back("Packages.dll");
    m_Scripts->AwakeFromLoad(kDidLoadFromDisk);
    m_Time = MakeManager<TimeManager>(m_Made);
    m_Time->AwakeFromLoad(kDidLoadFromDisk);
    GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
    // The built-in tags, so that a test can tag its camera "MainCamera".
    auto* tags = MakeManager<TagManager>(m_Made);
    tags->ResetToDefaults();
    GetManagerContext().SetManager(ManagerContext::kTagManager, tags);
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
    // Static state outlives a fixture, so it is cleared both here and in TearDown.
    sk2dSystem::ResetStatics();
    Frame(0.0);
}

void SpriteEngineTest::TearDown()
{
    sk2dSystem::ResetStatics();
    // The scene's objects, the test's and those the code under it made, go as a scene unload takes them.
    ObjectTest::DestroyEveryGameObject();
    // Emptied before the managers are deleted, so that the context holds no pointers to deleted
    // objects.
    GetManagerContext() = ManagerContext();
    // Newest first. A derived fixture's managers sit in the same list and so go before the ones
    // they were added after.
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        DeleteObject(*it);
    m_Made.clear();
    // Then the assets they left (the textures, materials and meshes made by script), as the player's shutdown does.
    ObjectTest::DeleteEveryObject();
    m_Engine.Stop();
    ResetPlayerHooks();
}

// m_Loop is built over s_Now, the variable the clock hook reads, so the loop and the engine share
// one time.
void SpriteEngineTest::Frame(double dt) { m_Loop.Frame(dt); }

GameObject* SpriteEngineTest::MakeObject(const char* name, bool drawable)
{
    auto* go = Transil::New<GameObject>(Transil::String::New(name));
    if (drawable) {
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>();
    }
    return go;
}

}  // namespace SpriteTest
