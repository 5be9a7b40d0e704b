#pragma once
// A layer mask as stored: "BitField" version 2 with one field "m_Bits" (every layer by default). The checked
// read widens a version-1 mask (CheckedReadTransfer::TransferBitField).
#include "Runtime/Serialization/SerializationTypes.h"

struct SerializedBitField {
    UInt32 m_Bits = 0xFFFFFFFFu;
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (requires { transfer.TransferBitField(m_Bits); }) {
            transfer.TransferBitField(m_Bits);
        } else {
            transfer.DeclareVersion(2);
            transfer.Transfer(m_Bits, "m_Bits", 0x400001);
        }
    }
};
