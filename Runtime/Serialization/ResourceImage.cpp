/*
 * Reads a whole file through the serialization hooks into one block that the image owns until its
 * destructor. A path-only image, a failed read and an oversized file all end with null data and
 * size 0, but the path is kept.
 */
#include "Runtime/Serialization/ResourceImage.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Serialization/SerializationHooks.h"

ResourceImage::ResourceImage(const char* path, bool keepPathOnly) : m_Data(nullptr), m_Size(0), m_Path(path)
{
    if (keepPathOnly)
        return;
    void* data = nullptr;
    UInt64 size = 0;
    if (!GetSerializationHooks().readWholeFile(path, kMemResource, data, size))
        return;
    // The stream addresses the image with 32-bit offsets; a larger file cannot be one.
    if (size > 0xFFFFFFFFull) {
        VEXIL_ERROR(FormatString("Resource image '%s' is too large", path).c_str());
        // The block is not yet in m_Data, so the destructor would not free it.
        FreeWithLabel(data, kMemResource);
        return;
    }
    m_Data = static_cast<UInt8*>(data);
    m_Size = static_cast<UInt32>(size);
}

ResourceImage::~ResourceImage()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemResource);
}
