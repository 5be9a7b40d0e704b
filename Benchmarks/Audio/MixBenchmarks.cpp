// The mixer's cost against the bare arithmetic it does: 32 looping sources of their own PCM16 clips, each with a
// pitch and a pan, updated and pulled offline a block at a time, against summing the same samples with one gain
// each. And an Ogg Vorbis clip decoded whole on load against the bare decoder over the same bytes.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"

#include "Platform/AudioKit/TestSupport/ToneFiles.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/TestSupport/OfflineAudio.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 1024;

template <class T>
T* Make()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

// The audio manager on the offline output, made once for the program.
AudioManager* OfflineAudio()
{
    static AudioManager* audio = [] {
        StartObjectSystemForBenchmarks([] {
            RegisterManagerClassLifecycles();
            RegisterAudioClassLifecycles();
        });
        GetManagerContext().InitializeClassIDs();
        AudioManager* manager = AudioTest::MakeOfflineAudioManager(false);
        manager->m_SampleRate = kRate;
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        return manager;
    }();
    return audio;
}

AudioClip* FileClip(const std::string& path, size_t size, int frames, int loadType)
{
    auto* clip = Make<AudioClip>();
    clip->m_Channels = 1;
    clip->m_Frequency = kRate;
    clip->m_Length = float(frames) / float(kRate);
    clip->m_LoadType = loadType;
    clip->m_Resource.m_Source = LabeledString(path.c_str(), path.size());
    clip->m_Resource.m_Size = size;
    return clip;
}

// Half a second of a sine per voice, each voice its own frequency.
std::vector<int16_t> VoiceSamples(int voice)
{
    return AudioKitTest::SineSamples(110.0f + 37.0f * float(voice), 0.03f, kRate / 2, kRate);
}

