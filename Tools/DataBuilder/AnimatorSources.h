#pragma once
// The animator form of a source's fields: content the builder makes rather than takes through the class's layout.
// An AnimatorController's "controller" key describes its parameters, layers, states, motions (clips by their index
// in the controller's m_AnimationClips, and blend trees), transitions and conditions; the constant it describes,
// with the name table of its IDs, becomes the controller's, and its m_AnimationClips becomes the clip of each leaf
// in the constant's order (the records the animation set is built from). An Avatar's "avatarRoot" key names a game object of
// the file: the generic avatar of that object's transform tree, made human by a "human" key naming the transform of
// each human bone. An AnimationClip's "muscleClip" key ({} or
// {"loop": true}) makes the clip's muscle constant from its curves (its transform curves by component, then its
// float curves), over the clip's key range. Tools/DataBuilder/README.md gives the form.
#include "Tools/DataBuilder/JsonDocument.h"

#include <string>

class AnimationClip;
class AnimatorController;
class Avatar;
class Transform;

extern const char kAnimatorControllerKey[];
extern const char kAvatarRootKey[];
extern const char kAvatarHumanKey[];
extern const char kMuscleClipKey[];

// The constant the description gives, replacing the controller's; false (the controller unchanged) with the
// problem in error ("<field path>: <what>").
bool ApplyAnimatorControllerContent(AnimatorController& controller, const rapidjson::Value& description,
                                    std::string& error);
// The muscle constant of the clip's curves, replacing the clip's; false with the problem in error.
bool ApplyMuscleClipContent(AnimationClip& clip, const rapidjson::Value& options, std::string& error);
// The generic avatar of the transform tree below root (root included); false with the problem in error.
bool ApplyGenericAvatarContent(Avatar& avatar, Transform& root, std::string& error);
// The same avatar made human: human holds, by human bone name ("Hips", "LeftUpperArm", ...) or finger bone name
// ("LeftIndexProximal", "RightThumbDistal", ...), the path below root of the bone's transform.
bool ApplyHumanoidAvatarContent(Avatar& avatar, Transform& root, const rapidjson::Value& human, std::string& error);
