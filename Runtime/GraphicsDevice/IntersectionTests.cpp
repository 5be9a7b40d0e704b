/*
 * Checks the box, plane, ray, sphere and frustum functions on inputs whose answers can be worked
 * out by hand, with gtest. Cases come mostly in pairs on either side of a limit, such as a box
 * touching a plane and one a hair behind it, because culling depends on which side a tie falls.
 * The list filters are held to the one-box group test, and that test is held to the plane-by-plane
 * one, so a change to the rule at the bottom shows up in all three. The tests share just one
 * constant box and can run in any order.
 */
#include "Runtime/GraphicsDevice/Intersection.h"

#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/TestSupport/MathTestSupport.h"
#include "Runtime/Foundation/Vector4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Centre and half-size, not min and max: the box spans -1 to 1 on each axis. The expected numbers
// below rely on that.
const AABB kUnit(Vector3f(0, 0, 0), Vector3f(1, 1, 1));

TEST(Bounds, BoxesGrowMergeAndTransform)
{
    // Works on a copy, since the shared box is const. Taking in x = 3 stretches the span from
    // -1..1 to -1..3, so the centre moves to 1 and the half-size becomes 2, while y and z stay as
    // they were.
    AABB box = kUnit;
    box.Encapsulate(Vector3f(3, 0, 0));
    ExpectVector3Near(box.m_Center, Vector3f(1, 0, 0));
    ExpectVector3Near(box.m_Extent, Vector3f(2, 1, 1));

    // An empty box merged with one whose min and max are swapped gives the ordered box.
    const MinMaxAABB merged = MinMaxAABB::Merge(MinMaxAABB(), MinMaxAABB(Vector3f(2, 2, 2), Vector3f(-1, 0, 1)));
    // Ordering is per axis: x has 2 and -1 swapped, y has 2 and 0, z has 2 and 1. The empty box
    // must add nothing, or its own limits would show up here.
    ExpectVector3Near(merged.m_Min, Vector3f(-1, 0, 1));
    ExpectVector3Near(merged.m_Max, Vector3f(2, 2, 2));
    EXPECT_TRUE(MinMaxAABB().IsEmpty());
    // Merging two empty boxes must stay empty and not turn into a point or a huge box.
    EXPECT_TRUE(MinMaxAABB::Merge(MinMaxAABB(), MinMaxAABB()).IsEmpty());

    // A quarter turn about z swaps the x and y extents.
    const AABB flat(Vector3f(1, 0, 0), Vector3f(2, 1, 0.5f));
    // A quaternion holds the sine and cosine of half the angle, so pi/4 here makes a turn of 90
    // degrees. It takes the centre (1, 0, 0) to (0, 1, 0), and the position then adds 5 to z.
    const Quaternionf quarter(0, 0, std::sin(0.7853982f), std::cos(0.7853982f));
    AABB turned;
    AABB::TransformByPositionRotation(flat, Vector3f(0, 0, 5), quarter, turned);
    ExpectVector3Near(turned.m_Center, Vector3f(0, 1, 5));
    ExpectVector3Near(turned.m_Extent, Vector3f(1, 2, 0.5f));
    AABB back;
    // The round trip gives the first box back because a quarter turn maps axes onto axes. At a
    // slanted angle each transform would enclose a tilted box and the result would grow.
    AABB::InverseTransformByPositionRotation(turned, Vector3f(0, 0, 5), quarter, back);
    ExpectVector3Near(back.m_Center, flat.m_Center);
    ExpectVector3Near(back.m_Extent, flat.m_Extent);

    Matrix4x4f matrix;
    matrix.SetTRS(Vector3f(1, 2, 3), quarter, Vector3f(2, 2, 2));
    AABB byMatrix, byCorners;
    // Two routes to the same enclosing box, one from the matrix and one through the eight corners.
    // They must agree when the matrix moves, turns and scales at once.
    AABB::TransformByMatrix(flat, matrix, byMatrix);
    AABB::TransformByMatrixCorners(flat, matrix, byCorners);
    ExpectVector3Near(byMatrix.m_Center, byCorners.m_Center);
    ExpectVector3Near(byMatrix.m_Extent, byCorners.m_Extent);

    Vector3f corners[8];
    kUnit.GetCorners(corners);
    // For this box type the corner index works as bits: bit 0 picks the x side, bit 1 y and bit 2
    // z. Corner 6 is binary 110, so x is low and y and z are high.
    ExpectVector3Near(corners[1], Vector3f(1, -1, -1));
    ExpectVector3Near(corners[6], Vector3f(-1, 1, 1));
    // The min-max box numbers its corners differently, going round each z face in a ring, so
    // corner 2 is (1, 1, 0) and not (0, 1, 0). Code that indexes corners must know which type they
    // came from.
    MinMaxAABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)).GetCorners(corners);
    ExpectVector3Near(corners[2], Vector3f(1, 1, 0));
    ExpectVector3Near(corners[7], Vector3f(0, 1, 1));
}

