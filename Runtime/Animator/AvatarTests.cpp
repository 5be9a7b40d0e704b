/*
 * Tests an avatar from construction through serialization to building from transforms. The fixture
 * makes avatars by hand with IDs and translations that follow from the node index, so that the
 * expected maps can be worked out by arithmetic. Most serialization tests write such an avatar,
 * sometimes after damaging it or changing its version, read the bytes into a fresh one and compare
 * the constant and the log. The builder tests use real game objects and take them apart again at
 * their end.
 */
#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"

#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/AvatarBuilder.h"
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Animator/TestSupport/AnimatorTestModule.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestSupport.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "TestSupport/EngineTestScope.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace SerializationTest;
using namespace kinetra;

namespace {

// A chain of `count` nodes with IDs 100 + i and a pose whose translations count the nodes.
Skeleton* MakeAvatarChain(UInt32 count, UInt32 firstID, UInt32 step, memory::Allocator& allocator)
{
    // Each node is the child of the one before it, and the first has parent -1. IDs rise by step:
    // firstID 100 and step 2 give 100, 102, 104.
    Skeleton* skeleton = CreateSkeleton(count, 0, allocator);
    for (UInt32 i = 0; i < count; ++i) {
        skeleton->m_Node[i].m_ParentId = SInt32(i) - 1;
        skeleton->m_ID[i] = firstID + step * i;
    }
    return skeleton;
}

// Starts the engine for each test and owns the avatars made through MakeAvatar. Game objects are
// not tracked here, so a test that makes them must delete them itself.
class AvatarTest : public ::testing::Test {
protected:
    void SetUp() override { m_Engine.Start({Module::Objects, Module::Animation, Module::Animator}); }
    void TearDown() override
    {
        // The avatars must go while the engine that created them still runs.
        for (Avatar* avatar : m_Avatars)
            DeleteObject(avatar);
        m_Engine.Stop();
    }
    Avatar* MakeAvatar(const char* name = "Hero")
    {
        auto* avatar = static_cast<Avatar*>(
            CreateObjectFromClassID(Avatar::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
        avatar->SetName(name);
        // Recorded at once, so that the avatar is deleted even when a failed ASSERT leaves the
        // test early.
        m_Avatars.push_back(avatar);
        return avatar;
    }
    // An avatar of `nodes` nodes (IDs 100, 101, ...) built by a first write; with humanNodes > 0 a human
    // skeleton of the avatar's even nodes (IDs 100, 102, ...) mapped both ways.
    Avatar* MakeBuiltAvatar(UInt32 nodes, UInt32 humanNodes, const char* name = "Hero")
    {
        Avatar* avatar = MakeAvatar(name);
        // A new avatar has no constant, and the line below dereferences it. Writing creates it.
        Write(*avatar);  // the default constant
        AvatarConstant& constant = Constant(*avatar);
        memory::Allocator& allocator = avatar->GetBlobAllocator();
        constant.m_AvatarSkeleton = MakeAvatarChain(nodes, 100, 1, allocator);
        constant.m_AvatarSkeletonPose = CreateSkeletonPose(*constant.m_AvatarSkeleton, allocator);
        // The translation tells the nodes apart, so a test can see that a pose was copied node by
        // node.
        for (UInt32 i = 0; i < nodes; ++i)
            constant.m_AvatarSkeletonPose->m_X[i].t.x = float(i);
        constant.m_DefaultPose = CreateSkeletonPose(*constant.m_AvatarSkeleton, allocator);
        if (humanNodes != 0) {
            Human& human = *constant.m_Human;
            // Step 2 gives the human nodes the IDs of the avatar's even nodes: human node 2 has ID
            // 104, which is avatar node 4.
            human.m_Skeleton = MakeAvatarChain(humanNodes, 100, 2, allocator);
            human.m_SkeletonPose = CreateSkeletonPose(*human.m_Skeleton, allocator);
            // One mapped bone is set here; a Human with none is not human.
            human.m_HumanBoneIndex[0] = 0;
            // The map functions write through a bare pointer, so the array must have its full size
            // first: one entry per human node here, and one per avatar node for the reverse map.
            constant.m_HumanSkeletonIndexArray.Resize(humanNodes, allocator);
            SkeletonBuildNodeMap(constant.m_HumanSkeletonIndexArray.data(), *human.m_Skeleton,
                                 *constant.m_AvatarSkeleton);
            constant.m_HumanSkeletonReverseIndexArray.Resize(nodes, allocator);
            // With 6 avatar and 3 human nodes the map is {0, 2, 4} and its inverse {0, -1, 1, -1,
            // 2, -1}.
            InvertNodeMap(constant.m_HumanSkeletonReverseIndexArray.data(), constant.m_HumanSkeletonIndexArray.data(),
                          *human.m_Skeleton, *constant.m_AvatarSkeleton);
        }
        return avatar;
    }
    // GetAsset gives a const constant, and the tests need to change it in place. The avatar must
    // already have one, from a write, a read or a build.
    static AvatarConstant& Constant(Avatar& avatar) { return *const_cast<AvatarConstant*>(avatar.GetAsset()); }
    std::vector<UInt8> Write(Avatar& avatar) { return WriteToBytes(avatar, "Avatar"); }
    // Reads the bytes as if they came from the given version. The type tree is generated from
    // layout, the avatar that was written, and only the version of its m_Avatar node is changed.
    // Returns what was logged meanwhile.
    std::string ReadVersion(Avatar& avatar, const std::vector<UInt8>& bytes, Avatar& layout, SInt32 version)
    {
        TypeTree tree;
        GenerateTypeTree(layout, "Avatar", tree);
        tree.GetNode(tree.Root().FindByPath("m_Avatar")).m_Version = version;
        LogCapture log;
        ReadChecked(avatar, "Avatar", bytes, tree);
        return log.Stop();
    }

    EngineTestScope m_Engine;
    std::vector<Avatar*> m_Avatars;
};

}  // namespace

TEST_F(AvatarTest, AnAvatarNeverReadWritesSizeZeroAndADefaultConstant)
{
    Avatar* avatar = MakeAvatar();
    EXPECT_EQ(avatar->GetAsset(), nullptr);
    const std::vector<UInt8> bytes = Write(*avatar);
    ASSERT_NE(avatar->GetAsset(), nullptr) << "the write leaves its default constant";
    EXPECT_EQ(avatar->GetAvatarSize(), 0u);
    // The name comes first: 4 bytes of length and the 4 letters of "Hero", which puts the size at
    // offset 8.
    EXPECT_EQ(ValueAt<UInt32>(bytes, 4 + 4), 0u) << "m_AvatarSize after the name";
    const AvatarConstant& constant = *avatar->GetAsset();
    ASSERT_NE(constant.m_AvatarSkeleton.Get(), nullptr);
    EXPECT_EQ(constant.m_AvatarSkeleton->m_NodeCount, 0u);
    ASSERT_NE(constant.m_Human.Get(), nullptr) << "a default Human";
    EXPECT_EQ(constant.m_Human->m_HumanBoneIndex[23], -1);
    EXPECT_FALSE(avatar->IsHuman()) << "an empty Human is not human";
    // Must cope with a skeleton of no nodes and leave the maps empty.
    avatar->CheckConsistency();
    EXPECT_TRUE(constant.m_HumanSkeletonIndexArray.empty()) << "nothing to make consistent";
    EXPECT_EQ(constant.m_RootMotionBoneIndex, -1);
}

TEST_F(AvatarTest, AnAvatarRoundTripsInEveryReadKind)
{
    Avatar* written = MakeBuiltAvatar(6, 3);
    written->m_TOS[100] = "Root";
    const std::vector<UInt8> bytes = Write(*written);
    TypeTree tree;
    GenerateTypeTree(*written, "Avatar", tree);
    for (ReadKind kind : kReadKinds) {
        SCOPED_TRACE(ReadKindName(kind));
        std::vector<UInt8> stored = bytes;
        // The bytes were written in native order, so the swapped kinds need them turned field by
        // field, as the type tree lays them out.
        if (IsSwappedKind(kind))
            SwapBytesByTypeTree(tree, stored);
        Avatar* read = MakeAvatar("");
        EXPECT_EQ(ReadWithKind(kind, *read, "Avatar", stored, tree), "");
        // Compared with the unswapped bytes: whatever way the avatar was read, it writes the same
        // native form.
        EXPECT_EQ(Write(*read), bytes);
        EXPECT_TRUE(read->IsHuman());
        // Avatar node 4 has ID 104, the ID of human node 2.
        EXPECT_EQ(read->GetAsset()->m_HumanSkeletonReverseIndexArray[4], 2);
        EXPECT_EQ(read->m_TOS[100], "Root");
    }
}

TEST_F(AvatarTest, VersionOneBuildsRootMotionFromTheAvatarSkeleton)
{
    // With a bone set, the read has to build the root-motion skeleton; with -1 it must leave it
    // empty.
    for (SInt32 bone : {5, -1}) {
        SCOPED_TRACE(bone);
        Avatar* written = MakeBuiltAvatar(30, 0);
        Constant(*written).m_RootMotionBoneIndex = bone;
        const std::vector<UInt8> bytes = Write(*written);
        Avatar* read = MakeAvatar("");
        EXPECT_EQ(ReadVersion(*read, bytes, *written, 1), "");
        const AvatarConstant& constant = *read->GetAsset();
        const Skeleton& rootMotion = *constant.m_RootMotionSkeleton;
        if (bone == -1) {
            EXPECT_EQ(rootMotion.m_NodeCount, 0u) << "as read";
            EXPECT_TRUE(constant.m_RootMotionSkeletonIndexArray.empty());
            continue;
        }
        // The whole skeleton is taken over, all 30 nodes, and not just the chain down to bone 5.
        // The index array is therefore the identity.
        ASSERT_EQ(rootMotion.m_NodeCount, 30u);
        for (UInt32 i = 0; i < 30; ++i) {
            EXPECT_EQ(rootMotion.m_ID[i], constant.m_AvatarSkeleton->m_ID[i]);
            EXPECT_EQ(rootMotion.m_Node[i].m_ParentId, constant.m_AvatarSkeleton->m_Node[i].m_ParentId);
            EXPECT_EQ(constant.m_RootMotionSkeletonPose->m_X[i].t.x, float(i));
            EXPECT_EQ(constant.m_RootMotionSkeletonIndexArray[i], SInt32(i));
        }
    }
}

TEST_F(AvatarTest, VersionTwoRebuildsTheReverseHumanMapAndVersionThreeKeepsIt)
{
    Avatar* written = MakeBuiltAvatar(8, 3);
    AvatarConstant& source = Constant(*written);
    source.m_HumanSkeletonReverseIndexArray.Resize(0, written->GetBlobAllocator());  // as an old file has it
    const std::vector<UInt8> bytes = Write(*written);
    for (SInt32 version : {2, 3}) {
        SCOPED_TRACE(version);
        Avatar* read = MakeAvatar("");
        EXPECT_EQ(ReadVersion(*read, bytes, *written, version), "");
        const BlobArray<SInt32>& reverse = read->GetAsset()->m_HumanSkeletonReverseIndexArray;
        // From version 3 on the array is taken as stored, even when it is empty.
        if (version == 3) {
            EXPECT_TRUE(reverse.empty());
            continue;
        }
        ASSERT_EQ(reverse.size(), 8u);
        // Three human nodes sit on avatar nodes 0, 2 and 4; the other five have no human node.
        const SInt32 expected[8] = {0, -1, 1, -1, 2, -1, -1, -1};
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(reverse[i], expected[i]) << i;
    }
}

TEST_F(AvatarTest, CheckConsistencyRebuildsAShortHumanMapByIDsAndLeavesAFullOne)
{
    Avatar* avatar = MakeBuiltAvatar(40, 20);
    AvatarConstant& constant = Constant(*avatar);
    // Only the count is lowered, so the array is two entries short of the 20 human nodes.
    constant.m_HumanSkeletonIndexArray.m_Count = 18;
    avatar->CheckConsistency();
    ASSERT_EQ(constant.m_HumanSkeletonIndexArray.size(), 20u);
    // Human node 19 has ID 100 + 2 * 19 = 138, and the avatar node with that ID is 38.
    EXPECT_EQ(constant.m_HumanSkeletonIndexArray[19], 38);

    constant.m_HumanSkeletonIndexArray[3] = 0;  // wrong, but one entry per node
    // The length matches now, so the map is left alone and the wrong entry stays. Only the number
    // of entries triggers a rebuild.
    avatar->CheckConsistency();
    EXPECT_EQ(constant.m_HumanSkeletonIndexArray[3], 0);
}

TEST_F(AvatarTest, BadSkeletonsLoadEmptyAndBadHumanMapsNonHumanWithAnErrorEach)
{
    // damage breaks one value before the avatar is written, and field is the text the error must
    // contain. empty tells whether the whole avatar is dropped or only its human part.
    struct Case {
        const char* name;
        std::function<void(AvatarConstant&)> damage;
        const char* field;
        bool empty;
    };
    // The avatars have 6 avatar nodes and 3 human nodes, so 6 and 3 are the first indices past
    // their skeletons. -1 is a valid "none" in the reverse map, which makes -2 the first bad value
    // below it. Parents must come before their children, so a node's own index and a later one are
    // both refused.
    const Case cases[] = {
        {"self parent", [](AvatarConstant& c) { c.m_AvatarSkeleton->m_Node[3].m_ParentId = 3; },
         "m_AvatarSkeleton.m_Node[3].m_ParentId", true},
        {"forward parent", [](AvatarConstant& c) { c.m_AvatarSkeleton->m_Node[2].m_ParentId = 5; },
         "m_AvatarSkeleton.m_Node[2].m_ParentId", true},
        {"human self parent", [](AvatarConstant& c) { c.m_Human->m_Skeleton->m_Node[1].m_ParentId = 1; },
         "m_Human.m_Skeleton.m_Node[1].m_ParentId", true},
        {"root-motion bone past the skeleton", [](AvatarConstant& c) { c.m_RootMotionBoneIndex = 6; },
         "m_RootMotionBoneIndex", true},
        {"human map past the skeleton", [](AvatarConstant& c) { c.m_HumanSkeletonIndexArray[1] = 6; },
         "m_HumanSkeletonIndexArray", false},
        {"reverse map past the human skeleton", [](AvatarConstant& c) { c.m_HumanSkeletonReverseIndexArray[0] = -2; },
         "m_HumanSkeletonReverseIndexArray", false},
        {"human bone index", [](AvatarConstant& c) { c.m_Human->m_HumanBoneIndex[4] = 3; }, "m_Human.m_HumanBoneIndex",
         false},
    };
    for (const Case& c : cases) {
        // Both read paths must refuse the same data.
        for (ReadKind kind : {ReadKind::Native, ReadKind::Checked}) {
            SCOPED_TRACE(std::string(c.name) + " " + ReadKindName(kind));
            Avatar* written = MakeBuiltAvatar(6, 3, "Broken");
            c.damage(Constant(*written));
            const std::vector<UInt8> bytes = Write(*written);
            TypeTree tree;
            GenerateTypeTree(*written, "Avatar", tree);
            Avatar* read = MakeAvatar("");
            const std::string log = ReadWithKind(kind, *read, "Avatar", bytes, tree);
            // The avatar's name appears once per error, so this also checks that one fault is not
            // reported twice. The name comes from the bytes, as the avatar read into had an empty
            // one.
            EXPECT_EQ(LogCapture::CountOccurrences(log, "'Broken'"), 1) << log;
            EXPECT_NE(log.find(c.field), std::string::npos) << log;
            ASSERT_NE(read->GetAsset(), nullptr);
            EXPECT_FALSE(read->IsHuman());
            if (c.empty) {
                EXPECT_EQ(read->GetAsset()->m_AvatarSkeleton.Get(), nullptr) << "an empty avatar";
            } else {
                ASSERT_NE(read->GetAsset()->m_AvatarSkeleton.Get(), nullptr) << "the rest of the avatar stays";
                EXPECT_EQ(read->GetAsset()->m_AvatarSkeleton->m_NodeCount, 6u);
                // The human maps are cleared while the skeleton and its nodes stay usable.
                EXPECT_TRUE(read->GetAsset()->m_HumanSkeletonIndexArray.empty());
            }
            // Has to run on what a refused read leaves behind, a null skeleton included.
            read->CheckConsistency();
        }
    }
}

TEST_F(AvatarTest, AGenericAvatarTakesItsSkeletonFromATransformTree)
{
    // Root { Hips { Spine }, Prop }
    std::vector<Vexil::GameObject*> made;
    const auto make = [&](const char* name, Vexil::GameObject* parent) -> Vexil::GameObject& {
        Vexil::GameObject& gameObject = SceneTest::MakeGameObjectWithTransform(name);
        // Parents are linked in the order of the calls, which fixes the order of the children and
        // with it the pre-order the test expects.
        if (parent != nullptr)
            gameObject.FindTransform()->SetParent(parent->FindTransform());
        made.push_back(&gameObject);
        return gameObject;
    };
    Vexil::GameObject& root = make("Root", nullptr);
    Vexil::GameObject& hips = make("Hips", &root);
    make("Spine", &hips);
    make("Prop", &root);
    // The one value set away from its default, so that it can be recognised in both poses.
    hips.FindTransform()->SetLocalPosition(Vector3f(0, 1, 0));

    Avatar* avatar = MakeAvatar("Generic");
    LogCapture log;
    ASSERT_TRUE(BuildGenericAvatar(*avatar, *root.FindTransform()));
    EXPECT_EQ(log.Stop(), "");
    const AvatarConstant& constant = *avatar->GetAsset();
    const Skeleton& skeleton = *constant.m_AvatarSkeleton;
    ASSERT_EQ(skeleton.m_NodeCount, 4u);
    // Pre-order puts Spine before Prop: Root 0, Hips 1, Spine 2, Prop 3. Prop's parent is
    // therefore 0 and not the node before it.
    const SInt32 parents[4] = {-1, 0, 1, 0};
    const char* const paths[4] = {"", "Hips", "Hips/Spine", "Prop"};
    for (UInt32 i = 0; i < 4; ++i) {
        EXPECT_EQ(skeleton.m_Node[i].m_ParentId, parents[i]) << i;
        EXPECT_EQ(skeleton.m_ID[i], Crc32End(Crc32Update(Crc32Begin(), paths[i], std::strlen(paths[i])))) << i;
    }
    // The name ID covers "Spine" alone, while the path ID of the same node covers "Hips/Spine".
    EXPECT_EQ(constant.m_SkeletonNameIDArray[2], Crc32End(Crc32Update(Crc32Begin(), "Spine", 5)));
    EXPECT_EQ(constant.m_AvatarSkeletonPose->m_X[1].t.y, 1.0f);
    EXPECT_EQ(constant.m_DefaultPose->m_X[1].t.y, 1.0f);
    EXPECT_FALSE(avatar->IsHuman());
    EXPECT_EQ(constant.m_RootMotionBoneIndex, -1);

    // It writes and reads back as itself.
    const std::vector<UInt8> bytes = Write(*avatar);
    Avatar* read = MakeAvatar("");
    // The type tree passed for this native read is an empty one.
    EXPECT_EQ(ReadWithKind(ReadKind::Native, *read, "Avatar", bytes, TypeTree()), "");
    EXPECT_EQ(Write(*read), bytes);
    // Objects were made parents first, so going backwards unlinks children before their parents.
    // Everything is unlinked before the first object is deleted.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        ObjectTest::UnlinkTransform(**it);
    for (Vexil::GameObject* gameObject : made)
        ObjectTest::DeleteGameObjectWithComponents(*gameObject);
}

// Serialized files of avatars (a human one, one whose skeleton has a self-parent and one whose human map points
// past the skeleton) in both byte orders, with and without type trees, read back through the file reader; with
// VEXIL_ANIMATOR_FUZZ_SEEDS naming a folder they are also written there as seeds of the serialized-file fuzz
// target.
TEST_F(AvatarTest, AHumanoidAvatarRefusesBonesItCannotMapAndKeepsItsConstant)
{
    // Root { Hips { Spine } }: too few bones for a human, and names or paths that map to nothing.
    Vexil::GameObject& root = SceneTest::MakeGameObjectWithTransform("Root");
    Vexil::GameObject& hips = SceneTest::MakeGameObjectWithTransform("Hips");
    Vexil::GameObject& spine = SceneTest::MakeGameObjectWithTransform("Spine");
    hips.FindTransform()->SetParent(root.FindTransform());
    spine.FindTransform()->SetParent(hips.FindTransform());
    Avatar* avatar = MakeAvatar("Humanoid");
    // Gives the avatar a constant to begin with, so that the pointer comparisons below can show
    // whether a failed build replaced it.
    ASSERT_TRUE(BuildGenericAvatar(*avatar, *root.FindTransform()));
    const AvatarConstant* before = avatar->GetAsset();
    struct Case {
        std::vector<HumanBoneMapping> bones;
        const char* error;
    };
    // One case has an unknown name; the other two have a known name with a path that leads
    // nowhere. The thumb case also shows that finger names are recognised, since its error is
    // about the path and not the name.
    const Case kCases[] = {
        {{{"Tail", "Hips"}}, "'Tail' is no human bone"},
        {{{"Hips", "Hips/Nothing"}}, "'Hips': no transform 'Hips/Nothing' below the avatar root"},
        {{{"LeftThumbProximal", "Nothing"}}, "'LeftThumbProximal': no transform 'Nothing' below the avatar root"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.error);
        std::string error;
        EXPECT_FALSE(BuildHumanoidAvatar(*avatar, *root.FindTransform(), c.bones, error));
        EXPECT_EQ(error, c.error);
        // The same pointer means that the constant was neither replaced nor removed.
        EXPECT_EQ(avatar->GetAsset(), before);
    }
    // Every name and path maps, but a human needs more than hips and a spine.
    std::string error;
    EXPECT_FALSE(
        BuildHumanoidAvatar(*avatar, *root.FindTransform(), {{"Hips", "Hips"}, {"Spine", "Hips/Spine"}}, error));
    // This refusal comes from the human builder, whose wording is not fixed here; it only has to
    // say something.
    EXPECT_NE(error, "");
    EXPECT_EQ(avatar->GetAsset(), before);
    EXPECT_FALSE(avatar->IsHuman());
    // Child first, as each transform still hangs below the next one in the list.
    for (Vexil::GameObject* gameObject : {&spine, &hips, &root})
        ObjectTest::UnlinkTransform(*gameObject);
    for (Vexil::GameObject* gameObject : {&root, &hips, &spine})
        ObjectTest::DeleteGameObjectWithComponents(*gameObject);
}

TEST_F(AvatarTest, SerializedFilesOfAvatarsReadBackInBothByteOrders)
{
    // Null when the variable is not set.
    const char* seeds = std::getenv("VEXIL_ANIMATOR_FUZZ_SEEDS");
    for (const SerializedFileTest::SerializedFileForm& form : SerializedFileTest::SerializedFileForms("avatar")) {
        SCOPED_TRACE(form.name);
        SerializedFileBuilder builder(form.options);
        Avatar* human = MakeBuiltAvatar(6, 3, "Human");
        Avatar* selfParent = MakeBuiltAvatar(6, 3, "SelfParent");
        // One fault of each kind: a self-parent, which empties the avatar, and a map entry one
        // past the 6 nodes, which only costs it its human part.
        Constant(*selfParent).m_AvatarSkeleton->m_Node[4].m_ParentId = 4;
        Avatar* badMap = MakeBuiltAvatar(6, 3, "BadMap");
        Constant(*badMap).m_HumanSkeletonIndexArray[2] = 6;
        // The numbers are the IDs by which the objects are loaded from the file below.
        builder.AddObject(*human, 1);
        builder.AddObject(*selfParent, 2);
        builder.AddObject(*badMap, 3);
        std::vector<UInt8> bytes;
        SerializedObjectFile* file = SerializedFileTest::WriteAndOpen(builder, seeds, form.name, bytes);
        ASSERT_NE(file, nullptr);
        Avatar* read = MakeAvatar("");
        EXPECT_EQ(SerializedFileTest::LoadLogged(*file, 1, *read), "");
        // Compares serialized bytes, so the check covers the written fields as a whole, whatever
        // byte order the file had.
        EXPECT_EQ(Write(*read), Write(*human));
        EXPECT_TRUE(read->IsHuman());
        Avatar* empty = MakeAvatar("");
        // The faulty avatars are loaded from the same file as the good one, and each error must
        // name its own avatar.
        EXPECT_NE(SerializedFileTest::LoadLogged(*file, 2, *empty).find("'SelfParent'"), std::string::npos);
        EXPECT_EQ(empty->GetAsset()->m_AvatarSkeleton.Get(), nullptr);
        Avatar* notHuman = MakeAvatar("");
        EXPECT_NE(SerializedFileTest::LoadLogged(*file, 3, *notHuman).find("'BadMap'"), std::string::npos);
        EXPECT_FALSE(notHuman->IsHuman());
        file->Release();
    }
}
