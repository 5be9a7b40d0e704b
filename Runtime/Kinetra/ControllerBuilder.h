#pragma once
// Builds a controller constant from a description (parameters, layers with their state machines, states with
// their motions, transitions and conditions, skeleton masks), for the data builder and the tests. Names become
// the CRC-32 IDs the runtime looks them up by; the output passes the same validation as a read constant.
#include "Runtime/Kinetra/ControllerConstant.h"

#include <map>
#include <string>
#include <vector>

namespace kinetra {

struct ParameterDescription {
    std::string name;
    UInt32 type = kFloatType;  // kFloatType, kIntType, kBoolType or kTriggerType
    float defaultFloat = 0;
    SInt32 defaultInt = 0;
    bool defaultBool = false;
};

struct ConditionDescription {
    UInt32 mode = kConditionIf;
    std::string parameter;
    float threshold = 0;
};

// A clip (clip >= 0: an index into the controller's clip table) or a blend tree of children.
struct MotionDescription {
    SInt32 clip = -1;
    UInt32 blendType = kBlend1d;  // any blend type
    std::string parameter;        // x, or the only one
    std::string parameterY;       // 2D trees
    std::vector<MotionDescription> children;
    std::vector<float> thresholds;                   // 1D: one per child
    std::vector<std::pair<float, float>> positions;  // 2D: one per child
    std::vector<std::string> directParameters;       // direct: one per child
};

struct TransitionDescription {
    std::string destination;  // a state of the same machine
    float duration = 0.25f;
    float offset = 0;
    float exitTime = 0.9f;
    bool hasExitTime = false;
    std::vector<ConditionDescription> conditions;
};

struct StateDescription {
    std::string name;
    std::string tag;
    float speed = 1;
    bool loop = true;
    MotionDescription motion;  // no clip and no children: an empty state
    std::vector<TransitionDescription> transitions;
    bool mirror = false;   // a human clip's pose mirrored left to right
    bool ikOnFeet = true;  // a human's feet held on the clip's foot goals by the IK
};

struct LayerDescription {
    std::string name;
    std::string defaultState;  // "" : the first
    std::vector<StateDescription> states;
    std::vector<TransitionDescription> anyStateTransitions;
    float defaultWeight = 1;
    SInt32 blendingMode = 0;
    bool ikPass = false;
    std::vector<std::pair<std::string, float>> mask;  // transform paths and weights
};

struct ControllerDescription {
    std::vector<ParameterDescription> parameters;
    std::vector<LayerDescription> layers;
};

struct BuiltController {
    ControllerConstant* constant = nullptr;
    // The clip table index of every leaf, in the order of the animation set's clip records (the controller's clip
    // list).
    std::vector<SInt32> leafClips;
    // The texts of the IDs made from names.
    std::map<UInt32, std::string> names;
};

// Null constant and *error set when a name is not found or the result fails validation.
BuiltController BuildControllerConstant(const ControllerDescription& description, memory::Allocator& allocator,
                                        std::string* error);

}  // namespace kinetra