TEST(Bounds, DistancesAndContainment)
{
    // The point is 2 past the face x = 1 and 1 past the face z = -1, and y adds nothing, so the
    // squares sum to 5.
    EXPECT_FLOAT_EQ(SqrDistancePointAABB(Vector3f(3, 0, -2), kUnit), 4 + 1);
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(0.5f, 1, 0), kUnit), 0.0f);
    // Starts at a value no squared distance can have, so the check below fails if the output is
    // left unwritten.
    float sqr = -1;
    ExpectVector3Near(ClosestPointOnAABB(Vector3f(3, 0.5f, 0), kUnit, sqr), Vector3f(1, 0.5f, 0));
    EXPECT_FLOAT_EQ(sqr, 4);
    const Vector3f inside(0.25f, -0.5f, 0.75f);
    ExpectVector3Near(ClosestPointOnAABB(inside, kUnit, sqr), inside);
    EXPECT_EQ(sqr, 0.0f);
    EXPECT_TRUE(kUnit.Contains(Vector3f(1, -1, 1)));  // the boundary is inside
    EXPECT_FALSE(kUnit.Contains(Vector3f(1.001f, 0, 0)));
    // The first argument is the inner box. It spans x from 0 to 1 and shares a face with the outer
    // one, which still counts as contained; half-size 0.6 would reach 1.1.
    EXPECT_TRUE(AABB::ContainsBox(AABB(Vector3f(0.5f, 0, 0), Vector3f(0.5f, 1, 1)), kUnit));
    EXPECT_FALSE(AABB::ContainsBox(AABB(Vector3f(0.5f, 0, 0), Vector3f(0.6f, 1, 1)), kUnit));

    const Plane planes[2] = {{{1, 0, 0}, 0}, {{0, 1, 0}, 0}};
    // The point is 2 behind the first plane and 1 behind the second, and the smaller depth is the
    // answer.
    EXPECT_FLOAT_EQ(DistanceOutsideNearestPlane(Vector3f(-2, -1, 0), planes, 2), 1.0f);
    EXPECT_EQ(DistanceOutsideNearestPlane(Vector3f(2, 1, 0), planes, 2), 0.0f);
    EXPECT_FLOAT_EQ(TriangleArea(Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 3, 0)), 3.0f);
}

TEST(Bounds, BoxOverlaps)
{
    // The centres are 2 apart and the half-sizes add up to 2, so the boxes share the face x = 1
    // and nothing more. This tie is where the strict and the inclusive test part.
    const AABB touching(Vector3f(2, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBAABB(kUnit, touching));
    EXPECT_TRUE(IntersectAABBAABBInclusive(kUnit, touching));
    EXPECT_TRUE(IntersectAABBAABB(kUnit, AABB(Vector3f(1.9f, 0.5f, -0.5f), Vector3f(1, 1, 1))));

    MinMaxAABB overlap;
    EXPECT_TRUE(IntersectMinMaxAABB(MinMaxAABB(Vector3f(0, 0, 0), Vector3f(2, 2, 2)),
                                    MinMaxAABB(Vector3f(1, -1, 1), Vector3f(3, 1, 3)), &overlap));
    // The overlap takes the larger of the two minima and the smaller of the two maxima on each
    // axis: on y that is max(0, -1) = 0 and min(2, 1) = 1.
    ExpectVector3Near(overlap.m_Min, Vector3f(1, 0, 1));
    ExpectVector3Near(overlap.m_Max, Vector3f(2, 1, 2));
    // A gap on one axis is enough to separate: x ends at 1 and starts again at 1.5, although y and
    // z overlap. The output pointer may be null here.
    EXPECT_FALSE(IntersectMinMaxAABB(MinMaxAABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)),
                                     MinMaxAABB(Vector3f(1.5f, 0, 0), Vector3f(2, 1, 1)), nullptr));
    // The nearest point of the box is (1, 0, 0), at distance 1 from the centre, so the radius has
    // to be larger than 1.
    EXPECT_TRUE(IntersectSphereAABB(kUnit, Vector3f(2, 0, 0), 1.01f));
    EXPECT_FALSE(IntersectSphereAABB(kUnit, Vector3f(2, 0, 0), 1.0f));  // touching is not intersecting
}

