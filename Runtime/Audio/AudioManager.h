#pragma once
// AudioManager: the global manager (class 11, manager-context slot 3) that owns the audio engine kit for the run.
// It holds the project's audio configuration, creates and configures the kit's system, builds the channel-group
// hierarchy every sound plays into (the master group with the master DSP; FX_IgnoreVol and NoFX_IgnoreVol under
// it; FX_UseVol and NoFX_UseVol under those), turns the two pause requests into pause state and DSP-clock
// bookkeeping, and can close and rebuild the engine when the configuration changes. Main thread.
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/ScriptingTypes.h"
#include "Platform/AudioKit/AudioKit.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class AudioListener;
class AudioMixer;
class AudioReverbZone;
class AudioSource;
class SoundManager;
class WWW;

// The process-wide DSP clock: the master DSP adds every block to dspTick on the mixer thread; the main thread
// refreshes the rate and flags each frame. Relaxed atomics: each field has one writer, and readers take any recent
// value.
struct AudioDSPClock {
    std::atomic<uint64_t> dspTick{0};
    std::atomic<uint32_t> flags{0};  // bit 0 running, bit 1 player paused
    std::atomic<uint32_t> sampleRate{0};
};
AudioDSPClock& GetAudioDSPClock();

// The script float arrays the script audio callbacks lend their blocks in, each kept alive by a GC handle and
// serialised by its mutex (so script callbacks of one kind never run at once): the PCM reader's 4096 floats and
// the DSP filters' block (DSP block length x output channels, the channel count the kit gives every unit). A
// caller that needs another length gets a new array for that one call. Null arrays without a script runtime.
struct ScriptAudioBuffers {
    static constexpr int kPCMBufferLength = 4096;
    explicit ScriptAudioBuffers(int dspLength);
    ~ScriptAudioBuffers();
    ScriptAudioBuffers(const ScriptAudioBuffers&) = delete;
    ScriptAudioBuffers& operator=(const ScriptAudioBuffers&) = delete;

    // The pooled array when its length is `length`, else a new script float array (the caller holds the mutex).
    ScriptingArrayPtr TakeDSPBuffer(int length) const;
    ScriptingArrayPtr TakePCMBuffer(int length) const;

    std::mutex dspMutex;
    std::mutex pcmMutex;
    ScriptingArrayPtr dspBuffer = nullptr;
    ScriptingArrayPtr pcmBuffer = nullptr;
    ScriptingGCHandle dspHandle = 0;
    ScriptingGCHandle pcmHandle = 0;
};

