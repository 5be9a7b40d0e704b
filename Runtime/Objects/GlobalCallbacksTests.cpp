/*
 * Checks the engine's callback lists, one-time module registration, module interface pointers and
 * ray segment box helpers. The list and module tests work on process-wide objects returned by
 * reference, so whatever one test registers would still be there for the next unless it is reset.
 * Callbacks append short marks to trace strings, and comparing the whole string checks which
 * functions ran, how often and in what order.
 */
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ModuleCallbacks.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ModuleRegistrationHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
std::string s_Trace;
void A() { s_Trace += "a"; }
void B() { s_Trace += "b"; }
void RemovesA()
{
    s_Trace += "r";
    // Called from inside Invoke, so this changes the very list that is being walked.
    GetGlobalCallbacks().didLoadLevel.Unregister(A);
}

class GlobalCallbackLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Assigning a fresh value drops whatever ran before this test; TearDown does the same so
        // that no list keeps pointers to functions of this file.
        GetGlobalCallbacks() = GlobalCallbacks{};
        s_Trace.clear();
    }
    void TearDown() override { GetGlobalCallbacks() = GlobalCallbacks{}; }
};
}  // namespace

TEST_F(GlobalCallbackLists, StartEmptyAndRunInSlotOrder)
{
    // Zero-filled before any registration: running an untouched list calls nothing.
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.didLoadLevel.Invoke();
    EXPECT_EQ(s_Trace, "");

    callbacks.didLoadLevel.Register(B);
    callbacks.didLoadLevel.Register(A);
    callbacks.didLoadLevel.Register(B);  // the same function twice fills two slots and runs twice
    callbacks.didLoadLevel.Invoke();
    // Slots 0, 1 and 2 hold B, A, B.
    EXPECT_EQ(s_Trace, "bab");

    // One removal clears every slot holding it; a later add takes the first empty slot again.
    callbacks.didLoadLevel.Unregister(B);
    EXPECT_EQ(callbacks.didLoadLevel.m_Callbacks[0], nullptr);
    EXPECT_EQ(callbacks.didLoadLevel.m_Callbacks[2], nullptr);
    callbacks.didLoadLevel.Register(B);
    // B is back in slot 0, ahead of A in slot 1, so it runs first although A was registered
    // earlier: position decides the order, not age.
    EXPECT_EQ(callbacks.didLoadLevel.m_Callbacks[0], &B);
    s_Trace.clear();
    callbacks.didLoadLevel.Invoke();
    EXPECT_EQ(s_Trace, "ba");

    // Other lists are separate.
    EXPECT_FALSE(callbacks.didUnloadScene.Contains(B));
}

TEST_F(GlobalCallbackLists, AFullListDropsFurtherFunctionsSilently)
{
    CallbackArray<GlobalCallback>& list = GetGlobalCallbacks().playerQuit;
    // Repeats of one function each take a slot, so A alone can fill the list.
    for (int i = 0; i < kCallbackArrayCapacity; ++i)
        list.Register(A);
    list.Register(B);  // the 23rd: no slot, no message
    EXPECT_FALSE(list.Contains(B));
    list.Invoke();
    // Exactly one mark per slot: B neither ran nor pushed out an A.
    EXPECT_EQ(s_Trace, std::string(kCallbackArrayCapacity, 'a'));
}

TEST_F(GlobalCallbackLists, AFunctionMayRemoveAnotherWhileTheListRuns)
{
    CallbackArray<GlobalCallback>& list = GetGlobalCallbacks().didLoadLevel;
    // RemovesA has to sit in the earlier slot. Registered the other way round, A would run before
    // its removal and the trace would be "ar".
    list.Register(RemovesA);
    list.Register(A);
    list.Invoke();
    EXPECT_EQ(s_Trace, "r");
    EXPECT_FALSE(list.Contains(A));
}

