/*
 * Finds the transform that best fits as a skeleton's root. The hierarchy is listed in pre-order
 * and each candidate is scored, either by walking skeleton and children together along path hashes
 * or by counting child names. Path hashes are extended name by name through AppendPathHash, so no
 * path string is built.
 */
#include "Runtime/Animator/AvatarRoot.h"

#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Objects/Transform.h"

#include <cstring>
#include <vector>

namespace {

void CollectAvatarHierarchy(Transform& transform, std::vector<Transform*>& list)
{
    list.push_back(&transform);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectAvatarHierarchy(transform.GetChild(i), list);
}

// The child, from the start-th on (wrapping), whose path hash is the target; its register in *childRegister.
Transform* FindChildByPathHash(Transform& transform, UInt32 crcRegister, UInt32 target, int start,
                               UInt32* childRegister)
{
    // With no children the loop does not run, so the modulo never divides by zero.
    const int count = transform.GetChildrenCount();
    for (int n = 0; n < count; ++n) {
        Transform& child = transform.GetChild((start + n) % count);
        const UInt32 extended = AppendPathHash(crcRegister, child.GetName());
        // The finished hash is the inverted register; the caller gets the register itself, to
        // extend it further down.
        if (~extended == target) {
            *childRegister = extended;
            return &child;
        }
    }
    return nullptr;
}

int MatchSkeletonPaths(Transform& transform, const kinetra::Skeleton& skeleton, UInt32 parent, UInt32 crcRegister)
{
    int sum = 0;
    int start = 0;
    // Only nodes after their parent: a skeleton whose parents loop cannot make the walk recurse for ever.
    for (UInt32 j = parent + 1; j < skeleton.m_NodeCount; ++j) {
        if (skeleton.m_Node[j].m_ParentId != SInt32(parent))
            continue;
        UInt32 childRegister = 0;
        // A node without a matching child is skipped together with the nodes below it.
        if (Transform* child = FindChildByPathHash(transform, crcRegister, skeleton.m_ID[j], start, &childRegister)) {
            sum += MatchSkeletonPaths(*child, skeleton, j, childRegister) + 1;
            // Moves the next search on by one child, so siblings in the skeleton's order are found
            // at the first try. Wrapping still reaches the others.
            ++start;
        }
    }
    return sum;
}

int CountChildNameMatches(Transform& transform, const UInt32* nameIDs, size_t nameIDCount)
{
    int count = 0;
    for (int i = 0; i < transform.GetChildrenCount(); ++i) {
        const char* name = transform.GetChild(i).GetName();
        const UInt32 id = Crc32End(Crc32Update(Crc32Begin(), name, std::strlen(name)));
        // There is no early exit: an ID listed twice counts twice.
        for (size_t k = 0; k < nameIDCount; ++k)
            count += nameIDs[k] == id;
    }
    return count;
}

}  // namespace

UInt32 AppendPathHash(UInt32 crcRegister, const char* name)
{
    if (crcRegister != Crc32Begin())
        crcRegister = Crc32Update(crcRegister, "/", 1);
    return Crc32Update(crcRegister, name, std::strlen(name));
}

Transform* FindAvatarRoot(const kinetra::Skeleton& skeleton, const UInt32* nameIDs, size_t nameIDCount,
                          Transform& start, bool matchByPath)
{
    std::vector<Transform*> list;
    list.reserve(2 * size_t(skeleton.m_NodeCount));
    CollectAvatarHierarchy(start, list);
    Transform* best = nullptr;
    int bestScore = 0;
    // Stops once the best score reaches the number of candidates left: with 10 transforms and a
    // best of 8, at i = 2.
    for (size_t i = 0; i < list.size() && size_t(bestScore) < list.size() - i; ++i) {
        const int score =
            matchByPath ? (skeleton.m_NodeCount != 0 ? MatchSkeletonPaths(*list[i], skeleton, 0, Crc32Begin()) : 0)
                        : CountChildNameMatches(*list[i], nameIDs, nameIDCount);
        // A tie keeps the earlier candidate.
        if (score > bestScore) {
            best = list[i];
            bestScore = score;
        }
    }
    return best;
}
