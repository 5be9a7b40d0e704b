/*
 * Replaces each "audioMixer" entry of a document's objects with the plain object entries it stands
 * for: a mixer, its groups and its snapshots, tied together by name references. A MixerExpander
 * handles one entry: it reads the group tree into a flat list, composes the constant from that
 * list, then reads snapshots and exposed parameters, and writes JSON once the constant has passed
 * validation. The order matters, because snapshots and exposed parameters find their values
 * through the address table and base values that composing fills. Problems are gathered in a
 * shared error list, and reading goes on after many of them so that one run reports several.
 */
#include "Tools/DataBuilder/AudioMixerSources.h"

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioEffectPlugin.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <type_traits>

namespace {

using JsonValue = rapidjson::Value;
using JsonAllocator = rapidjson::Document::AllocatorType;

// The master group counts as depth 1, so 64 levels are accepted and a 65th is refused; this also
// bounds the recursion of ReadGroup.
constexpr int kMaximumGroupDepth = 64;
constexpr uint32_t kHighestCurve = 5;  // the transition curves 0..5

// The mixer's own AudioMixer fields, written by the form.
const char* const kReservedMixerFields[] = {"m_MasterGroup", "m_Snapshots", "m_StartSnapshot", "m_MixerConstant"};

// One parameter of a unit as the form names it: its range and default.
struct UnitParameter {
    std::string name;
    float min = 0.0f, max = 0.0f, defaultValue = 0.0f;
};

// A kind of effect the form names: its constant type and parameters; a side-chain target takes a buffer.
struct EffectKind {
    // Either one of the mixer's own kMixerEffect values or the kit's DSP type number; Compose
    // writes it unchanged as the type of the effect constant.
    int32_t type = 0;
    // The order counts: an effect's values and its parameterIndices follow it position by
    // position.
    std::vector<UnitParameter> parameters;
    bool sideChainTarget = false;
};

// The effect kinds: the mixer's own units by their names, and the kit's built-in units by the names the kit
// gives them (asked of the kit, on a system of no output).
std::map<std::string, EffectKind> EffectKinds()
{
    // The mixer's own four kinds go in before the kit is started, so they are returned even when
    // the kit cannot start; the built-in units are then simply unknown names to the form.
    std::map<std::string, EffectKind> kinds;
    kinds["Fader"] = {kMixerEffectEmbeddedFader, {}, false};
    kinds["Send"] = {kMixerEffectSend, {}, false};
    kinds["Receive"] = {kMixerEffectReceive, {}, true};
    int count = 0;
    const AudioEffectParameterDefinition* duck = AudioMixerRuntime::GetDuckVolumeParameters(count);
    // The reference stays valid while more kinds are added, because a std::map does not move its
    // elements on insertion.
    EffectKind& duckKind = kinds["Duck Volume"] = {kMixerEffectDuckVolume, {}, true};
    for (int i = 0; i < count; ++i)
        duckKind.parameters.push_back({duck[i].name, duck[i].min, duck[i].max, duck[i].defaultValue});

    using namespace AudioKit;
    System* system = nullptr;
    if (System_Create(&system) != AUDIOKIT_OK)
        return kinds;
    system->setOutput(AUDIOKIT_OUTPUTTYPE_NOSOUND);
    if (system->init(1, 0, nullptr) == AUDIOKIT_OK) {
        for (int type : {AUDIOKIT_DSP_TYPE_LOWPASS, AUDIOKIT_DSP_TYPE_HIGHPASS, AUDIOKIT_DSP_TYPE_ECHO,
                         AUDIOKIT_DSP_TYPE_DISTORTION, AUDIOKIT_DSP_TYPE_CHORUS, AUDIOKIT_DSP_TYPE_SFXREVERB}) {
            DSP* unit = nullptr;
            // A unit the kit cannot create is left out of the table, and a source that names it
            // gets the "no effect is called" error.
            if (system->createDSPByType(type, &unit) != AUDIOKIT_OK || unit == nullptr)
                continue;
            char name[32] = {};
            int parameters = 0;
            unit->getInfo(name, nullptr, nullptr);
            unit->getNumParameters(&parameters);
            EffectKind kind{type, {}, false};
            for (int i = 0; i < parameters; ++i) {
                AUDIOKIT_DSP_PARAMETERDESC desc{};
                unit->getParameterInfo(i, &desc);
                // The description's name is a fixed-size array that may be filled to its end
                // without a terminator, so the length is bounded by the array's size.
                kind.parameters.push_back({std::string(desc.name, strnlen(desc.name, sizeof desc.name)), desc.min,
                                           desc.max, desc.defaultval});
            }
            kinds[name] = kind;
            unit->release();
        }
    }
    // Reached whether or not init succeeded, since a created system has to be released either way.
    system->release();
    return kinds;
}

// A number that a float holds (1e39 is none: it would read as infinity).
bool IsFloat(const JsonValue& value) { return value.IsNumber() && std::isfinite(float(value.GetDouble())); }

struct Effect {
    std::string name;
    // Points into the map that ExpandAudioMixerSources holds, which has to outlive the expander.
    const EffectKind* kind = nullptr;
    bool bypass = false;
    // Tells a given wet level from none: without it Compose allots no value, so the effect has no
    // ".wet" address for snapshots or exposed parameters to name.
    bool hasWet = false;
    float wet = 0.0f;
    std::string target;  // a send's: "<group>.<effect>"
    // Parallel to kind->parameters: filled with the defaults, then overwritten where the source
    // gives a number.
    std::vector<float> parameters;
};

struct Group {
    std::string name;
    // Index in m_Groups, -1 for the master group; a parent is stored before its children, so this
    // is smaller than the group's own index.
    int parent = -1;
    float volume = 0.0f, pitch = 1.0f;
    bool mute = false, solo = false, bypassEffects = false;
    std::vector<Effect> effects;
    std::vector<int> children;
};

// Serves one mixer entry: the members below fill up during Expand and are not cleared, so a second
// entry needs a new expander.
class MixerExpander {
public:
    MixerExpander(JsonAllocator& allocator, const std::string& where, std::vector<std::string>& errors,
                  const std::map<std::string, EffectKind>& kinds)
        : m_Allocator(allocator), m_Where(where), m_Errors(errors), m_Kinds(kinds)
    {
    }

