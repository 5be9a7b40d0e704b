/*
 * Plays a game object's sounds: a source holds one main voice and a list of one-shots, a listener
 * supplies the point they are heard from, and both follow their transforms. Starting a voice goes
 * through PrepareToPlay, which makes and wires the dry and wet channel groups; the voice then
 * joins the dry group, receives the stored settings, and the source is registered with the
 * AudioManager. Setters store a value and push it to the live voices through ForEachChannel, while
 * FollowTransform refreshes position and distance-driven values. Channels point back to their
 * source, so a channel that outlives it has to be detached first. A script filter serves either a
 * source or the listener, and each side checks for the other before taking one.
 */
#include "Runtime/Audio/AudioSource.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioFilters.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/sound/SoundGuards.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

using namespace AudioKit;

namespace {

constexpr const char* kSourceFile = "Runtime/Audio/AudioSource";
constexpr const char* kListenerFile = "Runtime/Audio/AudioListener";
constexpr int kRigidbodyClassID = 54;
constexpr uint32_t kPlayOnAwakeMetaFlags = 0x800;

AUDIOKIT_VECTOR ToKit(const Vector3f& v) { return AUDIOKIT_VECTOR{v.x, v.y, v.z}; }

// Falls back to the origin for an object without a transform. Callers use it to seed
// m_LastPosition and to place one-shots.
Vector3f WorldPosition(const Vexil::Component& component)
{
    Transform* transform = component.GetGameObject().GetTransformPtr();
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

// The active time step's inverse delta (the fixed step's during fixed updates); 0 without a time manager.
float InvDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetInvDeltaTime() : 0.0f;
}

// The value a distance curve gives at normalised distance x: its only key's value, else the curve at x clamped
// to its key range.
float CurveValue(AnimationCurve& curve, float x)
{
    if (curve.GetKeyCount() == 1)
        return curve.GetKey(0).value;
    // Without keys there is no range to clamp to, so an empty curve counts as 0.
    if (curve.GetKeyCount() == 0)
        return 0.0f;
    // With keys from 0 to 1, x = 1.5 is evaluated at 1, so the curve's behaviour outside its keys
    // plays no part here.
    const std::pair<float, float> range = curve.GetRange();
    return curve.Evaluate(std::clamp(x, range.first, range.second));
}

// Replaces the whole curve by one key at time 0. CurveValue treats such a curve as a constant, so
// this is how a plain value is stored in a distance curve.
void SetSingleKey(AnimationCurve& curve, float value)
{
    const AnimationCurve::Keyframe key(0.0f, value);
    curve.Assign(&key, &key + 1);
}

// Limits constant curves only; a curve with several keys is left as it is.
void ClampSingleKey(AnimationCurve& curve, float high)
{
    if (curve.GetKeyCount() != 1)
        return;
    AnimationCurve::Keyframe key = curve.GetKey(0);
    key.value = std::clamp(key.value, 0.0f, high);
    curve.Assign(&key, &key + 1);
}

// Keys at time t become keys at t * factor, with both slopes divided by it.
void ScaleCurveTimes(AnimationCurve& curve, float factor)
{
    // Works on a copy, because Assign replaces the curve's keys. With factor 1/500, a key at 250
    // with slope -0.002 moves to 0.5 with slope -1: time shrinks 500 times, so the slope grows 500
    // times and the shape stays the same.
    std::vector<AnimationCurve::Keyframe> keys(curve.GetKeys().begin(), curve.GetKeys().end());
    for (AnimationCurve::Keyframe& key : keys) {
        key.time *= factor;
        key.inSlope /= factor;
        key.outSlope /= factor;
    }
    if (!keys.empty())
        curve.Assign(keys.data(), keys.data() + keys.size());
}

// A script behaviour's script filter DSP: made when asked, else only looked up.
DSP* ScriptFilterDSP(Vexil::Component& component, bool create)
{
    // The class check has to come first, since the static_cast below verifies nothing itself.
    if (!IsDerivedFromClassID(component.GetClassID(), TransilBehaviour::GetClassIDStatic()))
        return nullptr;
    auto& behaviour = static_cast<TransilBehaviour&>(component);
    return ToAudioKitDSP(create ? behaviour.GetOrCreateAudioFilterDSP() : behaviour.GetAudioFilterDSP());
}

// Reads the filter object back from the DSP's user data. A null DSP and a failed read both give
// null, so callers need just one test.
AudioCustomFilter* CustomFilterOf(DSP* dsp)
{
    void* userData = nullptr;
    if (dsp == nullptr || dsp->getUserData(&userData) != AUDIOKIT_OK)
        return nullptr;
    return static_cast<AudioCustomFilter*>(userData);
}

// Places filters that are added after the listener was set up. The cast relies on InitializeClass
// registering this handler for the listener's own class.
void ListenerDidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}
// Does nothing until the source has made its groups, because AttachFilters returns without a wet
// group; Play and PlayOneShot attach the filters then.
void SourceDidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<AudioSource*>(receiver)->AttachFilters();
}

}  // namespace

// ---- AudioBehaviour ----

AudioBehaviour::AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
AudioBehaviour::~AudioBehaviour() = default;

// Adds no stored fields of its own; only the base class data pass through.
template <class TransferFunction>
void AudioBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(AudioBehaviour, 180, true)

bool AudioBehaviour::InVelocityUpdateMode(int mode)
{
    // 0 means undecided. The first call walks from this object up through its parents and settles
    // on 1 when one of them carries a rigidbody, else on 2. The walk is not repeated while the
    // value is non-zero.
    if (m_VelocityUpdateMode == 0) {
        m_VelocityUpdateMode = 2;
        for (Transform* transform = GetGameObject().GetTransformPtr(); transform != nullptr;
             transform = transform->GetParent())
            if (transform->GetGameObject().FindComponentByClassID(kRigidbodyClassID) != nullptr)
                m_VelocityUpdateMode = 1;
    }
    return m_VelocityUpdateMode == mode;
}

// Update and FixedUpdate both ask for the mode, and just one of them matches. The transform is
// thus followed once per step of the kind that moves it, and the position change is divided by the
// matching time step.
void AudioBehaviour::Update()
{
    if (InVelocityUpdateMode(2))
        FollowTransform();
}

void AudioBehaviour::FixedUpdate()
{
    if (InVelocityUpdateMode(1))
        FollowTransform();
}

// ---- AudioListener ----

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode), m_Node(this) {}

// Unlinks the node so that the list it sits in does not keep a pointer into freed memory.
AudioListener::~AudioListener() { m_Node.RemoveFromList(); }

template <class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void AudioListener::AddToManager()
{
    // Seeds the last position before the first FollowTransform. Left at the origin, an object at x
    // = 100 would appear to move at 5000 units per second in a first step of 0.02 s.
    m_LastPosition = WorldPosition(*this);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioListener(this);
    ApplyFilters();
}

