#pragma once
// Property-list values: what the platform hands over as dictionaries (a remote notification's payload, a
// local notification's user info). Strings, integers, reals, booleans, byte data, arrays and dictionaries
// whose keys keep the order they were set in. Values copy deeply.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace iOS {

class PropertyValue {
public:
    enum class Kind { String, Integer, Real, Boolean, Data, Array, Dictionary };
    using Entry = std::pair<std::string, PropertyValue>;

    PropertyValue();  // an empty dictionary
    static PropertyValue String(std::string text);
    static PropertyValue Integer(int64_t value);
    static PropertyValue Real(double value);
    static PropertyValue Boolean(bool value);
    static PropertyValue Data(std::vector<uint8_t> bytes);
    static PropertyValue Array(std::vector<PropertyValue> items = {});
    static PropertyValue Dictionary(std::vector<Entry> entries = {});

    Kind GetKind() const { return m_Kind; }
    bool IsNumber() const { return m_Kind == Kind::Integer || m_Kind == Kind::Real || m_Kind == Kind::Boolean; }
    // Empty, 0 or false for a value of another kind.
    const std::string& StringValue() const;
    int64_t IntegerValue() const;  // a real truncated toward zero (clamped to the 64-bit range)
    double RealValue() const;
    bool BoolValue() const;  // a number not 0
    const std::vector<uint8_t>& DataValue() const;
    const std::vector<PropertyValue>& Items() const;
    void Append(PropertyValue item);

    const std::vector<Entry>& Entries() const;
    // Replaces the value of an existing key in place, else adds the key at the end.
    void Set(const std::string& key, PropertyValue value);
    const PropertyValue* Find(const std::string& key) const;  // null when absent or not a dictionary
    size_t Count() const;                                     // items or entries

private:
    explicit PropertyValue(Kind kind) : m_Kind(kind) {}
    Kind m_Kind;
    std::string m_String;
    int64_t m_Integer = 0;
    double m_Real = 0;
    std::vector<uint8_t> m_Data;
    std::vector<PropertyValue> m_Items;
    std::vector<Entry> m_Entries;
};

}  // namespace iOS