TEST(Bounds, BoxesAgainstPlanes)
{
    // A box exactly touching the plane from behind intersects; a hair further it does not.
    const Plane x{{1, 0, 0}, -2};
    // The sum tested is the centre's signed distance plus the half-size along the normal: 1 - 2 +
    // 1 = 0 is kept, while 0.99 - 2 + 1 = -0.01 is rejected.
    EXPECT_TRUE(IntersectAABBPlanes(AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 1)), &x, 1));
    EXPECT_FALSE(IntersectAABBPlanes(AABB(Vector3f(0.99f, 0, 0), Vector3f(1, 1, 1)), &x, 1));
    // With no planes nothing can reject the box, and the plane pointer may be null.
    EXPECT_TRUE(IntersectAABBPlanes(kUnit, nullptr, 0));

    // The middle plane keeps x <= -5. For the box below it gives -1 - 5 + 0.5 = -5.5, and the
    // other two planes give 1.5 each.
    const Plane planes[3] = {{{1, 0, 0}, 0}, {{-1, 0, 0}, -5}, {{0, 1, 0}, 0}};
    const AABB box(Vector3f(1, 1, 0), Vector3f(0.5f, 0.5f, 0.5f));  // behind plane 1 only
    EXPECT_FALSE(IntersectAABBPlanes(box, planes, 3));
    EXPECT_TRUE(IntersectAABBPlaneMask(box, planes, 0b101));  // plane 1 skipped
    EXPECT_FALSE(IntersectAABBPlaneMask(box, planes, 0b010));

    PlaneGroup groups[1];
    // (3 + 3) / 4 = 1 group. The spare fourth lane holds a copy of the third plane, so it can't
    // reject a box that the real planes keep.
    ASSERT_EQ(PreparePlaneGroups(planes, 3, groups), 1);
    EXPECT_EQ(groups[0].d[3], 0.0f);  // the last plane repeated
    EXPECT_FALSE(IntersectAABBPlaneGroups(box, groups, 1));
    EXPECT_TRUE(IntersectAABBPlaneGroups(box, groups, 0));

    // The groups agree with the plane-by-plane test on a spread of boxes.
    Plane frustum[6];
    Matrix4x4f projection;
    projection.SetPerspective(60, 1, 1, 50);
    for (int i = 0; i < 6; ++i) {
        // Planes come in pairs per clip axis: the fourth matrix row plus or minus the axis row
        // says w + x >= 0 or w - x >= 0. For i = 3 the axis is y and the sign is minus, so the
        // plane keeps y <= w.
        const int axis = i / 2;
        const float sign = (i & 1) ? -1.0f : 1.0f;
        const Vector4f n(projection.Get(3, 0) + sign * projection.Get(axis, 0),
                         projection.Get(3, 1) + sign * projection.Get(axis, 1),
                         projection.Get(3, 2) + sign * projection.Get(axis, 2),
                         projection.Get(3, 3) + sign * projection.Get(axis, 3));
        // The normals are left unnormalised. The overlap test looks only at the sign of a sum in
        // which distance and half-size carry the same positive factor, so length doesn't matter; a
        // test that needs real distances could not use these planes.
        frustum[i] = {{n.x, n.y, n.z}, n.w};
    }
    // Six planes fill one group and half of a second, whose last two lanes repeat the sixth plane.
    PlaneGroup frustumGroups[2];
    ASSERT_EQ(PreparePlaneGroups(frustum, 6, frustumGroups), 2);
    int visible = 0;
    for (int i = 0; i < 1000; ++i) {
        // The three remainders have different periods, so the probes spread over x from -8 to 8, y
        // from -6 to 6 and z from 0 to -59. That reaches in front of the near plane and beyond the
        // far one at 50.
        const AABB probe(Vector3f(float(i % 17) - 8.0f, float(i % 13) - 6.0f, -float(i % 60)),
                         Vector3f(0.5f, 0.5f, 0.5f));
        const bool planesSay = IntersectAABBFrustum(probe, frustum);
        EXPECT_EQ(IntersectAABBPlaneGroups(probe, frustumGroups, 2), planesSay) << i;
        visible += planesSay;
    }
    // Agreement would prove little if nearly all probes were kept or nearly all were rejected, so
    // both outcomes must be common.
    EXPECT_GT(visible, 100);
    EXPECT_LT(visible, 900);
}

