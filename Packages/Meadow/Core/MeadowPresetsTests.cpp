// The preset behaviours: the circle shot's directions and spacing, and the laser's beam against a wall and into
// nothing.
#include "Packages/Meadow/Core/MeadowPresets.h"
#include "Packages/Meadow/Core/TestSupport/MeadowTestSupport.h"

#include "Runtime/ScriptingAPI/PhysicsAPI.h"

using Meadow::MeadowC;
using Meadow::MeadowParticlesC;
using Meadow::MeadowPresetCircleShotC;
using Meadow::MeadowPresetLaserC;
using VexilEngine::Vector3;

namespace MeadowTest {
namespace {

class MeadowPresetBehaviours : public MeadowEngineTest {};

TEST_F(MeadowPresetBehaviours, ACircleShotTurnsEachShotAndWaitsBetweenThem)
{
    // The run with no spacing checks directions and that all births fall together; the run with
    // 0.1 checks only the gaps between births.
    for (float spacing : {0.0f, 0.1f}) {
        MakeManager();
        MeadowPresetCircleShotC* shot = nullptr;
        MeadowParticlesC* system = MakeSystem("Circle Shot", 4, [&](MeadowParticlesC* s) {
            s->source = Meadow::SOURCEC::Script;
            s->lifetime = 10.0f;
            shot = s->get_gameObject()->AddComponent<MeadowPresetCircleShotC>();
            shot->numberOfParticles = 4;
            shot->force = 10.0f;
            shot->yieldBetweenShots = spacing;
        });
        UntilInitialized();
        Frames(20);
        // The cache arrays are read directly below, so queued particle work has to finish first.
        MeadowC::WaitForJobs();
        // Four particles split the circle into 90 degree turns, and the force of 10 sets the
        // length: right, up, left, down.
        const Vector3 expected[4] = {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}};
        std::vector<float> births;
        for (int32_t p = 0; p < 4; ++p) {
            births.push_back((*system->meadowCache->birth)[p]);
            if (spacing > 0.0f)
                continue;
            const Vector3 v = (*system->meadowCache->velocity)[p];
            EXPECT_NEAR(v.x, expected[p].x, 1e-4f) << p;
            EXPECT_NEAR(v.y, expected[p].y, 1e-4f) << p;
            EXPECT_NEAR(v.z, 0.0f, 1e-4f) << p;
        }
        // Slots need not be in birth order; sorted, neighbouring births give the gaps.
        std::sort(births.begin(), births.end());
        for (int32_t p = 1; p < 4; ++p) {
            // A wait can end only on a frame, so a gap may exceed the spacing: the test sets a
            // lower bound.
            if (spacing > 0.0f)
                EXPECT_GE(births[p] - births[p - 1], spacing - 1e-5f) << p;
            else
                EXPECT_EQ(births[p], births[0]) << "one frame";
        }
        // Four turns of 90 degrees: back where it started.
        EXPECT_NEAR(shot->get_transform()->get_right().x, 1.0f, 1e-5f);
        // Each spacing needs a fresh engine; the last SetUp is paired with the fixture's own
        // TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(MeadowPresetBehaviours, ALaserStepsItsParticlesUpToTheWallOrItsLength)
{
    MakeManager();
    MeadowPresetLaserC* laser = nullptr;
    MeadowParticlesC* system = MakeSystem("Laser", 9, [&](MeadowParticlesC* s) {
        laser = s->get_gameObject()->AddComponent<MeadowPresetLaserC>();
        laser->particleCount = 9;
    });
    VexilEngine::GameObject* wall = MakeObject("Wall");
    // With no depth, the box has its face exactly at z = 5.
    wall->AddComponent<VexilEngine::BoxCollider>()->set_size(Vector3{10, 10, 0.0f});
    wall->get_transform()->set_position(Vector3{0, 0, 5});
    UntilInitialized();
    Frames(2);
    // Nine particles divide the beam by 10: the wall at 5 gives steps of 0.5.
    EXPECT_NEAR(system->overflowOffset.z, 0.5f, 1e-4f);
    // Hiding the wall after the first check shows that the beam is measured again while running,
    // now to its full 100.
    wall->SetActive(false);
    Frames(2);
    EXPECT_NEAR(system->overflowOffset.z, 100.0f / 10.0f, 1e-4f);
    EXPECT_EQ(system->lifetimeColor, laser->laserColor);
}

}  // namespace
}  // namespace MeadowTest
