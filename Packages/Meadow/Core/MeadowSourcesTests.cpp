// The point sources: image and mesh states (pixels kept, depth, scale and offset, wrapping, removal), projections
// onto colliders, paint (limits, erasing, glued points), CPU skinning, and the source stage of the pass for each
// source, with the empty and short arrays a damaged source can hold.
#include "Packages/Meadow/Core/MeadowCollisions.h"
#include "Packages/Meadow/Core/MeadowEvents.h"
#include "Packages/Meadow/Core/MeadowManipulators.h"
#include "Packages/Meadow/Core/MeadowSources.h"
#include "Packages/Meadow/Core/TestSupport/MeadowTestSupport.h"

#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <functional>
#include <vector>

using Meadow::MeadowC;
using Meadow::MeadowParticlesC;
using Meadow::PaintObjectC;
using Meadow::ParticleProjectionC;
using Meadow::ParticleStateC;
using Meadow::SkinnedWorldObject;
using Meadow::SOURCEC;
using VexilEngine::Color32;
using VexilEngine::Matrix4x4;
using VexilEngine::Quaternion;
using VexilEngine::Vector3;

namespace MeadowTest {
namespace {

// Adds nothing to MeadowEngineTest. The name only groups these tests, and the second unnamed
// namespace further down can use it because both blocks name the same namespace within one source
// file.
class MeadowSources : public MeadowEngineTest {};

// Points are numbered row by row from the image's first pixel. With a width of 4, pixel 7 lies at
// x = 7 % 4 = 3 and y = 7 / 4 = 1. The test then changes one state step by step, so each block
// starts from what the block before it left.
TEST_F(MeadowSources, AnImageStateKeepsItsOpaquePixelsAsAGrid)
{
    MeadowC* manager = MakeManager();
    auto* state = Transil::New<ParticleStateC>();
    EXPECT_EQ(state->GetPosition(3), Vector3::get_zero()) << "a new state has scale 0 and no points";
    EXPECT_EQ(state->GetColor(3).r, 255) << "white without colours";
    state->ConstructParticles(Image(4, 2, {}), 1.0f, Vector3{}, Transil::String::New("Grid"), nullptr);
    ASSERT_EQ(state->positionLength, 8);
    EXPECT_EQ(state->GetPosition(3), (Vector3{3, 0, 0}));
    EXPECT_EQ(state->GetPosition(4), (Vector3{0, 1, 0}));
    EXPECT_EQ(state->GetPosition(7), (Vector3{3, 1, 0}));
    EXPECT_EQ(state->GetNormal(2), (Vector3{0, 0, 1}));
    // Scale and offset are written straight into the fields after the build, and the next read
    // must already show them. The offset is added before scaling: pixel 5 is (1, 1, 0), plus (1,
    // 0, 0) gives (2, 1, 0), times 2 gives (4, 2, 0). Scaling first would give (3, 2, 0). Index 13
    // reads the same point, since 13 % 8 = 5.
    state->stateScale = 2.0f;
    state->stateOffset = Vector3{1, 0, 0};
    EXPECT_EQ(state->GetPosition(5), (Vector3{4, 2, 0}));
    EXPECT_EQ(state->GetPosition(13), (Vector3{4, 2, 0})) << "wrapped";

    // Transparent pixels are left out unless the manager builds them; a 1-pixel-wide image is a column.
    const Color32 clear{10, 10, 10, 0}, red{255, 0, 0, 255};
    // Building again replaces the earlier points, scale and offset: scale 1 and a zero offset are
    // passed here, and the positions read below no longer show the 2 and the (1, 0, 0) set above.
    state->ConstructParticles(Image(1, 4, {red, clear, red, red}), 1.0f, Vector3{}, nullptr, nullptr);
    ASSERT_EQ(state->positionLength, 3);
    // Leaving out a pixel closes the gap in the numbering but not in space. Pixel 1 is
    // transparent, so point 1 is pixel 2, and it keeps its row, y = 2.
    EXPECT_EQ(state->GetPosition(1), (Vector3{0, 2, 0}));
    EXPECT_EQ(state->GetColor(1).r, 255);
    // The flag takes effect when a state is built, so the same image is constructed a second time
    // to get all 4 pixels. The depth check below relies on this, because the points then match the
    // depth pixels one to one.
    manager->buildZeroAlphaPixels = true;
    state->ConstructParticles(Image(1, 4, {red, clear, red, red}), 1.0f, Vector3{}, nullptr, nullptr);
    EXPECT_EQ(state->positionLength, 4);

    // A depth pixel (255, 254, 254) counts 254.
    state->stateDepthmap = Image(1, 4, {Color32{255, 254, 254, 255}, Color32{0, 0, 0, 255}});
    // Assigning the map changes nothing until this call. Point 0 gets z = 254 / -255, about
    // -0.996, so brighter depth pixels push points towards negative z, and the black pixel leaves
    // point 1 at 0.
    state->SetDepthmap();
    EXPECT_FLOAT_EQ(state->GetPosition(0).z, 254.0f * 1.0f / -255.0f);
    EXPECT_EQ(state->GetPosition(1).z, 0.0f);

    // Without its image the state has no points, and a depth map without points does nothing.
    auto* empty = Transil::New<ParticleStateC>();
    empty->stateName = Transil::String::New("Missing");
    empty->Initialize();
    // The flag says that a build was run, not that it produced anything. Code that needs points
    // has to look at positionLength as well.
    EXPECT_TRUE(empty->initialized);
    EXPECT_EQ(empty->positionLength, 0);
    empty->stateDepthmap = state->stateDepthmap;
    empty->SetDepthmap();
    // A negative index on an empty state is the hardest case for the lookup: with a length of 0,
    // Wrap hands -4 back unchanged, so the null and range checks in WrappedAt have to catch it.
    EXPECT_EQ(empty->GetPosition(-4), Vector3::get_zero());
    // A clone has no points until it is built again.
    ParticleStateC* copy = state->Clone();
    // The clone carries the length 4 but no points, so index 2 is in range by the length and still
    // has nothing behind it. A length above 0 is therefore no proof that the arrays exist, which
    // is why a lookup must test the array itself.
    EXPECT_FALSE(copy->initialized);
    EXPECT_EQ(copy->positionLength, 4);
    EXPECT_EQ(copy->GetPosition(2), Vector3::get_zero());
}

// The states have names but no images. That is enough here, because initialized is set even when a
// build finds no image, and the test follows only the flags, the list and the active index.
TEST_F(MeadowSources, RemovingAStateKeepsTheActiveOneAsDescribed)
{
    MakeManager();
    MeadowParticlesC* system = MakeSystem("States", 4);
    UntilInitialized();
    for (int32_t i = 0; i < 4; ++i) {
        auto* state = Transil::New<ParticleStateC>();
        state->stateName = Transil::String::New(std::to_string(i).c_str());
        system->states->Add(state);
    }
    // The pointers are kept aside because each removal shifts the list. After it, an index no
    // longer names the state it named before.
    std::vector<ParticleStateC*> before;
    for (int32_t i = 0; i < 4; ++i)
        before.push_back(system->states->get_Item(i));
    // The active state is the last one and is itself removed. Indices 0 to 2 remain, so the active
    // index has to drop to 2 to stay inside the list.
    system->activeState = 3;
    system->RemoveState(3);
    EXPECT_EQ(system->activeState, 2);
    // No frame runs between adding the states and this check, so the flag on the state that
    // becomes active was set by RemoveState itself.
    EXPECT_TRUE(before[2]->initialized);
    EXPECT_EQ(system->states->get_Count(), 3);
    system->activeState = 0;
    system->RemoveState(0);
    // Below index 0 there is nothing to fall back to, so the number stays the same while its
    // meaning changes: slot 0 now holds before[1], the former second state.
    EXPECT_EQ(system->activeState, 0);
    EXPECT_TRUE(before[0]->initialized);
    EXPECT_EQ(system->states->get_Item(0), before[1]);
}

// The box is 2 wide, 1 high and 2 deep around (2, -0.5, 3), so its top lies at y = 0 and spans x
// from 1 to 3 and z from 2 to 4. The projector hangs 10 above the middle of that top.
TEST_F(MeadowSources, AProjectionLandsOnTheColliderOrParksWhatMisses)
{
    MakeManager();
    VexilEngine::GameObject* floor = MakeObject("Floor");
    auto* box = floor->AddComponent<VexilEngine::BoxCollider>();
    box->set_size(Vector3{2, 1, 2});
    floor->get_transform()->set_position(Vector3{2, -0.5f, 3});
    VexilEngine::GameObject* projector = MakeObject("Projector");
    projector->get_transform()->set_position(Vector3{2, 10, 3});
    projector->get_transform()->set_rotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));  // looking down
    auto* projection = Transil::New<ParticleProjectionC>();
    projection->projectionTexture = Image(2, 1, {});
    projection->projectionTransform = projector->get_transform();
    // At scale 5 the pixels start at x = 2 and x = 2 + 5 = 7. The first is over the box and the
    // second is past its edge at x = 3, which gives one hit and one miss from a single image.
    projection->projectionScale = 5.0f;  // the second pixel lies 5 to the side: it misses
    projection->surfaceOffset = 0.5f;
    // The calls go from source to target: first the pixels are read and the length becomes 2, then
    // the source side is brought up to date, then the points are cast. The results are read only
    // after all three.
    projection->Initialize();
    ASSERT_EQ(projection->positionLength, 2);
    projection->UpdateSource();
    projection->Update();
    EXPECT_TRUE(projection->HasProjection(0));
    const Vector3 landed = projection->GetPosition(0);
    EXPECT_NEAR(landed.x, 2.0f, 1e-4f);
    // The ray meets the top at y = 0, and surfaceOffset lifts the point by 0.5 along the upward
    // normal. The hit also shows that the projectionDistance a new projection starts with reaches
    // at least 10, as the test doesn't set it.
    EXPECT_NEAR(landed.y, 0.5f, 1e-4f);
    EXPECT_NEAR(landed.z, 3.0f, 1e-4f);
    EXPECT_NEAR(projection->GetNormal(0).y, 1.0f, 1e-5f);
    EXPECT_EQ(projection->GetParent(0), floor->get_transform());
    EXPECT_FALSE(projection->HasProjection(1));
    // A miss is an ordinary far-off position with a default normal and no parent, not an error
    // value. HasProjection is what tells it from a real hit.
    EXPECT_EQ(projection->GetPosition(1), (Vector3{0, -10000, 0}));
    EXPECT_EQ(projection->GetNormal(1), (Vector3{0, 0, 1}));
    EXPECT_EQ(projection->GetParent(1), nullptr);
    // Index 3 wraps to 3 % 2 = 1, the parked point. Since the clone answers y = -10000 and not the
    // zero vector, it carries the cast results with it, unlike a clone of a state, which must be
    // built again.
    EXPECT_EQ(projection->Clone()->GetPosition(3), projection->GetPosition(1));
}

