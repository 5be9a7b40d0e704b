#pragma once
// Keyframed cubic Hermite curves of a float, a Vector3f or a Quaternionf over time, with wrap modes before
// the first and after the last key. Particles evaluate curves per particle and frame, so each curve caches
// the segment it evaluated last as ready-made cubic coefficients: repeated evaluation inside one segment
// is a range test and four multiply-adds.
#include "Runtime/Foundation/DynamicArray.h"

#include <cstdint>
#include <utility>

// One key: the value at `time` and the curve's slopes arriving at it and leaving it. A slope of exactly
// +infinity makes a step: the segment on that side holds its left key's value.
template <class T>
struct KeyframeTpl {
    float time;
    T value;
    T inSlope;
    T outSlope;

    KeyframeTpl() = default;  // uninitialised
    KeyframeTpl(float time_, const T& value_) : time(time_), value(value_), inSlope(T{}), outSlope(T{}) {}

    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

// Wrap modes (m_PreInfinity, m_PostInfinity). Any other value wraps like kWrapRepeat, without the cache.
enum : int32_t {
    kWrapPingPong = 0,
    kWrapRepeat = 1,
    kWrapClamp = 2,
};

// Instantiated for float, Vector3f and Quaternionf (in AnimationCurve.cpp). Evaluate(t) writes the curve's own
// cache: one curve must not be evaluated so from several threads at once; Evaluate(t, cache) with a cache of the
// caller's may be, from any thread, while nothing changes the curve.
template <class T>
class AnimationCurveTpl {
public:
    typedef KeyframeTpl<T> Keyframe;

    // The segment last evaluated: for t in [time, timeEnd) the curve is d + dt (c + dt (b + dt a)), with
    // dt = t - time (per component). `index` is the segment's left key, the search hint of the next miss.
    struct Cache {
        int32_t index;
        float time;
        float timeEnd;
        T coeff[4];  // a, b, c, d
    };
    static constexpr float kCacheMiss = __builtin_huge_valf();

    // No keys; both wrap modes clamp.
    AnimationCurveTpl();

    // Wrap modes apply outside the keys' range; the evaluation cache is used and refilled. An empty curve
    // gives 0; a one-key curve gives that key's value everywhere.
    T Evaluate(float t) { return Evaluate(t, m_EvaluationCache); }
    // The same through the caller's cache (EmptyCache() at first; the curve's own is not touched).
    T Evaluate(float t, Cache& cache) const;
    static Cache EmptyCache() { return Cache{0, kCacheMiss, kCacheMiss, {}}; }
    // The first or last key's value outside the keys' range, ignoring the wrap modes; uses the clamp cache.
    // An empty curve gives 0.
    T EvaluateClamp(float t);

    // (first key time, last key time); (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;

    // Inserts the key in time order and answers its index, or -1 (nothing changes but the caches) when a
    // key has exactly that time.
    int AddKey(const Keyframe& key);
    // Erases the keys [first, last); an out-of-range request erases nothing.
    void RemoveKeys(int first, int last);
    // Stretches time by `factor`: times are multiplied, slopes divided, values kept.
    void ScaleKeyTimes(float factor);
    // No evaluation hits either cache afterwards.
    void InvalidateCache();

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Keyframe& GetKey(int index) const { return m_Curve[index]; }
    const dynamic_array<Keyframe>& GetKeys() const { return m_Curve; }
    // The cubic a, b, c, d of the segment between two keys, in dt = t - left.time: the Hermite rule every
    // evaluation uses (segments shorter than 1e-4 count as 1e-4; a slope of +infinity on either side holds the
    // left value).
    static void SegmentCoefficients(const Keyframe& left, const Keyframe& right, T coeff[4]);
    // Replaces every key; they must be in ascending time order.
    void Assign(const Keyframe* first, const Keyframe* last);

    int32_t GetPreInfinity() const { return m_PreInfinity; }
    int32_t GetPostInfinity() const { return m_PostInfinity; }
    void SetPreInfinity(int32_t mode);
    void SetPostInfinity(int32_t mode);

    // Stored as "AnimationCurve" version 2: "m_Curve" (vector of "Keyframe"), "m_PreInfinity",
    // "m_PostInfinity". The keys are read straight into the key array; every read kind checks the stored
    // count against the bytes left before it grows. Reads end by invalidating the caches.
    static const char* GetTypeString() { return "AnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    std::pair<int, int> FindIndexForSampling(const Cache& cache, float t) const;
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    T EvaluateWithoutCache(float t) const;
    float WrapTime(float t) const;

    Cache m_EvaluationCache;
    Cache m_ClampCache;
    dynamic_array<Keyframe> m_Curve;
    int32_t m_PreInfinity;
    int32_t m_PostInfinity;
};

typedef KeyframeTpl<float> Keyframe;
typedef AnimationCurveTpl<float> AnimationCurve;

template <class T>
template <class TransferFunction>
void AnimationCurveTpl<T>::Transfer(TransferFunction& transfer)
{
    const uint32_t kFieldMetaFlags = 1;
    transfer.DeclareVersion(2);
    // A checked read that finds no "m_Curve" keeps the current keys.
    transfer.Transfer(m_Curve, "m_Curve", kFieldMetaFlags);
    transfer.Transfer(m_PreInfinity, "m_PreInfinity", kFieldMetaFlags);
    transfer.Transfer(m_PostInfinity, "m_PostInfinity", kFieldMetaFlags);
    if constexpr (TransferFunction::kIsReading)
        InvalidateCache();
}