    bool Expand(const JsonValue& entry, JsonValue& out);

private:
    // Returns false in every case, so a caller can stop with `return Fail(...)` or note the
    // problem with `ok = Fail(...)` and read on.
    bool Fail(const std::string& what)
    {
        m_Errors.push_back(m_Where + ": " + what);
        return false;
    }
    // Copies the text into the document's allocator, so the value does not depend on the life of
    // the string passed in.
    JsonValue String(const std::string& text)
    {
        return JsonValue(text.c_str(), rapidjson::SizeType(text.size()), m_Allocator);
    }
    // Makes {"ref": name}, where name must equal the "name" of an object entry, such as
    // "Mix/Music" for the group Music of the mixer Mix.
    JsonValue Reference(const std::string& name)
    {
        JsonValue ref(rapidjson::kObjectType);
        ref.AddMember("ref", String(name), m_Allocator);
        return ref;
    }
    JsonValue GUIDValue(const AudioMixerGUID& guid);
    bool ReadName(const JsonValue& json, const std::string& where, std::string& name);
    bool ReadGroup(const JsonValue& json, const std::string& where, int parent, int depth);
    bool ReadEffect(const JsonValue& json, const std::string& where, Effect& effect);
    bool ReadSnapshot(const JsonValue& json, const std::string& where, AudioMixerSnapshotConstant& snapshot,
                      std::string& name);
    // The value index a parameter address names ("<group>.volume", "<group>.pitch", "<group>.<effect>.wet",
    // "<group>.<effect>.<parameter>"); -1 after an error.
    int ValueIndex(const std::string& address, const std::string& where);
    bool Compose();
    JsonValue ConstantJson();
    AudioMixerGUID MakeGUID(uint32_t kind, uint32_t index) const;

    JsonAllocator& m_Allocator;
    std::string m_Where;
    std::vector<std::string>& m_Errors;
    const std::map<std::string, EffectKind>& m_Kinds;

