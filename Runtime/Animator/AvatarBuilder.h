#pragma once
// A generic avatar from a transform hierarchy: its skeleton (the root and every descendant in depth-first
// pre-order, each node's ID the CRC-32 of its path below the root), the local transforms as its pose and default
// pose, and the name IDs; no human. With a root-motion bone (a descendant of the root), the root-motion skeleton
// is the chain from the root to it, which the clips' motion is taken out of.
#include <string>
#include <vector>

class Avatar;
class Transform;

// Replaces the avatar's constant; false (the avatar unchanged) when out of memory or when the root-motion bone is
// not below the root.
bool BuildGenericAvatar(Avatar& avatar, Transform& root, Transform* rootMotionBone = nullptr);

// A human bone of a humanoid avatar: its name (a human bone name such as "Hips", or a finger phalange such as
// "LeftIndexProximal") and the path below the avatar root of the transform that plays it ("" is the root).
struct HumanBoneMapping {
    std::string humanName;
    std::string transformPath;
};

// A humanoid avatar: the generic avatar of the hierarchy (as BuildGenericAvatar, no root-motion bone) made human
// from the mapped bones. False, the avatar unchanged and `error` saying why, when a name is no human bone, a path
// names no transform below the root, a required bone is missing or the avatar cannot hold the skeleton.
bool BuildHumanoidAvatar(Avatar& avatar, Transform& root, const std::vector<HumanBoneMapping>& bones,
                         std::string& error);
