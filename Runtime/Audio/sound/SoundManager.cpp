/*
 * Carries a sound from request to destruction. The manager creates an instance and links it into
 * the loading or loaded list; Update advances loading, starts waiting channels and deletes what
 * sits on the disposed list. Handles share one counted record per instance, and clearing that
 * record turns all of them null at once. Disposal merely queues an instance, and deletion follows
 * in a later pass once its state is Loaded or Failed. Channels that can't start yet sit on two
 * lists of their instance, the pending one and the full one.
 */
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundGuards.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/GlobalCallbacks.h"

#include <chrono>
#include <string>
#include <thread>

using namespace AudioKit;

namespace {

constexpr const char* kSoundManagerFile = "Runtime/Audio/sound/SoundManager";
SoundManager* s_SoundManager = nullptr;

template <class T>
SoundWeakRecord<T>* NewRecord(T* target)
{
    return VexilNew<SoundWeakRecord<T>>(kMemAudio, target);
}

// Takes the pointer by reference and nulls it, so a second drop does nothing; Dispose and the
// destructor both rely on this.
template <class T>
void DropRecord(SoundWeakRecord<T>*& record)
{
    if (record == nullptr)
        return;
    record->Release(kMemAudio);
    record = nullptr;
}

std::string WithError(const char* format, RESULT result)
{
    char text[512];
    std::snprintf(text, sizeof text, format, ErrorString(result));
    return text;
}

// The start failures of CreateChannel and of the update pass: 10 and 54 warn, the rest are errors.
void LogPlayFailure(RESULT result, int32_t clipInstanceID)
{
    if (result == AUDIOKIT_ERR_CHANNEL_ALLOC) {
        VEXIL_WARNING_OBJECT("Ran out of virtual channels. Sound will not be played.", clipInstanceID);
    } else if (result == AUDIOKIT_ERR_NOTREADY) {
        VEXIL_WARNING_OBJECT(
            WithError("Streaming system overload -- deferring playback. AudioKit Error: %s", result).c_str(),
            clipInstanceID);
    } else {
        VEXIL_ERROR_OBJECT(WithError("Sound could not be played. AudioKit Error: %s", result).c_str(), clipInstanceID);
    }
}

}  // namespace

SoundManager* GetSoundManagerPointer() { return s_SoundManager; }
void SetSoundManagerPointer(SoundManager* manager) { s_SoundManager = manager; }

// ---- SoundHandle ----

SoundHandle::SoundHandle(Instance* instance)
{
    // After Dispose the instance has no record any more, so a handle made from it is null.
    if (instance != nullptr && instance->m_WeakRecord != nullptr) {
        m_Record = instance->m_WeakRecord;
        m_Record->AddRef();
    }
}

SoundHandle::SoundHandle(const SoundHandle& other) : m_Record(other.m_Record)
{
    if (m_Record != nullptr)
        m_Record->AddRef();
}

SoundHandle::SoundHandle(SoundHandle&& other) noexcept : m_Record(other.m_Record) { other.m_Record = nullptr; }

SoundHandle& SoundHandle::operator=(const SoundHandle& other)
{
    if (other.m_Record != m_Record) {
        SoundWeakRecord<Instance>* record = other.m_Record;
        // The new reference is counted before the old one is released, so nothing that Release
        // sets off can take the record away in between.
        if (record != nullptr)
            record->AddRef();
        Release();
        m_Record = record;
    }
    return *this;
}

SoundHandle& SoundHandle::operator=(SoundHandle&& other) noexcept
{
    if (&other != this) {
        // The old reference goes first, then the other handle's reference is taken over with its
        // count unchanged.
        Release();
        m_Record = other.m_Record;
        other.m_Record = nullptr;
    }
    return *this;
}

SoundHandle::~SoundHandle() { Release(); }