    std::string m_Mixer;
    std::vector<Group> m_Groups;
    // Group names are unique in the whole mixer, not just among siblings, because an address holds
    // the bare group name and no path.
    std::map<std::string, int> m_GroupsByName;
    // One float per value index, complete once Compose has run; it is the starting copy of each
    // snapshot's values.
    std::vector<float> m_BaseValues;
    std::map<std::string, uint32_t> m_Addresses;
    AudioMixerConstant m_Constant;
    // Parallel to the constant's snapshots and snapshotGUIDs: the three grow together, and a
    // snapshot that could not be read is in none of them.
    std::vector<std::string> m_SnapshotNames;
};

bool MixerExpander::ReadName(const JsonValue& json, const std::string& where, std::string& name)
{
    if (!json.IsString() || json.GetStringLength() == 0)
        return Fail(where + ": a name must be a non-empty string");
    name.assign(json.GetString(), json.GetStringLength());
    // These characters have a use elsewhere: '.' parts the pieces of an address, '/' parts mixer
    // and member in object names, and a NUL ends a name in the name buffers. With '.' allowed,
    // "A.B.volume" could mean a group "A.B" or an effect B of group A.
    if (name.find_first_of("./#") != std::string::npos || name.find('\0') != std::string::npos)
        return Fail(where + ": the name '" + name + "' may not hold '.', '/', '#' or a NUL");
    return true;
}

// Starts from the defaults of the effect's kind and lets the source's keys override them. Reading
// continues past a bad key, so one call can report several mistakes; false tells ReadGroup to drop
// the effect.
bool MixerExpander::ReadEffect(const JsonValue& json, const std::string& where, Effect& effect)
{
    if (!json.IsObject())
        return Fail(where + ": an effect is an object");
    if (!json.HasMember("effect") || !json["effect"].IsString())
        return Fail(where + ": an effect needs \"effect\", the name of its kind");
    const std::string kindName = json["effect"].GetString();
    const auto kind = m_Kinds.find(kindName);
    if (kind == m_Kinds.end()) {
        std::string known;
        for (const auto& [name, unused] : m_Kinds)
            known += (known.empty() ? "'" : ", '") + name + "'";
        return Fail(where + ": no effect is called '" + kindName + "' (there are " + known + ")");
    }
    effect.kind = &kind->second;
    // The kind's name serves unless "name" replaces it, so two effects of one kind in the same
    // group need a "name" on at least one of them.
    effect.name = kindName;
    for (const UnitParameter& parameter : effect.kind->parameters)
        effect.parameters.push_back(parameter.defaultValue);
    bool ok = true;
    for (const auto& member : json.GetObject()) {
        const std::string key = member.name.GetString();
        const JsonValue& value = member.value;
        // Read already; the empty branch keeps the key from being reported as unknown.
        if (key == "effect") {
        } else if (key == "name") {
            // The call stands before `&& ok` so that it runs, and reports, after an earlier error
            // too.
            ok = ReadName(value, where + ": name", effect.name) && ok;
        } else if (key == "bypass" && value.IsBool()) {
            // The type test is part of the condition, so a known key with a wrong type falls
            // through to the last branch and is reported there.
            effect.bypass = value.GetBool();
        } else if (key == "wet" && IsFloat(value)) {
            effect.hasWet = true;
            effect.wet = value.GetFloat();
        } else if (key == "target" && value.IsString() && effect.kind->type == kMixerEffectSend) {
            // Accepted for sends alone. Whether the target exists is left to Compose, as it may
            // sit in a group that has not been read yet.
            effect.target = value.GetString();
        } else if (key == "parameters" && value.IsObject()) {
            for (const auto& parameter : value.GetObject()) {
                const std::string name = parameter.name.GetString();
                size_t index = 0;
                while (index < effect.kind->parameters.size() && effect.kind->parameters[index].name != name)
                    ++index;
                const std::string here = where + ": parameter '" + name + "'";
                // The search ran to the end without a match, so index is no valid position and
                // must not be used below.
                if (index == effect.kind->parameters.size()) {
                    ok = Fail(here + ": " + kindName + " has no such parameter");
                } else if (!IsFloat(parameter.value)) {
                    ok = Fail(here + ": a number is needed");
                } else {
                    const UnitParameter& range = effect.kind->parameters[index];
                    const float given = parameter.value.GetFloat();
                    // Both ends belong to the range: with 0 to 1, a value of 1 passes and 1.5 is
                    // reported.
                    if (!(given >= range.min && given <= range.max)) {
                        ok = Fail(here + ": " + std::to_string(given) + " is outside " + std::to_string(range.min) +
                                  " to " + std::to_string(range.max));
                    }
                    // An out-of-range number is stored as well, but ok is false by then and the
                    // caller drops the effect.
                    effect.parameters[index] = given;
                }
            }
        } else {
            ok = Fail(where + ": '" + key + "' is no key of a " + kindName + " effect or cannot be that value");
        }
    }
    // Asked only while nothing else is wrong, so a "target" of the wrong type, already reported
    // above, does not bring a second message.
    if (ok && effect.kind->type == kMixerEffectSend && effect.target.empty())
        ok = Fail(where + ": a send needs \"target\", the \"<group>.<effect>\" of a Duck Volume or Receive");
    return ok;
}

// Reads the tree depth first and stores a group before its children, so the master is index 0 and
// the list is in the order the constant needs. A master with children A (which holds A1) and B
// gives master 0, A 1, A1 2, B 3, with parents -1, 0, 1, 0.
bool MixerExpander::ReadGroup(const JsonValue& json, const std::string& where, int parent, int depth)
{
    if (depth > kMaximumGroupDepth)
        return Fail(where + ": groups are nested deeper than " + std::to_string(kMaximumGroupDepth));
    if (!json.IsObject())
        return Fail(where + ": a group is an object");
    Group group;
    group.parent = parent;
    // ReadName has already reported a name it refuses, so a new message is added only when the key
    // is missing.
    if (!json.HasMember("name") || !ReadName(json["name"], where + ": name", group.name))
        return json.HasMember("name") ? false : Fail(where + ": a group needs a \"name\"");
    const std::string here = where + " (group '" + group.name + "')";
    // The map gets the index the group is about to take, so nothing may be added to m_Groups
    // between here and the push below.
    if (!m_GroupsByName.emplace(group.name, int(m_Groups.size())).second)
        return Fail(here + ": a second group of that name");
    const int index = int(m_Groups.size());
    m_Groups.push_back(group);
    // Done after the push, through the index: the push may move the whole list, and a reference to
    // the parent taken earlier would dangle.
    if (parent >= 0)
        m_Groups[size_t(parent)].children.push_back(index);
    bool ok = true;
    const JsonValue* children = nullptr;
    for (const auto& member : json.GetObject()) {
        const std::string key = member.name.GetString();
        const JsonValue& value = member.value;
        // Taken afresh on each pass. It holds for the pass because nothing is added to m_Groups in
        // this loop; the children, which would be, are read after it.
        Group& self = m_Groups[size_t(index)];
        if (key == "name") {
        } else if (key == "volume" && IsFloat(value)) {
            self.volume = value.GetFloat();
        } else if (key == "pitch" && IsFloat(value)) {
            self.pitch = value.GetFloat();
        } else if (key == "mute" && value.IsBool()) {
            self.mute = value.GetBool();
        } else if (key == "solo" && value.IsBool()) {
            self.solo = value.GetBool();
        } else if (key == "bypassEffects" && value.IsBool()) {
            self.bypassEffects = value.GetBool();
        } else if (key == "effects" && value.IsArray()) {
            std::set<std::string> names;
            for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
                Effect effect;
                const std::string at = here + ": effects[" + std::to_string(i) + "]";
                if (!ReadEffect(value[i], at, effect)) {
                    ok = false;
                    continue;
                }
                // Uniqueness within the group is enough, because the address starts with the
                // group's name: "Music.Send" and "Voice.Send" do not clash.
                if (!names.insert(effect.name).second)
                    ok = Fail(at + ": a second effect named '" + effect.name + "' in the group (give it a \"name\")");
                m_Groups[size_t(index)].effects.push_back(effect);
            }
        } else if (key == "children" && value.IsArray()) {
            // Only noted here, so the group's own keys are all read before its children, wherever
            // "children" stands in the source.
            children = &value;
        } else {
            ok = Fail(here + ": '" + key + "' is no key of a group or cannot be that value");
        }
    }
    if (children != nullptr) {
        // The recursion comes before `&& ok`, so later children are checked after a bad one. The
        // location grows with the depth, as in "master (group 'Main'): children[0] (group
        // 'Music')".
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i)
            ok = ReadGroup((*children)[i], here + ": children[" + std::to_string(i) + "]", index, depth + 1) && ok;
    }
    return ok;
}

