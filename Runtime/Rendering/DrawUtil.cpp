/*
 * Puts matrices and checks around single draws. The matrix and position variants both end in
 * DrawMeshNow, which swaps in the camera's view and the object's world matrix, draws, and puts the
 * device's own matrices back. DrawMeshFirstSubMesh goes straight to the raw draw and uses whatever
 * matrices are set.
 */
#include "Runtime/Rendering/DrawUtil.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/ShaderAssets/ComputeBuffer.h"

#include <algorithm>

void SetupObjectMatrix(const Matrix4x4f& matrix, UInt32 transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix, transformType);
}

void DrawMeshNow(const ShaderChannelAssignment& channels, Mesh& mesh, const Matrix4x4f& matrix, SInt32 subMesh,
                 UInt32 transformType)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    CameraManager* manager = GetCameraManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    // A current camera that is not rendering is passed over, so the draw then uses the view
    // already on the device.
    if (camera != nullptr && camera->IsRendering())
        device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    SetupObjectMatrix(matrix, transformType);
    // -1 has to be caught here: DrawMeshRaw takes it as an index and draws just the last sub-mesh.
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
    // Built from position and rotation alone, so meshes drawn this way are unscaled.
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    DrawMeshNow(channels, mesh, matrix, subMesh, 0);
}

void DrawMeshFirstSubMesh(const ShaderChannelAssignment& channels, Mesh& mesh)
{
    DrawMeshRaw(channels, mesh, 0, nullptr);
}

void DrawProceduralIndirect(GfxPrimitiveType topology, const ComputeBuffer* argsBuffer, UInt32 argsOffset)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Capabilities are tested before the buffer, so a device lacking them logs this message even
    // when the buffer is null.
    VEXIL_FAIL_IF(!caps.hasComputeShaders || !caps.hasIndirectDraw, "Can't do indirect Graphics.DrawProcedural");
    VEXIL_FAIL_IF(argsBuffer == nullptr || argsBuffer->GetBufferID() == 0,
                  "Graphics.DrawProcedural with invalid buffer");
    GfxDevice& device = GetGfxDevice();
    device.DrawProceduralIndirect(topology, argsBuffer->GetBufferID(), argsOffset);
    // Counted only after both checks have passed, so a refused draw leaves the statistics as they
    // were.
    ++device.GetFrameStats().drawCalls;
}