// The list filter against the one-box test: for no planes, one group, a camera's two groups (the filter's own
// path) and three, on boxes inside, outside and straddling, with candidates out of order and some left out,
// written to another list and in place.
TEST(Bounds, FilteringBoxesKeepsWhatTheGroupTestKeepsInOrder)
{
    std::vector<AABB> boxes;
    for (int i = 0; i < 600; ++i)
        boxes.push_back(AABB(Vector3f(float(i % 23) - 11.0f, float(i % 19) - 9.0f, float(i % 31) - 15.0f),
                             Vector3f(0.25f + float(i % 3), 0.5f, 0.25f * float(i % 5))));
    boxes.push_back(AABB(Vector3f(6, 0, 0), Vector3f(1, 1, 1)));  // touching the plane x = 5 from behind: kept
    // The indices run downwards with gaps. A filter that sorted its output, or walked the boxes
    // instead of the list, would give a different result.
    std::vector<int32_t> candidates;
    for (int32_t i = int32_t(boxes.size()) - 1; i >= 0; --i)
        if (i % 7 != 3)
            candidates.push_back(i);
    // The first 3, 6 or 10 planes are used per round, which makes 1, 2 or 3 groups; the array
    // below has room for the three that ten planes need.
    const Plane planes[10] = {
        {{-1, 0, 0}, 5}, {{1, 0, 0}, 6},        {{0, -1, 0}, 4},      {{0, 1, 0}, 7},          {{0, 0, 1}, 8},
        {{0, 0, -1}, 9}, {{0.6f, 0.8f, 0}, 10}, {{0, 0.6f, 0.8f}, 9}, {{-0.8f, 0, -0.6f}, 11}, {{0.8f, -0.6f, 0}, 12}};
    for (int planeCount : {0, 3, 6, 10}) {
        SCOPED_TRACE(testing::Message() << planeCount << " planes");
        PlaneGroup groups[3];
        const int groupCount = PreparePlaneGroups(planes, planeCount, groups);
        std::vector<int32_t> expected;
        for (int32_t index : candidates)
            if (IntersectAABBPlaneGroups(boxes[size_t(index)], groups, groupCount))
                expected.push_back(index);
        // With no planes the two limits leave one possible size, the full candidate count.
        // Otherwise more than 50 must survive and at least one must be dropped, so that both
        // outcomes are tested.
        EXPECT_GT(expected.size(), planeCount == 0 ? candidates.size() - 1 : 50u);
        EXPECT_LT(expected.size(), planeCount == 0 ? candidates.size() + 1 : candidates.size());

        // The output needs room for every candidate, since all of them may be kept. Only the first
        // kept entries are compared.
        std::vector<int32_t> out(candidates.size(), -1);
        const int kept = FilterAABBsByPlaneGroups(boxes.data(), candidates.data(), int(candidates.size()), groups,
                                                  groupCount, out.data());
        out.resize(size_t(kept));
        EXPECT_EQ(out, expected);

        // Input and output are the same memory here, so each index has to be read before a kept
        // one is written over it.
        std::vector<int32_t> inPlace = candidates;
        inPlace.resize(size_t(FilterAABBsByPlaneGroups(boxes.data(), inPlace.data(), int(inPlace.size()), groups,
                                                       groupCount, inPlace.data())));
        EXPECT_EQ(inPlace, expected);

        // A run of boxes by its first index, for lengths ending in a full group of four and in one to three.
        for (int length : {0, 1, 2, 3, 4, 5, 6, 7, 400, 591}) {
            SCOPED_TRACE(testing::Message() << length << " boxes from 5");
            // The range filter answers indices into the whole box array, not offsets from its
            // first index, so the first possible entry is 5. The longest run ends at index 595,
            // within the 601 boxes.
            std::vector<int32_t> inRange;
            for (int32_t index = 5; index < 5 + length; ++index)
                if (IntersectAABBPlaneGroups(boxes[size_t(index)], groups, groupCount))
                    inRange.push_back(index);
            // Length 0 hands over the data pointer of an empty vector, so the filter must write
            // nothing then.
            std::vector<int32_t> ranged(size_t(length), -1);
            ranged.resize(
                size_t(FilterAABBRangeByPlaneGroups(boxes.data(), 5, length, groups, groupCount, ranged.data())));
            EXPECT_EQ(ranged, inRange);
        }
    }
}

