/*
 * Turns indexed triangle lists into one triangle strip, and strips back into lists. Stripify
 * drives the main path: Init links faces that share an edge, then Compute takes uncovered faces
 * from least to most connected, grows the longest of three candidate strips from each, and joins
 * the results with degenerate triangles. Compute gives nothing unless the last Init succeeded.
 * Winding is preserved throughout, and much of the index juggling below exists for that: in a
 * strip, every second triangle is read with its first two vertices swapped.
 */
#include "Runtime/Mesh/TriangleStripper.h"

#include <algorithm>
#include <cstring>

namespace {
// A face's link packs the neighbour's number into the low 30 bits and the neighbour's edge, 0 to
// 2, into the top two. The edge never reaches 3, so no real link can equal the all-ones value of a
// missing one.
constexpr UInt32 kNoLink = 0xFFFFFFFFu;
constexpr UInt32 kFaceMask = 0x3FFFFFFFu;
}  // namespace

UInt32 CountTrianglesInStrip(const UInt16* strip, UInt32 count)
{
    UInt32 triangles = 0;
    // Written as k + 2 < count because count - 2 would wrap around for counts below 2. The strip 0
    // 1 2 2 3 has three windows, of which only 0 1 2 counts.
    for (UInt32 k = 0; k + 2 < count; ++k)
        triangles += IsDegenerateTriangle(strip[k], strip[k + 1], strip[k + 2]) ? 0 : 1;
    return triangles;
}

// Returns the number of indices written, three per triangle. The caller provides room for three
// times CountTrianglesInStrip.
UInt32 StripToTriangleList(const UInt16* strip, UInt32 count, UInt16* out)
{
    UInt16* start = out;
    ForEachStripTriangle(strip, count, [&](UInt16 a, UInt16 b, UInt16 c) {
        out[0] = a;
        out[1] = b;
        out[2] = c;
        out += 3;
    });
    return UInt32(out - start);
}

void StripToTriangleList16(const UInt16* strip, UInt32 count, std::vector<UInt16>& out)
{
    // Appends to what out already holds. It is resized before its data pointer is taken, since the
    // raw writer can't grow it.
    const size_t start = out.size();
    out.resize(start + 3 * size_t(CountTrianglesInStrip(strip, count)));
    StripToTriangleList(strip, count, out.data() + start);
}

void StripToTriangleList32(const UInt16* strip, UInt32 count, std::vector<UInt32>& out)
{
    out.reserve(out.size() + 3 * size_t(CountTrianglesInStrip(strip, count)));
    ForEachStripTriangle(strip, count, [&](UInt16 a, UInt16 b, UInt16 c) { out.insert(out.end(), {a, b, c}); });
}

// On failure out is left empty. It is cleared before the input is read, so indices must not point
// into it. Leftover indices are ignored: 8 of them make 2 faces.
bool Stripify(const UInt32* indices, UInt32 count, std::vector<UInt32>& out)
{
    out.clear();
    if (count < 3)
        return false;
    TriangleStripper stripper;
    if (!stripper.Init(indices, count / 3))
        return false;
    return stripper.Compute(out);
}

// ---- BlockArray ----

void BlockArray::Push(UInt32 value)
{
    // A full block is never grown; a new one of twice the capacity is opened, starting from 1024
    // values. So stored values are not copied again until Export.
    if (m_Blocks.empty() || m_Blocks.back().size() == m_Blocks.back().capacity()) {
        const size_t values = m_Blocks.empty() ? 4096 / sizeof(UInt32) : m_Blocks.back().capacity() * 2;
        m_Blocks.emplace_back();
        m_Blocks.back().reserve(values);
    }
    m_Blocks.back().push_back(value);
    ++m_Count;
}

// Joins the blocks into one array owned by this object. The pointer lasts until the next Export or
// until the object is assigned or destroyed; an empty array gives null.
const UInt32* BlockArray::Export()
{
    m_Exported.clear();
    if (m_Count == 0)
        return nullptr;
    m_Exported.reserve(m_Count);
    for (const std::vector<UInt32>& block : m_Blocks)
        m_Exported.insert(m_Exported.end(), block.begin(), block.end());
    return m_Exported.data();
}

