/*
 * Builds a mixer's channel groups and effect units from its constant and moves their gains,
 * pitches and parameters each frame. CreateMemory checks the constant, wires the group tree below
 * a muted group, adds the units and runs a first Update; DestroyMemory releases it all. Update
 * blends the source values towards the target snapshot, lays the exposed overrides on top and
 * pushes the values that changed. The process callbacks run on the mixer thread and get gains and
 * levels from Update through relaxed atomics. Functions that take both a constant and a Memory
 * index one by the other, so they need the constant the memory was built from.
 */
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include "Runtime/Audio/AudioEffectPlugin.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Simd.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

using namespace AudioKit;

namespace AudioMixerRuntime {

namespace {

// Marks two things: an exposed parameter without an override and a value not applied yet. Setting
// an override to minus infinity therefore equals clearing it.
constexpr float kNoOverride = -std::numeric_limits<float>::infinity();

// Logs a failed kit call and goes on; callers that must react to a failure test the result
// themselves.
void MixerRuntimeReport(RESULT result, int line)
{
    if (result == AUDIOKIT_OK)
        return;
    char text[256];
    std::snprintf(text, sizeof text, "AudioKit error in %s line %d: code=%s (%d)\n",
                  "Runtime/Audio/mixer/audiomixerruntime", line, ErrorString(result), int(result));
    VEXIL_ERROR(text);
}
#define MIXER_KIT(call) MixerRuntimeReport((call), __LINE__)

// ---- the mixer's own units: effect definitions run by the effect adapter (mixer thread) ----

int32_t FaderProcess(AudioEffectState* state, float* in, float* out, uint32_t length, int32_t, int32_t channels)
{
    auto* fader = static_cast<FaderState*>(state->effectData);
    if (fader == nullptr)
        return 0;
    const float target = fader->targetGain.load(std::memory_order_relaxed);
    // Bit 0 of the flags switches the fader on. When it is off, or the target is within 0.001 of
    // unity, the samples pass unchanged, and an in-place block needs no copy.
    if ((fader->flags.load(std::memory_order_relaxed) & 1u) == 0 || std::fabs(target - 1.0f) < 0.001f) {
        if (out != in)
            std::memcpy(out, in, size_t(length) * size_t(channels) * sizeof(float));
        return 0;
    }
    float gain = fader->currentGain;
    // Ramps linearly over the block, so a volume change makes no step. From 1.0 to 0.5 over 1024
    // frames the gain falls by about 0.00049 a frame, and all channels of a frame share one gain.
    const float step = length > 0 ? (target - gain) / float(length) : 0.0f;
    for (unsigned i = 0; i < length; ++i) {
        for (int c = 0; c < channels; ++c)
            out[size_t(i) * size_t(channels) + size_t(c)] = in[size_t(i) * size_t(channels) + size_t(c)] * gain;
        gain += step;
    }
    // Set to the target itself, so the rounding of the added steps does not carry into the next
    // block.
    fader->currentGain = target;
    return 0;
}

// The level and countdown of a fader that watches for silence, over the block it has written.
void MeasureFaderLevel(FaderState& fader, const float* out, uint32_t length, int32_t channels)
{
    if ((fader.flags.load(std::memory_order_relaxed) & kFaderMonitorSuspend) == 0)
        return;
    float level = fader.level.load(std::memory_order_relaxed);
    for (uint32_t i = 0; i < length; ++i) {
        float peak = 0.0f;
        for (int32_t c = 0; c < channels; ++c)
            peak = std::max(peak, std::fabs(out[size_t(i) * size_t(channels) + size_t(c)]));
        // A one-pole follower of the squared peak, so the level is a power and compares with the
        // suspend threshold directly. The tiny constant keeps a decaying level out of the denormal
        // range.
        level += (peak * peak - level) * fader.levelCoefficient + 1e-16f;
    }
    fader.level.store(level, std::memory_order_relaxed);
    const int32_t countdown = fader.countdown.load(std::memory_order_relaxed);
    if (countdown > 0)
        fader.countdown.store(std::max<int32_t>(countdown - int32_t(length), 0), std::memory_order_relaxed);
}

int32_t FaderUnitProcess(AudioEffectState* state, float* in, float* out, uint32_t length, int32_t inChannels,
                         int32_t channels)
{
    // The level is taken after the gain, so a signal turned down to nothing measures as silence.
    const int32_t result = FaderProcess(state, in, out, length, inChannels, channels);
    if (auto* fader = static_cast<FaderState*>(state->effectData))
        MeasureFaderLevel(*fader, out, length, channels);
    return result;
}

// 1 - 0.01^(1 / (0.3 x rate)) in the fast approximations: 99% of the way in 0.3 s.
float FaderLevelCoefficient(int sampleRate)
{
    const float samples = 0.3f * float(sampleRate);
    if (!(samples > 0.0f))
        return 1.0f;
    // Splits 0.01 into 1.28 x 2^-7 through its float bits, then approximates log2 with a cubic in
    // 0.28: about -6.643. At 48000 Hz this is spread over 14400 samples and gives a coefficient of
    // about 0.0003.
    const uint32_t bits = std::bit_cast<uint32_t>(0.01f);
    const float e = float(int32_t((bits >> 23) & 0xFFu) - 127);
    const float m = float(bits & 0x7FFFFFu) / float(1u << 23);
    const float log2 = e + m * 1.4379071f + m * m * (m * 0.19438113f - 0.6322882f);
    return 1.0f - FastExp2(std::max(log2 / samples, -127.0f));
}

int32_t DuckProcess(AudioEffectState* state, float* in, float* out, uint32_t length, int32_t channels, int32_t)
{
    auto* effect = static_cast<EffectRuntime*>(state->effectData);
    if (effect == nullptr || state->sideChainBuffer == nullptr)
        return 0;
    DuckState& duck = effect->duck;
    const float* p = duck.parameters;
    const float threshold = p[0], ratio = std::max(p[1], 0.2f), attack = p[2], release = p[3], makeUp = p[4],
                knee = p[5], sideChainMix = p[6];
    // The kit's output rate as the build read it (the audio clock's rate once the audio manager runs).
    const float rate = float(effect->sampleRate);
    // The envelope moves once per interleaved sample, so a second holds channels x rate steps. The
    // result covers 99% of a jump in `time` seconds; a time of 0 follows the input at once.
    auto coefficient = [&](float time) {
        const float product = float(channels) * time * rate;
        return product <= 0.0f ? 1.0f : 1.0f - std::pow(0.00999999f, 1.0f / product);
    };
    const float a = coefficient(attack), r = coefficient(release);
    const float M = std::pow(10.0f, makeUp * 0.05f);
    // T turns an envelope power into a ratio to the threshold, and K is the lower edge of the knee
    // as such a ratio. With a knee of 10 dB, K is 0.1 and the knee spans 10 dB either side of the
    // threshold.
    const float T = std::pow(10.0f, threshold * -0.1f);
    const float K = std::pow(10.0f, knee * -0.1f);
    // Halved because L is a power and g an amplitude. Ratio 2 gives E = -0.25: at 10 dB over the
    // threshold, L is 10 and g is 10^-0.25 = 0.56, which is 5 dB down.
    const float E = (1.0f / ratio - 1.0f) * 0.5f;
    // Scales the knee's parabola to meet both neighbours. At L = K, w is 0 and g is M; at the
    // upper edge with ratio 2 and knee 10, w is 20 and w x Q x w is -0.25, the same exponent as
    // the power law. A knee of 0 makes K = 1, so the middle branch is never reached.
    const float Q = E * 0.025f / (knee > 0.0f ? knee : 1.0f);
    const float* sideChain = state->sideChainBuffer;
    const size_t n = size_t(length) * size_t(channels);
    for (size_t i = 0; i < n; ++i) {
        const float x = in[i];
        // A mix of 1 listens to the side chain alone, 0 to the unit's own input.
        float u = x + (sideChain[i] - x) * sideChainMix;
        u = u * u + 1e-11f;
        duck.envelope += (u - duck.envelope) * (u > duck.envelope ? a : r) + 1e-16f;
        const float L = T * duck.envelope;
        float g = M;
        if (L >= 1.0f / K) {
            g = M * std::pow(L, E);
        } else if (L >= K) {
            const float w = 10.0f * std::log10(L) + knee;
            g = M * std::pow(10.0f, w * Q * w);
        }
        duck.gain = g;
        out[i] = x * g;
    }
    return 0;
}

// An index outside the seven parameters is ignored, and the result is still 0.
int32_t DuckSetFloat(AudioEffectState* state, int32_t index, float value)
{
    auto* effect = static_cast<EffectRuntime*>(state->effectData);
    if (effect != nullptr && index >= 0 && index < 7)
        effect->duck.parameters[index] = value;
    return 0;
}

int32_t DuckGetFloat(AudioEffectState* state, int32_t index, float* value, char*)
{
    auto* effect = static_cast<EffectRuntime*>(state->effectData);
    if (effect != nullptr && index >= 0 && index < 7 && value != nullptr)
        *value = effect->duck.parameters[index];
    return 0;
}

// Adds what the sends have gathered in its buffer to its own input.
int32_t ReceiveProcess(AudioEffectState* state, float* in, float* out, uint32_t length, int32_t channels, int32_t)
{
    if (state->sideChainBuffer == nullptr)
        return 0;
    const size_t n = size_t(length) * size_t(channels);
    for (size_t i = 0; i < n; ++i)
        out[i] = in[i] + state->sideChainBuffer[i];
    return 0;
}

// Passes its input through and adds a scaled copy to the target's buffer. Adding rather than
// storing lets several sends feed one target; the level is the wet level that Update stores.
int32_t SendProcess(AudioEffectState* state, float* in, float* out, uint32_t length, int32_t channels, int32_t)
{
    auto* effect = static_cast<EffectRuntime*>(state->effectData);
    const size_t n = size_t(length) * size_t(channels);
    if (out != in)
        std::memcpy(out, in, n * sizeof(float));
    if (effect == nullptr || state->sideChainBuffer == nullptr)
        return 0;
    const float level = effect->wetLevel.load(std::memory_order_relaxed);
    for (size_t i = 0; i < n; ++i)
        state->sideChainBuffer[i] += level * in[i];
    return 0;
}

// The order is the parameter index DuckProcess reads, and the numbers of each entry are minimum,
// maximum and default. kDuckDefaults repeats the default column and has to change with it.
AudioEffectParameterDefinition s_DuckParameters[7] = {
    {"Threshold", "dB", "Sidechain threshold above which ducking is applied", -80.0f, 0.0f, -10.0f, {}},
    {"Ratio", "%", "Ducking ratio", 0.2f, 10.0f, 2.0f, {}},
    {"Attack Time", "s", "Attack time for sidechain level detector", 0.0f, 10.0f, 0.1f, {}},
    {"Release Time", "s", "Release time for sidechain level detector", 0.0f, 10.0f, 0.3f, {}},
    {"Make-up Gain", "dB", "Make-up gain", -80.0f, 40.0f, 0.0f, {}},
    {"Knee", "dB", "Sharpness of compression curve knee", 0.0f, 50.0f, 10.0f, {}},
    {"Sidechain Mix",
     "%",
     "Sidechain/source mix. If set to 100% the compressor detects level entirely from sidechain signal.",
     0.0f,
     1.0f,
     1.0f,
     {}},
};

// One unit of a definition filled here: a temporary plug-in, one instance, the plug-in dropped again (the
// instance keeps the description).
DSP* CreateOwnUnit(System* system, const char* name, AudioEffectProcessCallback process, void* data,
                   float* sideChain = nullptr, bool sideChainTarget = false, bool duck = false)
{
    // `data` reaches the process callback as effectData, so it must have the type that callback
    // casts to and must outlive the unit.
    AudioEffectDefinition definition{};
    definition.structSize = sizeof definition;
    definition.parameterSize = sizeof(AudioEffectParameterDefinition);
    std::snprintf(definition.name, sizeof definition.name, "%s", name);
    definition.process = process;
    definition.flags = sideChainTarget ? kAudioEffectSideChainTarget : 0;
    if (duck) {
        definition.parameterCount = 7;
        definition.parameters = s_DuckParameters;
        definition.setFloatParameter = DuckSetFloat;
        definition.getFloatParameter = DuckGetFloat;
    }
    AudioEffectPlugin* plugin = CreateAudioEffectPlugin(definition, false);
    if (plugin == nullptr)
        return nullptr;
    DSP* unit = CreateAudioEffectInstance(*plugin, *system, data, sideChain);
    DestroyAudioEffectPlugin(plugin);
    return unit;
}

// The duck's parameters: threshold, ratio, attack, release, make-up gain, knee, side-chain mix.
constexpr float kDuckDefaults[7] = {-10.0f, 2.0f, 0.1f, 0.3f, 0.0f, 10.0f, 1.0f};

// Bypasses kit and plug-in effects when their wet level is 0, their group bypasses effects or they
// are bypassed themselves. A send is bypassed at level 0 alone, whatever the flags. The other own
// units are left running, among them the fader that carries a group's volume.
bool WantsBypass(const AudioMixerConstant& constant, const AudioMixerEffectConstant& effect, float wet)
{
    return (effect.type >= 0 || (wet == 0.0f && effect.type == kMixerEffectSend)) &&
           (wet == 0.0f || constant.groups[effect.groupConstantIndex].bypassEffects || effect.bypass);
}

void ApplyEffectBypass(const AudioMixerConstant& constant, EffectRuntime& runtime,
                       const AudioMixerEffectConstant& effect, float wet)
{
    const bool wanted = WantsBypass(constant, effect, wet);
    bool current = false;
    MIXER_KIT(runtime.unit->getBypass(&current));
    if (current != wanted)
        MIXER_KIT(runtime.unit->setBypass(wanted));
}

}  // namespace

float FastExp2(float x)
{
    // Stored or scripted values can be anything: NaN reads as the smallest power, and the exponent stays in the
    // float's range (the conversion to int below is undefined past it).
    if (!(x >= -127.0f))
        x = -127.0f;
    x = std::min(x, 127.0f);
    // Truncation goes towards zero, so a negative fraction needs one step down to reach the floor:
    // -0.5 gives i = -1 and f = 0.5, then 1.42 x 0.5 = 0.71.
    int i = int(x);
    if (float(i) > x)
        --i;
    const float f = x - float(i);
    const float scale = std::bit_cast<float>(uint32_t(std::clamp(i + 127, 0, 255)) << 23);
    // The quadratic is 1 at f = 0 and 2 at f = 1, so neighbouring powers join without a step. At i
    // = -127 the exponent bits are 0 and the result is 0.
    return (f * f * 0.31772992f + f * 0.6822701f + 1.0f) * scale;
}

float DecibelToGain(float dB)
{
    if (!(dB > -80.0f))  // NaN too
        return 0.0f;
    // dB / 20 x log2(10) turns decibels into a power of two. 0 dB gives 1 and -20 dB about 0.1005.
    return FastExp2(std::max(dB * 0.05f * 3.3229959f, -127.0f));
}

float TransitionShare(uint32_t type, float p)
{
    // Keeps a negative progress out of the square root, whose NaN would read as an unknown curve.
    const float q = std::max(p, 0.0f);
    // At p = 0.5 the curves give 0.5, 0.5, 0.25, 0.71, 1 and 0: the last two switch at the start
    // and at the end of the transition. Other types give NaN, which the callers turn into the
    // value 0 unless source and target agree.
    switch (type) {
    case 0:
        return p;
    case 1:
        return 3.0f * q * q - 2.0f * q * q * q;
    case 2:
        return p * p;
    case 3:
        return std::sqrt(q);
    case 4:
        return p > 1e-9f ? 1.0f : 0.0f;
    case 5:
        return p < 1.0f ? 0.0f : 1.0f;
    default:
        return std::numeric_limits<float>::quiet_NaN();
    }
}

float TransitionValue(uint32_t type, float source, float target, float p)
{
    if (source == target)
        return target;
    const float share = TransitionShare(type, p);
    if (std::isnan(share))
        return 0.0f;
    // The ends return the stored values themselves, so a finished transition has no rounding error
    // and an infinite value does not turn into NaN there.
    if (share == 0.0f)
        return source;
    if (share == 1.0f)
        return target;
    return source + share * (target - source);
}

namespace {

// TransitionValue over whole arrays with one curve, and whether each value differs from the one last applied: the
// curve is chosen once and each value is moved and compared in one plain pass. Kept out of line: inlined into
// Update, its pointers are reloaded from the stack every value; apart, BM_SnapshotUpdate/256 runs 15% fewer
// instructions (9150 to 7750 per update, counted by callgrind at -O1).
[[gnu::noinline]] void TransitionValues(uint32_t type, const float* __restrict source, const float* __restrict target,
                                        float* __restrict out, const float* __restrict applied,
                                        uint8_t* __restrict changed, size_t count, float p)
{
    const float share = TransitionShare(type, p);
    if (std::isnan(share)) {
        for (size_t i = 0; i < count; ++i) {
            const float value = source[i] == target[i] ? target[i] : 0.0f;
            out[i] = value;
            changed[i] = value != applied[i] ? 1 : 0;
        }
    } else if (share == 0.0f || share == 1.0f) {
        // An end of the curve: every value is its source's or its target's (which are equal where they agree).
        const float* __restrict from = share == 0.0f ? source : target;
        for (size_t i = 0; i < count; ++i) {
            const float value = source[i] == target[i] ? target[i] : from[i];
            out[i] = value;
            changed[i] = value != applied[i] ? 1 : 0;
        }
    } else {
        size_t i = 0;
#if VEXIL_SIMD_SSE2
        // Four values a step, each lane as the loop below (its scalar twin, and the tail) computes it: == is false
        // and != true for NaN, as the ordered equal and unordered not-equal compares give. At -O1 the loop below
        // stays one value a step; packed, BM_SnapshotUpdate/256 ran 4.06x BM_LerpValues/256 before and 2.53x
        // after (medians of 7 alternated runs).
        const __m128 share4 = _mm_set1_ps(share);
        for (; i + 4 <= count; i += 4) {
            const __m128 from = _mm_loadu_ps(source + i), to = _mm_loadu_ps(target + i);
            const __m128 moved = _mm_add_ps(from, _mm_mul_ps(share4, _mm_sub_ps(to, from)));
            const __m128 same = _mm_cmpeq_ps(from, to);
            const __m128 value = _mm_or_ps(_mm_and_ps(same, to), _mm_andnot_ps(same, moved));
            _mm_storeu_ps(out + i, value);
            const int differs = _mm_movemask_ps(_mm_cmpneq_ps(value, _mm_loadu_ps(applied + i)));
            for (int lane = 0; lane < 4; ++lane)
                changed[i + size_t(lane)] = uint8_t((differs >> lane) & 1);
        }
#endif
        // Takes the remainder, or everything without SSE2: of 10 values, 8 go in packed steps and
        // 2 here.
        for (; i < count; ++i) {
            const float from = source[i], to = target[i];
            const float moved = from + share * (to - from);
            const float value = from == to ? to : moved;
            out[i] = value;
            changed[i] = value != applied[i] ? 1 : 0;
        }
    }
}

}  // namespace

// Returns null on a missing system (without a message), a damaged constant or a channel group that
// could not be made. The caller owns the result and gives it back through DestroyMemory. Effects
// whose unit cannot be made stay null, and the mixer runs without them.
Memory* CreateMemory(const AudioMixerConstant& c, System* system, int startSnapshot, bool suspendEnabled)
{
    std::string why;
    if (system == nullptr || !ValidateAudioMixerConstant(c, &why)) {
        if (system != nullptr)
            VEXIL_ERROR((std::string("Mixer constant data is damaged: ") + why).c_str());
        return nullptr;
    }
    const size_t groupCount = c.groups.size(), effectCount = c.effects.size();
    // Brings an index such as -1, for a snapshot not found, back to 0.
    const int start = std::clamp(startSnapshot, 0, int(c.snapshots.size()) - 1);
    auto memory = std::make_unique<Memory>();
    memory->groups.assign(groupCount, nullptr);
    memory->vuFaderUnits.assign(groupCount, nullptr);
    // The units get the addresses of elements in these arrays, so the arrays must not be
    // reallocated while the units live.
    memory->embeddedFaders = std::make_unique<FaderState[]>(groupCount);
    memory->vuFaders = std::make_unique<FaderState[]>(groupCount);
    memory->effects = std::make_unique<EffectRuntime[]>(effectCount);
    memory->groupMuted.assign(groupCount, 0);

    VEXIL_FAIL_IF_V(system->createChannelGroup("MuteGroup", &memory->muteGroup) != AUDIOKIT_OK, nullptr,
                    "Mixer could not create its channel groups");
    MIXER_KIT(memory->muteGroup->setMute(true));
    int rate = 48000, channels = 8;
    MIXER_KIT(system->getSoftwareFormat(&rate, nullptr, &channels, nullptr, nullptr, nullptr));
    channels = std::max(channels, 1);
    unsigned blockLength = 1024;
    int buffers = 0;
    MIXER_KIT(system->getDSPBufferSize(&blockLength, &buffers));

    for (size_t g = 0; g < groupCount; ++g) {
        // Each group's volume starts on its VU fader; an embedded fader effect takes it over
        // below, so the gain is not applied twice.
        memory->vuFaders[g].flags.store(1u, std::memory_order_relaxed);
        const std::string name = AudioMixerNameAt(c.groupNameBuffer, g);
        if (system->createChannelGroup(name.c_str(), &memory->groups[g]) != AUDIOKIT_OK) {
            memory->groups[g] = nullptr;
            VEXIL_ERROR("Mixer could not create its channel groups");
            DestroyMemory(memory.release(), c, system);
            return nullptr;
        }
    }
    // The master starts below the muted group, so the mixer is silent until ConnectOutput moves
    // it. The tree is wired in a pass of its own because a parent may come after its child in the
    // constant.
    MIXER_KIT(memory->muteGroup->addGroup(memory->groups[0]));
    for (size_t g = 1; g < groupCount; ++g)
        MIXER_KIT(memory->groups[size_t(c.groups[g].parentConstantIndex)]->addGroup(memory->groups[g]));

    // Side-chain buffers: exactly numSideChainBuffers of them; targets past the last get none.
    const size_t bufferLength = size_t(blockLength) * size_t(channels);
    // Sized once for all, since effects and units keep pointers into it. Two buffers of 1024
    // frames by 2 channels make 4096 floats.
    memory->sideChainMemory.assign(bufferLength * c.numSideChainBuffers, 0.0f);
    // The buffers are handed out before any unit is made, since a send may precede its target in
    // the effect list.
    size_t nextBuffer = 0;
    for (size_t e = 0; e < effectCount; ++e) {
        const int type = c.effects[e].type;
        if (type != kMixerEffectDuckVolume && type != kMixerEffectReceive)
            continue;
        if (nextBuffer >= c.numSideChainBuffers) {
            VEXIL_ERROR("AudioMixer: more side-chain targets than side-chain buffers; the rest get none");
            break;
        }
        memory->effects[e].sideChain = memory->sideChainMemory.data() + nextBuffer * bufferLength;
        ++nextBuffer;
    }

    int outputRate = 0;
    MIXER_KIT(system->getSoftwareFormat(&outputRate, nullptr, nullptr, nullptr, nullptr, nullptr));
    for (size_t e = 0; e < effectCount; ++e) {
        const AudioMixerEffectConstant& effect = c.effects[e];
        EffectRuntime& runtime = memory->effects[e];
        runtime.channels = channels;
        if (outputRate > 0)
            runtime.sampleRate = outputRate;
        const size_t g = effect.groupConstantIndex;
        int kitType = 1;
        // Set where the lack of a unit is expected or already reported, so the general message
        // below is not added.
        bool skipped = false;
        DSP* unit = nullptr;
        switch (effect.type) {
        case kMixerEffectDuckVolume:
            if (runtime.sideChain != nullptr &&
                (unit = CreateOwnUnit(system, "Duck Volume", DuckProcess, &runtime, runtime.sideChain, true, true)))
                for (int j = 0; j < 7; ++j)
                    MIXER_KIT(unit->setParameter(j, kDuckDefaults[j]));
            skipped = runtime.sideChain == nullptr;
            break;
        case kMixerEffectReceive:
            if (runtime.sideChain != nullptr)
                unit = CreateOwnUnit(system, "Receive", ReceiveProcess, &runtime, runtime.sideChain, true);
            skipped = runtime.sideChain == nullptr;
            break;
        case kMixerEffectSend:
            if (effect.sendTargetEffectIndex != kAudioMixerNoIndex &&
                memory->effects[effect.sendTargetEffectIndex].sideChain != nullptr) {
                runtime.sideChain = memory->effects[effect.sendTargetEffectIndex].sideChain;
                unit = CreateOwnUnit(system, "Send", SendProcess, &runtime, runtime.sideChain);
            } else {
                skipped = true;  // no target: no unit, no message
            }
            break;
        case kMixerEffectEmbeddedFader:
            // The unit's data is the group's FaderState, as FaderProcess expects, not the
            // EffectRuntime the other own units get.
            unit = CreateOwnUnit(system, "EmbeddedFader", FaderUnitProcess, &memory->embeddedFaders[g]);
            memory->embeddedFaders[g].flags.store(1u, std::memory_order_relaxed);
            memory->embeddedFaders[g].levelCoefficient = FaderLevelCoefficient(rate);
            memory->vuFaders[g].flags.store(0u, std::memory_order_relaxed);
            break;
        default:
            if (effect.type >= kMixerEffectPluginBase) {
                // A plug-in effect of the registry, by name (the registry of this platform holds none).
                const std::string name = AudioMixerNameAt(c.pluginEffectNameBuffer, size_t(effect.type - 1000));
                int count = 0;
                AudioEffectPlugin** plugins = GetAudioEffectPlugins(&count);
                for (int p = 0; p < count && unit == nullptr; ++p)
                    if (name == GetAudioEffectPluginDefinition(*plugins[p]).name)
                        unit = CreateAudioEffectInstance(*plugins[p], *system, &runtime, runtime.sideChain);
                if (unit != nullptr)
                    break;
                char text[512];
                std::snprintf(text, sizeof text,
                              "Audio effect %s could not be found. Check that the project contains the correct native "
                              "audio plugin libraries and that the importer settings are set up correctly.",
                              name.c_str());
                VEXIL_ERROR(text);
                skipped = true;
            } else {
                kitType = effect.type > 0 ? effect.type : 1;
                if (system->createDSPByType(kitType, &unit) != AUDIOKIT_OK) {
                    unit = nullptr;
                    VEXIL_ERROR("Could not initialise internal audio effect");
                }
            }
            break;
        }
        // The mixer's own units stay bypassed until the whole chain is wired.
        if (unit != nullptr && effect.type < 0)
            MIXER_KIT(unit->setBypass(true));
        if (unit != nullptr) {
            MIXER_KIT(memory->groups[g]->addDSP(unit, nullptr));
        } else if (!skipped) {
            char text[200];
            std::snprintf(text, sizeof text,
                          "AudioMixer: Instantiation of DSP effect of type %d failed. The target platform does not "
                          "seem to support it.\n",
                          kitType);
            VEXIL_ERROR(text);
        }
        runtime.unit = unit;
    }
    // Runs after the effects, when it is settled which groups still need a VU fader.
    for (size_t g = 0; g < groupCount; ++g) {
        if ((memory->vuFaders[g].flags.load(std::memory_order_relaxed) & 1u) == 0)
            continue;
        DSP* unit = CreateOwnUnit(system, "VUFader", FaderUnitProcess, &memory->vuFaders[g]);
        if (unit != nullptr) {
            MIXER_KIT(unit->setBypass(true));
            MIXER_KIT(memory->groups[g]->addDSP(unit, nullptr));
        }
        memory->vuFaderUnits[g] = unit;
    }
    for (size_t e = 0; e < effectCount; ++e) {
        EffectRuntime& runtime = memory->effects[e];
        runtime.wetLevel.store(runtime.unit != nullptr ? 1.0f : 0.0f, std::memory_order_relaxed);
        const int type = c.effects[e].type;
        // The dry path is the kit's wet/dry mix. Duck and receive are left out of it, and a send
        // uses its wet level as the amount it sends.
        runtime.dryPath = runtime.unit != nullptr && c.effects[e].wetMixLevelIndex != kAudioMixerNoIndex &&
                          type != kMixerEffectDuckVolume && type != kMixerEffectReceive && type != kMixerEffectSend;
    }
    // Starts as a finished transition: with progress 1 and duration 0 the first Update lands on
    // the start snapshot. Applied values of minus infinity make each finite value count as
    // changed, so that Update pushes them all.
    const size_t valueCount = c.snapshots[0].values.size();
    memory->sourceValues = c.snapshots[0].values;
    memory->currentValues.assign(valueCount, 0.0f);
    memory->appliedValues.assign(valueCount, kNoOverride);
    memory->changed.assign(valueCount, 0);
    memory->exposedOverrides.assign(c.exposedParameterIndices.size(), kNoOverride);
    memory->progress = 1.0f;
    memory->duration = 0.0f;
    memory->targetSnapshot = start;
    for (size_t e = 0; e < effectCount; ++e)
        if (memory->effects[e].unit != nullptr)
            MIXER_KIT(memory->effects[e].unit->setBypass(false));
    for (DSP* unit : memory->vuFaderUnits)
        if (unit != nullptr)
            MIXER_KIT(unit->setBypass(false));
    if (suspendEnabled && groupCount > 0)
        memory->vuFaders[0].flags.fetch_or(kFaderMonitorSuspend, std::memory_order_relaxed);
    // So high a threshold passes nearly any level as silent: a watched mixer with nothing playing
    // and its countdown at 0 starts suspended.
    Update(c, *memory, 0.0f, 10000.0f);
    return memory.release();
}

namespace {

// Searches the group's own channels first, then its subgroups, which include the masters of other
// mixers routed into them. The depth limit bounds the recursion; groups more than 64 levels down
// count as silent.
bool AnyVoicePlaying(ChannelGroup* group, int depth)
{
    if (group == nullptr || depth > 64)
        return false;
    int channels = 0;
    MIXER_KIT(group->getNumChannels(&channels));
    for (int i = 0; i < channels; ++i) {
        Channel* channel = nullptr;
        bool playing = false;
        if (group->getChannel(i, &channel) == AUDIOKIT_OK && channel != nullptr &&
            channel->isPlaying(&playing) == AUDIOKIT_OK && playing)
            return true;
    }
    int groups = 0;
    MIXER_KIT(group->getNumGroups(&groups));
    for (int i = 0; i < groups; ++i) {
        ChannelGroup* sub = nullptr;
        if (group->getGroup(i, &sub) == AUDIOKIT_OK && AnyVoicePlaying(sub, depth + 1))
            return true;
    }
    return false;
}

}  // namespace

// Suspends by switching off the head unit of the master group. Asked to wake a head that is
// already active, it restarts the countdown at one second of frames. Update does so each frame
// while a voice plays, so silence is judged from a second after the last one. At 48000 Hz and 1024
// frames a block, that takes 47 blocks.
void SetSuspended(Memory& memory, bool suspended)
{
    if (memory.groups.empty() || memory.groups[0] == nullptr)
        return;
    DSP* head = nullptr;
    if (memory.groups[0]->getDSPHead(&head) != AUDIOKIT_OK || head == nullptr)
        return;
    bool active = false;
    MIXER_KIT(head->getActive(&active));
    if (!suspended && active) {
        System* system = nullptr;
        int rate = 48000;
        if (head->getSystemObject(&system) == AUDIOKIT_OK && system != nullptr)
            MIXER_KIT(system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr));
        memory.vuFaders[0].countdown.store(rate, std::memory_order_relaxed);
    }
    MIXER_KIT(head->setActive(!suspended));
}