// Exact lookup in the table that Compose fills, so it is of use only after Compose. The error is
// recorded here; callers need only mark their own result as failed when they get -1.
int MixerExpander::ValueIndex(const std::string& address, const std::string& where)
{
    const auto found = m_Addresses.find(address);
    if (found != m_Addresses.end())
        return int(found->second);
    Fail(where + ": '" + address +
         "' names no value of the mixer (\"<group>.volume\", \"<group>.pitch\", \"<group>.<effect>.wet\" or "
         "\"<group>.<effect>.<parameter>\")");
    return -1;
}

// Reads one snapshot as a set of differences: "values" overrides numbers in a copy of the base
// values, and "transitions" names a curve for chosen values. Both use the same addresses, so an
// unknown address is reported the same way in either.
bool MixerExpander::ReadSnapshot(const JsonValue& json, const std::string& where, AudioMixerSnapshotConstant& snapshot,
                                 std::string& name)
{
    if (!json.IsObject() || !json.HasMember("name"))
        return Fail(where + ": a snapshot is an object with a \"name\"");
    if (!ReadName(json["name"], where + ": name", name))
        return false;
    const std::string here = where + " (snapshot '" + name + "')";
    snapshot.nameHash = AudioMixerNameHash(name.c_str());
    // The full copy gives the snapshot a number for every value index. With base values 0, 1, 0, 1
    // for the groups Main and Music (volume, then pitch), {"Music.volume": -20} sets index 2 and
    // yields 0, 1, -20, 1.
    snapshot.values = m_BaseValues;
    bool ok = true;
    for (const auto& member : json.GetObject()) {
        const std::string key = member.name.GetString();
        const JsonValue& value = member.value;
        if (key == "name")
            continue;
        if ((key != "values" && key != "transitions") || !value.IsObject()) {
            ok = Fail(here + ": '" + key + "' is no key of a snapshot or cannot be that value");
            continue;
        }
        for (const auto& entry : value.GetObject()) {
            const std::string address = entry.name.GetString();
            const std::string at = here + ": " + key;
            const int valueIndex = ValueIndex(address, at);
            if (valueIndex < 0) {
                ok = false;
            } else if (key == "values") {
                if (!IsFloat(entry.value))
                    ok = Fail(at + ": '" + address + "' takes a number");
                else
                    snapshot.values[size_t(valueIndex)] = entry.value.GetFloat();
            } else if (!entry.value.IsUint() || entry.value.GetUint() > kHighestCurve) {
                // Negative numbers and fractions fail IsUint and end here too; 5 is the last
                // number accepted.
                ok = Fail(at + ": '" + address + "' takes a curve number from 0 to " + std::to_string(kHighestCurve));
            } else {
                // The two arrays are parallel: entry n of one gives the curve for the value index
                // in entry n of the other. Values without a transition appear in neither.
                snapshot.transitionTypes.push_back(entry.value.GetUint());
                snapshot.transitionIndices.push_back(uint32_t(valueIndex));
            }
        }
    }
    return ok;
}

