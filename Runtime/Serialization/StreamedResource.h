#pragma once
// Where the bulk data of an asset lies inside a resource file (audio clips keep one for their samples), and
// the 8-byte positioned and byte-swapped reads of the cached stream that the transfer kinds use.
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Serialization/SerializationTypes.h"

class CacheStreamReader;

struct StreamedResource {
    LabeledString m_Source;  // path of the file that holds the data
    UInt64 m_Offset = 0;
    UInt64 m_Size = 0;

    static const char* GetTypeString() { return "StreamedResource"; }
    // Defined for the six transfer kinds (type tree, binary write, binary read, byte-swapped read, checked
    // read, reference remap); there is nothing to remap.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool operator==(const StreamedResource& other) const;
    bool operator!=(const StreamedResource& other) const { return !(*this == other); }
};

// 8 bytes at an absolute position of the reader's attached range, across a block boundary when needed.
void ReadCached64(CacheStreamReader& reader, UInt64& value, SInt64 position);
// The next 8 bytes of a stream in the other byte order, reversed as a whole.
void ReadCachedSwapped64(CacheStreamReader& reader, UInt64& value);
