/*
 * Turns JSON descriptions from the data builder's sources into the content of animator
 * controllers, muscle clips and avatars. A controller's JSON is checked and read into a
 * description record; a muscle clip's description comes from the curves already on the clip. Both
 * are then built twice, first in a scratch allocator to learn the size and then in the object's
 * own allocator, and the built order is mapped back to clips, bindings and human slots. Avatars go
 * straight to the avatar builders. A failed Apply function answers false with an error that starts
 * with the source key.
 */
#include "Tools/DataBuilder/AnimatorSources.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/GenericBindingCache.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/AvatarBuilder.h"
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Kinetra/ControllerBuilder.h"
#include "Runtime/Kinetra/HumanNames.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

// The keys also open the error messages, so a message leads back to the member of the source it is
// about.
const char kAnimatorControllerKey[] = "controller";
const char kAvatarRootKey[] = "avatarRoot";
const char kAvatarHumanKey[] = "human";
const char kMuscleClipKey[] = "muscleClip";

namespace {

using JsonValue = rapidjson::Value;

// Reads the description into the builder's records, naming the first problem by its path in the source.
class ControllerFormReader {
public:
    // clipCount is the length of the table that the description's clip numbers index; Motion
    // refuses a number at or past it.
    explicit ControllerFormReader(size_t clipCount) : m_ClipCount(clipCount) {}

    // Fills out as it goes, so after false it holds a partly read description that must not be
    // built. A reader serves one Read, because the first error stays in m_Error and would fail the
    // next one too.
    bool Read(const JsonValue& json, kinetra::ControllerDescription& out)
    {
        if (!Keys(json, kAnimatorControllerKey, {"parameters", "layers", "damage"}))
            return false;
        if (json.HasMember("damage") && !Damage(json["damage"]))
            return false;
        const JsonValue* parameters = Array(json, "parameters", kAnimatorControllerKey);
        const JsonValue* layers = Array(json, "layers", kAnimatorControllerKey);
        // Array answers null both for an absent member and for one of the wrong type; m_Error
        // tells the two apart. Testing it once after both lookups is enough, since Fail keeps the
        // first message.
        if (!m_Error.empty())
            return false;
        if (parameters != nullptr) {
            for (rapidjson::SizeType i = 0; i < parameters->Size(); ++i) {
                // The record is appended first and read in place, so a key the source leaves out
                // keeps the record's default. The reference from back() stays valid because the
                // call appends nothing to this same vector.
                out.parameters.emplace_back();
                if (!Parameter((*parameters)[i], Index("controller.parameters", i), out.parameters.back()))
                    return false;
            }
        }
        // Parameters may be left out, but a controller without a layer is refused, whether
        // "layers" is absent or an empty array.
        if (layers == nullptr || layers->Empty())
            return Fail(kAnimatorControllerKey, "needs at least one layer in \"layers\"");
        for (rapidjson::SizeType i = 0; i < layers->Size(); ++i) {
            out.layers.emplace_back();
            if (!Layer((*layers)[i], Index("controller.layers", i), out.layers.back()))
                return false;
        }
        return true;
    }

    const std::string& Error() const { return m_Error; }
    // The damage asked for: a layer whose state machine index is written as given (-1: none asked).
    SInt32 DamagedLayer() const { return m_DamagedLayer; }
    UInt32 DamagedStateMachineIndex() const { return m_DamagedStateMachineIndex; }

private:
    // Paths grow by one step per nested reader, so a bad destination is reported at a place such
    // as controller.layers[0].states[2].transitions[1].to.
    static std::string Index(const std::string& path, rapidjson::SizeType i)
    {
        return path + "[" + std::to_string(i) + "]";
    }

    // Returns false so that a reader can report and leave in one statement. The first message
    // wins: it comes from the deepest reader, and nothing on the way out can replace it.
    bool Fail(const std::string& path, const std::string& what)
    {
        if (m_Error.empty())
            m_Error = path + ": " + what;
        return false;
    }

    // An object whose keys are all among the given ones.
    bool Keys(const JsonValue& json, const std::string& path, std::initializer_list<const char*> allowed)
    {
        // The object check has to come before a reader looks up members, since RapidJSON's
        // FindMember and HasMember require an object.
        if (!json.IsObject())
            return Fail(path, "expects an object");
        for (auto member = json.MemberBegin(); member != json.MemberEnd(); ++member) {
            bool known = false;
            for (const char* key : allowed)
                known = known || strcmp(key, member->name.GetString()) == 0;
            // An unknown key is an error, so a misspelt "duraton" is reported instead of quietly
            // leaving the duration at its default.
            if (!known)
                return Fail(path, std::string("has no key \"") + member->name.GetString() + "\"");
        }
        return true;
    }

