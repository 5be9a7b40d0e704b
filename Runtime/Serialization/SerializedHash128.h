#pragma once
// A Hash128 as files store it: a "Hash128" record of 16 "UInt8" children "bytes[0]" to "bytes[15]".
#include "Runtime/Foundation/Hash128.h"

struct SerializedHash128 {
    Hash128 value{};

    static const char* GetTypeString() { return "Hash128"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(value.bytes[i], kByteFieldNames[i]);
    }

    static constexpr const char* kByteFieldNames[16] = {
        "bytes[0]", "bytes[1]", "bytes[2]",  "bytes[3]",  "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
        "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]", "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
};
