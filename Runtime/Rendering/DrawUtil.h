#pragma once
// Immediate mesh drawing with the device state the caller set (its shader pass first): one sub-mesh with the
// channels the pass reads, or a whole mesh with a world matrix in the current camera's view. Main thread.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstdint>

class Mesh;
struct MeshBuffers;
struct ShaderChannelAssignment;

// The world matrix and transform type into the device.
void SetupObjectMatrix(const Matrix4x4f& matrix, UInt32 transformType);

// One sub-mesh; an index past the last (or a negative one) draws the last. extraStreams may be null.
void DrawMeshRaw(const ShaderChannelAssignment& channels, Mesh& mesh, SInt32 subMesh, const Mesh* extraStreams);
// The device draw of one sub-mesh range of prepared buffers; nothing for an empty range.
void DrawSubMeshBuffers(const MeshBuffers& buffers, const Mesh& mesh, const ShaderChannelAssignment& channels,
                        SInt32 subMesh);
// In the view of the camera being rendered (the device's view stays otherwise); sub-mesh -1 draws them all in
// order. The device's view and world matrices are restored afterwards.
void DrawMeshNow(const ShaderChannelAssignment& channels, Mesh& mesh, const Matrix4x4f& matrix, SInt32 subMesh,
                 UInt32 transformType);
void DrawMeshWithMatrix(const ShaderChannelAssignment& channels, Mesh& mesh, const Matrix4x4f& matrix, SInt32 subMesh);
void DrawMeshNowTRS(const ShaderChannelAssignment& channels, Mesh& mesh, const Vector3f& position,
                    const Quaternionf& rotation, SInt32 subMesh);
void DrawMeshFirstSubMesh(const ShaderChannelAssignment& channels, Mesh& mesh);