// Puts the DSP of each filter on this object into the manager's FX_IgnoreVolume group. It can run
// again at any time, as it does after a component is added, because a DSP is taken out before it
// is put back in.
void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetChannelGroup_FX_IgnoreVolume() == nullptr || GetGameObjectPtr() == nullptr)
        return;
    Vexil::GameObject& gameObject = GetGameObject();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        Vexil::Component& component = gameObject.GetComponentAtIndex(i);
        DSP* dsp = nullptr;
        if (AudioFilter* filter = AudioFilter::AsAudioFilter(&component)) {
            dsp = filter->GetOrCreateDSP();
        } else if ((dsp = ScriptFilterDSP(component, true)) != nullptr) {
            AudioCustomFilter* customFilter = CustomFilterOf(dsp);
            // A script filter has a single DSP, so one that a source plays as its voice cannot
            // also process the listener's mix. PlayCustomFilter makes the opposite check through
            // GetListener.
            if (customFilter != nullptr && customFilter->GetPlayingSource() != nullptr) {
                VEXIL_WARNING_OBJECT(("The script filter on " + std::string(gameObject.GetName()) +
                                      " already plays through its AudioSource: the AudioListener leaves it there.")
                                         .c_str(),
                                     GetInstanceID());
                continue;
            }
            // Marks the filter as taken, which makes PlayCustomFilter refuse it later.
            if (customFilter != nullptr)
                customFilter->SetListener(this);
        }
        if (dsp == nullptr)
            continue;
        // Removing first turns a repeated call into a move instead of a second insertion.
        SOUND_REPORT(kListenerFile, dsp->remove());
        SOUND_REPORT(kListenerFile, GetAudioManager().GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0));
    }
}

void AudioListener::InitializeClass()
{
    RegisterMessageHandler(GetClassIDStatic(), kOnDidAddComponent, ListenerDidAddComponent, 2);
}

// Without a manager the node is unlinked directly, so the listener leaves its list in either case.
void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioListener(this);
    else
        m_Node.RemoveFromList();
}

void AudioListener::FollowTransform()
{
    Transform* transform = GetGameObject().GetTransformPtr();
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    // A move of 0.5 units in a 0.02 s step gives 0.5 * 50 = 25 units per second. Without a time
    // manager the factor is 0 and so is the velocity.
    const Vector3f velocity = (position - m_LastPosition) * InvDeltaTime();
    const Vector3f forward = transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    const Vector3f up = transform->TransformDirection(Vector3f(0.0f, 1.0f, 0.0f));
    GetAudioManager().UpdateListener(ToKit(position), ToKit(velocity), ToKit(forward), ToKit(up));
    // Stored last, because the velocity above needs the previous position.
    m_LastPosition = position;
}

VEXIL_IMPLEMENT_OBJECT_CLASS(AudioListener, 81, false)

// ---- AudioSource ----

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode), m_SourceNode(this), m_ScheduledNode(this)
{
    // The member is the head of a circular list and carries no record itself. The loops over
    // one-shots stop when they come back to it, so it must be linked to itself before the first of
    // them runs.
    m_OneShots.InitAsListHead();
    for (AnimationCurve* curve : {&m_PanLevelCustomCurve, &m_ReverbZoneMixCustomCurve, &m_SpreadCustomCurve}) {
        curve->SetPreInfinity(2);
        curve->SetPostInfinity(2);
    }
    // A new source starts with pan level 1, whereas CheckConsistency fills an empty pan curve with
    // 0. A source that went through Reset therefore ends at 0 instead.
    SetSingleKey(m_PanLevelCustomCurve, 1.0f);
    SetSingleKey(m_SpreadCustomCurve, 0.0f);
    SetSingleKey(m_ReverbZoneMixCustomCurve, 1.0f);
}

AudioSource::~AudioSource()
{
    // The destructor detaches voices but does not stop them. Both list nodes go first, so that no
    // list can still reach the source while it is taken apart.
    m_ScheduledNode.RemoveFromList();
    m_SourceNode.RemoveFromList();
    // Voices that outlive their source must not call back into it.
    if (SoundChannelInstance* main = m_Channel.Get())
        main->SetOwningSource(nullptr);
    m_Channel = SoundChannel();
    // The loop ends only because deleting a record also takes its node out of the list. The
    // channel is detached beforehand, since the pointer back to this source would otherwise
    // dangle.
    while (!m_OneShots.IsListEmpty()) {
        OneShot* record = m_OneShots.next->owner;
        if (SoundChannelInstance* channel = record->channel.Get())
            channel->SetOwningSource(nullptr);
        VexilDelete(record, kMemAudio);
    }
    // A filter still played by this source must not point at it afterwards.
    if (AudioCustomFilter* filter = CustomFilterOf(m_PlayingDSP);
        filter != nullptr && filter->GetPlayingSource() == this)
        filter->SetPlayingSource(nullptr);
    m_PlayingDSP = nullptr;
}

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(kVersion);
    if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
        // Remembered for CheckConsistency, which adapts the pan level and reverb mix of sources
        // loaded from older data.
        if (!transfer.StoredVersionIs(kVersion))
            m_Upgraded = true;
        // Version 1 has its own short field list, so this branch reads it and returns before the
        // current layout. Fields not named here keep the values they already had, and the three
        // rolloff numbers live only long enough to be turned into a curve.
        if (transfer.StoredVersionIs(1)) {
            float minVolume = 0.0f, maxVolume = 1.0f, rolloffFactor = 1.0f;
            transfer.Transfer(m_AudioClip, "m_audioClip");
            transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kPlayOnAwakeMetaFlags);
            transfer.Transfer(m_Volume, "m_Volume");
            transfer.Transfer(m_Pitch, "m_Pitch");
            transfer.Transfer(minVolume, "m_MinVolume");
            transfer.Transfer(maxVolume, "m_MaxVolume");
            transfer.Transfer(rolloffFactor, "m_RolloffFactor");
            transfer.Transfer(m_Loop, "Loop");
            ConvertVersion1Rolloff(minVolume, maxVolume, rolloffFactor);
            return;
        }
    }
    transfer.Transfer(m_OutputAudioMixerGroup, "OutputAudioMixerGroup");
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kPlayOnAwakeMetaFlags);
    // The bools take less than four bytes, so each run of them is padded before the next wider
    // value. The calls' order and these alignments together form the stored layout.
    transfer.AlignTo4();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.AlignTo4();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.AlignTo4();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
    transfer.Transfer(m_ReverbZoneMixCustomCurve, "reverbZoneMixCustomCurve");
    if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
        // Older data keep the distance curves over distance; they run over distance / MaxDistance now.
        if (transfer.StoredVersionIs(2) && m_MaxDistance > 0.0f) {
            // MaxDistance has been read by now, which the division depends on; the test above
            // keeps a zero distance from producing an infinite factor.
            const float factor = 1.0f / m_MaxDistance;
            ScaleCurveTimes(m_RolloffCustomCurve, factor);
            ScaleCurveTimes(m_PanLevelCustomCurve, factor);
            ScaleCurveTimes(m_SpreadCustomCurve, factor);
        }
    }
}