    // The member's array, null when absent (or wrong, with the error set).
    const JsonValue* Array(const JsonValue& json, const char* key, const std::string& path)
    {
        const auto found = json.FindMember(key);
        if (found == json.MemberEnd())
            return nullptr;
        if (!found->value.IsArray()) {
            // The result of Fail is dropped because this method answers a pointer; callers must
            // look at m_Error before they take null for an absent array.
            Fail(path + "." + key, "expects an array");
            return nullptr;
        }
        return &found->value;
    }

    // An absent optional member succeeds and leaves out untouched. An empty string is refused even
    // when optional, so a caller that starts with an empty out can read "still empty" as "absent",
    // as Choice does.
    bool String(const JsonValue& json, const char* key, const std::string& path, std::string& out, bool required)
    {
        const auto found = json.FindMember(key);
        if (found == json.MemberEnd())
            return required ? Fail(path, std::string("needs \"") + key + "\"") : true;
        if (!found->value.IsString() || found->value.GetStringLength() == 0)
            return Fail(path + "." + key, "expects a non-empty string");
        out = found->value.GetString();
        return true;
    }

    // An absent number succeeds and leaves out at the value the caller gave it, so a caller that
    // requires the member must test for it first.
    bool Float(const JsonValue& json, const char* key, const std::string& path, float& out)
    {
        const auto found = json.FindMember(key);
        if (found == json.MemberEnd())
            return true;
        // The range is tested on the double, before the conversion. 1e39 is finite as a double but
        // above the largest float, about 3.4e38, so it is refused here rather than converted out
        // of range.
        if (!found->value.IsNumber() || !std::isfinite(found->value.GetDouble()) ||
            std::fabs(found->value.GetDouble()) > double(std::numeric_limits<float>::max()))
            return Fail(path + "." + key, "expects a finite number");
        out = float(found->value.GetDouble());
        return true;
    }

    bool Bool(const JsonValue& json, const char* key, const std::string& path, bool& out)
    {
        const auto found = json.FindMember(key);
        if (found == json.MemberEnd())
            return true;
        // Numbers do not stand in for booleans: 0 and 1 are refused.
        if (!found->value.IsBool())
            return Fail(path + "." + key, "expects true or false");
        out = found->value.GetBool();
        return true;
    }

    // A string member that must be one of the names; its value from the table.
    template <class T>
    bool Choice(const JsonValue& json, const char* key, const std::string& path,
                std::initializer_list<std::pair<const char*, T>> choices, T& out, bool required)
    {
        std::string text;
        if (!String(json, key, path, text, required))
            return false;
        // String lets an empty text through just for an absent optional member, so out keeps its
        // default here.
        if (text.empty())
            return true;
        std::string names;
        for (const auto& choice : choices) {
            if (text == choice.first) {
                out = choice.second;
                return true;
            }
            // Collects the names passed over, so that when none matches the message lists the
            // whole table, as in: is one of Override, Additive, not "Add".
            names += std::string(names.empty() ? "" : ", ") + choice.first;
        }
        return Fail(path + "." + key, "is one of " + names + ", not \"" + text + "\"");
    }

    // The type is read before the default because it decides which JSON type the default must have
    // and which of the three default fields receives it.
    bool Parameter(const JsonValue& json, const std::string& path, kinetra::ParameterDescription& out)
    {
        if (!Keys(json, path, {"name", "type", "default"}) || !String(json, "name", path, out.name, true) ||
            !Choice<UInt32>(json, "type", path,
                            {{"Float", kinetra::kFloatType},
                             {"Int", kinetra::kIntType},
                             {"Bool", kinetra::kBoolType},
                             {"Trigger", kinetra::kTriggerType}},
                            out.type, true))
            return false;
        const auto found = json.FindMember("default");
        if (found == json.MemberEnd())
            return true;
        const JsonValue& value = found->value;
        const std::string at = path + ".default";
        if (out.type == kinetra::kFloatType)
            return Float(json, "default", path, out.defaultFloat);
        if (out.type == kinetra::kIntType) {
            // IsInt accepts integers that fit in 32 signed bits, so 1.5 and 2147483648 are both
            // refused.
            if (!value.IsInt())
                return Fail(at, "expects a 32-bit integer");
            out.defaultInt = value.GetInt();
            return true;
        }
        // Bool and Trigger parameters share this branch, and both take true or false.
        return Bool(json, "default", path, out.defaultBool);
    }

