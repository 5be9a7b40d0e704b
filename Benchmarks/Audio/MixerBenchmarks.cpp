// The audio mixer's cost against the bare arithmetic it does. 32 looping voices through a mixer of three groups
// (master, music, effects) with embedded faders, a low-pass on music, an SFX reverb on effects at a wet level and
// a send from effects ducking music, pulled offline a block at a time with the runtime updated before each block,
// against summing the same samples with one gain each (BM_PlainPCMSum, MixBenchmarks.cpp). And one runtime update
// moving 256 values along their snapshot curves against a plain lerp over the same arrays.
#include "Benchmarks/Common/BenchmarkRatio.h"

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioEffectPlugin.h"
#include "Platform/AudioKit/TestSupport/ToneFiles.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace AudioKit;
namespace MR = AudioMixerRuntime;

constexpr int kMixerBenchRate = 48000;
constexpr int kMixerBenchBlock = 1024;

AudioMixerGUID MixerBenchGUID(uint32_t n) { return AudioMixerGUID{{n, 0, 0, 0}}; }

// Values: 0 master dB, 1 music dB, 2 effects dB, 3 pitch, 4 send wet dB, 5 low-pass cutoff, 6 reverb wet dB,
// then `extra` values nothing reads; "Normal" and "Quiet" differ in every value but the pitch.
AudioMixerConstant MixerBenchConstant(size_t extra)
{
    AudioMixerConstant c;
    c.groups = {{-1, 0, 3}, {0, 1, 3}, {0, 2, 3}};
    c.groupGUIDs = {MixerBenchGUID(1), MixerBenchGUID(2), MixerBenchGUID(3)};
    auto effect = [&](int32_t type, uint32_t group) {
        AudioMixerEffectConstant e;
        e.type = type;
        e.groupConstantIndex = group;
        c.effects.push_back(e);
        c.effectGUIDs.push_back(MixerBenchGUID(uint32_t(20 + c.effects.size())));
        return &c.effects.back();
    };
    effect(kMixerEffectDuckVolume, 1);
    effect(AUDIOKIT_DSP_TYPE_LOWPASS, 1)->parameterIndices = {5};
    effect(kMixerEffectEmbeddedFader, 1);
    AudioMixerEffectConstant* send = effect(kMixerEffectSend, 2);
    send->sendTargetEffectIndex = 0;
    send->wetMixLevelIndex = 4;
    effect(AUDIOKIT_DSP_TYPE_SFXREVERB, 2)->wetMixLevelIndex = 6;
    effect(kMixerEffectEmbeddedFader, 2);
    effect(kMixerEffectEmbeddedFader, 0);
    c.numSideChainBuffers = 1;
    AudioMixerSnapshotConstant normal;
    normal.nameHash = AudioMixerNameHash("Normal");
    normal.values = {0.0f, -3.0f, -3.0f, 1.0f, 0.0f, 5000.0f, -6.0f};
    normal.defaultTransitionType = 1;
    AudioMixerSnapshotConstant quiet = normal;
    quiet.nameHash = AudioMixerNameHash("Quiet");
    quiet.values = {-1.0f, -9.0f, -6.0f, 1.0f, -3.0f, 2000.0f, -12.0f};
    for (size_t i = 0; i < extra; ++i) {
        normal.values.push_back(float(i));
        quiet.values.push_back(-float(i));
    }
    c.snapshots = {normal, quiet};
    c.snapshotGUIDs = {MixerBenchGUID(10), MixerBenchGUID(11)};
    return c;
}

struct MixerBenchKit {
    System* system = nullptr;
    ChannelGroup* master = nullptr;
    std::vector<Sound*> sounds;
    MixerBenchKit()
    {
        System_Create(&system);
        system->setOutput(AUDIOKIT_OUTPUTTYPE_OFFLINE);
        system->setSoftwareFormat(kMixerBenchRate, AUDIOKIT_SOUND_FORMAT_PCM16, 0, 8, 1);
        system->init(64, 0, nullptr);
        system->getMasterChannelGroup(&master);
        // The audio clock advances with every block, as under the audio manager.
        master->addDSP(CreateMasterDSP(*system), nullptr);
    }
    ~MixerBenchKit()
    {
        for (Sound* sound : sounds)
            sound->release();
        system->release();
    }
    // Half a second of a sine looping into the group, each voice its own frequency (as BM_PlainPCMSum's).
    bool Voice(int voice, ChannelGroup* group)
    {
        const std::vector<int16_t> samples =
            AudioKitTest::SineSamples(110.0f + 37.0f * float(voice), 0.03f, kMixerBenchRate / 2, kMixerBenchRate);
        const std::vector<uint8_t> file = AudioKitTest::MakeWAVFile(samples, 1, kMixerBenchRate);
        AUDIOKIT_CREATESOUNDEXINFO info{};
        info.cbsize = sizeof info;
        info.length = unsigned(file.size());
        Sound* sound = nullptr;
        if (system->createSound(reinterpret_cast<const char*>(file.data()), AUDIOKIT_OPENMEMORY | AUDIOKIT_LOOP_NORMAL,
                                &info, &sound) != AUDIOKIT_OK)
            return false;
        sounds.push_back(sound);
        Channel* channel = nullptr;
        if (system->playSound(AUDIOKIT_CHANNEL_FREE, sound, false, &channel) != AUDIOKIT_OK)
            return false;
        return channel->setChannelGroup(group) == AUDIOKIT_OK;
    }
};

