/*
 * Stores colour and alpha keys as 8-bit channels with 16-bit times, and blends between
 * neighbouring keys in integer arithmetic. The two tracks share the key slots, colour in r, g, b
 * and alpha in a, but have separate times and counts, so each is set and sorted on its own. The
 * setters leave each track sorted with at least two keys, which evaluation relies on.
 * BuildOptimizedGradient merges both tracks into one table with precomputed reciprocals, and
 * EvaluateOptimizedGradient samples that table without dividing.
 */
#include "Runtime/Foundation/Gradient.h"

#include "Runtime/Foundation/LogAssert.h"

#include <algorithm>
#include <cmath>

static_assert(sizeof(Gradient) == 68, "8 keys, 8 + 8 times, 2 counts and 2 padding bytes");
static_assert(sizeof(OptimizedGradient) == 49 * 4, "49 words");

namespace {
const uint16_t kTimeOne = 65535;

// Clamped to 0..1 first; NaN counts as below 0, so no NaN reaches the integer conversion.
uint8_t QuantizeChannel(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value > 1.0f)
        return 255;
    // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

uint16_t QuantizeTime(float time)
{
    if (!(time > 0.0f))
        return 0;
    if (time > 1.0f)
        return kTimeOne;
    return static_cast<uint16_t>(time * 65535.0f + 0.5f);
}

// Stable sort of the first `count` entries: `less(i, j)` compares entries, `exchange(i, j)` swaps them.
// A gnome sort: at most eight or sixteen entries, usually already in order.
template <class Less, class Exchange>
void GnomeSort(int count, Less less, Exchange exchange)
{
    // After a swap j steps back, since the moved entry may also precede the one before it: 3, 1, 2
    // becomes 1, 3, 2 and then 1, 2, 3. The comparison must be strict, or equal entries would swap
    // forever.
    int j = 0;
    while (j + 1 < count) {
        if (less(j + 1, j)) {
            exchange(j, j + 1);
            if (j > 0)
                --j;
        } else {
            ++j;
        }
    }
}

void ExchangeColors(ColorRGBA32& x, ColorRGBA32& y)
{
    std::swap(x.r, y.r);
    std::swap(x.g, y.g);
    std::swap(x.b, y.b);
}

// Turns slot 0 into a constant colour over the whole time range. With no keys supplied, that is
// whatever colour the slot already held. Alpha is untouched.
void ApplyColorFallback(Gradient& gradient)
{
    gradient.m_NumColorKeys = 2;
    gradient.m_Keys[1].r = gradient.m_Keys[0].r;
    gradient.m_Keys[1].g = gradient.m_Keys[0].g;
    gradient.m_Keys[1].b = gradient.m_Keys[0].b;
    gradient.m_ColorTimes[0] = 0;
    gradient.m_ColorTimes[1] = kTimeOne;
}

void ApplyAlphaFallback(Gradient& gradient)
{
    gradient.m_NumAlphaKeys = 2;
    gradient.m_Keys[1].a = gradient.m_Keys[0].a;
    gradient.m_AlphaTimes[0] = 0;
    gradient.m_AlphaTimes[1] = kTimeOne;
}

// The key index i of the first segment [time i, time i + 1] that ends at or after t, or -1. t is clamped
// to the keys' range first; the 8.8 interpolation fraction (0..256) comes back in `fraction`.
int FindSegment(const uint16_t* times, int count, uint32_t& t, uint32_t& fraction)
{
    // The caller's t is changed here. It ends at or below the last time, so with two or more keys
    // some segment matches; -1 is left for a single key.
    t = std::max<uint32_t>(t, times[0]);
    t = std::min<uint32_t>(t, times[count - 1]);
    for (int i = 0; i + 1 < count; ++i) {
        if (times[i + 1] >= t) {
            const uint32_t begin = times[i];
            uint32_t length = uint32_t(times[i + 1]) - begin;
            // In sorted times this happens only when the first two keys coincide and t sits on
            // them; the fraction is then 0, which selects the first key.
            if (length == 0)
                length = 1;
            // Halfway through a length of 100, (50 << 16) / 100 = 32768, and the shift gives 128.
            // The largest offset, 65535, still fits 32 bits after the shift.
            fraction = (((t - begin) << 16) / length) >> 8;
            return i;
        }
    }
    return -1;
}
}  // namespace

