#pragma once
// How a growable command stream moves its buffer to a larger block: ReallocWithLabel under "Utility" unless
// replaced. Tests put in a function that fails on demand, to see a refused growth fail the write.
#include <cstddef>

// Returns the block of newSize bytes (contents kept) or null, leaving the old block as it was.
typedef void* (*CommandStreamReallocateFunction)(void* buffer, size_t newSize);

// Null puts the default back.
void SetCommandStreamReallocateFunction(CommandStreamReallocateFunction function);
