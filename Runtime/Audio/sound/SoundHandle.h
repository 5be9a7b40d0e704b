#pragma once
// Sound handles and the sound manager: a SoundHandle::Instance owns one loaded AudioKit sound (or a bank and the
// sub-sound taken from it) with its load state and the channels playing it; a SoundHandle is a counted weak
// reference to an instance; the SoundManager owns every instance, advances loading once per frame, starts
// channels requested while their sound was loading, and destroys instances nobody references. Main thread only.
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/Foundation/WeakPtrSharedData.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Serialization/StreamedResource.h"
#include "Platform/AudioKit/AudioKit.h"

#include <cstdint>
#include <string>

class SampleClip;
class SoundChannelInstance;
class SoundChannel;
class SoundManager;

// The shared record behind the weak references of sounds and channels: cleared when its target goes.
template <class T>
class SoundWeakRecord : public WeakPtrSharedData {
public:
    explicit SoundWeakRecord(T* target) : WeakPtrSharedData(kMemAudio), m_Target(target) {}
    void* GetTarget() const override { return m_Target; }
    T* Get() const { return m_Target; }
    void Clear() { m_Target = nullptr; }

private:
    T* m_Target;
};

class SoundHandle {
public:
    enum LoadState : int32_t { None = 0, LoadingContainer = 1, LoadingSubSound = 2, Loaded = 3, Failed = 4 };
    enum Flags : uint32_t { Shareable = 1u << 0, SingleChannel = 1u << 1 };

    class Instance {
    public:
        Instance(SoundManager& manager, AudioKit::MODE mode, uint32_t flags, SampleClip* clip, int32_t clipInstanceID);
        ~Instance();
        Instance(const Instance&) = delete;
        Instance& operator=(const Instance&) = delete;

        void UpdateLoadState();
        // A channel for this instance (possibly a clone for single-channel sounds, which `handle` then refers to).
        SoundChannel CreateChannel(SoundHandle& handle, bool paused);
        // Forced: stops every channel, detaches every handle, and hands the instance to the disposed list.
        void Dispose();
        void ReleaseIfNotReferenced();

        LoadState GetLoadState() const { return m_LoadState; }
        AudioKit::Sound* GetSound() const { return m_Sound; }
        AudioKit::MODE GetMode() const { return m_Mode; }
        uint32_t GetFlags() const { return m_Flags; }
        bool IsDisposed() const { return m_Disposed; }
        int32_t GetClipInstanceID() const { return m_ClipInstanceID; }
        SampleClip* GetClip() const { return m_Clip; }
        Instance* NextClone() const { return m_CloneNext; }
        // Channels started or waiting to start, and those waiting for the sound to load.
        ListNode<SoundChannelInstance>& Channels() { return m_Channels; }
        ListNode<SoundChannelInstance>& PendingChannels() { return m_PendingChannels; }
        SoundManager& GetManager() const { return m_Manager; }

    private:
        friend class SoundHandle;
        friend class SoundManager;
        void LinkCloneAfter(Instance& other);
        void UnlinkClone();
        void StartPendingChannels(bool& allStopped);
        // Whether the kit finished opening the sound (its user data then set); a failed open marks the instance
        // failed, one still under way (or a sound that can not be asked) answers false.
        bool FinishedOpening(AudioKit::Sound* sound);

        SoundManager& m_Manager;
        ListNode<Instance> m_Node;
        SoundUserDataGeneric m_UserData;
        int32_t m_SubSoundIndex = -1;
        ListNode<SoundChannelInstance> m_Channels;
        AudioKit::Sound* m_FSB = nullptr;
        AudioKit::Sound* m_Sound = nullptr;
        LoadState m_LoadState = LoadingContainer;
        AudioKit::MODE m_Mode = 0;
        int32_t m_ClipInstanceID = 0;
        SampleClip* m_Clip = nullptr;
        uint32_t m_Flags = 0;
        StreamedResource m_Resource;
        ListNode<SoundChannelInstance> m_PendingChannels;
        Instance* m_ClonePrev = this;
        Instance* m_CloneNext = this;
        bool m_Disposed = false;
        SoundWeakRecord<Instance>* m_WeakRecord = nullptr;
    };

