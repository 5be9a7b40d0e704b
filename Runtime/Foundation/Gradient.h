#pragma once
// Compact colour gradient: up to eight colour keys and eight alpha keys over 0..1, kept inline (68 bytes, no
// allocation) so that particle modules can hold many and copy or store them as plain data.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/ColorRGBA32.h"

#include <cstdint>

// Input records of Gradient::SetKeys. The alpha of a colour key's colour is ignored.
struct GradientColorKey {
    ColorRGBAf color;
    float time;
};
struct GradientAlphaKey {
    float alpha;
    float time;
};

// The evaluation table particle code reads: colour and alpha keys merged into one sorted list of at most 16,
// with the reciprocal of every segment's length pre-divided for 8.8 fixed-point interpolation.
struct OptimizedGradient {
    uint32_t m_Colors[16];         // packed r, g, b, a of each merged key (r the low byte)
    uint32_t m_Times[16];          // 0..65535
    uint32_t m_RcpTimeDeltas[16];  // [k] = 2^24 / (time[k] - time[k - 1]) + 1 for k >= 1; [0] is not written
    uint32_t m_KeyCount;
};

// 4-byte aligned: two padding bytes follow the counts, as in the stored layout's alignment.
class alignas(4) Gradient {
public:
    static constexpr int kMaxKeys = 8;

    // Two opaque white keys at times 0 and 1 for both colour and alpha.
    Gradient();
    ~Gradient();

    // At most eight keys of each set are taken; fewer than two keep the default second key (a copy of the
    // first at time 1). Keys are sorted by time; equal times keep their order. Channels and times are
    // clamped to 0..1.
    void SetKeys(const GradientColorKey* colorKeys, int colorKeyCount, const GradientAlphaKey* alphaKeys,
                 int alphaKeyCount);
    void SetColorKeys(const GradientColorKey* keys, int count);
    void SetAlphaKeys(const GradientAlphaKey* keys, int count);

    void BuildOptimizedGradient(OptimizedGradient& out) const;
    // The colour at t (0..1, clamped) straight from the keys: t becomes a 16-bit time, colour keys blend r, g, b
    // (opaque white with fewer than two), alpha keys blend a (the colour blend's a with fewer than two).
    ColorRGBA32 Evaluate(float t) const;

    // Stored as "GradientNEW": the eight key words, eight colour times, eight alpha times and the two counts
    // (66 bytes), then aligned to 4. Reads leave the counts in 2..8 (see EnforceKeyCountsAfterRead).
    static const char* GetTypeString() { return "GradientNEW"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Key i's r, g, b belong to colour key i and its a to alpha key i. Keys in use (the first m_NumColorKeys
    // or m_NumAlphaKeys) are sorted by their times, which are 0..65535 for 0..1.
    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;

private:
    uint32_t EvaluateTime16(uint32_t time) const;
    // Stored counts come from files: above 8 would index past the key arrays and the 16-word table, so they
    // are cut to 8 (logged); below 2 get the default second key, as the setters do.
    void EnforceKeyCountsAfterRead();
};

template <class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer)
{
    static const char* const kKeyNames[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const kColorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                          "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const kAlphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                          "atime4", "atime5", "atime6", "atime7"};
    const uint32_t kFieldMetaFlags = 1;
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_Keys[i], kKeyNames[i], kFieldMetaFlags);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i], kFieldMetaFlags);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i], kFieldMetaFlags);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", kFieldMetaFlags);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", kFieldMetaFlags);
    transfer.AlignTo4();
    if constexpr (TransferFunction::kIsReading)
        EnforceKeyCountsAfterRead();
}

// The optimized table at t (0..1, clamped), blended in 8.8 fixed point; opaque white with fewer than two keys.
uint32_t EvaluateOptimizedGradient(const OptimizedGradient& gradient, float t);
