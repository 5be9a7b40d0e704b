#pragma once
// The immutable description of one audio mixer: the group tree (index 0 the master group), the effect chains,
// the snapshots (one value per value index, with per-value transition curves), the side-chain buffer count, the
// group and plug-in names and the exposed parameters scripts override by name. Every index in it is checked by
// ValidateAudioMixerConstant before a runtime is built from it.
#include <cstdint>
#include <string>
#include <vector>

struct AudioMixerGUID {
    uint32_t data[4] = {};
    bool operator==(const AudioMixerGUID&) const = default;
    static const char* GetTypeString() { return "GUID"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }
};

struct AudioMixerGroupConstant {
    int32_t parentConstantIndex = -1;
    uint32_t volumeIndex = 0;  // value index of the volume in dB
    uint32_t pitchIndex = 0;   // value index of the pitch (a factor)
    bool mute = false;
    bool solo = false;
    bool bypassEffects = false;

    static const char* GetTypeString() { return "GroupConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(parentConstantIndex, "parentConstantIndex");
        transfer.Transfer(volumeIndex, "volumeIndex");
        transfer.Transfer(pitchIndex, "pitchIndex");
        transfer.Transfer(mute, "mute");
        transfer.Transfer(solo, "solo");
        transfer.Transfer(bypassEffects, "bypassEffects");
        transfer.AlignTo4();
    }
};

constexpr uint32_t kAudioMixerNoIndex = 0xFFFFFFFFu;

// Effect types: the mixer's own units are negative, 1..999 the kit's built-in types, 1000 + k the plug-in
// named by entry k of the plug-in name buffer.
enum AudioMixerEffectType : int32_t {
    kMixerEffectDuckVolume = -5,
    kMixerEffectReceive = -4,
    kMixerEffectSend = -3,
    kMixerEffectEmbeddedFader = -2,
    kMixerEffectPluginBase = 1000,
};

struct AudioMixerEffectConstant {
    int32_t type = -1;
    uint32_t groupConstantIndex = kAudioMixerNoIndex;
    uint32_t sendTargetEffectIndex = kAudioMixerNoIndex;
    uint32_t wetMixLevelIndex = kAudioMixerNoIndex;  // value index of the wet level in dB
    uint32_t prevEffectIndex = kAudioMixerNoIndex;
    bool bypass = false;
    std::vector<uint32_t> parameterIndices;  // value index of each of the unit's parameters

    static const char* GetTypeString() { return "EffectConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(type, "type");
        transfer.Transfer(groupConstantIndex, "groupConstantIndex");
        transfer.Transfer(sendTargetEffectIndex, "sendTargetEffectIndex");
        transfer.Transfer(wetMixLevelIndex, "wetMixLevelIndex");
        transfer.Transfer(prevEffectIndex, "prevEffectIndex");
        transfer.Transfer(bypass, "bypass");
        transfer.AlignTo4();
        transfer.Transfer(parameterIndices, "parameterIndices");
    }
};

struct AudioMixerSnapshotConstant {
    uint32_t nameHash = 0;  // CRC-32 of the name
    std::vector<float> values;
    uint32_t defaultTransitionType = 0;  // not stored: 0 after every read
    std::vector<uint32_t> transitionTypes;
    std::vector<uint32_t> transitionIndices;

    static const char* GetTypeString() { return "SnapshotConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsReading)
            defaultTransitionType = 0;
        transfer.Transfer(nameHash, "nameHash");
        transfer.Transfer(values, "values");
        transfer.Transfer(transitionTypes, "transitionTypes");
        transfer.Transfer(transitionIndices, "transitionIndices");
    }
};

struct AudioMixerConstant {
    std::vector<AudioMixerGroupConstant> groups;
    std::vector<AudioMixerGUID> groupGUIDs;
    std::vector<AudioMixerEffectConstant> effects;
    std::vector<AudioMixerGUID> effectGUIDs;
    uint32_t numSideChainBuffers = 0;
    std::vector<AudioMixerSnapshotConstant> snapshots;
    std::vector<AudioMixerGUID> snapshotGUIDs;
    std::vector<char> groupNameBuffer;
    std::vector<char> snapshotNameBuffer;
    std::vector<char> pluginEffectNameBuffer;
    std::vector<uint32_t> exposedParameterNames;  // CRC-32 of each name
    std::vector<uint32_t> exposedParameterIndices;

    // The stored form ("m_MixerConstant" of the mixer). Nothing is checked here: the runtime's build checks.
    static const char* GetTypeString() { return "AudioMixerConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(groups, "groups");
        transfer.Transfer(groupGUIDs, "groupGUIDs");
        transfer.Transfer(effects, "effects");
        transfer.Transfer(effectGUIDs, "effectGUIDs");
        transfer.Transfer(numSideChainBuffers, "numSideChainBuffers");
        transfer.Transfer(snapshots, "snapshots");
        transfer.Transfer(snapshotGUIDs, "snapshotGUIDs");
        transfer.Transfer(groupNameBuffer, "groupNameBuffer");
        transfer.AlignTo4();
        transfer.Transfer(snapshotNameBuffer, "snapshotNameBuffer");
        transfer.AlignTo4();
        transfer.Transfer(pluginEffectNameBuffer, "pluginEffectNameBuffer");
        transfer.AlignTo4();
        transfer.Transfer(exposedParameterNames, "exposedParameterNames");
        transfer.Transfer(exposedParameterIndices, "exposedParameterIndices");
    }
};

// CRC-32 of the name's bytes (snapshot and exposed-parameter names).
uint32_t AudioMixerNameHash(const char* name);
// Entry `index` of a buffer of zero-terminated names; "" past its end.
std::string AudioMixerNameAt(const std::vector<char>& buffer, size_t index);

// True when a runtime can be built from the constant: a master group 0 without parent, every parent an existing
// group reached without a cycle, GUID arrays as long as theirs, at least one snapshot and all of the same value
// count, every value, group, effect and transition index in range, no effect of type 0. Else false with the
// first fault in `why`.
bool ValidateAudioMixerConstant(const AudioMixerConstant& constant, std::string* why);
