/*
 * Evaluates keyframed curves by finding the segment around a time, turning it into cubic
 * coefficients and keeping those in a cache for the next query. Evaluate handles repeat and clamp
 * through the cache and passes other wrap modes to EvaluateWithoutCache, which wraps the time and
 * sums the Hermite form directly. The searches rely on keys in ascending time order. Whatever
 * changes keys or wrap modes here also invalidates the curve's two caches, because a cache hit
 * looks at neither.
 */
#include "Runtime/Foundation/AnimationCurve.h"

#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

static_assert(sizeof(Keyframe) == 16, "time, value, inSlope, outSlope: the layout script code copies as is");

namespace {
const float kInfinity = std::numeric_limits<float>::infinity();
// Segments shorter than this are fitted as if they were this long, so the cubic stays finite.
const float kMinimumSegmentLength = 0.0001f;

template <class T>
inline T EvaluateCubic(const typename AnimationCurveTpl<T>::Cache& cache, float t)
{
    const float dt = t - cache.time;
    return cache.coeff[3] + (cache.coeff[2] + (cache.coeff[1] + cache.coeff[0] * dt) * dt) * dt;
}

// Cache of a constant value over [time, timeEnd); the segment index (the search hint) is kept.
template <class Cache, class T>
inline void FillConstantCache(Cache& cache, float time, float timeEnd, const T& value)
{
    cache.time = time;
    cache.timeEnd = timeEnd;
    cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = T{};
    cache.coeff[3] = value;
}

// Steps (a slope of +infinity on either side of a segment) hold the left value: float curves test the one
// pair of slopes, vector curves each component, quaternion curves all four components at once.
inline void ApplySteps(float coeff[4], float m1, float m2, float value)
{
    // Runs after the cubic has been computed and overwrites it, since an infinite slope leaves
    // infinities or NaN in the coefficients.
    if (m1 == kInfinity || m2 == kInfinity) {
        coeff[0] = coeff[1] = coeff[2] = 0.0f;
        coeff[3] = value;
    }
}

inline void ApplySteps(Vector3f coeff[4], const Vector3f& m1, const Vector3f& m2, const Vector3f& value)
{
    // A component with finite slopes keeps its cubic, so one axis can step while the others move
    // smoothly.
    for (int i = 0; i < 3; ++i) {
        if (m1[i] == kInfinity || m2[i] == kInfinity) {
            coeff[0][i] = coeff[1][i] = coeff[2][i] = 0.0f;
            coeff[3][i] = value[i];
        }
    }
}

inline bool HasInfiniteComponent(const Quaternionf& q)
{
    return q.x == kInfinity || q.y == kInfinity || q.z == kInfinity || q.w == kInfinity;
}

inline void ApplySteps(Quaternionf coeff[4], const Quaternionf& m1, const Quaternionf& m2, const Quaternionf& value)
{
    if (HasInfiniteComponent(m1) || HasInfiniteComponent(m2)) {
        coeff[0] = coeff[1] = coeff[2] = Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
        coeff[3] = value;
    }
}

// The same step rule for a value that is already evaluated. The slopes are tested rather than the
// result, because infinity times a zero weight gives NaN, not infinity.
inline float StepValue(float hermite, float m1, float m2, float left)
{
    return m1 == kInfinity || m2 == kInfinity ? left : hermite;
}

inline Vector3f StepValue(Vector3f hermite, const Vector3f& m1, const Vector3f& m2, const Vector3f& left)
{
    for (int i = 0; i < 3; ++i) {
        if (m1[i] == kInfinity || m2[i] == kInfinity)
            hermite[i] = left[i];
    }
    return hermite;
}

inline Quaternionf StepValue(const Quaternionf& hermite, const Quaternionf& m1, const Quaternionf& m2,
                             const Quaternionf& left)
{
    return HasInfiniteComponent(m1) || HasInfiniteComponent(m2) ? left : hermite;
}

// begin + the offset of t into [begin, begin + length), repeated.
inline float RepeatTime(float t, float begin, float length)
{
    // The floor also brings times before begin into range. With begin 1 and length 2, t = 6 gives
    // 1 + (5 - 4) = 2, and t = 0 gives 1 + (-1 + 2) = 2.
    return begin + ((t - begin) - length * std::floor((t - begin) / length));
}
}  // namespace

