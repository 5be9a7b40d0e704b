#pragma once
// The constant table of common names that type trees refer to with bit 31 of a name reference.
#include "Runtime/Serialization/SerializationTypes.h"

// 99 NUL-terminated names in a fixed order, then one empty string: 1058 bytes. Stored trees hold offsets
// into it, so the order and therefore every offset is part of the file format.
constexpr size_t kCommonStringTableSize = 1058;
extern const char kCommonStringTable[kCommonStringTableSize];

// Offsets of the names the engine uses directly (each is the sum of length + 1 of the names before it).
enum CommonStringOffset : UInt32 {
    kCommonStringArray = 49,
    kCommonStringBase = 55,
    kCommonStringBool = 76,
    kCommonStringChar = 81,
    kCommonStringData = 106,
    kCommonStringDouble = 117,
    kCommonStringFirst = 155,
    kCommonStringFloat = 161,
    kCommonStringInt = 225,
    kCommonStringMap = 244,
    kCommonStringPair = 552,
    kCommonStringPPtrObject = 648,
    kCommonStringRectf = 768,
    kCommonStringSecond = 793,
    kCommonStringSize = 810,
    kCommonStringSInt16 = 815,
    kCommonStringSInt32 = 822,
    kCommonStringSInt64 = 829,
    kCommonStringSInt8 = 836,
    kCommonStringString = 855,
    kCommonStringTypelessData = 909,
    kCommonStringUInt16 = 922,
    kCommonStringUInt32 = 929,
    kCommonStringUInt64 = 936,
    kCommonStringUInt8 = 943,
    kCommonStringUnsignedInt = 949,
    kCommonStringVector = 996,
    kCommonStringVector2f = 1003,
    kCommonStringVector3f = 1012,
    kCommonStringVector4f = 1021,
    kCommonStringEmpty = 1057,
};

inline const char* CommonString(CommonStringOffset offset) { return kCommonStringTable + offset; }

// True when the pointer lies inside the table.
inline bool IsCommonStringPointer(const char* text)
{
    return text >= kCommonStringTable && text < kCommonStringTable + kCommonStringTableSize;
}

// The pointer of the identical name inside the table, or null. A pointer already inside the table is
// answered as it is. Thread-safe; the lookup set is built on first use.
const char* FindCommonString(const char* text);