// Samples the version 1 falloff formula into curve keys and switches the source to the custom
// mode. m_Volume must already be loaded, as it is part of each sampled value.
void AudioSource::ConvertVersion1Rolloff(float minVolume, float maxVolume, float rolloffFactor)
{
    const float volume = m_Volume;
    // Computes volume / (1 + rolloffFactor * (d - 1)) within the two volume limits. With volume,
    // factor and maxVolume all 1, d = 2 gives 0.5, and d = 0.1 gives 10, cut to 1. At d = 0 the
    // denominator is 0, so the fraction is replaced by 1 to avoid the division.
    auto gain = [&](float d) {
        const float denominator = (d - 1.0f) * rolloffFactor + 1.0f;
        float g = volume * (denominator > 0.0f ? 1.0f / denominator : 1.0f);
        // Two separate steps instead of std::clamp, which is undefined when the lower limit
        // exceeds the upper one. If the stored limits are in that order, minVolume wins.
        g = std::min(g, maxVolume);
        return std::max(g, minVolume);
    };
    std::vector<AnimationCurve::Keyframe> keys;
    // Keeps the first key at a given time and drops later ones, so the curve never has two keys at
    // one time. With MaxDistance 0, for instance, both end keys coincide and one remains.
    auto add = [&](AnimationCurve::Keyframe key) {
        for (const AnimationCurve::Keyframe& existing : keys)
            if (existing.time == key.time)
                return;
        keys.push_back(key);
    };
    add(AnimationCurve::Keyframe(0.0f, gain(0.0f)));
    // Doubling the step puts the keys close together near the source, where the gain changes
    // fastest. With MaxDistance 500 this makes 13 keys, from 0.1 to 409.6, plus one at each end.
    for (float d = 0.1f; d < m_MaxDistance; d *= 2.0f) {
        AnimationCurve::Keyframe key(d, gain(d));
        // The slopes are taken over a tenth of d, to the left and to the right separately. Where
        // the gain reaches one of its limits the two differ, and the bend stays in the curve
        // instead of being smoothed away.
        key.inSlope = (gain(d) - gain(0.9f * d)) / (0.1f * d);
        key.outSlope = (gain(1.1f * d) - gain(d)) / (0.1f * d);
        add(key);
    }
    add(AnimationCurve::Keyframe(m_MaxDistance, gain(m_MaxDistance)));
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    m_RolloffCustomCurve.Assign(keys.data(), keys.data() + keys.size());
    m_RolloffMode = kRolloffCustom;
}

// Brings loaded or reset values into the ranges the rest of the class expects and gives each empty
// curve a default. Filling comes before clamping, so that the defaults pass through the same
// limits.
void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    m_Priority = std::clamp(m_Priority, 0, 256);
    m_Pitch = std::clamp(m_Pitch, -3.0f, 3.0f);
    m_DopplerLevel = std::clamp(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // Aims to keep the maximum just above the minimum and in any case above 0. For larger
    // minimums, such as 100, the margin is lost in float rounding and both can be equal, so
    // RolloffCallback still tests the difference before dividing by it.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance + 0.000001f);

    if (m_RolloffCustomCurve.GetKeyCount() == 0) {
        // The default falls from 1 at the source to 0 at normalised distance 1, which is
        // MaxDistance.
        const AnimationCurve::Keyframe keys[] = {{0.0f, 1.0f}, {1.0f, 0.0f}};
        m_RolloffCustomCurve.Assign(keys, keys + 2);
    }
    if (m_PanLevelCustomCurve.GetKeyCount() == 0)
        SetSingleKey(m_PanLevelCustomCurve, 0.0f);
    if (m_SpreadCustomCurve.GetKeyCount() == 0)
        SetSingleKey(m_SpreadCustomCurve, 0.0f);
    if (m_ReverbZoneMixCustomCurve.GetKeyCount() == 0)
        SetSingleKey(m_ReverbZoneMixCustomCurve, 1.0f);
    ClampSingleKey(m_RolloffCustomCurve, 1.0f);
    ClampSingleKey(m_PanLevelCustomCurve, 1.0f);
    ClampSingleKey(m_SpreadCustomCurve, 1.0f);
    // The reverb mix may go above 1: UpdateChannelSpatial turns 1.1 into a Room value of 1000,
    // while 1 gives 0.
    ClampSingleKey(m_ReverbZoneMixCustomCurve, 1.1f);

    // In data from an older version, a constant pan level is set to 0 when the clip is not marked
    // m_Legacy3D. A pan curve with several keys is left alone, and so is a source without a clip.
    if (m_Upgraded && m_PanLevelCustomCurve.GetKeyCount() == 1) {
        AudioClip* clip = m_AudioClip;
        if (clip != nullptr && !clip->m_Legacy3D) {
            SetSingleKey(m_PanLevelCustomCurve, 0.0f);
            if (m_ReverbZoneMixCustomCurve.GetKeyCount() >= 1) {
                std::vector<AnimationCurve::Keyframe> keys(m_ReverbZoneMixCustomCurve.GetKeys().begin(),
                                                           m_ReverbZoneMixCustomCurve.GetKeys().end());
                // Only the first reverb key becomes 0; further keys keep their values. For a
                // constant curve this turns the reverb mix off altogether.
                keys[0].value = 0.0f;
                m_ReverbZoneMixCustomCurve.Assign(keys.data(), keys.data() + keys.size());
            }
        }
    }
}

// Restores the default settings but does not touch the clip or the output mixer group here.
void AudioSource::Reset()
{
    Super::Reset();
    m_PlayOnAwake = true;
    m_Volume = 1.0f;
    m_Pitch = 1.0f;
    m_Loop = m_Mute = false;
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan2D = 0.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_BypassEffects = m_BypassListenerEffects = m_BypassReverbZones = false;
    m_ConeInsideAngle = 360.0f;
    m_ConeOutsideAngle = 360.0f;
    m_ConeOutsideVolume = 1.0f;
    // Emptying the curves is what makes CheckConsistency put the defaults back, so that call has
    // to follow. The result is a rolloff from 1 to 0, pan level 0, spread 0 and reverb mix 1.
    for (AnimationCurve* curve :
         {&m_RolloffCustomCurve, &m_PanLevelCustomCurve, &m_SpreadCustomCurve, &m_ReverbZoneMixCustomCurve})
        curve->Assign(nullptr, nullptr);
    CheckConsistency();
}