// ---- RadixSorter ----

RadixSorter& RadixSorter::Sort(const UInt32* values, UInt32 count, bool isSigned)
{
    // The sort moves ranks, not values: afterwards m_Ranks[i] is the index of the i-th value in
    // ascending order. With an unchanged count it starts from the previous order, so equal values
    // keep the order they had there.
    if (count != m_Ranks.size()) {
        // New storage (or a count the kept ranks do not describe): start from the identity order.
        m_Ranks.resize(count);
        m_Scratch.resize(count);
        for (UInt32 i = 0; i < count; ++i)
            m_Ranks[i] = i;
    }
    if (count == 0)
        return *this;

    // One pass counts all four bytes, which is possible because the counts don't depend on the
    // order of the values. The same pass notices when the kept ranks already fit, and then no
    // sorting is needed.
    std::memset(m_Histogram, 0, sizeof m_Histogram);
    bool sorted = true;
    UInt32 previous = values[m_Ranks[0]];
    for (UInt32 i = 0; i < count; ++i) {
        const UInt32 v = values[m_Ranks[i]];
        if (isSigned ? SInt32(v) < SInt32(previous) : v < previous)
            sorted = false;
        previous = v;
        for (int b = 0; b < 4; ++b)
            ++m_Histogram[b][(v >> (8 * b)) & 0xFF];
    }
    if (sorted)
        return *this;

    UInt32 negatives = 0;
    if (isSigned)
        for (int k = 128; k < 256; ++k)
            negatives += m_Histogram[3][k];

    for (int b = 0; b < 4; ++b) {
        const UInt32* counts = m_Histogram[b];
        if (counts[(values[m_Ranks[0]] >> (8 * b)) & 0xFF] == count)
            continue;  // one byte value for all: this pass changes nothing
        // The top byte carries the sign, so bytes 128 to 255 go first and 0 to 127 follow after
        // all negatives. For -2, 5, -1 there are two negatives, so the 5 is placed at position 2.
        if (b == 3 && isSigned) {
            m_Offsets[128] = 0;
            for (int k = 129; k < 256; ++k)
                m_Offsets[k] = m_Offsets[k - 1] + counts[k - 1];
            m_Offsets[0] = negatives;
            for (int k = 1; k < 128; ++k)
                m_Offsets[k] = m_Offsets[k - 1] + counts[k - 1];
        } else {
            m_Offsets[0] = 0;
            for (int k = 1; k < 256; ++k)
                m_Offsets[k] = m_Offsets[k - 1] + counts[k - 1];
        }
        // Reading in the current order and advancing the offset after each write keeps equal bytes
        // in order. The later passes rely on this to preserve the work of the earlier ones.
        for (UInt32 i = 0; i < count; ++i) {
            const UInt32 rank = m_Ranks[i];
            m_Scratch[m_Offsets[(values[rank] >> (8 * b)) & 0xFF]++] = rank;
        }
        m_Ranks.swap(m_Scratch);
    }
    return *this;
}

// ---- TriangleStripper ----

bool TriangleStripper::Init(const UInt32* indices, UInt32 faceCount) { return Build(indices, faceCount); }

bool TriangleStripper::Init(const UInt16* indices, UInt32 faceCount) { return Build(indices, faceCount); }

// Edges are numbered 0 for corners 0-1, 1 for 0-2 and 2 for 1-2, which is also the index into
// link. Direction is ignored; 255 means the face lacks the edge.
UInt8 TriangleStripper::FindEdge(const Face& face, SInt32 a, SInt32 b)
{
    const auto is = [&](int i, int j) {
        return (face.ref[i] == a && face.ref[j] == b) || (face.ref[i] == b && face.ref[j] == a);
    };
    if (is(0, 1))
        return 0;
    if (is(0, 2))
        return 1;
    if (is(1, 2))
        return 2;
    return 255;
}

