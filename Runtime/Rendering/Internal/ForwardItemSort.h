#pragma once
// The forward list's two orders: its items sorted by keys packed into 64-bit words (ForwardItemSort.cpp draws each
// key's bits), by a stable counting pass per byte that differs between keys, or whole when too many bytes differ.
// Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/ForwardRenderLoop.h"

// The opaque order (OpaqueItemOrder's, with both lightmap halves, larger static batches first and shaders apart).
void SortForwardOpaqueItems(const dynamic_array<RenderObjectRecord>& records, dynamic_array<ForwardPassItem>& items);

// The transparent order: far to near within the renderer sort key and the queue, then the material's keys.
void SortForwardTransparentItems(const dynamic_array<RenderObjectRecord>& records,
                                 dynamic_array<ForwardPassItem>& items);
