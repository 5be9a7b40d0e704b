#pragma once
// The reserved bytes of the settings' native forms.
#include "Runtime/Objects/TransferKinds.h"

#include <type_traits>

// Bytes of the native form that nothing uses: skipped when read, written as 0, absent from the type tree
// and from the checked read.
// Hazard: the stored layout gives the reserved bytes no type-tree node, so the tree does not describe the
// native bytes exactly. Same-layout data is read natively and is unaffected; a tree-driven walk over
// natively written bytes (the checked read of a future layout, a byte swap by tree) would see every later
// field shifted.
template <class TransferFunction>
void TransferReservedBytes(TransferFunction& transfer, int count)
{
    constexpr bool kBinary = std::is_same_v<TransferFunction, BinaryWriteTransfer> ||
                             std::is_same_v<TransferFunction, BinaryReadTransfer> ||
                             std::is_same_v<TransferFunction, SwappedBinaryReadTransfer>;
    if constexpr (kBinary) {
        for (int i = 0; i < count; ++i) {
            UInt8 byte = 0;  // a read overwrites it and it is dropped
            transfer.Transfer(byte, "reserved");
        }
    }
}
