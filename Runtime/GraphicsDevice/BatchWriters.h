#pragma once
// The writers dynamic batching puts meshes and sprites through: rebased index copies and vertex transforms
// straight into the batch's mapped chunk.
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class Matrix4x4f;

// One mesh's vertices in a single interleaved stream.
struct BatchMeshVertexData {
    const UInt8* vertices = nullptr;
    UInt32 stride = 0;
    ChannelInfoArray channels;
};

// A sprite: 20-byte vertices (position, then texture coordinate) and 16-bit indices.
struct BatchSpriteData {
    const UInt8* vertices = nullptr;
    UInt32 vertexCount = 0;
    const UInt16* indices = nullptr;
    UInt32 indexCount = 0;
};
enum : UInt32 { kSpriteVertexSize = 20 };

// Adds (vertexBase - firstVertex) to each index. A strip after the first object starts with the previous last
// index and its own first one (two degenerate triangles), and a strip of odd length repeats its last index, so
// that the next strip keeps the winding. Answers the indices written.
UInt32 CopyIndicesRebased(UInt16* destination, const UInt16* source, UInt32 count, UInt32 firstVertex,
                          UInt32 vertexBase, bool strip, bool firstObject);
// The same indices `instances` times, as for as many objects of vertexCount vertices each, the first of them at
// vertexBase. Answers the indices written.
UInt32 CopyIndexInstancesRebased(UInt16* destination, const UInt16* source, UInt32 count, UInt32 firstVertex,
                                 UInt32 vertexBase, UInt32 vertexCount, size_t instances, bool strip, bool firstObject);

enum : UInt32 { kBatchNormalizeNormals = 0x10 };  // non-uniform scale: normals are renormalised

// Vertices [firstVertex, firstVertex + count) into dst, in the source's layout: positions by the matrix,
// normals and tangents (xyz) by its 3x3 part, everything else copied. Answers the bytes written.
size_t TransformMeshIntoBatch(UInt8* destination, const Matrix4x4f& matrix, const BatchMeshVertexData& mesh,
                              UInt32 firstVertex, UInt32 count, UInt32 flags);

// Vertices [firstVertex, firstVertex + count) into dst in the batch's packed layout for channelMask: position,
// normal (bit 1), the colour and texture coordinate channels of the mask as one block in their source form,
// tangent (bit 7). Positions by the matrix, normals and tangents by its 3x3 part; flag 0x10 renormalises the
// normals for a non-uniform scale. Answers the vertices written.
UInt32 AppendBatchMeshVertices(UInt8* destination, const Matrix4x4f& matrix, const BatchMeshVertexData& mesh,
                               UInt32 firstVertex, UInt32 count, UInt32 channelMask, UInt32 flags);
// The same vertices `instances` times: copy i under the matrix `matrixStride` x i bytes after firstMatrix, written
// `destinationStride` x i bytes after destination. Answers the vertices written.
UInt32 AppendBatchMeshInstanceVertices(UInt8* destination, size_t destinationStride, const Matrix4x4f* firstMatrix,
                                       size_t matrixStride, size_t instances, const BatchMeshVertexData& mesh,
                                       UInt32 firstVertex, UInt32 count, UInt32 channelMask, UInt32 flags);
// The packed vertex size AppendBatchMeshVertices writes for the mesh and mask.
UInt32 GetBatchMeshStride(const BatchMeshVertexData& mesh, UInt32 channelMask);

// Sprite vertices as position (12), normal (12, optional), colour (4), texture coordinate (8), tangent (16,
// only with the normal). The normal is minus the matrix's z axis, the tangent its x axis with w = -1.
UInt32 GetSpriteBatchStride(bool withNormal, bool withTangent);
size_t WriteSpriteBatch(UInt8* destination, const Matrix4x4f& matrix, const BatchSpriteData& sprite, UInt32 color,
                        bool withNormal, bool withTangent);