    // The chain stops at the first reader that fails. Mode and threshold may be left out and then
    // keep the record's defaults. The parameter is taken as a name and is not looked up among the
    // controller's parameters here.
    bool Condition(const JsonValue& json, const std::string& path, kinetra::ConditionDescription& out)
    {
        return Keys(json, path, {"parameter", "mode", "threshold"}) &&
               String(json, "parameter", path, out.parameter, true) &&
               Choice<UInt32>(json, "mode", path,
                              {{"If", kinetra::kConditionIf},
                               {"IfNot", kinetra::kConditionIfNot},
                               {"Greater", kinetra::kConditionGreater},
                               {"Less", kinetra::kConditionLess},
                               {"Equals", kinetra::kConditionEquals},
                               {"NotEqual", kinetra::kConditionNotEqual}},
                              out.mode, false) &&
               Float(json, "threshold", path, out.threshold);
    }

    // Just "to" is required; the timing members keep the record's defaults when absent. The
    // destination stays a name at this stage and is not compared with the layer's states.
    bool Transition(const JsonValue& json, const std::string& path, kinetra::TransitionDescription& out)
    {
        if (!Keys(json, path, {"to", "duration", "offset", "exitTime", "hasExitTime", "conditions"}) ||
            !String(json, "to", path, out.destination, true) || !Float(json, "duration", path, out.duration) ||
            !Float(json, "offset", path, out.offset) || !Float(json, "exitTime", path, out.exitTime) ||
            !Bool(json, "hasExitTime", path, out.hasExitTime))
            return false;
        const JsonValue* conditions = Array(json, "conditions", path);
        if (!m_Error.empty())
            return false;
        // The null test comes first in the loop condition, so a transition without "conditions"
        // ends the loop at once with an empty list.
        for (rapidjson::SizeType i = 0; conditions != nullptr && i < conditions->Size(); ++i) {
            out.conditions.emplace_back();
            if (!Condition((*conditions)[i], Index(path + ".conditions", i), out.conditions.back()))
                return false;
        }
        return true;
    }

    // Serves a state's "transitions" and a layer's "anyStateTransitions" alike; the key is passed
    // in so that error paths name the right one. An absent array leaves out as it was and
    // succeeds.
    bool Transitions(const JsonValue& json, const char* key, const std::string& path,
                     std::vector<kinetra::TransitionDescription>& out)
    {
        const JsonValue* transitions = Array(json, key, path);
        if (!m_Error.empty())
            return false;
        for (rapidjson::SizeType i = 0; transitions != nullptr && i < transitions->Size(); ++i) {
            out.emplace_back();
            if (!Transition((*transitions)[i], Index(path + "." + key, i), out.back()))
                return false;
        }
        return true;
    }