void AudioSource::AwakeFromLoad(int awakeMode)
{
    if (IsActiveAndEnabled()) {
        ApplyParameters();
        // For these modes the position is taken afresh, so that the placement of the object is not
        // read as movement and turned into a Doppler velocity.
        if ((awakeMode & (0x1 | 0x4 | 0x8)) != 0)
            m_LastPosition = WorldPosition(*this);
    }
    Super::AwakeFromLoad(awakeMode);
}

// Only starts playback when asked to. The source reaches the manager through ScheduleSource in
// Play or AddAudioSource in PlayOneShot.
void AudioSource::AddToManager()
{
    if (m_PlayOnAwake && IsInPlayMode())
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
    Cleanup();
}

// Tears down in order of use: the voices stop first, then the filter DSPs are released, and last
// the groups in which both were placed.
void AudioSource::Cleanup()
{
    Stop(true);
    if (GetGameObjectPtr() != nullptr) {
        Vexil::GameObject& gameObject = GetGameObject();
        for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
            Vexil::Component& component = gameObject.GetComponentAtIndex(i);
            if (AudioFilter* filter = AudioFilter::AsAudioFilter(&component))
                filter->ReleaseDSP();
            else if (AudioCustomFilter* customFilter = GetAudioCustomFilter(&component))
                customFilter->ReleaseDSP();
        }
    }
    if (m_DryGroup != nullptr)
        SOUND_REPORT(kSourceFile, m_DryGroup->release());
    if (m_WetGroup != nullptr)
        SOUND_REPORT(kSourceFile, m_WetGroup->release());
    // Null stands for "not made yet": EnsureGroups creates the groups again on the next play, and
    // until then RouteGroups and AttachFilters do nothing.
    m_DryGroup = nullptr;
    m_WetGroup = nullptr;
}

bool AudioSource::IsActiveAndEnabled()
{
    return GetEnabled() && GetGameObjectPtr() != nullptr && GetGameObject().IsActiveInHierarchy();
}

// Calls function with the main voice first and the one-shots after it; the bool tells it which
// kind it has. Channels that no longer resolve are skipped, so setters can use this on a silent
// source without checks of their own.
template <class Function>
void AudioSource::ForEachChannel(Function function)
{
    if (SoundChannelInstance* main = m_Channel.operator->())
        function(*main, false);
    for (ListNode<OneShot>* node = m_OneShots.next; node != &m_OneShots;) {
        // Read before the call, because function may end the channel, which deletes the record
        // this node belongs to.
        ListNode<OneShot>* next = node->next;
        if (SoundChannelInstance* channel = node->owner->channel.operator->())
            function(*channel, true);
        node = next;
    }
}

// Counts records rather than audible voices. A one-shot whose channel ended without notice is
// included until Stop clears it.
size_t AudioSource::GetOneShotCount() const
{
    size_t count = 0;
    for (const ListNode<OneShot>* node = m_OneShots.next; node != &m_OneShots; node = node->next)
        ++count;
    return count;
}

AudioClip* AudioSource::GetAudioClip() const { return m_AudioClip; }

void AudioSource::SetAudioClip(AudioClip* clip)
{
    // Setting the same clip again leaves playback running. A different one stops the main voice
    // and the one-shots before the switch.
    if (clip == static_cast<AudioClip*>(m_AudioClip))
        return;
    Stop(true);
    m_AudioClip = clip;
}

// ---- settings ----

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        channel.SetSourceVolume(m_Volume);
        channel.UpdateVolume();
    });
}

// Rejected values leave the old pitch in place. Apart from queued clips, no range is enforced
// here, so 5 is kept until CheckConsistency limits it to 3.
void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch)) {
        VEXIL_WARNING_OBJECT("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!",
                             GetInstanceID());
        return;
    }
    // Needs its own test because comparisons with NaN are false, which would let it pass through
    // std::clamp unchanged.
    if (std::isnan(pitch)) {
        VEXIL_WARNING_OBJECT("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (AudioClip* clip = m_AudioClip) {
        // Playing backwards is refused only when both values are non-zero; one of them being 0 is
        // enough to allow it.
        if (pitch < 0.0f && clip->m_CompressionFormat != 0 && clip->m_LoadType != 0) {
            VEXIL_WARNING_OBJECT(
                "Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is "
                "only supported for AudioClips which are stored in an uncompressed format or will "
                "be decompressed at load time.",
                GetInstanceID());
            return;
        }
        // Queued clips cannot run backwards either, but here the value is limited instead of
        // refused: -1 becomes 0.
        if (clip->IsQueued())
            pitch = std::clamp(pitch, 0.0f, 3.0f);
    }
    m_Pitch = pitch;
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        channel.SetPitch(m_Pitch);
        channel.UpdatePitch();
    });
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = std::clamp(priority, 0, 256);
    ForEachChannel(
        [&](SoundChannelInstance& channel, bool) { SOUND_REPORT(kSourceFile, channel.setPriority(m_Priority)); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::clamp(level, 0.0f, 5.0f);
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        SOUND_REPORT(kSourceFile, channel.set3DDopplerLevel(m_DopplerLevel));
    });
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::max(distance, 0.0f);
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        SOUND_REPORT(kSourceFile, channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance));
    });
}

void AudioSource::SetMaxDistance(float distance)
{
    // Never falls below the current minimum, so the minimum has to be set first when both change.
    m_MaxDistance = std::max(distance, m_MinDistance);
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        SOUND_REPORT(kSourceFile, channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance));
    });
}

void AudioSource::SetPan(float pan)
{
    m_Pan2D = std::clamp(pan, -1.0f, 1.0f);
    ForEachChannel([&](SoundChannelInstance& channel, bool) { SOUND_REPORT(kSourceFile, channel.setPan(m_Pan2D)); });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    ForEachChannel([&](SoundChannelInstance& channel, bool oneShot) {
        // One-shots never loop, whatever m_Loop says; a looping one would not end by itself and
        // its record would stay in the list.
        SOUND_REPORT(kSourceFile, channel.SetLoop(oneShot ? false : m_Loop));
    });
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ForEachChannel([&](SoundChannelInstance& channel, bool) { SOUND_REPORT(kSourceFile, channel.setMute(m_Mute)); });
}