// Fills m_Faces with vertices and neighbour links. It fails for no faces, for more faces than a
// link can number, and for an edge shared by more than two faces. m_Ready is set only at the end,
// so a failed build also blocks Compute.
template <class Index>
bool TriangleStripper::Build(const Index* indices, UInt32 faceCount)
{
    m_Ready = false;
    m_Faces.assign(faceCount, Face{});
    if (faceCount == 0 || faceCount > kFaceMask)
        return false;
    // Shared edges are found by grouping the edge records {smaller vertex, larger vertex, face}: a counting
    // sort on the low bits of the smaller vertex (about one bucket per face), then an ordering of each bucket,
    // which holds a handful of records. Every pass reads in order and the records take 12 bytes each, so the
    // cost stays proportional to the faces however far they outgrow the caches. A bucket's records arrive in
    // face order and the ordering is stable, so faces of a shared edge come in ascending order.
    struct Edge {
        UInt32 smaller, larger, face;
    };
    const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    // Finds the smallest power of two that is at least the face count, with a minimum of 2: 5
    // faces give 8 buckets.
    UInt32 bucketBits = 1;
    while ((1u << bucketBits) < faceCount)
        ++bucketBits;
    const UInt32 bucketMask = (1u << bucketBits) - 1;
    // Counts are stored one entry further on, so the running sum turns them into start positions,
    // with the total as the end of the last bucket.
    std::vector<UInt32> bucketStart(size_t(bucketMask) + 2, 0);
    for (UInt32 f = 0; f < faceCount; ++f) {
        Face& face = m_Faces[f];
        for (int k = 0; k < 3; ++k) {
            face.ref[k] = SInt32(indices[3 * f + UInt32(k)]);
            face.link[k] = -1;
        }
        for (const auto& pair : pairs) {
            const UInt32 smaller = std::min(UInt32(face.ref[pair[0]]), UInt32(face.ref[pair[1]]));
            ++bucketStart[(smaller & bucketMask) + 1];
        }
    }
    for (size_t b = 1; b < bucketStart.size(); ++b)
        bucketStart[b] += bucketStart[b - 1];
    std::vector<Edge> edges(size_t(faceCount) * 3);
    {
        // A copy is advanced while filling, because bucketStart is still needed as the bucket
        // bounds.
        std::vector<UInt32> cursor(bucketStart.begin(), bucketStart.end() - 1);
        for (UInt32 f = 0; f < faceCount; ++f) {
            const Face& face = m_Faces[f];
            for (const auto& pair : pairs) {
                const UInt32 a = UInt32(face.ref[pair[0]]), b = UInt32(face.ref[pair[1]]);
                const UInt32 smaller = std::min(a, b);
                edges[cursor[smaller & bucketMask]++] = {smaller, std::max(a, b), f};
            }
        }
    }
    // The smaller vertex has to be compared too, as a bucket can mix several: with 8 buckets,
    // vertices 3 and 11 both land in bucket 3.
    const auto before = [](const Edge& x, const Edge& y) {
        return x.smaller != y.smaller ? x.smaller < y.smaller : x.larger < y.larger;
    };
    for (size_t b = 0; b + 1 < bucketStart.size(); ++b) {
        Edge* const begin = edges.data() + bucketStart[b];
        Edge* const end = edges.data() + bucketStart[b + 1];
        // Insertion costs the square of the bucket size, so a vertex with many edges, like the hub
        // of a fan, goes to the library sort.
        if (end - begin > 16) {
            std::stable_sort(begin, end, before);
        } else {
            for (Edge* i = begin + 1; i < end; ++i)  // stable insertion
                for (Edge* j = i; j > begin && before(j[0], j[-1]); --j)
                    std::swap(j[0], j[-1]);
        }
        // A run is the set of records for one edge. A single record is a border edge and keeps its
        // link of -1; two records link their faces both ways.
        for (Edge* i = begin; i < end;) {
            Edge* run = i + 1;
            while (run < end && run->smaller == i->smaller && run->larger == i->larger)
                ++run;
            if (run - i > 2)
                return false;  // an edge of more than two faces
            if (run - i == 2) {
                const UInt32 f0 = i[0].face, f1 = i[1].face;
                const SInt32 a = SInt32(i->smaller), c = SInt32(i->larger);
                const UInt8 e0 = FindEdge(m_Faces[f0], a, c), e1 = FindEdge(m_Faces[f1], a, c);
                if (e0 == 255 || e1 == 255)
                    return false;
                // If the neighbour is face 5 and the edge is its edge 2, the stored bits are
                // 0x80000005. Links can therefore be negative, so only -1 means none.
                m_Faces[f0].link[e0] = SInt32(f1 | (UInt32(e1) << 30));
                m_Faces[f1].link[e1] = SInt32(f0 | (UInt32(e0) << 30));
            }
            i = run;
        }
    }
    m_Ready = true;
    return true;
}