// Without groups or a head unit the mixer counts as running.
bool IsSuspended(const Memory& memory)
{
    DSP* head = nullptr;
    bool active = true;
    if (!memory.groups.empty() && memory.groups[0] != nullptr && memory.groups[0]->getDSPHead(&head) == AUDIOKIT_OK &&
        head != nullptr)
        head->getActive(&active);
    return !active;
}

// The steps that compute values overwrite one another in order: default curve, curves of their
// own, overrides, so an override wins over the snapshot. A value goes out when it differs from the
// last applied one, which spares kit calls on a mixer at rest.
void Update(const AudioMixerConstant& c, Memory& m, float deltaTime, float thresholdPower)
{
    // A duration of 0 or less ends the transition at once. With 2 seconds and a frame of 0.5,
    // progress grows by 0.25.
    if (m.duration > 0.0f)
        m.progress += deltaTime / m.duration;
    else
        m.progress = 1.0f;
    m.progress = std::min(m.progress, 1.0f);
    const AudioMixerSnapshotConstant& target = c.snapshots[size_t(m.targetSnapshot)];
    const size_t count = m.currentValues.size();
    float* current = m.currentValues.data();
    const float* applied = m.appliedValues.data();
    TransitionValues(target.defaultTransitionType, m.sourceValues.data(), target.values.data(), current, applied,
                     m.changed.data(), count, m.progress);
    // The values a curve of their own or an override drives, compared again once they have their value.
    for (size_t k = 0; k < target.transitionIndices.size(); ++k) {
        const uint32_t i = target.transitionIndices[k];
        current[i] = TransitionValue(target.transitionTypes[k], m.sourceValues[i], target.values[i], m.progress);
        m.changed[i] = current[i] != applied[i] ? 1 : 0;
    }
    for (size_t x = 0; x < m.exposedOverrides.size(); ++x) {
        if (m.exposedOverrides[x] == kNoOverride)
            continue;
        // The override also lands in the current values, so the next transition starts from it
        // rather than from the snapshot's value.
        const uint32_t i = c.exposedParameterIndices[x];
        current[i] = m.exposedOverrides[x];
        m.changed[i] = current[i] != applied[i] ? 1 : 0;
    }
    // Only `changed` is read below: the applied values become the current ones at once.
    std::copy(current, current + count, m.appliedValues.data());

    for (size_t g = 0; g < c.groups.size(); ++g) {
        const uint32_t volume = c.groups[g].volumeIndex;
        if (m.changed[volume]) {
            const float gain = DecibelToGain(m.currentValues[volume]);
            // Bit 0 tells which of the two faders carries the group's volume; the other keeps its
            // old target.
            for (FaderState* fader : {&m.vuFaders[g], &m.embeddedFaders[g]})
                if (fader->flags.load(std::memory_order_relaxed) & 1u)
                    fader->targetGain.store(gain, std::memory_order_relaxed);
        }
        const uint32_t pitch = c.groups[g].pitchIndex;
        if (m.changed[pitch] && g < m.groups.size() && m.groups[g] != nullptr)
            MIXER_KIT(m.groups[g]->setPitch(m.currentValues[pitch]));
    }
    for (size_t e = 0; e < c.effects.size(); ++e) {
        const AudioMixerEffectConstant& effect = c.effects[e];
        EffectRuntime& runtime = m.effects[e];
        if (runtime.unit == nullptr || effect.wetMixLevelIndex == kAudioMixerNoIndex ||
            !m.changed[effect.wetMixLevelIndex])
            continue;
        const float wet = DecibelToGain(m.currentValues[effect.wetMixLevelIndex]);
        runtime.wetLevel.store(wet, std::memory_order_relaxed);
        if (runtime.dryPath) {
            // The previous unit's stored wet level is already linear and goes through the dB conversion again.
            float factor = 1.0f;
            if (effect.prevEffectIndex != kAudioMixerNoIndex && m.effects[effect.prevEffectIndex].dryPath)
                factor = DecibelToGain(m.effects[effect.prevEffectIndex].wetLevel.load(std::memory_order_relaxed));
            MIXER_KIT(runtime.unit->setWetDryMix(wet, (1.0f - wet) * factor));
        }
        ApplyEffectBypass(c, runtime, effect, wet);
    }
    for (size_t e = 0; e < c.effects.size(); ++e) {
        DSP* unit = m.effects[e].unit;
        if (unit == nullptr)
            continue;
        const std::vector<uint32_t>& parameters = c.effects[e].parameterIndices;
        // The position in the list is the unit's parameter number.
        for (size_t j = 0; j < parameters.size(); ++j)
            if (m.changed[parameters[j]])
                MIXER_KIT(unit->setParameter(int(j), m.currentValues[parameters[j]]));
    }
    if (m.groups.empty() || m.groups[0] == nullptr)
        return;
    FaderState& watch = m.vuFaders[0];
    // Unwatched and running, the walk could change nothing.
    const bool watched = (watch.flags.load(std::memory_order_relaxed) & kFaderMonitorSuspend) != 0;
    if (!watched && !IsSuspended(m))
        return;
    // A playing voice wakes the mixer at once. Suspending needs no voice, a level below the
    // threshold and a countdown that has run out, so an effect's tail can ring out after its voice
    // has ended.
    if (AnyVoicePlaying(m.groups[0], 0)) {
        SetSuspended(m, false);
    } else if (watched && watch.level.load(std::memory_order_relaxed) < thresholdPower &&
               watch.countdown.load(std::memory_order_relaxed) == 0) {
        // Minus one is neither 0 nor counted down, so the suspend is not repeated each frame; the
        // next restart of the countdown arms it again.
        watch.countdown.store(-1, std::memory_order_relaxed);
        SetSuspended(m, true);
    }
}

