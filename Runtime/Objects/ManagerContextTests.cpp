// The game-manager bases, the manager context's slots and the loading of global and level managers through
// a fake persistent manager.
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ManagerLoadingHooks.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/TestSupport/ManagerTestSupport.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/TypeTree.h"

namespace ManagerContextTestsFile {

using namespace ManagerTest;
using ObjectTest::LogCapture;

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Fixture whose helpers pair a live object with an entry in the fake file, so the loaders can find
// the object by instance ID without real file data.
class ManagerContextTest : public ManagerSystemTest {
protected:
    // Live objects of the classes "stored" in mainData.
    template <class T>
    T* Store(SInt64 localID)
    {
        T* manager = Make<T>();
        // Local IDs should differ within one test, because the loader resolves an object by path
        // and local ID. The tests use 1 to 6 for the preloaded managers and higher numbers for the
        // rest.
        g_File.push_back({localID, T::GetClassIDStatic(), manager->GetInstanceID()});
        return manager;
    }
    // Covers exactly the classes PreloadGlobalManagers asks for. Tests add further managers with
    // Store or leave them out to force creation from code.
    void StoreAllSixPreloaded()
    {
        Store<PlayerSettings>(1);
        Store<InputManager>(2);
        Store<BuildSettings>(3);
        Store<GraphicsSettings>(4);
        Store<QualitySettings>(5);
        Store<RuntimeInitializeOnLoadManager>(6);
    }
};
}  // namespace

TEST_F(ManagerContextTest, SlotsTakeTheRegisteredClassIDsOfTheirNames)
{
    const ManagerContext& context = GetManagerContext();
    struct Case {
        int slot;
        const char* name;
        SInt32 classID;
    };
    // Registered here: the stand-ins, TagManager and TransilManager; the rest stays -1.
    const Case kCases[] = {
        {0, "PlayerSettings", 129},
        {1, "InputManager", 13},
        {2, "TagManager", 78},
        {3, "AudioManager", -1},
        {5, "TransilManager", 116},
        {6, "GraphicsSettings", 30},
        {7, "TimeManager", 5},
        {8, "DelayedCallManager", -1},
        {10, "BuildSettings", 141},
        {11, "QualitySettings", 47},
        {13, "NetworkManager", -1},
        {16, "Physics2DSettings", -1},
        {17, "RuntimeInitializeOnLoadManager", 300},
        {18, "SceneSettings", -1},
        {19, "RenderSettings", 104},
        {22, "NavMeshSettings", -1},
    };
    // A name out of step with the Slot enum shows up here as a wrong string or class ID. The slots
    // must also start empty, since finding a class ID does not load a manager.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(ManagerContext::GetSlotClassName(c.slot), c.name);
        EXPECT_EQ(context.GetClassID(c.slot), c.classID);
        EXPECT_FALSE(context.HasManager(c.slot));
    }
}

// Checks the class tree that the loaders filter by: 78 and 116 sit under 6 and count as global,
// 104 sits under 3 and counts as a level manager, and both bases sit under 9.
TEST_F(ManagerContextTest, BasesAreRegisteredAbstractWithTheirDerivedClassesAndHaveNoFields)
{
    struct Case {
        int classID;
        int baseID;
        const char* name;
        bool isAbstract;
    };
    const Case kCases[] = {{9, 0, "GameManager", true},       {6, 9, "GlobalGameManager", true},
                           {3, 9, "LevelGameManager", true},  {78, 6, "TagManager", false},
                           {116, 6, "TransilManager", false}, {104, 3, "RenderSettings", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ClassRecord* record = GetClassRecord(c.classID);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->name, c.name);
        EXPECT_EQ(GetBaseClassID(c.classID), c.baseID);
        EXPECT_EQ(record->isAbstract, c.isAbstract);
    }
    // An abstract class yields null instead of an object, a result CreateManagerFromCode has to
    // handle.
    EXPECT_EQ(CreateObjectFromClassID(GlobalGameManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault),
              nullptr);

    TimeManager* time = Make<TimeManager>();
    RenderSettings* render = Make<RenderSettings>();
    EXPECT_STREQ(time->GetName(), "TimeManager");
    EXPECT_STREQ(render->GetName(), "RenderSettings");
    EXPECT_TRUE(render->LevelManagerQuery());
    // No bytes written and, below, a type tree root without children both show that the bases add
    // no serialized fields of their own.
    EXPECT_TRUE(WriteObject(*time).empty());
    TypeTree tree;
    GenerateTypeTreeForObject(*render, tree, 0);
    EXPECT_STREQ(tree.Root().GetName(), "Base");
    EXPECT_STREQ(tree.Root().GetTypeName(), "RenderSettings");
    EXPECT_TRUE(tree.Root().FirstChild().IsNull());
}

