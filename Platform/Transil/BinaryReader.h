#pragma once
// System.IO.BinaryReader: reads what BinaryWriter writes. Numbers are little-endian; a string is a
// 7-bit encoded byte count (7 bits a byte, lowest group first, bit 7 on every byte but the last)
// followed by the encoded bytes (UTF-8 unless another encoding is given). Running out of bytes
// raises EndOfStreamException; a hostile length is never allocated before its bytes arrive.
#include "Platform/Transil/Decimal.h"
#include "Platform/Transil/Encoding.h"
#include "Platform/Transil/Stream.h"

namespace Transil {

struct BinaryReader : Object {
    TRANSIL_CLASS(BinaryReader);
    Stream* m_Stream;          // 16
    Encoding* m_Encoding;      // 24
    Array<uint8_t>* m_Buffer;  // 32: room for one number
    bool m_LeaveOpen;          // 40: Dispose leaves the stream open
    bool m_Disposed;

    void Ctor(Stream* input);
    void Ctor(Stream* input, Encoding* encoding);
    void Ctor(Stream* input, Encoding* encoding, bool leaveOpen);

    Stream* get_BaseStream() { return m_Stream; }
    bool ReadBoolean();
    uint8_t ReadByte();
    int8_t ReadSByte();
    char16_t ReadChar();  // one character of the encoding; U+FFFD for an invalid or supplementary one
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    float ReadSingle();
    double ReadDouble();
    Decimal ReadDecimal();  // IOException when the flags word is not a valid one
    String* ReadString();
    // Up to `count` bytes: fewer at the end of the stream.
    Array<uint8_t>* ReadBytes(int32_t count);
    int32_t Read(Array<uint8_t>* buffer, int32_t index, int32_t count);
    // The next character without consuming it; -1 at the end or when the stream cannot seek.
    int32_t PeekChar();
    int32_t Read7BitEncodedInt();  // FormatException past 5 bytes
    int64_t Read7BitEncodedInt64();
    void Close() { Dispose(); }
    void Dispose();  // closes the stream unless made with leaveOpen

private:
    Stream* CheckedStream();
    // The next n (at most 16) bytes, or EndOfStreamException.
    const uint8_t* Next(int32_t count);
    // Appends the next `count` bytes to `out`, a piece at a time; EndOfStreamException when they are not there.
    void ReadInto(std::string& out, int32_t count);
};

}  // namespace Transil
