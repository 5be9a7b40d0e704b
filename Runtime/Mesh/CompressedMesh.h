#pragma once
// The stored form of a compressed mesh (levels 1 to 3): positions, texture coordinates, normals, tangents and
// colours quantised into float vectors, signs, bone weights, bone indices and the index buffer into integer
// vectors. A mesh is never kept compressed in memory: the mesh's walk compresses before writing and
// decompresses after reading.
#include "Runtime/Mesh/PackedBitVector.h"

class Mesh;

struct MeshCompressionBits {
    int positions, normals, uvs, colors;
};
// Levels 1 to 3; levels above 3 use level 3's widths.
MeshCompressionBits GetMeshCompressionBits(int level);

class CompressedMesh {
public:
    PackedBitVectorFloat m_Vertices;
    PackedBitVectorFloat m_UV;
    PackedBitVectorFloat m_Normals;
    PackedBitVectorInt m_NormalSigns;
    PackedBitVectorFloat m_Tangents;
    PackedBitVectorInt m_TangentSigns;
    PackedBitVectorFloat m_FloatColors;
    PackedBitVectorInt m_Weights;
    PackedBitVectorInt m_BoneIndices;
    PackedBitVectorInt m_Triangles;
    UInt32 m_UVInfo = 0;

    void Compress(Mesh& mesh, int level);
    // Rebuilds the mesh's vertex data, index buffer and bone weights; false (logged "Corrupt compressed mesh")
    // for a record that fails IsValid, with the mesh unchanged.
    bool Decompress(Mesh& mesh) const;
    // The item counts agree with the vertex count, every vector's codes fit its bytes, the texture coordinates
    // match m_UVInfo and the weights and bone indices describe whole vertices.
    bool IsValid() const;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
