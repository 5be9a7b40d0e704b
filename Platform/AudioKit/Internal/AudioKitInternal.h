#pragma once
// The kit's inside: sound data, the voice pool, channel groups, units and the mixer that pulls them.
#include "Platform/AudioKit/AudioKit.h"

#include <condition_variable>
#include <thread>

namespace AudioKit::Internal {

// Decoded audio: interleaved floats, or a reader that the mixer pulls (user streams).
struct PCMData {
    int channels = 0;
    int frequency = 0;
    std::vector<float> samples;  // frames * channels
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// Reads WAV (PCM 8/16/24/32-bit integers, 32-bit floats, extensible headers) and Ogg Vorbis from memory.
// AUDIOKIT_ERR_FORMAT for anything else or for a damaged file; never reads past `size`.
RESULT DecodeWAV(const uint8_t* data, size_t size, PCMData& out);
RESULT DecodeOggVorbis(const uint8_t* data, size_t size, PCMData& out);
// Raw samples of a format into floats; AUDIOKIT_ERR_FORMAT for an unknown format.
RESULT ConvertRawPCM(const uint8_t* data, size_t size, SOUND_FORMAT format, int channels, std::vector<float>& out);
int BytesPerSample(SOUND_FORMAT format);

struct SoundData {
    Sound handle;
    System* system = nullptr;
    MODE mode = 0;
    SOUND_TYPE type = AUDIOKIT_SOUND_TYPE_UNKNOWN;
    SOUND_FORMAT format = AUDIOKIT_SOUND_FORMAT_PCM16;
    int bits = 16;
    PCMData pcm;
    void* userData = nullptr;
    // A user stream: pulled through the reader in blocks into `pcm` (a window of the stream).
    SOUND_PCMREADCALLBACK reader = nullptr;
    SOUND_PCMSETPOSCALLBACK setPosition = nullptr;
    unsigned int lengthBytes = 0;  // 0xFFFFFFFF: endless
    bool userStream = false;
    std::vector<uint8_t> readBuffer;
    int playing = 0;  // voices playing it
};

// A built-in effect: its parameter table, and the processing of one unit (state kept between blocks).
struct EffectParameter {
    const char* name;
    const char* label;
    float min, max, defaultValue;
};
struct EffectType {
    int type;
    const char* name;
    int parameterCount;
    const EffectParameter* parameters;
};
struct BuiltinEffect {
    virtual ~BuiltinEffect() = default;
    // in and out are interleaved blocks of `frames` frames; parameters are already clamped.
    virtual void Process(const float* parameters, const float* in, float* out, unsigned frames, int channels,
                         int rate) = 0;
};
// The table of a built-in effect type, null for any other.
const EffectType* FindEffectType(int type);
std::unique_ptr<BuiltinEffect> MakeBuiltinEffect(int type);

struct DSPData {
    DSP handle;
    System* system = nullptr;
    AUDIOKIT_DSP_DESCRIPTION description{};
    int type = 0;  // 0 custom
    bool bypass = false;
    bool active = true;
    void* userData = nullptr;
    float parameters[16] = {};
    GroupData* group = nullptr;  // the group it was added to
    std::vector<DSPData*> inputs;
    bool isGroupHead = false;
    std::vector<float> scratch;
    float wetMix = 1.0f, dryMix = 0.0f;
    std::vector<float> dryCopy;
    const EffectType* effectType = nullptr;  // a built-in effect's table
    std::unique_ptr<BuiltinEffect> effect;
};

struct ReverbData {
    Reverb handle;
    System* system = nullptr;
    bool active = false;
    AUDIOKIT_VECTOR position{};
    float minDistance = 0.0f, maxDistance = 0.0f;
    AUDIOKIT_REVERB_PROPERTIES properties{};
};

struct Voice;

struct GroupData {
    ChannelGroup handle;
    System* system = nullptr;
    std::string name;
    GroupData* parent = nullptr;
    std::vector<GroupData*> children;
    std::vector<DSPData*> units;  // in the order added: the group's mix runs through them
    DSPData head;                 // the group's head unit (getDSPHead)
    float volume = 1.0f;
    float pitch = 1.0f;  // on the voices' frequency, multiplied down the tree
    bool paused = false;
    bool mute = false;
    bool master = false;
    int voiceCount = 0;  // the voices in use whose group this is (AssignVoiceGroup keeps it)
    // The mixer's per-block lists: the voices playing into the group, and whether anything below it sounds.
    std::vector<Voice*> blockVoices;
    bool blockAudible = false;
};

struct Voice {
    Channel handle;
    bool inUse = false;
    bool ended = false;  // played out: the end callback runs in the next update
    SoundData* sound = nullptr;
    DSPData* dsp = nullptr;
    GroupData* group = nullptr;
    double position = 0.0;  // in source frames
    bool paused = false;
    bool mute = false;
    float volume = 1.0f;
    float frequency = 0.0f;
    float pan = 0.0f;
    int priority = 128;
    MODE loopMode = AUDIOKIT_LOOP_OFF;
    int loopCount = -1;
    unsigned int delayHi[AUDIOKIT_DELAYTYPE_MAX] = {};
    unsigned int delayLo[AUDIOKIT_DELAYTYPE_MAX] = {};
    bool is3D = false;
    AUDIOKIT_VECTOR position3D{}, velocity3D{}, coneOrientation{0, 0, 1};
    float minDistance = 1.0f, maxDistance = 10000.0f;
    float panLevel3D = 1.0f, spread = 0.0f, dopplerLevel = 1.0f;
    float coneInside = 360.0f, coneOutside = 360.0f, coneOutsideVolume = 1.0f;
    AUDIOKIT_REVERB_CHANNELPROPERTIES reverb{};
    CHANNEL_CALLBACK callback = nullptr;
    void* userData = nullptr;
    // Set by System::update for 3D voices (main thread), read by the mixer.
    float gain3D = 1.0f;
    float pan3D = 0.0f;
    uint64_t StartTick() const
    {
        return (uint64_t(delayHi[AUDIOKIT_DELAYTYPE_DSPCLOCK_START]) << 32) |
               delayLo[AUDIOKIT_DELAYTYPE_DSPCLOCK_START];
    }
    uint64_t Tick(DELAYTYPE type) const { return (uint64_t(delayHi[type]) << 32) | delayLo[type]; }
};

struct Mixer {
    explicit Mixer(System* owner);
    ~Mixer();

