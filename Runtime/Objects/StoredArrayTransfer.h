#pragma once
// The walk of a container stored as an array of its elements straight under a node whose type the holder names
// ("map", "set"): the form of the sets and maps the managers keep as vectors while they are transferred.
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Serialization/CommonString.h"

#include <vector>

// The type tree declares one default element; the pointer remap hands each element to `remap`, which visits
// what of it can hold a reference (nothing, a part, the whole); every other kind transfers the array (the array
// walks refuse a stored count the remaining bytes cannot hold before anything grows).
template <class TransferFunction, class Element, class Allocator, class Remap>
void TransferStoredArray(TransferFunction& transfer, std::vector<Element, Allocator>& elements, Remap remap)
{
    if constexpr (kIsTypeTreeKind<TransferFunction>) {
        transfer.EnterArray(CommonString(kCommonStringArray), CommonString(kCommonStringArray), nullptr, 0);
        Element element{};
        transfer.Transfer(element, CommonString(kCommonStringData));
        transfer.LeaveArray();
    } else if constexpr (kIsRemapKind<TransferFunction>) {
        for (Element& element : elements)
            remap(transfer, element);
    } else {
        transfer.TransferSTLArray(elements);
    }
}
