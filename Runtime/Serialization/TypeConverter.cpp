/*
 * Keeps a process-wide map from a pair of type names to a function that reads one stored number
 * and writes it as another type. The basic registration fills the map with instances of one
 * conversion template, and the free functions all go through the single registry. A lookup then
 * hands back the function for the caller to run on its transfer, or null when the pair has no
 * entry. Registration has to come before the first lookup that depends on it.
 */
#include "Runtime/Serialization/TypeConverter.h"

#include "Runtime/Serialization/CheckedReadTransfer.h"

#include <map>
#include <string>
#include <utility>

struct TypeConverterRegistry::Entries {
    std::map<std::pair<std::string, std::string>, TypeConverter> converters;
};

TypeConverterRegistry& TypeConverterRegistry::Get()
{
    // Constructed on the first call, so a static initialiser in another source file can already
    // register converters, whatever the initialisation order.
    static TypeConverterRegistry registry;
    return registry;
}

TypeConverterRegistry::TypeConverterRegistry() : m_Entries(new Entries) {}

TypeConverterRegistry::~TypeConverterRegistry() { delete m_Entries; }

void TypeConverterRegistry::Register(const char* storedType, const char* wantedType, TypeConverter converter)
{
    // Both names are copied into the key, so the caller's strings need not outlive the call.
    m_Entries->converters[std::make_pair(std::string(storedType), std::string(wantedType))] = converter;
}

TypeConverter TypeConverterRegistry::Find(const char* storedType, const char* wantedType) const
{
    // Saves building two strings for the key when nothing is registered.
    if (m_Entries->converters.empty())
        return nullptr;
    auto found = m_Entries->converters.find(std::make_pair(std::string(storedType), std::string(wantedType)));
    return found == m_Entries->converters.end() ? nullptr : found->second;
}

void TypeConverterRegistry::Clear() { m_Entries->converters.clear(); }

size_t TypeConverterRegistry::GetCount() const { return m_Entries->converters.size(); }

void RegisterTypeConverter(const char* storedType, const char* wantedType, TypeConverter converter)
{
    TypeConverterRegistry::Get().Register(storedType, wantedType, converter);
}

void ClearTypeConverters() { TypeConverterRegistry::Get().Clear(); }

namespace {
// Reads the stored width, then the ordinary numeric conversion: sign or zero extension by the stored type,
// truncation when narrowing, value != 0 for bool, rounding to nearest into float.
template <class Stored, class Wanted>
bool ConvertNumber(void* data, CheckedReadTransfer& transfer)
{
    // Read at the stored width first and converted afterwards: a stored SInt8 of -1 becomes
    // 4294967295 as UInt32, and a stored UInt16 of 300 becomes 44 as UInt8.
    Stored stored;
    transfer.ReadStoredValue(stored);
    Wanted wanted;
    if constexpr (std::is_same_v<Wanted, bool>)
        wanted = stored != 0;
    else
        wanted = static_cast<Wanted>(stored);
    // Copying bytes puts no alignment demand on data, which must have room for sizeof(Wanted)
    // bytes.
    memcpy(data, &wanted, sizeof(Wanted));
    return true;
}

template <class Stored>
void RegisterFromStored()
{
    const char* stored = SerializeTypeString<Stored>();
    RegisterTypeConverter(stored, SerializeTypeString<UInt64>(), ConvertNumber<Stored, UInt64>);
    RegisterTypeConverter(stored, SerializeTypeString<SInt64>(), ConvertNumber<Stored, SInt64>);
    RegisterTypeConverter(stored, SerializeTypeString<SInt32>(), ConvertNumber<Stored, SInt32>);
    RegisterTypeConverter(stored, SerializeTypeString<UInt32>(), ConvertNumber<Stored, UInt32>);
    RegisterTypeConverter(stored, SerializeTypeString<UInt16>(), ConvertNumber<Stored, UInt16>);
    RegisterTypeConverter(stored, SerializeTypeString<SInt16>(), ConvertNumber<Stored, SInt16>);
    RegisterTypeConverter(stored, SerializeTypeString<UInt8>(), ConvertNumber<Stored, UInt8>);
    RegisterTypeConverter(stored, SerializeTypeString<SInt8>(), ConvertNumber<Stored, SInt8>);
    RegisterTypeConverter(stored, SerializeTypeString<bool>(), ConvertNumber<Stored, bool>);
}
}  // namespace

void RegisterBasicTypeConverters()
{
    // The floating-point pairs are listed singly because the helper below covers integer and bool
    // targets only. Three here plus eight stored types times nine targets give 75.
    RegisterTypeConverter(SerializeTypeString<float>(), SerializeTypeString<double>(), ConvertNumber<float, double>);
    RegisterTypeConverter(SerializeTypeString<double>(), SerializeTypeString<float>(), ConvertNumber<double, float>);
    RegisterTypeConverter(SerializeTypeString<SInt32>(), SerializeTypeString<float>(), ConvertNumber<SInt32, float>);
    RegisterFromStored<UInt64>();
    RegisterFromStored<SInt32>();
    RegisterFromStored<UInt32>();
    RegisterFromStored<UInt16>();
    RegisterFromStored<SInt16>();
    RegisterFromStored<UInt8>();
    RegisterFromStored<SInt8>();
    // A stored bool is one byte; any non-zero byte counts as 1.
    RegisterFromStored<bool>();
}