    System* system;
    std::recursive_mutex lock;
    bool initialised = false;
    OUTPUTTYPE output = AUDIOKIT_OUTPUTTYPE_AUTODETECT;
    SPEAKERMODE speakerMode = AUDIOKIT_SPEAKERMODE_STEREO;
    int outputRate = 48000;
    int outputChannels = 2;
    unsigned int blockFrames = 1024;
    int numBuffers = 4;
    int softwareChannels = 64;
    std::atomic<uint64_t> dspClock{0};
    std::vector<std::unique_ptr<Voice>> voices;
    std::vector<std::unique_ptr<GroupData>> groups;
    std::vector<std::unique_ptr<SoundData>> sounds;
    std::vector<std::unique_ptr<DSPData>> units;
    std::vector<std::unique_ptr<ReverbData>> reverbs;
    // The 3D reverbs' "SFX Reverb", made on the first reverb, and its wet buffer.
    std::unique_ptr<DSPData> reverbUnit;
    std::vector<float> reverbScratch;
    GroupData* masterGroup = nullptr;
    FILE_OPENCALLBACK fileOpen = nullptr;
    FILE_CLOSECALLBACK fileClose = nullptr;
    FILE_READCALLBACK fileRead = nullptr;
    FILE_SEEKCALLBACK fileSeek = nullptr;
    SYSTEM_CALLBACK systemCallback = nullptr;
    // A device-list change waiting for the next update, and a driver switch that is to fail (tests).
    std::atomic<bool> deviceListChanged{false};
    bool failNextDriverSwitch = false;
    CB_3D_ROLLOFFCALLBACK rolloff = nullptr;
    float dopplerScale = 1.0f, distanceFactor = 1.0f, rolloffScale = 1.0f;
    AUDIOKIT_VECTOR listenerPosition{}, listenerVelocity{}, listenerForward{0, 0, 1}, listenerUp{0, 1, 0};
    // The SDL and no-sound outputs' thread, or SDL's device.
    std::thread thread;
    std::atomic<bool> running{false};
    uint32_t sdlDevice = 0;
    bool sdlAudio = false;

    GroupData* NewGroup(const char* name);
    RESULT StartOutput();
    void StopOutput();
    // Mixes one block into `out` (frames * outputChannels floats) and advances the clock; takes the lock.
    void MixBlock(float* out, unsigned int frames);
    // False (and out untouched) when nothing in the group's tree plays or runs a unit this block.
    bool MixGroup(GroupData& group, float* out, unsigned int frames, uint64_t clock, size_t depth);
    // Marks the groups that have a voice or a unit in their tree; answers whether this one has. `deepest` grows
    // to the depth of the deepest group below (the master is at depth 0).
    bool MarkAudible(GroupData& group, size_t depth, size_t& deepest);
    // One mix buffer per depth of the group tree, sized by MixBlock before the mix and never during it.
    std::vector<std::vector<float>> groupScratch;
    void MixVoice(Voice& voice, float* out, unsigned int frames, uint64_t clock);
    bool PullUserStream(SoundData& sound, size_t frames);
    void RunUnits(std::vector<DSPData*>& units, float* buffer, unsigned int frames);
    // The strongest active 3D reverb at the listener adds its wet signal to the master mix.
    void RunReverbs(float* buffer, unsigned int frames);
    void Update3D(Voice& voice);
    void FreeVoice(Voice& voice);
    RESULT ReadWholeFile(const char* name, const AUDIOKIT_CREATESOUNDEXINFO* exinfo, std::vector<uint8_t>& out);
};

Mixer* MixerOf(System* system);
// Moves a voice in use to the group (null: none), keeping both groups' voice counts.
void AssignVoiceGroup(Voice& voice, GroupData* group);

}  // namespace AudioKit::Internal
