#pragma once
// The reserved bytes of the settings' native forms.
#include "Runtime/Objects/TransferKinds.h"

#include <type_traits>

// Bytes of the native form that nothing uses: skipped when read, written as 0, and described by the type tree
// as one "UInt8" node each, so that a walk by the stored tree (the checked read of data from another layout, a
// byte swap by tree, a dump) finds every later field where the native form put it. The checked read asks for
// none of them: whatever they hold, they are dropped.
template <class TransferFunction>
void TransferReservedBytes(TransferFunction& transfer, int count)
{
    constexpr bool kBinary = std::is_same_v<TransferFunction, BinaryWriteTransfer> ||
                             std::is_same_v<TransferFunction, BinaryReadTransfer> ||
                             std::is_same_v<TransferFunction, SwappedBinaryReadTransfer>;
    if constexpr (kBinary || kIsTypeTreeKind<TransferFunction>) {
        for (int i = 0; i < count; ++i) {
            UInt8 byte = 0;  // a read overwrites it and it is dropped; the tree gives it no field offset
            transfer.Transfer(byte, "reserved");
        }
    }
}