template <class T>
AnimationCurveTpl<T>::AnimationCurveTpl() : m_PreInfinity(kWrapClamp), m_PostInfinity(kWrapClamp)
{
    for (Cache* cache : {&m_EvaluationCache, &m_ClampCache}) {
        for (T& coeff : cache->coeff)
            coeff = T{};
    }
    InvalidateCache();
}

// With both times at +infinity the range test fails for every t: a finite t is below the start,
// and an infinite t is not below the end. Caches held by callers are not reached, so after a
// change to the curve they must start again from EmptyCache().
template <class T>
void AnimationCurveTpl<T>::InvalidateCache()
{
    for (Cache* cache : {&m_EvaluationCache, &m_ClampCache}) {
        cache->index = 0;
        cache->time = kInfinity;
        cache->timeEnd = kInfinity;
    }
}

template <class T>
T AnimationCurveTpl<T>::Evaluate(float t, Cache& cache) const
{
    const int count = GetKeyCount();
    if (count == 1)
        return m_Curve[0].value;
    // Tested before the empty check to keep the frequent hit short. An empty curve cannot hit its
    // own caches, as removing keys invalidates them.
    if (cache.time <= t && t < cache.timeEnd)
        return EvaluateCubic<T>(cache, t);
    if (count == 0)
        return T{};

    const float begin = m_Curve[0].time;
    const float end = m_Curve[count - 1].time;
    if (t >= end) {
        if (m_PostInfinity == kWrapRepeat) {
            // Rounding can put the wrapped time slightly outside the keys, so it is held to
            // [begin, end].
            float wrapped = RepeatTime(t, begin, end - begin);
            wrapped = wrapped < begin ? begin : wrapped;
            wrapped = wrapped > end ? end : wrapped;
            const std::pair<int, int> segment = FindIndexForSampling(cache, wrapped);
            // Shifting the segment by t - wrapped stores it in unwrapped time, so later queries in
            // the same cycle hit directly. With keys at 0 and 2, t = 5 wraps to 1, the offset is 4
            // and the cache covers [4, 6).
            CalculateCacheData(cache, segment.first, segment.second, t - wrapped);
            return EvaluateCubic<T>(cache, t);
        }
        if (m_PostInfinity == kWrapClamp) {
            FillConstantCache(cache, end, kInfinity, m_Curve[count - 1].value);
            return cache.coeff[3];
        }
        // Ping-pong and unknown modes end here and leave the cache as it was.
        return EvaluateWithoutCache(t);
    }
    if (t < begin) {
        if (m_PreInfinity == kWrapRepeat) {
            const float wrapped = RepeatTime(t, begin, end - begin);
            const std::pair<int, int> segment = FindIndexForSampling(cache, wrapped);
            CalculateCacheData(cache, segment.first, segment.second, t - wrapped);
            return EvaluateCubic<T>(cache, t);
        }
        if (m_PreInfinity == kWrapClamp) {
            // Starts well before t so that earlier queries nearby hit as well.
            FillConstantCache(cache, t - 1000.0f, begin, m_Curve[0].value);
            return cache.coeff[3];
        }
        return EvaluateWithoutCache(t);
    }
    const std::pair<int, int> segment = FindIndexForSampling(cache, t);
    CalculateCacheData(cache, segment.first, segment.second, 0.0f);
    return EvaluateCubic<T>(cache, t);
}

template <class T>
T AnimationCurveTpl<T>::EvaluateClamp(float t)
{
    const int count = GetKeyCount();
    // Empty curves give 0 rather than reading a key that is not there.
    if (count <= 1)
        return count == 1 ? m_Curve[0].value : T{};
    Cache& cache = m_ClampCache;
    if (cache.time <= t && t < cache.timeEnd)
        return EvaluateCubic<T>(cache, t);

    const Keyframe& first = m_Curve[0];
    const Keyframe& last = m_Curve[count - 1];
    if (t > last.time) {
        FillConstantCache(cache, last.time, kInfinity, last.value);
    } else if (t < first.time) {
        FillConstantCache(cache, t - 1000.0f, first.time, first.value);
    } else {
        // At exactly the last key's time both indices are the last key. The cached range is then
        // empty and never hits, but dt is 0 and the key's value comes out.
        const std::pair<int, int> segment = FindIndexForSampling(cache, t);
        CalculateCacheData(cache, segment.first, segment.second, 0.0f);
    }
    return EvaluateCubic<T>(cache, t);
}

