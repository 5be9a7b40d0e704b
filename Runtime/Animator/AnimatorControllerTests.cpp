#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/TestSupport/AnimatorTestModule.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestControllers.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestSupport.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "TestSupport/EngineTestScope.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace SerializationTest;

namespace {

class AnimatorControllerTest : public ::testing::Test {
protected:
    void SetUp() override { m_Engine.Start({Module::Objects, Module::Animation, Module::Animator}); }
    void TearDown() override
    {
        // Objects are deleted while the engine still runs; Stop comes after them.
        for (AnimatorController* controller : m_Controllers)
            DeleteObject(controller);
        m_Engine.Stop();
    }
    AnimatorController* MakeController(const char* name = "Locomotion")
    {
        auto* controller = static_cast<AnimatorController*>(
            CreateObjectFromClassID(AnimatorController::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
        controller->SetName(name);
        // Everything listed here is deleted in TearDown, so a test that deletes a controller
        // itself has to empty the list first.
        m_Controllers.push_back(controller);
        return controller;
    }
    // A controller holding the test constant and the four clips it plays.
    AnimatorController* MakeFullController(const char* name = "Locomotion")
    {
        AnimatorController* controller = MakeController(name);
        // Sized before SetConstant, which checks the constant's clip indices against this count.
        // The entries stay null, which is enough for validation.
        controller->m_AnimationClips.resize(KinetraTest::kTestClipCount);
        controller->SetConstant(KinetraTest::MakeTestController(controller->GetBlobAllocator()), 2048);
        controller->m_TOS[10] = "Idle";
        controller->m_TOS[11] = "Walk";
        return controller;
    }
    std::vector<UInt8> Write(AnimatorController& controller) { return WriteToBytes(controller, "AnimatorController"); }
    // Reads with the kind and answers what was logged.
    std::string Read(ReadKind kind, AnimatorController& controller, const std::vector<UInt8>& nativeBytes)
    {
        // The tree is generated from the controller about to be read. A fresh one has no constant
        // yet, so this also takes the path in Transfer that describes a temporary one.
        TypeTree tree;
        GenerateTypeTree(controller, "AnimatorController", tree);
        std::vector<UInt8> bytes = nativeBytes;
        // Swapped kinds need input in the other byte order, so a copy of the native bytes is
        // swapped field by field along the tree. The caller's bytes stay native and can serve the
        // next kind.
        if (IsSwappedKind(kind))
            SwapBytesByTypeTree(tree, bytes);
        return ReadWithKind(kind, controller, "AnimatorController", bytes, tree);
    }

    EngineTestScope m_Engine;
    std::vector<AnimatorController*> m_Controllers;
};

}  // namespace

TEST_F(AnimatorControllerTest, AControllerRoundTripsInEveryReadKindAndBuildsItsAnimationSet)
{
    AnimatorController* written = MakeFullController();
    const std::vector<UInt8> bytes = Write(*written);
    for (ReadKind kind : kReadKinds) {
        SCOPED_TRACE(ReadKindName(kind));
        // Each kind gets a new controller, since reading into a used one would take the in-place
        // path instead. The empty name means that the name compared below can only come from the
        // data.
        AnimatorController* read = MakeController("");
        EXPECT_EQ(Read(kind, *read, bytes), "");
        // Writing the result again and comparing all bytes covers the fields that are not checked
        // one by one here.
        EXPECT_EQ(Write(*read), bytes);
        ASSERT_NE(read->GetAsset(), nullptr);
        EXPECT_EQ(read->GetAsset()->m_LayerArray.size(), 2u);
        EXPECT_EQ(read->StringFromID(11), "Walk");
        EXPECT_EQ(read->GetAnimationSet(), nullptr) << "built after load";
        read->AwakeFromLoad(0);
        ASSERT_NE(read->GetAnimationSet(), nullptr);
        EXPECT_EQ(read->GetAnimationSet()->m_MaxBlendCount, 4u) << "twice the 1D tree's two leaves";
        EXPECT_EQ(read->GetAnimationSet()->m_ClipCount, KinetraTest::kTestClipCount);
    }
}

TEST_F(AnimatorControllerTest, TheNameTableKeepsTheFirstTextOfARepeatedID)
{
    AnimatorController* written = MakeFullController();
    // A std::map cannot hold one key twice, so the test writes two distinct keys and then patches
    // the bytes.
    written->m_TOS.clear();
    written->m_TOS[7] = "First";
    written->m_TOS[8] = "Second";
    std::vector<UInt8> bytes = Write(*written);
    // Both entries are 4-byte keys with 5- and 6-character texts (padded to 8): make the second key 7 too.
    const std::string first = "First";
    // Finds the characters of the text, which sit after the entry's key and length.
    const auto at = std::search(bytes.begin(), bytes.end(), first.begin(), first.end());
    ASSERT_NE(at, bytes.end());
    // Five characters and three bytes of padding make 8, so the next entry's key starts 8 bytes
    // after the "F".
    const size_t secondKey = size_t(at - bytes.begin()) + 8;
    // Proves that the offset hits the key 8 before it is overwritten; if the stored layout
    // changes, the test stops here instead of damaging some other field.
    ASSERT_EQ(ValueAt<UInt32>(bytes, secondKey), 8u);
    const UInt32 seven = 7;
    std::memcpy(&bytes[secondKey], &seven, 4);
    AnimatorController* read = MakeController("");
    EXPECT_EQ(Read(ReadKind::Native, *read, bytes), "");
    // Both stored entries now have the key 7, and the later one, "Second", is dropped rather than
    // replacing "First".
    EXPECT_EQ(read->m_TOS.size(), 1u);
    EXPECT_EQ(read->StringFromID(7), "First");
    EXPECT_EQ(read->StringFromID(8), "");
    EXPECT_EQ(read->StringFromID(12345), "");
}

namespace {

// The stored form of an older controller: version 4 with m_Behaviours, or version 5 with it (ignored).
struct StoredBehaviourInfo {
    // Only the instance ID is compared, so the reference never has to resolve and no behaviour
    // object is needed.
    PPtr<Object> m_Behaviour;
    static const char* GetTypeString() { return "StateMachineBehaviourInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Behaviour, "m_Behaviour");
    }
};

// Takes the type name of the real class but writes just three fields. The read therefore has to
// find fields by name and cope without the constant, the name table and the clips.
struct StoredOldController {
    SInt32 version = 4;
    std::string m_Name = "Old";
    std::vector<PPtr<Object>> m_StateMachineBehaviours;
    std::vector<StoredBehaviourInfo> m_Behaviours;