// The index is the position in the composed order, so a group inserted ahead of others changes the
// IDs of those after it, and a new mixer name feeds into all of them. For group 2 the last two
// words are 2 and 0xFFFFFFFD.
AudioMixerGUID MixerExpander::MakeGUID(uint32_t kind, uint32_t index) const
{
    // Stable from build to build: the mixer's name, what is named (1 group, 2 effect, 3 snapshot) and its index.
    return AudioMixerGUID{{AudioMixerNameHash(m_Mixer.c_str()), 0x6d697800u | kind, index, ~index}};
}

// Works in two passes over the groups: the first lays out values, groups and effects, the second
// resolves the sends. They cannot be merged, since a send may target an effect in a later group
// that has no index yet.
bool MixerExpander::Compose()
{
    AudioMixerConstant& c = m_Constant;
    // Values: each group's volume and pitch, then each effect's wet level and parameters, in group order.
    std::vector<std::vector<uint32_t>> effectIndices(m_Groups.size());
    std::map<std::string, uint32_t> effectsByAddress;
    // Appends the value and files its address under the same index, which the caller then stores
    // in the constant. For the groups Main and Music without effects this gives Main.volume 0,
    // Main.pitch 1, Music.volume 2 and Music.pitch 3.
    auto addValue = [this](const std::string& address, float value) {
        m_Addresses[address] = uint32_t(m_BaseValues.size());
        m_BaseValues.push_back(value);
        return uint32_t(m_BaseValues.size() - 1);
    };
    for (size_t g = 0; g < m_Groups.size(); ++g) {
        const Group& group = m_Groups[g];
        AudioMixerGroupConstant constant;
        // Groups keep their m_Groups index in the constant, so the parent index needs no
        // translation.
        constant.parentConstantIndex = group.parent;
        constant.volumeIndex = addValue(group.name + ".volume", group.volume);
        constant.pitchIndex = addValue(group.name + ".pitch", group.pitch);
        constant.mute = group.mute;
        constant.solo = group.solo;
        constant.bypassEffects = group.bypassEffects;
        c.groups.push_back(constant);
        c.groupGUIDs.push_back(MakeGUID(1, uint32_t(g)));
        // Names are packed in group order, each ended by a NUL, so the position in the buffer
        // tells whose name it is: Main and Music take 5 + 6 = 11 characters.
        c.groupNameBuffer.insert(c.groupNameBuffer.end(), group.name.begin(), group.name.end());
        c.groupNameBuffer.push_back('\0');
        // Starts anew for each group, so effects are chained within their group only: a group
        // whose effects have indices 3 and 4 links 4 back to 3, and 3 to nothing.
        uint32_t previous = kAudioMixerNoIndex;
        for (const Effect& effect : group.effects) {
            const std::string address = group.name + "." + effect.name;
            // Hides the group's `constant`, which has been stored by now.
            AudioMixerEffectConstant constant;
            constant.type = effect.kind->type;
            constant.groupConstantIndex = uint32_t(g);
            constant.prevEffectIndex = previous;
            constant.bypass = effect.bypass;
            // Without a wet level the index keeps the default of its type.
            if (effect.hasWet)
                constant.wetMixLevelIndex = addValue(address + ".wet", effect.wet);
            for (size_t j = 0; j < effect.parameters.size(); ++j)
                constant.parameterIndices.push_back(
                    addValue(address + "." + effect.kind->parameters[j].name, effect.parameters[j]));
            // Taken before the push, so it is the index this effect is about to get; the address
            // table, the GUID and the next effect's link all use it.
            previous = uint32_t(c.effects.size());
            effectsByAddress[address] = previous;
            c.effectGUIDs.push_back(MakeGUID(2, previous));
            c.effects.push_back(constant);
            if (effect.kind->sideChainTarget)
                ++c.numSideChainBuffers;
        }
    }
    // Send targets: a Duck Volume or a Receive of this mixer.
    bool ok = true;
    // Counts through the effects in the order the first pass stored them, so c.effects[e] is the
    // constant of `effect`. It must advance for effects that are no sends as well, or later sends
    // would write into the wrong constant.
    size_t e = 0;
    for (const Group& group : m_Groups) {
        for (const Effect& effect : group.effects) {
            if (effect.kind->type == kMixerEffectSend) {
                const auto target = effectsByAddress.find(effect.target);
                const std::string here = "group '" + group.name + "': effect '" + effect.name + "'";
                if (target == effectsByAddress.end())
                    ok = Fail(here + ": the send's target '" + effect.target + "' is no effect of the mixer");
                else if (c.effects[target->second].type != kMixerEffectDuckVolume &&
                         c.effects[target->second].type != kMixerEffectReceive)
                    ok = Fail(here + ": the send's target '" + effect.target + "' is no Duck Volume or Receive");
                else
                    c.effects[e].sendTargetEffectIndex = target->second;
            }
            ++e;
        }
    }
    return ok;
}

JsonValue MixerExpander::GUIDValue(const AudioMixerGUID& guid)
{
    JsonValue out(rapidjson::kObjectType);
    static const char* const kWords[] = {"data[0]", "data[1]", "data[2]", "data[3]"};
    // StringRef keeps the pointer without copying, which works here because the key strings are
    // static.
    for (int i = 0; i < 4; ++i)
        out.AddMember(JsonValue(rapidjson::StringRef(kWords[i])), JsonValue(guid.data[i]), m_Allocator);
    return out;
}

