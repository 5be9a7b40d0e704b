#pragma once
// The six transfer kinds that every class's field walk serves, the tests a walk makes on its kind, and the
// macro that instantiates a walk for all six. A class deriving from a scene class in another library defines
// its walk in its .cpp, calls its base's walk first and instantiates its own with VEXIL_INSTANTIATE_TRANSFERS.
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include <type_traits>

template <class TransferFunction>
inline constexpr bool kIsTypeTreeKind = std::is_same_v<TransferFunction, TypeTreeTransfer>;
template <class TransferFunction>
inline constexpr bool kIsCheckedReadKind = std::is_same_v<TransferFunction, CheckedReadTransfer>;
template <class TransferFunction>
inline constexpr bool kIsRemapKind = std::is_same_v<TransferFunction, PPtrRemapTransfer>;

// Explicit instances of a class's field walk for the six transfer kinds, so that derived classes in other
// files can walk their base's fields first.
#define VEXIL_INSTANTIATE_TRANSFERS(ClassName)                              \
    template void ClassName::Transfer(BinaryWriteTransfer& transfer);       \
    template void ClassName::Transfer(BinaryReadTransfer& transfer);        \
    template void ClassName::Transfer(PPtrRemapTransfer& transfer);         \
    template void ClassName::Transfer(TypeTreeTransfer& transfer);          \
    template void ClassName::Transfer(SwappedBinaryReadTransfer& transfer); \
    template void ClassName::Transfer(CheckedReadTransfer& transfer);