    static const char* GetTypeString() { return "AnimatorController"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version is a member so that one structure can write both the version 4 and the
        // version 5 case.
        transfer.DeclareVersion(version);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_StateMachineBehaviours, "m_StateMachineBehaviours");
        transfer.Transfer(m_Behaviours, "m_Behaviours");
    }
};

}  // namespace

TEST_F(AnimatorControllerTest, VersionFourBehavioursMoveToTheBehaviourListInOrder)
{
    // Same fields, different declared version: this shows that the version number, not the
    // presence of m_Behaviours, decides whether the old list is taken over.
    for (SInt32 version : {4, 5}) {
        SCOPED_TRACE(version);
        StoredOldController stored;
        stored.version = version;
        // Deliberately not ascending, so a list that was sorted on the way would fail the
        // comparison.
        for (SInt32 id : {30, 10, 20})
            stored.m_Behaviours.push_back({PPtr<Object>::FromInstanceID(id)});
        const std::vector<UInt8> bytes = WriteToBytes(stored, "AnimatorController");
        TypeTree tree;
        DeclareStoredTypeTree(stored, "AnimatorController", tree);
        AnimatorController* read = MakeController("");
        LogCapture log;
        // The old list is converted in checked reads alone, so this test does not loop over the
        // read kinds.
        ReadChecked(*read, "AnimatorController", bytes, tree);
        EXPECT_EQ(log.Stop(), "");
        std::vector<SInt32> ids;
        for (const PPtr<TransilBehaviour>& behaviour : read->GetStateMachineBehaviours())
            ids.push_back(behaviour.GetInstanceID());
        EXPECT_EQ(ids, version == 4 ? std::vector<SInt32>({30, 10, 20}) : std::vector<SInt32>());
        EXPECT_EQ(read->GetName(), std::string("Old"));
        // Transfer constructs an empty constant before it looks for the stored one, which is why
        // the pointer is set even though the data has no such field.
        ASSERT_NE(read->GetAsset(), nullptr) << "data without a constant keeps an empty one";
        EXPECT_TRUE(read->GetAsset()->m_LayerArray.empty());
    }
}

TEST_F(AnimatorControllerTest, ADamagedControllerLoadsEmptyWithAnErrorNamingItAndTheField)
{
    struct Case {
        const char* name;
        std::function<void(kinetra::ControllerConstant&)> damage;
        const char* field;
    };
    // Each case breaks a single index and gives the field path that the error must contain.
    // UInt32(-2) wraps to 4294967294, far past the end of the state array.
    const Case cases[] = {
        {"layer state machine", [](kinetra::ControllerConstant& c) { c.m_LayerArray[0]->m_StateMachineIndex = 1; },
         "m_LayerArray[0].m_StateMachineIndex"},
        {"default state", [](kinetra::ControllerConstant& c) { c.m_StateMachineArray[0]->m_DefaultState = UInt32(-2); },
         "m_StateMachineArray[0].m_DefaultState"},
        {"value index", [](kinetra::ControllerConstant& c) { c.m_Values->m_ValueArray[0].m_Index = 1; },
         "m_Values.m_ValueArray[0].m_Index"},
    };
    for (const Case& c : cases) {
        for (ReadKind kind : {ReadKind::Native, ReadKind::Checked}) {
            SCOPED_TRACE(std::string(c.name) + " " + ReadKindName(kind));
            AnimatorController* written = MakeFullController("Broken");
            // Damaged after it was taken, as stored data would be.
            c.damage(*const_cast<kinetra::ControllerConstant*>(written->GetAsset()));
            const std::vector<UInt8> bytes = Write(*written);
            AnimatorController* read = MakeController("");
            const std::string log = Read(kind, *read, bytes);
            // The reading controller was made with an empty name, so 'Broken' can only come from
            // the data. A count of one also shows that the load reports the damage once.
            EXPECT_EQ(LogCapture::CountOccurrences(log, "'Broken'"), 1) << log;
            EXPECT_NE(log.find(c.field), std::string::npos) << log;
            ASSERT_NE(read->GetAsset(), nullptr);
            EXPECT_TRUE(read->GetAsset()->m_LayerArray.empty());
            EXPECT_TRUE(read->GetAsset()->m_StateMachineArray.empty());
            EXPECT_EQ(read->GetAsset()->m_Values.Get(), nullptr) << "no values";
            EXPECT_EQ(read->StringFromID(10), "Idle") << "the rest of the asset loads";
            // Waking must work on the replacement constant too: it yields a set with zero layers,
            // not a null one.
            read->AwakeFromLoad(0);
            ASSERT_NE(read->GetAnimationSet(), nullptr);
            EXPECT_EQ(read->GetAnimationSet()->m_LayerCount, 0u);
        }
    }
}

namespace {

// Users of a controller as test things that record "OnDidModifyAnimatorController", with whether the
// controller still had its constant when they heard it.
const AnimatorController* g_WatchedController = nullptr;
// Holds receivers in the order the messages arrived. It is global and outlives a test, so SetUp
// clears it.
std::vector<std::pair<Object*, bool>> g_ControllerMessages;

// Looks at the controller during delivery, because its state after the call would not show what a
// user sees. A test sets g_WatchedController before it causes any message.
void RecordControllerMessage(Object* receiver, int, MessageData&)
{
    g_ControllerMessages.push_back({receiver, g_WatchedController->GetAsset() != nullptr});
}

inline constexpr EngineTestModule kControllerUsers{
    .name = "ControllerUsers",
    .needs = {&Module::Objects},
    .registerClasses = &ObjectTest::RegisterTestClassLifecycles,
    .install =
        [] {
            // The handler is registered before the table is built, so that the table includes it.
            RegisterMessageHandler(ObjectTest::kTestThingClassID, kOnDidModifyAnimatorController,
                                   &RecordControllerMessage, kMessageParameterNone);
            BuildMessageHandlerTable();
        },
};

class AnimatorControllerUserTest : public AnimatorControllerTest {
protected:
    void SetUp() override
    {
        // Starts the engine itself instead of calling the base SetUp, because the extra module has
        // to be in the one list passed to Start.
        m_Engine.Start({Module::Objects, Module::Animation, Module::Animator, kControllerUsers});
        g_ControllerMessages.clear();
    }
    void TearDown() override
    {
        // The users go first, while the engine still runs; the base TearDown deletes the
        // controllers and then stops it.
        for (Object* user : m_Users)
            DeleteObject(user);
        AnimatorControllerTest::TearDown();
    }
    Object* MakeUser()
    {
        m_Users.push_back(
            CreateObjectFromClassID(ObjectTest::kTestThingClassID, 0, kMemBaseObject, kCreateObjectDefault));
        return m_Users.back();
    }
    std::vector<Object*> m_Users;
};

}  // namespace

TEST_F(AnimatorControllerUserTest, DestroyingAControllerTellsEachUserOnceAfterTheConstantIsGone)
{
    AnimatorController* controller = MakeFullController();
    g_WatchedController = controller;
    // The nodes are locals of the test and outlive the controller, so their connection state can
    // still be asked after it is deleted.
    UserListNode first(MakeUser());
    UserListNode second(MakeUser());
    controller->GetUserList().AddUser(first);
    controller->GetUserList().AddUser(second);
    // The fixture must forget the controller before the test deletes it, or TearDown would delete
    // it a second time.
    m_Controllers.clear();
    DeleteObject(controller);
    ASSERT_EQ(g_ControllerMessages.size(), 2u);
    EXPECT_EQ(g_ControllerMessages[0].first, second.GetOwner()) << "last user first";
    EXPECT_EQ(g_ControllerMessages[1].first, first.GetOwner());
    EXPECT_FALSE(g_ControllerMessages[0].second) << "the constant is released before the users hear";
    EXPECT_FALSE(g_ControllerMessages[1].second);
    // The base cleanup clears the user list after sending, which disconnects the nodes without
    // destroying them.
    EXPECT_FALSE(first.IsConnected());
    EXPECT_FALSE(second.IsConnected());
}

TEST_F(AnimatorControllerUserTest, ReadingAControllerInPlaceReleasesItsOldBlobAndTellsItsUsers)
{
    AnimatorController* source = MakeFullController();
    // The controller read into has no entry 12, so finding "Run" there later proves that the new
    // name table arrived.
    source->m_TOS[12] = "Run";
    const std::vector<UInt8> bytes = Write(*source);
    AnimatorController* controller = MakeFullController();
    // Builds the set first; without one, the check that the read drops it would pass for no
    // reason.
    controller->AwakeFromLoad(0);
    ASSERT_NE(controller->GetAnimationSet(), nullptr);
    g_WatchedController = controller;
    UserListNode user(MakeUser());
    controller->GetUserList().AddUser(user);
    EXPECT_EQ(Read(ReadKind::Native, *controller, bytes), "");
    // Read also generates a type tree from this controller beforehand. That pass is not a read, so
    // it releases nothing and sends nothing, and one message remains.
    ASSERT_EQ(g_ControllerMessages.size(), 1u);
    EXPECT_FALSE(g_ControllerMessages[0].second) << "told once the old constant is gone";
    EXPECT_TRUE(user.IsConnected()) << "the users stay, to rebind";
    EXPECT_EQ(controller->GetAnimationSet(), nullptr) << "the set built on the old blob is gone";
    ASSERT_NE(controller->GetAsset(), nullptr);
    EXPECT_EQ(controller->GetAsset()->m_LayerArray.size(), 2u);
    EXPECT_EQ(controller->StringFromID(12), "Run");
    // The read left the set null, which lets this second call build one for the new constant.
    controller->AwakeFromLoad(0);
    EXPECT_NE(controller->GetAnimationSet(), nullptr);
}

// The controller links both ways to the clips of its list that resolve, once each time the links are made: a clip
// going takes its links along, and the controller going leaves no link in the clips.
TEST_F(AnimatorControllerTest, AControllerLinksBothWaysToTheClipsItsListResolves)
{
    auto makeClip = [] {
        return static_cast<AnimationClip*>(
            CreateObjectFromClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
    };
    // The fixture does not track clips, so the test deletes both itself.
    AnimationClip* walk = makeClip();
    AnimationClip* run = makeClip();
    AnimatorController* controller = MakeFullController();
    ASSERT_EQ(controller->m_AnimationClips.size(), 4u);
    // Keeps the list at four entries, the count the constant was validated against. The repeated
    // clip and the null entry cover the two special cases of link making.
    controller->m_AnimationClips = {PPtr<AnimationClip>(walk), PPtr<AnimationClip>(walk), PPtr<AnimationClip>(run),
                                    PPtr<AnimationClip>()};
    controller->AwakeFromLoad(0);
    EXPECT_EQ(controller->GetClipLinks().GetSize(), 3u) << "one link per resolving entry; the null one is skipped";
    EXPECT_EQ(walk->GetUserList().GetSize(), 2u);
    ASSERT_EQ(run->GetUserList().GetSize(), 1u);
    EXPECT_EQ(run->GetUserList().GetPeerOwner(0), controller);
    // Called a second time with an unchanged list: the counts must stay at 3 and 2 and not grow to
    // 6 and 4.
    controller->UpdateClipLinks();
    EXPECT_EQ(controller->GetClipLinks().GetSize(), 3u) << "the old links go first";
    EXPECT_EQ(walk->GetUserList().GetSize(), 2u);

    DeleteObject(run);
    // Of the three links, the one to run is gone; the two left both lead to walk, which is still
    // alive.
    EXPECT_EQ(controller->GetClipLinks().GetSize(), 2u);
    m_Controllers.clear();
    DeleteObject(controller);
    EXPECT_EQ(walk->GetUserList().GetSize(), 0u);
    DeleteObject(walk);
}

// Serialized files of controllers (a valid one and a damaged copy) in both byte orders, with and without type
// trees, read back through the file reader: the damaged one loads empty with its error, the other as written.
// With VEXIL_ANIMATOR_FUZZ_SEEDS naming a folder the files are also written there: seeds of the serialized-file
// fuzz target (Fuzz/Seeds/, which Tools/RunFuzzer.sh copies into its corpus).
TEST_F(AnimatorControllerTest, SerializedFilesOfControllersReadBackInBothByteOrders)
{
    // Null when the variable is not set, and handed to WriteAndOpen as it is for every form.
    const char* seeds = std::getenv("VEXIL_ANIMATOR_FUZZ_SEEDS");
    for (const SerializedFileTest::SerializedFileForm& form : SerializedFileTest::SerializedFileForms("controller")) {
        SCOPED_TRACE(form.name);
        SerializedFileBuilder builder(form.options);
        AnimatorController* valid = MakeFullController("Valid");
        AnimatorController* damaged = MakeFullController("Damaged");
        // Damages the second layer, so the error must report index 1 and not simply the first
        // element.
        const_cast<kinetra::ControllerConstant*>(damaged->GetAsset())->m_LayerArray[1]->m_StateMachineIndex = 2;
        // The numbers 1 and 2 identify the objects within the file; the loads below ask for them
        // by the same numbers.
        builder.AddObject(*valid, 1);
        builder.AddObject(*damaged, 2);
        std::vector<UInt8> bytes;
        SerializedObjectFile* file = SerializedFileTest::WriteAndOpen(builder, seeds, form.name, bytes);
        ASSERT_NE(file, nullptr);
        AnimatorController* read = MakeController("");
        EXPECT_EQ(SerializedFileTest::LoadLogged(*file, 1, *read), "");
        // Both controllers are written again in the same native form, because the file's own bytes
        // may have the other byte order and cannot be compared directly.
        EXPECT_EQ(Write(*read), Write(*valid));
        AnimatorController* readDamaged = MakeController("");
        const std::string log = SerializedFileTest::LoadLogged(*file, 2, *readDamaged);
        EXPECT_NE(log.find("'Damaged'"), std::string::npos) << log;
        EXPECT_NE(log.find("m_LayerArray[1].m_StateMachineIndex"), std::string::npos) << log;
        EXPECT_TRUE(readDamaged->GetAsset()->m_LayerArray.empty());
        // Released inside the loop, before the bytes it was opened with leave scope at the end of
        // the pass.
        file->Release();
    }
}