// Grows a strip from the given face, entered with vertices a and b, and returns the vertex count,
// which is always the face count plus 2. Parity 0 means the first triangle is read in its own
// winding, 1 that it is read reversed.
UInt32 TriangleStripper::Track(UInt32 face, SInt32 a, SInt32 b, int parity, UInt32* vertices, UInt32* faces)
{
    UInt32 written = 0, faceCount = 0;
    vertices[written++] = UInt32(a);
    vertices[written++] = UInt32(b);
    for (;;) {
        const Face& f = m_Faces[face];
        // The new vertex is the one that is neither a nor b. A face that repeats a vertex may have
        // none, and then its first corner is used.
        SInt32 c = f.ref[0];
        for (int k = 0; k < 3; ++k)
            if (f.ref[k] != a && f.ref[k] != b)
                c = f.ref[k];
        vertices[written++] = UInt32(c);
        faces[faceCount++] = face;
        m_AttemptTags[face] = m_Attempt;
        const UInt8 edge = FindEdge(f, b, c);
        if (edge == 255 || UInt32(f.link[edge]) == kNoLink)
            break;
        const UInt32 next = UInt32(f.link[edge]) & kFaceMask;
        if (Tagged(next))
            break;
        // The neighbour must hold the shared edge in the direction that keeps the strip's winding.
        const SInt32 from = parity == 0 ? c : b, to = parity == 0 ? b : c;
        const Face& n = m_Faces[next];
        const bool keeps = (n.ref[0] == from && n.ref[1] == to) || (n.ref[1] == from && n.ref[2] == to) ||
                           (n.ref[2] == from && n.ref[0] == to);
        if (!keeps)
            break;
        a = b;
        b = c;
        parity ^= 1;
        face = next;
    }
    return written;
}

// Tries the three edges of the face as starting directions, extends each strip both ways, keeps
// the longest and stores it. Returns the number of faces covered, at least 1, so the loop in
// Compute always advances.
UInt32 TriangleStripper::ComputeBestStrip(UInt32 face)
{
    const Face& start = m_Faces[face];
    const SInt32 edges[3][2] = {
        {start.ref[0], start.ref[1]}, {start.ref[2], start.ref[0]}, {start.ref[1], start.ref[2]}};
    UInt32 lengths[3], forward[3];
    for (int attempt = 0; attempt < 3; ++attempt) {
        ++m_Attempt;  // a fresh copy of the tags
        UInt32* vertices = m_Vertices[attempt].get();
        UInt32* faces = m_StripFaces[attempt].get();
        const UInt32 f = Track(face, edges[attempt][0], edges[attempt][1], 0, vertices, faces);
        // After the reversal the start face sits at the end, so the second Track continues past it
        // in the other direction and rewrites its three vertices with the same values. The overlap
        // is subtracted once: 5 forward and 4 back make 5 + 4 - 3 = 6 vertices. Both calls share
        // one attempt number, so the way back can't reuse faces of the way forward.
        std::reverse(vertices, vertices + f);
        std::reverse(faces, faces + (f - 2));
        const UInt32 back =
            Track(face, SInt32(vertices[f - 3]), SInt32(vertices[f - 2]), 1, vertices + (f - 3), faces + (f - 3));
        forward[attempt] = f;
        lengths[attempt] = f + back - 3;
    }
    int best = 0;
    for (int attempt = 1; attempt < 3; ++attempt)
        if (lengths[attempt] > lengths[best])
            best = attempt;

    UInt32 length = lengths[best];
    const UInt32 covered = length - 2;
    // Only the winner's faces are marked for good; those of the other two attempts stay available.
    for (UInt32 k = 0; k < covered; ++k)
        m_Tags[m_StripFaces[best][k]] = 1;
    UInt32* strip = m_Vertices[best].get();
    bool repeatFirst = false;
    // The start face is read backwards from position forward - 3, which is right only at an odd
    // position, so an odd forward count means the whole strip is flipped.
    if (forward[best] % 2 == 1) {
        // The first triangle would be wound backwards.
        if (length == 3 || length == 4) {
            // Swapping the middle vertices flips one or two triangles without changing which they
            // are. With a fifth vertex, the third triangle would become a different one.
            std::swap(strip[1], strip[2]);
        } else {
            // Reversed, the start face reads in its own winding from position length - forward,
            // which must be even. Length 6 with forward 5 gives 1, so the first vertex is repeated
            // to shift everything by one.
            std::reverse(strip, strip + length);
            repeatFirst = (length - forward[best]) % 2 == 1;
        }
    }
    if (repeatFirst)
        m_Indices.Push(strip[0]);
    for (UInt32 k = 0; k < length; ++k)
        m_Indices.Push(strip[k]);
    m_Lengths.Push(length + (repeatFirst ? 1 : 0));
    ++m_StripCount;
    return covered;
}