TEST_F(MeadowSources, PaintKeepsTheNewestPointsErasesAndFollowsWhatItIsOn)
{
    MeadowC* manager = MakeManager();
    // The limit belongs to the manager, not to the paint. It is lowered to 3 so that five strokes
    // are enough to run past it.
    manager->paintMaxPositions = 3;
    auto* paint = Transil::New<PaintObjectC>();
    paint->Initialize();
    EXPECT_EQ(paint->GetPosition(2), Vector3::get_zero());
    EXPECT_EQ(paint->GetColor(2).g, 255);
    EXPECT_FALSE(paint->Erase(Vector3{}, 100.0f)) << "empty";
    // Paint returns the index of the new point. The strokes give 0, 1, 2, 2, 2: from the fourth
    // on, the oldest point is dropped first and the new one takes the last place. What remains are
    // the points at x = 2, 3 and 4.
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(paint->Paint(Vector3{float(i), 0, 0}, Vector3{0, 1, 0}, nullptr, Color32{1, 2, 3, 4}),
                  std::min(i, 2));
    ASSERT_EQ(paint->positionLength, 3);
    EXPECT_EQ(paint->GetPosition(0), (Vector3{2, 0, 0}));
    EXPECT_EQ(paint->GetPosition(7), (Vector3{3, 0, 0})) << "7 of 3 is point 1";
    // Erasing by index doesn't wrap, though the getters do. Index 7 reads point 1 above, while 3
    // and -1 are refused here, so a stray index can't remove some other point.
    EXPECT_FALSE(paint->Erase(3)) << "the length itself";
    EXPECT_FALSE(paint->Erase(-1));
    // One call erases each point within the radius, not just the nearest. From 3.5, the points at
    // 3 and 4 are 0.5 away and go, while the one at 2 is 1.5 away and stays.
    EXPECT_TRUE(paint->Erase(Vector3{3.5f, 0, 0}, 0.6f));
    EXPECT_EQ(paint->positionLength, 1);
    // With this flag set, the limit of 3 no longer pushes out old points: the 1 left over plus 4
    // new strokes makes 5.
    paint->exceedMaxStopsPaint = true;
    for (int32_t i = 0; i < 4; ++i)
        paint->Paint(Vector3{float(i), 5, 0}, Vector3{0, 1, 0}, nullptr, Color32{});
    EXPECT_EQ(paint->positionLength, 5) << "all kept";

    // A point painted on a moving object follows it; one painted on nothing stays.
    VexilEngine::GameObject* mover = MakeObject("Mover");
    mover->get_transform()->set_position(Vector3{10, 0, 0});
    // Clearing first makes the next two strokes points 0 and 1, the indices that the checks below
    // use.
    paint->ClearPaint();
    paint->Paint(Vector3{10, 1, 0}, Vector3{0, 1, 0}, mover->get_transform(), Color32{});
    paint->Paint(Vector3{0, 1, 0}, Vector3{0, 1, 0}, nullptr, Color32{});
    mover->get_transform()->set_position(Vector3{12, 0, 0});
    // Points don't move by themselves when their parent does; this call works out their places
    // again. The first was painted 1 above the mover at x = 10, so with the mover at x = 12 it
    // belongs at (12, 1, 0).
    paint->Update();
    EXPECT_EQ(paint->GetPosition(0), (Vector3{12, 1, 0}));
    EXPECT_EQ(paint->GetPosition(1), (Vector3{0, 1, 0}));
    // The point painted on nothing goes, while the one on the mover stays because its parent still
    // exists.
    paint->RemoveNonParented();
    EXPECT_EQ(paint->positionLength, 1);
    // Once the mover is destroyed, its point counts as having no parent, although one was given
    // when it was painted. The second removal therefore empties the list.
    VexilEngine::Object::DestroyImmediate(mover);
    paint->RemoveNonParented();
    EXPECT_EQ(paint->positionLength, 0);
    EXPECT_EQ(paint->Clone()->paintPositions, nullptr) << "a clone of an empty paint has no list yet";
}

