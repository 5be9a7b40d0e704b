#pragma once
// System.Decimal: a 96-bit unsigned integer divided by a power of ten (the scale, 0 to 28), with a sign.
// The layout is the stored form that BinaryWriter writes and BinaryReader reads: the integer's three 32-bit
// words, low first, then the flags word (scale in bits 16 to 23, sign in bit 31, every other bit zero).
// Values compare by what they are worth: 1.50 equals 1.5, and negative zero equals zero.
#include "Platform/Transil/String.h"

namespace Transil {

struct Decimal {
    TRANSIL_CLASS(Decimal);
    TRANSIL_DECLARE_FIELD_AS(uint32_t, m_Lo, "lo", .Flags(kFieldPrivate));        // 0
    TRANSIL_DECLARE_FIELD_AS(uint32_t, m_Mid, "mid", .Flags(kFieldPrivate));      // 4
    TRANSIL_DECLARE_FIELD_AS(uint32_t, m_Hi, "hi", .Flags(kFieldPrivate));        // 8
    TRANSIL_DECLARE_FIELD_AS(uint32_t, m_Flags, "flags", .Flags(kFieldPrivate));  // 12

    static constexpr uint8_t kMaxScale = 28;
    static constexpr uint32_t kSignBit = 0x80000000u;
    static constexpr uint32_t kScaleMask = 0x00FF0000u;
    static constexpr int kScaleShift = 16;

    static Decimal s_Zero;
    static Decimal s_One;
    static Decimal s_MinusOne;
    static Decimal s_MaxValue;  // 2^96 - 1
    static Decimal s_MinValue;

    // new decimal(lo, mid, hi, isNegative, scale): ArgumentOutOfRangeException for a scale above 28.
    void Ctor(int32_t lo, int32_t mid, int32_t hi, bool isNegative, uint8_t scale);
    void CtorInt32(int32_t value);
    void CtorInt64(int64_t value);
    static Decimal FromInt64(int64_t value) noexcept;
    // The four stored words as a value; false (value untouched) when the flags word is not a valid one.
    static bool TryFromWords(uint32_t lo, uint32_t mid, uint32_t hi, uint32_t flags, Decimal& value) noexcept;

    bool IsNegative() const noexcept { return (m_Flags & kSignBit) != 0; }
    uint8_t Scale() const noexcept { return static_cast<uint8_t>((m_Flags & kScaleMask) >> kScaleShift); }

    // Invariant text: the digits with as many decimals as the scale gives ("-12.50", "0.001"); no sign
    // for zero.
    String* ToStringImpl() const;
    std::string ToUtf8() const;
    bool EqualsImpl(Object* other) const;
    int32_t GetHashCodeImpl() const;
    bool operator==(const Decimal& other) const noexcept;
    bool operator!=(const Decimal& other) const noexcept { return !(*this == other); }
};
static_assert(sizeof(Decimal) == 16, "Decimal is its four stored words");

}  // namespace Transil