void BM_MixVoices_MixerEffects(benchmark::State& state)
{
    MixerBenchKit kit;
    const AudioMixerConstant c = MixerBenchConstant(0);
    // The mix alone: no update runs here to wake a watched mixer.
    MR::Memory* memory = MR::CreateMemory(c, kit.system, 0, false);
    if (memory == nullptr) {
        state.SkipWithError("the mixer did not build");
        return;
    }
    MR::ConnectOutput(c, *memory, kit.master);
    const int voices = int(state.range(0));
    // Even voices are music, odd ones effects: the effects duck the music through the send.
    for (int v = 0; v < voices; ++v)
        if (!kit.Voice(v, memory->groups[size_t(1 + v % 2)])) {
            state.SkipWithError("a voice did not start");
            MR::DestroyMemory(memory, c, kit.system);
            return;
        }
    MR::TransitionToSnapshot(*memory, 1, 2.0f);
    std::vector<float> out(size_t(kMixerBenchBlock) * 2);
    const float blockSeconds = float(kMixerBenchBlock) / float(kMixerBenchRate);
    for (auto _ : state) {
        MR::Update(c, *memory, blockSeconds);
        if (memory->progress >= 1.0f)
            MR::TransitionToSnapshot(*memory, 1 - memory->targetSnapshot, 2.0f);
        kit.system->mixOffline(out.data(), kMixerBenchBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kMixerBenchBlock);
    // Times real time on one core: frames mixed per second over the output rate.
    state.counters["realtime_x"] = benchmark::Counter(double(kMixerBenchBlock) / double(kMixerBenchRate),
                                                      benchmark::Counter::kIsIterationInvariantRate);
    MR::DestroyMemory(memory, c, kit.system);
}
BENCHMARK(BM_MixVoices_MixerEffects)->Arg(32)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_MixVoices_MixerEffects/32", "BM_PlainPCMSum/32", 10.0);

// One update of a runtime whose snapshot holds 256 values on the smoothstep curve, in a transition that starts
// over toward the other snapshot whenever it ends.
void BM_SnapshotUpdate(benchmark::State& state)
{
    MixerBenchKit kit;
    const size_t count = size_t(state.range(0));
    const AudioMixerConstant c = MixerBenchConstant(count - 7);
    // Watched for silence, as a new mixer is: the update also walks its groups for playing voices.
    MR::Memory* memory = MR::CreateMemory(c, kit.system, 0, true);
    if (memory == nullptr) {
        state.SkipWithError("the mixer did not build");
        return;
    }
    MR::TransitionToSnapshot(*memory, 1, 1.0f);
    for (auto _ : state) {
        MR::Update(c, *memory, 1.0f / 60.0f);
        if (memory->progress >= 1.0f)
            MR::TransitionToSnapshot(*memory, 1 - memory->targetSnapshot, 1.0f);
        benchmark::DoNotOptimize(memory->currentValues.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(count));
    MR::DestroyMemory(memory, c, kit.system);
}
BENCHMARK(BM_SnapshotUpdate)->Arg(256);

// The same arrays moved by a plain smoothstep lerp from source to target, starting over at the end.
void BM_LerpValues(benchmark::State& state)
{
    const size_t count = size_t(state.range(0));
    const AudioMixerConstant c = MixerBenchConstant(count - 7);
    std::vector<float> source = c.snapshots[0].values, current = source;
    const std::vector<float>* target = &c.snapshots[1].values;
    float progress = 0.0f;
    for (auto _ : state) {
        progress = std::min(progress + 1.0f / 60.0f, 1.0f);
        const float s = (3.0f - 2.0f * progress) * progress * progress;
        for (size_t i = 0; i < count; ++i)
            current[i] = source[i] + s * ((*target)[i] - source[i]);
        if (progress >= 1.0f) {
            source = current;
            target = target == &c.snapshots[1].values ? &c.snapshots[0].values : &c.snapshots[1].values;
            progress = 0.0f;
        }
        benchmark::DoNotOptimize(current.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(count));
}
BENCHMARK(BM_LerpValues)->Arg(256);
VEXIL_BENCHMARK_RATIO("BM_SnapshotUpdate/256", "BM_LerpValues/256", 4.0);

}  // namespace