// A mesh of n vertices along x, each bound to bone 0 with weight 1 (the last also to a bone that does not exist).
VexilEngine::Mesh* SkinnedMesh(int32_t n)
{
    auto* mesh = Transil::New<VexilEngine::Mesh>();
    auto* vertices = Transil::Array<Vector3>::New(n);
    auto* weights = Transil::Array<VexilEngine::BoneWeight>::New(n);
    // The bone index isn't set, so each vertex stays with bone 0. The last vertex is given a
    // second influence after the loop, which is why n has to be at least 1.
    for (int32_t i = 0; i < n; ++i) {
        (*vertices)[i] = Vector3{float(i), 0, 0};
        (*weights)[i].set_weight0(1.0f);
    }
    (*weights)[n - 1].set_boneIndex1(7);
    (*weights)[n - 1].set_weight1(0.5f);
    mesh->set_vertices(vertices);
    mesh->set_boneWeights(weights);
    // The bind pose moves a vertex down by 1 instead of leaving it alone, so skinning that left it
    // out or multiplied in the wrong order would give different positions.
    auto* poses = Transil::Array<Matrix4x4>::New(1);
    (*poses)[0] = Matrix4x4::TRS(Vector3{0, -1, 0}, Quaternion::get_identity(), Vector3{1, 1, 1});
    mesh->set_bindposes(poses);
    return mesh;
}