// Boxes a filter could misjudge by skipping the extents of a plane with every centre on its positive side:
// extents below zero, signed zeros on a plane, NaNs and infinities. Each stands in every lane of a group of
// four otherwise inside (and in a last group of one to three), and the filters keep what the one-box test keeps.
TEST(Bounds, FilteringOddBoxesKeepsWhatTheGroupTestKeeps)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The last field is the expected answer of the one-box test, and the name goes into the
    // failure trace.
    struct Case {
        const char* name;
        AABB box;
        bool kept;
    };
    // The answers follow from rejecting a box only if distance plus signed half-size is below
    // zero. Centre 4.5 with half-size -1 gives 0.5 - 1 = -0.5 at the plane x = 5 and is dropped,
    // though its centre is inside. A NaN sum is not below zero, so such boxes are kept, even one
    // centred at x = 9. An infinite centre sums to minus infinity at one plane and is dropped.
    const Case kCases[] = {
        {"an extent below zero reaching out", AABB(Vector3f(4.5f, 0, 0), Vector3f(-1, 0, 0)), false},
        {"extents below zero well inside", AABB(Vector3f(0, 0, 0), Vector3f(-1, -1, -1)), true},
        {"a point on a plane", AABB(Vector3f(5, 0, 0), Vector3f(0, 0, 0)), true},
        {"a point on a plane with minus zero extents", AABB(Vector3f(5, 0, 0), Vector3f(-0.0f, -0.0f, -0.0f)), true},
        {"a point just outside", AABB(Vector3f(5.0001f, 0, 0), Vector3f(0, 0, 0)), false},
        {"a NaN centre", AABB(Vector3f(nan, 0, 0), Vector3f(1, 1, 1)), true},
        {"a NaN extent", AABB(Vector3f(0, 0, 0), Vector3f(nan, 1, 1)), true},
        {"a NaN extent with its sign bit set", AABB(Vector3f(0, 0, 0), Vector3f(-nan, 1, 1)), true},
        {"outside with a NaN extent", AABB(Vector3f(9, 0, 0), Vector3f(-nan, 1, 1)), true},
        {"an infinite extent", AABB(Vector3f(20, 0, 0), Vector3f(inf, 1, 1)), true},
        {"an infinite centre", AABB(Vector3f(inf, 0, 0), Vector3f(1, 1, 1)), false},
        {"a minus infinite centre", AABB(Vector3f(-inf, 0, 0), Vector3f(1, 1, 1)), false},
    };
    // The cube |x|, |y|, |z| <= 5, then four tilted planes that cut nothing of it.
    const Plane planes[10] = {
        {{-1, 0, 0}, 5}, {{1, 0, 0}, 5},        {{0, -1, 0}, 5},       {{0, 1, 0}, 5},          {{0, 0, -1}, 5},
        {{0, 0, 1}, 5},  {{0.6f, 0.8f, 0}, 10}, {{0, 0.6f, 0.8f}, 10}, {{-0.8f, 0, -0.6f}, 10}, {{0.8f, -0.6f, 0}, 10}};
    // Lies well within all ten planes, so its neighbours in a group can't hide or cause a wrong
    // answer for the odd box.
    const AABB inside(Vector3f(1, -1, 2), Vector3f(0.5f, 0.5f, 0.5f));
    for (int planeCount : {6, 10}) {
        PlaneGroup groups[3];
        const int groupCount = PreparePlaneGroups(planes, planeCount, groups);
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << planeCount << " planes");
            // Pins the one-box answer first, because the expected lists below are built from the
            // table. The fatal form stops the test if that base is wrong.
            ASSERT_EQ(IntersectAABBPlaneGroups(c.box, groups, groupCount), c.kept);
            for (int count = 1; count <= 4; ++count) {
                for (int lane = 0; lane < count; ++lane) {
                    SCOPED_TRACE(testing::Message() << "lane " << lane << " of " << count);
                    std::vector<AABB> boxes(size_t(count), inside);
                    boxes[size_t(lane)] = c.box;
                    // All indices except the odd box's own when it is to be dropped: for lane 1 of
                    // 3 that leaves 0 and 2. A neighbour lost or moved shows up as well.
                    std::vector<int32_t> expected;
                    for (int32_t i = 0; i < count; ++i)
                        if (i != lane || c.kept)
                            expected.push_back(i);
                    // Lists each box once in order and is then filtered in place, so this also
                    // covers overwriting the input with odd values present.
                    std::vector<int32_t> indices(static_cast<size_t>(count));
                    for (int32_t i = 0; i < count; ++i)
                        indices[size_t(i)] = i;
                    indices.resize(size_t(FilterAABBsByPlaneGroups(boxes.data(), indices.data(), count, groups,
                                                                   groupCount, indices.data())));
                    EXPECT_EQ(indices, expected);
                    std::vector<int32_t> ranged(static_cast<size_t>(count));
                    ranged.resize(size_t(
                        FilterAABBRangeByPlaneGroups(boxes.data(), 0, count, groups, groupCount, ranged.data())));
                    EXPECT_EQ(ranged, expected);
                }
            }
        }
    }
}

