#pragma once
// Sound channels: a SoundChannelInstance is the engine's side of one playing voice, wrapping an AudioKit channel
// that may not exist yet. Every setting is kept in its parameter buffer and passed on at once when the kit channel
// exists; a channel that arrives later (its sound was loading) receives the buffered settings in a fixed order.
// Once attached, the kit channel owns the instance: its end callback destroys it, and every SoundChannel to it then
// reads null. Main thread only.
#include "Runtime/Audio/sound/SoundHandle.h"

class AudioSource;

struct SoundParameterBuffer {
    enum Pending : uint32_t {
        kMute = 1u << 0,
        kLoop = 1u << 1,
        kStartPosition = 1u << 2,
        kChannelGroup = 1u << 3,
        kPriority = 1u << 4,
        kReverb = 1u << 5,
        kStartDelay = 1u << 6,
        kEndDelay = 1u << 7,
        kPauseDelay = 1u << 8,
        kPan = 1u << 9,
        kPosition = 1u << 10,
        kVelocity = 1u << 11,
        kConeOrientation = 1u << 12,
        kConeSettings = 1u << 13,
        kDoppler = 1u << 14,
        kMinMaxDistance = 1u << 15,
        kPanLevel = 1u << 16,
        kSpread = 1u << 17,
        kAny = 1u << 31,
    };
    AudioKit::AUDIOKIT_VECTOR position{}, velocity{}, coneOrientation{};
    float insideConeAngle = 0, outsideConeAngle = 0, outsideVolume = 0, dopplerLevel = 0;
    float minDistance = 0, maxDistance = 0, panLevel = 0, spread = 0;
    AudioKit::ChannelGroup* channelGroup = nullptr;
    uint32_t delayHi[AudioKit::AUDIOKIT_DELAYTYPE_MAX] = {};
    uint32_t delayLo[AudioKit::AUDIOKIT_DELAYTYPE_MAX] = {};
    float pan = 0;
    uint32_t startPositionPCM = 0;
    int32_t priority = 0;
    AudioKit::AUDIOKIT_REVERB_CHANNELPROPERTIES reverb{};
    bool mute = false;
    bool loop = false;
    uint32_t pending = 0;

    void Mark(uint32_t flags) { pending |= flags | kAny; }
    // Applies every pending group to the channel in the fixed order, clearing each flag.
    void Apply(AudioKit::Channel* channel);
};

class SoundChannelInstance {
public:
    SoundChannelInstance(const SoundHandle& sound, bool paused, SoundManager& manager);
    virtual ~SoundChannelInstance();
    SoundChannelInstance(const SoundChannelInstance&) = delete;
    SoundChannelInstance& operator=(const SoundChannelInstance&) = delete;

    AudioKit::RESULT set3DAttributes(const AudioKit::AUDIOKIT_VECTOR* position,
                                     const AudioKit::AUDIOKIT_VECTOR* velocity);
    AudioKit::RESULT set3DConeOrientation(const AudioKit::AUDIOKIT_VECTOR* orientation);
    AudioKit::RESULT set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    AudioKit::RESULT set3DDopplerLevel(float level);
    AudioKit::RESULT set3DMinMaxDistance(float minDistance, float maxDistance);
    AudioKit::RESULT set3DPanLevel(float level);
    AudioKit::RESULT set3DSpread(float degrees);
    AudioKit::RESULT setChannelGroup(AudioKit::ChannelGroup* group);
    AudioKit::RESULT setDelay(AudioKit::DELAYTYPE type, uint32_t high, uint32_t low);
    AudioKit::RESULT setMute(bool mute);
    AudioKit::RESULT setPan(float pan);
    AudioKit::RESULT setPriority(int32_t priority);
    AudioKit::RESULT setReverbProperties(const AudioKit::AUDIOKIT_REVERB_CHANNELPROPERTIES* properties);
    AudioKit::RESULT SetLoop(bool loop);
    AudioKit::RESULT SetPositionPCM(uint32_t samples);
    AudioKit::RESULT getDelay(AudioKit::DELAYTYPE type, uint32_t* high, uint32_t* low) const;
    AudioKit::RESULT getReverbProperties(AudioKit::AUDIOKIT_REVERB_CHANNELPROPERTIES* out);
    AudioKit::RESULT isPlaying(bool* playing);

    void SetAudioKitChannel(AudioKit::Channel* channel);
    void ApplyBufferedParameters();
    void UpdateVolume();
    void UpdatePitch();
    void UpdatePauseState();
    void Stop();
    void Update();

    AudioKit::Channel* GetAudioKitChannel() const { return m_AudioKitChannel; }
    bool IsStopRequested() const { return m_StopRequested; }
    bool IsPending() const { return m_PendingNode.IsInList(); }
    void SetSourceVolume(float volume) { m_SourceVolume = volume; }
    void SetOneShot(bool oneShot, float scale)
    {
        m_OneShot = oneShot;
        m_OneShotVolumeScale = scale;
    }
    void SetPitch(float pitch) { m_Pitch = pitch; }
    float GetPitch() const { return m_Pitch; }
    float GetBaseFrequency() const { return m_BaseFrequency; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool GetPaused() const { return m_Paused; }
    void SetOwningSource(AudioSource* source) { m_Source = source; }
    AudioSource* GetOwningSource() const { return m_Source; }
    const SoundParameterBuffer& Parameters() const { return m_Parameters; }
    const SoundHandle& GetSoundHandle() const { return m_Sound; }

    static AudioKit::RESULT AudioKitChannelCallback(AudioKit::Channel* channel, AudioKit::CHANNEL_CALLBACKTYPE type,
                                                    void* data1, void* data2);

private:
    friend class SoundChannel;
    friend class SoundHandle::Instance;
    friend class SoundManager;

    SoundParameterBuffer m_Parameters;
    SoundUserDataGeneric m_UserData;
    AudioKit::Channel* m_AudioKitChannel = nullptr;
    SoundHandle m_Sound;
    ListNode<SoundChannelInstance> m_InstanceNode;
    ListNode<SoundChannelInstance> m_PendingNode;
    ListNode<SoundChannelInstance> m_ManagerNode;
    float m_SourceVolume = 1.0f;
    float m_OneShotVolumeScale = 1.0f;
    float m_Pitch = 1.0f;
    float m_BaseFrequency = 1.0f;
    bool m_Paused = false;
    bool m_StopRequested = false;
    AudioSource* m_Source = nullptr;
    bool m_OneShot = false;
    SoundWeakRecord<SoundChannelInstance>* m_WeakRecord = nullptr;
};

class SoundChannel {
public:
    SoundChannel() = default;
    explicit SoundChannel(SoundChannelInstance* instance);
    SoundChannel(const SoundChannel& other);
    SoundChannel& operator=(const SoundChannel& other);
    ~SoundChannel();

    // The instance, or null once it is gone (with the main-thread check: null off the main thread).
    SoundChannelInstance* operator->() const;
    SoundChannelInstance* Get() const { return m_Record != nullptr ? m_Record->Get() : nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    bool IsValid() const { return !IsNull(); }

    // A channel object for DSP playback or a clip (no kit channel yet).
    static SoundChannel Create(const SoundHandle& sound, bool paused);

private:
    SoundWeakRecord<SoundChannelInstance>* m_Record = nullptr;
};