// Sends the stored settings to the live channels by passing each through its own setter, which
// also applies that setter's limits. Play and PlayOneShot call it once their new voice can be
// found by ForEachChannel.
void AudioSource::ApplyParameters()
{
    RouteGroups();
    m_ConeOutsideVolume = std::clamp(m_ConeOutsideVolume, 0.0f, 1.0f);
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        // The cone is sent directly, outside the setters used for the values below.
        SOUND_REPORT(kSourceFile,
                     channel.set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume));
    });
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    // The minimum goes before the maximum, because SetMaxDistance lifts its value to the current
    // minimum: 10 and 5 end as 10 and 10.
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan2D);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
}

// ---- groups ----

void AudioSource::EnsureGroups()
{
    // Makes only the groups that are missing, so it can precede every play. Without a running
    // sound system both stay null, and later steps test for that.
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetAudioKitSystem() == nullptr)
        return;
    if (m_DryGroup == nullptr)
        SOUND_REPORT(kSourceFile,
                     GetAudioManager().GetAudioKitSystem()->createChannelGroup("ASrcDryGroup", &m_DryGroup));
    if (m_WetGroup == nullptr)
        SOUND_REPORT(kSourceFile,
                     GetAudioManager().GetAudioKitSystem()->createChannelGroup("ASrcWetGroup", &m_WetGroup));
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group)
{
    // Takes effect at once for a source that has its groups. Otherwise RouteGroups returns early
    // and the next PrepareToPlay does the wiring.
    m_OutputAudioMixerGroup = group;
    RouteGroups();
}

AudioMixerGroup* AudioSource::GetOutputAudioMixerGroup() const
{
    // Stored as any object: only a mixer group counts.
    return dynamic_cast<AudioMixerGroup*>(static_cast<Object*>(m_OutputAudioMixerGroup));
}

void AudioSource::WakeOutputMixers()
{
    if (AudioMixerGroup* output = GetOutputAudioMixerGroup())
        if (AudioMixer* mixer = output->m_AudioMixer; mixer != nullptr && mixer->GetConstant() != nullptr)
            mixer->WakeOutputChain();
}

// Wires the source's groups as dry into wet into the output, or as dry straight into the output
// while effects are bypassed. Voices sit in the dry group and filters in the wet one, so a bypass
// needs no change to the voices themselves.
void AudioSource::RouteGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_DryGroup == nullptr || m_WetGroup == nullptr || manager == nullptr)
        return;
    // The output mixer group's channel group when the group, its mixer and its GUID in that mixer resolve;
    // otherwise the manager's groups.
    ChannelGroup* newParentGroup = nullptr;
    if (AudioMixerGroup* output = GetOutputAudioMixerGroup())
        if (AudioMixer* mixer = output->m_AudioMixer; mixer != nullptr && mixer->GetConstant() != nullptr)
            newParentGroup = mixer->GetGroupChannelGroup(output->m_GroupID);
    if (newParentGroup == nullptr)
        newParentGroup = m_BypassListenerEffects ? manager->GetChannelGroup_NoFX_UseVolume()
                                                 : manager->GetChannelGroup_FX_UseVolume();
    if (newParentGroup == nullptr)
        return;
    ChannelGroup* parentGroup = nullptr;
    // The wet group keeps its filters but no longer receives the voices. Groups are moved only
    // when their parent differs, so repeated calls change nothing.
    if (m_BypassEffects) {
        SOUND_REPORT(kSourceFile, m_DryGroup->getParentGroup(&parentGroup));
        if (parentGroup != newParentGroup)
            SOUND_REPORT(kSourceFile, newParentGroup->addGroup(m_DryGroup));
    } else {
        SOUND_REPORT(kSourceFile, m_DryGroup->getParentGroup(&parentGroup));
        if (parentGroup != m_WetGroup)
            SOUND_REPORT(kSourceFile, m_WetGroup->addGroup(m_DryGroup));
        // Cleared so that a failed query is not mistaken for the dry group's parent read above.
        parentGroup = nullptr;
        SOUND_REPORT(kSourceFile, m_WetGroup->getParentGroup(&parentGroup));
        if (parentGroup != newParentGroup)
            SOUND_REPORT(kSourceFile, newParentGroup->addGroup(m_WetGroup));
    }
    // Built-in filters work only while the source does not bypass its effects.
    if (GetGameObjectPtr() == nullptr)
        return;
    Vexil::GameObject& gameObject = GetGameObject();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (AudioFilter* filter = AudioFilter::AsAudioFilter(&gameObject.GetComponentAtIndex(i)))
            if (DSP* dsp = filter->GetOrCreateDSP())
                SOUND_REPORT(kSourceFile, dsp->setActive(!m_BypassEffects));
}

// ---- filters ----

bool AudioSource::GetFilterDSPs(std::vector<DSP*>& dsps, bool create)
{
    // Lists the DSPs in component order, which makes the front one the filter that
    // PlayCustomFilter plays. With create false, filters that have no DSP yet are left out instead
    // of getting one.
    dsps.clear();
    if (GetGameObjectPtr() == nullptr)
        return false;
    Vexil::GameObject& gameObject = GetGameObject();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        Vexil::Component& component = gameObject.GetComponentAtIndex(i);
        DSP* dsp = nullptr;
        if (AudioFilter* filter = AudioFilter::AsAudioFilter(&component))
            dsp = create ? filter->GetOrCreateDSP() : filter->GetDSP();
        else
            dsp = ScriptFilterDSP(component, create);
        if (dsp != nullptr)
            dsps.push_back(dsp);
    }
    return !dsps.empty();
}

void AudioSource::AttachFilters()
{
    if (m_WetGroup == nullptr)
        return;
    std::vector<DSP*> dsps;
    GetFilterDSPs(dsps, true);
    for (DSP* dsp : dsps) {
        // This DSP is the sound source of the main voice, not an effect on it, so it must stay
        // with its channel.
        if (dsp == m_PlayingDSP)
            continue;
        SOUND_REPORT(kSourceFile, dsp->remove());
        SOUND_REPORT(kSourceFile, m_WetGroup->addDSP(dsp, 0));
    }
}

void AudioSource::InitializeClass()
{
    RegisterMessageHandler(GetClassIDStatic(), kOnDidAddComponent, SourceDidAddComponent, 2);
}

// ---- playing ----

AudioManager* AudioSource::PrepareToPlay()
{
    // Shared start of Play and PlayOneShot; null tells them to give up. Disabled audio is silent
    // about it, while a disabled source logs a warning.
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->m_DisableAudio)
        return nullptr;
    if (!IsActiveAndEnabled()) {
        VEXIL_WARNING_OBJECT("Can not play a disabled audio source", GetInstanceID());
        return nullptr;
    }
    // The groups must exist before they can be routed, because RouteGroups does nothing when one
    // is missing.
    EnsureGroups();
    RouteGroups();
    WakeOutputMixers();
    return manager;
}

