// The vertex side of Mesh: channels in and out, resizing, formats, bone weights, bind poses and the skin caches.
// Every writer unshares the data first; a refused edit changes nothing.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/Foundation/Simd.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/VertexTransforms.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/MessageIdentifiers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Copies one plain array into (or out of) a channel through a one-channel view.
void CopyIn(VertexData& data, int channel, const void* source, UInt8 format, UInt8 dimension)
{
    // The view takes a mutable pointer, but the array is only the source of the copy, so nothing
    // is written through the cast. The channel must already exist in the data; if it is stored in
    // another format, CopyChannels converts on the way.
    VertexData view =
        VertexData::MakeChannelView(const_cast<void*>(source), data.GetVertexCount(), channel, format, dimension);
    VertexData::CopyChannels(data.GetVertexCount(), 1u << channel, view.GetStreams(), view.GetChannels(),
                             view.GetDataPtr(), data.GetStreams(), data.GetChannels(), data.GetDataPtr());
}

// The destination must have room for one tightly packed element per vertex in the requested
// format, whether or not the mesh has the channel.
void CopyOut(const VertexData& data, int channel, void* dest, UInt8 format, UInt8 dimension)
{
    VertexData view = VertexData::MakeChannelView(dest, data.GetVertexCount(), channel, format, dimension);
    // Widened before multiplying. Eight vertices as float x3 take 8 * 4 * 3 = 96 bytes.
    const size_t bytes = size_t(data.GetVertexCount()) * GetVertexFormatSize(format) * dimension;
    if (!data.HasChannel(channel) || data.GetDataPtr() == nullptr) {
        memset(dest, 0, bytes);  // a missing channel reads as zeros
        return;
    }
    VertexData::CopyChannels(data.GetVertexCount(), 1u << channel, data.GetStreams(), data.GetChannels(),
                             data.GetDataPtr(), view.GetStreams(), view.GetChannels(), view.GetDataPtr());
}

// Very short vectors become zero, because dividing by their length would give huge or NaN
// components. (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0).
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length < 0.00001f ? Vector3f(0, 0, 0) : v * (1.0f / length);
}

// Stream 0 of the skinned layout, in channel order: what the skinning kernels and blend shapes read and write.
constexpr int kSkinnedChannels[] = {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelTangent};
// Runs parallel to kSkinnedChannels and kSkinnedChannelNames: one index k addresses the same
// channel in all three, so an entry added to one has to be added to the others and to the loops up
// to 3.
constexpr UInt8 kSkinnedDimensions[] = {3, 3, 4};
const char* const kSkinnedChannelNames[] = {"positions", "normals", "tangents"};

// The formats VertexData::CopyChannels converts to float.
bool ConvertsToFloat(UInt8 format)
{
    // A skinned position, normal or tangent in a format not listed here cannot be made float: bone
    // weights are then refused, or an existing skin is dropped.
    return format == kChannelFormatFloat || format == kChannelFormatFloat16 || format == kChannelFormatColor ||
           format == kChannelFormatByte;
}

const char* kOutOfBounds =
    "Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices "
    "array.";

}  // namespace

// Wants an exact match; a longer array is refused just like a shorter one. Callers that take zero
// as a request to remove the channel have to sort that out before calling.
bool Mesh::CheckOutOfBounds(UInt32 count, const char* what)
{
    if (count == GetVertexCount())
        return true;
    VEXIL_ERROR(FormatString(kOutOfBounds, what).c_str());
    return false;
}

