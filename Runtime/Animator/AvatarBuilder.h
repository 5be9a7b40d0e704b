#pragma once
// A generic avatar from a transform hierarchy: its skeleton (the root and every descendant in depth-first
// pre-order, each node's ID the CRC-32 of its path below the root), the local transforms as its pose and default
// pose, and the name IDs; no human. With a root-motion bone (a descendant of the root), the root-motion skeleton
// is the chain from the root to it, which the clips' motion is taken out of.
class Avatar;
class Transform;

// Replaces the avatar's constant; false (the avatar unchanged) when out of memory or when the root-motion bone is
// not below the root.
bool BuildGenericAvatar(Avatar& avatar, Transform& root, Transform* rootMotionBone = nullptr);