TEST_F(GlobalCallbackLists, ListsPassTheirArguments)
{
    // Static, so the lambda below can reach it without a capture; the text therefore outlives the
    // test and is cleared first.
    static std::string s_Seen;
    s_Seen.clear();
    CallbackArray<LoadedObjectsCallback>& list = GetGlobalCallbacks().afterAwakeLoadedObjects;
    list.Register([](const char* path, LoadedObjectQueue&, int mode) {
        s_Seen += std::string(path) + ":" + std::to_string(mode);
    });
    LoadedObjectQueue* queue = reinterpret_cast<LoadedObjectQueue*>(&s_Seen);  // never looked at
    list.Invoke("level1", *queue, 3);
    EXPECT_EQ(s_Seen, "level1:3");
}

namespace {
int s_UIRegistrations = 0;
int s_ListRegistrations = 0;
int s_InitHookRuns = 0;
std::string s_ModuleTrace;
void UIInitialize() { s_ModuleTrace += "ui+"; }
void UICleanup() { s_ModuleTrace += "ui-"; }
void AudioInitialize() { s_ModuleTrace += "audio+"; }
void AudioCleanup() { s_ModuleTrace += "audio-"; }
// Shared by both modules, so the test can see that equal registration functions still get a slot
// each.
void NoRegistrationWork() {}
void RegisterUIModule()
{
    ++s_UIRegistrations;
    RegisterModule(NoRegistrationWork, UIInitialize, UICleanup);
}
void ModuleList()
{
    ++s_ListRegistrations;
    RegisterModule(NoRegistrationWork, AudioInitialize, AudioCleanup);
    // A module registering an initialisation hook gets it run by the same call.
    RegisterInitCleanupHook(
        nullptr, [](void*) { ++s_InitHookRuns; }, nullptr, 5);
}
void AfterRegistration() { s_ModuleTrace += "after,"; }
}  // namespace

TEST(ModuleCallbacks, ModulesAreRegisteredOnceInOrder)
{
    ModuleCallbacks& callbacks = GetModuleCallbacks();
    EXPECT_EQ(&callbacks, &GetModuleCallbacks());
    // Starts from empty lists, since the checks below expect the two modules in slots 0 and 1.
    callbacks = ModuleCallbacks{};
    callbacks.afterRegistration.Register(AfterRegistration);
    SetModuleRegistrationHooks({.registerUIModule = &RegisterUIModule, .moduleRegistrationList = &ModuleList});

    EnsureModulesRegistered(callbacks);
    // The second call must do nothing; a repeat would raise the counters to 2 and add another
    // "after,".
    EnsureModulesRegistered(callbacks);
    EXPECT_TRUE(callbacks.modulesRegistered);
    EXPECT_EQ(s_UIRegistrations, 1);
    EXPECT_EQ(s_ListRegistrations, 1);
    EXPECT_EQ(s_InitHookRuns, 1);
    // The modules' initialise functions are only stored at this point, so the trace holds no "ui+"
    // or "audio+" yet.
    EXPECT_EQ(s_ModuleTrace, "after,");
    EXPECT_EQ(callbacks.registration.m_Callbacks[0], &NoRegistrationWork);
    EXPECT_EQ(callbacks.registration.m_Callbacks[1], &NoRegistrationWork);

    // The registration order is the initialisation and the clean-up order.
    callbacks.initialize.Invoke();
    callbacks.cleanup.Invoke();
    // Clean-up is not reversed: "ui-" comes before "audio-", just as "ui+" comes before "audio+".
    EXPECT_EQ(s_ModuleTrace, "after,ui+audio+ui-audio-");

    ResetModuleRegistrationHooks();
    callbacks = ModuleCallbacks{};
    RunRegisteredCleanupFunctions();  // what the initialisation hooks made
}