TEST(Bounds, SpheresAgainstTransformedBoxes)
{
    // The moved box spans x from 9 to 11. A centre at 12 is 1 away, within the radius 1.5, and one
    // at 12.6 is 1.6 away.
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(10, 0, 0));
    EXPECT_TRUE(IntersectSphereTransformedAABB(kUnit, moved, 0, Vector3f(12, 0, 0), 1.5f));
    EXPECT_FALSE(IntersectSphereTransformedAABB(kUnit, moved, 0, Vector3f(12.6f, 0, 0), 1.5f));

    Matrix4x4f scaled;
    scaled.SetScale(Vector3f(2, 2, 2));  // uniform: the sphere comes into the box's frame
    // In the box's own frame the centre is 1.45 and the radius shrinks with it to 0.5, so the gap
    // of 0.45 is covered. At 3.1 the gap is 0.55 and is not.
    EXPECT_TRUE(IntersectSphereTransformedAABB(kUnit, scaled, 1, Vector3f(2.9f, 0, 0), 1.0f));
    EXPECT_FALSE(IntersectSphereTransformedAABB(kUnit, scaled, 1, Vector3f(3.1f, 0, 0), 1.0f));

    Matrix4x4f stretched;
    stretched.SetScale(Vector3f(4, 1, 1));  // non-uniform, orthogonal axes
    // The stretched box reaches x = 4, which leaves a gap of 0.5. One scaled radius could not
    // serve here, as a sphere in the box's frame would become an ellipsoid.
    EXPECT_TRUE(IntersectSphereTransformedAABB(kUnit, stretched, 2, Vector3f(4.5f, 0, 0), 0.6f));
    // Near an edge the gap is 0.5 on x and 0.5 on y. Each alone is under the radius 0.6, but
    // together they make about 0.71, so testing the box's axes one by one would wrongly report a
    // hit.
    EXPECT_FALSE(IntersectSphereTransformedAABB(kUnit, stretched, 2, Vector3f(4.5f, 1.5f, 0), 0.6f));
    EXPECT_TRUE(IntersectSphereTransformedAABB(kUnit, stretched, 2, Vector3f(0.2f, 0, 0), 0.5f));  // centre close

    Matrix4x4f sheared;
    sheared.SetIdentity();
    sheared.Get(0, 1) = 1.0f;  // y axis leans over x: the dual axes separate
    EXPECT_FALSE(IntersectSphereTransformedAABB(kUnit, sheared, 2, Vector3f(0, 3, 0), 0.5f));
    // The top edge of the sheared box, at y = 1, runs from x = 0 to x = 2, so the sphere's centre
    // is 0.2 from its end.
    EXPECT_TRUE(IntersectSphereTransformedAABB(kUnit, sheared, 2, Vector3f(2.2f, 1, 0), 0.5f));
}

