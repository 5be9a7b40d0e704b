/*
 * Exercises key-framed curves of floats, vectors and quaternions through both ways of reading
 * them: Evaluate, which applies the wrap modes and keeps a cache, and EvaluateClamp, which holds
 * the end values outside the keys. Expected numbers come from closed forms of the cubic or from
 * ReferenceValue, a separate double-precision version of it. MakeCurve and RandomKeys build the
 * inputs. Because a cached segment can affect later answers, the order of calls on one curve is
 * part of what several tests check: they query, edit the curve, then query again.
 */
#include "Runtime/Foundation/AnimationCurve.h"

#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {
// Serves both as the slope that turns a segment into a step and as the limits reported for a curve
// without keys.
const float kInf = std::numeric_limits<float>::infinity();

Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// AddKey returns the index of the new key, or -1 when it refuses one, so the check catches a list
// that repeats a time. The check is not fatal: the curve is still returned, without the refused
// key.
AnimationCurve MakeCurve(std::initializer_list<Keyframe> keys, int32_t pre = kWrapClamp, int32_t post = kWrapClamp)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        EXPECT_GE(curve.AddKey(key), 0);
    curve.SetPreInfinity(pre);
    curve.SetPostInfinity(post);
    return curve;
}

// The Hermite segment in double precision, independent of the cache: t must lie within the keys.
double ReferenceValue(const std::vector<Keyframe>& keys, double t)
{
    // Needs at least two keys. The search stops at the second-last key, so keys[i + 1] exists. A
    // time equal to an inner key selects the segment that starts there, which matters where slopes
    // differ on the two sides.
    size_t i = 0;
    while (i + 2 < keys.size() && t >= keys[i + 1].time)
        ++i;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    if (t >= b.time)
        return b.value;
    // One operand is widened first, so that the subtraction itself is done in double and not
    // rounded to float.
    const double dx = double(b.time) - a.time;
    const double s = (t - a.time) / dx;
    const double s2 = s * s, s3 = s2 * s;
    // The basis polynomials work on s in 0..1, while slopes are per unit of time, hence the factor
    // dx on both slope terms.
    return a.value * (2 * s3 - 3 * s2 + 1) + dx * a.outSlope * (s3 - 2 * s2 + s) + dx * b.inSlope * (s3 - s2) +
           b.value * (3 * s2 - 2 * s3);
}

std::vector<Keyframe> RandomKeys(std::mt19937& random, int count)
{
    // Gaps of at least 0.05 keep the times strictly increasing, as ReferenceValue needs, and far
    // above the minimum fitting length of 0.0001 that would change the expected cubic.
    std::uniform_real_distribution<float> gap(0.05f, 1.0f);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    std::vector<Keyframe> keys;
    float time = value(random);
    for (int i = 0; i < count; ++i) {
        keys.push_back(Key(time, value(random), value(random), value(random)));
        time += gap(random);
    }
    return keys;
}
}  // namespace

TEST(AnimationCurve, EvaluatesTheHermiteSegment)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1)});
    EXPECT_FLOAT_EQ(0.5f, curve.Evaluate(0.5f));
    // With s = 0.25 this is 3 * 0.0625 - 2 * 0.015625 = 0.1875 - 0.03125.
    EXPECT_FLOAT_EQ(0.15625f, curve.Evaluate(0.25f));  // 3s^2 - 2s^3
    EXPECT_FLOAT_EQ(0.15625f, curve.EvaluateClamp(0.25f));
    EXPECT_FLOAT_EQ(0.0f, curve.Evaluate(0.0f));
    EXPECT_FLOAT_EQ(1.0f, curve.Evaluate(1.0f));
    EXPECT_FLOAT_EQ(1.0f, curve.EvaluateClamp(1.0f));

    // Slopes are per unit of time: a straight line of slope 2 over [1, 3].
    AnimationCurve line = MakeCurve({Key(1, 0, 2, 2), Key(3, 4, 2, 2)});
    // At t = 1.5, s is 0.25 and dx is 2: the slope terms give 0.5625 and -0.1875, the end value
    // gives 0.625, and the sum is 1, as on the line. Leaving out the factor dx would break this.
    for (float t : {1.0f, 1.5f, 2.25f, 2.9f})
        EXPECT_NEAR(2.0f * (t - 1.0f), line.Evaluate(t), 1e-5f) << t;
}

