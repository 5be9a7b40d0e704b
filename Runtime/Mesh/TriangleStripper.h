#pragma once
// Triangle strips: for k = 0 .. n-3, v[k], v[k+1], v[k+2] is a triangle wound as listed for even k and as
// v[k+1], v[k], v[k+2] for odd k; triangles with two equal indices are degenerate and skipped. Conversions to
// triangle lists, and the stripper that turns a triangle list into one strip.
#include "Runtime/Serialization/SerializationTypes.h"

#include <memory>
#include <vector>

inline bool IsDegenerateTriangle(UInt32 a, UInt32 b, UInt32 c) { return a == b || b == c || a == c; }

// Calls emit(a, b, c) for each of the strip's non-degenerate triangles in turn, wound as above.
template <class Emit>
void ForEachStripTriangle(const UInt16* strip, UInt32 count, Emit emit)
{
    for (UInt32 k = 0; k + 2 < count; ++k) {
        const UInt16 a = strip[k], b = strip[k + 1], c = strip[k + 2];
        if (IsDegenerateTriangle(a, b, c))
            continue;
        if (k % 2 == 0)
            emit(a, b, c);
        else
            emit(b, a, c);
    }
}

UInt32 CountTrianglesInStrip(const UInt16* strip, UInt32 count);
// Writes the strip's non-degenerate triangles; answers the indices written.
UInt32 StripToTriangleList(const UInt16* strip, UInt32 count, UInt16* out);
void StripToTriangleList16(const UInt16* strip, UInt32 count, std::vector<UInt16>& out);
void StripToTriangleList32(const UInt16* strip, UInt32 count, std::vector<UInt32>& out);

// One strip of the triangle list (count indices, three a face) in out, windings kept. False, out empty, for no
// faces or when an edge is shared by more than two faces.
bool Stripify(const UInt32* indices, UInt32 count, std::vector<UInt32>& out);

// 32-bit values grown by linked blocks, the first 4096 bytes, each next one twice the last; nothing is moved
// while it grows.
class BlockArray {
public:
    void Push(UInt32 value);
    size_t Size() const { return m_Count; }
    // All values in one buffer owned by the array until the next export; null when empty.
    const UInt32* Export();

private:
    std::vector<std::vector<UInt32>> m_Blocks;
    std::vector<UInt32> m_Exported;
    size_t m_Count = 0;
};

// Byte-wise radix sort that leaves the sorted order in its ranks and starts from the previous call's ranks, so
// that successive sorts on other keys break ties by the earlier ones.
class RadixSorter {
public:
    RadixSorter& Sort(const UInt32* values, UInt32 count, bool isSigned);
    const UInt32* GetRanks() const { return m_Ranks.data(); }

private:
    std::vector<UInt32> m_Ranks;
    std::vector<UInt32> m_Scratch;
    UInt32 m_Histogram[4][256];
    UInt32 m_Offsets[256];
};

class TriangleStripper {
public:
    // False when an edge is shared by more than two faces.
    bool Init(const UInt32* indices, UInt32 faceCount);
    bool Init(const UInt16* indices, UInt32 faceCount);
    // All strips joined into one; false without a successful Init.
    bool Compute(std::vector<UInt32>& strip);

private:
    struct Face {
        SInt32 ref[3];
        SInt32 link[3];  // -1, or the neighbour's face | its edge number << 30
    };
    template <class Index>
    bool Build(const Index* indices, UInt32 faceCount);
    static UInt8 FindEdge(const Face& face, SInt32 a, SInt32 b);
    bool Tagged(UInt32 face) const { return m_Tags[face] != 0 || m_AttemptTags[face] == m_Attempt; }
    UInt32 Track(UInt32 face, SInt32 a, SInt32 b, int parity, UInt32* vertices, UInt32* faces);
    UInt32 ComputeBestStrip(UInt32 face);

    std::vector<Face> m_Faces;
    bool m_Ready = false;
    std::vector<UInt8> m_Tags;
    // The faces an attempt has taken: those stamped with the attempt's number.
    std::vector<UInt32> m_AttemptTags;
    UInt32 m_Attempt = 0;
    // Each attempt's strip: room for every face, though a strip is mostly far shorter. Left unfilled, so that
    // only the part a strip writes is ever touched.
    std::unique_ptr<UInt32[]> m_Vertices[3];
    std::unique_ptr<UInt32[]> m_StripFaces[3];
    BlockArray m_Lengths;
    BlockArray m_Indices;
    UInt32 m_StripCount = 0;
};
