#pragma once
// Converters of the checked read: a stored field whose type differs from the one the walk asks for is read
// through the converter registered for (stored type name, wanted type name).
#include "Runtime/Serialization/SerializationTypes.h"

class CheckedReadTransfer;

// Reads the stored value at the transfer's current field, converts it and stores the wanted type at data.
typedef bool (*TypeConverter)(void* data, CheckedReadTransfer& transfer);

// Keys compare as strings, stored name first. Written at start-up only, read while files load: no lock.
class TypeConverterRegistry {
public:
    static TypeConverterRegistry& Get();

    // Inserts, or replaces the function of an existing pair.
    void Register(const char* storedType, const char* wantedType, TypeConverter converter);
    TypeConverter Find(const char* storedType, const char* wantedType) const;
    void Clear();
    size_t GetCount() const;

private:
    TypeConverterRegistry();
    ~TypeConverterRegistry();
    struct Entries;
    Entries* m_Entries;
};

void RegisterTypeConverter(const char* storedType, const char* wantedType, TypeConverter converter);
// The 75 numeric converters: "float" -> "double", "double" -> "float", "int" -> "float", and each of
// "UInt64", "int", "unsigned int", "UInt16", "SInt16", "UInt8", "SInt8", "bool" to each of "UInt64",
// "SInt64", "int", "unsigned int", "UInt16", "SInt16", "UInt8", "SInt8", "bool".
void RegisterBasicTypeConverters();
void ClearTypeConverters();