// The setter that may change the vertex count; the other channel setters must match it. Both
// refusals come before the data is unshared, and the bounds come last because they depend on the
// new positions.
void Mesh::SetVertices(const Vector3f* positions, UInt32 count)
{
    VEXIL_FAIL_IF_OBJECT(count > kMaxVertexCount, GetInstanceID(),
                         "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
    const UInt32 oldCount = GetVertexCount();
    // Growing cannot leave an index without its vertex, so the scan is needed only when shrinking.
    // Going from 8 vertices to 6 is refused if an index 6 or 7 occurs. The buffer holds bytes,
    // hence the step of two and the memcpy.
    if (count < oldCount) {
        const std::vector<UInt8>& buffer = m_SharedData->indexBuffer;
        bool referenced = false;
        for (size_t i = 0; i + 1 < buffer.size() && !referenced; i += 2) {
            UInt16 index;
            memcpy(&index, buffer.data() + i, 2);
            referenced = index >= count;
        }
        VEXIL_FAIL_IF_OBJECT(referenced, GetInstanceID(),
                             "Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                             "referenced by the triangles array.");
    }
    UnshareMeshData();
    const UInt32 positionBit = 1u << kShaderChannelVertex;
    if (count != oldCount) {
        ResizeVertices(count, GetAvailableChannels() | positionBit);
        const UInt32 others = GetAvailableChannels() & ~positionBit;
        // The new tail of the other channels has no values yet: growing from 4 to 6 initialises
        // two vertices from vertex 4 on. Positions are left out because the copy below writes all
        // of them.
        if (count > oldCount && oldCount != 0 && others != 0)
            m_SharedData->vertexData.InitChannels(oldCount, count - oldCount, others);
    }
    // Positions of any other format become float x3.
    VertexChannelsFormats formats = GetDefaultVertexChannelFormats();
    // Looked up after the resize, so it describes the current layout. A mesh that still has no
    // position channel fails the test below as well and gets one there.
    const ChannelInfo& existing = GetVertexData().GetChannel(kShaderChannelVertex);
    if (!(existing.format == kChannelFormatFloat && existing.dimension == 3))
        ResizeVerticesWithFormats(count, GetAvailableChannels() | positionBit, positionBit, formats);
    if (count != 0)
        CopyIn(m_SharedData->vertexData, kShaderChannelVertex, positions, kChannelFormatFloat, 3);
    SetChannelsDirty(positionBit, false);
    // With an unchanged count the bounds are not recomputed here, even if the positions moved.
    if (count != oldCount) {
        RecalculateBoundsInternal();
        NotifyBoundsChanged();
    }
}

// The common path of the normal, tangent, uv and colour setters. An array of the right size
// replaces the channel, a zero count removes it, and any other size is refused with a message
// naming the array. True means the edit was carried out, removal included, and the caller then
// marks the channel dirty.
bool Mesh::WriteChannel(int channel, const void* values, UInt32 count, UInt8 format, UInt8 dimension, const char* what)
{
    if (count != 0 && !CheckOutOfBounds(count, what))
        return false;
    UnshareMeshData();
    if (count == 0) {
        RemoveChannel(channel);
    } else {
        // The format has to be settled first, since the copy writes into the channel as it then
        // stands. On a skinned mesh the stored format can differ from the one passed in; the copy
        // still describes the source by the latter.
        SetChannelFormat(channel, format, dimension);
        CopyIn(m_SharedData->vertexData, channel, values, format, dimension);
    }
    return true;
}

void Mesh::SetNormals(const Vector3f* normals, UInt32 count)
{
    if (WriteChannel(kShaderChannelNormal, normals, count, kChannelFormatFloat, 3, "normals"))
        SetChannelsDirty(1u << kShaderChannelNormal, false);
}

// The count is in vertices, not floats: 8 vertices need 32 values, with the fourth of each group
// in w.
void Mesh::SetTangents(const float* tangents, UInt32 count)
{
    if (WriteChannel(kShaderChannelTangent, tangents, count, kChannelFormatFloat, 4, "tangents"))
        SetChannelsDirty(1u << kShaderChannelTangent, false);
}

// Channels other than 0 and 1 are ignored without a message. The cast relies on Vector2f being two
// adjacent floats.
void Mesh::SetUv(int channel, const Vector2f* uvs, UInt32 count)
{
    if (channel == 0 || channel == 1)
        SetUvs(channel, reinterpret_cast<const float*>(uvs), 2, count);
}

// Takes 1 to 4 floats per vertex for one of four uv sets and ignores anything outside those ranges
// silently. The set number is added to the first texture coordinate channel, so those channels
// must be numbered consecutively.
void Mesh::SetUvs(int channel, const float* values, int components, UInt32 count)
{
    if (channel < 0 || channel > 3 || components < 1 || components > 4)
        return;
    const int shaderChannel = kShaderChannelTexCoord0 + channel;
    if (!WriteChannel(shaderChannel, values, count, kChannelFormatFloat, UInt8(components),
                      channel == 1 ? "uv2" : "uv"))
        return;
    SetChannelsDirty(1u << shaderChannel, false);
}

// The component count need not equal the stored one, but the output must hold that many floats for
// every vertex. If the uv set is missing, they are filled with zeros; if an argument is out of
// range, the output stays untouched.
void Mesh::GetUvs(int channel, float* out, int components) const
{
    if (channel < 0 || channel > 3 || components < 1 || components > 4)
        return;
    CopyOut(GetVertexData(), kShaderChannelTexCoord0 + channel, out, kChannelFormatFloat, UInt8(components));
}

void Mesh::SetColors32(const ColorRGBA32* colors, UInt32 count)
{
    if (!WriteChannel(kShaderChannelColor, colors, count, kChannelFormatColor, 4, "colors"))
        return;
    // Set only if there are colours and the device takes them as BGRA; removing the colours clears
    // it, so the flag does not outlast them.
    m_ColorsInDeviceOrder = (count != 0 && GetGraphicsCaps().vertexColorsBGRA) ? 1 : 0;
    SetChannelsDirty(1u << kShaderChannelColor, false);
}

void Mesh::SetColors(const float* colors, UInt32 count)
{
    if (!WriteChannel(kShaderChannelColor, colors, count, kChannelFormatFloat, 4, "colors"))
        return;
    // Colours stored as floats are not in the device's byte order, so the flag left by earlier
    // byte colours must go.
    m_ColorsInDeviceOrder = 0;
    SetChannelsDirty(1u << kShaderChannelColor, false);
}

// A mesh without colours yields (0, 0, 0, 0) for every vertex, not white.
void Mesh::GetColors32(ColorRGBA32* out) const
{
    CopyOut(GetVertexData(), kShaderChannelColor, out, kChannelFormatColor, 4);
}

void Mesh::GetColors(float* out) const { CopyOut(GetVertexData(), kShaderChannelColor, out, kChannelFormatFloat, 4); }

void Mesh::GetVertices(Vector3f* out) const
{
    CopyOut(GetVertexData(), kShaderChannelVertex, out, kChannelFormatFloat, 3);
}

void Mesh::GetNormals(Vector3f* out) const
{
    CopyOut(GetVertexData(), kShaderChannelNormal, out, kChannelFormatFloat, 3);
}

// Channels that stay keep their stored format; the defaults apply to those being added.
void Mesh::ResizeVertices(UInt32 count, UInt32 channels)
{
    ResizeVerticesWithFormats(count, channels, 0, GetDefaultVertexChannelFormats());
}

// The channel mask is the complete set wanted afterwards, not a list of additions. With 0x3
// present and 0x5 wanted, 0x4 is added and 0x2 removed. Channels in the reformat mask are handed
// to Resize as additions too, which rebuilds them in the given format.
void Mesh::ResizeVerticesWithFormats(UInt32 count, UInt32 channels, UInt32 reformatChannels,
                                     const VertexChannelsFormats& formats)
{
    const UInt32 present = GetAvailableChannels();
    // Nothing to do, so the data also stays shared.
    if (count == GetVertexCount() && channels == present && reformatChannels == 0)
        return;
    UnshareMeshData();
    const UInt32 colorBit = 1u << kShaderChannelColor;
    // Byte colours in device order have to return to their normal order before they are turned
    // into another format, so this must come ahead of the resize.
    if ((present & reformatChannels & colorBit) != 0 &&
        formats.channels[kShaderChannelColor].format != kChannelFormatColor)
        UnswizzleColorsIfNeeded(true);
    m_SharedData->vertexData.Resize(count, (channels & ~present) | reformatChannels, present & ~channels,
                                    GetStreamsLayout(), KeepSkinnedFormats(formats));
    // Keeps one influence per vertex: shrinking cuts the tail, and added vertices get a default
    // influence.
    if (!m_SharedData->skin.empty())
        m_SharedData->skin.resize_initialized(count, BoneInfluence());
    EnforceSkinnedVertexLayout();  // normals or tangents kept while the positions went
    m_VerticesDirty = 1;
}

// Adds the channel if it is missing and converts it if it is stored differently. The other entries
// of the format table are defaults, but only this channel's bit is passed on, so the others are
// not reformatted.
void Mesh::SetChannelFormat(int channel, UInt8 format, UInt8 dimension)
{
    VertexChannelsFormats formats = GetDefaultVertexChannelFormats();
    formats.channels[channel] = {format, dimension};
    formats = KeepSkinnedFormats(formats);
    // Read back after KeepSkinnedFormats, which may have overruled the request. A skinned mesh
    // asked for half-float normals still wants float x3, and if it has them already the method
    // ends here without unsharing.
    const ChannelFormat wanted = formats.channels[channel];
    const ChannelInfo& info = GetVertexData().GetChannel(channel);
    if (info.format == wanted.format && info.dimension == wanted.dimension)
        return;
    UnshareMeshData();
    VertexData& data = m_SharedData->vertexData;
    data.Resize(data.GetVertexCount(), 1u << channel, 0, GetStreamsLayout(), formats);
    EnforceSkinnedVertexLayout();  // a normal or tangent added to a mesh without positions
}

void Mesh::RemoveChannel(int channel)
{
    if (!GetVertexData().HasChannel(channel))
        return;
    UnshareMeshData();
    VertexData& data = m_SharedData->vertexData;
    data.Resize(data.GetVertexCount(), 0, 1u << channel, GetStreamsLayout(), GetDefaultVertexChannelFormats());
    EnforceSkinnedVertexLayout();  // the positions removed under normals or tangents
}

// A zero count removes the skin; any other count has to equal the vertex count. False means the
// call was refused and the old skin is still in place.
bool Mesh::SetBoneWeights(const BoneInfluence* weights, UInt32 count)
{
    VEXIL_FAIL_IF_OBJECT_V(count != 0 && count != GetVertexCount(), GetInstanceID(), false,
                           "Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                           "Mesh.vertices array.");
    // Checked before anything changes: once weighted, the positions, normals and tangents become floats.
    const char* unconvertible = count != 0 ? FindUnconvertibleSkinnedChannel() : nullptr;
    VEXIL_FAIL_IF_OBJECT_V(unconvertible != nullptr, GetInstanceID(), false,
                           FormatString("Mesh.boneWeights cannot be set: the mesh stores its %s in a format "
                                        "skinning cannot convert.",
                                        unconvertible)
                               .c_str());
    UnshareMeshData();
    // Follows the unsharing, because it releases arrays inside the shared data, and drops the
    // two-bone, one-bone and bounds caches that were built from the old weights.
    ClearSkinCache();
    if (count == 0) {
        m_SharedData->skin.release();
    } else {
        m_SharedData->skin.assign(weights, weights + count);
        NotifyUsers(kOnDidModifyMesh);
    }
    // Needed after removing the weights as well as after setting them: whether the mesh has a skin
    // is part of what decides its vertex layout, so the skin has to be in its new state first.
    ConvertUnsupportedVertexFormats();
    return true;
}

void Mesh::SetBindposes(const Matrix4x4f* poses, UInt32 count)
{
    UnshareMeshData();
    // Bone indices are not compared with the count here; that happens in ValidateBoneIndices.
    m_SharedData->bindPose.assign(poses, poses + count);
}

// Returns a pointer into the mesh's own data whose element type depends on the argument: full
// influences for 4, two-bone influences for 2, bare bone indices for 1. The reduced forms are
// built on first request and last until ClearSkinCache releases them, so the pointer must not be
// kept across an edit. No skin, or another argument, gives null.
const void* Mesh::GetBoneWeights(int bonesPerVertex)
{
    SharedMeshData& data = *m_SharedData;
    if (data.skin.empty())
        return nullptr;
    if (bonesPerVertex == 4)
        return data.skin.data();
    if (bonesPerVertex == 2) {
        // An empty array means not built yet. If the resize reports failure, the loop is skipped.
        if (data.skin2.empty() && data.skin2.resize_uninitialized(data.skin.size())) {
            for (size_t v = 0; v < data.skin.size(); ++v) {
                const BoneInfluence& in = data.skin[v];
                BoneInfluence2& out = data.skin2[v];
                // The two kept weights are rescaled to sum to one: 0.4 and 0.3 become about 0.571
                // and 0.429. The first two influences are taken as they stand, without a search
                // for the largest.
                const float sum = in.weight[0] + in.weight[1];
                // Two zero weights would divide by zero and give NaN vertices: all to the first bone.
                if (sum > 0.0f) {
                    out.weight[0] = in.weight[0] / sum;
                    out.weight[1] = in.weight[1] / sum;
                } else {
                    out.weight[0] = 1.0f;
                    out.weight[1] = 0.0f;
                }
                out.boneIndex[0] = in.boneIndex[0];
                out.boneIndex[1] = in.boneIndex[1];
            }
        }
        return data.skin2.data();
    }
    if (bonesPerVertex == 1) {
        // With one bone the weight is implied to be 1, so the first index is all that is stored.
        if (data.skin1.empty() && data.skin1.resize_uninitialized(data.skin.size()))
            for (size_t v = 0; v < data.skin.size(); ++v)
                data.skin1[v] = data.skin[v].boneIndex[0];
        return data.skin1.data();
    }
    return nullptr;
}

// Checks the whole skin against a number of bind poses, scanning it once. m_MaxBoneIndex holds -1
// before the scan, -2 if some index is negative, and otherwise the largest index, so later calls
// with a different pose count are just a comparison. Code that changes the skin has to reset it
// through ClearSkinCache.
bool Mesh::ValidateBoneIndices(UInt32 bindPoseCount)
{
    if (m_MaxBoneIndex == -2)
        return false;
    if (m_MaxBoneIndex == -1) {
        // The signed maximum, and the sign bits gathered apart: one pass without exits, two influences a step.
        const dynamic_array<BoneInfluence>& skin = m_SharedData->skin;
        SInt32 largest = 0;
        bool negative = false;
        size_t i = 0;
#if VEXIL_SIMD_SSE2
        __m128i maxA = _mm_setzero_si128(), maxB = maxA, signs = maxA;
        for (; i + 2 <= skin.size(); i += 2) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(skin[i].boneIndex));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(skin[i + 1].boneIndex));
            // A running maximum that starts at zero would hide negative indices. OR keeps a sign
            // bit once it has been seen: 2 | -1 is still negative.
            signs = _mm_or_si128(signs, _mm_or_si128(x, y));
            // SSE2 has no maximum for signed 32-bit lanes, so it is made from a comparison and a
            // selection: where x is greater the mask takes x, elsewhere it keeps the old maximum.
            const __m128i xAbove = _mm_cmpgt_epi32(x, maxA), yAbove = _mm_cmpgt_epi32(y, maxB);
            maxA = _mm_or_si128(_mm_and_si128(xAbove, x), _mm_andnot_si128(xAbove, maxA));
            maxB = _mm_or_si128(_mm_and_si128(yAbove, y), _mm_andnot_si128(yAbove, maxB));
        }
        alignas(16) SInt32 lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), maxA);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 4), maxB);
        alignas(16) SInt32 signLanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(signLanes), signs);
        // Folds the eight separate lane maxima into one; until here each lane has seen only its
        // own influence slot.
        for (int k = 0; k < 8; ++k)
            largest = std::max(largest, lanes[k]);
        for (SInt32 lane : signLanes)
            negative |= lane < 0;
