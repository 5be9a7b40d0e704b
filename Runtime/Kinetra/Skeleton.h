#pragma once
// Skeletons (node hierarchies: parents, bone axes, node IDs) and skeleton poses (one xform per node, local to the
// parent or global), with their copies, lookups, node maps and local/global conversions. Every whole-skeleton
// pass relies on a node's parent having a smaller index; ValidateSkeleton checks that (and the axes indices)
// after a read, and the chain walks never follow a parent that is not below the node.
#include "Runtime/Kinetra/Blob.h"
#include "Runtime/Kinetra/KinetraMath.h"

#include <string>

namespace kinetra {

struct Node {
    SInt32 m_ParentId = -1;
    SInt32 m_AxesId = -1;

    static const char* GetTypeString() { return "Node"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ParentId, "m_ParentId");
        transfer.Transfer(m_AxesId, "m_AxesId");
    }
};

struct Limit {
    float4 m_Min{1, 1, 1, 1};
    float4 m_Max{-1, -1, -1, -1};

    static const char* GetTypeString() { return "Limit"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Min, "m_Min");
        transfer.Transfer(m_Max, "m_Max");
    }
};

struct Axes {
    float4 m_PreQ{0, 0, 0, 1};
    float4 m_PostQ{0, 0, 0, 1};
    float4 m_Sgn{1, 1, 1, 1};
    Limit m_Limit;
    float m_Length = 1;
    UInt32 m_Type = 3;

    static const char* GetTypeString() { return "Axes"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PreQ, "m_PreQ");
        transfer.Transfer(m_PostQ, "m_PostQ");
        transfer.Transfer(m_Sgn, "m_Sgn");
        transfer.Transfer(m_Limit, "m_Limit");
        transfer.Transfer(m_Length, "m_Length");
        transfer.Transfer(m_Type, "m_Type");
    }
};

// m_Node and m_ID share the node count. The stream stores it before each array; a read keeps the smaller of the
// two, so neither array is ever indexed past what it holds.
struct Skeleton {
    UInt32 m_NodeCount = 0;
    OffsetPtr<Node> m_Node;
    OffsetPtr<UInt32> m_ID;
    BlobArray<Axes> m_AxesArray;

    static const char* GetTypeString() { return "Skeleton"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        BlobArray<Node> nodes;
        nodes.m_Count = m_NodeCount;
        nodes.m_Data = m_Node;
        BlobArray<UInt32> ids;
        ids.m_Count = m_NodeCount;
        ids.m_Data = m_ID;
        TransferBlobArray(transfer, nodes, "m_Node");
        TransferBlobArray(transfer, ids, "m_ID");
        TransferBlobArray(transfer, m_AxesArray, "m_AxesArray");
        if constexpr (TransferFunction::kIsReading) {
            m_NodeCount = nodes.m_Count < ids.m_Count ? nodes.m_Count : ids.m_Count;
            m_Node = nodes.m_Data;
            m_ID = ids.m_Data;
        }
    }
};

struct SkeletonPose {
    BlobArray<xform> m_X;

    static const char* GetTypeString() { return "SkeletonPose"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_X, "m_X");
    }
};

// n nodes (parents and axes -1, IDs 0) and m default axes; null when out of room.
Skeleton* CreateSkeleton(size_t nodeCount, size_t axesCount, memory::Allocator& allocator);
void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator);
// One identity xform per node.
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);

// Into the destination's arrays, as far as they have room.
void CopySkeleton(const Skeleton& source, Skeleton& destination);
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination);
// destination[index[j]] = packed[j] for j < count (indices outside the destination are skipped).
void SkeletonPoseCopyIndexed(const xform* packed, SkeletonPose& destination, size_t count, const SInt32* index);

// The first node with this ID, or -1.
SInt32 SkeletonFindNode(const Skeleton& skeleton, UInt32 id);
// map[i]: the node of b with a's ID i, or -1 (one entry per node of a).
void SkeletonBuildNodeMap(SInt32* map, const Skeleton& a, const Skeleton& b);
// inverse[j]: the last node of a that map sends to j, or -1 (one entry per node of b).
void InvertNodeMap(SInt32* inverse, const SInt32* map, const Skeleton& a, const Skeleton& b);

// The child's global from its parent's global and its local (inline: every global pass and chain runs it).
inline xform ComposeXform(const xform& parent, const xform& local)
{
    xform global;
    float4 offset = math::Rotate(parent.q, math::Mul(parent.s, local.t));
    offset.w = 0;
    global.t = math::Add(parent.t, offset);
    global.q = math::Normalize(math::QuatMul(parent.q, local.q));
    global.s = math::Mul(parent.s, local.s);
    return global;
}
xform InverseComposeXform(const xform& parent, const xform& global);

void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
// The globals of the listed nodes and of every node above them, each once and as SkeletonPoseComputeGlobal gives
// it; the other nodes' globals are left as they are (entries outside the skeleton are skipped).
void SkeletonPoseComputeGlobalOf(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                 const SInt32* nodes, size_t count);
// From node a up to the stop node b (whose parent's global must be valid), or to a root.
void SkeletonPoseComputeGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, SInt32 a,
                                    SInt32 b);
void SkeletonPoseComputeGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                            SInt32 a, SInt32 b);
void SkeletonPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, SInt32 a,
                                   SInt32 b);
void SkeletonPoseComputeLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                           SInt32 a, SInt32 b);
// Turns rotation by the shortest arc that lines its bone axis up with target's (nodes with axes only).
void AlignRotationAxis(const Skeleton& skeleton, const float4& target, float4& rotation, SInt32 node);

// After a read: every parent is -1 or below its node, every axes index -1 or inside m_AxesArray, and both
// arrays are there for the node count. False names the field at fault in *field.
bool ValidateSkeleton(const Skeleton& skeleton, std::string* field);

}  // namespace kinetra
