#pragma once
// What intermediate renderers need of meshes: their bounds and sub-meshes, drawing one, and batching several.
// Installed by the mesh library's registration.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Objects/ListNode.h"

class Mesh;
class IntermediateRenderer;
typedef ListNode<IntermediateRenderer> IntermediateRendererUserNode;
struct BatchGroup;
struct ShaderChannelAssignment;

struct IntermediateRendererMeshHooks {
    // Links the renderer into the mesh's users (the mesh then calls its destroyed and changed handlers) and
    // answers the mesh's local bounds and sub-mesh count; without meshes, zero bounds and none.
    void (*attachMeshUser)(Mesh& mesh, IntermediateRendererUserNode& user, AABB& bounds,
                           int& subMeshCount) = [](Mesh&, IntermediateRendererUserNode&, AABB& bounds, int& count) {
        bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        count = 0;
    };
    // Draws one sub-mesh with the pass already applied; without meshes, nothing.
    void (*drawSubMesh)(Mesh& mesh, int subMeshIndex,
                        const ShaderChannelAssignment& channels) = [](Mesh&, int, const ShaderChannelAssignment&) {};
    // Draws a group of mesh renderers at once; without meshes, nothing.
    void (*renderBatch)(const BatchGroup& group, const ShaderChannelAssignment& channels) =
        [](const BatchGroup&, const ShaderChannelAssignment&) {};
};

const IntermediateRendererMeshHooks& GetIntermediateRendererMeshHooks();
void SetIntermediateRendererMeshHooks(const IntermediateRendererMeshHooks& hooks, const char* owner = __builtin_FILE());