#endif
        // The scalar twin, for an odd last influence (and every influence without vectors).
        for (; i < skin.size(); ++i)
            for (SInt32 index : skin[i].boneIndex) {
                negative |= index < 0;
                largest = std::max(largest, index);
            }
        // A negative index fails the skin whatever the pose count, so the result is remembered
        // without the maximum.
        if (negative) {
            m_MaxBoneIndex = -2;
            return false;
        }
        m_MaxBoneIndex = largest;
    }
    // Three poses accept a largest index of 2 and refuse 3. A mesh without a skin passes even with
    // no poses.
    return m_SharedData->skin.empty() || UInt32(m_MaxBoneIndex) < bindPoseCount;
}

// Gives one box per bind pose, in the same order, around the vertices the bone influences after
// the pose has transformed them. The reference is to a member, so its contents change when the
// cache is cleared or rebuilt.
const dynamic_array<MinMaxAABB>& Mesh::GetCachedBoneBounds()
{
    const dynamic_array<Matrix4x4f>& poses = m_SharedData->bindPose;
    // The size doubles as the validity mark. Without bind poses, a filled cache and an empty one
    // look alike, so that case goes on to the checks below.
    if (m_CachedBoneBounds.size() == poses.size() && !poses.empty())
        return m_CachedBoneBounds;
    // Also guards the loop at the end, which uses the bone indices unchecked to address poses and
    // boxes.
    if (!ValidateBoneIndices(UInt32(poses.size()))) {
        VEXIL_ERROR_OBJECT("Bone influences index is not within the number of bones.", GetInstanceID());
        m_CachedBoneBounds.clear();
        return m_CachedBoneBounds;
    }
    m_CachedBoneBounds.clear();
    m_CachedBoneBounds.resize_initialized(poses.size(), MinMaxAABB());
    const VertexData& data = m_SharedData->vertexData;
    const UInt8* positions = data.GetChannelDataPtr(kShaderChannelVertex);
    // The loops below copy raw floats, so positions in any other format leave every box at its
    // default. The array already has its full size by then and counts as cached.
    if (positions == nullptr || data.GetChannel(kShaderChannelVertex).format != kChannelFormatFloat)
        return m_CachedBoneBounds;
    const UInt32 stride = data.GetChannelStride(kShaderChannelVertex);
    // The smaller of the two counts keeps both the positions and the influences within their
    // arrays.
    const UInt32 count = std::min<UInt32>(data.GetVertexCount(), UInt32(m_SharedData->skin.size()));
    // Per vertex the corners of what blend shapes can move it to.
    std::vector<Vector3f> minimum(count), maximum(count);
    for (UInt32 v = 0; v < count; ++v) {
        memcpy(&minimum[v], positions + size_t(v) * stride, sizeof(Vector3f));
        maximum[v] = minimum[v];
    }
    for (const BlendShapeVertex& delta : m_Shapes.vertices) {
        // A delta for a vertex the mesh does not have is skipped.
        if (delta.index >= count)
            continue;
        Vector3f p = minimum[delta.index];
        // Starts again from the stored position, since the minimum may already have been moved by
        // an earlier delta. Deltas are thus applied one at a time, not added up: x = 1 with deltas
        // +2 and -3 gives the range -2 to 3.
        memcpy(&p, positions + size_t(delta.index) * stride, sizeof(Vector3f));
        p += delta.vertex;
        for (int a = 0; a < 3; ++a) {
            minimum[delta.index][a] = std::min(minimum[delta.index][a], p[a]);
            maximum[delta.index][a] = std::max(maximum[delta.index][a], p[a]);
        }
    }
    for (UInt32 v = 0; v < count; ++v) {
        const BoneInfluence& influence = m_SharedData->skin[v];
        for (int k = 0; k < 4; ++k) {
            // Written as a negation so that a NaN weight is skipped along with zero and negative
            // ones.
            if (!(influence.weight[k] > 0.0f))
                continue;
            const Matrix4x4f& pose = poses[size_t(influence.boneIndex[k])];
            m_CachedBoneBounds[size_t(influence.boneIndex[k])].Encapsulate(pose.MultiplyPoint3(minimum[v]));
            // Without blend shapes the two corners are the same point, and the second call would
            // change nothing.
            if (!m_Shapes.vertices.empty())
                m_CachedBoneBounds[size_t(influence.boneIndex[k])].Encapsulate(pose.MultiplyPoint3(maximum[v]));
        }
    }
    return m_CachedBoneBounds;
}