    // {"clip": <index in m_AnimationClips>} or {"blendTree": "1D" | "2D" | "Direct", "parameter", "parameterY",
    // "children": [{"motion", "threshold" | "position" | "parameter"}]}.
    bool Motion(const JsonValue& json, const std::string& path, kinetra::MotionDescription& out, int depth)
    {
        // Bounds the recursion before anything else is read. A state's own motion is at depth 0
        // and each child is one deeper, so 16 trees can nest with their clips at depth 16; a
        // seventeenth tree would need children at depth 17, which are refused.
        if (depth > kMaximumTreeDepth)
            return Fail(path, "nests blend trees deeper than " + std::to_string(kMaximumTreeDepth));
        if (!json.IsObject())
            return Fail(path, "expects an object");
        // A motion with "clip" is a leaf and may hold no other key, so a clip and a blend tree
        // cannot be mixed in one object.
        if (json.HasMember("clip")) {
            if (!Keys(json, path, {"clip"}))
                return false;
            const JsonValue& clip = json["clip"];
            // With three clips, 0 to 2 are accepted. With none, every index is refused.
            if (!clip.IsInt() || clip.GetInt() < 0 || size_t(clip.GetInt()) >= m_ClipCount)
                return Fail(path + ".clip",
                            "expects an index into m_AnimationClips (" + std::to_string(m_ClipCount) + " clips)");
            out.clip = clip.GetInt();
            return true;
        }
        if (!Keys(json, path, {"blendTree", "parameter", "parameterY", "children"}) ||
            !Choice<UInt32>(json, "blendTree", path,
                            {{"1D", kinetra::kBlend1d},
                             {"2D", kinetra::kBlend2dSimpleDirectional},
                             {"2DFreeformDirectional", kinetra::kBlend2dFreeformDirectional},
                             {"2DFreeformCartesian", kinetra::kBlend2dFreeformCartesian},
                             {"Direct", kinetra::kBlendDirect}},
                            out.blendType, true))
            return false;
        // These two flags steer the rest of the method: which parameters are required, which key a
        // child carries and which list receives its value. A tree that is neither direct nor 2D is
        // a 1D tree.
        const bool direct = out.blendType == kinetra::kBlendDirect;
        const bool twoD = out.blendType == kinetra::kBlend2dSimpleDirectional ||
                          out.blendType == kinetra::kBlend2dFreeformDirectional ||
                          out.blendType == kinetra::kBlend2dFreeformCartesian;
        // A direct tree may leave "parameter" out, as each child names its own. "parameterY" is
        // required for the three 2D types and optional for the others.
        if (!String(json, "parameter", path, out.parameter, !direct) ||
            !String(json, "parameterY", path, out.parameterY, twoD))
            return false;
        const JsonValue* children = Array(json, "children", path);
        if (!m_Error.empty())
            return false;
        if (children == nullptr || children->Empty())
            return Fail(path, "needs at least one child in \"children\"");
        // Each child must hold the one key that fits the tree's type; a "threshold" below a 2D
        // tree is refused by Keys as unknown.
        const char* childKey = direct ? "parameter" : twoD ? "position" : "threshold";
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            const JsonValue& child = (*children)[i];
            const std::string at = Index(path + ".children", i);
            if (!Keys(child, at, {"motion", childKey}))
                return false;
            // Both members are tested here because the code below relies on them: operator[] needs
            // a member that exists, and Float would accept an absent threshold without a word.
            if (!child.HasMember("motion") || !child.HasMember(childKey))
                return Fail(at, std::string("needs \"motion\" and \"") + childKey + "\"");
            // Each pass adds one entry to children and one to the list for the tree's type, so
            // entry i of directParameters, positions or thresholds belongs to child i.
            out.children.emplace_back();
            if (!Motion(child["motion"], at + ".motion", out.children.back(), depth + 1))
                return false;
            if (direct) {
                out.directParameters.emplace_back();
                if (!String(child, "parameter", at, out.directParameters.back(), true))
                    return false;
            } else if (twoD) {
                const JsonValue& position = child["position"];
                // The order of the tests matters: the value must be an array of two before its
                // elements may be read, and each element a number before GetDouble.
                if (!position.IsArray() || position.Size() != 2 || !position[0].IsNumber() || !position[1].IsNumber() ||
                    !std::isfinite(position[0].GetDouble()) || !std::isfinite(position[1].GetDouble()))
                    return Fail(at + ".position", "expects [x, y]");
                out.positions.emplace_back(float(position[0].GetDouble()), float(position[1].GetDouble()));
            } else {
                out.thresholds.emplace_back();
                if (!Float(child, "threshold", at, out.thresholds.back()))
                    return false;
            }
        }
        return true;
    }

    // The name is the one required member. Speed, the flags and the tag keep the record's defaults
    // when absent.
    bool State(const JsonValue& json, const std::string& path, kinetra::StateDescription& out)
    {
        if (!Keys(json, path, {"name", "tag", "speed", "loop", "mirror", "ikOnFeet", "motion", "transitions"}) ||
            !String(json, "name", path, out.name, true) || !String(json, "tag", path, out.tag, false) ||
            !Float(json, "speed", path, out.speed) || !Bool(json, "loop", path, out.loop) ||
            !Bool(json, "mirror", path, out.mirror) || !Bool(json, "ikOnFeet", path, out.ikOnFeet))
            return false;
        // A state may have no motion; out.motion then stays as the record was created. Depth 0
        // starts the count of nested blend trees here.
        if (json.HasMember("motion") && !Motion(json["motion"], path + ".motion", out.motion, 0))
            return false;
        return Transitions(json, "transitions", path, out.transitions);
    }

    // Needs a name and at least one state. The default state is optional and taken as a plain
    // name, without a check here that a state bears it.
    bool Layer(const JsonValue& json, const std::string& path, kinetra::LayerDescription& out)
    {
        if (!Keys(json, path,
                  {"name", "defaultState", "weight", "blending", "ikPass", "mask", "states", "anyStateTransitions"}) ||
            !String(json, "name", path, out.name, true) ||
            !String(json, "defaultState", path, out.defaultState, false) ||
            !Float(json, "weight", path, out.defaultWeight) ||
            !Choice<SInt32>(json, "blending", path, {{"Override", 0}, {"Additive", 1}}, out.blendingMode, false) ||
            !Bool(json, "ikPass", path, out.ikPass))
            return false;
        const auto mask = json.FindMember("mask");
        if (mask != json.MemberEnd()) {
            if (!mask->value.IsObject())
                return Fail(path + ".mask", "expects an object of transform paths and weights");
            for (auto entry = mask->value.MemberBegin(); entry != mask->value.MemberEnd(); ++entry) {
                float weight = 0;
                // The mask's keys are transform paths rather than a fixed set, so Keys cannot
                // check them. Looking the entry up by its own name reuses Float's number checks
                // and puts the transform path into the error.
                if (!Float(mask->value, entry->name.GetString(), path + ".mask", weight))
                    return false;
                out.mask.emplace_back(entry->name.GetString(), weight);
            }
        }
        const JsonValue* states = Array(json, "states", path);
        if (!m_Error.empty())
            return false;
        if (states == nullptr || states->Empty())
            return Fail(path, "needs at least one state in \"states\"");
        for (rapidjson::SizeType i = 0; i < states->Size(); ++i) {
            out.states.emplace_back();
            if (!State((*states)[i], Index(path + ".states", i), out.states.back()))
                return false;
        }
        return Transitions(json, "anyStateTransitions", path, out.anyStateTransitions);
    }

