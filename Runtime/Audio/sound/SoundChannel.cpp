/*
 * Buffers the settings of a voice and passes them to an AudioKit channel, now or when one is
 * attached. A setter stores its value in the instance's SoundParameterBuffer, then either marks it
 * pending or forwards it. SetAudioKitChannel installs the user data and end callback, reads the
 * base frequency and replays what is pending. The end callback, or Stop on an instance that has no
 * kit channel and is not pending, deletes the instance. SoundChannel handles share a
 * reference-counted weak record with the instance, so they can outlive it without keeping it
 * alive.
 */
#include "Runtime/Audio/sound/SoundChannel.h"

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundGuards.h"
#include "Runtime/Foundation/LogAssert.h"

#include <algorithm>

using namespace AudioKit;

namespace {

constexpr const char* kChannelFile = "Runtime/Audio/sound/SoundChannel";

// The kit call of a setter, reported on failure under its expression; answers its code.
#define CHANNEL_CALL(expression) ReportAudioKitFailure((expression), kChannelFile, __LINE__, #expression)

}  // namespace

void SoundParameterBuffer::Apply(Channel* channel)
{
    // kAny is a summary bit that Mark sets along with the group flags, so one test skips the whole
    // list. Mark(kPan) on an empty buffer gives 0x80000200. The bit may also be set with no group
    // left, because a setter on an attached channel clears only its own flag; the pass then finds
    // nothing to send.
    if ((pending & kAny) == 0)
        return;
    pending &= ~kAny;
    // Tells whether a group was pending and clears its flag in the same step, so a stored value is
    // sent once per Mark. The other groups are untouched.
    auto take = [&](uint32_t flag) {
        const bool was = (pending & flag) != 0;
        pending &= ~flag;
        return was;
    };
    if (take(kMute))
        CHANNEL_CALL(channel->setMute(mute));
    if (take(kLoop))
        channel->setMode(loop ? AUDIOKIT_LOOP_NORMAL : AUDIOKIT_LOOP_OFF);
    if (take(kStartPosition))
        CHANNEL_CALL(channel->setPosition(startPositionPCM, AUDIOKIT_TIMEUNIT_PCM));
    if (take(kChannelGroup))
        CHANNEL_CALL(channel->setChannelGroup(channelGroup));
    if (take(kPriority))
        CHANNEL_CALL(channel->setPriority(priority));
    if (take(kReverb))
        CHANNEL_CALL(channel->setReverbProperties(&reverb));
    // Each of the three clock delays has its own flag and its own slot in delayHi and delayLo,
    // indexed by the delay type, so setting one never replaces another.
    if (take(kStartDelay))
        CHANNEL_CALL(channel->setDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_START, delayHi[AUDIOKIT_DELAYTYPE_DSPCLOCK_START],
                                       delayLo[AUDIOKIT_DELAYTYPE_DSPCLOCK_START]));
    if (take(kEndDelay))
        CHANNEL_CALL(channel->setDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_END, delayHi[AUDIOKIT_DELAYTYPE_DSPCLOCK_END],
                                       delayLo[AUDIOKIT_DELAYTYPE_DSPCLOCK_END]));
    if (take(kPauseDelay))
        CHANNEL_CALL(channel->setDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_PAUSE, delayHi[AUDIOKIT_DELAYTYPE_DSPCLOCK_PAUSE],
                                       delayLo[AUDIOKIT_DELAYTYPE_DSPCLOCK_PAUSE]));
    if (take(kPan))
        CHANNEL_CALL(channel->setPan(pan));
    // Position and velocity go together, once a position is pending; a velocity alone waits for one.
    if ((pending & kPosition) != 0) {
        // Both flags go at once because one kit call carries both vectors. If only a position was
        // given, the velocity sent is the last one stored, or the zero vector the buffer starts
        // with.
        pending &= ~(kPosition | kVelocity);
        CHANNEL_CALL(channel->set3DAttributes(&position, &velocity));
    }
    if (take(kConeOrientation))
        CHANNEL_CALL(channel->set3DConeOrientation(&coneOrientation));
    if (take(kConeSettings))
        CHANNEL_CALL(channel->set3DConeSettings(insideConeAngle, outsideConeAngle, outsideVolume));
    if (take(kDoppler))
        CHANNEL_CALL(channel->set3DDopplerLevel(dopplerLevel));
    if (take(kMinMaxDistance))
        CHANNEL_CALL(channel->set3DMinMaxDistance(minDistance, maxDistance));
    if (take(kPanLevel))
        CHANNEL_CALL(channel->set3DPanLevel(panLevel));
    if (take(kSpread))
        CHANNEL_CALL(channel->set3DSpread(spread));
    // Without this the early return at the top would skip the leftover velocity on later passes. A
    // lone velocity enters as 0x80000800, is 0x800 here, and leaves as 0x80000800 again.
    if ((pending & ~kAny) != 0)
        pending |= kAny;  // a velocity still waiting for its position
}

