// The blob fuzz target's seeds are this file's fixtures in both byte orders: a valid controller constant, one
// damaged copy per validated index, a skeleton with a self-parent, an avatar constant (and one with a
// self-parent), a humanoid avatar and a clip muscle constant. The committed
// seeds must equal what the fixtures write today (the stored forms have not moved), but for computed floats a
// compiler may round one way or the other (the humanoid's root rotation: 1 from clang, the float below 1 from g++
// at -O2); with VEXIL_KINETRA_WRITE_SEEDS set the test rewrites them instead.
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Kinetra/TestSupport/KinetraHumanoid.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestControllers.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace kinetra;

namespace {

struct KinetraSeed {
    std::string name;
    std::vector<UInt8> bytes;
};

// A 4-byte word of a seed read as a float in either byte order (the seeds come in both).
float WordAsFloat(const UInt8* word, bool swapped)
{
    UInt8 ordered[4] = {word[0], word[1], word[2], word[3]};
    if (swapped)
        std::swap(ordered[0], ordered[3]), std::swap(ordered[1], ordered[2]);
    float value;
    std::memcpy(&value, ordered, sizeof value);
    return value;
}

// Whether two normal floats are at most a few units in the last place apart (same sign). Small integers read as
// subnormal floats, so a count or an index that moved by one is still a difference.
bool FloatsWithinUlps(float a, float b)
{
    if (!std::isnormal(a) || !std::isnormal(b) || std::signbit(a) != std::signbit(b))
        return false;
    SInt32 ia, ib;
    std::memcpy(&ia, &a, sizeof ia);
    std::memcpy(&ib, &b, sizeof ib);
    return std::abs(SInt64(ia) - SInt64(ib)) <= 4;
}

// The committed bytes equal today's, but for aligned words that are the same float give or take a rounding.
::testing::AssertionResult SeedsAgree(const std::vector<UInt8>& committed, const std::vector<UInt8>& today)
{
    if (committed.size() != today.size())
        return ::testing::AssertionFailure() << "size " << committed.size() << ", today " << today.size();
    for (size_t at = 0; at < committed.size(); at += 4) {
        const size_t end = std::min(at + 4, committed.size());
        if (std::equal(committed.begin() + std::ptrdiff_t(at), committed.begin() + std::ptrdiff_t(end),
                       today.begin() + std::ptrdiff_t(at)))
            continue;
        const bool asFloat =
            end - at == 4 && (FloatsWithinUlps(WordAsFloat(&committed[at], false), WordAsFloat(&today[at], false)) ||
                              FloatsWithinUlps(WordAsFloat(&committed[at], true), WordAsFloat(&today[at], true)));
        if (!asFloat)
            return ::testing::AssertionFailure() << "bytes differ at offset " << at;
    }
    return ::testing::AssertionSuccess();
}

template <class T>
void AddKinetraSeeds(std::vector<KinetraSeed>& seeds, const std::string& name, T& record, memory::Allocator& allocator)
{
    TypeTree tree;
    seeds.push_back({name + ".bin", KinetraTest::BytesForKind(KinetraTest::ReadKind::Native, record, allocator, tree)});
    seeds.push_back(
        {name + "-big.bin", KinetraTest::BytesForKind(KinetraTest::ReadKind::Swapped, record, allocator, tree)});
}

}  // namespace