// Drops everything derived from the skin. It has to run after each change of the weights, and only
// once the data is unshared, because two of the caches live in the shared data.
void Mesh::ClearSkinCache()
{
    m_CachedBoneBounds.clear();
    m_SharedData->skin2.release();
    m_SharedData->skin1.release();
    m_MaxBoneIndex = -1;
    UnloadSkinWeightBuffers();
}

// Either a skin or blend shapes is enough to require the layout, so both have to go before a mesh
// is free of it.
bool Mesh::NeedsSkinnedVertexLayout() const { return !m_SharedData->skin.empty() || !m_Shapes.channels.empty(); }

// A mesh that does not need the layout passes at once. Otherwise each stream must hold exactly its
// share of the present channels, the first stream must not lack positions, and the three skinned
// channels must be floats of the expected dimension. A dimension of 0 means the channel is absent,
// which is allowed.
bool Mesh::HasSkinnedVertexLayout() const
{
    if (!NeedsSkinnedVertexLayout())
        return true;
    const VertexData& data = GetVertexData();
    const UInt32 present = data.GetChannelMask();
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (data.GetStream(s).channelMask != (present & kVertexStreamsSkinnedSplit.masks[s]))
            return false;
    // A normal or tangent without a position would lie where the kernels read the position.
    if ((present & kVertexStreamsSkinnedSplit.masks[0]) != 0 && !data.HasChannel(kShaderChannelVertex))
        return false;
    for (int k = 0; k < 3; ++k) {
        const ChannelInfo& info = data.GetChannel(kSkinnedChannels[k]);
        if (info.dimension != 0 && (info.format != kChannelFormatFloat || info.dimension != kSkinnedDimensions[k]))
            return false;
    }
    return true;
}

