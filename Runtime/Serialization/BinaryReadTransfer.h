#pragma once
// The native read kind: a field walk reads every value in walk order from data in this machine's byte order.
#include "Runtime/Serialization/BinaryReadTransferBase.h"

class BinaryReadTransfer : public BinaryReadTransferBase<BinaryReadTransfer, false> {
public:
    using BinaryReadTransferBase::BinaryReadTransferBase;
};