TEST(AnimationCurve, CachedAndSearchedEvaluationMatchTheSegmentsInAnyQueryOrder)
{
    std::mt19937 random(99);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Gives 2 to 16 keys; two is the least that ReferenceValue can handle.
        const std::vector<Keyframe> keys = RandomKeys(random, 2 + round % 15);
        AnimationCurve curve;
        curve.Assign(keys.data(), keys.data() + keys.size());
        const float begin = keys.front().time;
        const float end = keys.back().time;
        // Every query stays between the first and last key, because ReferenceValue has no notion
        // of wrapping.
        std::uniform_real_distribution<float> anywhere(begin, end);

        std::vector<float> queries;
        for (float t = begin; t < end; t += 0.013f)  // forward in small steps: hits and neighbour hints
            queries.push_back(t);
        for (float t = end; t >= begin; t -= 0.07f)  // backward
            queries.push_back(t);
        for (int i = 0; i < 200; ++i)  // jumps: binary search
            queries.push_back(anywhere(random));
        // All queries run on one curve, so each answer may depend on the segment cached by the one
        // before. The three groups are kept in sequence for that reason; sorting them would lose
        // the backward steps and the jumps.
        for (float t : queries) {
            const double expected = ReferenceValue(keys, t);
            // The margin is absolute near zero and grows with the value: 2e-4 at 0, 8e-4 at 3.
            const double tolerance = 2e-4 * (1.0 + std::fabs(expected));
            ASSERT_NEAR(expected, curve.Evaluate(t), tolerance) << t;
            ASSERT_NEAR(expected, curve.EvaluateClamp(t), tolerance) << t;
        }
    }
}

