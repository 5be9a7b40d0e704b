/*
 * Walks a mesh's blend shapes through a transfer object, one body serving reading and writing, and
 * answers lookups on the result. The container's walk calls those of its vertices, frames and
 * channels, and channels refer to frames, and frames to vertices, by index and count. Reading
 * checks none of these ranges, so Validate has to pass before they are used as indices.
 */
#include "Runtime/Mesh/BlendShapeData.h"

#include "Runtime/Objects/TransferKinds.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

template <class TransferFunction>
void BlendShapeVertex::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(vertex, "vertex");
    transfer.Transfer(normal, "normal");
    transfer.Transfer(tangent, "tangent");
    transfer.Transfer(index, "index");
}

template <class TransferFunction>
void MeshBlendShape::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(hasNormals, "hasNormals");
    transfer.Transfer(hasTangents, "hasTangents");
    // The fields end at 4 + 4 + 1 + 1 = 10 bytes; padding to 12 puts the next frame's firstVertex
    // back on a four-byte boundary.
    transfer.AlignTo4();
}

template <class TransferFunction>
void MeshBlendShapeChannel::Transfer(TransferFunction& transfer)
{
    // The interned text goes through a temporary string both ways.
    std::string text = name.c_str() != nullptr ? name.c_str() : "";
    // A null name is written as an empty string; on reading, the text is overwritten here and
    // interned below.
    transfer.Transfer(text, "name");
    if constexpr (TransferFunction::kIsReading)
        name.Assign(text.c_str(), kMemGeometry);
    transfer.Transfer(nameHash, "nameHash");
    transfer.Transfer(frameIndex, "frameIndex");
    transfer.Transfer(frameCount, "frameCount");
}

BlendShapeData::BlendShapeData(MemoryLabel label) : vertices(label), shapes(label), fullWeights(label) {}

void BlendShapeData::Clear()
{
    vertices.release();
    shapes.release();
    for (auto it = channels.rbegin(); it != channels.rend(); ++it)
        it->name.Release();
    channels.clear();
    fullWeights.clear();
}

const char* BlendShapeData::GetChannelName(SInt32 index) const
{
    if (index < 0 || size_t(index) >= channels.size())
        return "";
    return channels[size_t(index)].name.c_str();
}

SInt32 BlendShapeData::GetChannelIndex(const char* name) const
{
    for (size_t i = 0; i < channels.size(); ++i)
        if (std::strcmp(channels[i].name.c_str(), name) == 0)
            return SInt32(i);
    return -1;
}

// Compares the stored hashes only; none is recomputed from the name, so a channel whose stored
// hash differs from its name's is found by the stored one.
SInt32 BlendShapeData::GetChannelIndexFromHash(UInt32 hash) const
{
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].nameHash == hash)
            return SInt32(i);
    return -1;
}

const char* BlendShapeData::Validate(UInt32 vertexCount) const
{
    if (fullWeights.size() != shapes.size())
        return "the full weights do not match the frames";
    // The sum is taken in 64 bits: firstVertex 0xFFFFFFFF with 2 vertices would wrap to 1 in 32
    // bits and pass.
    for (const MeshBlendShape& frame : shapes)
        if (UInt64(frame.firstVertex) + frame.vertexCount > vertices.size())
            return "a frame's deltas lie outside the blend-shape vertices";
    for (const BlendShapeVertex& delta : vertices)
        if (delta.index >= vertexCount)
            return "a delta names a vertex beyond the mesh";
    // Negative values are refused first, as -1 with a count of 1 would sum to 0 and pass. An empty
    // run starting right at the end of shapes is accepted.
    for (const MeshBlendShapeChannel& channel : channels)
        if (channel.frameIndex < 0 || channel.frameCount < 0 ||
            SInt64(channel.frameIndex) + channel.frameCount > SInt64(shapes.size()))
            return "a channel's frames lie outside the frames";
    return nullptr;
}

template <class TransferFunction>
void BlendShapeData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(vertices, "vertices");
    transfer.Transfer(shapes, "shapes");
    transfer.Transfer(channels, "channels");
    if constexpr (TransferFunction::kIsReading) {
        // Equal names share one interned copy.
        std::unordered_map<std::string_view, size_t> first;
        // The map's keys view the text of each name's first channel, which is never reassigned in
        // this loop, so they stay valid. With names A, B, A, channel 2 finds index 0 and copies
        // channel 0's name.
        for (size_t i = 0; i < channels.size(); ++i) {
            auto found = first.emplace(std::string_view(channels[i].name.c_str()), i);
            if (!found.second)
                channels[i].name.Copy(channels[found.first->second].name);
        }
    }
    transfer.Transfer(fullWeights, "fullWeights");
}

VEXIL_INSTANTIATE_TRANSFERS(BlendShapeData)