// Joins only the manager's channel list; the pending and instance nodes start unlinked. No kit
// channel exists yet, so setters called from here on buffer their values.
SoundChannelInstance::SoundChannelInstance(const SoundHandle& sound, bool paused, SoundManager& manager)
    : m_Sound(sound), m_InstanceNode(this), m_PendingNode(this), m_ManagerNode(this), m_Paused(paused)
{
    // The kit channel is later given the address of this member, and the callback uses the tag to
    // recognise it and recover the instance. It lives inside the object, so the address must not
    // stay on a channel after destruction.
    m_UserData = {SoundChannelUserDataTag(), this, kSoundChannelTypeName};
    m_WeakRecord = VexilNew<SoundWeakRecord<SoundChannelInstance>>(kMemAudio, this);
    SoundCheckMainThread("SoundChannelInstance::SoundChannelInstance(SoundHandle, bool)");
    m_ManagerNode.InsertBefore(manager.Channels());
}

SoundChannelInstance::~SoundChannelInstance()
{
    SoundCheckMainThread("virtual SoundChannelInstance::~SoundChannelInstance()");
    if (m_Source != nullptr) {
        AudioSource* source = m_Source;
        // Cleared before the source is told, so code that calls back into this object during the
        // notification finds no owning source.
        m_Source = nullptr;
        source->OnChannelDestroyed(this);
    }
    m_InstanceNode.RemoveFromList();
    m_PendingNode.RemoveFromList();
    m_ManagerNode.RemoveFromList();
    if (m_WeakRecord != nullptr) {
        // Clear comes before Release because SoundChannel handles may keep the record alive after
        // this object; they must find it empty instead of holding a dangling pointer.
        m_WeakRecord->Clear();
        m_WeakRecord->Release(kMemAudio);
        m_WeakRecord = nullptr;
    }
    // Reached with a channel only when the instance is deleted while still attached. The end
    // callback nulls the member first, so an ended channel is not called from here.
    if (m_AudioKitChannel != nullptr)
        m_AudioKitChannel->setUserData(nullptr);
}

// Setters: the value is kept; without a kit channel it waits (pending), with one it is passed on at once.
#define CHANNEL_SETTER(flags, store, expression)    \
    if (!SoundCheckMainThread(__PRETTY_FUNCTION__)) \
        return AUDIOKIT_ERR_INVALID_HANDLE;         \
    store;                                          \
    if (m_AudioKitChannel == nullptr) {             \
        m_Parameters.Mark(flags);                   \
        return AUDIOKIT_OK;                         \
    }                                               \
    m_Parameters.pending &= ~(flags);               \
    Channel* const channel = m_AudioKitChannel;     \
    return CHANNEL_CALL(expression)