// Returns the name of the first offending channel for use in a message, or null if all three can
// be converted or are absent.
const char* Mesh::FindUnconvertibleSkinnedChannel() const
{
    for (int k = 0; k < 3; ++k) {
        const ChannelInfo& info = GetVertexData().GetChannel(kSkinnedChannels[k]);
        if (info.dimension != 0 && !ConvertsToFloat(info.format))
            return kSkinnedChannelNames[k];
    }
    return nullptr;
}

// Changes a copy and leaves the mesh alone. Requests for positions, normals and tangents are
// turned into float x3, x3 and x4 while the layout is needed, which stops an edit from undoing it.
VertexChannelsFormats Mesh::KeepSkinnedFormats(const VertexChannelsFormats& formats) const
{
    VertexChannelsFormats kept = formats;
    if (NeedsSkinnedVertexLayout())
        for (int k = 0; k < 3; ++k)
            if (kept.channels[kSkinnedChannels[k]].dimension != 0)  // dimension 0 asks for no channel
                kept.channels[kSkinnedChannels[k]] = {kChannelFormatFloat, kSkinnedDimensions[k]};
    return kept;
}

// Brings the vertex data into the layout that HasSkinnedVertexLayout tests for. False means this
// was impossible and the weights and blend shapes were removed instead; callers that go on
// afterwards have to expect a mesh without a skin.
bool Mesh::EnforceSkinnedVertexLayout()
{
    if (HasSkinnedVertexLayout())
        return true;
    if (const char* channel = FindUnconvertibleSkinnedChannel()) {
        VEXIL_ERROR_OBJECT(FormatString("Mesh '%s' stores its %s in a format skinning cannot convert: its bone "
                                        "weights and blend shapes are dropped",
                                        GetName(), channel)
                               .c_str(),
                           GetInstanceID());
        UnshareMeshData();
        // Both go together: with either one left, the mesh would still need a layout it cannot
        // have.
        m_SharedData->skin.release();
        m_Shapes.Clear();
        ClearSkinCache();
        return false;
    }
    UnshareMeshData();
    VertexData& data = m_SharedData->vertexData;
    const UInt32 present = data.GetChannelMask();
    UInt32 converted = 0;
    for (int k = 0; k < 3; ++k) {
        const ChannelInfo& info = data.GetChannel(kSkinnedChannels[k]);
        if (info.dimension != 0 && (info.format != kChannelFormatFloat || info.dimension != kSkinnedDimensions[k]))
            converted |= 1u << kSkinnedChannels[k];
    }
    // Normals or tangents without positions get zero positions, so that every vertex starts with one.
    const UInt32 positionBit = 1u << kShaderChannelVertex;
    // For a mesh with normals but no positions this yields the position bit; for one with neither
    // normals nor tangents it yields 0.
    const UInt32 added =
        (present & kVertexStreamsSkinnedSplit.masks[0]) != 0 && (present & positionBit) == 0 ? positionBit : 0;
    // Starts from the stored formats so that uvs and colours keep theirs. Even for the three
    // skinned channels, only those marked as converted or added are rebuilt.
    VertexChannelsFormats formats = data.GetChannelFormats();
    for (int k = 0; k < 3; ++k)
        formats.channels[kSkinnedChannels[k]] = {kChannelFormatFloat, kSkinnedDimensions[k]};
    data.Resize(data.GetVertexCount(), converted | added, 0, kVertexStreamsSkinnedSplit, formats);
    if (added != 0)
        data.InitChannels(0, data.GetVertexCount(), added);
    m_VerticesDirty = 1;
    return true;
}