void SoundHandle::Release()
{
    if (m_Record == nullptr)
        return;
    // The instance must be read before the drop, which nulls m_Record, and asked after it, when
    // the count is already lower. Example: the instance's own reference plus this handle make 2;
    // the drop leaves 1, which ReleaseIfNotReferenced takes as unreferenced.
    Instance* instance = m_Record->Get();
    DropRecord(m_Record);
    if (instance != nullptr)
        instance->ReleaseIfNotReferenced();
}

SoundChannel SoundHandle::CreateChannel(bool paused)
{
    Instance* instance = Get();
    if (instance == nullptr || instance->m_LoadState == Failed)
        return SoundChannel();
    return instance->CreateChannel(*this, paused);
}

SoundHandle::LoadState SoundHandleAPI::GetLoadState(const SoundHandle::Instance* instance)
{
    return instance != nullptr ? instance->GetLoadState() : SoundHandle::None;
}

float SoundHandleAPI::GetLengthMS(const SoundHandle::Instance* instance)
{
    if (instance == nullptr || instance->GetLoadState() != SoundHandle::Loaded || instance->GetSound() == nullptr)
        return 0.0f;
    unsigned int length = 0;
    SOUND_REPORT(kSoundManagerFile, instance->GetSound()->getLength(&length, AUDIOKIT_TIMEUNIT_MS));
    return float(length);
}

// ---- SoundHandle::Instance ----

SoundHandle::Instance::Instance(SoundManager& manager, MODE mode, uint32_t flags, SampleClip* clip,
                                int32_t clipInstanceID)
    : m_Manager(manager), m_Node(this), m_Mode(mode), m_ClipInstanceID(clipInstanceID), m_Clip(clip), m_Flags(flags)
{
    // The kit is handed the address of m_UserData, which also points back here, so the instance
    // has to stay at one address for its whole life. The constructor joins no manager list:
    // whoever creates an instance sets its load state and inserts m_Node.
    m_UserData = {SoundInstanceUserDataTag(), this, kSoundInstanceTypeName};
    m_Channels.InitAsListHead();
    m_PendingChannels.InitAsListHead();
    m_WeakRecord = NewRecord(this);
}

// Channels end first, while the sound still exists; then the handles are cut off, the instance
// leaves its lists, and the kit sound is released last.
SoundHandle::Instance::~Instance()
{
    {
        SOUND_LOOP_GUARD(guard);
        // Takes the first channel afresh on each round instead of saving a next pointer, because
        // each branch is meant to remove that first channel. Pending channels need no walk of
        // their own: CreateChannel links them into m_Channels too.
        while (!m_Channels.IsListEmpty()) {
            guard.Check();
            SoundChannelInstance* channel = m_Channels.next->owner;
            if (channel->IsStopRequested() || channel->GetAudioKitChannel() == nullptr) {
                // A channel that never started ends here, as the end callback would end it.
                VexilDelete(channel, kMemAudio);
            } else {
                channel->Stop();  // its end callback destroys it and so unlinks it
                // Compares the address without reading through it, since Stop may already have
                // destroyed the channel.
                if (!m_Channels.IsListEmpty() && channel == m_Channels.next->owner)
                    VexilDelete(channel, kMemAudio);  // the kit had already let the voice go
            }
        }
    }
    if (m_WeakRecord != nullptr) {
        m_WeakRecord->Clear();
        DropRecord(m_WeakRecord);
    }
    UnlinkClone();
    m_Node.RemoveFromList();
    m_PendingChannels.RemoveFromList();
    // Releases one object, not both: while m_FSB is set, m_Sound is a sub-sound taken from it.
    // UpdateLoadState nulls m_FSB when the bank itself becomes the sound, so that case goes
    // through m_Sound.
    if (m_FSB != nullptr)
        SOUND_REPORT(kSoundManagerFile, m_FSB->release());
    else if (m_Sound != nullptr)
        SOUND_REPORT(kSoundManagerFile, m_Sound->release());
}

