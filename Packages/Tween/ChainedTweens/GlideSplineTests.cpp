// Splines and path properties: straight-line lookups at constant speed, closed wrapping, the solvers, the node
// file reader (whole records only, names kept in "Raw"), zero-length paths, lookups before building, the
// smoothed values and a position path with its relative and from modes and its heading along the path.
#include "Packages/Tween/ChainedTweens/GlideSpline.h"
#include "Packages/Tween/ChainedTweens/TestSupport/GlideTestSupport.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Packages;
using Transil::String;
using VexilEngine::Quaternion;
using VexilEngine::Vector3;

namespace {

GlideNodes GlideSplineNodes(std::initializer_list<Vector3> points)
{
    GlideNodes nodes = Transil::New<Transil::List<Vector3>>();
    for (Vector3 p : points)
        nodes->Add(p);
    return nodes;
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class GlideSplines : public GlideTest::GlideEngineTest {};

}  // namespace

TEST_F(GlideSplines, StraightLinesMoveAtConstantSpeedAndClosedPathsWrap)
{
    GlideSpline* spline = Transil::New<GlideSpline>(GlideSplineNodes({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}), true);
    spline->buildPath();
    ExpectNear(spline->getPointOnPath(0.5f), Vector3{1, 1, 0});
    spline->buildPath();
    EXPECT_EQ(spline->pathLength(), 4.0f);
    // Open: clamped to the end; closed: wrapped once.
    ExpectNear(spline->getPointOnPath(1.25f), Vector3{1, 3, 0});
    spline->closePath();
    EXPECT_EQ(spline->get_nodes()->get_Count(), 4);
    spline->buildPath();
    ExpectNear(spline->getPointOnPath(1.25f), spline->getPointOnPath(0.25f));
    spline->closePath();  // closed already: adds nothing
    EXPECT_EQ(spline->get_nodes()->get_Count(), 4);
}

TEST_F(GlideSplines, SolversFollowTheNodeCount)
{
    GlideSpline* quadratic = Transil::New<GlideSpline>(GlideSplineNodes({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}), false);
    EXPECT_EQ(quadratic->splineType, GlideSplineType::QuadraticBezier);
    ExpectNear(quadratic->getPoint(0.5f), Vector3{1, 1, 0});  // the control node is off the path
    GlideSpline* catmull =
        Transil::New<GlideSpline>(GlideSplineNodes({{-1, 0, 0}, {0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}}), false);
    EXPECT_EQ(catmull->splineType, GlideSplineType::CatmullRom);
    ExpectNear(catmull->getPoint(0.0f), Vector3{0, 0, 0});
    ExpectNear(catmull->getPoint(0.5f), Vector3{1, 1, 0});
    ExpectNear(catmull->getPoint(1.0f), Vector3{2, 0, 0});
    // Far past the end (no integer holds the section's number) the last section extends: the first node takes no
    // part, even when it is no number; not a number gives not a number.
    GlideSpline* farCatmull = Transil::New<GlideSpline>(
        GlideSplineNodes({{std::numeric_limits<float>::infinity(), 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}),
        false);
    for (float t : {3e9f, 1e12f}) {
        SCOPED_TRACE(t);
        const Vector3 far = farCatmull->getPoint(t);
        EXPECT_TRUE(std::isfinite(far.x));
        EXPECT_NEAR(far.x, 2.0f * t, 2.0f * t * 1e-6f);
        EXPECT_EQ(far.y, 0.0f);
    }
    EXPECT_TRUE(std::isnan(farCatmull->getPoint(std::numeric_limits<float>::quiet_NaN()).x));
    EXPECT_EQ(GlideSplineQuadraticBezierSolver::quadBezierLength(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{2, 0, 0}),
              2.0f);
}

TEST_F(GlideSplines, ZeroLengthPathsAndLookupsBeforeBuildingAnswerPoints)
{
    GlideSpline* still =
        Transil::New<GlideSpline>(GlideSplineNodes({{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}}), false);
    still->buildPath();
    Vector3 p = still->getPointOnPath(0.5f);
    EXPECT_EQ(p, (Vector3{2, 2, 2}));
    EXPECT_EQ(p.x, p.x);  // not NaN
    GlideSpline* straightStill = Transil::New<GlideSpline>(GlideSplineNodes({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}), true);
    straightStill->buildPath();
    EXPECT_EQ(straightStill->getPointOnPath(0.7f), (Vector3{1, 1, 1}));
    // Never built: built on demand.
    GlideSpline* cubic =
        Transil::New<GlideSpline>(GlideSplineNodes({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}), false);
    ExpectNear(cubic->getPointOnPath(1.0f), Vector3{1, 0, 0});
    GlideSpline* line = Transil::New<GlideSpline>(GlideSplineNodes({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}), true);
    ExpectNear(line->getPointOnPath(0.75f), Vector3{2, 1, 0});
}

TEST_F(GlideSplines, NodeFilesReadWholeRecordsAndStayInTheRawFolder)
{
    float values[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    auto* bytes = Transil::Array<uint8_t>::New(36);
    std::memcpy(bytes->Data(), values, 36);
    GlideNodes nodes = GlideSpline::bytesToVector3List(bytes);
    ASSERT_EQ(nodes->get_Count(), 3);
    EXPECT_EQ(nodes->get_Item(2), (Vector3{7, 8, 9}));
    auto* ragged = Transil::Array<uint8_t>::New(40);
    std::memcpy(ragged->Data(), values, 40);
    EXPECT_EQ(GlideSpline::bytesToVector3List(ragged)->get_Count(), 3);  // the short tail is dropped

    ConsoleCapture capture;
    EXPECT_EQ(GlideSpline::nodeListFromAsset(String::New("../secrets")), nullptr);
    EXPECT_EQ(GlideSpline::nodeListFromAsset(String::New("/etc/passwd")), nullptr);
    EXPECT_EQ(GlideSpline::nodeListFromAsset(String::New("missing")), nullptr);
    EXPECT_EQ(capture.Count("does not name a file in the Raw folder"), 2);
    EXPECT_TRUE(capture.Contains("could not read the path file"));
}

TEST_F(GlideSplines, SmoothedValuesFollowTheirGoalAndRestOnItWithNoDuration)
{
    Frames(3, 0.1);
    GlideSmoothedVector3 value = GlideSmoothedVector3::Make(Vector3{});
    float set = VexilEngine::Time::get_time();
    value.set_smoothValue(Vector3{10, 0, 0});
    EXPECT_EQ(value.get_smoothValue(), Vector3{});  // the same frame: the value at the moment of setting
    Frame(0.1);
    float f = (VexilEngine::Time::get_time() - set) / 0.2f;
    ASSERT_GT(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    ExpectNear(value.get_smoothValue(), Vector3{10.0f * f, 0, 0}, 1e-3f);
    value.set_smoothValue(Vector3{0, 10, 0});
    EXPECT_NEAR(value.get_x(), 10.0f * f, 1e-3f);  // the new interpolation starts from where the value stood
    Frames(5, 0.1);
    ExpectNear(value.get_smoothValue(), Vector3{0, 10, 0}, 1e-3f);
    GlideSmoothedVector3 sudden = GlideSmoothedVector3::Make(Vector3{});
    sudden.duration = 0.0f;
    sudden.set_smoothValue(Vector3{3, 0, 0});
    EXPECT_EQ(sudden.get_smoothValue(), (Vector3{3, 0, 0}));
}

TEST_F(GlideSplines, APositionPathRunsRelativeToTheStartAndBackwardInFromMode)
{
    VexilEngine::Transform* mover = MakeTransform("Mover");
    mover->set_position(Vector3{5, 0, 0});
    GlideSpline* path = Transil::New<GlideSpline>(GlideSplineNodes({{0, 0, 0}, {0, 0, 10}}), false);
    GlideTweenConfig* config =
        Transil::New<GlideTweenConfig>()->positionPath(path, true, GlideLookAtType::None, nullptr);
    GlideTween* tween = Transil::New<GlideTween>(static_cast<Transil::Object*>(mover), 1.0f, config,
                                                 static_cast<GlideTweenHandler*>(nullptr));
    tween->update(0.0f);
    ExpectNear(mover->get_position(), Vector3{5, 0, 0});
    tween->update(1.0f);
    ExpectNear(mover->get_position(), Vector3{5, 0, 10});

    VexilEngine::Transform* back = MakeTransform("Back");
    GlideSpline* line = Transil::New<GlideSpline>(GlideSplineNodes({{0, 0, 0}, {0, 0, 10}}), false);
    GlideTween* from =
        Transil::New<GlideTween>(static_cast<Transil::Object*>(back), 1.0f,
                                 Transil::New<GlideTweenConfig>()
                                     ->positionPath(line, false, GlideLookAtType::TargetTransform, nullptr)
                                     ->setIsFrom(),
                                 static_cast<GlideTweenHandler*>(nullptr));
    from->update(0.0f);
    ExpectNear(back->get_position(), Vector3{0, 0, 10});
    EXPECT_EQ(line->getLastNode(), Vector3{});  // the node first before the reversal
    from->update(1.0f);
    ExpectNear(back->get_position(), Vector3{0, 0, 0});
}

TEST_F(GlideSplines, ANextPathNodeHeadingFollowsOneTickLateAndAimsAtTheIdentityWhenStill)
{
    // Along +x the wanted heading is 90 degrees about y. Each tick writes the smoothed rotation started at the
    // previous tick, advanced by 0.1 s of 0.2 s: the heading goes 0, 0, 45, 67.5 (halfway each time). A tick
    // at which the point has not moved aims at the identity, so the tick after it turns back halfway.
    VexilEngine::Transform* mover = MakeTransform("Heading");
    GlideSpline* line = Transil::New<GlideSpline>(GlideSplineNodes({{0, 0, 0}, {10, 0, 0}}), false);
    GlideTween* tween = Transil::New<GlideTween>(
        static_cast<Transil::Object*>(mover), 1.0f,
        Transil::New<GlideTweenConfig>()->positionPath(line, false, GlideLookAtType::NextPathNode, nullptr),
        static_cast<GlideTweenHandler*>(nullptr));
    const struct {
        float step;
        float heading;
    } ticks[] = {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.1f, 45.0f}, {0.1f, 67.5f}, {0.0f, 78.75f}, {0.1f, 39.375f}};
    for (const auto& tick : ticks) {
        tween->update(tick.step);
        EXPECT_NEAR(mover->get_eulerAngles().y, tick.heading, 0.01f) << "after a step of " << tick.step;
        Frame(0.1);
    }
    ExpectNear(mover->get_position(), Vector3{4, 0, 0});
}