    // {"layer": i, "stateMachineIndex": n}: test content only, checked against the layers once they are read.
    bool Damage(const JsonValue& json)
    {
        // The path is built by hand because Read calls this without one, before it reads
        // parameters and layers.
        const std::string path = std::string(kAnimatorControllerKey) + ".damage";
        if (!Keys(json, path, {"layer", "stateMachineIndex"}))
            return false;
        // A negative layer is refused because -1 in m_DamagedLayer means that no damage was asked
        // for. The upper bound has to wait until the controller is built.
        if (!json.HasMember("layer") || !json["layer"].IsInt() || json["layer"].GetInt() < 0)
            return Fail(path + ".layer", "expects a layer index");
        if (!json.HasMember("stateMachineIndex") || !json["stateMachineIndex"].IsUint())
            return Fail(path + ".stateMachineIndex", "expects an unsigned 32-bit index");
        // Stored once both members have passed their tests, so a refused request leaves
        // m_DamagedLayer at -1.
        m_DamagedLayer = json["layer"].GetInt();
        m_DamagedStateMachineIndex = json["stateMachineIndex"].GetUint();
        return true;
    }

    static constexpr int kMaximumTreeDepth = 16;
    SInt32 m_DamagedLayer = -1;
    UInt32 m_DamagedStateMachineIndex = 0;
    size_t m_ClipCount;
    // Empty as long as nothing has failed. It also serves as the error flag after calls to Array,
    // whose null is ambiguous.
    std::string m_Error;
};

// The bytes the blob's chunks hold (the last one up to its cursor): the reservation a read of it makes.
size_t BlobBytesInUse(const kinetra::memory::ChainedAllocator& allocator)
{
    size_t bytes = 0;
    for (const auto* chunk = allocator.GetFirstChunk(); chunk != nullptr; chunk = chunk->next) {
        // Only the last chunk is partly filled as far as the cursor tells. With two chunks of 4096
        // bytes and the cursor 100 bytes into the second, the result is 4196. An allocator without
        // chunks gives 0.
        if (chunk == allocator.GetLastChunk())
            bytes += size_t(static_cast<const UInt8*>(allocator.GetCursor()) - chunk->start);
        else
            bytes += chunk->size;
    }
    return bytes;
}

// The hash for paths and attributes alike. A curve's ID and its binding's path must come from the
// same function, or they would not match.
UInt32 AnimatorFormCrc(const std::string& text)
{
    return Crc32End(Crc32Update(Crc32Begin(), text.data(), text.size()));
}

// One component of a vector or quaternion curve as a float curve.
template <class Curve, class Component>
AnimationCurve ComponentCurve(const Curve& curve, Component component)
{
    // Copies time, value and both slopes of each key. The slopes have the shape of the value, so
    // the same component function picks from all three.
    AnimationCurve out;
    for (int k = 0; k < curve.GetKeyCount(); ++k) {
        const auto& key = curve.GetKey(k);
        AnimationCurve::Keyframe single(key.time, component(key.value));
        single.inSlope = component(key.inSlope);
        single.outSlope = component(key.outSlope);
        out.AddKey(single);
    }
    return out;
}

// Whether the curve holds one value throughout (the muscle clip keeps such a curve in its constant block).
bool HoldsOneValue(const AnimationCurve& curve)
{
    for (int k = 0; k < curve.GetKeyCount(); ++k) {
        const AnimationCurve::Keyframe& key = curve.GetKey(k);
        // Values are compared exactly. The first key's incoming and the last key's outgoing slope
        // are ignored, as they lie outside the keys. Two keys of value 5 with an outgoing slope of
        // 1 on the first do not count as one value, because the curve bends between them. A curve
        // with one key or none does.
        if (key.value != curve.GetKey(0).value || (k > 0 && key.inSlope != 0) ||
            (k + 1 < curve.GetKeyCount() && key.outSlope != 0))
            return false;
    }
    return true;
}

