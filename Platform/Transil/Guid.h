#pragma once
// System.Guid: 16 bytes, the first three groups little-endian numbers as the text shows them.
// NewGuid makes random (version 4) ones from the script random source (Random.h): the system's secure
// generator, or the run's seed.
#include "Platform/Transil/String.h"

namespace Transil {

struct Guid {
    TRANSIL_CLASS(Guid);
    TRANSIL_DECLARE_FIELD_AS(int32_t, m_A, "_a", .Flags(kFieldPrivate));
    TRANSIL_DECLARE_FIELD_AS(int16_t, m_B, "_b", .Flags(kFieldPrivate));
    TRANSIL_DECLARE_FIELD_AS(int16_t, m_C, "_c", .Flags(kFieldPrivate));
    TRANSIL_DECLARE_FIELD_AS(uint8_t, m_D, "_d", .Flags(kFieldPrivate));
    TRANSIL_DECLARE_FIELD_AS(uint8_t, m_E, "_e", .Flags(kFieldPrivate));
    TRANSIL_DECLARE_FIELD_AS(uint8_t, m_F, "_f", .Flags(kFieldPrivate));
    TRANSIL_DECLARE_FIELD_AS(uint8_t, m_G, "_g", .Flags(kFieldPrivate));
    TRANSIL_DECLARE_FIELD_AS(uint8_t, m_H, "_h", .Flags(kFieldPrivate));
    TRANSIL_DECLARE_FIELD_AS(uint8_t, m_I, "_i", .Flags(kFieldPrivate));
    TRANSIL_DECLARE_FIELD_AS(uint8_t, m_J, "_j", .Flags(kFieldPrivate));
    TRANSIL_DECLARE_FIELD_AS(uint8_t, m_K, "_k", .Flags(kFieldPrivate));

    // The last eight bytes, in order.
    uint8_t* Tail() noexcept { return reinterpret_cast<uint8_t*>(this) + 8; }
    const uint8_t* Tail() const noexcept { return reinterpret_cast<const uint8_t*>(this) + 8; }

    static Guid s_Empty;

    static Guid NewGuid();
    // The "N", "D", "B" and "P" forms (any case, white space around); FormatException otherwise.
    static Guid Parse(String* text);
    static bool TryParse(String* text, Guid& value);
    static bool TryParseText(std::u16string_view text, Guid& value) noexcept;
    String* ToStringImpl() const { return ToStringFormat(nullptr); }
    String* ToStringFormat(String* format) const;  // "D" (null, empty), "N", "B", "P"
    bool operator==(const Guid& other) const noexcept;
    bool operator!=(const Guid& other) const noexcept { return !(*this == other); }
};
static_assert(sizeof(Guid) == 16, "Guid is 16 bytes");

}  // namespace Transil