// The constant as the fields of its stored form ("m_MixerConstant").
JsonValue MixerExpander::ConstantJson()
{
    auto& a = m_Allocator;
    const AudioMixerConstant& c = m_Constant;
    // Turns a vector of numbers into a JSON array. Characters are written as signed numbers
    // whatever the platform's plain char is: the byte 0xC3 becomes -61.
    auto numbers = [&a](const auto& values) {
        JsonValue out(rapidjson::kArrayType);
        for (const auto value : values) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, char>)
                out.PushBack(JsonValue(int(static_cast<signed char>(value))), a);
            else
                out.PushBack(JsonValue(value), a);
        }
        return out;
    };
    auto guids = [this](const std::vector<AudioMixerGUID>& values) {
        JsonValue out(rapidjson::kArrayType);
        for (const AudioMixerGUID& guid : values)
            out.PushBack(GUIDValue(guid), m_Allocator);
        return out;
    };
    JsonValue out(rapidjson::kObjectType);
    JsonValue groups(rapidjson::kArrayType);
    for (const AudioMixerGroupConstant& g : c.groups) {
        JsonValue group(rapidjson::kObjectType);
        group.AddMember("parentConstantIndex", g.parentConstantIndex, a);
        group.AddMember("volumeIndex", g.volumeIndex, a);
        group.AddMember("pitchIndex", g.pitchIndex, a);
        group.AddMember("mute", g.mute, a);
        group.AddMember("solo", g.solo, a);
        group.AddMember("bypassEffects", g.bypassEffects, a);
        // PushBack and AddMember move the value out and leave it null, so a value built here can
        // be added once and must be complete by then.
        groups.PushBack(group, a);
    }
    out.AddMember("groups", groups, a);
    out.AddMember("groupGUIDs", guids(c.groupGUIDs), a);
    JsonValue effects(rapidjson::kArrayType);
    for (const AudioMixerEffectConstant& f : c.effects) {
        JsonValue effect(rapidjson::kObjectType);
        effect.AddMember("type", f.type, a);
        effect.AddMember("groupConstantIndex", f.groupConstantIndex, a);
        effect.AddMember("sendTargetEffectIndex", f.sendTargetEffectIndex, a);
        effect.AddMember("wetMixLevelIndex", f.wetMixLevelIndex, a);
        effect.AddMember("prevEffectIndex", f.prevEffectIndex, a);
        effect.AddMember("bypass", f.bypass, a);
        effect.AddMember("parameterIndices", numbers(f.parameterIndices), a);
        effects.PushBack(effect, a);
    }
    out.AddMember("effects", effects, a);
    out.AddMember("effectGUIDs", guids(c.effectGUIDs), a);
    out.AddMember("numSideChainBuffers", c.numSideChainBuffers, a);
    JsonValue snapshots(rapidjson::kArrayType);
    for (const AudioMixerSnapshotConstant& s : c.snapshots) {
        JsonValue snapshot(rapidjson::kObjectType);
        snapshot.AddMember("nameHash", s.nameHash, a);
        snapshot.AddMember("values", numbers(s.values), a);
        snapshot.AddMember("transitionTypes", numbers(s.transitionTypes), a);
        snapshot.AddMember("transitionIndices", numbers(s.transitionIndices), a);
        snapshots.PushBack(snapshot, a);
    }
    out.AddMember("snapshots", snapshots, a);
    out.AddMember("snapshotGUIDs", guids(c.snapshotGUIDs), a);
    out.AddMember("groupNameBuffer", numbers(c.groupNameBuffer), a);
    out.AddMember("snapshotNameBuffer", numbers(c.snapshotNameBuffer), a);
    out.AddMember("pluginEffectNameBuffer", numbers(c.pluginEffectNameBuffer), a);
    out.AddMember("exposedParameterNames", numbers(c.exposedParameterNames), a);
    out.AddMember("exposedParameterIndices", numbers(c.exposedParameterIndices), a);
    return out;
}

