#pragma once
// A generic avatar from a transform hierarchy: its skeleton (the root and every descendant in depth-first
// pre-order, each node's ID the CRC-32 of its path below the root), the local transforms as its pose and default
// pose, and the name IDs; no human and no root-motion bone.
class Avatar;
class Transform;

// Replaces the avatar's constant; false (the avatar unchanged) when out of memory.
bool BuildGenericAvatar(Avatar& avatar, Transform& root);