// A float curve's binding: the custom binding registered for its class that claims the attribute, else the
// CRC-32 of the attribute.
GenericBinding FloatCurveBinding(const FloatCurve& curve)
{
    // Starts as the plain binding by hashes, which is the answer when no custom binding claims the
    // curve or there is no cache.
    GenericBinding binding;
    binding.path = AnimatorFormCrc(curve.path);
    binding.attribute = AnimatorFormCrc(curve.attribute);
    binding.classID = UInt16(curve.classID);
    binding.script = curve.script.GetInstanceID();
    if (const GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache()) {
        for (const GenericAnimationBindingCache::Registration& registration : cache->registrations) {
            const IAnimationBinding* custom = cache->customBindings[size_t(registration.customType)];
            // The class test goes by derivation, so a binding registered for a base class is also
            // offered the curves of classes derived from it.
            if (custom == nullptr || !IsDerivedFromClassID(curve.classID, registration.classID))
                continue;
            // Each candidate works on a fresh copy, so whatever a refusing one wrote does not
            // reach the next. The first that claims the attribute wins, which makes the order of
            // registrations matter.
            GenericBinding generated = binding;
            if (custom->GenerateBinding(curve.attribute, false, generated)) {
                generated.customType = UInt8(registration.customType);
                return generated;
            }
        }
    }
    return binding;
}

// The clip's transform and float curves in stored order: each transform curve as its components (IDs: the
// CRC-32 of the path; kinds: the value names PositionX.., QuaternionX.., ScaleX..), each float curve with the
// CRC-32 of its attribute as its kind; with each curve, the value it belongs to among the values' bindings. A
// transform value's components stay together: all streamed unless every one holds one value.
// The human curve slot of each curve: a float curve of the animator on the root whose attribute is a human curve
// name ("RootT.x", "LeftFootQ.w", "Spine Front-Back", "LeftHand.Index.Spread", ...), else -1.
void CollectClipCurves(const AnimationClip& clip, std::vector<kinetra::ClipCurveDescription>& out,
                       std::vector<GenericBinding>& values, std::vector<size_t>& owners, std::vector<SInt32>& slots)
{
    // Adds one transform value: its component curves to out, with one entry each in owners and
    // slots, and a single binding to values. The channel is 1 for position, 2 for rotation and 3
    // for scale, as the calls below pass it.
    const auto transform = [&](const std::string& path, UInt32 channel, int row,
                               std::initializer_list<AnimationCurve> components) {
        GenericBinding binding;
        binding.path = AnimatorFormCrc(path);
        binding.attribute = channel;
        binding.classID = 4;
        const size_t first = out.size();
        bool allConstant = true;
        int component = 0;
        for (const AnimationCurve& curve : components) {
            // The row is that of the value's X name and the components come in x, y, z, w order,
            // so adding the counter gives each curve its own name ID.
            out.push_back({curve, binding.path, kinetra::GetValueNameID(row + component++)});
            // This is the index the binding will get when it is pushed after the loop, so nothing
            // else may be added to values in between. A first rotation curve gives owners 0, 0, 0,
            // 0 and the next value gets 1.
            owners.push_back(values.size());
            slots.push_back(-1);
            allConstant = allConstant && HoldsOneValue(curve);
        }
        // Set after the loop because a later component can change the answer: with x, y and z at
        // rest and w moving, all four must be streamed. Were they split, the value's curves could
        // end up apart in the built order, and ApplyMuscleClipContent would write its binding
        // twice.
        for (size_t c = first; c < out.size(); ++c)
            out[c].keepStreamed = !allConstant;
        values.push_back(binding);
    };
    for (const QuaternionCurve& rotation : clip.m_RotationCurves) {
        transform(rotation.path, 2, kinetra::kQuaternionXRow,
                  {ComponentCurve(rotation.curve, [](const Quaternionf& q) { return q.x; }),
                   ComponentCurve(rotation.curve, [](const Quaternionf& q) { return q.y; }),
                   ComponentCurve(rotation.curve, [](const Quaternionf& q) { return q.z; }),
                   ComponentCurve(rotation.curve, [](const Quaternionf& q) { return q.w; })});
    }
    const auto vectors = [&](const AnimationClip::Vector3Curves& curves, UInt32 channel, int row) {
        for (const Vector3Curve& vector : curves) {
            transform(vector.path, channel, row,
                      {ComponentCurve(vector.curve, [](const Vector3f& v) { return v.x; }),
                       ComponentCurve(vector.curve, [](const Vector3f& v) { return v.y; }),
                       ComponentCurve(vector.curve, [](const Vector3f& v) { return v.z; })});
        }
    };
    vectors(clip.m_PositionCurves, 1, kinetra::kPositionXRow);
    vectors(clip.m_ScaleCurves, 3, kinetra::kScaleXRow);
    for (const FloatCurve& curve : clip.m_FloatCurves) {
        // A float curve is a value of its own, so it has no companions to stay with and
        // keepStreamed is left at its default.
        out.push_back({curve.curve, AnimatorFormCrc(curve.path), AnimatorFormCrc(curve.attribute)});
        owners.push_back(values.size());
        slots.push_back(curve.classID == kAnimatorClassID && curve.path.empty()
                            ? kinetra::FindHumanCurveSlot(AnimatorFormCrc(curve.attribute))
                            : -1);
        values.push_back(FloatCurveBinding(curve));
    }
}

}  // namespace

