// Lights moved on the main thread between the culls of two cameras whose sphere tests run on the job
// scheduler's workers, frame after frame: each cull sees every light where the last move put it and nothing of
// an earlier frame. Run under ThreadSanitizer (the tsan preset lists this file): the hand-over of the gathered
// spheres to the workers and of their results back must be ordered by the job group's wait.
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Lighting/VisibleLights.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <set>
#include <vector>

using namespace LightingTest;

namespace {

constexpr int kThreadTestLights = 96;  // a third spot lights, the rest point lights: several jobs per cull
constexpr int kThreadTestFrames = 24;
constexpr float kThreadTestRange = 2.0f;

// A camera at the origin looking along +Z (forward) or -Z: 90 degrees of view, square, clipping at 1 and 100.
struct ThreadTestCamera {
    LightCullingView view;
    Plane planes[6];

    explicit ThreadTestCamera(float forward)
    {
        Matrix4x4f projection, flip;
        projection.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
        flip.SetScale(Vector3f(1, 1, -forward));
        view.worldToClip = projection;
        view.worldToClip *= flip;
        FrustumPlanesFromMatrix(view.worldToClip, planes);
        view.planes = planes;
        view.planeCount = 6;
        view.forward = Vector3f(0, 0, forward);
        view.nearClip = 1.0f;
        view.farClip = 100.0f;
        view.shadowDistance = 50.0f;
    }
};

// Where light i goes on frame f: in front of the first camera, in front of the second, or far to the side of
// both (more than two ranges behind the nearest plane of either view, so not even an off-screen light).
int ThreadTestRegion(int light, int frame) { return (light + frame) % 3; }

Vector3f ThreadTestPosition(int light, int frame)
{
    const float spread = float(light % 8) - 3.5f;  // a few metres across the view
    switch (ThreadTestRegion(light, frame)) {
    case 0:
        return Vector3f(spread, 0.5f * spread, 20.0f + float(frame % 5));
    case 1:
        return Vector3f(spread, -0.5f * spread, -20.0f - float(frame % 5));
    default:
        return Vector3f(1000.0f + float(light), 0, -500.0f - float(frame));
    }
}

class LightCullingThreadTest : public LightingFixture {
protected:
    void TearDown() override
    {
        DestroyJobScheduler();
        LightingFixture::TearDown();
    }
};

TEST_F(LightCullingThreadTest, LightsMovedBetweenCullsOnWorkersAreSeenWhereTheyWereMoved)
{
    std::vector<Light*> lights;
    for (int i = 0; i < kThreadTestLights; ++i) {
        Light& light = MakeLight(i % 3 == 0 ? kLightTypeSpot : kLightTypePoint, ThreadTestPosition(i, 0));
        light.SetRange(kThreadTestRange);
        lights.push_back(&light);
    }
    // The spot lights point along their camera's axis: the ones of the second camera are turned round by the
    // rotation set on each move.
    const ThreadTestCamera cameras[2] = {ThreadTestCamera(1.0f), ThreadTestCamera(-1.0f)};
    const Quaternionf facing[2] = {Quaternionf(0, 0, 0, 1), Quaternionf(0, 1, 0, 0)};
    CreateJobScheduler(7);

    for (int frame = 0; frame < kThreadTestFrames; ++frame) {
        SCOPED_TRACE(frame);
        for (int i = 0; i < kThreadTestLights; ++i) {
            const int region = ThreadTestRegion(i, frame);
            lights[size_t(i)]->GetGameObjectPtr()->GetTransformPtr()->SetPositionAndRotation(
                ThreadTestPosition(i, frame), facing[region == 1 ? 1 : 0]);
        }
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(c);
            ActiveLights culled;
            CullLightsForView(cameras[c].view, culled);
            std::set<const Light*> seen;
            for (const ActiveLight& record : culled.lights) {
                seen.insert(record.light);
                EXPECT_TRUE(record.onScreen);
                EXPECT_EQ(record.position, record.light->GetWorldPosition());
            }
            std::set<const Light*> expected;
            for (int i = 0; i < kThreadTestLights; ++i) {
                if (ThreadTestRegion(i, frame) == c)
                    expected.insert(lights[size_t(i)]);
            }
            EXPECT_EQ(culled.lights.size(), expected.size());
            EXPECT_EQ(seen, expected);
            // The position of each record is this frame's, not an earlier one's.
            for (const ActiveLight& record : culled.lights) {
                const int i = int(std::find(lights.begin(), lights.end(), record.light) - lights.begin());
                EXPECT_EQ(record.position, ThreadTestPosition(i, frame)) << i;
            }
        }
    }
}

}  // namespace