TEST(AnimationCurve, WrapModesOutsideTheKeys)
{
    // Keys (2, 0) and (4, 1) with flat slopes: the value at 2 + 2s is 3s^2 - 2s^3.
    struct Case {
        int32_t pre, post;
        std::vector<std::pair<float, float>> queries;  // (t, expected), evaluated in order on one curve
    };
    // The keys span a period of 2. Repeat takes 4.5 to 2.5, so s = 0.25, and 1.5 to 3.5, so s =
    // 0.75. Ping-pong mirrors every other period: 4.5 is 0.5 past the end and reads 3.5, giving
    // 0.84375, while 6.5 has turned round again and reads 2.5, giving 0.15625.
    const Case kCases[] = {
        {kWrapClamp, kWrapClamp, {{9.0f, 1.0f}, {4.0f, 1.0f}, {-5.0f, 0.0f}, {-4.5f, 0.0f}, {-2000.0f, 0.0f}}},
        {kWrapRepeat,
         kWrapRepeat,
         {{4.5f, 0.15625f},
          {4.6f, 0.216f},
          {10.5f, 0.15625f},
          {1.5f, 0.84375f},
          {-2.5f, 0.84375f},
          {4.0f, 0.0f}}},  // exactly at the last key, repeat gives the first key's value
        {kWrapPingPong, kWrapPingPong, {{4.5f, 0.84375f}, {6.5f, 0.15625f}, {1.5f, 0.15625f}, {-0.5f, 0.84375f}}},
        // Unknown modes wrap like repeat, without the cache.
        {7, -1, {{4.5f, 0.15625f}, {4.6f, 0.216f}, {1.5f, 0.84375f}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pre);
        // A new curve for each case keeps one mode's cached segment from answering for another.
        AnimationCurve curve = MakeCurve({Key(2, 0), Key(4, 1)}, c.pre, c.post);
        for (int pass = 0; pass < 2; ++pass) {  // the second pass may hit what the first cached
            for (const std::pair<float, float>& query : c.queries)
                EXPECT_NEAR(query.second, curve.Evaluate(query.first), 1e-5f) << query.first;
        }
        // The clamped evaluation ignores the wrap modes.
        EXPECT_FLOAT_EQ(1.0f, curve.EvaluateClamp(4.5f));
        EXPECT_FLOAT_EQ(0.0f, curve.EvaluateClamp(1.5f));
    }
}

TEST(AnimationCurve, InfiniteSlopesHoldTheLeftValue)
{
    // An infinite slope at either end of a segment is enough to make it a step: the first curve
    // has it leaving the left key, the second arriving at the right key.
    AnimationCurve leaving = MakeCurve({Key(0, 1, 0, kInf), Key(1, 5)}, kWrapPingPong, kWrapPingPong);
    AnimationCurve arriving = MakeCurve({Key(0, 1), Key(1, 5, kInf, 0)}, kWrapPingPong, kWrapPingPong);
    for (AnimationCurve* curve : {&leaving, &arriving}) {
        for (float t : {0.0f, 0.3f, 0.99f}) {
            EXPECT_FLOAT_EQ(1.0f, curve->Evaluate(t)) << t;
            EXPECT_FLOAT_EQ(1.0f, curve->EvaluateClamp(t)) << t;
        }
        EXPECT_FLOAT_EQ(1.0f, curve->Evaluate(1.5f));  // wrapped without the cache to 0.5
        // The step ends exactly at the right key. Ping-pong gives the last key's own value here,
        // where repeat would give the first key's.
        EXPECT_FLOAT_EQ(5.0f, curve->Evaluate(1.0f));
    }

    // Vector curves step per component; quaternion curves step all four components together.
    AnimationCurveTpl<Vector3f> vectors;
    KeyframeTpl<Vector3f> v0(0.0f, Vector3f(1, 1, 1));
    // Only x steps. The y and z slopes are zero, so halfway they reach 1 + 4 * 0.5 = 3.
    v0.outSlope = Vector3f(kInf, 0, 0);
    vectors.AddKey(v0);
    vectors.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f(5, 5, 5)));
    const Vector3f v = vectors.EvaluateClamp(0.5f);
    EXPECT_FLOAT_EQ(1.0f, v.x);
    EXPECT_FLOAT_EQ(3.0f, v.y);
    EXPECT_FLOAT_EQ(3.0f, v.z);
    EXPECT_FLOAT_EQ(3.0f, vectors.Evaluate(0.5f).z);

    AnimationCurveTpl<Quaternionf> rotations;
    KeyframeTpl<Quaternionf> q0(0.0f, Quaternionf(1, 1, 1, 1));
    // One infinite component holds all four. The values have length 2 and are expected back
    // unchanged, so evaluation must not normalize: that would turn each 1 into 0.5.
    q0.outSlope = Quaternionf(0, 0, kInf, 0);
    rotations.AddKey(q0);
    rotations.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(5, 5, 5, 5)));
    EXPECT_EQ(Quaternionf(1, 1, 1, 1), rotations.EvaluateClamp(0.5f));
    EXPECT_EQ(Quaternionf(1, 1, 1, 1), rotations.Evaluate(0.5f));
}