TEST(KinetraFuzzSeedTest, TheCommittedSeedsAreTheFixturesAsWrittenToday)
{
    memory::ChainedAllocator chain(4096);
    std::vector<KinetraSeed> seeds;
    AddKinetraSeeds(seeds, "controller", *KinetraTest::MakeTestController(chain), chain);
    const std::pair<const char*, std::function<void(ControllerConstant&)>> damages[] = {
        {"controller-bad-layer", [](ControllerConstant& c) { c.m_LayerArray[1]->m_StateMachineIndex = 1; }},
        {"controller-bad-default", [](ControllerConstant& c) { c.m_StateMachineArray[0]->m_DefaultState = 2; }},
        {"controller-bad-destination",
         [](ControllerConstant& c) {
             c.m_StateMachineArray[0]->m_AnyStateTransitionConstantArray[0]->m_DestinationState =
                 kSelectorStateBase + 1;
         }},
        {"controller-bad-child",
         [](ControllerConstant& c) {
             c.m_StateMachineArray[0]
                 ->m_StateConstantArray[1]
                 ->m_BlendTreeConstantArray[0]
                 ->m_NodeArray[0]
                 ->m_ChildIndices[0] = 0;
         }},
        {"controller-bad-value", [](ControllerConstant& c) { c.m_Values->m_ValueArray[0].m_Index = UInt32(-2); }},
    };
    for (const auto& damage : damages) {
        ControllerConstant* constant = KinetraTest::MakeTestController(chain);
        damage.second(*constant);
        AddKinetraSeeds(seeds, damage.first, *constant, chain);
    }
    Skeleton* skeleton = CreateSkeleton(3, 1, chain);
    skeleton->m_Node[1].m_ParentId = 0;
    skeleton->m_Node[2].m_ParentId = 2;
    AddKinetraSeeds(seeds, "skeleton-self-parent", *skeleton, chain);
    for (bool selfParent : {false, true}) {
        AvatarConstant* avatar = chain.Construct<AvatarConstant>();
        avatar->m_AvatarSkeleton = CreateSkeleton(4, 1, chain);
        for (UInt32 i = 0; i < 4; ++i) {
            avatar->m_AvatarSkeleton->m_Node[i].m_ParentId = SInt32(i) - 1;
            avatar->m_AvatarSkeleton->m_ID[i] = 100 + i;
        }
        avatar->m_AvatarSkeleton->m_Node[3].m_ParentId = selfParent ? 3 : 2;
        avatar->m_AvatarSkeletonPose = CreateSkeletonPose(*avatar->m_AvatarSkeleton, chain);
        avatar->m_Human = chain.Construct<Human>();
        avatar->m_Human->m_Skeleton = CreateSkeleton(2, 0, chain);
        avatar->m_Human->m_Skeleton->m_Node[1].m_ParentId = 0;
        avatar->m_Human->m_Skeleton->m_ID[0] = 100;
        avatar->m_Human->m_Skeleton->m_ID[1] = 102;
        avatar->m_HumanSkeletonIndexArray.Resize(1, chain);  // short: the consistency repair rebuilds it
        avatar->m_RootMotionBoneIndex = 1;
        AddKinetraSeeds(seeds, selfParent ? "avatar-self-parent" : "avatar", *avatar, chain);
    }
    // A humanoid whose avatar skeleton is its human skeleton: the fuzz target's humanoid road.
    KinetraTest::Humanoid humanoid;
    AvatarConstant* human = humanoid.blobs.Construct<AvatarConstant>();
    human->m_Human = humanoid.human;
    human->m_AvatarSkeleton = humanoid.skeleton;
    human->m_AvatarSkeletonPose = humanoid.human->m_SkeletonPose.Get();
    human->m_DefaultPose = humanoid.human->m_SkeletonPose.Get();
    human->m_HumanSkeletonIndexArray.Resize(humanoid.skeleton->m_NodeCount, humanoid.blobs);
    human->m_HumanSkeletonReverseIndexArray.Resize(humanoid.skeleton->m_NodeCount, humanoid.blobs);
    for (UInt32 i = 0; i < humanoid.skeleton->m_NodeCount; ++i)
        human->m_HumanSkeletonIndexArray[i] = human->m_HumanSkeletonReverseIndexArray[i] = SInt32(i);
    std::string field;
    EXPECT_EQ(ValidateAvatarConstant(*human, &field), kAvatarValid) << field;
    AddKinetraSeeds(seeds, "avatar-humanoid", *human, humanoid.blobs);
    ClipMuscleConstant* muscle = chain.Construct<ClipMuscleConstant>();
    muscle->m_Clip = chain.Construct<Clip>();
    muscle->m_Clip->m_Binding = CreateValueArrayConstant(kFloatType, 2, chain);
    muscle->m_Clip->m_DenseClip.m_SampleArray.Resize(4, chain);
    AddKinetraSeeds(seeds, "muscle-clip", *muscle, chain);

    const std::string folder = VEXIL_KINETRA_FUZZ_SEEDS;
    const bool rewrite = std::getenv("VEXIL_KINETRA_WRITE_SEEDS") != nullptr;
    for (const KinetraSeed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        const std::string path = folder + "/" + seed.name;
        if (rewrite) {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good());
        const std::vector<UInt8> committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(SeedsAgree(committed, seed.bytes));
    }
}
