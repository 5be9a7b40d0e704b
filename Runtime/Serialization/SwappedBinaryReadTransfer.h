#pragma once
// The byte-swapped read kind: reads data written in the other byte order, reversing every multi-byte scalar.
#include "Runtime/Serialization/BinaryReadTransferBase.h"

class SwappedBinaryReadTransfer : public BinaryReadTransferBase<SwappedBinaryReadTransfer, true> {
public:
    using BinaryReadTransferBase::BinaryReadTransferBase;
};
