/*
 * Fills, prints, compares and hashes 96-bit decimals. The constructors and TryFromWords put a
 * value into its four words, checking the scale first where the caller supplies it. ToUtf8 prints
 * those words as they stand, so trailing zeros survive in text, while equality and hashing both go
 * through Reduce, which strips them. That shared step keeps the two in agreement: a change to what
 * Reduce drops changes which values are equal and how they hash.
 */
#include "Platform/Transil/Decimal.h"

#include <algorithm>

#include "Platform/Transil/Exception.h"

namespace Transil {

Decimal Decimal::s_Zero = {0, 0, 0, 0};
Decimal Decimal::s_One = {1, 0, 0, 0};
Decimal Decimal::s_MinusOne = {1, 0, 0, kSignBit};
Decimal Decimal::s_MaxValue = {UINT32_MAX, UINT32_MAX, UINT32_MAX, 0};
Decimal Decimal::s_MinValue = {UINT32_MAX, UINT32_MAX, UINT32_MAX, kSignBit};

TRANSIL_DEFINE_STRUCT(Decimal, "System", "Decimal", "mscorlib")
{
    b.Field<&Decimal::s_Zero>("Zero", kFieldPublic | kFieldInitOnly);
    b.Field<&Decimal::s_One>("One", kFieldPublic | kFieldInitOnly);
    b.Field<&Decimal::s_MinusOne>("MinusOne", kFieldPublic | kFieldInitOnly);
    b.Field<&Decimal::s_MaxValue>("MaxValue", kFieldPublic | kFieldInitOnly);
    b.Field<&Decimal::s_MinValue>("MinValue", kFieldPublic | kFieldInitOnly);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(CtorInt32);
    TRANSIL_CONSTRUCTOR(CtorInt64);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    b.Method<&Decimal::EqualsImpl>("Equals");
    b.Method<&Decimal::GetHashCodeImpl>("GetHashCode");
}

namespace {

using UInt128 = unsigned __int128;

// The words are widened before shifting, because a 32-bit operand cannot be shifted by 32 or 64.
// With m_Mid at 1 and the other words 0 the result is 4294967296.
UInt128 Mantissa(const Decimal& value)
{
    return (UInt128(value.m_Hi) << 64) | (UInt128(value.m_Mid) << 32) | value.m_Lo;
}

// The same value with the fewest decimals: the mantissa has no trailing zero left to drop, so two values
// are equal exactly when their reduced forms are (zero reduces to scale 0 without a sign).
struct Reduced {
    UInt128 mantissa;
    uint32_t scale;
    bool negative;
};

Reduced Reduce(const Decimal& value)
{
    Reduced reduced{Mantissa(value), value.Scale(), value.IsNegative()};
    // 1500 at scale 3 becomes 150 at 2, then 15 at 1, and stops since 15 does not divide by ten.
    // At scale 0 the loop ends even if zeros remain, so 100 stays 100. A zero mantissa runs down
    // to scale 0.
    while (reduced.scale > 0 && reduced.mantissa % 10 == 0) {
        reduced.mantissa /= 10;
        --reduced.scale;
    }
    if (reduced.mantissa == 0)
        reduced = Reduced{0, 0, false};
    return reduced;
}

// Refuses a set bit outside the sign and scale fields, and a scale byte from 29 to 255, which the
// mask alone would let through.
bool IsValidFlags(uint32_t flags)
{
    return (flags & ~(Decimal::kSignBit | Decimal::kScaleMask)) == 0 &&
           ((flags & Decimal::kScaleMask) >> Decimal::kScaleShift) <= Decimal::kMaxScale;
}

}  // namespace

void Decimal::Ctor(int32_t lo, int32_t mid, int32_t hi, bool isNegative, uint8_t scale)
{
    // The check precedes the writes, so a refused scale leaves the words unchanged.
    if (scale > kMaxScale)
        ThrowArgumentOutOfRange("scale", "Decimal's scale value must be between 0 and 28, inclusive.");
    // The signed arguments are taken as bit patterns: -1 becomes 0xFFFFFFFF, not a negative part.
    m_Lo = static_cast<uint32_t>(lo);
    m_Mid = static_cast<uint32_t>(mid);
    m_Hi = static_cast<uint32_t>(hi);
    m_Flags = (uint32_t(scale) << kScaleShift) | (isNegative ? kSignBit : 0u);
}

void Decimal::CtorInt32(int32_t value) { *this = FromInt64(value); }
void Decimal::CtorInt64(int64_t value) { *this = FromInt64(value); }

Decimal Decimal::FromInt64(int64_t value) noexcept
{
    // Negating in unsigned arithmetic keeps INT64_MIN defined: it gives 2^63, which int64_t cannot
    // hold.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return Decimal{static_cast<uint32_t>(magnitude), static_cast<uint32_t>(magnitude >> 32), 0,
                   value < 0 ? kSignBit : 0u};
}

bool Decimal::TryFromWords(uint32_t lo, uint32_t mid, uint32_t hi, uint32_t flags, Decimal& value) noexcept
{
    if (!IsValidFlags(flags))
        return false;
    value = Decimal{lo, mid, hi, flags};
    return true;
}

std::string Decimal::ToUtf8() const
{
    UInt128 mantissa = Mantissa(*this);
    std::string digits;
    // Digits come out lowest first. The body runs once even for a zero mantissa, so zero still
    // yields a digit.
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(mantissa % 10)));
        mantissa /= 10;
    } while (mantissa != 0);
    const size_t scale = Scale();
    if (digits.size() <= scale)
        digits.resize(scale + 1, '0');  // "0.001": zeros up to the units digit
    std::reverse(digits.begin(), digits.end());
    if (scale > 0)
        digits.insert(digits.end() - static_cast<ptrdiff_t>(scale), '.');
    // The loop above has used up the local mantissa, so the test reads the stored words again.
    if (IsNegative() && Mantissa(*this) != 0)
        digits.insert(digits.begin(), '-');
    return digits;
}

String* Decimal::ToStringImpl() const { return String::New(ToUtf8()); }

bool Decimal::operator==(const Decimal& other) const noexcept
{
    const Reduced a = Reduce(*this), b = Reduce(other);
    return a.mantissa == b.mantissa && a.scale == b.scale && a.negative == b.negative;
}

bool Decimal::EqualsImpl(Object* other) const
{
    // The class must match exactly before unboxing, since the cast reads the object's payload as a
    // Decimal.
    return other != nullptr && other->m_Class == StaticClass() && *this == *static_cast<Decimal*>(UnboxAddress(other));
}

int32_t Decimal::GetHashCodeImpl() const
{
    // Hashing the reduced form gives 1.5 and 1.50 one hash, as operator== requires.
    const Reduced reduced = Reduce(*this);
    const uint64_t low = static_cast<uint64_t>(reduced.mantissa), high = static_cast<uint64_t>(reduced.mantissa >> 64);
    uint64_t hash = low ^ (high * 0x9E3779B97F4A7C15ull) ^ (uint64_t(reduced.scale) << 56) ^
                    (reduced.negative ? 0x8000000000000000ull : 0);
    // Folds the upper half into the lower, otherwise the scale and sign bits would be lost in the
    // cast.
    return static_cast<int32_t>(hash ^ (hash >> 32));
}

}  // namespace Transil