TEST(AnimationCurve, VectorAndQuaternionCurvesEvaluateEachComponentLikeAFloatCurve)
{
    std::mt19937 random(5);
    std::vector<Keyframe> components[4];
    for (std::vector<Keyframe>& keys : components)
        keys = RandomKeys(random, 6);
    AnimationCurveTpl<Vector3f> vectors;
    AnimationCurveTpl<Quaternionf> rotations;
    AnimationCurve floats[4];
    for (size_t i = 0; i < 6; ++i) {
        // Each random set has its own times, but a vector or quaternion key has a single one. The
        // times of set 0 are used for all, and the float keys below are moved to them too, so that
        // the segments line up.
        const float time = components[0][i].time;
        auto get = [&](int c, float Keyframe::*field) { return components[c][i].*field; };
        KeyframeTpl<Vector3f> v(time,
                                Vector3f(get(0, &Keyframe::value), get(1, &Keyframe::value), get(2, &Keyframe::value)));
        v.inSlope = Vector3f(get(0, &Keyframe::inSlope), get(1, &Keyframe::inSlope), get(2, &Keyframe::inSlope));
        v.outSlope = Vector3f(get(0, &Keyframe::outSlope), get(1, &Keyframe::outSlope), get(2, &Keyframe::outSlope));
        vectors.AddKey(v);
        KeyframeTpl<Quaternionf> q(time, Quaternionf(v.value.x, v.value.y, v.value.z, get(3, &Keyframe::value)));
        q.inSlope = Quaternionf(v.inSlope.x, v.inSlope.y, v.inSlope.z, get(3, &Keyframe::inSlope));
        q.outSlope = Quaternionf(v.outSlope.x, v.outSlope.y, v.outSlope.z, get(3, &Keyframe::outSlope));
        rotations.AddKey(q);
        for (int c = 0; c < 4; ++c) {
            Keyframe key = components[c][i];
            key.time = time;
            floats[c].AddKey(key);
        }
    }
    const std::pair<float, float> range = vectors.GetRange();
    EXPECT_EQ(floats[0].GetRange(), range);
    EXPECT_EQ(floats[0].GetRange(), rotations.GetRange());
    // Running one unit past both ends also compares the clamped values, not just the segments.
    for (float t = range.first - 1.0f; t < range.second + 1.0f; t += 0.05f) {
        const Vector3f v = vectors.EvaluateClamp(t);
        const Quaternionf q = rotations.EvaluateClamp(t);
        EXPECT_FLOAT_EQ(floats[0].EvaluateClamp(t), v.x) << t;
        EXPECT_FLOAT_EQ(floats[1].EvaluateClamp(t), v.y) << t;
        EXPECT_FLOAT_EQ(floats[2].EvaluateClamp(t), v.z) << t;
        EXPECT_FLOAT_EQ(floats[0].EvaluateClamp(t), q.x) << t;
        EXPECT_FLOAT_EQ(floats[3].EvaluateClamp(t), q.w) << t;
        EXPECT_FLOAT_EQ(floats[2].Evaluate(t), vectors.Evaluate(t).z) << t;
    }
}

TEST(AnimationCurve, VeryShortSegmentsAreFittedOverAMinimumLength)
{
    // Keys 0.00001 apart: the cubic is fitted over 0.0001, so halfway through the real segment the curve
    // has only reached s = 0.05 of its rise: 3 (0.05)^2 - 2 (0.05)^3.
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(0.00001f, 1)});
    // Fitting over the real length would give 0.5 here, far outside the margin.
    EXPECT_NEAR(0.00725f, curve.Evaluate(0.000005f), 1e-4f);
    EXPECT_NEAR(0.00725f, curve.EvaluateClamp(0.000005f), 1e-4f);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves)
{
    AnimationCurve empty;
    EXPECT_EQ(kWrapClamp, empty.GetPreInfinity());
    EXPECT_EQ(kWrapClamp, empty.GetPostInfinity());
    // The empty range is inverted, its start above its end, so it can't be mistaken for that of a
    // real key.
    EXPECT_EQ(std::make_pair(kInf, -kInf), empty.GetRange());
    for (float t : {-1.0f, 0.0f, 3.0f, kInf}) {
        EXPECT_EQ(0.0f, empty.Evaluate(t));
        EXPECT_EQ(0.0f, empty.EvaluateClamp(t));  // no key to read
    }
    EXPECT_EQ(Vector3f(0, 0, 0), AnimationCurveTpl<Vector3f>().EvaluateClamp(1.0f));

    // Repeat and ping-pong have a period of zero length here, and the slopes of 1 must not
    // extrapolate: at 100 that would give 105 instead of 7.
    AnimationCurve single = MakeCurve({Key(2, 7, 1, 1)}, kWrapRepeat, kWrapPingPong);
    EXPECT_EQ(std::make_pair(2.0f, 2.0f), single.GetRange());
    for (float t : {-10.0f, 2.0f, 2.5f, 100.0f}) {
        EXPECT_EQ(7.0f, single.Evaluate(t));
        EXPECT_EQ(7.0f, single.EvaluateClamp(t));
    }
}