// Builds from the curves the clip already holds, so these must be in place before the call. The
// muscle clip and the bindings are set after both builds have succeeded; a failure returns before
// either is touched.
bool ApplyMuscleClipContent(AnimationClip& clip, const rapidjson::Value& options, std::string& error)
{
    const auto fail = [&error](const std::string& what) {
        error = std::string(kMuscleClipKey) + ": " + what;
        return false;
    };
    if (!options.IsObject())
        return fail("expects an object ({} or {\"loop\": true})");
    kinetra::ClipDescription description;
    // An empty object passes and leaves loopTime at the description's default.
    for (auto member = options.MemberBegin(); member != options.MemberEnd(); ++member) {
        if (strcmp(member->name.GetString(), "loop") != 0 || !member->value.IsBool())
            return fail(std::string("takes only \"loop\" (true or false), not \"") + member->name.GetString() + "\"");
        description.loopTime = member->value.GetBool();
    }
    if (clip.IsLegacy())
        return fail("a legacy clip has no muscle clip (set m_Legacy false)");
    std::vector<GenericBinding> values;
    std::vector<size_t> owners;
    std::vector<SInt32> slots;
    // description.curves, owners and slots are parallel: entry i of each is about the same curve.
    // values is shorter, with one binding for all components of a transform value.
    CollectClipCurves(clip, description.curves, values, owners, slots);
    // The keys' range (the clip's own range answers from its muscle constant once it has one).
    std::pair<float, float> range(INFINITY, -INFINITY);
    // The range starts inverted, so the first curve replaces both ends. Curves over 0 to 1 and 0.5
    // to 2 give 0 to 2.
    for (const kinetra::ClipCurveDescription& curve : description.curves) {
        const std::pair<float, float> keys = curve.curve.GetRange();
        range = {std::min(range.first, keys.first), std::max(range.second, keys.second)};
    }
    // Without curves the range is still infinite, and start and stop both become 0.
    description.startTime = std::isfinite(range.first) ? range.first : 0.0f;
    description.stopTime = std::isfinite(range.second) ? range.second : 0.0f;
    std::string why;
    size_t size = 0;
    {
        kinetra::memory::ChainedAllocator scratch(4096);
        if (kinetra::BuildClipMuscleConstant(description, scratch, &why).constant == nullptr)
            return fail(why);
        // The size is taken from scratch because it holds this one build and nothing else. It has
        // to be read before the block ends and frees the chunks.
        size = BlobBytesInUse(scratch);
    }
    const kinetra::BuiltClip built = kinetra::BuildClipMuscleConstant(description, clip.GetMuscleClipAllocator(), &why);
    if (built.constant == nullptr)
        return fail(why);
    // Human curves feed the human pose through the slot table, by clip curve number.
    for (size_t c = 0; c < built.curveOrder.size(); ++c) {
        // curveOrder maps a curve's number in the built clip to its index in the description. If
        // it is {2, 0, 1}, clip curve 0 is described curve 2; with slots[2] at 5, m_IndexArray[5]
        // becomes 0.
        const SInt32 slot = slots[built.curveOrder[c]];
        if (slot >= 0)
            built.constant->m_IndexArray[size_t(slot)] = SInt32(c);
    }
    clip.SetMuscleClip(built.constant, UInt32(size));
    // The clip's bindings in clip curve order, one per value (its components follow each other).
    clip.m_ClipBindingConstant.genericBindings.clear();
    for (size_t c = 0; c < built.curveOrder.size(); ++c) {
        const size_t owner = owners[built.curveOrder[c]];
        // A value gets its binding at its first component and the others are passed over: owners
        // 0, 0, 0, 0, 1 in clip order give two bindings. This relies on components being
        // neighbours. The test of c keeps the look back from running before the start.
        if (c != 0 && owners[built.curveOrder[c - 1]] == owner)
            continue;
        StoredGenericBinding binding;
        // Assigns just the GenericBinding part; anything StoredGenericBinding adds keeps its
        // initial value.
        static_cast<GenericBinding&>(binding) = values[owner];
        clip.m_ClipBindingConstant.genericBindings.push_back(binding);
    }
    return true;
}

