#pragma once
// Rewrites an object's natively written bytes into the other byte order by walking its type tree: every
// scalar leaf and every array count is reversed. Serves writers of big-endian files and the tests.
#include "Runtime/Serialization/SerializationTypes.h"

#include <vector>

class TypeTree;

// False when the tree does not describe the bytes exactly (a walk that runs past them or ends early, a
// variable-size leaf); the bytes are then partly swapped and must be discarded.
bool SwapBytesByTypeTree(const TypeTree& tree, std::vector<UInt8>& bytes);
