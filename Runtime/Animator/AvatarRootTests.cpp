#include "Runtime/Animator/AvatarRoot.h"
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace SceneTest;
using Vexil::GameObject;

namespace {

UInt32 AvatarRootCrc(const char* text) { return Crc32End(Crc32Update(Crc32Begin(), text, std::strlen(text))); }

class AvatarRootTest : public SceneGraphTest {
protected:
    GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        return MakeGameObject(name, parent, true, false);
    }
};

}  // namespace

TEST_F(AvatarRootTest, ByPathTheCandidateStandsForTheRootAndItsOwnNameIsNeverTested)
{
    // Skeleton: root, Hips, Hips/Spine.
    kinetra::memory::ChainedAllocator chain(1024);
    kinetra::Skeleton* skeleton = kinetra::CreateSkeleton(3, 0, chain);
    skeleton->m_Node[1].m_ParentId = 0;
    skeleton->m_Node[2].m_ParentId = 1;
    skeleton->m_ID[1] = AvatarRootCrc("Hips");
    skeleton->m_ID[2] = AvatarRootCrc("Hips/Spine");
    EXPECT_EQ(~AppendPathHash(AppendPathHash(Crc32Begin(), "Hips"), "Spine"), AvatarRootCrc("Hips/Spine"));

    // Top { Hips { Spine }, Rig { Hips { Spine } } }: "Top" and "Rig" both score 2; Top comes first. The inner
    // "Hips" itself scores 0 (its own name is not tested, and it has no Hips child).
    GameObject& top = Make("Top");
    GameObject& hips = Make("Hips", &top);
    Make("Spine", &hips);
    GameObject& rig = Make("Rig", &top);
    GameObject& rigHips = Make("Hips", &rig);
    Make("Spine", &rigHips);
    EXPECT_EQ(FindAvatarRoot(*skeleton, nullptr, 0, TransformOf(top), true), &TransformOf(top));
    EXPECT_EQ(FindAvatarRoot(*skeleton, nullptr, 0, TransformOf(rig), true), &TransformOf(rig));
    EXPECT_EQ(FindAvatarRoot(*skeleton, nullptr, 0, TransformOf(hips), true), nullptr) << "no match: none";

    // A self-parent in the skeleton never recurses.
    skeleton->m_Node[2].m_ParentId = 2;
    EXPECT_EQ(FindAvatarRoot(*skeleton, nullptr, 0, TransformOf(top), true), &TransformOf(top));
}

TEST_F(AvatarRootTest, ByNameTheBestCandidateCountsItsChildrenNamedInTheTable)
{
    kinetra::memory::ChainedAllocator chain(1024);
    kinetra::Skeleton* skeleton = kinetra::CreateSkeleton(2, 0, chain);
    const UInt32 names[] = {AvatarRootCrc("Hips"), AvatarRootCrc("Hips")};
    // Top { A { Hips }, B { Hips, Other } }: A and B both score 2 (Hips matches two entries); A comes first.
    GameObject& top = Make("Top");
    GameObject& a = Make("A", &top);
    Make("Hips", &a);
    GameObject& b = Make("B", &top);
    Make("Hips", &b);
    Make("Other", &b);
    EXPECT_EQ(FindAvatarRoot(*skeleton, names, 2, TransformOf(top), false), &TransformOf(a));
    EXPECT_EQ(FindAvatarRoot(*skeleton, names, 2, TransformOf(b), false), &TransformOf(b));
    const UInt32 none[] = {AvatarRootCrc("Nothing")};
    EXPECT_EQ(FindAvatarRoot(*skeleton, none, 1, TransformOf(top), false), nullptr);
}