void BM_MixVoices_Offline(benchmark::State& state)
{
    AudioManager* audio = OfflineAudio();
    const int voices = int(state.range(0));
    std::vector<std::string> paths;
    std::vector<AudioClip*> clips;
    std::vector<Vexil::GameObject*> objects;
    for (int v = 0; v < voices; ++v) {
        const std::vector<uint8_t> file = AudioKitTest::MakeWAVFile(VoiceSamples(v), 1, kRate);
        paths.push_back(AudioTest::WriteTemporaryFile(file, "mixvoice"));
        AudioClip* clip = FileClip(paths.back(), file.size(), kRate / 2, 0);
        clip->AwakeFromLoad(kDefaultAwakeFromLoad);
        clips.push_back(clip);
        auto* gameObject = Make<Vexil::GameObject>();
        auto* transform = Make<Transform>();
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        auto* source = Make<AudioSource>();
        source->Reset();
        source->SetPlayOnAwake(false);
        source->SetAudioClip(clip);
        gameObject->AddComponentInternal(source);
        gameObject->Activate();
        source->SetLoop(true);
        source->SetPitch(0.75f + 0.5f * float(v) / float(voices));
        source->SetPan(-1.0f + 2.0f * float(v) / float(voices - 1 > 0 ? voices - 1 : 1));
        source->Play();
        objects.push_back(gameObject);
    }
    audio->Update();
    std::vector<float> out(size_t(kBlock) * 2);
    for (auto _ : state) {
        audio->Update();
        audio->GetSoundManager()->Update();
        audio->GetAudioKitSystem()->mixOffline(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    // Times real time on one core: frames mixed per second over the output rate.
    state.counters["realtime_x"] =
        benchmark::Counter(double(kBlock) / double(kRate), benchmark::Counter::kIsIterationInvariantRate);
    for (Vexil::GameObject* gameObject : objects)
        DestroyObjectImmediate(gameObject);
    for (AudioClip* clip : clips)
        DeleteObject(clip);
    for (const std::string& path : paths)
        std::remove(path.c_str());
}
BENCHMARK(BM_MixVoices_Offline)->Arg(32)->Unit(benchmark::kMicrosecond);

// The same samples summed into a stereo block with one gain each: what the mixer's arithmetic comes to.
void BM_PlainPCMSum(benchmark::State& state)
{
    const int voices = int(state.range(0));
    std::vector<std::vector<int16_t>> buffers;
    std::vector<float> gains;
    for (int v = 0; v < voices; ++v) {
        buffers.push_back(VoiceSamples(v));
        gains.push_back(0.5f / 32768.0f);
    }
    std::vector<float> out(size_t(kBlock) * 2);
    size_t position = 0;
    const size_t length = buffers[0].size();
    for (auto _ : state) {
        std::memset(out.data(), 0, out.size() * sizeof(float));
        for (int v = 0; v < voices; ++v) {
            const int16_t* samples = buffers[size_t(v)].data();
            const float gain = gains[size_t(v)];
            // In runs up to the buffer's end, where it wraps.
            for (size_t i = 0, at = position; i < size_t(kBlock);) {
                const size_t run = std::min(size_t(kBlock) - i, length - at);
                for (size_t k = 0; k < run; ++k) {
                    const float s = float(samples[at + k]) * gain;
                    out[(i + k) * 2] += s;
                    out[(i + k) * 2 + 1] += s;
                }
                i += run;
                at = (at + run) % length;
            }
        }
        position = (position + kBlock) % length;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_PlainPCMSum)->Arg(32)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_MixVoices_Offline/32", "BM_PlainPCMSum/32", 5.0);

// ---- Ogg Vorbis ----

const std::vector<uint8_t>& OggBytes()
{
    static const std::vector<uint8_t> bytes = AudioKitTest::MakeOggFile(440.0f, kRate * 2, kRate);
    return bytes;
}

// An Ogg clip that decompresses on load: its sound made, decoded whole, then released, which the sound manager's
// next update (a frame's) completes.
void BM_VorbisDecode_ClipPath(benchmark::State& state)
{
    AudioManager* audio = OfflineAudio();
    const std::vector<uint8_t>& bytes = OggBytes();
    const std::string path = AudioTest::WriteTemporaryFile(bytes, "vorbisclip");
    for (auto _ : state) {
        AudioClip* clip = FileClip(path, bytes.size(), kRate * 2, 0);
        clip->AwakeFromLoad(kDefaultAwakeFromLoad);
        if (clip->GetLoadState() != SoundHandle::Loaded)
            state.SkipWithError("the clip did not load");
        DeleteObject(clip);
        audio->GetSoundManager()->Update();
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_VorbisDecode_ClipPath)->Unit(benchmark::kMillisecond);

struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    size_t position;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source)
{
    auto* file = static_cast<MemoryFile*>(source);
    const size_t left = file->bytes->size() - file->position;
    const size_t n = std::min(left, size * count);
    std::memcpy(out, file->bytes->data() + file->position, n);
    file->position += n;
    return size != 0 ? n / size : 0;
}

// The bare decoder over the same bytes, to 16-bit samples.
void BM_VorbisDecode_Bare(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = OggBytes();
    std::vector<char> pcm(4096);
    for (auto _ : state) {
        MemoryFile file{&bytes, 0};
        OggVorbis_File vorbis;
        const ov_callbacks callbacks{&ReadMemory, nullptr, nullptr, nullptr};
        if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) {
            state.SkipWithError("the file did not open");
            break;
        }
        std::vector<int16_t> decoded;
        int section = 0;
        long got = 0;
        while ((got = ov_read(&vorbis, pcm.data(), int(pcm.size()), 0, 2, 1, &section)) > 0)
            decoded.insert(decoded.end(), reinterpret_cast<int16_t*>(pcm.data()),
                           reinterpret_cast<int16_t*>(pcm.data() + got));
        benchmark::DoNotOptimize(decoded.data());
        ov_clear(&vorbis);
    }
}
BENCHMARK(BM_VorbisDecode_Bare)->Unit(benchmark::kMillisecond);
VEXIL_BENCHMARK_RATIO("BM_VorbisDecode_ClipPath", "BM_VorbisDecode_Bare", 1.15);

}  // namespace
