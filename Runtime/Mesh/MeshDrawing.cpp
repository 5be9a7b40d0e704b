/*
 * Draws one sub-mesh of a mesh on the current graphics device. DrawMeshRaw lets the mesh prepare
 * its buffers and hands them to DrawSubMeshBuffers, which picks the sub-mesh, asks the mesh for
 * its range and issues a single draw call. The installed hooks lead intermediate renderers to the
 * same path and also link them to the mesh they use.
 */
#include "Runtime/Mesh/MeshDrawing.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshBatching.h"
#include "Runtime/Renderers/IntermediateRendererMeshHooks.h"
#include "Runtime/Shaders/ShaderChannels.h"

void DrawMeshRaw(const ShaderChannelAssignment& channels, Mesh& mesh, int subMeshIndex, const Mesh* additionalStreams)
{
    MeshBuffers buffers;
    mesh.PrepareDrawBuffers(buffers, channels.sourceMap, additionalStreams);
    if (buffers.indexBuffer == nullptr)
        return;
    DrawSubMeshBuffers(buffers, mesh, channels, subMeshIndex);
}

void DrawSubMeshBuffers(const MeshBuffers& buffers, const Mesh& mesh, const ShaderChannelAssignment& channels,
                        int subMeshIndex)
{
    const UInt32 count = mesh.GetSubMeshCount();
    const UInt32 last = count != 0 ? count - 1 : 0;
    // The unsigned cast turns -1 into 4294967295, so one comparison catches both ends: with two
    // sub-meshes, -1 and 7 both give 1.
    const UInt32 index = UInt32(subMeshIndex) > last ? last : UInt32(subMeshIndex);
    GfxDevice& device = GetGfxDevice();
    const bool tessellation = device.IsShaderActive(kShaderHull) || device.IsShaderActive(kShaderDomain);
    const DrawBuffersRange draw = mesh.GetSubMeshDrawRange(index, tessellation);
    if (draw.vertexCount == 0)
        return;
    device.DrawBuffers(buffers.indexBuffer, buffers.streams, SInt32(buffers.streamCount), &draw, 1, buffers.declaration,
                       channels);
}

void InstallIntermediateRendererMeshHooks()
{
    SetIntermediateRendererMeshHooks({
        .attachMeshUser =
            [](Mesh& mesh, IntermediateRendererUserNode& user, AABB& bounds, int& subMeshCount) {
                // The node is unlinked first because it may still sit in the list of a mesh it was
                // attached to before.
                user.RemoveFromList();
                user.InsertAfter(mesh.GetIntermediateUserList());
                bounds = mesh.GetBounds();
                subMeshCount = int(mesh.GetSubMeshCount());
            },
        .drawSubMesh = [](Mesh& mesh, int subMeshIndex,
                          const ShaderChannelAssignment& channels) { DrawMeshRaw(channels, mesh, subMeshIndex); },
        .renderBatch = &DynamicBatchMeshes,
    });
}
