#include "Runtime/Serialization/CacheStreamWriter.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Serialization/CacheWriter.h"

#include <algorithm>

CacheStreamWriter::CacheStreamWriter()
    : m_Cache(nullptr), m_Begin(nullptr), m_End(nullptr), m_Block(-1), m_Writer(nullptr)
{
}

CacheStreamWriter::~CacheStreamWriter()
{
    if (m_Writer != nullptr && m_Block >= 0)
        m_Writer->ReleaseBlock(m_Block);
}

void CacheStreamWriter::Attach(CacheWriterBase& sink)
{
    m_Writer = &sink;
    m_Block = 0;
    m_Writer->AcquireBlock(0, m_Begin, m_End);
    m_Cache = m_Begin;
}

SInt64 CacheStreamWriter::Position() const
{
    if (m_Writer == nullptr)
        return 0;
    return SInt64(m_Cache - m_Begin) + SInt64(m_Block) * m_Writer->BlockSize();
}

void CacheStreamWriter::WriteSlow(const void* source, SInt64 size)
{
    if (m_Writer == nullptr || m_Block < 0 || size <= 0)
        return;
    const SInt64 blockSize = m_Writer->BlockSize();
    // Callers split larger writes; dropping one silently would corrupt the stream unnoticed.
    VEXIL_FAIL_IF(size > blockSize,
                  FormatString("A single write of %lld bytes is larger than the stream's block size of %lld bytes",
                               (long long)size, (long long)blockSize)
                      .c_str());
    const UInt8* in = static_cast<const UInt8*>(source);
    const SInt64 position = Position();
    const SInt64 inBlock = std::min<SInt64>(size, m_End - m_Cache);
    memcpy(m_Cache, in, size_t(inBlock));
    const SInt64 target = position + size;
    const SInt64 blockEnd = SInt64(m_Block + 1) * blockSize;
    if (target < blockEnd) {
        m_Cache += size;
        return;
    }
    m_Writer->ReleaseBlock(m_Block);
    ++m_Block;
    m_Writer->AcquireBlock(m_Block, m_Begin, m_End);
    m_Cache = m_Begin + (target - blockEnd);
    memcpy(m_Begin, in + inBlock, size_t(size - inBlock));
}

void CacheStreamWriter::WriteBytes(const void* source, SInt64 size)
{
    if (size <= 0)
        return;
    if (m_End - m_Cache > size) {
        memcpy(m_Cache, source, size_t(size));
        m_Cache += size;
        return;
    }
    if (m_Writer == nullptr)
        return;
    const UInt8* in = static_cast<const UInt8*>(source);
    const SInt64 blockSize = m_Writer->BlockSize();
    for (SInt64 done = 0; done < size;) {
        const SInt64 piece = std::min(blockSize, size - done);
        WriteSlow(in + done, piece);
        done += piece;
    }
}

void CacheStreamWriter::AlignTo4()
{
    while ((m_Cache - m_Begin) & 3)
        WriteByte(0);
}

bool CacheStreamWriter::CompleteWriting()
{
    if (m_Writer == nullptr)
        return false;
    const SInt64 position = Position();
    if (m_Block >= 0)
        m_Writer->ReleaseBlock(m_Block);
    m_Block = -1;
    m_Cache = m_Begin = m_End = nullptr;
    const bool finished = m_Writer->FinishWriting(position);
    m_Writer = nullptr;
    return finished;
}