void AudioSource::Play(double time)
{
    AudioManager* manager = PrepareToPlay();
    if (manager == nullptr)
        return;

    AudioClip* clip = m_AudioClip;
    if (clip != nullptr && clip->GetLoadState() == SoundHandle::None)
        clip->LoadAudioData();

    // A paused voice is resumed where it stands: it gets the current settings, and the method
    // returns without scheduling, so time has no effect. A voice that is not paused is ended and
    // started again from the beginning.
    if (SoundChannelInstance* main = m_Channel.operator->()) {
        SOUND_REPORT(kSourceFile, main->setChannelGroup(m_DryGroup));
        if (main->GetPaused()) {
            ApplyParameters();
            m_Paused = false;
            UpdatePauseState();
            return;
        }
        // False leaves the one-shots sounding; only the main voice is replaced.
        Stop(false);
    }

    if (clip != nullptr) {
        m_Channel = clip->CreateChannel(true, 0);
        // The owner link lets RolloffCallback find this source's distances and curve.
        if (SoundChannelInstance* created = m_Channel.operator->())
            created->SetOwningSource(this);
    } else if (!PlayCustomFilter()) {
        return;
    }
    SoundChannelInstance* main = m_Channel.operator->();
    if (main == nullptr)
        return;
    main->SetOneShot(false, 1.0f);
    SOUND_REPORT(kSourceFile, main->setChannelGroup(m_DryGroup));
    // Runs after the main voice is chosen, so that a script filter played as that voice is
    // recognised and not moved into the wet group.
    AttachFilters();
    ApplyParameters();
    // Gives the voice its position and distance-based values before it is scheduled, instead of
    // waiting for the next update.
    UpdateChannelSpatial(main);
    SOUND_REPORT(kSourceFile, main->SetPositionPCM(0));
    manager->ScheduleSource(this, time);
    m_Paused = false;
    // Comes last, so that groups, settings, position and schedule are in place before the voice's
    // pause state is set. If the manager is paused, the new voice is held as well.
    UpdatePauseState();
}

// A source without clip plays its first filter (a script filter) as its main voice.
bool AudioSource::PlayCustomFilter()
{
    // Makes missing DSPs, since a filter that has never run may not have one yet. On success
    // m_Channel and m_PlayingDSP are both set; on failure Play returns without a voice.
    std::vector<DSP*> dsps;
    if (!GetFilterDSPs(dsps, true)) {
        VEXIL_WARNING_OBJECT(("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                              "audiosource (" +
                              std::string(GetGameObject().GetName()) + ").")
                                 .c_str(),
                             GetInstanceID());
        return false;
    }
    DSP* dsp = dsps.front();
    AudioCustomFilter* filter = CustomFilterOf(dsp);
    // The listener already uses this DSP for its mix, so playing it here would take it away.
    // ApplyFilters makes the opposite check.
    if (filter != nullptr && filter->GetListener() != nullptr) {
        VEXIL_WARNING_OBJECT(
            "GameObject has both an AudioSource and an AudioListener attached. While built-in filters like lowpass "
            "are instantiated separately, the custom script DSP filter components may only be used by either the "
            "AudioSource or AudioListener at a time. In this case it was attached to the AudioListener first, so it "
            "remains connected to this.",
            GetInstanceID());
        return false;
    }
    if (filter != nullptr)
        filter->SetPlayingSource(this);
    m_PlayingDSP = dsp;
    // Taken out of wherever it was inserted as an effect before it is played as a source.
    SOUND_REPORT(kSourceFile, m_PlayingDSP->remove());

    System* system = GetAudioManager().GetAudioKitSystem();
    Channel* audioKitChannel = nullptr;
    // A unit that does not play is nobody's voice: the filter stays free for the listener.
    auto giveBack = [&] {
        if (filter != nullptr)
            filter->SetPlayingSource(nullptr);
        m_PlayingDSP = nullptr;
        return false;
    };
    const RESULT result = system->playDSP(AUDIOKIT_CHANNEL_FREE, m_PlayingDSP, true, &audioKitChannel);
    if (result != AUDIOKIT_OK) {
        if (result == AUDIOKIT_ERR_CHANNEL_ALLOC)
            VEXIL_WARNING_OBJECT("Ran out of virtual channels. Sound will not be played.", GetInstanceID());
        else
            VEXIL_ERROR((std::string("Sound could not be played. AudioKit Error: ") + ErrorString(result)).c_str());
        return giveBack();
    }
    const MODE mode = AUDIOKIT_LOOP_NORMAL | AUDIOKIT_3D | AUDIOKIT_SOFTWARE;
    SOUND_REPORT(kSourceFile, audioKitChannel->setMode(mode));
    int samplerate = 0;
    SOUND_REPORT(kSourceFile,
                 GetAudioManager().GetAudioKitSystem()->getSoftwareFormat(&samplerate, NULL, NULL, NULL, NULL, NULL));
    // A script filter has no sample rate of its own, so its channel runs at the software mixer's
    // rate, for example 48000.
    SOUND_REPORT(kSourceFile, audioKitChannel->setFrequency(float(samplerate)));
    m_Channel = SoundChannel::Create(SoundHandle(), true);
    SoundChannelInstance* main = m_Channel.operator->();
    // Without a wrapper nothing would hold the raw channel, so it is stopped here before the
    // filter is given back.
    if (main == nullptr) {
        audioKitChannel->stop();
        return giveBack();
    }
    main->SetAudioKitChannel(audioKitChannel);
    main->SetOwningSource(this);
    return true;
}

// Sets the DSP clock tick at which the main voice begins. The 64-bit tick is passed as two halves:
// 0x100000005 becomes high 1 and low 5.
void AudioSource::ApplyScheduledStart(uint64_t startTick)
{
    SoundChannelInstance* main = m_Channel.operator->();
    if (main == nullptr)
        return;
    SOUND_REPORT(kSourceFile, main->setDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_START, uint32_t(startTick >> 32),
                                             uint32_t(startTick & 0xFFFFFFFFu)));
    // Lets UpdatePauseState move the start later by the length of a manager-wide pause.
    m_HasScheduledStart = true;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    AudioManager* manager = PrepareToPlay();
    if (manager == nullptr)
        return;
    if (clip == nullptr)
        return;
    if (clip->GetLoadState() == SoundHandle::None)
        clip->LoadAudioData();

    SoundChannel channel = clip->CreateChannel(true, 0);
    SoundChannelInstance* instance = channel.operator->();
    // No record exists yet at this point, so a failed channel leaves nothing to clean up.
    if (instance == nullptr)
        return;
    auto* record = VexilNew<OneShot>(kMemAudio, channel);
    // The scale has to be set before UpdateVolume, which works out the volume from it.
    instance->SetOneShot(true, volumeScale);
    instance->UpdateVolume();
    SOUND_REPORT(kSourceFile, instance->SetLoop(false));
    instance->SetOwningSource(this);
    AttachFilters();
    if (m_DryGroup != nullptr)
        SOUND_REPORT(kSourceFile, instance->setChannelGroup(m_DryGroup));
    const AUDIOKIT_VECTOR position = ToKit(WorldPosition(*this));
    // The voice starts with zero velocity; FollowTransform supplies the real one on a later
    // update.
    const AUDIOKIT_VECTOR still{0.0f, 0.0f, 0.0f};
    SOUND_REPORT(kSourceFile, instance->set3DAttributes(&position, &still));
    // Must come before ApplyParameters and UpdatePauseState, since both find the new voice only
    // through the list.
    record->node.InsertBefore(m_OneShots);
    ApplyParameters();
    manager->AddAudioSource(this);
    // The pause flag is shared by all voices of the source, so starting a one-shot also resumes a
    // main voice that Pause was holding.
    m_Paused = false;
    UpdatePauseState();
}

