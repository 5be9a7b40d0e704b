#pragma once
// The in-memory stream cooked collision data passes through: written into a buffer of its own that grows, or
// reading memory it was given. Reads end at the bytes written (a buffer of its own) or at the given length
// (borrowed memory); a stream over borrowed memory takes no writes. Not thread safe.
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Serialization/SerializationTypes.h"

class MemoryStream final : public physicskit::PkOutputStream, public physicskit::PkInputStream {
public:
    // With data: reads those bytes, not owned. Without: a buffer of its own of `length` bytes to write into.
    MemoryStream(const UInt8* data, UInt32 length);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Appends, growing the buffer by 4096 bytes, or by twice the count for a larger write; 0 on borrowed
    // memory or when the buffer cannot grow.
    UInt32 write(const void* source, UInt32 count) override;
    UInt32 read(void* destination, UInt32 count) override;

    const UInt8* GetData() const { return m_Buffer; }
    UInt32 GetWrittenBytes() const { return m_Written; }
    UInt32 GetBufferSize() const { return m_Size; }
    UInt32 GetReadPosition() const { return m_ReadPosition; }

private:
    UInt32 m_ReadPosition = 0;
    UInt32 m_Written = 0;
    UInt32 m_Size = 0;
    UInt8* m_Buffer = nullptr;
    bool m_Owned = false;
};