// The same manager is put into two slots, one of them meant for another class, which SetManager
// accepts. Deleting it must clear both, while a different instance of the same class keeps its
// slot.
TEST_F(ManagerContextTest, DeletingAManagerEmptiesEverySlotHoldingIt)
{
    TimeManager* time = Make<TimeManager>();
    TimeManager* other = Make<TimeManager>();
    ManagerContext& context = GetManagerContext();
    context.SetManager(ManagerContext::kTimeManager, time);
    context.SetManager(ManagerContext::kAudioManager, time);
    context.SetManager(ManagerContext::kPhysicsManager, other);
    DeleteObject(time);
    EXPECT_FALSE(context.HasManager(ManagerContext::kTimeManager));
    EXPECT_FALSE(context.HasManager(ManagerContext::kAudioManager));
    EXPECT_EQ(context.GetManager(ManagerContext::kPhysicsManager), other);
}

TEST_F(ManagerContextTest, TypedGettersAnswerTheirSlots)
{
    // Only the pointer getters are asked while the slots are empty; GetTagManager dereferences its
    // slot and needs a loaded manager.
    EXPECT_EQ(GetTagManagerPtr(), nullptr);
    EXPECT_EQ(GetTransilManager(), nullptr);
    TagManager* tags = Make<TagManager>();
    TransilManager* scripts = Make<TransilManager>();
    GetManagerContext().SetManager(ManagerContext::kTagManager, tags);
    GetManagerContext().SetManager(ManagerContext::kTransilManager, scripts);
    EXPECT_EQ(&GetTagManager(), tags);
    EXPECT_EQ(GetTransilManagerPtr(), scripts);
    EXPECT_EQ(GetTransilManager(), scripts);
}

// Validation counts live objects, so the managers are merely made here and, apart from one tag
// manager, never put into a slot.
TEST_F(ManagerContextTest, ValidationReportsMissingAndDuplicateGlobalManagersInSlotOrder)
{
    Make<PlayerSettings>();
    Make<TimeManager>();
    TagManager* first = Make<TagManager>();
    Make<TagManager>();
    Make<TransilManager>();
    Make<GraphicsSettings>();
    Make<QualitySettings>();
    Make<BuildSettings>();
    Make<RuntimeInitializeOnLoadManager>();
    Make<RenderSettings>();
    Make<RenderSettings>();
    // Filled by hand so that the later check proves validation empties an ambiguous slot instead
    // of leaving the old manager in it.
    GetManagerContext().SetManager(ManagerContext::kTagManager, first);

    // No input manager, two tag managers; two render settings are a level slot's business; unregistered
    // classes report nothing.
    EXPECT_EQ(ValidateManagerContext(), " Missing InputManager Too many instances of TagManager");
    const ManagerContext& context = GetManagerContext();
    // The tag and render slots are empty because two instances exist of each; the network slot is
    // empty because its class has no registered ID.
    EXPECT_FALSE(context.HasManager(ManagerContext::kTagManager));
    EXPECT_FALSE(context.HasManager(ManagerContext::kRenderSettings));
    EXPECT_FALSE(context.HasManager(ManagerContext::kNetworkManager));
    EXPECT_TRUE(context.HasManager(ManagerContext::kTimeManager));
    EXPECT_TRUE(context.HasManager(ManagerContext::kTransilManager));
}

TEST_F(ManagerContextTest, LoadingWithoutAPersistentManagerAnswersAnErrorAndChangesNothing)
{
    // Puts back the default hooks, whose loadFileObjectIDs answers false. Both loaders must then
    // return before they touch a slot or create an object.
    ResetManagerLoadingHooks();
    const std::string preload = PreloadGlobalManagers("mainData");
    EXPECT_TRUE(Contains(preload, "No persistent manager")) << preload;
    const std::string load = PlayerLoadGlobalManagers("mainData");
    // Matching at position 0 pins the prefix that PlayerLoadGlobalManagers adds; the preload
    // returns its text without one.
    EXPECT_EQ(load.rfind("PlayerLoadGlobalManagers: ", 0), 0u) << load;
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        EXPECT_FALSE(GetManagerContext().HasManager(slot));
    EXPECT_EQ(FindObjectsOfType(GameManager::GetClassIDStatic(), nullptr, false), 0u);
}