// The clones form a circular doubly linked ring in which a lone instance points at itself. Linking
// C after A in the ring A, B gives A, C, B. The old neighbour has to be read and repaired before
// other.m_CloneNext is overwritten.
void SoundHandle::Instance::LinkCloneAfter(Instance& other)
{
    UnlinkClone();
    m_ClonePrev = &other;
    m_CloneNext = other.m_CloneNext;
    other.m_CloneNext->m_ClonePrev = this;
    other.m_CloneNext = this;
}

// On a lone instance these writes all land on itself, so a repeated call is harmless; Dispose and
// the destructor both make it.
void SoundHandle::Instance::UnlinkClone()
{
    m_ClonePrev->m_CloneNext = m_CloneNext;
    m_CloneNext->m_ClonePrev = m_ClonePrev;
    m_ClonePrev = m_CloneNext = this;
}

bool SoundHandle::Instance::FinishedOpening(AudioKit::Sound* sound)
{
    OPENSTATE state = AUDIOKIT_OPENSTATE_LOADING;
    // A failed query leaves the load state as it was, so a later call can ask again.
    if (sound == nullptr || sound->getOpenState(&state, nullptr, nullptr, nullptr) != AUDIOKIT_OK)
        return false;
    if (state == AUDIOKIT_OPENSTATE_ERROR) {
        m_LoadState = Failed;
        return false;
    }
    if (state != AUDIOKIT_OPENSTATE_READY)
        return false;
    SOUND_REPORT(kSoundManagerFile, sound->setUserData(&m_UserData));
    return true;
}

// Moves at most one state per call. A bank with sub-sounds needs two successful calls,
// LoadingContainer to LoadingSubSound to Loaded, and the final states Loaded and Failed are left
// alone.
void SoundHandle::Instance::UpdateLoadState()
{
    if (!SoundCheckMainThread("void SoundHandle::Instance::UpdateLoadState()"))
        return;
    switch (m_LoadState) {
    case LoadingContainer: {
        if (!FinishedOpening(m_FSB))
            return;
        int numSubSounds = 0;
        if (SOUND_REPORT(kSoundManagerFile, m_FSB->getNumSubSounds(&numSubSounds)) != AUDIOKIT_OK)
            numSubSounds = 0;
        if (numSubSounds < 1) {
            // A bank without sub-sounds is the sound itself.
            m_Sound = m_FSB;
            // Ownership moves to m_Sound; keeping the pointer in both fields would make the bank
            // look like the parent of itself.
            m_FSB = nullptr;
            m_LoadState = Loaded;
            return;
        }
        // On failure the state stays LoadingContainer, so the next call requests the sub-sound
        // again.
        if (m_FSB->getSubSound(m_SubSoundIndex, &m_Sound) != AUDIOKIT_OK)
            return;
        m_LoadState = LoadingSubSound;
        return;
    }
    case LoadingSubSound:
        if (FinishedOpening(m_Sound))
            m_LoadState = Loaded;
        return;
    default:
        return;
    }
}