// On entry m_AnimationClips must be the source's table, because the motions' clip numbers index
// it. The call replaces that table, so the same description cannot be applied a second time to the
// result.
bool ApplyAnimatorControllerContent(AnimatorController& controller, const rapidjson::Value& description,
                                    std::string& error)
{
    ControllerFormReader reader(controller.m_AnimationClips.size());
    kinetra::ControllerDescription parsed;
    if (!reader.Read(description, parsed)) {
        error = reader.Error();
        return false;
    }
    // Built once apart to learn its size (and whether it builds), then in the controller's own allocator.
    std::string why;
    size_t size = 0;
    {
        // A description that does not build fails here, before anything is allocated from the
        // controller.
        kinetra::memory::ChainedAllocator scratch(4096);
        if (kinetra::BuildControllerConstant(parsed, scratch, &why).constant == nullptr) {
            error = std::string(kAnimatorControllerKey) + ": " + why;
            return false;
        }
        size = BlobBytesInUse(scratch);
    }
    const kinetra::BuiltController built =
        kinetra::BuildControllerConstant(parsed, controller.GetBlobAllocator(), &why);
    if (built.constant == nullptr) {
        error = std::string(kAnimatorControllerKey) + ": " + why;
        return false;
    }
    // The source's m_AnimationClips is the table motions index; the controller holds a clip record per leaf.
    const std::vector<PPtr<AnimationClip>> table = controller.m_AnimationClips;
    controller.m_AnimationClips.clear();
    // With a table of A, B, C and leaf clips 2, 0, 2 the controller ends up with C, A, C: a clip
    // is listed once per leaf, not once per clip. The table is a copy, as the member it came from
    // has just been cleared.
    for (const SInt32 leaf : built.leafClips)
        controller.m_AnimationClips.push_back(table[size_t(leaf)]);
    controller.m_TOS = built.names;
    if (reader.DamagedLayer() < 0) {
        controller.SetConstant(built.constant, UInt32(size));
        return true;
    }
    // Deliberately damaged test content: written as asked, refused by every read of it.
    if (size_t(reader.DamagedLayer()) >= built.constant->m_LayerArray.m_Count) {
        error = std::string(kAnimatorControllerKey) + ".damage.layer: the controller has " +
                std::to_string(built.constant->m_LayerArray.m_Count) + " layers";
        return false;
    }
    // The index is overwritten in the finished blob, after the build, so the builder works on the
    // description without it.
    built.constant->m_LayerArray[size_t(reader.DamagedLayer())]->m_StateMachineIndex =
        reader.DamagedStateMachineIndex();
    controller.SetConstantToWrite(built.constant, UInt32(size));
    return true;
}

// The builder answers just true or false, so the message is a fixed one, unlike the humanoid form,
// which passes on the builder's reason.
bool ApplyGenericAvatarContent(Avatar& avatar, Transform& root, std::string& error)
{
    if (!BuildGenericAvatar(avatar, root)) {
        error = std::string(kAvatarRootKey) + ": the avatar cannot hold the skeleton";
        return false;
    }
    return true;
}

// Reads an object that maps each human bone name to a transform path. Only the JSON types are
// checked here; names and paths go to BuildHumanoidAvatar as written, and its reason becomes the
// error.
bool ApplyHumanoidAvatarContent(Avatar& avatar, Transform& root, const rapidjson::Value& human, std::string& error)
{
    const auto fail = [&error](const std::string& what) {
        error = std::string(kAvatarHumanKey) + ": " + what;
        return false;
    };
    if (!human.IsObject())
        return fail("expects an object of human bone names and transform paths");
    std::vector<HumanBoneMapping> bones;
    for (auto member = human.MemberBegin(); member != human.MemberEnd(); ++member) {
        const std::string name = member->name.GetString();
        if (!member->value.IsString())
            return fail("'" + name + "' expects a transform path below the avatar root");
        // The pairs keep the order of the source, and an empty object hands the builder an empty
        // list.
        bones.push_back({name, member->value.GetString()});
    }
    std::string why;
    if (!BuildHumanoidAvatar(avatar, root, bones, why))
        return fail(why);
    return true;
}
