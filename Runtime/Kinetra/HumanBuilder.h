#pragma once
// Makes a generic avatar human from the node of each human bone: the human skeleton is the avatar's own (every
// node, the same IDs and default pose), and each mapped bone gets axes whose frame is its default rotation with
// the x axis along the bone (toward its first child, or away from its parent at a leaf), so that zero muscles give
// the default pose and the twist turns about the bone; each axis spans one radian either way (swing, then twist),
// and the bone's length is the distance to that child (a quarter of the parent's at a leaf). The human's root
// rotation is the default pose's body orientation, so a pose of zero muscles faces its root, and its scale the
// body centre's height over the root in that pose (1 when not above it), the unit of a clip's body and motion.
#include "Runtime/Kinetra/AvatarConstant.h"

#include <string>

namespace kinetra {

// boneNodes: the avatar node of each of the 24 human bones, -1 for none; the fingers' (15 per hand, 3 x finger +
// phalange) in leftFingers and rightFingers, or null. The hips, spine, head and every limb bone are required, and
// the hips' parent must be the avatar's root. False with *error set (the avatar unchanged) otherwise.
bool MakeAvatarHuman(AvatarConstant& avatar, const SInt32* boneNodes, const SInt32* leftFingers,
                     const SInt32* rightFingers, memory::Allocator& allocator, std::string* error);

}  // namespace kinetra