// The units read state inside this memory, so it is freed last, after their release and an update
// of the system. `c` must be the constant of the build, as its effect count bounds the first loop.
void DestroyMemory(Memory* memory, const AudioMixerConstant& c, System* system)
{
    if (memory == nullptr)
        return;
    if (memory->effects != nullptr)
        for (size_t e = 0; e < c.effects.size(); ++e)
            if (memory->effects[e].unit != nullptr)
                MIXER_KIT(memory->effects[e].unit->release());
    for (size_t g = 0; g < memory->groups.size(); ++g) {
        if (memory->vuFaderUnits[g] != nullptr)
            MIXER_KIT(memory->vuFaderUnits[g]->release());
        if (memory->groups[g] != nullptr)
            MIXER_KIT(memory->groups[g]->release());
    }
    if (memory->muteGroup != nullptr)
        MIXER_KIT(memory->muteGroup->release());
    if (system != nullptr)
        MIXER_KIT(system->update());
    delete memory;
}

// Starts from the current values, so a change of target halfway makes no jump. For the snapshot
// already targeted, progress is kept and the pace alone changes: at progress 0.5, a new duration
// of 4 leaves 2 seconds. `snapshot` must be a valid index, and the values move at the next Update.
void TransitionToSnapshot(Memory& memory, int snapshot, float duration)
{
    if (snapshot != memory.targetSnapshot) {
        memory.sourceValues = memory.currentValues;
        memory.progress = 0.0f;
        memory.targetSnapshot = snapshot;
    }
    memory.duration = duration;
}

