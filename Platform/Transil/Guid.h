#pragma once
// System.Guid: 16 bytes, the first three groups little-endian numbers as the text shows them.
// NewGuid makes random (version 4) ones from the system's secure source.
#include "Platform/Transil/String.h"

namespace Transil {

struct Guid {
    TRANSIL_CLASS(Guid);
    int32_t m_A;
    int16_t m_B;
    int16_t m_C;
    uint8_t m_D, m_E, m_F, m_G, m_H, m_I, m_J, m_K;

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
