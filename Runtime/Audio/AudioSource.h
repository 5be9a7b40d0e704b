#pragma once
// The audio components: AudioBehaviour (180), the base of the audio components; AudioListener (81), the scene's
// ear, which hands the kit listener 0 its position, velocity and orientation; AudioSource (82), which plays clips
// at its game object through a main channel and one-shot channels, in two channel groups of its own routed under
// the audio manager's groups, applies its settings to every channel, updates their 3D attributes and distance
// values, and answers the kit's rolloff callback. The filters on a source's game object (built-in ones and script
// filters) run in its wet group; a source without clip plays its script filter as its voice; the listener's
// filters run in the manager's FX_IgnoreVol group. Main thread.
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"

#include <vector>

class AudioClip;
class AudioManager;
namespace Vexil {
class GameObject;
}

class AudioBehaviour : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(AudioBehaviour, Behaviour)
public:
    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~AudioBehaviour() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Called by the audio manager for every registered listener and source; each follows its transform in its
    // velocity update mode only: 1, the fixed step, when the game object or an ancestor carries a Rigidbody, else
    // 2, each frame (decided at the first update).
    void Update() final;
    void FixedUpdate() final;
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

protected:
    virtual void FollowTransform() {}

private:
    bool InVelocityUpdateMode(int mode);
    int m_VelocityUpdateMode = 0;
};

class AudioListener : public AudioBehaviour {
    VEXIL_DECLARE_OBJECT_CLASS(AudioListener, AudioBehaviour)
public:
    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    ~AudioListener() override;

    // Enable: registered with the manager and the filters applied; disable: unregistered (the filters stay in
    // the group until another chain takes them or they are released).
    void AddToManager() override;
    void RemoveFromManager() override;
    // Moves the DSP of every filter on the game object (built-in ones, then script filters not already playing
    // through an AudioSource) into the manager's FX_IgnoreVol group, in component order. Also the handler of
    // "OnDidAddComponent" and the manager's step after a kit rebuild.
    void ApplyFilters();
    // The "OnDidAddComponent" handler.
    static void InitializeClass();

    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    ListNode<AudioListener>& ManagerNode() { return m_Node; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void FollowTransform() override;
    Vector3f m_LastPosition{0.0f, 0.0f, 0.0f};
    ListNode<AudioListener> m_Node;
};

class AudioMixerGroup;
class AudioSource : public AudioBehaviour {
    VEXIL_DECLARE_OBJECT_CLASS(AudioSource, AudioBehaviour)
public:
    enum RolloffMode : int32_t { kRolloffLogarithmic = 0, kRolloffLinear = 1, kRolloffCustom = 2 };
    static constexpr int kVersion = 4;

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // time 0 now; below 0 after -time seconds; above 0 at that time on the audio clock without pauses.
    void Play(double time = 0.0);
    void PlayOneShot(AudioClip* clip, float volumeScale);
    void Stop(bool stopOneShots);
    void Pause();
    bool IsPlaying();