    SoundHandle() = default;
    explicit SoundHandle(Instance* instance);
    SoundHandle(const SoundHandle& other);
    SoundHandle(SoundHandle&& other) noexcept;
    SoundHandle& operator=(const SoundHandle& other);
    SoundHandle& operator=(SoundHandle&& other) noexcept;
    ~SoundHandle();

    // The instance, or null once it has been disposed or destroyed.
    Instance* Get() const { return m_Record != nullptr ? m_Record->Get() : nullptr; }
    Instance* operator->() const { return Get(); }
    bool IsNull() const { return Get() == nullptr; }

    // Null for a null or failed instance.
    SoundChannel CreateChannel(bool paused);
    // Lets go of the instance (the handle becomes null); an instance nobody references is disposed.
    void Release();

private:
    SoundWeakRecord<Instance>* m_Record = nullptr;
};

// The accessor view of an instance.
struct SoundHandleAPI {
    static SoundHandle::LoadState GetLoadState(const SoundHandle::Instance* instance);
    // 0 unless loaded; else the sound's length in milliseconds.
    static float GetLengthMS(const SoundHandle::Instance* instance);
};

class SoundManager {
public:
    explicit SoundManager(AudioKit::System* system);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // A sound bank from a stretch of a file (shared with an equal loaded one unless forceNew).
    SoundHandle GetHandle(const StreamedResource& resource, int32_t subSoundIndex, AudioKit::MODE mode, uint32_t flags,
                          SampleClip* clip, int32_t clipInstanceID, bool forceNew);
    // A sound created directly; `out` holds it, or is null with the kit's code answered.
    AudioKit::RESULT createSound(const char* nameOrData, AudioKit::MODE mode,
                                 AudioKit::AUDIOKIT_CREATESOUNDEXINFO* exinfo, SoundHandle& out, uint32_t flags,
                                 SampleClip* clip, int32_t clipInstanceID);
    // Adopts a sound created elsewhere.
    SoundHandle GetHandleFromAudioKitSound(AudioKit::Sound* sound, uint32_t flags, SampleClip* clip,
                                           int32_t clipInstanceID);
    bool AwaitLoading(SoundHandle::Instance* instance);

    void Update();
    void UpdateChannels();
    void DisposeSound(SoundHandle::Instance* instance);
    void FlushDisposedSounds();
    void DynamicUnload(SoundHandle::Instance* instance);
    // Clips whose data were loaded on demand while playing (moved to the end when already listed).
    void RegisterModifiedClip(SampleClip* clip);
    void UnloadDynamicClip(SampleClip* clip);
    ListNode<SampleClip>& ModifiedClips() { return m_ModifiedClips; }

    AudioKit::System* GetSystem() const { return m_System; }
    ListNode<SoundChannelInstance>& Channels() { return m_Channels; }
    ListNode<SoundHandle::Instance>& LoadingList() { return m_Loading; }
    ListNode<SoundHandle::Instance>& LoadedList() { return m_Loaded; }
    ListNode<SoundHandle::Instance>& DisposedList() { return m_Disposed; }

    static void OnExitPlayModeStatic();

private:
    friend class SoundHandle::Instance;
    void Destroy(SoundHandle::Instance* instance);

    AudioKit::System* m_System;
    ListNode<SoundChannelInstance> m_Channels;
    ListNode<SoundHandle::Instance> m_Loading;
    ListNode<SoundHandle::Instance> m_Loaded;
    ListNode<SoundHandle::Instance> m_Disposed;
    ListNode<SampleClip> m_ModifiedClips;
};

// The sound manager of the running audio system, or null while it is closed (set by its owner).
SoundManager* GetSoundManagerPointer();
void SetSoundManagerPointer(SoundManager* manager);