// Ends in one of three ways: a channel playing at once, a channel parked until Update can start
// it, or a null channel. A single-channel sound that already has a channel passes the request to a
// fresh clone.
SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle& handle, bool paused)
{
    if (!SoundCheckMainThread("SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle&, bool)"))
        return SoundChannel();
    if (m_LoadState == Failed)
        return SoundChannel();
    VEXIL_FAIL_IF_V(m_Disposed, SoundChannel(), "Error: Trying to play disposed sound!\n");
    if ((m_Flags & SingleChannel) != 0 && !m_Channels.IsListEmpty()) {
        // The final true forces a new instance; without it a shareable sound could be found again
        // and handed back as its own clone.
        SoundHandle clone =
            m_Manager.GetHandle(m_Resource, m_SubSoundIndex, m_Mode, m_Flags, m_Clip, m_ClipInstanceID, true);
        Instance* cloneInstance = clone.Get();
        if (cloneInstance == nullptr)
            return SoundChannel();
        // Joining the ring lets DynamicUnload reach the clone from the original.
        cloneInstance->LinkCloneAfter(*this);
        if (cloneInstance->m_LoadState == Failed) {
            cloneInstance->Dispose();
            return SoundChannel();
        }
        handle = clone;  // the caller now holds the clone
        // This goes one level deep: the new clone has no channels yet, so it does not clone again.
        if (cloneInstance->m_LoadState == Loaded)
            return cloneInstance->CreateChannel(handle, paused);
        auto* channel = VexilNew<SoundChannelInstance>(kMemAudio, handle, paused, m_Manager);
        // A waiting channel goes on both lists: the pending one so that it gets started, the full
        // one so that Dispose and the destructor find it.
        channel->m_PendingNode.InsertBefore(cloneInstance->m_PendingChannels);
        channel->m_InstanceNode.InsertBefore(cloneInstance->m_Channels);
        return SoundChannel(channel);
    }
    auto* channel = VexilNew<SoundChannelInstance>(kMemAudio, SoundHandle(this), paused, m_Manager);
    if (m_LoadState != Loaded) {
        channel->m_PendingNode.InsertBefore(m_PendingChannels);
        channel->m_InstanceNode.InsertBefore(m_Channels);
        return SoundChannel(channel);
    }
    Channel* kitChannel = nullptr;
    // The caller's paused wish went to the channel object when it was built; playSound gets a
    // constant true instead.
    const RESULT result = m_Manager.m_System->playSound(AUDIOKIT_CHANNEL_FREE, m_Sound, true, &kitChannel);
    if (result == AUDIOKIT_OK && kitChannel != nullptr) {
        channel->m_InstanceNode.InsertBefore(m_Channels);
        channel->SetAudioKitChannel(kitChannel);
        return SoundChannel(channel);
    }
    LogPlayFailure(result, m_ClipInstanceID);
    // Not-ready is the one failure that keeps the channel. The instance is already Loaded here, so
    // the retry comes from Update's walk over the loaded list. Any other failure deletes the
    // channel and answers null.
    if (result == AUDIOKIT_ERR_NOTREADY) {
        channel->m_PendingNode.InsertBefore(m_PendingChannels);
        channel->m_InstanceNode.InsertBefore(m_Channels);
        return SoundChannel(channel);
    }
    VexilDelete(channel, kMemAudio);
    return SoundChannel();
}

// Tries each waiting channel once. allStopped stays true when no channel still wanted to play,
// which includes an empty list, so Update checks for pending channels before it acts on the
// answer.
void SoundHandle::Instance::StartPendingChannels(bool& allStopped)
{
    allStopped = true;
    SOUND_LOOP_GUARD(guard);
    for (ListNode<SoundChannelInstance>* node = m_PendingChannels.next; node != &m_PendingChannels;) {
        guard.Check();
        // Read before the current channel can be deleted or unlinked.
        ListNode<SoundChannelInstance>* next = node->next;
        SoundChannelInstance* channel = node->owner;
        if (channel->IsStopRequested()) {
            // Stopped before its sound loaded: it never starts, and goes now.
            VexilDelete(channel, kMemAudio);
            node = next;
            continue;
        }
        // Cleared before the start is tried, so a failed start still counts as wanted and keeps
        // Update from disposing the sound. That channel stays on the pending list for another try.
        allStopped = false;
        Channel* kitChannel = nullptr;
        const RESULT result = m_Manager.m_System->playSound(AUDIOKIT_CHANNEL_FREE, m_Sound, true, &kitChannel);
        if (result == AUDIOKIT_OK && kitChannel != nullptr) {
            node->RemoveFromList();
            channel->SetAudioKitChannel(kitChannel);
        } else {
            LogPlayFailure(result, m_ClipInstanceID);
        }
        node = next;
    }
}