// Ends the main voice and, if asked, the one-shots, and hands a played script filter back. Filters
// and registrations are undone only when no one-shot remains.
void AudioSource::Stop(bool stopOneShots)
{
    m_HasScheduledStart = false;
    if (SoundChannelInstance* main = m_Channel.Get()) {
        // Detached before it is stopped, so that its end does not call back into this source
        // halfway through.
        main->SetOwningSource(nullptr);
        if (m_Channel.operator->() != nullptr)
            main->Stop();
    }
    m_Channel = SoundChannel();

    if (stopOneShots) {
        // Collect first: each stop ends its channel, whose end removes its record from the list.
        std::vector<SoundChannel> stopList;
        for (ListNode<OneShot>* node = m_OneShots.next; node != &m_OneShots; node = node->next) {
            SoundChannelInstance* channel = node->owner->channel.Get();
            if (channel == nullptr)
                continue;
            // Compares wrappers so that a channel shared by several records is stopped once.
            const bool seen = std::any_of(stopList.begin(), stopList.end(),
                                          [&](const SoundChannel& other) { return other.Get() == channel; });
            if (!seen)
                stopList.push_back(node->owner->channel);
        }
        // The list holds its own handles, so it stays valid while the stops delete the records it
        // was built from.
        for (SoundChannel& channel : stopList)
            if (SoundChannelInstance* instance = channel.operator->())
                instance->Stop();
        // Records whose channel ended without telling us (or never had one) go as well.
        while (!m_OneShots.IsListEmpty()) {
            OneShot* record = m_OneShots.next->owner;
            if (SoundChannelInstance* channel = record->channel.Get())
                channel->SetOwningSource(nullptr);
            VexilDelete(record, kMemAudio);
        }
    }
    if (m_PlayingDSP != nullptr) {
        SOUND_REPORT(kSourceFile, m_PlayingDSP->remove());
        AudioCustomFilter* filter = nullptr;
        // Clearing the playing source frees the filter, so that the listener's ApplyFilters may
        // take it afterwards.
        if (SOUND_REPORT(kSourceFile, m_PlayingDSP->getUserData((void**)&filter)) == AUDIOKIT_OK && filter != nullptr)
            filter->SetPlayingSource(nullptr);
        m_PlayingDSP = nullptr;
    }
    // While one-shots still sound they need the filters and the manager, so after Stop(false) this
    // part may be skipped.
    if (m_OneShots.IsListEmpty()) {
        std::vector<DSP*> dsps;
        // False, because stopping should not create DSPs merely to remove them again.
        GetFilterDSPs(dsps, false);
        for (DSP* dsp : dsps)
            SOUND_REPORT(kSourceFile, dsp->remove());
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->RemoveAudioSource(this);
        else
            m_SourceNode.RemoveFromList();
        m_ScheduledNode.RemoveFromList();
    }
}

void AudioSource::Pause()
{
    // Holds the main voice and the one-shots alike; Play or PlayOneShot clears the flag.
    m_Paused = true;
    UpdatePauseState();
}

// Answers for the main voice only; one-shots do not count. While the source is not paused a valid
// channel is enough, so a voice still waiting for its scheduled start counts as playing.
bool AudioSource::IsPlaying()
{
    SoundChannelInstance* main = m_Channel.operator->();
    if (main == nullptr)
        return false;
    bool playing = false;
    if (main->isPlaying(&playing) != AUDIOKIT_OK)
        return false;
    if (!m_Paused)
        return true;
    return playing && !main->GetPaused();
}

// Lets go of a voice that has ended. For the main voice the schedule is dropped with it, while
// one-shots are unaffected; for a one-shot its record is deleted.
void AudioSource::OnChannelDestroyed(SoundChannelInstance* channel)
{
    if (channel == nullptr)
        return;
    if (m_Channel.Get() == channel) {
        m_Channel = SoundChannel();
        m_HasScheduledStart = false;
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->UnscheduleSource(this);
        else
            m_ScheduledNode.RemoveFromList();
        return;
    }
    for (ListNode<OneShot>* node = m_OneShots.next; node != &m_OneShots;) {
        // Read first, because the record that contains the node may be deleted in this pass.
        ListNode<OneShot>* next = node->next;
        if (node->owner->channel.Get() == channel)
            VexilDelete(node->owner, kMemAudio);
        node = next;
    }
}

// ---- pause ----

void AudioSource::UpdatePauseState()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    const bool pausedByManager = manager->IsAudioPaused(false);
    // 0 means that no manager pause is being timed. The clock is noted when the pause is first
    // seen, and the scheduled start is moved when it is over: paused at tick 48000 and resumed at
    // 96000, a start at 100000 becomes 148000.
    if (pausedByManager && m_PauseStartClock == 0) {
        m_PauseStartClock = manager->GetDSPClock();
    } else if (!pausedByManager && m_PauseStartClock != 0) {
        if (m_HasScheduledStart)
            ShiftScheduledDelays(manager->GetDSPClock() - m_PauseStartClock);
        m_PauseStartClock = 0;
    }
    // Either pause is enough to hold the voices, so the end of the manager's pause does not resume
    // a source that was paused on its own.
    const bool paused = m_Paused || pausedByManager;
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        channel.SetPaused(paused);
        channel.UpdatePauseState();
    });
}

void AudioSource::ShiftScheduledDelays(uint64_t ticks)
{
    SoundChannelInstance* main = m_Channel.operator->();
    if (!m_HasScheduledStart || main == nullptr)
        return;
    uint32_t high = 0, low = 0;
    SOUND_REPORT(kSourceFile, main->getDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_START, &high, &low));
    // The halves are joined before adding, so that a carry reaches the high part: high 0, low
    // 0xFFFFFFFF plus 1 tick gives high 1, low 0.
    const uint64_t start = ((uint64_t(high) << 32) | low) + ticks;
    SOUND_REPORT(kSourceFile, main->setDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_START, uint32_t(start >> 32),
                                             uint32_t(start & 0xFFFFFFFFu)));
}