// Appends the mixer's objects to out, or nothing at all: the pushes come after the last check that
// can fail. The entry must have an "audioMixer" member, which the caller has tested.
bool MixerExpander::Expand(const JsonValue& entry, JsonValue& out)
{
    if (!ReadName(entry["audioMixer"], m_Where + ": audioMixer", m_Mixer))
        return false;
    // Done before anything else is read, so the messages that follow name the mixer.
    m_Where += " (audio mixer '" + m_Mixer + "')";
    bool ok = true;
    // These point into the entry and are read after Compose, so the keys may stand in any order in
    // the source.
    const JsonValue* snapshots = nullptr;
    const JsonValue* exposed = nullptr;
    const JsonValue* fields = nullptr;
    std::string start;
    bool haveMaster = false;
    for (const auto& member : entry.GetObject()) {
        const std::string key = member.name.GetString();
        const JsonValue& value = member.value;
        if (key == "audioMixer") {
        } else if (key == "master") {
            haveMaster = true;
            ok = ReadGroup(value, "master", -1, 1) && ok;
        } else if (key == "snapshots" && value.IsArray() && !value.Empty()) {
            snapshots = &value;
        } else if (key == "startSnapshot" && value.IsString()) {
            start = value.GetString();
        } else if (key == "exposed" && value.IsObject()) {
            exposed = &value;
        } else if (key == "fields" && value.IsObject()) {
            fields = &value;
            for (const char* reserved : kReservedMixerFields) {
                // Refused here because the same fields are added further down, and AddMember would
                // put a second member of that name beside the first.
                if (value.HasMember(reserved))
                    ok = Fail(std::string("fields: '") + reserved +
                              "' is written from the mixer's groups and snapshots");
            }
        } else {
            ok = Fail("'" + key + "' is no key of an audio mixer or cannot be that value");
        }
    }
    if (!haveMaster)
        ok = Fail("a mixer needs \"master\", its master group");
    // Compose runs only on groups that were read without an error, so it can count on a master at
    // index 0 and on a kind for each effect.
    if (!ok || !Compose())
        return false;

    // Snapshots: at least one; each starts from the groups' and effects' own values.
    if (snapshots == nullptr)
        return Fail("a mixer needs \"snapshots\", a non-empty array (the first is where it starts by default)");
    for (rapidjson::SizeType i = 0; i < snapshots->Size(); ++i) {
        AudioMixerSnapshotConstant snapshot;
        std::string name;
        if (!ReadSnapshot((*snapshots)[i], "snapshots[" + std::to_string(i) + "]", snapshot, name)) {
            ok = false;
            continue;
        }
        // Groups and snapshots share the "<mixer>/<name>" form of object names, so a group and a
        // snapshot both called Quiet would each become "Mix/Quiet" and a reference could not tell
        // them apart.
        if (m_GroupsByName.count(name) != 0 ||
            std::find(m_SnapshotNames.begin(), m_SnapshotNames.end(), name) != m_SnapshotNames.end())
            ok = Fail("snapshots[" + std::to_string(i) + "]: the name '" + name + "' is taken by a group or snapshot");
        // The index is the snapshot's position, taken before the push below.
        m_Constant.snapshotGUIDs.push_back(MakeGUID(3, uint32_t(m_Constant.snapshots.size())));
        m_Constant.snapshots.push_back(snapshot);
        m_Constant.snapshotNameBuffer.insert(m_Constant.snapshotNameBuffer.end(), name.begin(), name.end());
        m_Constant.snapshotNameBuffer.push_back('\0');
        m_SnapshotNames.push_back(name);
    }
    // With no "startSnapshot", or an empty one, the first snapshot that was read is used.
    if (start.empty() && !m_SnapshotNames.empty())
        start = m_SnapshotNames[0];
    // Checked only while all is well: a snapshot refused above is missing from the names and would
    // bring a misleading second error.
    if (ok && std::find(m_SnapshotNames.begin(), m_SnapshotNames.end(), start) == m_SnapshotNames.end())
        ok = Fail("startSnapshot: '" + start + "' is no snapshot of the mixer");
    if (exposed != nullptr) {
        std::set<std::string> names;
        for (const auto& member : exposed->GetObject()) {
            const std::string name = member.name.GetString();
            // RapidJSON keeps repeated keys of an object as separate members, so a name given
            // twice has to be caught by hand.
            if (!names.insert(name).second || !member.value.IsString()) {
                ok = Fail("exposed: '" + name + "' is given twice or names no value (a \"<group>.volume\" string)");
                continue;
            }
            const int index = ValueIndex(member.value.GetString(), "exposed: '" + name + "'");
            if (index < 0) {
                ok = false;
                continue;
            }
            // Parallel arrays again. The name goes into the constant as its hash; the text itself
            // is not stored.
            m_Constant.exposedParameterNames.push_back(AudioMixerNameHash(name.c_str()));
            m_Constant.exposedParameterIndices.push_back(uint32_t(index));
        }
    }
    if (!ok)
        return false;
    std::string why;
    // The last gate before output, run on the finished constant, so a mixer it refuses contributes
    // no objects.
    if (!ValidateAudioMixerConstant(m_Constant, &why))
        return Fail("the composed mixer data does not check out: " + why);

    // The objects: the mixer, its groups (the master group first), its snapshots.
    const std::string prefix = m_Mixer + "/";
    JsonValue mixer(rapidjson::kObjectType);
    mixer.AddMember("class", "AudioMixer", m_Allocator);
    mixer.AddMember("name", String(m_Mixer), m_Allocator);
    JsonValue mixerFields(rapidjson::kObjectType);
    mixerFields.AddMember("m_Name", String(m_Mixer), m_Allocator);
    if (fields != nullptr) {
        for (const auto& member : fields->GetObject()) {
            // AddMember does not look for an existing key, so the old member is removed first.
            // This lets the source replace m_Name, and makes the last of repeated keys win.
            mixerFields.RemoveMember(member.name);
            // Key and value are copied deeply, which leaves the source entry as it was.
            mixerFields.AddMember(JsonValue(member.name, m_Allocator), JsonValue(member.value, m_Allocator),
                                  m_Allocator);
        }
    }
    mixerFields.AddMember("m_MasterGroup", Reference(prefix + m_Groups[0].name), m_Allocator);
    JsonValue snapshotRefs(rapidjson::kArrayType);
    // The same order as the snapshots in the constant, so position s means the same snapshot in
    // both.
    for (const std::string& name : m_SnapshotNames)
        snapshotRefs.PushBack(Reference(prefix + name), m_Allocator);
    mixerFields.AddMember("m_Snapshots", snapshotRefs, m_Allocator);
    mixerFields.AddMember("m_StartSnapshot", Reference(prefix + start), m_Allocator);
    mixerFields.AddMember("m_MixerConstant", ConstantJson(), m_Allocator);
    mixer.AddMember("fields", mixerFields, m_Allocator);
    out.PushBack(mixer, m_Allocator);

    for (size_t g = 0; g < m_Groups.size(); ++g) {
        JsonValue group(rapidjson::kObjectType);
        group.AddMember("class", "AudioMixerGroup", m_Allocator);
        group.AddMember("name", String(prefix + m_Groups[g].name), m_Allocator);
        JsonValue groupFields(rapidjson::kObjectType);
        groupFields.AddMember("m_Name", String(m_Groups[g].name), m_Allocator);
        groupFields.AddMember("m_AudioMixer", Reference(m_Mixer), m_Allocator);
        // The same GUID as in the constant's groupGUIDs, which ties this object to its entry
        // there.
        groupFields.AddMember("m_GroupID", GUIDValue(m_Constant.groupGUIDs[g]), m_Allocator);
        JsonValue children(rapidjson::kArrayType);
        // A child may be written after its parent's object; the reference is by name, so the order
        // of the objects does not matter to this code.
        for (int child : m_Groups[g].children)
            children.PushBack(Reference(prefix + m_Groups[size_t(child)].name), m_Allocator);
        groupFields.AddMember("m_Children", children, m_Allocator);
        group.AddMember("fields", groupFields, m_Allocator);
        out.PushBack(group, m_Allocator);
    }
    // Follows the pattern of the groups: the object's ID is the constant's snapshotGUIDs entry at
    // the same position.
    for (size_t s = 0; s < m_SnapshotNames.size(); ++s) {
        JsonValue snapshot(rapidjson::kObjectType);
        snapshot.AddMember("class", "AudioMixerSnapshot", m_Allocator);
        snapshot.AddMember("name", String(prefix + m_SnapshotNames[s]), m_Allocator);
        JsonValue snapshotFields(rapidjson::kObjectType);
        snapshotFields.AddMember("m_Name", String(m_SnapshotNames[s]), m_Allocator);
        snapshotFields.AddMember("m_AudioMixer", Reference(m_Mixer), m_Allocator);
        snapshotFields.AddMember("m_SnapshotID", GUIDValue(m_Constant.snapshotGUIDs[s]), m_Allocator);
        snapshot.AddMember("fields", snapshotFields, m_Allocator);
        out.PushBack(snapshot, m_Allocator);
    }
    return true;
}

}  // namespace