void SoundHandle::Instance::Dispose()
{
    // The extra reference keeps the count above 1 while channels stop and may let go of their
    // handles, so the instance can't be queued as unreferenced in the middle of the walk. When it
    // goes out of scope the record is already cleared, so its release no longer reaches the
    // instance.
    SoundHandle keep(this);
    {
        SOUND_LOOP_GUARD(guard);
        for (ListNode<SoundChannelInstance>* node = m_Channels.next; node != &m_Channels;) {
            guard.Check();
            ListNode<SoundChannelInstance>* next = node->next;
            node->owner->Stop();
            node = next;
        }
    }
    if (m_WeakRecord != nullptr) {
        // Handles elsewhere may still count the record; clearing it first makes their Get answer
        // null from here on.
        m_WeakRecord->Clear();
        DropRecord(m_WeakRecord);
    }
    UnlinkClone();
    // Queues the instance without deleting it, so it can still be touched until the manager's next
    // disposal pass.
    m_Manager.DisposeSound(this);
}

void SoundHandle::Instance::ReleaseIfNotReferenced()
{
    // A count of 1 is the instance's own reference. An instance that is still loading is left
    // where it is.
    if (m_WeakRecord != nullptr && m_WeakRecord->GetRefCount() == 1 && (m_LoadState == Loaded || m_LoadState == Failed))
        m_Manager.DisposeSound(this);
}

// ---- SoundManager ----

SoundManager::SoundManager(System* system) : m_System(system)
{
    m_Channels.InitAsListHead();
    m_Loading.InitAsListHead();
    m_Loaded.InitAsListHead();
    m_Disposed.InitAsListHead();
    m_ModifiedClips.InitAsListHead();
    GetGlobalCallbacks().globalIllumination14.Register(&SoundManager::OnExitPlayModeStatic);
}

// Order matters: loading sounds are driven to an end first, then loaded ones are disposed, then
// the disposed list is emptied. Both waits run under a loop guard, so a sound that takes more than
// 15 seconds to settle ends the process.
SoundManager::~SoundManager()
{
    GetGlobalCallbacks().globalIllumination14.Unregister(&SoundManager::OnExitPlayModeStatic);
    {
        SOUND_LOOP_GUARD(guard);
        while (!m_Loading.IsListEmpty()) {
            guard.Check();
            Update();
            m_System->update();
        }
    }
    {
        SOUND_LOOP_GUARD(guard);
        for (ListNode<SoundHandle::Instance>* node = m_Loaded.next; node != &m_Loaded;) {
            guard.Check();
            ListNode<SoundHandle::Instance>* next = node->next;
            node->owner->Dispose();
            node = next;
        }
    }
    FlushDisposedSounds();
    // Nodes left over are unlinked, not deleted, so that none keeps pointing at a list head that
    // is about to vanish.
    while (!m_Channels.IsListEmpty())
        m_Channels.next->RemoveFromList();
    m_Channels.RemoveFromList();
    m_Loading.RemoveFromList();
    m_Loaded.RemoveFromList();
    m_Disposed.RemoveFromList();
    while (!m_ModifiedClips.IsListEmpty())
        m_ModifiedClips.next->RemoveFromList();
    m_ModifiedClips.RemoveFromList();
}

