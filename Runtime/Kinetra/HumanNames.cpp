/*
 * Builds the fixed text vocabulary of a humanoid and the two-way mapping between human curve slots
 * and names. The constant arrays answer the index-to-text getters directly. The curve names are
 * composed from those arrays into one shared table, created on the first curve lookup and
 * read-only afterwards. A slot reads its name straight from the table, while a curve id is matched
 * against the CRC-32 of each name to get the slot back.
 */
#include "Runtime/Kinetra/HumanNames.h"

#include "Runtime/Foundation/Crc32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace kinetra {

namespace {

// Indexed by HumanBone, so the order here must follow that enum; the goal curve names below are
// also built from these strings.
const char* const kHumanBoneNames[kHumanBoneNameCount] = {
    "Hips",          "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",
    "RightFoot",     "Spine",        "Chest",         "Neck",         "Head",          "LeftShoulder",
    "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand",
    "RightHand",     "LeftToes",     "RightToes",     "LeftEye",      "RightEye",      "Jaw",
};

// The position in this list is the muscle number used across the pose code: the mirroring ranges,
// the missing-bone folds and the bone-to-muscle table rely on it. Entry 21, for example, is the
// left knee's stretch, which the skeleton code reads as muscle 21.
const char* const kMuscleNames[kHumanMuscleCount] = {
    "Spine Front-Back",
    "Spine Left-Right",
    "Spine Twist Left-Right",
    "Chest Front-Back",
    "Chest Left-Right",
    "Chest Twist Left-Right",
    "Neck Nod Down-Up",
    "Neck Tilt Left-Right",
    "Neck Turn Left-Right",
    "Head Nod Down-Up",
    "Head Tilt Left-Right",
    "Head Turn Left-Right",
    "Left Eye Down-Up",
    "Left Eye In-Out",
    "Right Eye Down-Up",
    "Right Eye In-Out",
    "Jaw Close",
    "Jaw Left-Right",
    "Left Upper Leg Front-Back",
    "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out",
    "Left Lower Leg Stretch",
    "Left Lower Leg Twist In-Out",
    "Left Foot Up-Down",
    "Left Foot Twist In-Out",
    "Left Toes Up-Down",
    "Right Upper Leg Front-Back",
    "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out",
    "Right Lower Leg Stretch",
    "Right Lower Leg Twist In-Out",
    "Right Foot Up-Down",
    "Right Foot Twist In-Out",
    "Right Toes Up-Down",
    "Left Shoulder Down-Up",
    "Left Shoulder Front-Back",
    "Left Arm Down-Up",
    "Left Arm Front-Back",
    "Left Arm Twist In-Out",
    "Left Forearm Stretch",
    "Left Forearm Twist In-Out",
    "Left Hand Down-Up",
    "Left Hand In-Out",
    "Right Shoulder Down-Up",
    "Right Shoulder Front-Back",
    "Right Arm Down-Up",
    "Right Arm Front-Back",
    "Right Arm Twist In-Out",
    "Right Forearm Stretch",
    "Right Forearm Twist In-Out",
    "Right Hand Down-Up",
    "Right Hand In-Out",
};

const char* const kFingerNames[kFingerCount] = {"Thumb", "Index", "Middle", "Ring", "Little"};
const char* const kPhalangeNames[kPhalangeCount] = {"Proximal", "Intermediate", "Distal"};
// Spread sits second, not last, so phalange 1 reads entry 2 and phalange 2 reads entry 3 when
// finger muscles are applied.
const char* const kFingerMuscleNames[kFingerMuscleCount] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};

// The curve names in slot order and the (id, slot) pairs sorted by id, filled once.
struct HumanCurveTable {
    char names[kHumanCurveCount][kHumanCurveNameSize] = {};
    // Pairs compare by id first and slot second, so entries with equal ids would stand in slot
    // order.
    std::pair<UInt32, SInt32> ids[kHumanCurveCount] = {};

    // The order of the add calls defines the slots: 14 for motion and root, 28 for the goals, 52
    // body muscles and 40 finger muscles, 134 in all. Inserting or moving a group shifts every
    // later slot.
    HumanCurveTable()
    {
        int slot = 0;
        auto add = [&](const char* a, const char* b, const char* c) {
            // There is no bound check on slot, so the number of add calls must equal
            // kHumanCurveCount.
            std::snprintf(names[slot++], kHumanCurveNameSize, "%s%s%s", a, b, c);
        };
        for (const char* part : {"MotionT", "MotionQ", "RootT", "RootQ"}) {
            const bool rotation = part[std::strlen(part) - 1] == 'Q';
            for (const char* axis : {".x", ".y", ".z", ".w"}) {
                // Translations have no w, so a T part yields three names and a Q part four:
                // MotionT takes slots 0-2 and MotionQ slots 3-6.
                if (rotation || axis[1] != 'w')
                    add(part, axis, "");
            }
        }
        // Each goal takes seven slots, translation before rotation, so LeftFootT.x is slot 14 and
        // LeftHandT.x slot 28.
        for (int bone : {kBoneLeftFoot, kBoneRightFoot, kBoneLeftHand, kBoneRightHand}) {
            for (const char* axis : {"T.x", "T.y", "T.z"})
                add(kHumanBoneNames[bone], axis, "");
            for (const char* axis : {"Q.x", "Q.y", "Q.z", "Q.w"})
                add(kHumanBoneNames[bone], axis, "");
        }
        for (const char* muscle : kMuscleNames)
            add(muscle, "", "");
        // The left hand fills slots 94-113 and the right 114-133; slot 94 is "LeftHand.Thumb.1
        // Stretched".
        for (const char* hand : {"LeftHand.", "RightHand."}) {
            for (const char* finger : kFingerNames) {
                char prefix[kHumanCurveNameSize];
                std::snprintf(prefix, sizeof prefix, "%s%s.", hand, finger);
                for (const char* muscle : kFingerMuscleNames)
                    add(prefix, muscle, "");
            }
        }
        // The hash covers the characters without the terminator, so an id has to be made from the
        // same exact spelling, spaces and dots included.
        for (int i = 0; i < kHumanCurveCount; ++i)
            ids[i] = {Crc32End(Crc32Update(Crc32Begin(), names[i], std::strlen(names[i]))), SInt32(i)};
        std::sort(std::begin(ids), std::end(ids));
    }
};

const HumanCurveTable& GetHumanCurveTable()
{
    // A function-local static is initialised once even when threads race for it, and the name
    // pointers handed out stay valid while the program runs.
    static const HumanCurveTable table;
    return table;
}

}  // namespace

const char* HumanBoneName(int bone) { return kHumanBoneNames[bone]; }
const char* MuscleName(int muscle) { return kMuscleNames[muscle]; }
const char* FingerName(int finger) { return kFingerNames[finger]; }
const char* PhalangeName(int phalange) { return kPhalangeNames[phalange]; }
const char* FingerMuscleName(int muscle) { return kFingerMuscleNames[muscle]; }

const char* HumanCurveName(int slot)
{
    return slot >= 0 && slot < kHumanCurveCount ? GetHumanCurveTable().names[slot] : nullptr;
}

SInt32 FindHumanCurveSlot(UInt32 id)
{
    const HumanCurveTable& table = GetHumanCurveTable();
    // The scan stops at the first equal id, which after the sort is the lowest slot carrying it.
    for (const std::pair<UInt32, SInt32>& entry : table.ids) {
        if (entry.first == id)
            return entry.second;
    }
    return -1;
}

}  // namespace kinetra