TEST(ModuleInterfaces, AnswerNullWhileTheirModuleIsAbsent)
{
    EXPECT_EQ(GetTerrainManagerInterface(), nullptr);
    EXPECT_EQ(GetPhysicsModuleInterface(), nullptr);
    EXPECT_EQ(GetPhysics2DInterface(), nullptr);
    EXPECT_EQ(GetAudioModuleInterface(), nullptr);
    EXPECT_EQ(GetTerrainHookInterface(), nullptr);
    EXPECT_EQ(GetUnsetModuleInterface(), nullptr);
    EXPECT_EQ(GetPlayerLoopHookInterface(), nullptr);

    // Only an address is needed: the pointer is stored and compared, and no method is called
    // through it.
    int module = 0;
    ITerrainManager* terrain = reinterpret_cast<ITerrainManager*>(&module);
    SetTerrainManagerInterface(terrain);
    EXPECT_EQ(GetTerrainManagerInterface(), terrain);
    SetTerrainManagerInterface(nullptr);  // the module's clean-up
    EXPECT_EQ(GetTerrainManagerInterface(), nullptr);
}

TEST(RaycastSegments, BoundsSpanEveryEndPoint)
{
    dynamic_array<RaycastSegment> segments;
    // With no segments the box is inside out, minimum at plus infinity and maximum at minus
    // infinity, so the first point added replaces both.
    MinMaxAABB empty = ComputeSegmentBounds(segments);
    EXPECT_TRUE(std::isinf(empty.m_Min.x) && empty.m_Min.x > 0);
    EXPECT_TRUE(std::isinf(empty.m_Max.z) && empty.m_Max.z < 0);

    // The end point is lower in x and z but higher in y, so neither point alone is the minimum;
    // each axis must be compared separately.
    segments.push_back({0, Vector3f(1, 2, 3), Vector3f(-1, 5, 0)});
    MinMaxAABB one = ComputeSegmentBounds(segments);
    EXPECT_EQ(one.m_Min, Vector3f(-1, 2, 0));
    EXPECT_EQ(one.m_Max, Vector3f(1, 5, 3));

    // A segment of zero length still counts: it moves the x maximum from 1 to 4 and the y minimum
    // from 2 to -2, while z = 1 already lies within 0 to 3.
    segments.push_back({1, Vector3f(4, -2, 1), Vector3f(4, -2, 1)});
    MinMaxAABB two = ComputeSegmentBounds(segments);
    EXPECT_EQ(two.m_Min, Vector3f(-1, -2, 0));
    EXPECT_EQ(two.m_Max, Vector3f(4, 5, 3));
}

TEST(RaycastSegments, OverlapCountsTouchingOnEveryAxis)
{
    // Segment box: centre (1, 0, 0), half extents (1, 0, 0).
    const RaycastSegment segment = {0, Vector3f(0, 0, 0), Vector3f(2, 0, 0)};
    struct Case {
        const char* what;
        AABB box;
        bool overlaps;
    };
    // The segment spans x from 0 to 2. The touching box spans 2 to 4 and shares just the plane x =
    // 2, while the next spans 2.5 to 4.5. The last matches in x and z but spans y from 1 to 3,
    // away from the segment's y = 0.
    const Case kCases[] = {
        {"inside", AABB(Vector3f(1, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)), true},
        {"touching at x", AABB(Vector3f(3, 0, 0), Vector3f(1, 1, 1)), true},
        {"apart at x", AABB(Vector3f(3.5f, 0, 0), Vector3f(1, 1, 1)), false},
        {"apart at y only", AABB(Vector3f(1, 2, 0), Vector3f(1, 1, 1)), false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SegmentBoxOverlapsAny(segment, &c.box, 1), c.overlaps);
    }
    // Two misses come before the hit, so a count of 3 reaches it and a count of 2 stops short.
    const AABB boxes[] = {kCases[2].box, kCases[3].box, kCases[1].box};
    EXPECT_TRUE(SegmentBoxOverlapsAny(segment, boxes, 3));
    EXPECT_FALSE(SegmentBoxOverlapsAny(segment, boxes, 2));
    EXPECT_FALSE(SegmentBoxOverlapsAny(segment, boxes, 0));
}