TEST(Bounds, Rays)
{
    float tNear = 0, tFar = 0;
    // The ray enters at t = -1 and leaves at t = 1, so a hit must be decided by the far value and
    // not by the sign of the near one.
    EXPECT_TRUE(IntersectRayAABB(Ray{{0, 0, 0}, {1, 0, 0}}, kUnit, tNear, tFar));  // from inside
    EXPECT_LT(tNear, 0.0f);
    EXPECT_GT(tFar, 0.0f);
    // The direction has no y or z part, so these slabs give no crossing. The answer rests on
    // whether the origin lies between their faces: y = 0.5 does, and y = 2 in the last case does
    // not.
    EXPECT_TRUE(IntersectRayAABB(Ray{{-5, 0.5f, 0}, {1, 0, 0}}, kUnit, tNear, tFar));  // axis-parallel
    EXPECT_FLOAT_EQ(tNear, 4.0f);
    EXPECT_FLOAT_EQ(tFar, 6.0f);
    EXPECT_FALSE(IntersectRayAABB(Ray{{5, 0, 0}, {1, 0, 0}}, kUnit, tNear, tFar));  // box behind
    EXPECT_FALSE(IntersectRayAABB(Ray{{-5, 2, 0}, {1, 0, 0}}, kUnit, tNear, tFar));

    float t = 0;
    const Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    EXPECT_TRUE(IntersectRayTriangle(Ray{{0.25f, 0.25f, 1}, {0, 0, -1}}, a, b, c, t));
    EXPECT_FLOAT_EQ(t, 1.0f);
    // The ray meets the point (0.5, 0.5), where x + y = 1 is the slanted edge. At (0.6, 0.6) the
    // sum is 1.2 and the ray misses.
    EXPECT_TRUE(IntersectRayTriangle(Ray{{0.5f, 0.5f, 1}, {0, 0, -1}}, a, b, c, t));  // on the edge: inclusive
    EXPECT_FALSE(IntersectRayTriangle(Ray{{0.6f, 0.6f, 1}, {0, 0, -1}}, a, b, c, t));
    EXPECT_FALSE(IntersectRayTriangle(Ray{{0.25f, 0.25f, 1}, {1, 0, 0}}, a, b, c, t));  // parallel

    const Plane ground{{0, 1, 0}, 0};
    EXPECT_TRUE(IntersectRayPlane(Ray{{0, 2, 0}, {0, -1, 0}}, ground, t));
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_FALSE(IntersectRayPlane(Ray{{0, 2, 0}, {1, 1e-7f, 0}}, ground, t));  // parallel within 1e-6
    EXPECT_FALSE(IntersectRayPlane(Ray{{0, 2, 0}, {0, 1, 0}}, ground, t));      // the plane is behind

    Vector3f hit;
    // The ends lie at heights 1 and -3, so the crossing is a quarter of the way along. In the next
    // case both ends are above the plane and there is no crossing.
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, 1, 0), Vector3f(0, -3, 0), ground, hit));
    ExpectVector3Near(hit, Vector3f(0, 0, 0));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 1, 0), Vector3f(0, 0.5f, 0), ground, hit));
}

TEST(Bounds, FrustumCorners)
{
    Matrix4x4f viewProjection;
    // An orthographic box 4 wide and 2 high, seen down negative z: the near face lies at z = -1
    // and the far one at z = -3.
    viewProjection.SetOrtho(-2, 2, -1, 1, 1, 3);
    Matrix4x4f inverse;
    ASSERT_TRUE(Matrix4x4f::Invert(viewProjection, inverse));
    Vector3f corners[8];
    GetFrustumCorners(inverse, corners);
    ExpectVector3Near(corners[0], Vector3f(-2, -1, -1));
    ExpectVector3Near(corners[6], Vector3f(2, 1, -3));

    Vector3f slice[8];
    // Fractions run from the near face to the far one, so 0.5 gives z = -1 - 0.5 * 2 = -2, and 1
    // gives the far corners unchanged.
    LerpFrustumCorners(corners, 0.5f, 1.0f, slice);
    ExpectVector3Near(slice[0], Vector3f(-2, -1, -2));
    ExpectVector3Near(slice[4], corners[4]);

    Matrix4x4f degenerate;
    degenerate.SetIdentity();
    degenerate.Get(3, 2) = 1.0f;  // w = z + 1: zero on the near face, 2 on the far one
    GetFrustumCorners(degenerate, corners);
    ExpectVector3Near(corners[0], Vector3f(0, 0, 0));
    // This far corner is (-1, -1, 1) divided by w = 2. The near corner above has w = 0 and must
    // come out as zero instead of infinity.
    ExpectVector3Near(corners[4], Vector3f(-0.5f, -0.5f, 0.5f));

    Matrix4x4f frame;
    frame.SetTranslate(Vector3f(1, 2, 3));
    Vector3f pyramid[5];
    // The half-size of the base is 4 / 2 = 2 and the base lies at z = 3 + 4 = 7. Entries 1 and 3
    // are opposite corners of it.
    GetPyramidCorners(frame, 4, 2, pyramid);
    ExpectVector3Near(pyramid[0], Vector3f(1, 2, 3));
    ExpectVector3Near(pyramid[1], Vector3f(-1, 0, 7));
    ExpectVector3Near(pyramid[3], Vector3f(3, 4, 7));

    Vector3f center;
    float radius = 0;
    // A frustum whose far face is much larger than its near face: the far diagonal's midpoint holds all.
    const Vector3f wide[8] = {{-1, -1, 0},   {1, -1, 0},   {1, 1, 0},   {-1, 1, 0},
                              {-10, -10, 5}, {10, -10, 5}, {10, 10, 5}, {-10, 10, 5}};
    FrustumBoundingSphere(wide, center, radius);
    // The far corners are about 14.1 from this centre and the near ones about 5.2, so a sphere set
    // by the far face holds both.
    ExpectVector3Near(center, Vector3f(0, 0, 5));
    // A cube: the sphere through four of its corners is the circumscribed sphere.
    Vector3f cube[8];
    AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1)).GetCorners(cube);
    // The box numbers corners by bits while a frustum goes round each face in a ring, so entries 2
    // and 3 swap, as do 6 and 7. Without the swap the face diagonals would be edges.
    const Vector3f frustumOrder[8] = {cube[0], cube[1], cube[3], cube[2], cube[4], cube[5], cube[7], cube[6]};
    FrustumBoundingSphere(frustumOrder, center, radius);
    ExpectVector3Near(center, Vector3f(1, 2, 3));
    EXPECT_NEAR(radius, std::sqrt(3.0f), 1e-4f);
}