const AudioEffectParameterDefinition* GetDuckVolumeParameters(int& count)
{
    count = 7;
    return s_DuckParameters;
}

// Compares hashes, so the first of two snapshots with equal hashes wins; -1 when none matches.
int FindSnapshotIndex(const AudioMixerConstant& c, const char* name)
{
    const uint32_t hash = AudioMixerNameHash(name);
    for (size_t i = 0; i < c.snapshots.size(); ++i)
        if (c.snapshots[i].nameHash == hash)
            return int(i);
    return -1;
}

// Returns the position in the exposed arrays, which is also the override's position, not the value
// index it maps to.
int FindExposedParameterIndex(const AudioMixerConstant& c, const char* name)
{
    const uint32_t hash = AudioMixerNameHash(name);
    for (size_t i = 0; i < c.exposedParameterNames.size(); ++i)
        if (c.exposedParameterNames[i] == hash)
            return int(i);
    return -1;
}

// `index` must come from a successful FindExposedParameterIndex. The change takes effect at the
// next Update.
void SetExposedValue(Memory& memory, int index, float value) { memory.exposedOverrides[size_t(index)] = value; }
// Update blends the values anew each time, so the snapshot's value returns by itself.
void ClearExposedValue(Memory& memory, int index) { memory.exposedOverrides[size_t(index)] = kNoOverride; }
void ClearExposedValues(Memory& memory)
{
    std::fill(memory.exposedOverrides.begin(), memory.exposedOverrides.end(), kNoOverride);
}