Gradient::Gradient()
{
    for (int i = 0; i < kMaxKeys; ++i) {
        m_Keys[i] = i < 2 ? ColorRGBA32(255, 255, 255, 255) : ColorRGBA32(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_ColorTimes[1] = kTimeOne;
    m_AlphaTimes[1] = kTimeOne;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

Gradient::~Gradient() = default;

void Gradient::SetKeys(const GradientColorKey* colorKeys, int colorKeyCount, const GradientAlphaKey* alphaKeys,
                       int alphaKeyCount)
{
    // The order of the two calls does not matter, as neither writes a field the other uses.
    SetColorKeys(colorKeys, colorKeyCount);
    SetAlphaKeys(alphaKeys, alphaKeyCount);
}

void Gradient::SetColorKeys(const GradientColorKey* keys, int count)
{
    // A null array or a negative count acts as no keys, and keys past the eighth are ignored.
    const int n = keys == nullptr ? 0 : std::clamp(count, 0, int(kMaxKeys));
    for (int i = 0; i < n; ++i) {
        m_Keys[i].r = QuantizeChannel(keys[i].color.r);
        m_Keys[i].g = QuantizeChannel(keys[i].color.g);
        m_Keys[i].b = QuantizeChannel(keys[i].color.b);
        m_ColorTimes[i] = QuantizeTime(keys[i].time);
    }
    m_NumColorKeys = static_cast<uint8_t>(n);
    if (n < 2) {
        // A lone key loses its own time and covers the whole range.
        ApplyColorFallback(*this);
        return;
    }
    // The alpha bytes belong to the alpha keys: they stay in their slots.
    GnomeSort(
        n, [this](int i, int j) { return m_ColorTimes[i] < m_ColorTimes[j]; },
        [this](int i, int j) {
            ExchangeColors(m_Keys[i], m_Keys[j]);
            std::swap(m_ColorTimes[i], m_ColorTimes[j]);
        });
}

void Gradient::SetAlphaKeys(const GradientAlphaKey* keys, int count)
{
    const int n = keys == nullptr ? 0 : std::clamp(count, 0, int(kMaxKeys));
    for (int i = 0; i < n; ++i) {
        m_Keys[i].a = QuantizeChannel(keys[i].alpha);
        m_AlphaTimes[i] = QuantizeTime(keys[i].time);
    }
    m_NumAlphaKeys = static_cast<uint8_t>(n);
    if (n < 2) {
        ApplyAlphaFallback(*this);
        return;
    }
    // Only the alpha byte moves with its time, so the colours sharing these slots keep their
    // order.
    GnomeSort(
        n, [this](int i, int j) { return m_AlphaTimes[i] < m_AlphaTimes[j]; },
        [this](int i, int j) {
            std::swap(m_Keys[i].a, m_Keys[j].a);
            std::swap(m_AlphaTimes[i], m_AlphaTimes[j]);
        });
}

void Gradient::BuildOptimizedGradient(OptimizedGradient& out) const
{
    // The counts are public: never let one index past the eight slots.
    const int colorCount = std::min<int>(m_NumColorKeys, kMaxKeys);
    const int alphaCount = std::min<int>(m_NumAlphaKeys, kMaxKeys);
    uint32_t* times = out.m_Times;
    for (int i = 0; i < colorCount; ++i)
        times[i] = m_ColorTimes[i];
    for (int i = 0; i < alphaCount; ++i)
        times[colorCount + i] = m_AlphaTimes[i];
    int count = colorCount + alphaCount;

    // A colour key and an alpha key at the same time make one merged key.
    for (int k = 0; k < count; ++k) {
        for (int j = k + 1; j < count;) {
            // The last entry fills the gap and j stays put, because that entry has not been
            // compared yet. Times 0, 65535, 0, 65535 shrink to 0, 65535. This can break the order,
            // hence the sort afterwards.
            if (times[j] == times[k])
                times[j] = times[--count];
            else
                ++j;
        }
    }
    GnomeSort(
        count, [times](int i, int j) { return times[i] < times[j]; },
        [times](int i, int j) { std::swap(times[i], times[j]); });

    // Each merged key samples both original tracks, so a time taken from an alpha key gets its
    // interpolated colour too.
    for (int k = 0; k < count; ++k)
        out.m_Colors[k] = EvaluateTime16(QuantizeTime(float(times[k]) / 65535.0f));

    for (int k = 1; k < count; ++k) {
        uint32_t delta = times[k] - times[k - 1];
        if (delta == 0)
            delta = 1;
        // Entry k serves the segment ending at key k, so entry 0 is not written. The + 1 makes the
        // segment's end reach a fraction of 256: for delta 65535, 257 * 65535 >> 16 is 256,
        // whereas 256 * 65535 >> 16 would be 255.
        out.m_RcpTimeDeltas[k] = 16777216u / delta + 1;
    }
    out.m_KeyCount = static_cast<uint32_t>(count);
}

uint32_t Gradient::EvaluateTime16(uint32_t time) const
{
    const int colorCount = std::min<int>(m_NumColorKeys, kMaxKeys);
    const int alphaCount = std::min<int>(m_NumAlphaKeys, kMaxKeys);
    // Opaque white unless the colour keys say otherwise; a is provisional until the alpha keys speak.
    uint32_t r = 255, g = 255, b = 255, a = 255;
    uint32_t t = time, fraction = 0;
    if (colorCount >= 2) {
        const int i = FindSegment(m_ColorTimes, colorCount, t, fraction);
        if (i >= 0) {
            // Two channels per 32-bit operation: g and a in the odd bytes, r and b in the even ones.
            const uint32_t w = m_Keys[i].GetUInt32();
            const uint32_t next = m_Keys[i + 1].GetUInt32();
            // The differences sit one byte below their channels, so multiplying by the 8.8
            // fraction lifts them into place without a shift. Falling channels wrap as unsigned
            // values, and the sum and masks cancel the wrap.
            const uint32_t ga = (w & 0xFF00FF00u) + fraction * (((next >> 8) & 0x00FF00FFu) - ((w >> 8) & 0x00FF00FFu));
            const uint32_t rb = (w & 0x00FF00FFu) + ((((next & 0x00FF00FFu) - (w & 0x00FF00FFu)) * fraction) >> 8);
            r = rb & 0xFF;
            g = (ga >> 8) & 0xFF;
            b = (rb >> 16) & 0xFF;
            a = ga >> 24;
        }
    }
    if (alphaCount > 1) {
        // The colour search clamped t to the colour keys' range, so the alpha search starts again
        // from the original time.
        t = time;
        const int i = FindSegment(m_AlphaTimes, alphaCount, t, fraction);
        if (i >= 0) {
            const uint32_t from = m_Keys[i].a;
            const uint32_t to = m_Keys[i + 1].a;
            // When alpha falls, to - from wraps and the mask recovers the byte: 255 to 0 at
            // fraction 128 gives 127.
            a = (from + ((fraction * (to - from)) >> 8)) & 0xFF;
        }
    }
    return r | (g << 8) | (b << 16) | (a << 24);
}

ColorRGBA32 Gradient::Evaluate(float t) const
{
    const uint32_t time = t < 0.0f ? 0u : t > 1.0f ? 65535u : uint32_t(std::floor(t * 65535.0f + 0.5f));
    ColorRGBA32 color;
    color.SetUInt32(EvaluateTime16(time));
    return color;
}

uint32_t EvaluateOptimizedGradient(const OptimizedGradient& gradient, float t)
{
    const uint32_t count = std::min<uint32_t>(gradient.m_KeyCount, 16u);
    if (count < 2)
        return 0xFFFFFFFFu;
    uint32_t time = t < 0.0f ? 0u : t > 1.0f ? 65535u : uint32_t(std::floor(t * 65535.0f + 0.5f));
    // The clamp keeps time at or above the start of the chosen segment, so the unsigned
    // subtraction below cannot wrap.
    time = std::clamp(time, gradient.m_Times[0], gradient.m_Times[count - 1]);
    uint32_t j = 1;
    // Stopping at the last key keeps j a valid segment end.
    while (j < count - 1 && gradient.m_Times[j] < time)
        ++j;
    // With keys at 0 and 65535, time 32768 gives 257 * 32768 >> 16 = 128, about halfway.
    const uint32_t fraction = (gradient.m_RcpTimeDeltas[j] * (time - gradient.m_Times[j - 1])) >> 16;
    return LerpPackedColor(gradient.m_Colors[j - 1], gradient.m_Colors[j], fraction);
}

// Brings counts from loaded data into 2..8. Evaluation skips a colour track of fewer than two keys
// and would return white, so the fallbacks turn such a track into a constant one.
void Gradient::EnforceKeyCountsAfterRead()
{
    if (m_NumColorKeys > kMaxKeys) {
        VEXIL_ERROR(FormatString("Gradient data holds %d colour keys, more than %d: only the first %d are used",
                                 int(m_NumColorKeys), kMaxKeys, kMaxKeys)
                        .c_str());
        m_NumColorKeys = kMaxKeys;
    }
    if (m_NumAlphaKeys > kMaxKeys) {
        VEXIL_ERROR(FormatString("Gradient data holds %d alpha keys, more than %d: only the first %d are used",
                                 int(m_NumAlphaKeys), kMaxKeys, kMaxKeys)
                        .c_str());
        m_NumAlphaKeys = kMaxKeys;
    }
    if (m_NumColorKeys < 2)
        ApplyColorFallback(*this);
    if (m_NumAlphaKeys < 2)
        ApplyAlphaFallback(*this);
}