TEST(AnimationCurve, AddAndRemoveKeysKeepTimeOrderAndInvalidateTheCaches)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1)});
    // These two queries fill the caches that the insertions below must discard.
    EXPECT_FLOAT_EQ(0.5f, curve.Evaluate(0.5f));
    EXPECT_FLOAT_EQ(0.5f, curve.EvaluateClamp(0.5f));

    EXPECT_EQ(-1, curve.AddKey(Key(1, 9)));  // a key at that time exists
    ASSERT_EQ(2, curve.GetKeyCount());
    // The refused key must not overwrite the one already there: the value stays 1, not 9.
    EXPECT_EQ(1.0f, curve.GetKey(1).value);

    // The result is the position in time order, not the order of insertion: 0.5 lands between 0
    // and 1, and -1 goes in front.
    EXPECT_EQ(1, curve.AddKey(Key(0.5f, 3)));
    EXPECT_EQ(0, curve.AddKey(Key(-1, 4)));
    ASSERT_EQ(4, curve.GetKeyCount());
    const float times[4] = {-1, 0, 0.5f, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(times[i], curve.GetKey(i).time);
    // The caches filled inside [0, 1) before the insertion no longer apply.
    EXPECT_FLOAT_EQ(3.0f, curve.Evaluate(0.5f));
    EXPECT_FLOAT_EQ(3.0f, curve.EvaluateClamp(0.5f));

    // The end index is exclusive, so this drops the keys at 0 and 0.5.
    curve.RemoveKeys(1, 3);
    ASSERT_EQ(2, curve.GetKeyCount());
    EXPECT_EQ(-1.0f, curve.GetKey(0).time);
    EXPECT_EQ(1.0f, curve.GetKey(1).time);
    EXPECT_FLOAT_EQ(2.5f, curve.Evaluate(0.0f));  // halfway between 4 and 1
    EXPECT_FLOAT_EQ(2.5f, curve.EvaluateClamp(0.0f));

    // A range that is partly outside is refused as a whole: key 1 exists but is kept.
    curve.RemoveKeys(1, 5);  // past the end: nothing
    curve.RemoveKeys(-1, 1);
    EXPECT_EQ(2, curve.GetKeyCount());
    curve.RemoveKeys(0, 2);
    EXPECT_EQ(0, curve.GetKeyCount());
    EXPECT_EQ(0.0f, curve.Evaluate(0.0f));
}

TEST(AnimationCurve, ChangingWrapModesInvalidatesTheCache)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1)});
    EXPECT_FLOAT_EQ(1.0f, curve.Evaluate(1.25f));  // clamp, cached up to infinity
    curve.SetPostInfinity(kWrapRepeat);
    // Without invalidation the cached clamp would still answer 1. Repeat reads 0.25 instead.
    EXPECT_FLOAT_EQ(0.15625f, curve.Evaluate(1.25f));
    // The mode before the keys is still clamp; this also caches that side ahead of the next
    // change.
    EXPECT_FLOAT_EQ(0.0f, curve.Evaluate(-0.5f));
    curve.SetPreInfinity(kWrapPingPong);
    EXPECT_FLOAT_EQ(0.5f, curve.Evaluate(-0.5f));
}

TEST(AnimationCurve, ScaleKeyTimesStretchesTheCurve)
{
    std::mt19937 random(3);
    const std::vector<Keyframe> keys = RandomKeys(random, 5);
    AnimationCurve original, scaled;
    original.Assign(keys.data(), keys.data() + keys.size());
    scaled.Assign(keys.data(), keys.data() + keys.size());
    scaled.Evaluate(keys[1].time);  // fill the cache before scaling
    scaled.ScaleKeyTimes(2.5f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(keys[i].time * 2.5f, scaled.GetKey(i).time);
        EXPECT_FLOAT_EQ(keys[i].value, scaled.GetKey(i).value);
        // Slopes shrink as times grow, so that dx times slope, and with it the shape, is kept: a
        // segment of 0.4 with slope 3 becomes one of 1.0 with slope 1.2, and both products are
        // 1.2.
        EXPECT_FLOAT_EQ(keys[i].outSlope / 2.5f, scaled.GetKey(i).outSlope);
    }
    const std::pair<float, float> range = original.GetRange();
    for (float t = range.first; t <= range.second; t += 0.03f)
        EXPECT_NEAR(original.Evaluate(t), scaled.Evaluate(t * 2.5f), 1e-4f) << t;
}