    AudioClip* GetAudioClip() const;
    void SetAudioClip(AudioClip* clip);
    void SetVolume(float volume);
    float GetVolume() const { return m_Volume; }
    void SetPitch(float pitch);
    float GetPitch() const { return m_Pitch; }
    void SetPriority(int priority);
    void SetDopplerLevel(float level);
    void SetMinDistance(float distance);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMaxDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetPan(float pan);
    void SetLoop(bool loop);
    bool GetLoop() const { return m_Loop; }
    void SetMute(bool mute);
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetRolloffMode(RolloffMode mode) { m_RolloffMode = mode; }
    RolloffMode GetRolloffMode() const { return RolloffMode(m_RolloffMode); }
    void SetBypassEffects(bool bypass) { m_BypassEffects = bypass; }
    void SetBypassListenerEffects(bool bypass) { m_BypassListenerEffects = bypass; }
    void SetBypassReverbZones(bool bypass) { m_BypassReverbZones = bypass; }
    // The mixer group the source plays into (null: the audio manager's groups); a playing source moves at once.
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);
    AudioMixerGroup* GetOutputAudioMixerGroup() const;
    // Moves the groups under the current destination (when they exist); the audio manager's re-routing.
    void UpdateRouting() { RouteGroups(); }
    AnimationCurve& GetRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCustomCurve; }
    AnimationCurve& GetReverbZoneMixCurve() { return m_ReverbZoneMixCustomCurve; }
    bool IsUpgraded() const { return m_Upgraded; }
    bool HasScheduledStart() const { return m_HasScheduledStart; }

    void ApplyParameters();
    // The audio manager's calls besides the updates: the pause state, the scheduled start.
    void UpdatePauseState();
    void ApplyScheduledStart(uint64_t startTick);
    double GetScheduledTime() const { return m_ScheduledTime; }
    void SetScheduledTime(double time) { m_ScheduledTime = time; }
    ListNode<AudioSource>& SourceNode() { return m_SourceNode; }
    ListNode<AudioSource>& ScheduledNode() { return m_ScheduledNode; }
    const SoundChannel& GetMainChannel() const { return m_Channel; }
    size_t GetOneShotCount() const;
    AudioKit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    AudioKit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }

    // A dying channel whose owning source this is.
    void OnChannelDestroyed(SoundChannelInstance* channel);
    // The kit's 3D rolloff: the owning source's gain at the distance (1 for a channel without source).
    static float RolloffCallback(AudioKit::Channel* channel, float distance);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Releases the groups and the filters' DSPs and stops everything (the audio manager runs it when it closes
    // the kit).
    void Cleanup();

    // In component order, the DSP of every filter on the game object: a built-in filter's, else a script
    // behaviour's script filter's; made when missing with `create`, else only looked up. Whether any was found.
    bool GetFilterDSPs(std::vector<AudioKit::DSP*>& dsps, bool create);
    // Moves every filter DSP except the one played as the main voice into the wet group (when it exists).
    void AttachFilters();
    // The script filter's DSP played as the main voice (a source without clip), or null.
    AudioKit::DSP* GetPlayingDSP() const { return m_PlayingDSP; }
    // The "OnDidAddComponent" handler.
    static void InitializeClass();

private:
    struct OneShot {
        explicit OneShot(const SoundChannel& c) : node(this), channel(c) {}
        ListNode<OneShot> node;
        SoundChannel channel;
    };
    void ConvertVersion1Rolloff(float minVolume, float maxVolume, float rolloffFactor);
    // The manager when a sound may start (audio on; a disabled source is warned about), after the groups are
    // made and routed and the output mixers woken; else null.
    AudioManager* PrepareToPlay();
    void EnsureGroups();
    // A suspended output mixer, and those it leads to, wake before a sound starts.
    void WakeOutputMixers();
    void RouteGroups();
    void FollowTransform() override;
    bool UpdateChannelSpatial(SoundChannelInstance* channel);
    void ShiftScheduledDelays(uint64_t ticks);
    template <class Function>
    void ForEachChannel(Function function);
    bool IsActiveAndEnabled();
    bool PlayCustomFilter();

    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_ReverbZoneMixCustomCurve;
    AnimationCurve m_SpreadCustomCurve;
    AnimationCurve m_RolloffCustomCurve;
    float m_ConeInsideAngle = 360.0f, m_ConeOutsideAngle = 360.0f, m_ConeOutsideVolume = 1.0f;
    int m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan2D = 0.0f;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;
    int m_RolloffMode = kRolloffLogarithmic;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    ListNode<OneShot> m_OneShots;
    PPtr<AudioClip> m_AudioClip;
    PPtr<Object> m_OutputAudioMixerGroup;
    ListNode<AudioSource> m_SourceNode;
    SoundChannel m_Channel;
    ListNode<AudioSource> m_ScheduledNode;
    double m_ScheduledTime = 0.0;
    AudioKit::ChannelGroup* m_DryGroup = nullptr;
    AudioKit::ChannelGroup* m_WetGroup = nullptr;
    AudioKit::DSP* m_PlayingDSP = nullptr;
    bool m_PlayOnAwake = true;
    bool m_HasScheduledStart = false;
    Vector3f m_LastPosition{0.0f, 0.0f, 0.0f};
    uint64_t m_PauseStartClock = 0;
    bool m_Paused = true;
    bool m_Upgraded = false;
};
