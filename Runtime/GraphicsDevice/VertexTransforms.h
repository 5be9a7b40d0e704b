#pragma once
// Vertex kernels over many vertices at once: a mesh's vertices moved by one matrix into the tightly packed
// layout of a dynamic batch, single points, and vertex normals from triangles.
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>

class Matrix4x4f;
struct Vector3f;

enum : UInt32 { kBatchTransformInverseTransposeNormals = 0x10 };

// Where a batch transform reads one mesh's vertices and how it packs what it writes of each: the position
// (M x (p, 1)); the normal (when normalOffset >= 0); copyBytes / 4 words from copySource, which advances by
// copyStride; the tangent (when tangentOffset >= 0: xyz by M's 3x3, w copied). Offsets are bytes from a source
// vertex's position, which advances by stride. Flag kBatchTransformInverseTransposeNormals transforms normals by
// the inverse transpose of M's 3x3. Common layouts (normal right behind the position, copied bytes in the same
// stream, at most 23 of them, no flags) go through specialised vector kernels.
struct BatchVertexLayout {
    const void* source = nullptr;  // the first vertex's position, float x3
    UInt32 vertexCount = 0;
    UInt32 stride = 0;
    SInt32 normalOffset = -1;          // float x3; -1: no normal written
    SInt32 tangentOffset = -1;         // float x4; -1: no tangent written
    const void* copySource = nullptr;  // the first vertex's copied words (colour, texture coordinates)
    UInt32 copyBytes = 0;
    UInt32 copyStride = 0;
    UInt32 flags = 0;
    // TransformVertexInstancesForBatching: bytes from one copy's output to the next.
    size_t destinationInstanceStride = 0;
};

// The layout's vertices moved by one matrix into dst, packed.
void TransformVerticesForBatching(void* dst, const Matrix4x4f& matrix, const BatchVertexLayout& layout);
// The same for `instances` copies of the vertices: copy i moved by the matrix `matrixStride` x i bytes after
// firstMatrix, written layout.destinationInstanceStride x i bytes after dst.
void TransformVertexInstancesForBatching(void* dst, const Matrix4x4f* firstMatrix, size_t matrixStride,
                                         size_t instances, const BatchVertexLayout& layout);
// The general routine behind them, for any of those layouts.
void TransformVerticesForBatchingScalar(void* dst, const Matrix4x4f& matrix, const BatchVertexLayout& layout);

Vector3f TransformPoint(const Matrix4x4f& matrix, const Vector3f& point);

// Area-weighted normals: each triangle's unnormalised cross product added to its three vertices, then every
// normal made unit length (a zero sum stays zero). Positions and normals are float x3 at the given byte
// strides; indices are three per triangle.
void RecalculateNormalsFromTriangles(const void* positions, size_t positionStride, const UInt32* indices,
                                     UInt32 vertexCount, UInt32 triangleCount, void* normals, size_t normalStride);