TEST(Bounds, Clipping)
{
    const Vector3f square[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    std::vector<Vector3f> newPoints;
    Vector3f out[8];
    // Two corners at x = 1 stay and two new ones appear where the edges cross x = 0, hence four
    // vertices and two new points.
    const int count = ClipPolygonByPlane(square, 4, Plane{{1, 0, 0}, 0}, out, newPoints);  // keeps x >= 0
    EXPECT_EQ(count, 4);
    // Must be read before the calls below, since the function appends to the list and doesn't
    // clear it.
    EXPECT_EQ(newPoints.size(), 2u);
    for (int i = 0; i < count; ++i)
        EXPECT_GE(out[i].x, 0.0f);
    EXPECT_EQ(ClipPolygonByPlane(square, 4, Plane{{1, 0, 0}, -5}, out, newPoints), 0);
    // Both vertices are in front of this plane, so the 0 comes from having fewer than three.
    EXPECT_EQ(ClipPolygonByPlane(square, 2, Plane{{1, 0, 0}, 5}, out, newPoints), 0);

    // A frustum inside the box: every corner kept and each projected onto the box's far wall.
    Vector3f corners[8];
    AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)).GetCorners(corners);
    const Vector3f frustum[8] = {corners[0], corners[1], corners[3], corners[2],
                                 corners[4], corners[5], corners[7], corners[6]};
    std::vector<Vector3f> points;
    // Projection goes against the direction, here towards positive z, so the wall that receives
    // the points is z = 2.
    ClipFrustumToBoxAlongDirection(frustum, Vector3f(0, 0, -1), MinMaxAABB(Vector3f(-2, -2, -2), Vector3f(2, 2, 2)),
                                   points);
    // The points come in pairs, a corner and then its projection, which is why entry 1 is a
    // projected one. The fatal check guards that read.
    ASSERT_EQ(points.size(), 48u);  // 6 faces x 4 corners, each with its projection
    EXPECT_FLOAT_EQ(points[1].z, 2.0f);
    std::vector<Vector3f> none;
    ClipFrustumToBoxAlongDirection(frustum, Vector3f(0, 0, -1), MinMaxAABB(Vector3f(5, 5, 5), Vector3f(6, 6, 6)), none);
    EXPECT_TRUE(none.empty());

    MinMaxAABB bounds;
    Matrix4x4f identity;
    identity.SetIdentity();
    const Vector3f polygon[4] = {{-3, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-3, 0.5f, 0}};
    // The plane keeps z >= -1 and the polygon lies at z = 0, so nothing is cut, and the identity
    // matrix leaves the points as they are. The limit on x is then the only change.
    ProjectClippedBounds(polygon, 1, Plane{{0, 0, 1}, 1}, identity, bounds);
    ExpectVector3Near(bounds.m_Min, Vector3f(-1, -0.5f, 0));  // x raised to -1
    ExpectVector3Near(bounds.m_Max, Vector3f(0.5f, 0.5f, 0));
}

}  // namespace
