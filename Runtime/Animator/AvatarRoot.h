#pragma once
// The search for the transform an avatar's skeleton starts from: the transform of the hierarchy whose children
// (by path from it, or by name) match the most skeleton nodes.
#include "Runtime/Kinetra/Skeleton.h"

#include <cstddef>

class Transform;

// The CRC-32 register after "/" (unless the register is fresh) and the name: a node's path hash is the register's
// bitwise NOT after its last component.
UInt32 AppendPathHash(UInt32 crcRegister, const char* name);

// Over start and its descendants in depth-first pre-order, the first with the best score (null when every score
// is 0). By path: the skeleton nodes found as descendants of the candidate at the paths their IDs hash (the
// candidate stands for node 0, its own name untested). Otherwise: the pairs of a direct child and a name ID of
// its name.
Transform* FindAvatarRoot(const kinetra::Skeleton& skeleton, const UInt32* nameIDs, size_t nameIDCount,
                          Transform& start, bool matchByPath);
