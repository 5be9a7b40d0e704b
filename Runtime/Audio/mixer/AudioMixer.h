#pragma once
// AudioMixer (240) and AudioMixerGroup (273): a mixer asset routes sources through its constant's group tree
// and moves it between snapshots; a group asset names one group of a mixer by GUID. The mixer's runtime is built
// on first need from its constant (never from a damaged one: "Mixer is not initialized"), its master group goes
// to the device through the audio manager's default group or into a group of another mixer, and scripts override
// exposed parameters by name with SetFloat. The audio manager keeps every loaded mixer in a list and updates it
// once per frame. Main thread.
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Platform/AudioKit/AudioKit.h"

#include <memory>
#include <vector>

namespace AudioMixerRuntime {
struct Memory;
}
class AudioMixer;

class AudioMixerGroup : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(AudioMixerGroup, NamedObject)
public:
    AudioMixerGroup(MemoryLabel label, ObjectCreationMode mode);
    ~AudioMixerGroup() override;
    // A copy made by instantiation gets a fresh GUID: it names no group of the mixer's constant.
    void AwakeFromLoad(int awakeMode) override;

    PPtr<AudioMixer> m_AudioMixer;
    AudioMixerGUID m_GroupID;
    std::vector<PPtr<AudioMixerGroup>> m_Children;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// AudioMixerSnapshot (272): names one snapshot of a mixer; its object name is matched against the constant's
// snapshot name hashes.
class AudioMixerSnapshot : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(AudioMixerSnapshot, NamedObject)
public:
    AudioMixerSnapshot(MemoryLabel label, ObjectCreationMode mode);
    ~AudioMixerSnapshot() override;
    // A copy made by instantiation gets a fresh GUID.
    void AwakeFromLoad(int awakeMode) override;

    PPtr<AudioMixer> m_AudioMixer;
    AudioMixerGUID m_SnapshotID;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class AudioMixer : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(AudioMixer, NamedObject)
public:
    AudioMixer(MemoryLabel label, ObjectCreationMode mode);
    ~AudioMixer() override;

    // Joins the audio manager's mixer list.
    void AwakeFromLoad(int awakeMode) override;
    // A start snapshot that does not resolve becomes the first of "m_Snapshots".
    void CheckConsistency() override;
    // Releases the runtime and the constant, and leaves the manager's list.
    void MainThreadCleanup() override;

    // The constant the runtime is built from (the content tools' data; tests write it in code). Releases the
    // runtime built from the former one.
    void SetConstant(const AudioMixerConstant& constant);
    const AudioMixerConstant* GetConstant() const { return m_Constant.get(); }
    AudioMixerRuntime::Memory* GetRuntime() const { return m_Runtime; }

    // True when the runtime exists or could be built now (a constant that checks out, the kit running).
    bool EnsureRuntime();
    void ReleaseRuntime();
    // Moves the master group under its destination: the named output group of another mixer, else the audio
    // manager's default group. An output group that does not resolve, or a chain of outputs that comes back to
    // a mixer already on it, logs "Invalid AudioMixerGroup output for mixer: %s, routing directly to device
    // output." and goes to the device.
    void UpdateOutputRouting();
    // The group's channel group (the mute group while it counts as muted); null when none has the GUID or there
    // is no runtime ("Mixer is not initialized").
    AudioKit::ChannelGroup* GetGroupChannelGroup(const AudioMixerGUID& guid);
    // Advances the snapshot transition by the frame's delta time.
    void Update(float deltaTime);
    // Wakes this mixer's runtime and those of the mixers its output leads to, in turn (a source starts playing
    // into one of its groups).
    void WakeOutputChain();
    // Whether the runtime is suspended (silent: its groups are not mixed).
    bool IsSuspended() const;
    // The override of an exposed parameter (by name); false with "Exposed name does not exist: %s" for a name
    // nothing exposes.
    bool SetFloat(const char* name, float value);
    bool ClearFloat(const char* name);
    void ClearAllFloats();
    // Moves to the snapshot of that name over `duration` seconds; "Snapshot name does not exist: %s" otherwise.
    bool TransitionToSnapshot(const char* name, float duration);
    // The constant's index of the snapshot "m_StartSnapshot" names, else of the first of "m_Snapshots"; 0 with
    // "Snapshot name does not exist: %s" for a snapshot the constant does not hold.
    int GetStartSnapshotIndex() const;
    // The per-frame suspend threshold as a power ratio (0 while suspend is off).
    float GetSuspendThresholdPower() const;

    ListNode<AudioMixer>& ManagerNode() { return m_Node; }

    PPtr<AudioMixerGroup> m_OutputGroup;
    PPtr<AudioMixerGroup> m_MasterGroup;
    std::vector<PPtr<AudioMixerSnapshot>> m_Snapshots;
    PPtr<AudioMixerSnapshot> m_StartSnapshot;
    float m_SuspendThreshold = -80.0f;  // dB
    bool m_EnableSuspend = true;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    AudioKit::ChannelGroup* ResolveOutput();

    std::unique_ptr<AudioMixerConstant> m_Constant;
    AudioMixerRuntime::Memory* m_Runtime = nullptr;
    AudioKit::System* m_RuntimeSystem = nullptr;
    ListNode<AudioMixer> m_Node;
};

void RegisterAudioMixerClassLifecycles();
