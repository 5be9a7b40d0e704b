#pragma once
// The instruction word every transfer carries and the per-field meta flags of the field walks.
#include "Runtime/Serialization/SerializationTypes.h"

// Transfer flags: the 32-bit word at the start of every transfer object.
enum TransferFlags : UInt32 {
    kNoTransferFlags = 0,
    kReadWriteFromSerializedFile = 0x1,  // persistent pointers are (m_FileID, m_PathID) pairs of the file
    kSuppressFieldIndices = 0x20,        // nodes with kNoIndexWhenSuppressed get m_Index -1
    kSkipGameObjectReference = 0x40,     // a component's walk omits m_GameObject
    kSwapEndianess = 0x200,              // stored data is in the other byte order
    kTypeTreeForComparison = 0x2000,     // a tree generated only to compare with a stored one
    kSerializeForCopy = 0x4000,          // a walk that serves a copy or clone
    kLoadingThreadRead = 0x800000,       // a read on the loading thread
};

// Meta flags of one field (TypeTreeNode::m_MetaFlag). Other bits are carried along as the walk passes them.
enum TransferMetaFlags : UInt32 {
    kNoTransferMetaFlags = 0,
    kStrongPPtrMetaFlag = 0x40,  // dependency collection follows this reference
    kNoIndexWhenSuppressedMetaFlag = 0x1000,
    kAlignBytesMetaFlag = 0x4000,              // the data after this field starts on a multiple of 4
    kAnyChildUsesAlignBytesMetaFlag = 0x8000,  // some descendant carries kAlignBytesMetaFlag
};