// Fits the vertex data to what the device can read. The formats are fetched after the skinned
// layout is enforced, because that step can change them, and the colour order is settled last, on
// the final layout.
void Mesh::ConvertUnsupportedVertexFormats()
{
    // Positions, normals and tangents of a skinned mesh first: as floats they need no device fix-up.
    EnforceSkinnedVertexLayout();
    const GraphicsCaps& caps = GetGraphicsCaps();
    VertexChannelsFormats formats = GetVertexData().GetChannelFormats();
    UInt32 marked = 0;
    for (int c = 0; c < kShaderChannelCount; ++c) {
        ChannelFormat& f = formats.channels[c];
        if (!GetVertexData().HasChannel(c))
            continue;
        if ((f.format == kChannelFormatFloat16 && !caps.hasHalfFloatVertices) ||
            (f.format == kChannelFormatByte && !caps.hasByteVertices)) {
            f.format = kChannelFormatFloat;
            // Normals need three components as floats, so a fourth one kept by a compact format is
            // dropped: half-float x4 becomes float x3.
            if (c == kShaderChannelNormal)
                f.dimension = 3;
            marked |= 1u << c;
        }
    }
    const VertexStreamsLayout wanted = GetStreamsLayout();
    const VertexStreamsLayout current = GetVertexData().GetStreamMasks();
    // A difference in the stream layout is reason enough to rebuild, even when every format is
    // supported.
    if (marked != 0 || memcmp(&wanted, &current, sizeof(wanted)) != 0) {
        UnshareMeshData();
        VertexData& data = m_SharedData->vertexData;
        data.Resize(data.GetVertexCount(), marked, 0, wanted, formats);
    }
    SwizzleColorsIfNeeded(true);
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    // Unsharing comes before the two references are taken, since it can replace the shared data
    // they point into.
    UnshareMeshData();
    const VertexData& from = source.GetVertexData();
    VertexData& to = m_SharedData->vertexData;
    // The source may be this mesh itself; releasing the data first would then destroy what is to
    // be transformed, so the copy is skipped and the work done in place.
    if (&source != this) {
        to.ReleaseData();
        to.CopyFrom(from, from.GetChannelMask());
        m_SharedData->indexBuffer = source.GetIndexBuffer();
        m_SubMeshes = source.m_SubMeshes;
        m_SharedData->skin = source.GetSkin();
        m_ColorsInDeviceOrder = source.m_ColorsInDeviceOrder;
        m_LocalAABB = source.m_LocalAABB;
        // This mesh's own blend shapes may need the skinned layout the source does not have; as floats, the
        // channels below are transformed too.
        EnforceSkinnedVertexLayout();
    }
    const UInt32 count = to.GetVertexCount();
    Matrix3x3f normalMatrix;
    normalMatrix.FromMatrix4x4(matrix);
    // Copied before the next line inverts the matrix in place. Tangents follow the surface and use
    // the plain matrix, while normals need the inverse transpose to stay perpendicular under
    // uneven scaling: scaling x by 2 turns a normal along (1, 1, 0) into one along (0.5, 1, 0).
    Matrix3x3f directions = normalMatrix;
    normalMatrix.InvertTranspose();
    auto transformChannel = [&](int channel, auto&& function) {
        UInt8* at = to.GetChannelDataPtr(channel);
        // Channels that are missing, not float or shorter than three components are left as they
        // are. Only the first three floats are rewritten, so the w of a tangent survives.
        if (at == nullptr || to.GetChannel(channel).format != kChannelFormatFloat ||
            to.GetChannel(channel).dimension < 3)
            return;
        const UInt32 stride = to.GetChannelStride(channel);
        for (UInt32 v = 0; v < count; ++v, at += stride) {
            Vector3f value;
            memcpy(&value, at, sizeof(value));
            value = function(value);
            memcpy(at, &value, sizeof(value));
        }
    };
    transformChannel(kShaderChannelVertex, [&](const Vector3f& p) { return matrix.MultiplyPoint3(p); });
    transformChannel(kShaderChannelNormal,
                     [&](const Vector3f& n) { return NormalizeOrZero(normalMatrix.MultiplyVector3(n)); });
    transformChannel(kShaderChannelTangent,
                     [&](const Vector3f& t) { return NormalizeOrZero(directions.MultiplyVector3(t)); });
    MarkCollisionMeshDirty();
    SetChannelsDirty(from.GetChannelMask(), true);
    ClearSkinCache();
}