// The bone sits at (0, 3, 0), turned 90 degrees about z. Vertex 40 starts at (40, 0, 0), the bind
// pose takes it to (40, -1, 0), the turn to (1, 40, 0) and the bone's position to (1, 43, 0). The
// turn matters: without it, moving and turning in the wrong order would look the same.
TEST_F(MeadowSources, AVertexOfBoneZeroFollowsTheBoneTimesItsBindPose)
{
    MakeManager();
    VexilEngine::GameObject* body = MakeObject("Body");
    VexilEngine::GameObject* bone = MakeObject("Bone");
    bone->get_transform()->set_position(Vector3{0, 3, 0});
    bone->get_transform()->set_rotation(Quaternion::Euler(0, 0, 90));
    auto* skin = body->AddComponent<VexilEngine::SkinnedMeshRenderer>();
    skin->set_sharedMesh(KeepAsset(SkinnedMesh(1000)));
    auto* bones = Transil::Array<VexilEngine::Transform*>::New(1);
    (*bones)[0] = bone->get_transform();
    skin->set_bones(bones);
    // The mesh and the bones are on the renderer before the record is built, since a record built
    // without a mesh stays uninitialized. The 4 is the down resolution that the pass uses further
    // down.
    SkinnedWorldObject* object = MeadowParticlesC::NewSkinnedWorldObject(body->get_transform(), 4);
    ASSERT_TRUE(object->initialized);
    EXPECT_EQ((*object->vertices)[5], Vector3::get_zero()) << "zero bone matrices until the first bone update";
    // BoneUpdate takes the matrices from the bones on the main thread, and Update skins from those
    // stored matrices, so the order is fixed. Skinning first would work from the zero matrices
    // checked above.
    object->BoneUpdate();
    object->Update();
    // The expected value uses the bone's world matrix and the record's own bind pose, with no
    // matrix of the body, so the skinned vertices are in world space.
    Matrix4x4 m = bone->get_transform()->get_localToWorldMatrix() * (*object->bindPoses)[0];
    EXPECT_EQ((*object->vertices)[40], m.MultiplyPoint3x4(Vector3{40, 0, 0}));
    EXPECT_TRUE(std::isfinite((*object->vertices)[999].x)) << "a bone outside the bones weighs nothing";

    // Through the pass: particle 10 sits on vertex 40 with a down resolution of 4.
    MeadowParticlesC* system = MakeSystem("Skinned", 20, [&](MeadowParticlesC* s) {
        s->source = SOURCEC::SkinnedWorldObject;
        s->skinnedWorldObject = object;
        s->sorting = Meadow::SORTINGC::Burst;
        s->lifetime = 10.0f;
    });
    UntilInitialized();
    // The vertices skinned after one frame's calculation serve the next frame's pass, so a single
    // frame would not be enough to see them arrive in the particles.
    Frames(3);
    // The pass and the skinning run on workers. Reading the cache or the vertices before they
    // finish would race with their writes.
    MeadowC::WaitForJobs();
    // Particle 10 takes vertex 10 * 4 = 40. The comparison with the current vertices holds even
    // though the pass used an earlier frame's, because the bone hasn't moved in between.
    EXPECT_EQ((*system->meadowCache->targetPosition)[10], (*object->vertices)[40]);
}

// A skinned mesh renderer that had no mesh when its record was built logs so once and is not built again every
// frame; once the renderer has its mesh, the record is built again and the renderer becomes what it was meant to
// be: a property's skinned target (its vertices skinned by the bone) and a system's skinned source.
TEST_F(MeadowSources, ASkinnedRendererGivenItsMeshLaterBecomesTheTargetAndTheSource)
{
    MakeManager();
    VexilEngine::GameObject* bone = MakeObject("Bone");
    bone->get_transform()->set_position(Vector3{0, 3, 0});
    auto* bones = Transil::Array<VexilEngine::Transform*>::New(1);
    (*bones)[0] = bone->get_transform();
    // Makes an object whose renderer has bones but no mesh. The target and the source share one
    // bones array, so one matrix gives the expected place for both.
    const auto body = [&](const char* name) {
        VexilEngine::GameObject* object = MakeObject(name);
        object->AddComponent<VexilEngine::SkinnedMeshRenderer>()->set_bones(bones);
        return object;
    };
    VexilEngine::GameObject* targetBody = body("Target body");
    VexilEngine::GameObject* sourceBody = body("Source body");
    auto* prop = Transil::New<Meadow::ManipulatorPropertyC>();
    prop->type = Meadow::MANIPULATORPROPERTYTYPEC::SkinnedMeshTarget;
    prop->SetSkinnedMeshTarget(targetBody);
    const std::string noMesh = "No mesh could be found in the assigned Skinned World Object.";
    // Capturing starts only after SetSkinnedMeshTarget, so the property's line and the system's
    // line must both be logged from here on to reach the count of 2.
    LogCapture log;
    MeadowParticlesC* system = MakeSystem("Skinned later", 8, [&](MeadowParticlesC* s) {
        s->source = SOURCEC::SkinnedWorldObject;
        s->skinnedWorldObject = MeadowParticlesC::NewSkinnedWorldObject(sourceBody->get_transform());
        s->sorting = Meadow::SORTINGC::Burst;
        s->lifetime = 10.0f;
    });
    UntilInitialized();
    // Five rounds are what make the count meaningful: a record that was built again on each frame
    // would log its line over and over instead of once.
    for (int frame = 0; frame < 5; ++frame) {
        prop->Update();
        Frame();
    }
    MeadowC::WaitForJobs();
    std::string text = log.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(text, noMesh), 2) << "a line for each record, once: " << text;
    EXPECT_FALSE(prop->skinnedMeshTarget->initialized);
    // Without a mesh the property answers null for its vertices, not an empty array, so users of a
    // skinned target have to test for null.
    EXPECT_EQ(prop->TargetVertices(), nullptr);
    EXPECT_FALSE(system->skinnedWorldObjectReady);
    EXPECT_FALSE(system->skinnedWorldObject->initialized);

    LogCapture later;
    // Only the renderers are given the mesh; neither the property nor the system is told. They
    // have to notice it themselves during their regular updates in the loop below.
    VexilEngine::Mesh* mesh = KeepAsset(SkinnedMesh(4));
    targetBody->GetComponent<VexilEngine::SkinnedMeshRenderer>()->set_sharedMesh(mesh);
    sourceBody->GetComponent<VexilEngine::SkinnedMeshRenderer>()->set_sharedMesh(mesh);
    for (int frame = 0; frame < 4; ++frame) {
        prop->Update();
        Frame();
    }
    MeadowC::WaitForJobs();
    EXPECT_EQ(later.Stop().find(noMesh), std::string::npos);
    // This bone isn't turned, so vertex 2 goes from (2, 0, 0) to (2, -1, 0) by the bind pose and
    // to (2, 2, 0) by the bone. The 8 particles share 4 vertices, and particle 6 takes 6 % 4 = 2.
    Matrix4x4 m = bone->get_transform()->get_localToWorldMatrix() * (*mesh->get_bindposes())[0];
    ASSERT_TRUE(prop->skinnedMeshTarget->initialized);
    ASSERT_NE(prop->TargetVertices(), nullptr);
    EXPECT_EQ((*prop->TargetVertices())[2], m.MultiplyPoint3x4(Vector3{2, 0, 0}));
    // The sorting list has an entry for each vertex, so it too must be made again once the mesh
    // brings its 4 vertices.
    EXPECT_EQ(prop->targetSortingList->Length(), 4);
    ASSERT_TRUE(system->skinnedWorldObject->initialized);
    EXPECT_TRUE(system->skinnedWorldObjectReady);
    EXPECT_EQ((*system->meadowCache->targetPosition)[6], m.MultiplyPoint3x4(Vector3{2, 0, 0}))
        << "particle 6 on vertex 2";
}

