#pragma once
// Immediate drawing with the device state the caller set (its shader pass first): a whole mesh with a world
// matrix in the current camera's view, and procedural geometry whose counts a compute buffer holds. One
// sub-mesh with the channels a pass reads is DrawMeshRaw, beside the meshes. Main thread.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstdint>

class ComputeBuffer;
class Mesh;
struct MeshBuffers;
struct ShaderChannelAssignment;

// The world matrix and transform type into the device.
void SetupObjectMatrix(const Matrix4x4f& matrix, UInt32 transformType);

// In the view of the camera being rendered (the device's view stays otherwise); sub-mesh -1 draws them all in
// order. The device's view and world matrices are restored afterwards.
void DrawMeshNow(const ShaderChannelAssignment& channels, Mesh& mesh, const Matrix4x4f& matrix, SInt32 subMesh,
                 UInt32 transformType);
void DrawMeshWithMatrix(const ShaderChannelAssignment& channels, Mesh& mesh, const Matrix4x4f& matrix, SInt32 subMesh);
void DrawMeshNowTRS(const ShaderChannelAssignment& channels, Mesh& mesh, const Vector3f& position,
                    const Quaternionf& rotation, SInt32 subMesh);
void DrawMeshFirstSubMesh(const ShaderChannelAssignment& channels, Mesh& mesh);

// One draw whose counts the device reads from the buffer at the byte offset, counted as one draw call. Without
// compute buffers or indirect drawing (every device here) it logs "Can't do indirect Graphics.DrawProcedural";
// without a buffer, or with a released one, "Graphics.DrawProcedural with invalid buffer". Nothing is drawn then.
void DrawProceduralIndirect(GfxPrimitiveType topology, const ComputeBuffer* argsBuffer, UInt32 argsOffset);
