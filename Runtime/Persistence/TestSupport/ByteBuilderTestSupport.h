#pragma once
// The expected bytes of a stored form, written field by field in this machine's byte order or the other,
// for tests that check transfers against a layout built independently of them.
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace PersistenceTest {

// Each word is written as it lies in memory, its four bytes reversed when swapped; strings are a length, the
// characters and padding to four.
class ByteBuilder {
public:
    explicit ByteBuilder(bool swapped) : m_Swapped(swapped) {}

    ByteBuilder& Byte(UInt8 value)
    {
        m_Bytes.push_back(value);
        return *this;
    }
    ByteBuilder& Bool(bool value) { return Byte(value ? 1 : 0); }
    ByteBuilder& Int(SInt32 value) { return Word(&value); }
    ByteBuilder& UInt(UInt32 value) { return Word(&value); }
    ByteBuilder& Float(float value) { return Word(&value); }
    ByteBuilder& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    ByteBuilder& String(const std::string& text)
    {
        Int(SInt32(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return Align();
    }
    // A reference outside a serialized file: the instance ID, then a path ID of 0.
    ByteBuilder& Reference(SInt32 instanceID)
    {
        Int(instanceID);
        m_Bytes.insert(m_Bytes.end(), 8, 0);
        return *this;
    }
    ByteBuilder& Bytes(const UInt8* bytes, size_t count)
    {
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + count);
        return *this;
    }
    const std::vector<UInt8>& Get() const { return m_Bytes; }

private:
    ByteBuilder& Word(const void* value)
    {
        UInt8 bytes[4];
        memcpy(bytes, value, 4);
        if (m_Swapped) {
            std::swap(bytes[0], bytes[3]);
            std::swap(bytes[1], bytes[2]);
        }
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + 4);
        return *this;
    }

    bool m_Swapped;
    std::vector<UInt8> m_Bytes;
};

}  // namespace PersistenceTest