// A GUID's position is its group's index, since validation made both arrays equally long.
int FindGroupIndexByGUID(const AudioMixerConstant& c, const AudioMixerGUID& guid)
{
    for (size_t i = 0; i < c.groupGUIDs.size(); ++i)
        if (c.groupGUIDs[i] == guid)
            return int(i);
    return -1;
}

// Sources sent to a muted group land in the mute group. The answer reflects the flag at the time
// of the call, so it has to be asked for again after SetGroupMuted.
ChannelGroup* GetGroupChannelGroup(const AudioMixerConstant& c, const Memory& memory, const AudioMixerGUID& guid)
{
    const int index = FindGroupIndexByGUID(c, guid);
    if (index < 0)
        return nullptr;
    return memory.groupMuted[size_t(index)] ? memory.muteGroup : memory.groups[size_t(index)];
}

// Moves the master out of the mute group or its former output; a null target leaves it where it
// is.
void ConnectOutput(const AudioMixerConstant&, Memory& memory, ChannelGroup* target)
{
    if (target != nullptr && !memory.groups.empty())
        MIXER_KIT(target->addGroup(memory.groups[0]));
}

// Changes the flag GetGroupChannelGroup reads; it neither mutes the group in the kit nor touches
// its subgroups. An index out of range is ignored.
void SetGroupMuted(const AudioMixerConstant& c, Memory& memory, int group, bool muted)
{
    if (group < 0 || size_t(group) >= memory.groupMuted.size())
        return;
    memory.groupMuted[size_t(group)] = muted ? 1 : 0;
    // The group's plug-in effects see the muted flag in their state.
    for (size_t e = 0; e < c.effects.size(); ++e)
        if (c.effects[e].groupConstantIndex == uint32_t(group) && c.effects[e].type >= 0)
            if (AudioEffectState* state = GetAudioEffectState(memory.effects[e].unit))
                state->flags = muted ? (state->flags | kAudioEffectMuted) : (state->flags & ~kAudioEffectMuted);
}

// Reuses the wet levels last stored, so a changed bypass flag in the constant takes effect without
// any value having changed.
void ApplyBypass(const AudioMixerConstant& c, Memory& memory)
{
    for (size_t e = 0; e < c.effects.size(); ++e)
        if (memory.effects[e].unit != nullptr)
            ApplyEffectBypass(c, memory.effects[e], c.effects[e],
                              memory.effects[e].wetLevel.load(std::memory_order_relaxed));
}

}  // namespace AudioMixerRuntime