TEST_F(MeadowSources, ThePassBirthsParticlesOnTheActiveStateAndOnPaintedPoints)
{
    MakeManager();
    auto* state = Transil::New<ParticleStateC>();
    state->stateTexture = Image(4, 2, {});
    // A new state has scale 0, which would put all its points in one place, so the scale is set by
    // hand. The state is never built here; the check that it is initialized shows that its system
    // did it.
    state->stateScale = 1.0f;
    MeadowParticlesC* stateSystem = MakeSystem("From a state", 8, [&](MeadowParticlesC* s) {
        s->source = SOURCEC::State;
        s->sorting = Meadow::SORTINGC::Burst;
        s->lifetime = 10.0f;
        s->states->Add(state);
    });
    VexilEngine::GameObject* anchor = MakeObject("Anchor");
    anchor->get_transform()->set_position(Vector3{0, 0, 5});
    state->stateTransform = anchor->get_transform();
    MeadowParticlesC* painted = MakeSystem("From paint", 6, [&](MeadowParticlesC* s) {
        s->source = SOURCEC::Paint;
        s->sorting = Meadow::SORTINGC::Burst;
        s->lifetime = 10.0f;
    });
    // The paint object is created for the system and then painted on directly. The strokes have no
    // parent, so the points stay exactly where they are put.
    PaintObjectC* paint = MeadowParticlesC::NewPaintObject(painted);
    paint->Paint(Vector3{1, 2, 3}, Vector3{0, 1, 0}, nullptr, Color32{0, 255, 0, 255});
    paint->Paint(Vector3{4, 5, 6}, Vector3{0, 1, 0}, nullptr, Color32{0, 255, 0, 255});
    UntilInitialized();
    Frames(3);
    MeadowC::WaitForJobs();
    ASSERT_TRUE(state->initialized);
    // Point 6 of the 4-wide image is (2, 1, 0), and the anchor at z = 5 moves it to (2, 1, 5).
    // With only 2 painted points, particle 3 wraps to 3 % 2 = 1, the point at (4, 5, 6).
    EXPECT_EQ((*stateSystem->meadowCache->targetPosition)[6], (Vector3{2, 1, 5}));
    EXPECT_EQ((*painted->meadowCache->targetPosition)[3], (Vector3{4, 5, 6}));
    EXPECT_EQ((*painted->particleCache)[3].m_Color.g, 255) << "the point's colour";
    EXPECT_EQ((*painted->particleCache)[3].m_Color.r, 0);
}

}  // namespace
}  // namespace MeadowTest

