#pragma once
// Vertex kernels over many vertices at once: a mesh's vertices moved by one matrix into the tightly packed
// layout of a dynamic batch, single points, and vertex normals from triangles.
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>

class Matrix4x4f;
struct Vector3f;

enum : UInt32 { kBatchTransformInverseTransposeNormals = 0x10 };

// Per vertex into dst: position (M x (p, 1)); the normal (when normalOffset >= 0); copyBytes / 4 words from
// copySrc, which advances by copyStride; the tangent (when tangentOffset >= 0: xyz by M's 3x3, w copied).
// Offsets are bytes within a source vertex, which advances by stride. Flag 0x10 transforms normals by the
// inverse transpose of M's 3x3. Common layouts (normal right behind the position, copied bytes in the same
// stream, at most 23 of them, no flags) go through specialised vector kernels.
void TransformVerticesForBatching(void* dst, const Matrix4x4f& matrix, UInt32 vertexCount, const void* src,
                                  SInt32 normalOffset, SInt32 tangentOffset, UInt32 stride, const void* copySrc,
                                  UInt32 copyBytes, UInt32 copyStride, UInt32 flags);
// The same for `instances` copies of the vertices: copy i moved by the matrix `matrixStride` x i bytes after
// firstMatrix, written `dstInstanceStride` x i bytes after dst.
void TransformVertexInstancesForBatching(void* dst, size_t dstInstanceStride, const Matrix4x4f* firstMatrix,
                                         size_t matrixStride, size_t instances, UInt32 vertexCount, const void* src,
                                         SInt32 normalOffset, SInt32 tangentOffset, UInt32 stride, const void* copySrc,
                                         UInt32 copyBytes, UInt32 copyStride, UInt32 flags);
// The general routine behind them, for any of those layouts.
void TransformVerticesForBatchingScalar(void* dst, const Matrix4x4f& matrix, UInt32 vertexCount, const void* src,
                                        SInt32 normalOffset, SInt32 tangentOffset, UInt32 stride, const void* copySrc,
                                        UInt32 copyBytes, UInt32 copyStride, UInt32 flags);

Vector3f TransformPoint(const Matrix4x4f& matrix, const Vector3f& point);

// Area-weighted normals: each triangle's unnormalised cross product added to its three vertices, then every
// normal made unit length (a zero sum stays zero). Positions and normals are float x3 at the given byte
// strides; indices are three per triangle.
void RecalculateNormalsFromTriangles(const void* positions, size_t positionStride, const UInt32* indices,
                                     UInt32 vertexCount, UInt32 triangleCount, void* normals, size_t normalStride);