// Either pointer may be null, and only the vectors given are stored and flagged. Two buffered
// calls, one with a position and one with a velocity, therefore combine into a single kit call in
// Apply.
RESULT SoundChannelInstance::set3DAttributes(const AUDIOKIT_VECTOR* position, const AUDIOKIT_VECTOR* velocity)
{
    if (!SoundCheckMainThread(__PRETTY_FUNCTION__))
        return AUDIOKIT_ERR_INVALID_HANDLE;
    uint32_t flags = 0;
    if (position != nullptr) {
        m_Parameters.position = *position;
        flags |= SoundParameterBuffer::kPosition;
    }
    if (velocity != nullptr) {
        m_Parameters.velocity = *velocity;
        flags |= SoundParameterBuffer::kVelocity;
    }
    if (m_AudioKitChannel == nullptr) {
        m_Parameters.Mark(flags);
        return AUDIOKIT_OK;
    }
    // The values now go straight to the kit, so an older pending mark for them is dropped;
    // otherwise the next Apply would send them again.
    m_Parameters.pending &= ~flags;
    return ReportAudioKitFailure(m_AudioKitChannel->set3DAttributes(position, velocity), kChannelFile, __LINE__,
                                 "m_AudioKitChannel->set3DAttributes(pos, vel)");
}

RESULT SoundChannelInstance::set3DConeOrientation(const AUDIOKIT_VECTOR* orientation)
{
    // The macro declares the local named channel that the last argument uses, and it returns on
    // every path, so it has to be the final statement of a setter. A null orientation leaves the
    // stored vector unchanged.
    CHANNEL_SETTER(SoundParameterBuffer::kConeOrientation,
                   if (orientation != nullptr) m_Parameters.coneOrientation = *orientation,
                   channel->set3DConeOrientation(orientation));
}

RESULT SoundChannelInstance::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    // The parentheses around the assignments keep them one macro argument; bare commas would split
    // them into several.
    CHANNEL_SETTER(SoundParameterBuffer::kConeSettings,
                   (m_Parameters.insideConeAngle = insideAngle, m_Parameters.outsideConeAngle = outsideAngle,
                    m_Parameters.outsideVolume = outsideVolume),
                   channel->set3DConeSettings(insideAngle, outsideAngle, outsideVolume));
}

RESULT SoundChannelInstance::set3DDopplerLevel(float level)
{
    CHANNEL_SETTER(SoundParameterBuffer::kDoppler, m_Parameters.dopplerLevel = level,
                   channel->set3DDopplerLevel(level));
}

RESULT SoundChannelInstance::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    CHANNEL_SETTER(SoundParameterBuffer::kMinMaxDistance,
                   (m_Parameters.minDistance = minDistance, m_Parameters.maxDistance = maxDistance),
                   channel->set3DMinMaxDistance(minDistance, maxDistance));
}

RESULT SoundChannelInstance::set3DPanLevel(float level)
{
    // Kept as given; an attached channel receives it clamped to 0..1.
    CHANNEL_SETTER(SoundParameterBuffer::kPanLevel, m_Parameters.panLevel = level,
                   channel->set3DPanLevel(std::clamp(level, 0.0f, 1.0f)));
}

RESULT SoundChannelInstance::set3DSpread(float degrees)
{
    CHANNEL_SETTER(SoundParameterBuffer::kSpread, m_Parameters.spread = degrees, channel->set3DSpread(degrees));
}

RESULT SoundChannelInstance::setChannelGroup(ChannelGroup* group)
{
    CHANNEL_SETTER(SoundParameterBuffer::kChannelGroup, m_Parameters.channelGroup = group,
                   channel->setChannelGroup(group));
}