namespace MeadowTest {
namespace {

using Meadow::ManipulatorObjectC;
using Meadow::MANIPULATORTYPEC;
using Meadow::MeadowColliderC;
using Meadow::MeadowEventC;

template <class T>
T* Last(Transil::List<T*>* list)
{
    // A null list and an empty one both answer null, so callers can tell that nothing was added
    // without checking the count first.
    return list != nullptr && list->get_Count() > 0 ? list->get_Item(list->get_Count() - 1) : nullptr;
}

// The helpers of images, meshes, single particles and lifetime colours, and the manager's own references.
TEST_F(MeadowSources, TheSmallHelpersReadAndWriteWhatTheyName)
{
    MeadowC* manager = MakeManager();
    EXPECT_EQ(manager->referenceTransform, manager->get_transform());
    EXPECT_EQ(manager->referenceGameObject, manager->get_gameObject());
    EXPECT_TRUE(manager->triggerSceneRepaint);
    EXPECT_EQ(manager->specialVersion->ToUtf8(), "");
    const Color32 clear{10, 20, 30, 0};
    // Only an alpha of exactly 0 counts. The pixel with alpha 1 is nearly invisible but isn't
    // counted, which leaves the two clear ones.
    EXPECT_EQ(MeadowC::CountZeroAlphasInTexture(Image(4, 2, {clear, Color32{1, 1, 1, 1}, clear})), 2);
    EXPECT_EQ(MeadowC::CountZeroAlphasInTexture(nullptr), 0);

    auto* vertices = Transil::Array<Vector3>::New(24);
    for (int32_t i = 0; i < 24; ++i)
        (*vertices)[i] = Vector3{float(i), 1, 0};
    auto* mesh = Transil::New<VexilEngine::Mesh>();
    mesh->set_vertices(vertices);
    VexilEngine::GameObject* meshObject = MakeObject("Mesh");
    meshObject->AddComponent<VexilEngine::MeshFilter>()->set_sharedMesh(KeepAsset(mesh));
    meshObject->get_transform()->set_position(Vector3{0, 0, 5});
    meshObject->get_transform()->set_localScale(Vector3{2, 2, 2});
    Meadow::WorldObject* object = MeadowParticlesC::NewWorldObject(meshObject->get_transform());
    // The array is too short on purpose. The call has to replace it with one of 24 entries, so an
    // array passed in need not be sized beforehand, and an old pointer to it may no longer be the
    // result.
    Transil::Array<Vector3>* points = Transil::Array<Vector3>::New(2);
    MeadowParticlesC::GetProceduralPosition(points, object);
    ASSERT_EQ(points->Length(), 24);
    // The points come out in world space: vertex 23 is (23, 1, 0), doubled by the scale to (46, 2,
    // 0) and then moved by 5 along z.
    EXPECT_EQ((*points)[23], (Vector3{46, 2, 5}));

    MeadowParticlesC* system = MakeSystem("Helpers", 3, [](MeadowParticlesC* s) {
        s->lifetime = 4.0f;
        s->lifetimeColor = Gradient(VexilEngine::Color{1, 0, 0, 1}, VexilEngine::Color{0, 0, 1, 1});
    });
    UntilInitialized();
    // The two calls undo each other. Going out, (1, 0, 0) * 2 + (0, 0, 5) = (2, 0, 5); coming
    // back, the position is taken off before the scale is divided out, which gives (1, 0, 0).
    system->PositionToTransformPoint(1, Vector3{1, 0, 0}, meshObject->get_transform());
    EXPECT_EQ(system->GetParticlePosition(1), (Vector3{2, 0, 5}));
    system->PositionToInverseTransformPoint(2, Vector3{2, 0, 5}, meshObject->get_transform());
    EXPECT_EQ(system->GetParticlePosition(2), (Vector3{1, 0, 0}));
    // The time 4 equals the lifetime, so it reads the end of the red-to-blue gradient, and all
    // three particles turn blue whatever their own age is.
    MeadowParticlesC::SetColorAtLifetime(system, 4.0f);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ((*system->particleCache)[i].m_Color.b, 255) << i;
    // This replaces the uniform blue with a colour for each particle's own life, so the expected
    // value is looked up from the cache inside the loop.
    MeadowParticlesC::SetColorWithLifetimeSorting(system);
    for (int32_t i = 0; i < 3; ++i) {
        const Color32 expected = MeadowParticlesC::GetColorAtLifetime(system, (*system->meadowCache->life)[i]);
        EXPECT_EQ((*system->particleCache)[i].m_Color.r, expected.r) << i;
        EXPECT_EQ((*system->particleCache)[i].m_Color.b, expected.b) << i;
    }
    EXPECT_EQ(system->GetSimplex(), system->turbulenceSimplex);
}

// Every form of the manager, called as a game's script calls it, reaches the object it names: the state, collider,
// source, paint, manipulator or event it made or changed.
TEST_F(MeadowSources, EachFormOfTheManagerReachesWhatItNames)
{
    MakeManager();
    MeadowParticlesC* system = MakeSystem("Facade", 4);
    MeadowParticlesC* other = MakeSystem("Other", 2);
    UntilInitialized();
    VexilEngine::Transform* anchor = MakeObject("Anchor")->get_transform();
    VexilEngine::Texture2D* image = Image(2, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 255}});
    auto* mesh = Transil::New<VexilEngine::Mesh>();
    // The three vertices are left at zero, since the rows that use this mesh check how many points
    // come out and not where they are.
    mesh->set_vertices(Transil::Array<Vector3>::New(3));
    VexilEngine::GameObject* meshObject = MakeObject("Mesh");
    meshObject->AddComponent<VexilEngine::MeshFilter>()->set_sharedMesh(KeepAsset(mesh));
    Transil::String* name = Transil::String::New("Image");
    // Tests the state added last. The name is compared by pointer, so the very string passed in
    // must be stored. The strength is compared only when a depth map is expected, as the other
    // forms don't take one. The length of 4 relies on all four pixels being opaque.
    const auto stateIs = [&](VexilEngine::Texture2D* depthmap, float strength, VexilEngine::Transform* on) {
        ParticleStateC* state = Last(system->states);
        return state != nullptr && state->stateTexture == image && state->positionLength == 4 &&
               state->stateDepthmap == depthmap && (depthmap == nullptr || state->stateDepthmapStrength == strength) &&
               state->stateTransform == on && state->stateName == name;
    };
    // Only the texture is set, so the row that adds this state also shows that Add builds a state
    // which has not been built yet.
    ParticleStateC* given = Transil::New<ParticleStateC>();
    given->stateTexture = image;
    // These three are filled in by one row and used by later ones: paint by the rows that paint,
    // erase and clear, and event by the row that removes it. The rows therefore depend on their
    // order and can't be moved or run alone.
    Meadow::PaintObjectC* paint = nullptr;
    ManipulatorObjectC* global = nullptr;
    MeadowEventC* event = nullptr;
    struct Row {
        const char* form;
        std::function<bool()> reaches;
    };
    const Row rows[] = {
        {"Add (state)",
         [&] { return MeadowC::Add(system, given), Last(system->states) == given && given->initialized; }},
        {"Add (image)",
         [&] { return MeadowC::Add(system, image, 1.0f, Vector3{}, name), stateIs(nullptr, 0, nullptr); }},
        {"Add (image, transform)",
         [&] { return MeadowC::Add(system, image, 1.0f, Vector3{}, name, anchor), stateIs(nullptr, 0, anchor); }},
        {"Add (image, depth map)",
         [&] {
             // The image serves as its own depth map. The strength is 0.5 here and 0.25 in the
             // next row, so a state left over from one row can't satisfy the other.
             return MeadowC::Add(system, image, image, 0.5f, 1.0f, Vector3{}, name), stateIs(image, 0.5f, nullptr);
         }},
        {"Add (image, depth map, transform)",
         [&] {
             return MeadowC::Add(system, image, image, 0.25f, 1.0f, Vector3{}, name, anchor),
                    stateIs(image, 0.25f, anchor);
         }},
        {"SetColor (state)",
         [&] {
             // Index 1 is the state from the first image row, after the hand-made one at 0. The 4
             // particles match the 4 pixels one to one, so particle 0 is red and particle 2 is
             // blue.
             MeadowC::SetColor(system, 1);
             const Color32 third = (*system->particleCache)[2].m_Color;
             return third.r == 0 && third.g == 0 && third.b == 255 && (*system->particleCache)[0].m_Color.r == 255;
         }},
        {"AddCollider",
         [&] {
             MeadowColliderC* c = MeadowC::AddCollider(system);
             return c != nullptr && Last(system->colliders) == c && c->transform == nullptr;
         }},
        {"AddCollider (transform)",
         [&] {
             MeadowColliderC* c = MeadowC::AddCollider(system, anchor);
             return Last(system->colliders) == c && c->transform == anchor;
         }},
        {"WorldObject",
         [&] {
             Meadow::WorldObject* o = MeadowC::WorldObject(meshObject->get_transform());
             return o->initialized && o->vertexPositions->Length() == 3;
         }},
        {"SkinnedWorldObject", [&] { return !MeadowC::SkinnedWorldObject(meshObject->get_transform())->initialized; }},
        {"Add (mesh)",
         [&] {
             MeadowC::Add(system, mesh, 2.0f, Vector3{}, name);
             ParticleStateC* state = Last(system->states);
             return state->stateMesh == mesh && state->positionLength == 3 && state->stateTransform == nullptr;
         }},
        {"Add (mesh, transform)",
         [&] {
             MeadowC::Add(system, mesh, 1.0f, Vector3{}, name, anchor);
             return Last(system->states)->stateTransform == anchor;
         }},
        {"Add (mesh, texture)",
         [&] {
             MeadowC::Add(system, mesh, image, 1.0f, Vector3{}, name);
             return Last(system->states)->stateMesh == mesh && Last(system->states)->stateTransform == nullptr;
         }},
        {"Add (mesh, texture, transform)",
         [&] {
             MeadowC::Add(system, mesh, image, 1.0f, Vector3{}, name, anchor);
             return Last(system->states)->stateTransform == anchor && Last(system->states)->positionLength == 3;
         }},
        {"GetPosition, GetNormals (world object)",
         [&] {
             // Both arrays start as null, so each call has to supply the array itself as well as
             // fill it.
             Meadow::WorldObject* o = MeadowC::WorldObject(meshObject->get_transform());
             Transil::Array<Vector3>* read = nullptr;
             MeadowC::GetPosition(read, o);
             Transil::Array<Vector3>* normals = nullptr;
             MeadowC::GetNormals(normals, o);
             return read != nullptr && read->Length() == 3 && normals != nullptr;
         }},
        {"GetPosition (skinned world object)",
         [&] {
             VexilEngine::GameObject* body = MakeObject("Body");
             VexilEngine::GameObject* bone = MakeObject("Bone");
             bone->get_transform()->set_position(Vector3{0, 3, 0});
             auto* skin = body->AddComponent<VexilEngine::SkinnedMeshRenderer>();
             skin->set_sharedMesh(KeepAsset(SkinnedMesh(8)));
             auto* bones = Transil::Array<VexilEngine::Transform*>::New(1);
             (*bones)[0] = bone->get_transform();
             skin->set_bones(bones);
             Meadow::SkinnedWorldObject* o = MeadowC::SkinnedWorldObject(body->get_transform());
             // The bone moves after the record is built, so only fresh bone matrices give the
             // right answer. Vertex 5 belongs at (5, 4, 0) now; with the old matrices it would be
             // at (5, 2, 0).
             bone->get_transform()->set_position(Vector3{0, 5, 0});
             MeadowC::GetPosition(o, true);
             // The skinning can still be running on the pool when GetPosition returns, so the
             // vertices and the flag are read only after the wait.
             MeadowC::WaitForJobs();
             Matrix4x4 m = bone->get_transform()->get_localToWorldMatrix() * (*o->bindPoses)[0];
             return (*o->vertexPositions)[5] == m.MultiplyPoint3x4(Vector3{5, 0, 0}) && Meadow::Load(o->isDoneThread);
         }},
        {"ParticleProjection", [&] { return MeadowC::ParticleProjection(system) == system->projection; }},
        {"PaintObject", [&] { return (paint = MeadowC::PaintObject(system)) == system->paint; }},
        {"Paint",
         [&] {
             // One stroke goes through the system and one through its paint object. The indices 0
             // and 1 and the total of 2 show that both forms write to the same list.
             return MeadowC::Paint(system, Vector3{1, 0, 0}, Vector3{0, 1, 0}, nullptr, Color32{}) == 0 &&
                    MeadowC::Paint(paint, Vector3{2, 0, 0}, Vector3{0, 1, 0}, nullptr, Color32{}) == 1 &&
                    MeadowC::GetPaintPositionLength(system) == 2;
         }},
        {"Erase",
         [&] {
             // The calls run from left to right. The first removes the point at x = 1, so the
             // point at x = 2 moves down to index 0, where the last Erase finds it. The one in
             // between has nothing within reach and answers false.
             return MeadowC::Erase(system, Vector3{1, 0, 0}, 0.1f) && !MeadowC::Erase(paint, Vector3{9, 0, 0}, 0.1f) &&
                    MeadowC::Erase(system, 0) && MeadowC::GetPaintPositionLength(system) == 0;
         }},
        {"ClearPaint",
         [&] {
             MeadowC::Paint(system, Vector3{}, Vector3{0, 1, 0}, nullptr, Color32{});
             MeadowC::ClearPaint(system);
             return paint->positionLength == 0;
         }},
        {"ManipulatorObject (global)",
         [&] {
             // Without a system the manipulator goes into the manager's own list, and it stays
             // there for the count across both systems at the end of the test.
             global = MeadowC::ManipulatorObject(MANIPULATORTYPEC::Vortex, 1, anchor, 2.0f, 3.0f);
             return MeadowC::GetManipulator(0) == global && global->type == MANIPULATORTYPEC::Vortex &&
                    global->affects == 1 && global->bounds.get_size() == Vector3{2, 2, 2} && global->strength == 3.0f &&
                    global->property != nullptr;
         }},
        {"ManipulatorObject (system)",
         [&] {
             // The short form takes only a transform and a system, so this row pins the defaults
             // for the rest: an attractor, an affects of -1, and size and strength 1.
             ManipulatorObjectC* m = MeadowC::ManipulatorObject(anchor, system);
             return MeadowC::GetManipulator(0, system) == m && m->type == MANIPULATORTYPEC::Attractor &&
                    m->affects == -1 && m->size == 1.0f && m->strength == 1.0f && m->transform->transform == anchor;
         }},
        {"CreateEvent", [&] { return MeadowC::CreateEvent() != nullptr && system->events->get_Count() == 0; }},
        {"CreateEvent (system)",
         [&] { return (event = MeadowC::CreateEvent(system)) == MeadowC::GetEvent(0, system); }},
        {"RemoveEvent",
         [&] {
             // The link back from the target is added by hand, so that removal has something to
             // undo. There is only one event, so index 4 wraps to 0, and removing it must also
             // take this system out of the target's list.
             event->target = other;
             other->eventControlledBy->Add(system);
             MeadowC::RemoveEvent(4, system);
             return system->events->get_Count() == 0 && other->eventControlledBy->get_Count() == 0;
         }},
    };
    // The rows run in their written order on the same two systems. A failed row is reported by its
    // name and the rest still run, though later rows may fail with it if they needed its result.
    for (const Row& row : rows)
        EXPECT_TRUE(row.reaches()) << row.form;