SoundHandle SoundManager::GetHandle(const StreamedResource& resource, int32_t subSoundIndex, MODE mode, uint32_t flags,
                                    SampleClip* clip, int32_t clipInstanceID, bool forceNew)
{
    if (!SoundCheckMainThread("SoundHandle SoundManager::GetHandle(const StreamedResource&, int, AUDIOKIT_MODE, "
                              "unsigned int, SampleClip*, bool)"))
        return SoundHandle();
    // Looks through the loaded list alone. Resource, sub-sound index and mode must match and the
    // existing instance must be shareable; the caller's own flags are not compared.
    if (!forceNew) {
        SOUND_LOOP_GUARD(guard);
        for (ListNode<SoundHandle::Instance>* node = m_Loaded.next; node != &m_Loaded; node = node->next) {
            guard.Check();
            SoundHandle::Instance* instance = node->owner;
            if (instance->m_Resource == resource && instance->m_SubSoundIndex == subSoundIndex &&
                instance->m_Mode == mode && (instance->m_Flags & SoundHandle::Shareable) != 0 && !instance->m_Disposed)
                return SoundHandle(instance);
        }
    }
    auto* instance = VexilNew<SoundHandle::Instance>(kMemAudio, *this, mode, flags, clip, clipInstanceID);
    instance->m_LoadState = SoundHandle::LoadingContainer;
    instance->m_SubSoundIndex = subSoundIndex;
    instance->m_Resource = resource;
    const bool nonBlocking = (mode & AUDIOKIT_NONBLOCKING) != 0;
    // Inserting before the head appends at the end. A non-blocking sound waits on the loading list
    // for Update; a blocking one goes straight to the loaded list and is brought to its final
    // state below, before any handle to it exists.
    instance->m_Node.InsertBefore(nonBlocking ? m_Loading : m_Loaded);

    AUDIOKIT_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = 216;
    exinfo.fileoffset = unsigned(resource.m_Offset);
    exinfo.length = unsigned(resource.m_Size);
    exinfo.userdata = &instance->m_UserData;
    if (!nonBlocking)
        exinfo.suggestedsoundtype = AUDIOKIT_SOUND_TYPE_FSB;
    RESULT result = m_System->createSound(resource.m_Source.c_str(), mode, &exinfo, &instance->m_FSB);
    // A format error gets one second try with the sound type left open; other errors are final.
    if (result == AUDIOKIT_ERR_FORMAT) {
        exinfo.suggestedsoundtype = AUDIOKIT_SOUND_TYPE_UNKNOWN;
        result = m_System->createSound(resource.m_Source.c_str(), mode, &exinfo, &instance->m_FSB);
    }
    if (result != AUDIOKIT_OK) {
        char text[1024];
        std::snprintf(text, sizeof text, "Error: Cannot create AudioKit::Sound instance for resource %s, (%s)",
                      resource.m_Source.c_str(), ErrorString(result));
        VEXIL_ERROR(text);
        // Deleting the instance also takes its node off the list it joined above.
        Destroy(instance);
        return SoundHandle();
    }
    if (nonBlocking || AwaitLoading(instance))
        return SoundHandle(instance);
    Destroy(instance);
    return SoundHandle();
}

RESULT SoundManager::createSound(const char* nameOrData, MODE mode, AUDIOKIT_CREATESOUNDEXINFO* exinfo,
                                 SoundHandle& out, uint32_t flags, SampleClip* clip, int32_t clipInstanceID)
{
    if (!SoundCheckMainThread("AUDIOKIT_RESULT SoundManager::createSound(const char*, AUDIOKIT_MODE, "
                              "AUDIOKIT_CREATESOUNDEXINFO*, SoundHandle&, unsigned int, SampleClip*)")) {
        out = SoundHandle();
        return AUDIOKIT_ERR_INVALID_HANDLE;
    }
    auto* instance = VexilNew<SoundHandle::Instance>(kMemAudio, *this, mode, flags, clip, clipInstanceID);
    // There is no bank to step through, so the state starts at Loaded and AwaitLoading answers
    // true at once for a blocking sound.
    instance->m_LoadState = SoundHandle::Loaded;
    const bool nonBlocking = (mode & AUDIOKIT_NONBLOCKING) != 0;
    instance->m_Node.InsertBefore(nonBlocking ? m_Loading : m_Loaded);
    // Writes into the caller's struct, which still points at this instance after the call returns.
    if (exinfo != nullptr)
        exinfo->userdata = &instance->m_UserData;
    const RESULT result = m_System->createSound(nameOrData, mode, exinfo, &instance->m_Sound);
    if (result != AUDIOKIT_OK) {
        Destroy(instance);
        out = SoundHandle();
        return result;
    }
    if (nonBlocking || AwaitLoading(instance)) {
        out = SoundHandle(instance);
        return AUDIOKIT_OK;
    }
    Destroy(instance);
    out = SoundHandle();
    return AUDIOKIT_ERR_FILE_NOTFOUND;
}