void Mesh::RecalculateNormals()
{
    UnshareMeshData();
    // Without vertices there is nothing to compute, but users are still notified.
    if (GetVertexCount() != 0) {
        const UInt32 bits = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal);
        ResizeVerticesWithFormats(GetVertexCount(), GetAvailableChannels() | bits, 0, GetDefaultVertexChannelFormats());
        // The resize above adds missing channels without reformatting existing ones, so both are
        // brought to float x3 separately.
        SetChannelFormat(kShaderChannelVertex, kChannelFormatFloat, 3);
        SetChannelFormat(kShaderChannelNormal, kChannelFormatFloat, 3);
        std::vector<SInt32> triangles;
        GetTriangles(triangles);
        const UInt32 count = GetVertexCount();
        std::vector<Vector3f> positions(count), normals(count);
        GetVertices(positions.data());
        std::vector<UInt32> indices;
        indices.reserve(triangles.size());
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const UInt32 i0 = UInt32(triangles[t]), i1 = UInt32(triangles[t + 1]), i2 = UInt32(triangles[t + 2]);
            // A triangle with an index out of range is left out whole, so the calculation does not
            // read past the positions. A negative index becomes a huge unsigned one and fails the
            // same test.
            if (i0 < count && i1 < count && i2 < count)
                indices.insert(indices.end(), {i0, i1, i2});
        }
        RecalculateNormalsFromTriangles(positions.data(), sizeof(Vector3f), indices.data(), count,
                                        UInt32(indices.size() / 3), normals.data(), sizeof(Vector3f));
        // The normals were computed in a temporary array, so they still have to be copied into the
        // mesh's own stream layout.
        CopyIn(m_SharedData->vertexData, kShaderChannelNormal, normals.data(), kChannelFormatFloat, 3);
    }
    m_VerticesDirty = 1;
    NotifyUsers(kOnDidModifyMesh);
}

// Hands out a description of the vertex data without copying it: the data pointer leads into the
// mesh and must not be used after an edit that resizes or replaces that data.
void Mesh::GetVertexBufferData(VertexBufferData& out) const
{
    const VertexData& vertices = m_SharedData->vertexData;
    for (int c = 0; c < kMaxVertexChannels; ++c)
        out.channels[c] = vertices.GetChannel(c);
    for (int s = 0; s < kMaxVertexStreams; ++s)
        out.streams[s] = vertices.GetStream(s);
    out.data = vertices.GetDataPtr();
    out.dataSize = vertices.GetDataSize();
    out.vertexCount = vertices.GetVertexCount();
}
