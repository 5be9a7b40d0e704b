#pragma once
// System.IO.BinaryWriter: numbers little-endian; a string as a 7-bit encoded byte count followed by
// the encoded bytes (UTF-8 unless another encoding is given), as BinaryReader reads them.
#include "Platform/Transil/Decimal.h"
#include "Platform/Transil/Encoding.h"
#include "Platform/Transil/Stream.h"

namespace Transil {

struct BinaryWriter : Object {
    TRANSIL_CLASS(BinaryWriter);
    Stream* m_Stream;          // 16
    Encoding* m_Encoding;      // 24
    Array<uint8_t>* m_Buffer;  // 32: numbers and short strings are gathered here
    bool m_LeaveOpen;          // 40
    bool m_Disposed;

    void Ctor(Stream* output);
    void Ctor(Stream* output, Encoding* encoding);
    void Ctor(Stream* output, Encoding* encoding, bool leaveOpen);

    Stream* get_BaseStream();  // flushes first
    void Write(bool value);
    void Write(uint8_t value);
    void Write(int8_t value);
    void Write(char16_t value);  // the character encoded; an unpaired surrogate as U+FFFD
    void Write(int16_t value);
    void Write(uint16_t value);
    void Write(int32_t value);
    void Write(uint32_t value);
    void Write(int64_t value);
    void Write(uint64_t value);
    void Write(float value);
    void Write(double value);
    void Write(Decimal value);  // the four words, low first, the flags word last
    void Write(String* value);  // with its byte count in front
    void Write(Array<uint8_t>* buffer);
    void Write(Array<uint8_t>* buffer, int32_t index, int32_t count);
    void Write(Array<char16_t>* chars);  // encoded, no count in front
    // Any other pointer would turn into a bool: refuse it at compile time.
    template <class T>
    void Write(T* value) = delete;
    void Write7BitEncodedInt(int32_t value);
    void Write7BitEncodedInt64(int64_t value);
    int64_t Seek(int32_t offset, SeekOrigin origin);
    void Flush();
    void Close() { Dispose(); }
    void Dispose();

private:
    Stream* CheckedStream();
    void Put(const void* bytes, int32_t count);
    void PutEncoded(const std::string& bytes, bool withLength);
};

}  // namespace Transil
