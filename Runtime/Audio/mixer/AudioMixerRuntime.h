#pragma once
// The live audio graph of one mixer constant on the kit: one channel group per mixer group under a muted
// "MuteGroup" until the output is connected, one unit per effect (the mixer's own fader, duck, send and receive
// units, or a kit built-in type), a "VUFader" for every group whose chain has no fader of its own, and dry paths
// around units with a wet level. Update moves the current values toward the target snapshot along per-value
// curves, lets exposed overrides win and hands the changed values to the kit. Main thread; the units run on the
// mixer thread and read the fader gains, flags and send levels through relaxed atomics.
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Platform/AudioKit/AudioKit.h"

#include <atomic>
#include <memory>
#include <vector>

struct AudioEffectParameterDefinition;

namespace AudioMixerRuntime {

// A group's fader: the gain the update asks for (ramped within the next block) and whether to apply it; with
// bit 2, the level it measures (the smoothed square of each frame's peak) and the countdown in samples before the
// mixer may suspend (0 may suspend, -1 while suspended), written on the mixer thread and read by the update.
struct FaderState {
    std::atomic<float> targetGain{1.0f};
    float currentGain = 1.0f;
    float levelCoefficient = 0.0f;
    std::atomic<float> level{0.0f};
    std::atomic<uint32_t> flags{0};  // bit 0 apply the gain, bit 2 measure the level and run the countdown
    std::atomic<int32_t> countdown{0};
};
constexpr uint32_t kFaderApplyGain = 1u;
constexpr uint32_t kFaderMonitorSuspend = 4u;

struct DuckState {
    float envelope = 0.0f;
    float gain = 1.0f;
    // threshold, ratio, attack, release, make-up gain, knee, side-chain mix (the unit's parameters)
    float parameters[7] = {-10.0f, 2.0f, 0.1f, 0.3f, 0.0f, 10.0f, 1.0f};
};

struct EffectRuntime {
    AudioKit::DSP* unit = nullptr;
    bool dryPath = false;
    std::atomic<float> wetLevel{0.0f};  // linear; a send's level into its target
    float* sideChain = nullptr;         // block length x channels floats, or null
    DuckState duck;
    int channels = 2;
    int sampleRate = 48000;  // the kit's output rate: the duck's attack and release times
};

struct Memory {
    std::vector<AudioKit::ChannelGroup*> groups;
    std::vector<AudioKit::DSP*> vuFaderUnits;
    std::unique_ptr<FaderState[]> embeddedFaders;
    std::unique_ptr<FaderState[]> vuFaders;
    std::unique_ptr<EffectRuntime[]> effects;
    std::vector<float> sourceValues, currentValues, appliedValues;
    std::vector<uint8_t> changed;
    std::vector<float> exposedOverrides;  // negative infinity: no override
    float progress = 1.0f;
    float duration = 0.0f;
    int targetSnapshot = 0;
    std::vector<uint8_t> groupMuted;
    AudioKit::ChannelGroup* muteGroup = nullptr;
    std::vector<float> sideChainMemory;
};

// The fast base-2 exponential and the dB conversion the update uses (-80 dB and below give 0).
float FastExp2(float x);
float DecibelToGain(float dB);
// The share of the way from source to target that curve `type` has covered at progress p (NaN for an unknown
// curve, whose values read 0 unless both ends agree).
float TransitionShare(uint32_t type, float p);
// The transition curve `type` between source and target at progress p.
float TransitionValue(uint32_t type, float source, float target, float p);

// Null (after an error) when the constant does not validate or the kit refuses the groups; the build stops
// handing out side-chain buffers when they are exhausted (those units are not made, with an error). With
// suspend, the first group's fader measures the mix so that a silent mixer can suspend.
Memory* CreateMemory(const AudioMixerConstant& constant, AudioKit::System* system, int startSnapshot,
                     bool suspendEnabled);
// Advances the transition and hands the changed values to the kit; then wakes the mixer when any voice plays
// into its groups, or suspends it when its measured level is below thresholdPower and its countdown has run out.
void Update(const AudioMixerConstant& constant, Memory& memory, float deltaTime, float thresholdPower = 0.0f);
// Suspends (stops mixing the first group and everything below it) or wakes the mixer; waking a running mixer
// restarts its countdown at one second of samples.
void SetSuspended(Memory& memory, bool suspended);
bool IsSuspended(const Memory& memory);
void DestroyMemory(Memory* memory, const AudioMixerConstant& constant, AudioKit::System* system);
void TransitionToSnapshot(Memory& memory, int snapshot, float duration);
// The parameters of the mixer's own "Duck Volume" unit (names, units, ranges, defaults) in parameter order.
const AudioEffectParameterDefinition* GetDuckVolumeParameters(int& count);
int FindSnapshotIndex(const AudioMixerConstant& constant, const char* name);
int FindExposedParameterIndex(const AudioMixerConstant& constant, const char* name);
void SetExposedValue(Memory& memory, int index, float value);
void ClearExposedValue(Memory& memory, int index);
void ClearExposedValues(Memory& memory);
int FindGroupIndexByGUID(const AudioMixerConstant& constant, const AudioMixerGUID& guid);
AudioKit::ChannelGroup* GetGroupChannelGroup(const AudioMixerConstant& constant, const Memory& memory,
                                             const AudioMixerGUID& guid);
void ConnectOutput(const AudioMixerConstant& constant, Memory& memory, AudioKit::ChannelGroup* target);
void SetGroupMuted(const AudioMixerConstant& constant, Memory& memory, int group, bool muted);
void ApplyBypass(const AudioMixerConstant& constant, Memory& memory);

}  // namespace AudioMixerRuntime
