#pragma once
// Immediate mesh drawing with the device state (shader pass, matrices) already set by the caller: one sub-mesh
// of a mesh with the vertex channels of a pass. Used by the mesh renderers, intermediate renderers, command
// buffers and the render loops.
#include "Runtime/Serialization/SerializationTypes.h"

class Mesh;
struct MeshBuffers;
struct ShaderChannelAssignment;

// Prepares the mesh's draw buffers for the assignment's source channels (uploading what is pending), with the
// vertex streams of additionalStreams after the mesh's own; draws the sub-mesh when there is an index buffer.
void DrawMeshRaw(const ShaderChannelAssignment& channels, Mesh& mesh, int subMeshIndex,
                 const Mesh* additionalStreams = nullptr);
// The device draw of one sub-mesh range from prepared buffers. An index past the last sub-mesh (or negative)
// draws the last one; a range without vertices draws nothing.
void DrawSubMeshBuffers(const MeshBuffers& buffers, const Mesh& mesh, const ShaderChannelAssignment& channels,
                        int subMeshIndex);

// Installs the intermediate renderers' mesh hooks (bounds and user links, sub-mesh drawing).
void InstallIntermediateRendererMeshHooks();
