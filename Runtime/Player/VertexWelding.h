#pragma once
// Merging of vertices with exactly equal positions, run on a mesh's vertices before physics cooking so that
// the cooked shape has no duplicate points.
#include "Runtime/Foundation/DynamicArray.h"

#include <cstdint>

struct Vector3f;

// Keeps the first vertex of each distinct position, in order, shrinks `positions` to them and rewrites
// `indices` through the remap it fills (remap[i]: the kept vertex that old vertex i became). True when any
// vertex was merged; false leaves positions and indices untouched. Positions compare as floats (so NaN
// never merges). Refused (logged, false, nothing changed) when the count exceeds what 16-bit indices
// address, or when an index names a vertex that does not exist.
bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap);