RESULT SoundChannelInstance::setDelay(DELAYTYPE type, uint32_t high, uint32_t low)
{
    // The type indexes delayHi and delayLo, so it must be checked before anything is stored.
    if (type < 0 || type >= AUDIOKIT_DELAYTYPE_MAX)
        return AUDIOKIT_ERR_INVALID_PARAM;
    // Another type within range gets flag 0: its value is stored for getDelay and handed to an
    // attached channel, but it marks no group for Apply.
    const uint32_t flag = type == AUDIOKIT_DELAYTYPE_DSPCLOCK_START   ? uint32_t(SoundParameterBuffer::kStartDelay)
                          : type == AUDIOKIT_DELAYTYPE_DSPCLOCK_END   ? SoundParameterBuffer::kEndDelay
                          : type == AUDIOKIT_DELAYTYPE_DSPCLOCK_PAUSE ? SoundParameterBuffer::kPauseDelay
                                                                      : 0u;
    CHANNEL_SETTER(flag, (m_Parameters.delayHi[type] = high, m_Parameters.delayLo[type] = low),
                   channel->setDelay(type, high, low));
}

RESULT SoundChannelInstance::setMute(bool mute)
{
    CHANNEL_SETTER(SoundParameterBuffer::kMute, m_Parameters.mute = mute, channel->setMute(mute));
}

RESULT SoundChannelInstance::setPan(float pan)
{
    CHANNEL_SETTER(SoundParameterBuffer::kPan, m_Parameters.pan = pan, channel->setPan(pan));
}

RESULT SoundChannelInstance::setPriority(int32_t priority)
{
    CHANNEL_SETTER(SoundParameterBuffer::kPriority, m_Parameters.priority = priority, channel->setPriority(priority));
}

RESULT SoundChannelInstance::setReverbProperties(const AUDIOKIT_REVERB_CHANNELPROPERTIES* properties)
{
    CHANNEL_SETTER(SoundParameterBuffer::kReverb, if (properties != nullptr) m_Parameters.reverb = *properties,
                   channel->setReverbProperties(properties));
}

RESULT SoundChannelInstance::SetLoop(bool loop)
{
    CHANNEL_SETTER(SoundParameterBuffer::kLoop, m_Parameters.loop = loop,
                   channel->setMode(loop ? AUDIOKIT_LOOP_NORMAL : AUDIOKIT_LOOP_OFF));
}

#undef CHANNEL_SETTER

// Unlike the other setters, this answers AUDIOKIT_OK even when the kit refuses the seek. A failure
// is reported, except for not-ready, which is treated as a delay and kept pending.
RESULT SoundChannelInstance::SetPositionPCM(uint32_t samples)
{
    if (!SoundCheckMainThread(__PRETTY_FUNCTION__))
        return AUDIOKIT_ERR_INVALID_HANDLE;
    // Stored before the attempt because Update reads the sample position from here when it
    // retries.
    m_Parameters.startPositionPCM = samples;
    if (m_AudioKitChannel == nullptr) {
        m_Parameters.Mark(SoundParameterBuffer::kStartPosition);
        return AUDIOKIT_OK;
    }
    const RESULT result = m_AudioKitChannel->setPosition(samples, AUDIOKIT_TIMEUNIT_PCM);
    if (result == AUDIOKIT_ERR_NOTREADY) {
        m_Parameters.Mark(SoundParameterBuffer::kStartPosition);  // retried by Update
    } else {
        m_Parameters.pending &= ~SoundParameterBuffer::kStartPosition;
        ReportAudioKitFailure(result, kChannelFile, __LINE__, "result");
    }
    return AUDIOKIT_OK;
}

// Answers from the buffer, never from the kit channel, so it gives the last values passed to
// setDelay, or zero. Either output pointer may be null if the caller wants only one half.
RESULT SoundChannelInstance::getDelay(DELAYTYPE type, uint32_t* high, uint32_t* low) const
{
    if (type < 0 || type >= AUDIOKIT_DELAYTYPE_MAX)
        return AUDIOKIT_ERR_INVALID_PARAM;
    if (high != nullptr)
        *high = m_Parameters.delayHi[type];
    if (low != nullptr)
        *low = m_Parameters.delayLo[type];
    return AUDIOKIT_OK;
}