// ---- spatial ----

void AudioSource::FollowTransform()
{
    // A disabled or inactive source keeps the positions last sent to its voices.
    if (!IsActiveAndEnabled())
        return;
    for (ListNode<OneShot>* node = m_OneShots.next; node != &m_OneShots;) {
        ListNode<OneShot>* next = node->next;
        if (SoundChannelInstance* channel = node->owner->channel.operator->())
            UpdateChannelSpatial(channel);
        node = next;
    }
    if (SoundChannelInstance* main = m_Channel.operator->())
        UpdateChannelSpatial(main);
}

bool AudioSource::UpdateChannelSpatial(SoundChannelInstance* channel)
{
    if (channel == nullptr)
        return false;
    bool playing = false;
    // Only an invalid handle ends the update. A voice that is valid but not sounding yet still
    // receives its position and is in place when it starts.
    if (channel->isPlaying(&playing) == AUDIOKIT_ERR_INVALID_HANDLE)
        return false;
    Transform* transform = GetGameObject().GetTransformPtr();
    if (transform == nullptr)
        return false;
    const Vector3f position = transform->GetPosition();
    // Bodies' velocities come through the physics module, which audio does not reach yet: the position change.
    const Vector3f velocity = (position - m_LastPosition) * InvDeltaTime();

    Vector3f cone = QuaternionToEuler(transform->GetRotation());
    const float length = Magnitude(cone);
    cone = length > 0.00001f ? cone / length : Vector3f(0.0f, 0.0f, 0.0f);
    const AUDIOKIT_VECTOR coneKit = ToKit(cone);
    SOUND_REPORT(kSourceFile, channel->set3DConeOrientation(&coneKit));
    const AUDIOKIT_VECTOR positionKit = ToKit(position), velocityKit = ToKit(velocity);
    SOUND_REPORT(kSourceFile, channel->set3DAttributes(&positionKit, &velocityKit));

    AudioManager& manager = GetAudioManager();
    // Pan level, low-pass, reverb and spread depend on the distance to the listener. Without a
    // listener they keep what was set before.
    if (AudioListener* listener = manager.GetAudioListener()) {
        const float distance = Magnitude(position - listener->GetLastPosition());
        // Curves run over normalised distance: 250 units with MaxDistance 500 give x = 0.5. Beyond
        // MaxDistance x exceeds 1, and CurveValue holds the value at the last key.
        const float x = m_MaxDistance > 0.0f ? distance / m_MaxDistance : 0.0f;
        SOUND_REPORT(kSourceFile, channel->set3DPanLevel(CurveValue(m_PanLevelCustomCurve, x)));
        // A low-pass filter beside the source follows its distance curve.
        if (auto* lowpass = static_cast<AudioLowPassFilter*>(
                GetGameObject().FindComponentDerivedFrom(AudioLowPassFilter::GetClassIDStatic())))
            lowpass->ApplyDistance(x);

        const float mix = m_BypassReverbZones ? 0.0f : CurveValue(m_ReverbZoneMixCustomCurve, x);
        AUDIOKIT_REVERB_CHANNELPROPERTIES reverb{};
        // The current properties are read first, so that writing them back changes nothing but
        // Room.
        SOUND_REPORT(kSourceFile, channel->getReverbProperties(&reverb));
        // A mix of 0.5 gives 2000 * log10(0.5), about -602; 1 gives 0 and 1.1 gives 1000. A mix of
        // 0 has no logarithm and takes the fixed -10000.
        reverb.Room = mix > 1.0f               ? int32_t((mix - 1.0f) * 10000.0f)
                      : mix > 0.0f && mix <= 1 ? int32_t(2000.0f * std::log10(mix))
                                               : -10000;
        SOUND_REPORT(kSourceFile, channel->setReverbProperties(&reverb));

        // The curve holds a fraction of a full circle, so 0.25 becomes 90 degrees. A voice played
        // from a script filter has no clip and is left out.
        if (static_cast<AudioClip*>(m_AudioClip) != nullptr)
            SOUND_REPORT(kSourceFile, channel->set3DSpread(CurveValue(m_SpreadCustomCurve, x) * 360.0f));
    }
    m_LastPosition = position;
    return true;
}

// Returns the gain for a channel at the given distance, from 0 to 1. When no owning source can be
// found, for instance after the channel was detached, the gain is 1 and distance has no effect.
float AudioSource::RolloffCallback(AudioKit::Channel* channel, float distance)
{
    void* userData = nullptr;
    if (channel == nullptr || channel->getUserData(&userData) != AUDIOKIT_OK)
        return 1.0f;
    auto* instance = static_cast<SoundChannelInstance*>(SoundUserDataObject(userData, SoundChannelUserDataTag()));
    AudioSource* source = instance != nullptr ? instance->GetOwningSource() : nullptr;
    if (source == nullptr)
        return 1.0f;
    const float minDistance = source->m_MinDistance, maxDistance = source->m_MaxDistance;
    float gain = 1.0f;
    switch (source->m_RolloffMode) {
    case kRolloffLogarithmic: {
        const AudioManager* manager = GetAudioManagerPtr();
        const float scale = manager != nullptr ? manager->m_RolloffScale : 1.0f;
        float d = distance;
        // The scale stretches only the part beyond MinDistance. With MinDistance 1, distance 4 and
        // scale 2, d becomes 1 + 2 * 3 = 7 and the gain falls from 1/4 to 1/7.
        if (minDistance < d && scale != 1.0f)
            d = minDistance + scale * (d - minDistance);
        // The lower bound avoids a division by zero at the source itself. A MinDistance of 0 makes
        // the gain 0 at every distance.
        gain = minDistance / std::max(d, 0.000001f);
        break;
    }
    case kRolloffLinear:
        // With distances from 1 to 5, a listener at 2 gets (5 - 2) / 4 = 0.75. When both limits
        // are equal there is no slope to follow and the gain stays 1.
        gain = maxDistance - minDistance > 0.0f ? (maxDistance - distance) / (maxDistance - minDistance) : 1.0f;
        break;
    case kRolloffCustom:
        gain = maxDistance > 0.0f ? source->m_RolloffCustomCurve.Evaluate(distance / maxDistance) : 1.0f;
        break;
    default:
        break;
    }
    // Covers both ends of the formulas: inside MinDistance the logarithmic gain exceeds 1, and
    // beyond MaxDistance the linear one is negative.
    return std::clamp(gain, 0.0f, 1.0f);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(AudioSource, 82, false)