template <class T>
std::pair<int, int> AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float t) const
{
    const int count = GetKeyCount();
    const int last = count - 1;
    const Keyframe* keys = m_Curve.data();
    int i = cache.index;
    // A hint outside the array is ignored and the binary search decides.
    if (i >= 0 && i < count) {
        // The neighbouring segments first: evaluation usually moves a little from the last query.
        if (t > keys[i].time) {
            // Looks at up to three segments going forward. Keys ascend, so the first key later
            // than t closes the right segment; a time at or past the last key falls through to the
            // binary search.
            for (int j = 0; j < 3; ++j) {
                if (i + j + 1 < count && t < keys[i + j + 1].time)
                    return {i + j, std::min(last, i + j + 1)};
            }
        } else {
            // Steps back over at most three keys to the first one at or before t. With hint 4 and
            // t between keys 2 and 3, it tries 4, 3 and 2 and answers {2, 3}.
            for (int j = 0; j < 3; ++j) {
                if (i >= 0 && t >= keys[i].time)
                    return {i, std::min(last, i + 1)};
                --i;
            }
        }
    }
    // Finds the first key strictly later than t, so a time equal to a key starts that key's
    // segment. For keys at 0, 1 and 3, t = 1 gives {1, 2} and t = 3 gives {2, 2}.
    const Keyframe* above =
        std::upper_bound(keys, keys + count, t, [](float time, const Keyframe& key) { return time < key.time; });
    const int k = static_cast<int>(above - keys);
    // A time before the first key (rounding in the wrap arithmetic, or keys stored out of order) still gets a
    // segment inside the array.
    return {std::max(k - 1, 0), std::min(k, last)};
}

template <class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    const Keyframe& left = m_Curve[lhs];
    const Keyframe& right = m_Curve[rhs];
    cache.index = lhs;
    // The offset moves only the range. The coefficients depend on differences between the keys, so
    // they hold for any cycle.
    cache.time = left.time + timeOffset;
    cache.timeEnd = right.time + timeOffset;

    SegmentCoefficients(left, right, cache.coeff);
}

template <class T>
void AnimationCurveTpl<T>::SegmentCoefficients(const Keyframe& left, const Keyframe& right, T coeff[4])
{
    float dx = right.time - left.time;
    if (dx < kMinimumSegmentLength)
        dx = kMinimumSegmentLength;
    const T& m1 = left.outSlope;
    const T& m2 = right.inSlope;
    const T dy = right.value - left.value;
    const float k = 1.0f / (dx * dx);
    // Hermite form expanded into powers of dt. For dx = 1, values 0 to 1 and zero slopes, a = -2
    // and b = 3, so dt = 0.5 gives 0.75 - 0.25 = 0.5.
    coeff[0] = (m1 * dx + m2 * dx - dy * 2.0f) * k / dx;
    coeff[1] = (dy * 3.0f - m1 * (2.0f * dx) - m2 * dx) * k;
    coeff[2] = m1;
    coeff[3] = left.value;
    ApplySteps(coeff, m1, m2, left.value);
}

template <class T>
float AnimationCurveTpl<T>::WrapTime(float t) const
{
    // Needs at least one key; Evaluate answers for an empty curve before it can get here.
    const float begin = m_Curve[0].time;
    const float end = m_Curve[GetKeyCount() - 1].time;
    const float length = end - begin;
    int32_t mode;
    if (t < begin)
        mode = m_PreInfinity;
    else if (t > end)
        mode = m_PostInfinity;
    else
        return t;
    if (mode == kWrapClamp)
        return t < begin ? begin : end;
    if (mode == kWrapPingPong) {
        // r is the distance from the turning point within a cycle of twice the length. With begin
        // 0 and length 2, t = 3 gives r = 1 and time 1, on the way back.
        const float r = std::fabs((t - begin) - 2.0f * length * std::floor((t - begin) / (2.0f * length)) - length);
        return begin + (length - r);
    }
    return RepeatTime(t, begin, length);
}