TEST_F(ManagerContextTest, PreloadFindsTheSixManagersOrNamesTheFirstMissingOne)
{
    InstallFakePersistentManager();
    Store<PlayerSettings>(1);
    Store<InputManager>(2);
    Store<BuildSettings>(3);
    ObjectTest::TestThing* notAManager = Make<ObjectTest::TestThing>();
    // An entry of a class outside the manager tree, which the collection has to filter out by
    // class ID.
    g_File.push_back({9, ObjectTest::kTestThingClassID, notAManager->GetInstanceID()});
    // Graphics settings (slot 6) is the fourth of the preload order.
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "Could..... not preload global game manager #6   i=3");
    // Back at zero after a failed preload: the lock is released inside the collection, before the
    // slots are checked.
    EXPECT_EQ(g_LockDepth, 0);

    Store<GraphicsSettings>(4);
    Store<QualitySettings>(5);
    Store<RuntimeInitializeOnLoadManager>(6);
    // The same call succeeds once the last three are stored, and overwrites the null that the
    // failed run left in slot 6.
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "");
    const ManagerContext& context = GetManagerContext();
    for (int slot : {0, 1, 6, 10, 11, 17})
        EXPECT_TRUE(context.HasManager(slot)) << slot;
    EXPECT_FALSE(context.HasManager(ManagerContext::kTimeManager));  // not part of the preload

    ManagerList list;
    ASSERT_TRUE(CollectGlobalManagersInFile("mainData", list));
    ASSERT_EQ(list.size(), 6u);  // the test object is no manager
    // Strictly ascending, as each class is stored once: 13, 30, 47, 129, 141, 300.
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LT(list[i - 1].classID, list[i].classID);
    // Class 5 sorts before the first entry, 13, so the search stops there and the mismatch gives
    // null.
    EXPECT_EQ(FindManagerInList(list, TimeManager::GetClassIDStatic()), nullptr);
    DeleteObject(notAManager);
}

TEST_F(ManagerContextTest, PlayerLoadCreatesWhatTheFileLacksAndReservesManagerIDs)
{
    InstallFakePersistentManager();
    // With the tag and transil managers added below, the time manager is the one registered global
    // class the file lacks.
    StoreAllSixPreloaded();
    TagManager* tags = Store<TagManager>(7);
    Store<TransilManager>(8);

    LogCapture console;
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    const std::string printed = console.Stop();
    EXPECT_TRUE(Contains(printed, "Loading manager failed, creating from code 5\n")) << printed;
    const ManagerContext& context = GetManagerContext();
    Object* time = context.GetManager(ManagerContext::kTimeManager);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->ClassIDQuery(), 5);
    EXPECT_STREQ(time->GetName(), "TimeManager");
    // The defaults are set before the wake-up, which uses mode 0 for a manager made from code.
    // Exactly two entries show that no other traced manager was created.
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"Reset TimeManager", "Awake TimeManager 0"}));
    EXPECT_EQ(&GetTagManager(), tags);
    // An unregistered class leaves its slot empty without failing the load.
    EXPECT_FALSE(context.HasManager(ManagerContext::kNetworkManager));
    // The IDs are reserved once, after validation has passed.
    EXPECT_EQ(g_ReserveCalls, 1);
}

// The file itself is complete and holds one tag manager; the duplicate is found only because
// validation looks at all live managers.
TEST_F(ManagerContextTest, PlayerLoadFailsOnADuplicateGlobalManagerWithoutReserving)
{
    InstallFakePersistentManager();
    StoreAllSixPreloaded();
    Store<TagManager>(7);
    Store<TransilManager>(8);
    Store<TimeManager>(9);
    Make<TagManager>();  // a second one, alive beside the stored one
    // The two spaces after the colon are expected: one ends the prefix, the other starts the
    // validation message.
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "PlayerLoadGlobalManagers:  Too many instances of TagManager\n");
    EXPECT_FALSE(GetManagerContext().HasManager(ManagerContext::kTagManager));
    // The error return comes before the reservation, so the ID counter is not moved.
    EXPECT_EQ(g_ReserveCalls, 0);
}

