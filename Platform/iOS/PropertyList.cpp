/*
 * Implements a tagged value in which m_Kind decides which storage member counts. The factories fix
 * the kind, and the readers check it and fall back to zero or a shared empty constant, so a caller
 * may read without testing the kind first. Numbers store an integer and a real form when made.
 * Dictionaries are vectors searched from the front, and Set is what keeps their keys unique.
 */
#include "Platform/iOS/PropertyList.h"

#include <cmath>

namespace iOS {

namespace {
// The readers return references, so their fallbacks have to outlive the call; a temporary would
// dangle.
const std::string kNoString;
const std::vector<uint8_t> kNoData;
const std::vector<PropertyValue> kNoItems;
const std::vector<PropertyValue::Entry> kNoEntries;
}  // namespace

PropertyValue::PropertyValue() : m_Kind(Kind::Dictionary) {}

PropertyValue PropertyValue::String(std::string text)
{
    PropertyValue value(Kind::String);
    value.m_String = std::move(text);
    return value;
}

PropertyValue PropertyValue::Integer(int64_t number)
{
    PropertyValue value(Kind::Integer);
    value.m_Integer = number;
    // Beyond 2^53 the real form may be rounded: 9007199254740993 becomes 9007199254740992, while
    // m_Integer stays exact.
    value.m_Real = double(number);
    return value;
}

PropertyValue PropertyValue::Real(double number)
{
    PropertyValue value(Kind::Real);
    value.m_Real = number;
    // Casting NaN or an out-of-range double to int64_t is undefined, so those cases are settled
    // before the cast. The bound is 2^63, as INT64_MAX itself has no exact double.
    if (std::isnan(number))
        value.m_Integer = 0;
    else if (number >= 9.2233720368547758e18)
        value.m_Integer = INT64_MAX;
    else if (number <= -9.2233720368547758e18)
        value.m_Integer = INT64_MIN;
    else
        value.m_Integer = int64_t(number);
    return value;
}

PropertyValue PropertyValue::Boolean(bool flag)
{
    PropertyValue value(Kind::Boolean);
    value.m_Integer = flag ? 1 : 0;
    value.m_Real = flag ? 1 : 0;
    return value;
}

PropertyValue PropertyValue::Data(std::vector<uint8_t> bytes)
{
    PropertyValue value(Kind::Data);
    value.m_Data = std::move(bytes);
    return value;
}

PropertyValue PropertyValue::Array(std::vector<PropertyValue> items)
{
    PropertyValue value(Kind::Array);
    value.m_Items = std::move(items);
    return value;
}

PropertyValue PropertyValue::Dictionary(std::vector<Entry> entries)
{
    PropertyValue value(Kind::Dictionary);
    // Going through Set merges duplicate keys: a=1, b=2, a=3 ends as a=3, b=2.
    for (Entry& entry : entries)
        value.Set(entry.first, std::move(entry.second));
    return value;
}

const std::string& PropertyValue::StringValue() const { return m_Kind == Kind::String ? m_String : kNoString; }
int64_t PropertyValue::IntegerValue() const { return IsNumber() ? m_Integer : 0; }
double PropertyValue::RealValue() const { return IsNumber() ? m_Real : 0; }
// Tests the real form because 0.5 has the integer form 0 and must still be true.
bool PropertyValue::BoolValue() const { return IsNumber() && m_Real != 0; }
const std::vector<uint8_t>& PropertyValue::DataValue() const { return m_Kind == Kind::Data ? m_Data : kNoData; }
const std::vector<PropertyValue>& PropertyValue::Items() const { return m_Kind == Kind::Array ? m_Items : kNoItems; }

void PropertyValue::Append(PropertyValue item)
{
    if (m_Kind == Kind::Array)
        m_Items.push_back(std::move(item));
}

const std::vector<PropertyValue::Entry>& PropertyValue::Entries() const
{
    return m_Kind == Kind::Dictionary ? m_Entries : kNoEntries;
}

void PropertyValue::Set(const std::string& key, PropertyValue value)
{
    if (m_Kind != Kind::Dictionary)
        return;
    for (Entry& entry : m_Entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    // Growing the vector may move the entries, so pointers from Find and references into Entries()
    // do not survive adding a key.
    m_Entries.emplace_back(key, std::move(value));
}

const PropertyValue* PropertyValue::Find(const std::string& key) const
{
    // Entries() is empty for other kinds, so no separate kind check is needed.
    for (const Entry& entry : Entries())
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

size_t PropertyValue::Count() const
{
    // Strings and data count as 0, whatever their length.
    return m_Kind == Kind::Array ? m_Items.size() : m_Kind == Kind::Dictionary ? m_Entries.size() : 0;
}

}  // namespace iOS