class AudioManager : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(AudioManager, GlobalGameManager)
public:
    struct Configuration {
        int speakerMode = AudioKit::AUDIOKIT_SPEAKERMODE_STEREO;
        int sampleRate = 0;
        int dspBufferSize = 0;
        int virtualVoiceCount = 512;
        int realVoiceCount = 32;
        bool operator==(const Configuration&) const = default;
    };

    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    ~AudioManager() override;

    void AwakeFromLoad(int awakeMode) override;
    void MainThreadCleanup() override;
    void CheckConsistency() override;

    // The frame and fixed-step updates (nothing while the engine is closed).
    void Update();
    void FixedUpdate();
    void SetPause(bool paused);
    void SetPausedByPlayer(bool paused);
    bool IsAudioPaused(bool ignoreListenerPause) const;
    uint64_t GetDSPClock() const;
    uint64_t GetAccumulatedPausedTicks() const { return m_AccumulatedPausedTicks; }
    float GetVolume() const { return m_EffectiveVolume; }
    void UpdateListener(const AudioKit::AUDIOKIT_VECTOR& position, const AudioKit::AUDIOKIT_VECTOR& velocity,
                        const AudioKit::AUDIOKIT_VECTOR& forward, const AudioKit::AUDIOKIT_VECTOR& up);

    AudioKit::System* GetAudioKitSystem() const { return m_System; }
    AudioKit::ChannelGroup* GetChannelGroup_AudioKitMaster() const { return m_ChannelGroup_AudioKitMaster; }
    AudioKit::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVolume; }
    AudioKit::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVolume; }
    SoundManager* GetSoundManager() const { return m_SoundManager.get(); }
    const Configuration& GetActiveConfiguration() const { return m_ActiveConfiguration; }
    const std::string& GetLastErrorString() const { return m_LastErrorString; }
    int GetLastErrorCode() const { return m_LastErrorCode; }

    // A sound of PCM bytes queued by the caller, read through `reader` (the clip's PCM reader).
    AudioKit::Sound* CreateAudioKitSoundFromQueue(AudioKit::SOUND_PCMREADCALLBACK reader, void* userData);
    // A sound read from a web request as its bytes arrive (the kit opens the request as its file).
    AudioKit::Sound* CreateAudioKitSoundFromWWW(WWW* request, int audioType, int sampleFormat, int frequency,
                                                int channels, bool stream, bool compressed);

    // The live objects' lists (adding first unlinks from the list the object is in).
    void AddAudioSource(AudioSource* source);
    void RemoveAudioSource(AudioSource* source);
    void ScheduleSource(AudioSource* source, double time);
    void UnscheduleSource(AudioSource* source);
    void AddAudioListener(AudioListener* listener);
    void RemoveAudioListener(AudioListener* listener);
    // The loaded mixers, updated once per frame; their runtimes are released when the kit closes.
    // Every playing source, then every mixer with a runtime, moved under its current destination (a mixer's
    // runtime was built or its groups' mute state changed).
    void UpdateAllRouting();
    // Every other mixer whose output group belongs to this mixer has its runtime released (which repeats this
    // for the mixers routed to it).
    void UnloadMixersRoutedTo(AudioMixer& mixer);
    void AddAudioMixer(AudioMixer* mixer);
    void RemoveAudioMixer(AudioMixer* mixer);
    // The enabled reverb zones: moved every frame, their reverbs released by the kit's close and made again by
    // the rebuild.
    void AddAudioReverbZone(AudioReverbZone* zone);
    void RemoveAudioReverbZone(AudioReverbZone* zone);
    // The most recently added listener, or null.
    AudioListener* GetAudioListener() const;
    // Carries out the scheduled starts and moves every scheduled source into the source list.
    void ProcessScheduledSources();

    bool InitAudioKit();
    void CloseAudioKit();
    // Closes and starts the kit again (a changed configuration or device), then tells the scripts.
    void ReloadAudioKit();
    // When the configuration changed since the last call: the scripts' AudioSettings.OnAudioConfigurationChanged,
    // with whether the output device changed. A handler that changes the configuration again nests a call; the
    // third nested one is refused with an error.
    void NotifyConfigurationChanged();
    // Made on first use (any thread), freed with the manager.
    ScriptAudioBuffers& GetScriptBuffers();

    // The serialized values (setters for tests and the settings API; CheckConsistency clamps them).
    float m_Volume = 1.0f;
    float m_RolloffScale = 1.0f;
    float m_DopplerFactor = 1.0f;
    int m_DefaultSpeakerMode = AudioKit::AUDIOKIT_SPEAKERMODE_STEREO;
    int m_SampleRate = 0;
    int m_DSPBufferSize = 0;
    int m_VirtualVoiceCount = 512;
    int m_RealVoiceCount = 32;
    bool m_DisableAudio = false;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The output the kit is asked for before its drivers are counted: autodetect unless the program (an offline
    // render) or a test chose another.
    static void SetRequestedOutput(AudioKit::OUTPUTTYPE output);
    static AudioKit::OUTPUTTYPE GetRequestedOutput();

private:
    bool InitOutput();
    bool ValidateAudioKitResult(AudioKit::RESULT result, const char* message);
    // The kit's system callback: on a device-list change the output follows the new default device, and the
    // engine is rebuilt in the next update when it cannot.
    static AudioKit::RESULT OnDeviceListChanged(AudioKit::System* system, AudioKit::SYSTEM_CALLBACKTYPE type,
                                                void* commandData1, void* commandData2);
    // The kit's createSound with the sound's looping off; a failure is kept as the last error and answers null.
    AudioKit::Sound* CreateSound(const char* nameOrData, AudioKit::MODE mode,
                                 AudioKit::AUDIOKIT_CREATESOUNDEXINFO& exinfo);
    void UpdatePauseTracking();
    Configuration SerializedConfiguration() const;

    AudioKit::System* m_System = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_AudioKitMaster = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_FX_IgnoreVolume = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_FX_UseVolume = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVolume = nullptr;
    AudioKit::ChannelGroup* m_ChannelGroup_NoFX_UseVolume = nullptr;
    AudioKit::DSP* m_MasterDSP = nullptr;
    float m_EffectiveVolume = 1.0f;
    bool m_ListenerPause = false;
    bool m_PlayerPause = false;
    uint32_t m_DriverCaps = 0;
    int m_DriverSpeakerMode = AudioKit::AUDIOKIT_SPEAKERMODE_STEREO;
    bool m_ProfilerEnabled = false;
    Configuration m_ActiveConfiguration;
    std::string m_LastErrorString;
    int m_LastErrorCode = 0;
    uint64_t m_PauseStartTicks = 0;
    bool m_PauseStarted = false;
    uint64_t m_AccumulatedPausedTicks = 0;
    std::unique_ptr<SoundManager> m_SoundManager;
    std::mutex m_ScriptBuffersCreation;
    std::atomic<ScriptAudioBuffers*> m_ScriptBuffers{nullptr};
    bool m_ResetRequired = false;
    // Raised by a rebuild or a device change until the notification has gone out.
    bool m_ConfigurationChanged = false;
    bool m_DeviceWasChanged = false;
    int m_NotificationDepth = 0;
    ListNode<AudioSource> m_Sources;
    ListNode<AudioSource> m_ScheduledSources;
    ListNode<AudioListener> m_Listeners;
    ListNode<AudioReverbZone> m_ReverbZones;
    ListNode<AudioMixer> m_Mixers;
};

AudioManager& GetAudioManager();
AudioManager* GetAudioManagerPtr();
void RegisterAudioManagerClassLifecycle();
