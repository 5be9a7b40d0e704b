#pragma once
// The clip muscle constant as one block of memory: value-constant items made from any allocator, and the copy of
// a constant whose records all lie in one block into memory of another allocator as raw bytes (its links are
// offsets from their own addresses, so the copy resolves every one of them without a fix-up).
#include "Runtime/Kinetra/ClipMuscleConstant.h"

namespace kinetra {

// count new items (0, 0, 10, 0) at the alignment; null for 0 or when the allocator has no room.
ValueConstant* AllocateValueConstantArray(memory::Allocator& allocator, size_t count, size_t alignment);

// Whether the constant and every record it links (its clip, the clip's arrays and binding, the delta values) lie
// inside [block, block + size).
bool ClipMuscleConstantLiesIn(const ClipMuscleConstant& constant, const void* block, size_t size);

// A byte copy of the block in destination memory (16-byte aligned); the result is the constant's place in the
// copy. Null when a record of the constant lies outside the block (a byte copy would leave that link pointing
// into the source) or the allocation fails.
ClipMuscleConstant* CopyClipMuscleConstantBlock(const ClipMuscleConstant& constant, const void* block, size_t size,
                                                memory::Allocator& destination);

}  // namespace kinetra