// The output is first filled with the buffered properties, which are the whole answer while no kit
// channel exists. With one attached, the same structure is then passed to the kit.
RESULT SoundChannelInstance::getReverbProperties(AUDIOKIT_REVERB_CHANNELPROPERTIES* out)
{
    if (out == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *out = m_Parameters.reverb;
    if (m_AudioKitChannel == nullptr)
        return AUDIOKIT_OK;
    AUDIOKIT_REVERB_CHANNELPROPERTIES* reverbproperties = out;
    return CHANNEL_CALL(m_AudioKitChannel->getReverbProperties(reverbproperties));
}

// A voice still waiting for its kit channel answers AUDIOKIT_OK with false, so false does not mean
// that the voice has ended.
RESULT SoundChannelInstance::isPlaying(bool* playing)
{
    if (playing == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *playing = false;
    if (m_AudioKitChannel == nullptr)
        return AUDIOKIT_OK;
    return CHANNEL_CALL(m_AudioKitChannel->isPlaying(playing));
}

// Null only detaches: the buffer and its pending flags stay as they are.
void SoundChannelInstance::SetAudioKitChannel(Channel* audiokitchannel)
{
    m_AudioKitChannel = audiokitchannel;
    if (audiokitchannel == nullptr)
        return;
    // Set before the callback is installed, since the callback finds its instance only through
    // this pointer.
    CHANNEL_CALL(audiokitchannel->setUserData(&m_UserData));
    CHANNEL_CALL(audiokitchannel->setCallback(AudioKitChannelCallback));
    // Must precede ApplyBufferedParameters, because UpdatePitch multiplies by this value. With the
    // initial 1.0 still in place, a pitch of 1 would ask for a frequency of 1.
    CHANNEL_CALL(audiokitchannel->getFrequency(&m_BaseFrequency));
    ApplyBufferedParameters();
}

void SoundChannelInstance::ApplyBufferedParameters()
{
    if (m_AudioKitChannel == nullptr)
        return;
    m_Parameters.Apply(m_AudioKitChannel);
    // Volume, pitch and pause have no pending flags, so they are sent on every call. Pause goes
    // last: a channel handed over paused is released only after its other settings have been sent.
    UpdateVolume();
    UpdatePitch();
    UpdatePauseState();
}

void SoundChannelInstance::UpdateVolume()
{
    if (m_AudioKitChannel == nullptr)
        return;
    // The one-shot scale counts only while the one-shot flag is set. A source volume of 0.5 with a
    // scale of 0.5 sends 0.25, and without the flag 0.5.
    const float mixVolume = m_OneShot ? m_SourceVolume * m_OneShotVolumeScale : m_SourceVolume;
    CHANNEL_CALL(m_AudioKitChannel->setVolume(mixVolume));
}

// Pitch is a ratio on the frequency read at attachment: a base of 44100 and a pitch of 2 set
// 88200. SetPitch only stores the ratio, so this must run afterwards for an attached channel to
// change.
void SoundChannelInstance::UpdatePitch()
{
    if (m_AudioKitChannel == nullptr)
        return;
    CHANNEL_CALL(m_AudioKitChannel->setFrequency(m_Pitch * m_BaseFrequency));
}

// SetPaused only stores the flag; this call is what passes it to an attached channel.
void SoundChannelInstance::UpdatePauseState()
{
    if (m_AudioKitChannel == nullptr)
        return;
    const bool paused = m_Paused;
    CHANNEL_CALL(m_AudioKitChannel->setPaused(paused));
}

// Callers must treat the instance as gone afterwards, since it may have been deleted. Only one
// that is on the pending list without a kit channel is sure to survive, and it merely records the
// request for IsStopRequested.
void SoundChannelInstance::Stop()
{
    if (m_PendingNode.IsInList())
        m_StopRequested = true;
    if (m_AudioKitChannel != nullptr) {
        // The end callback inside stop destroys this object: nothing of it is touched after the call.
        Channel* channel = m_AudioKitChannel;
        CHANNEL_CALL(channel->stop());
        return;
    }
    if (!m_PendingNode.IsInList()) {
        // Never started (its start failed) or never attached: it ends as the end callback would end it.
        VexilDelete(this, kMemAudio);
    }
}

// Retries a start position the kit was not ready to take. A failed attempt is not reported and
// leaves the flag set, so the next call tries again.
void SoundChannelInstance::Update()
{
    if (m_AudioKitChannel == nullptr || (m_Parameters.pending & SoundParameterBuffer::kStartPosition) == 0)
        return;
    if (m_AudioKitChannel->setPosition(m_Parameters.startPositionPCM, AUDIOKIT_TIMEUNIT_PCM) == AUDIOKIT_OK)
        m_Parameters.pending &= ~SoundParameterBuffer::kStartPosition;
}

// Runs for every callback type, but only the end of a voice has an effect. Off the main thread it
// does nothing and still answers AUDIOKIT_OK.
RESULT SoundChannelInstance::AudioKitChannelCallback(Channel* audiokitchannel, CHANNEL_CALLBACKTYPE type, void*, void*)
{
    if (!SoundCheckMainThread(__PRETTY_FUNCTION__))
        return AUDIOKIT_OK;
    void* userData = nullptr;
    ReportAudioKitFailure(audiokitchannel->getUserData(&userData), kChannelFile, __LINE__,
                          "audiokitchannel->getUserData ((void**)&userData)");
    auto* instance = static_cast<SoundChannelInstance*>(SoundUserDataObject(userData, SoundChannelUserDataTag()));
    if (instance != nullptr && type == AUDIOKIT_CHANNEL_CALLBACKTYPE_END) {
        // Both links are cut before the delete: the channel forgets the user data that dies with
        // the instance, and the null member keeps the destructor from calling the ended channel.
        CHANNEL_CALL(audiokitchannel->setUserData(NULL));
        instance->m_AudioKitChannel = nullptr;
        VexilDelete(instance, kMemAudio);
    }
    return AUDIOKIT_OK;
}

// ---- SoundChannel ----

SoundChannel::SoundChannel(SoundChannelInstance* instance)
{
    // The handle takes a reference on the record, not on the instance, so holding a SoundChannel
    // does not prolong the voice. A null instance gives a null handle.
    if (instance != nullptr && instance->m_WeakRecord != nullptr) {
        m_Record = instance->m_WeakRecord;
        m_Record->AddRef();
    }
}

SoundChannel::SoundChannel(const SoundChannel& other) : m_Record(other.m_Record)
{
    if (m_Record != nullptr)
        m_Record->AddRef();
}

SoundChannel& SoundChannel::operator=(const SoundChannel& other)
{
    // Handles that already share a record, self-assignment included, need no count change.
    // Otherwise the new record gains its reference before the old one is released.
    if (other.m_Record != m_Record) {
        if (other.m_Record != nullptr)
            other.m_Record->AddRef();
        if (m_Record != nullptr)
            m_Record->Release(kMemAudio);
        m_Record = other.m_Record;
    }
    return *this;
}

SoundChannel::~SoundChannel()
{
    if (m_Record != nullptr)
        m_Record->Release(kMemAudio);
}

// Can answer null for a voice that has ended, so test the handle before calling through it. Get
// gives the same pointer without the thread check.
SoundChannelInstance* SoundChannel::operator->() const
{
    if (!SoundCheckMainThread("SoundChannelInstance* SoundChannel::operator->() const"))
        return nullptr;
    return Get();
}

// Without a sound manager the result is a null handle. Otherwise the new instance is not owned by
// the returned handle: dropping every handle leaves it alive until Stop or the end callback
// deletes it.
SoundChannel SoundChannel::Create(const SoundHandle& sound, bool paused)
{
    SoundManager* manager = GetSoundManagerPointer();
    if (manager == nullptr)
        return SoundChannel();
    return SoundChannel(VexilNew<SoundChannelInstance>(kMemAudio, sound, paused, *manager));
}
