#pragma once
// A whole file beside a serialized file that holds bulk data stored outside the object stream.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>

class ResourceImage {
public:
    // With keepPathOnly only the path is kept (the data stays in the file); otherwise the file is read
    // whole into one 16-byte-aligned block under "Resource" (an unreadable file gives an empty image).
    ResourceImage(const char* path, bool keepPathOnly);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    const UInt8* GetData() const { return m_Data; }
    UInt32 GetSize() const { return m_Size; }
    const std::string& GetPath() const { return m_Path; }

private:
    UInt8* m_Data;
    UInt32 m_Size;
    std::string m_Path;
};

// The resource images of one serialized file, in the order "resG", "res", "resS"; missing ones are null.
struct ResourceImageGroup {
    ResourceImage* resourceImages[3] = {nullptr, nullptr, nullptr};
};