template <class T>
T AnimationCurveTpl<T>::EvaluateWithoutCache(float t) const
{
    if (GetKeyCount() == 1)
        return m_Curve[0].value;
    const float wrapped = WrapTime(t);
    // The curve's own cache gives only a search hint here, and nothing is written to it.
    const std::pair<int, int> segment = FindIndexForSampling(m_EvaluationCache, wrapped);
    const Keyframe& left = m_Curve[segment.first];
    const Keyframe& right = m_Curve[segment.second];
    const float dx = right.time - left.time;
    float s = 0.0f;
    T m1 = T{};
    T m2 = T{};
    // Both ends can be the same key, at the last key's time for instance. Leaving s and the slopes
    // at 0 avoids dividing by zero and yields the left value.
    if (dx != 0.0f) {
        s = (wrapped - left.time) / dx;
        m1 = left.outSlope * dx;
        m2 = right.inSlope * dx;
    }
    const float s2 = s * s;
    const float s3 = s2 * s;
    const T hermite = left.value * (2.0f * s3 - 3.0f * s2 + 1.0f) + m1 * (s3 - 2.0f * s2 + s) + m2 * (s3 - s2) +
                      right.value * (3.0f * s2 - 2.0f * s3);
    return StepValue(hermite, left.outSlope, right.inSlope, left.value);
}

template <class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    // The reversed infinities leave other ranges unchanged when ranges are combined by min and
    // max.
    if (m_Curve.empty())
        return {kInfinity, -kInfinity};
    return {m_Curve[0].time, m_Curve[GetKeyCount() - 1].time};
}

template <class T>
int AnimationCurveTpl<T>::AddKey(const Keyframe& key)
{
    InvalidateCache();
    const Keyframe copy = key;  // the key may be one of ours, and inserting moves them
    Keyframe* at = std::lower_bound(m_Curve.begin(), m_Curve.end(), copy.time,
                                    [](const Keyframe& existing, float time) { return existing.time < time; });
    // The search stops at the first key not earlier than the new one, so only that key can share
    // its time.
    if (at != m_Curve.end() && at->time == copy.time)
        return -1;
    // Taken before the insertion, which may move the storage and leave the pointer stale.
    const int index = static_cast<int>(at - m_Curve.begin());
    // A null result from insert is answered with the same -1 as a duplicate time.
    if (m_Curve.insert(at, &copy, &copy + 1) == nullptr)
        return -1;
    return index;
}

template <class T>
void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    InvalidateCache();
    const int count = GetKeyCount();
    if (first < 0 || last > count || first >= last)
        return;
    Keyframe* keys = m_Curve.data();
    // Source and target may overlap, hence memmove. Removing [1, 3) from five keys moves keys 3
    // and 4 to 1 and 2 and leaves three.
    std::memmove(keys + first, keys + last, size_t(count - last) * sizeof(Keyframe));
    m_Curve.resize_uninitialized(size_t(count - (last - first)));
}

template <class T>
void AnimationCurveTpl<T>::ScaleKeyTimes(float factor)
{
    // Slopes are value per time, so dividing them keeps slope times segment length, and with it
    // the shape. Factor 2 turns slope 3 into 1.5. The factor must be positive and finite: a
    // negative one would reverse the key order the searches need. Infinite step slopes stay
    // infinite.
    for (Keyframe& key : m_Curve) {
        key.time *= factor;
        key.inSlope = key.inSlope / factor;
        key.outSlope = key.outSlope / factor;
    }
    InvalidateCache();
}

template <class T>
void AnimationCurveTpl<T>::Assign(const Keyframe* first, const Keyframe* last)
{
    m_Curve.assign(first, last);
    // Both caches still describe segments of the old keys.
    InvalidateCache();
}

template <class T>
void AnimationCurveTpl<T>::SetPreInfinity(int32_t mode)
{
    m_PreInfinity = mode;
    InvalidateCache();  // a cached wrapped or clamped segment may no longer apply
}

template <class T>
void AnimationCurveTpl<T>::SetPostInfinity(int32_t mode)
{
    m_PostInfinity = mode;
    InvalidateCache();
}

// The member templates are defined in this source file, so a curve of another type needs its own
// instantiation here to link.
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