TEST_F(ManagerContextTest, LevelManagersAreAwokenFilledCreatedAndDestroyed)
{
    // A level that carries render settings: woken from the queue with the loaded-data mode.
    RenderSettings* render = Make<RenderSettings>();
    LoadedObjectQueue queue(kMemTempAlloc);
    // Queue 0 is the one LoadLevelGameManagers wakes; it must come back empty.
    queue.Add(render);
    LoadLevelGameManagers(queue);
    EXPECT_EQ(queue.GetQueue(0).size(), 0u);
    const ManagerContext& context = GetManagerContext();
    EXPECT_EQ(context.GetManager(ManagerContext::kRenderSettings), render);
    // Every other registered manager the level and the data lack is made from code.
    EXPECT_NE(context.GetManager(ManagerContext::kTimeManager), nullptr);
    // First in the trace, so the queued manager woke before any were created from code. The 3 is
    // the loaded-from-disk mode, against 0 for created ones.
    EXPECT_EQ(g_Trace.front(), "Awake RenderSettings 3");

    std::vector<SInt32> ids;
    CollectLevelGameManagers(ids, true);
    EXPECT_EQ(ids, std::vector<SInt32>{render->GetInstanceID()});
    // Kept as a number because the object is gone after the destruction and may no longer be read.
    const SInt32 renderID = render->GetInstanceID();
    DestroyLevelGameManagers();
    EXPECT_FALSE(context.HasManager(ManagerContext::kRenderSettings));
    EXPECT_FALSE(IsObjectAvailable(renderID));
    EXPECT_TRUE(context.HasManager(ManagerContext::kTimeManager));  // global managers stay

    // A level without render settings gets one from code; a level with two logs and keeps one.
    g_Trace.clear();
    // The global managers from the first load are still alive, so this call creates the render
    // settings alone and the trace holds just their two entries.
    LoadedObjectQueue empty(kMemTempAlloc);
    LoadLevelGameManagers(empty);
    Object* made = context.GetManager(ManagerContext::kRenderSettings);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"Reset RenderSettings", "Awake RenderSettings 0"}));
    RenderSettings* second = Make<RenderSettings>();
    LogCapture log;
    LoadLevelGameManagers(empty);
    EXPECT_TRUE(Contains(log.Stop(), "Multiple managers are loaded of type: RenderSettings"));
    Object* kept = context.GetManager(ManagerContext::kRenderSettings);
    // Which of the two has the lower address is up to the allocator, so the expected survivor is
    // computed rather than named.
    EXPECT_EQ(kept, std::min<Object*>(made, second));
}

TEST_F(ManagerContextTest, DefaultCursorKeepsTheTextureAndHotSpot)
{
    EXPECT_EQ(GetDefaultCursorRecord(), nullptr);
    // A null texture still creates the record, but the hot spot passed with it is not taken over
    // and the flag stays false.
    SetDefaultCursor(nullptr, 1.0f, 2.0f);
    ASSERT_NE(GetDefaultCursorRecord(), nullptr);
    EXPECT_FALSE(GetDefaultCursorRecord()->isSet);
    EXPECT_EQ(GetDefaultCursorRecord()->current.textureInstanceID, 0);

    ObjectTest::TestThing* texture = Make<ObjectTest::TestThing>();
    SetDefaultCursor(texture, 3.0f, 4.0f);
    const DefaultCursorRecord& record = *GetDefaultCursorRecord();
    EXPECT_TRUE(record.isSet);
    // Both cursors are set from the same values, so each must show the texture's instance ID and
    // the hot spot 3, 4.
    for (const CursorState& cursor : {record.current, record.defaults}) {
        EXPECT_EQ(cursor.textureInstanceID, texture->GetInstanceID());
        EXPECT_EQ(cursor.hotSpotX, 3.0f);
        EXPECT_EQ(cursor.hotSpotY, 4.0f);
    }
    // Releases the record so that no cursor state carries over into another test, which may expect
    // to start from null.
    ReleaseDefaultCursor();
    EXPECT_EQ(GetDefaultCursorRecord(), nullptr);
    DeleteObject(texture);
}

}  // namespace ManagerContextTestsFile
