#pragma once
// Block-cached byte sinks that the stream writer of the write transfer fills.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>
#include <vector>

// Abstract sink with the block protocol of CacheReaderBase.
class CacheWriterBase {
public:
    virtual ~CacheWriterBase();
    // The stream is complete at finalSize bytes; false when the sink could not keep it.
    virtual bool FinishWriting(SInt64 finalSize) = 0;
    virtual void AcquireBlock(SInt32 block, UInt8*& begin, UInt8*& end) = 0;
    virtual void ReleaseBlock(SInt32 block) = 0;
    virtual SInt32 BlockSize() const = 0;
    virtual std::string SourceName() const = 0;
    virtual SInt64 TotalLength() const = 0;
    virtual UInt8* GetAddressOfMemory();  // logs and answers null
};

// A byte array in memory (not owned), in blocks of 256 bytes; finishing trims it to the written size.
class MemoryCacheWriter : public CacheWriterBase {
public:
    explicit MemoryCacheWriter(std::vector<UInt8>& data);
    ~MemoryCacheWriter() override;
    bool FinishWriting(SInt64 finalSize) override;
    void AcquireBlock(SInt32 block, UInt8*& begin, UInt8*& end) override;
    void ReleaseBlock(SInt32 block) override;
    SInt32 BlockSize() const override { return kBlockSize; }
    std::string SourceName() const override { return "MemoryStream"; }
    SInt64 TotalLength() const override { return static_cast<SInt64>(m_Data.size()); }

    static constexpr SInt32 kBlockSize = 256;

private:
    std::vector<UInt8>& m_Data;
    SInt32 m_LockCount;
};

// A list of fixed-size blocks it owns, allocated under a label as the stream reaches them. Object data
// travels this way when objects are cloned; MemoryCacherReadBlocks reads the blocks back.
class BlockMemoryCacheWriter : public CacheWriterBase {
public:
    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;
    bool FinishWriting(SInt64 finalSize) override;
    void AcquireBlock(SInt32 block, UInt8*& begin, UInt8*& end) override;
    void ReleaseBlock(SInt32 block) override {}
    SInt32 BlockSize() const override { return kBlockSize; }
    std::string SourceName() const override { return "none"; }
    SInt64 TotalLength() const override { return m_Size; }

    UInt8* const* GetCacheBlocks() const { return m_Blocks.data(); }
    SInt32 GetFileLength() const { return static_cast<SInt32>(m_Size); }

    static constexpr SInt32 kBlockSize = 256;

private:
    MemoryLabel m_Label;
    std::vector<UInt8*> m_Blocks;
    SInt64 m_Size;
};