bool TriangleStripper::Compute(std::vector<UInt32>& out)
{
    out.clear();
    if (!m_Ready)
        return false;
    const UInt32 faceCount = UInt32(m_Faces.size());
    // All working state is reset here and the links are only read, so Compute can run again after
    // a single Init.
    m_Tags.assign(faceCount, 0);
    m_AttemptTags.assign(faceCount, 0);
    m_Attempt = 0;
    for (int k = 0; k < 3; ++k) {
        // A strip visits a face at most once, so it needs no more than faceCount + 2 vertices, and
        // these buffers hold that.
        m_Vertices[k].reset(new UInt32[size_t(faceCount) + 5]);
        m_StripFaces[k].reset(new UInt32[size_t(faceCount) + 2]);
    }
    m_Lengths = BlockArray();
    m_Indices = BlockArray();
    m_StripCount = 0;

    // Strips start at the least connected faces.
    std::vector<UInt32> connectivity(faceCount);
    for (UInt32 f = 0; f < faceCount; ++f)
        for (SInt32 link : m_Faces[f].link)
            connectivity[f] += link != -1 ? 1 : 0;
    // The order points into the sorter, which must live until the loop below has finished.
    RadixSorter sorter;
    const UInt32* order = sorter.Sort(connectivity.data(), faceCount, true).GetRanks();

    UInt32 covered = 0, cursor = 0;
    while (covered < faceCount) {
        // Faces are never unmarked, so the cursor needn't go back. While covered is below the face
        // count, an unmarked face lies ahead, which keeps the cursor in range.
        while (m_Tags[order[cursor]] != 0)
            ++cursor;
        covered += ComputeBestStrip(order[cursor]);
    }

    const UInt32* lengths = m_Lengths.Export();
    const UInt32* indices = m_Indices.Export();
    size_t read = 0;
    for (UInt32 s = 0; s < m_StripCount; ++s) {
        const UInt32* strip = indices + read;
        UInt32 length = lengths[s];
        read += length;
        if (s > 0) {
            // Each strip must start at an even position to keep its winding. After 0 1 2, strip 4
            // 5 6 is joined as 2 4 4 and starts at position 6; after an even count, 3 4 is enough.
            // A strip that already begins with a repeated vertex drops that one instead, which
            // shifts it by one just as well.
            const bool odd = out.size() % 2 == 1;
            out.push_back(out.back());
            out.push_back(strip[0]);
            if (odd) {
                if (length >= 2 && strip[0] == strip[1]) {
                    ++strip;
                    --length;
                } else {
                    out.push_back(strip[0]);
                }
            }
        }
        out.insert(out.end(), strip, strip + length);
    }
    return true;
}