SoundHandle SoundManager::GetHandleFromAudioKitSound(Sound* sound, uint32_t flags, SampleClip* clip,
                                                     int32_t clipInstanceID)
{
    if (sound == nullptr ||
        !SoundCheckMainThread("SoundHandle SoundManager::GetHandleFromAudioKitSound(AudioKit::Sound*, "
                              "unsigned int, SampleClip*)"))
        return SoundHandle();
    {
        SOUND_LOOP_GUARD(guard);
        for (ListNode<SoundHandle::Instance>* node = m_Loaded.next; node != &m_Loaded; node = node->next) {
            guard.Check();
            // A sound that is already wrapped gets a handle to its existing instance; two
            // instances would each release the same kit sound.
            if (node->owner->m_LoadState == SoundHandle::Loaded && node->owner->m_Sound == sound)
                return SoundHandle(node->owner);
        }
    }
    auto* instance = VexilNew<SoundHandle::Instance>(kMemAudio, *this, 0, flags, clip, clipInstanceID);
    // The instance now owns the sound, and its destructor releases it.
    instance->m_Sound = sound;
    SOUND_REPORT(kSoundManagerFile, sound->getMode(&instance->m_Mode));
    instance->m_LoadState = SoundHandle::Loaded;
    instance->m_Node.InsertBefore(m_Loaded);
    return SoundHandle(instance);
}

// Does not sleep: it steps the state at most twice, enough for LoadingContainer to LoadingSubSound
// to Loaded. Null answers true, and Failed is the one state that answers false.
bool SoundManager::AwaitLoading(SoundHandle::Instance* instance)
{
    if (instance == nullptr)
        return true;
    auto done = [&] {
        return instance->m_LoadState == SoundHandle::Loaded || instance->m_LoadState == SoundHandle::Failed;
    };
    if (done())
        return instance->m_LoadState != SoundHandle::Failed;
    instance->UpdateLoadState();
    if (done())
        return instance->m_LoadState != SoundHandle::Failed;
    instance->UpdateLoadState();
    return instance->m_LoadState != SoundHandle::Failed;
}

void SoundManager::UpdateChannels()
{
    SOUND_LOOP_GUARD(guard);
    for (ListNode<SoundChannelInstance>* node = m_Channels.next; node != &m_Channels;) {
        guard.Check();
        // Read before the update, so the walk goes on even if the channel leaves the list during
        // it.
        ListNode<SoundChannelInstance>* next = node->next;
        node->owner->Update();
        node = next;
    }
}