    // Three manipulators: an index wraps for the lookup, but names none past them for the particles inside; an
    // empty list answers none.
    MeadowC::ManipulatorObject(MANIPULATORTYPEC::Attractor, -1, anchor, 1.0f, 1.0f, system);
    ManipulatorObjectC* third = MeadowC::ManipulatorObject(MANIPULATORTYPEC::Attractor, -1, anchor, 1.0f, 1.0f, system);
    // The row above made the first of this system's manipulators, so there are three now, and 5 %
    // 3 = 2 names the last.
    EXPECT_EQ(MeadowC::GetManipulator(5, system), third);
    EXPECT_EQ(MeadowC::GetManipulatorParticles(3, system), nullptr);
    EXPECT_EQ(MeadowC::GetManipulatorParticles(-1, system), nullptr);
    EXPECT_EQ(MeadowC::GetManipulator(0, other), nullptr);
    EXPECT_EQ(MeadowC::GetEvent(0, other), nullptr);
    MeadowC::RemoveEvent(0, other);  // without events: nothing
    // The manipulator at index 2 has size 1 and sits at the origin. The distances are 0, 5, 0.5
    // and 0.9, so particles 0, 2 and 3 are inside and 1 is not. In the other system, particle 0 at
    // 0.2 is near and particle 1 at 7 is far away.
    const std::vector<Vector3> at{{0, 0, 0}, {5, 0, 0}, {0.5f, 0, 0}, {0, 0.9f, 0}};
    for (int32_t p = 0; p < 4; ++p)
        (*system->meadowCache->position)[p] = at[size_t(p)];
    (*other->meadowCache->position)[0] = Vector3{0, 0, 0.2f};
    (*other->meadowCache->position)[1] = Vector3{7, 0, 0};
    Transil::List<Meadow::MeadowEventParticle*>* inside = MeadowC::GetManipulatorParticles(2, system);
    ASSERT_NE(inside, nullptr);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < inside->get_Count(); ++i)
        ids.push_back(inside->get_Item(i)->particleId);
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(inside->get_Item(1)->position, (Vector3{0.5f, 0, 0}));
    // Without a system, index 0 names the manager's own manipulator, which looks at the particles
    // of both systems: three from the first and one from the other.
    Transil::List<Meadow::MeadowEventParticle*>* all = MeadowC::GetManipulatorParticles(0);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->get_Count(), 4) << "both systems' particles inside the global manipulator of radius 2";
}

}  // namespace
}  // namespace MeadowTest
