#pragma once
// A fuzz target's input read front to back; past its end every value is 0.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class FuzzInputReader {
public:
    FuzzInputReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    // Four bytes, little-endian.
    uint32_t Bits()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(Byte()) << (8 * i);
        return value;
    }
    // Small whole numbers (-64 to 191) most of the time, any 32 bits now and then: NaN, infinities, huge and
    // negative values among them.
    float Number()
    {
        const uint8_t kind = Byte();
        if (kind < 200)
            return float(int(Byte()) - 64);
        const uint32_t bits = Bits();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // What is left of the input, at most `most` bytes.
    std::string Rest(size_t most)
    {
        std::string text;
        while (m_At < m_Size && text.size() < most)
            text += char(m_Data[m_At++]);
        return text;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};