// Runs in a fixed order: channels, loading sounds, parked channels, disposed sounds. An instance
// queued during the loading walk is therefore deleted by the last walk of the same call if it has
// loaded or failed.
void SoundManager::Update()
{
    if (!SoundCheckMainThread("void SoundManager::Update()"))
        return;
    UpdateChannels();
    {
        SOUND_LOOP_GUARD(guard);
        for (ListNode<SoundHandle::Instance>* node = m_Loading.next; node != &m_Loading;) {
            guard.Check();
            // The current node may move to another list below; following its new next pointer
            // would lead into that list and miss this loop's end.
            ListNode<SoundHandle::Instance>* next = node->next;
            SoundHandle::Instance* instance = node->owner;
            instance->UpdateLoadState();
            if (instance->m_LoadState == SoundHandle::Loaded) {
                bool allStopped = false;
                const bool hadPending = !instance->m_PendingChannels.IsListEmpty();
                if (hadPending)
                    instance->StartPendingChannels(allStopped);
                // Everyone who asked for this sound stopped it before it was ready, so it is
                // dropped. With no channel waiting it is kept as loaded.
                if (hadPending && allStopped)
                    DisposeSound(instance);
                else
                    instance->m_Node.InsertBefore(m_Loaded);
            } else if (instance->m_LoadState == SoundHandle::Failed) {
                DisposeSound(instance);
            }
            node = next;
        }
    }
    {
        // Channels parked on a loaded instance after a not-ready answer are retried here too.
        SOUND_LOOP_GUARD(guard);
        for (ListNode<SoundHandle::Instance>* node = m_Loaded.next; node != &m_Loaded; node = node->next) {
            guard.Check();
            if (!node->owner->m_PendingChannels.IsListEmpty()) {
                bool allStopped = false;
                node->owner->StartPendingChannels(allStopped);
            }
        }
    }
    SOUND_LOOP_GUARD(guard);
    for (ListNode<SoundHandle::Instance>* node = m_Disposed.next; node != &m_Disposed;) {
        guard.Check();
        ListNode<SoundHandle::Instance>* next = node->next;
        SoundHandle::Instance* instance = node->owner;
        // One disposed while still loading stays until it loaded or failed, then goes like the rest.
        if (instance->m_LoadState == SoundHandle::Loaded || instance->m_LoadState == SoundHandle::Failed)
            Destroy(instance);
        else
            instance->UpdateLoadState();
        node = next;
    }
}

// Moves the node from its current list to the disposed list. The flag makes repeated calls
// harmless and stops GetHandle from sharing the instance and CreateChannel from playing it.
void SoundManager::DisposeSound(SoundHandle::Instance* instance)
{
    if (instance == nullptr || instance->m_Disposed)
        return;
    instance->m_Node.InsertBefore(m_Disposed);
    instance->m_Disposed = true;
}

// Must run on the main thread, since elsewhere Update returns without emptying the list. With a 10
// ms sleep per round, the guard's 15 seconds allow roughly 1500 rounds at most.
void SoundManager::FlushDisposedSounds()
{
    SOUND_LOOP_GUARD(guard);
    while (!m_Disposed.IsListEmpty()) {
        guard.Check();
        Update();
        m_System->update();
        if (!m_Disposed.IsListEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Disposes an instance and all its clones. The neighbour is read first because Dispose unlinks the
// instance and leaves it pointing at itself. In the ring A, B: A goes, B is then alone, so B is
// disposed and the loop ends.
void SoundManager::DynamicUnload(SoundHandle::Instance* instance)
{
    if (instance == nullptr)
        return;
    SOUND_LOOP_GUARD(guard);
    for (;;) {
        guard.Check();
        SoundHandle::Instance* next = instance->m_CloneNext;
        const bool alone = next == instance;
        instance->Dispose();
        if (alone)
            return;
        instance = next;
    }
}

void SoundManager::RegisterModifiedClip(SampleClip* clip)
{
    if (clip != nullptr)
        clip->ModifiedClipNode().InsertBefore(m_ModifiedClips);
}

void SoundManager::UnloadDynamicClip(SampleClip* clip)
{
    if (clip == nullptr)
        return;
    // Reaches the clones too, through DynamicUnload. The clip leaves the modified list even when
    // it has no sound.
    if (SoundHandle::Instance* instance = clip->GetSoundHandle().Get())
        DynamicUnload(instance);
    clip->ModifiedClipNode().RemoveFromList();
}

// The destructor unlinks the instance from its list, so a walk that calls this must already hold
// the next node.
void SoundManager::Destroy(SoundHandle::Instance* instance) { VexilDelete(instance, kMemAudio); }

void SoundManager::OnExitPlayModeStatic()
{
    // Clips loaded on demand while playing go back to their stored state when play mode ends; the player never
    // leaves play mode, so nothing is kept for it.
}
