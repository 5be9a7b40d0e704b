#pragma once
// The fixed vocabulary of a humanoid: its 24 bones, 52 body muscles, fingers, phalanges and finger muscles, and
// the 134 human curve names (motion, root, the four goals, the body and both hands' muscles) whose order is the
// order of a muscle clip's slot table.
#include "Runtime/Serialization/SerializationTypes.h"

namespace kinetra {

constexpr int kHumanBoneNameCount = 24;
constexpr int kHumanMuscleCount = 52;
constexpr int kFingerCount = 5;
constexpr int kPhalangeCount = 3;
constexpr int kFingerMuscleCount = 4;
constexpr int kHumanCurveCount = 134;
constexpr int kHumanCurveNameSize = 128;

enum HumanBone {
    kBoneHips,
    kBoneLeftUpperLeg,
    kBoneRightUpperLeg,
    kBoneLeftLowerLeg,
    kBoneRightLowerLeg,
    kBoneLeftFoot,
    kBoneRightFoot,
    kBoneSpine,
    kBoneChest,
    kBoneNeck,
    kBoneHead,
    kBoneLeftShoulder,
    kBoneRightShoulder,
    kBoneLeftUpperArm,
    kBoneRightUpperArm,
    kBoneLeftLowerArm,
    kBoneRightLowerArm,
    kBoneLeftHand,
    kBoneRightHand,
    kBoneLeftToes,
    kBoneRightToes,
    kBoneLeftEye,
    kBoneRightEye,
    kBoneJaw,
};

// Index in, constant text out (no range check).
const char* HumanBoneName(int bone);
const char* MuscleName(int muscle);
const char* FingerName(int finger);
const char* PhalangeName(int phalange);
const char* FingerMuscleName(int muscle);

// The curve name of slot 0-133 (null outside).
const char* HumanCurveName(int slot);
// The slot of a curve name's CRC-32, or -1.
SInt32 FindHumanCurveSlot(UInt32 id);

}  // namespace kinetra
