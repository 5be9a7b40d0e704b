#pragma once
// The record the sound layer hands AudioKit objects as user data, so that a kit callback finds its engine object
// again: a per-type tag (the CRC-32 of the type's name text), the object, and that text. A callback accepts user
// data only when the tag is the one it expects and the object is not null.
#include <cstdint>

struct SoundUserDataGeneric {
    uint32_t typeTag = 0;
    void* object = nullptr;
    const char* typeName = nullptr;
};

// The standard CRC-32 (zlib's) of a text.
uint32_t SoundUserDataTagOf(const char* typeName);

// The tags of the two record kinds, computed on first use.
uint32_t SoundInstanceUserDataTag();
uint32_t SoundChannelUserDataTag();
extern const char* const kSoundInstanceTypeName;
extern const char* const kSoundChannelTypeName;

// The object behind user data of the expected tag, or null.
inline void* SoundUserDataObject(const void* userData, uint32_t expectedTag)
{
    const auto* record = static_cast<const SoundUserDataGeneric*>(userData);
    return record != nullptr && record->typeTag == expectedTag ? record->object : nullptr;
}
