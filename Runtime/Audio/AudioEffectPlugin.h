#pragma once
// The effect plug-in adapter: the engine's own format of an audio effect (a definition: name, parameter
// definitions, plain callbacks over blocks of floats) turned into a kit DSP description, units created from it
// whose kit callbacks run the definition's with an engine-side effect state, and the registry of the definitions
// the statically linked plug-in libraries offer (none on this platform). The audio manager's "MasterDSP" goes
// through it. Descriptions and plug-ins are made on the main thread; the callbacks run on the mixer thread.
#include "Platform/AudioKit/AudioKit.h"

#include <cstddef>
#include <cstdint>

struct AudioDSPClock;
struct AudioEffectState;

// A callback answers 0 for success; any other answer becomes the kit's unsupported result (80).
using AudioEffectCallback = int32_t (*)(AudioEffectState* state);
using AudioEffectProcessCallback = int32_t (*)(AudioEffectState* state, float* in, float* out, uint32_t length,
                                               int32_t inChannels, int32_t outChannels);
using AudioEffectPositionCallback = int32_t (*)(AudioEffectState* state, uint32_t position);
using AudioEffectSetFloatCallback = int32_t (*)(AudioEffectState* state, int32_t index, float value);
using AudioEffectGetFloatCallback = int32_t (*)(AudioEffectState* state, int32_t index, float* value, char* text);

struct AudioEffectParameterDefinition {
    char name[16];
    char unit[16];
    const char* description;
    float min;
    float max;
    float defaultValue;
    uint8_t reserved[12];
};
static_assert(sizeof(AudioEffectParameterDefinition) == 64, "64 bytes, as plug-ins lay it out");

constexpr uint64_t kAudioEffectSideChainTarget = 1;

struct AudioEffectDefinition {
    uint32_t structSize;     // 136
    uint32_t parameterSize;  // 64
    uint32_t reserved[3];    // the plug-in libraries' side of the format
    uint32_t parameterCount;
    uint64_t flags;  // kAudioEffectSideChainTarget
    char name[32];
    AudioEffectCallback create;
    AudioEffectCallback release;
    AudioEffectCallback reset;
    AudioEffectProcessCallback process;
    AudioEffectPositionCallback setPosition;
    AudioEffectParameterDefinition* parameters;
    AudioEffectSetFloatCallback setFloatParameter;
    AudioEffectGetFloatCallback getFloatParameter;
    void* reserved2;  // not used by the adapter
};
static_assert(sizeof(AudioEffectDefinition) == 136, "136 bytes, as plug-ins lay it out");

// State flags: 0 running and 1 paused (from the DSP clock), 2 the effect's mixer group is muted, 3 side-chain
// target.
enum AudioEffectStateFlags : uint32_t {
    kAudioEffectRunning = 1u << 0,
    kAudioEffectPaused = 1u << 1,
    kAudioEffectMuted = 1u << 2,
    kAudioEffectSideChain = 1u << 3,
};

struct AudioEffectDescription;
struct AudioEffectPlugin;

// The record a definition's callbacks receive: 64 visible bytes, then the adapter's own fields.
struct AudioEffectState {
    uint32_t structSize;
    uint32_t sampleRate;
    uint64_t currentTick;
    uint64_t previousTick;
    float* sideChainBuffer;
    void* effectData;
    uint32_t flags;
    uint32_t pad;
    AudioDSPClock* clock;
    uint64_t reserved;
    // The adapter's: the owning plug-in's instance list, the description (one reference) and the kit unit.
    AudioEffectState* previous;
    AudioEffectState* next;
    AudioEffectDescription* description;
    AudioKit::DSP* unit;
};
static_assert(offsetof(AudioEffectState, previous) == 64, "the visible part is 64 bytes");

// A plug-in of the definition (its parameter definitions copied), optionally keeping a list of its live
// instances; null when the definition has a structure size other than 136 or parameters without definitions.
AudioEffectPlugin* CreateAudioEffectPlugin(const AudioEffectDefinition& definition, bool withInstanceList);
// A new unit running the definition with this effect data and side-chain buffer (block length x channels
// floats, or null); null when the kit refuses it.
AudioKit::DSP* CreateAudioEffectInstance(AudioEffectPlugin& plugin, AudioKit::System& system, void* effectData,
                                         float* sideChainBuffer);
// Releases every unit of the instance list (when it has one), then the plug-in.
void DestroyAudioEffectPlugin(AudioEffectPlugin* plugin);
const AudioEffectDefinition& GetAudioEffectPluginDefinition(const AudioEffectPlugin& plugin);
// The live instances of a plug-in with an instance list.
int CountAudioEffectInstances(const AudioEffectPlugin& plugin);
// The state of a unit made by the adapter, else null.
AudioEffectState* GetAudioEffectState(AudioKit::DSP* unit);

// The registry of the definitions the native plug-in list offers: kept entries are marked, new ones added
// (with instance lists), vanished ones destroyed with the last entry moved into their place. Null (count 0)
// when empty.
AudioEffectPlugin** GetAudioEffectPlugins(int* count);
// Destroys the registry's plug-ins (the audio manager's close).
void ClearAudioEffectPlugins();

// The "MasterDSP" unit: adds every block's length to the audio clock's tick and passes the mix through; the
// caller adds it to the master group (side-chain targets rely on the tick to tell consecutive blocks).
AudioKit::DSP* CreateMasterDSP(AudioKit::System& system);
