#include "Runtime/Rendering/DrawUtil.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"

#include <algorithm>

void SetupObjectMatrix(const Matrix4x4f& matrix, UInt32 transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix, transformType);
}

void DrawMeshRaw(const ShaderChannelAssignment& channels, Mesh& mesh, SInt32 subMesh, const Mesh* extraStreams)
{
    MeshBuffers buffers;
    mesh.PrepareDrawBuffers(buffers, channels.sourceMap, extraStreams);
    if (buffers.indexBuffer == nullptr)
        return;
    DrawSubMeshBuffers(buffers, mesh, channels, subMesh);
}

void DrawSubMeshBuffers(const MeshBuffers& buffers, const Mesh& mesh, const ShaderChannelAssignment& channels,
                        SInt32 subMesh)
{
    const UInt32 count = mesh.GetSubMeshCount();
    const UInt32 last = count > 0 ? count - 1 : 0;
    // Compared as unsigned: a negative index draws the last sub-mesh too.
    const UInt32 index = std::min(UInt32(subMesh), last);
    GfxDevice& device = GetGfxDevice();
    const bool tessellation = device.IsShaderActive(kShaderHull) || device.IsShaderActive(kShaderDomain);
    const MeshDrawRange range = mesh.GetSubMeshDrawRange(index, tessellation);
    if (range.vertexCount == 0)
        return;
    DrawBuffersRange drawRange;
    drawRange.topology = range.topology;
    drawRange.firstIndexByte = range.firstByte;
    drawRange.indexCount = range.indexCount;
    drawRange.firstVertex = range.firstVertex;
    drawRange.vertexCount = range.vertexCount;
    device.DrawBuffers(buffers.indexBuffer, buffers.streams, SInt32(buffers.streamCount), &drawRange, 1,
                       buffers.declaration, channels);
}

void DrawMeshNow(const ShaderChannelAssignment& channels, Mesh& mesh, const Matrix4x4f& matrix, SInt32 subMesh,
                 UInt32 transformType)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    CameraManager* manager = GetCameraManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera != nullptr && camera->IsRendering())
        device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    SetupObjectMatrix(matrix, transformType);
    if (subMesh == -1) {
        for (UInt32 i = 0; i < mesh.GetSubMeshCount(); ++i)
            DrawMeshRaw(channels, mesh, SInt32(i), nullptr);
    } else {
        DrawMeshRaw(channels, mesh, subMesh, nullptr);
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void DrawMeshWithMatrix(const ShaderChannelAssignment& channels, Mesh& mesh, const Matrix4x4f& matrix, SInt32 subMesh)
{
    DrawMeshNow(channels, mesh, matrix, subMesh, 1);
}

void DrawMeshNowTRS(const ShaderChannelAssignment& channels, Mesh& mesh, const Vector3f& position,
                    const Quaternionf& rotation, SInt32 subMesh)
{
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    DrawMeshNow(channels, mesh, matrix, subMesh, 0);
}

void DrawMeshFirstSubMesh(const ShaderChannelAssignment& channels, Mesh& mesh)
{
    DrawMeshRaw(channels, mesh, 0, nullptr);
}