// Rebuilds the objects array: other entries are copied in their order, and a mixer's objects take
// the place of its entry. A mixer that fails adds its errors and no objects, and the rest are
// still expanded. The document is changed even when the result is false, so a caller should not go
// on with it then.
bool ExpandAudioMixerSources(rapidjson::Document& document, const std::string& sourcePath,
                             std::vector<std::string>& errors)
{
    if (!document.IsObject() || !document.HasMember("objects") || !document["objects"].IsArray())
        return true;  // the builder says what is wrong with it
    JsonValue& objects = document["objects"];
    bool any = false;
    for (const JsonValue& entry : objects.GetArray())
        any = any || (entry.IsObject() && entry.HasMember("audioMixer"));
    // Returns before EffectKinds, so a document without mixers does not start the audio engine.
    if (!any)
        return true;
    // Asked for once and shared by the expanders, whose effects point into it.
    const std::map<std::string, EffectKind> kinds = EffectKinds();
    // A separate array, because one entry becomes several: a mixer with two groups and two
    // snapshots gives 1 + 2 + 2 = 5 objects. Error messages use i, the position in the source,
    // which the growth does not shift.
    JsonValue expanded(rapidjson::kArrayType);
    bool ok = true;
    for (rapidjson::SizeType i = 0; i < objects.Size(); ++i) {
        JsonValue& entry = objects[i];
        if (!entry.IsObject() || !entry.HasMember("audioMixer")) {
            expanded.PushBack(JsonValue(entry, document.GetAllocator()), document.GetAllocator());
            continue;
        }
        MixerExpander expander(document.GetAllocator(), sourcePath + ": objects[" + std::to_string(i) + "]", errors,
                               kinds);
        ok = expander.Expand(entry, expanded) && ok;
    }
    // RapidJSON assigns by moving, so expanded is null afterwards and the old entries are gone.
    objects = expanded;
    return ok;
}
