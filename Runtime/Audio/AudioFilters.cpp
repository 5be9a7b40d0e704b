/*
 * Implements six built-in effect components on top of AudioFilter: low-pass, high-pass, echo,
 * distortion, chorus and reverb. Each constructor picks the kit unit type, Transfer reads or
 * writes the stored fields, Reset sets defaults, CheckConsistency clamps, and UpdateParameters
 * hands the fields to the inherited SetParameters, which fills consecutive unit parameters by
 * position. The order of the values in each push is therefore part of the contract with the kit,
 * while the order in Transfer is independent of it. Two classes do more: the low-pass can derive
 * its cutoff from a distance curve, and the reverb can overwrite its own fields from a preset.
 */
#include "Runtime/Audio/AudioFilters.h"

#include "Runtime/Audio/AudioReverbPresets.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"

#include <algorithm>
#include <type_traits>

namespace {

// Clamps the field in place with both bounds included; low must not exceed high.
void ClampField(float& value, float low, float high) { value = std::clamp(value, low, high); }

}  // namespace

// ---- low-pass ----

AudioLowPassFilter::AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    // The base creates the unit on first request from this type, so it has to be set before anyone
    // asks for one. Left at kNoDSP, the component would never get a unit.
    m_DSPType = AudioKit::AUDIOKIT_DSP_TYPE_LOWPASS;
}

AudioLowPassFilter::~AudioLowPassFilter() = default;

template <class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(kVersion);
    // The compile-time test keeps StoredVersionAtMost out of the other instantiations, so only
    // CheckedReadTransfer has to provide it.
    if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
        // Older data keep the curve over world distance: AwakeFromLoad rescales it to the source's range.
        if (transfer.StoredVersionAtMost(2))
            m_NeedsCurveConversion = true;
    }
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    // The stored name has no m_ prefix, unlike the two above. These strings identify the data, so
    // renaming a member must leave its string as it is.
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}

void AudioLowPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    m_NeedsCurveConversion = false;
    // Emptying the curve makes CheckConsistency below build a fresh single key from the cutoff
    // just set, so the cutoff has to be assigned first.
    m_LowpassLevelCustomCurve.Assign(nullptr, nullptr);
    CheckConsistency();
}

void AudioLowPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    ClampField(m_CutoffFrequency, 10.0f, 22000.0f);
    ClampField(m_LowpassResonanceQ, 1.0f, 10.0f);
    // Guarantees at least one key after every check. The key is computed from the already clamped
    // cutoff and so stays between 0 and 1: 5000 gives about 0.773, 22000 gives 0. A curve with
    // this single key does not drive the cutoff, because ApplyDistance ignores it.
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0) {
        const AnimationCurve::Keyframe key(0.0f, 1.0f - m_CutoffFrequency / 22000.0f);
        m_LowpassLevelCustomCurve.Assign(&key, &key + 1);
    }
}

void AudioLowPassFilter::AwakeFromLoad(int awakeMode)
{
    // The base pushes the parameters here. The conversion below changes only key times, not the
    // cutoff, so no second push is needed.
    Super::AwakeFromLoad(awakeMode);
    // Without a game object the flag stays set, so a later awake can still convert the curve. The
    // same holds below when there is no source or its maximum distance is not above zero, which
    // also rules out dividing by zero.
    if (!m_NeedsCurveConversion || GetGameObjectPtr() == nullptr)
        return;
    auto* source = static_cast<AudioSource*>(GetGameObject().FindComponentDerivedFrom(AudioSource::GetClassIDStatic()));
    if (source == nullptr || !(source->GetMaxDistance() > 0.0f))
        return;
    // Turns world distance into a fraction of the source's range: with a maximum distance of 500,
    // a key at 250 moves to 0.5.
    m_LowpassLevelCustomCurve.ScaleKeyTimes(1.0f / source->GetMaxDistance());
    m_LowpassLevelCustomCurve.InvalidateCache();
    // Cleared only once the scaling is done; otherwise the next awake would shrink the key times
    // again.
    m_NeedsCurveConversion = false;
}

// Cutoff goes to parameter 0, resonance to parameter 1.
void AudioLowPassFilter::UpdateParameters() { SetParameters(0, {m_CutoffFrequency, m_LowpassResonanceQ}); }

// Takes the distance as a fraction of the source's range, the same scale the converted curve uses.
// The result replaces m_CutoffFrequency itself, so the previously set cutoff is lost once a curve
// of two or more keys is in effect.
void AudioLowPassFilter::ApplyDistance(float normalizedDistance)
{
    // No key or a single one means there is no curve to follow, and the cutoff stays as set.
    if (m_LowpassLevelCustomCurve.GetKeyCount() <= 1)
        return;
    const std::pair<float, float> range = m_LowpassLevelCustomCurve.GetRange();
    // Distances outside the keys take the value at the nearest end: with keys from 0 to 0.5, a
    // distance of 0.8 is evaluated at 0.5.
    const float level = m_LowpassLevelCustomCurve.Evaluate(std::clamp(normalizedDistance, range.first, range.second));
    // A higher level means a lower cutoff: level 0 gives 22000, 0.5 gives 11005 and 1 gives 10,
    // the two ends of the range in CheckConsistency.
    m_CutoffFrequency = 22000.0f - 21990.0f * level;
    UpdateParameters();
}

// Transfer's template body is visible only in this file, so the instantiations that other files
// link against have to be made here.
VEXIL_INSTANTIATE_TRANSFERS(AudioLowPassFilter)
VEXIL_IMPLEMENT_OBJECT_CLASS(AudioLowPassFilter, 169, false)

// ---- high-pass ----

AudioHighPassFilter::AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_DSPType = AudioKit::AUDIOKIT_DSP_TYPE_HIGHPASS;
}

AudioHighPassFilter::~AudioHighPassFilter() = default;

template <class TransferFunction>
void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}

void AudioHighPassFilter::Reset()
{
    Super::Reset();
    // Both defaults already lie inside the ranges of CheckConsistency, so no check has to follow.
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    ClampField(m_CutoffFrequency, 10.0f, 22000.0f);
    ClampField(m_HighpassResonanceQ, 1.0f, 10.0f);
}

void AudioHighPassFilter::UpdateParameters() { SetParameters(0, {m_CutoffFrequency, m_HighpassResonanceQ}); }

VEXIL_INSTANTIATE_TRANSFERS(AudioHighPassFilter)
VEXIL_IMPLEMENT_OBJECT_CLASS(AudioHighPassFilter, 165, false)

// ---- echo ----

AudioEchoFilter::AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_DSPType = AudioKit::AUDIOKIT_DSP_TYPE_ECHO;
}

AudioEchoFilter::~AudioEchoFilter() = default;

template <class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}

void AudioEchoFilter::Reset()
{
    Super::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_WetMix = 1.0f;
    m_DryMix = 1.0f;
}

void AudioEchoFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // Naming the type converts the int bounds to uint32_t. A delay of 0 becomes 10, and 7000
    // becomes 5000.
    m_Delay = std::clamp<uint32_t>(m_Delay, 10, 5000);
    ClampField(m_DecayRatio, 0.0f, 1.0f);
    ClampField(m_WetMix, 0.0f, 1.0f);
    ClampField(m_DryMix, 0.0f, 1.0f);
}

void AudioEchoFilter::UpdateParameters()
{
    // Parameter 2 (the maximum channels) stays at the kit's default.
    SetParameters(0, {float(m_Delay), m_DecayRatio});
    // Dry comes before wet here, the reverse of the order in Transfer. Swapping them would
    // exchange the two mixes without any error.
    SetParameters(3, {m_DryMix, m_WetMix});
}

VEXIL_INSTANTIATE_TRANSFERS(AudioEchoFilter)
VEXIL_IMPLEMENT_OBJECT_CLASS(AudioEchoFilter, 168, false)

// ---- distortion ----

AudioDistortionFilter::AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_DSPType = AudioKit::AUDIOKIT_DSP_TYPE_DISTORTION;
}

AudioDistortionFilter::~AudioDistortionFilter() = default;

template <class TransferFunction>
void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}

void AudioDistortionFilter::Reset()
{
    Super::Reset();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::CheckConsistency()
{
    Super::CheckConsistency();
    ClampField(m_DistortionLevel, 0.0f, 1.0f);
}

void AudioDistortionFilter::UpdateParameters() { SetParameters(0, {m_DistortionLevel}); }

VEXIL_INSTANTIATE_TRANSFERS(AudioDistortionFilter)
VEXIL_IMPLEMENT_OBJECT_CLASS(AudioDistortionFilter, 170, false)

// ---- chorus ----

AudioChorusFilter::AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_DSPType = AudioKit::AUDIOKIT_DSP_TYPE_CHORUS;
}

AudioChorusFilter::~AudioChorusFilter() = default;

template <class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}

void AudioChorusFilter::Reset()
{
    Super::Reset();
    m_DryMix = m_WetMix1 = m_WetMix2 = m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}

void AudioChorusFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // The depth shares the 0 to 1 range of the four mixes, so it is clamped along with them.
    for (float* mix : {&m_DryMix, &m_WetMix1, &m_WetMix2, &m_WetMix3, &m_Depth})
        ClampField(*mix, 0.0f, 1.0f);
    ClampField(m_Delay, 0.1f, 100.0f);
    ClampField(m_Rate, 0.0f, 20.0f);
}

void AudioChorusFilter::UpdateParameters()
{
    // Parameter 7 (the feedback) stays at the kit's default.
    SetParameters(0, {m_DryMix, m_WetMix1, m_WetMix2, m_WetMix3, m_Delay, m_Rate, m_Depth});
}

VEXIL_INSTANTIATE_TRANSFERS(AudioChorusFilter)
VEXIL_IMPLEMENT_OBJECT_CLASS(AudioChorusFilter, 166, false)

// ---- reverb ----

AudioReverbFilter::AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_DSPType = AudioKit::AUDIOKIT_DSP_TYPE_SFXREVERB;
}

AudioReverbFilter::~AudioReverbFilter() = default;

template <class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}

void AudioReverbFilter::Reset()
{
    Super::Reset();
    m_DryLevel = m_Room = m_RoomHF = 0.0f;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_ReflectionsLevel = -10000.0f;
    m_ReflectionsDelay = 0.0f;
    m_ReverbLevel = 0.0f;
    m_ReverbDelay = 0.04f;
    m_Diffusion = m_Density = 100.0f;
    m_HFReference = 5000.0f;
    m_RoomLF = 0.0f;
    m_LFReference = 250.0f;
    // With the user preset the next UpdateParameters keeps the values set above; a table preset
    // would overwrite most of them.
    m_ReverbPreset = kReverbPresetUser;
}

// m_ReverbPreset needs no clamp, since UpdateParameters treats a value outside the preset table as
// the user's own settings.
void AudioReverbFilter::CheckConsistency()
{
    Super::CheckConsistency();
    ClampField(m_DryLevel, -10000.0f, 0.0f);
    ClampField(m_Room, -10000.0f, 0.0f);
    ClampField(m_RoomHF, -10000.0f, 0.0f);
    ClampField(m_RoomRolloff, 0.0f, 10.0f);
    ClampField(m_DecayTime, 0.1f, 20.0f);
    ClampField(m_DecayHFRatio, 0.1f, 2.0f);
    ClampField(m_ReflectionsLevel, -10000.0f, 1000.0f);
    ClampField(m_ReverbLevel, -10000.0f, 2000.0f);
    ClampField(m_ReverbDelay, 0.0f, 0.1f);
    ClampField(m_Diffusion, 0.0f, 100.0f);
    ClampField(m_Density, 0.0f, 100.0f);
    ClampField(m_HFReference, 20.0f, 20000.0f);
    ClampField(m_RoomLF, -10000.0f, 0.0f);
    ClampField(m_LFReference, 20.0f, 10000.0f);
}

void AudioReverbFilter::UpdateParameters()
{
    // Only 0..26 read the preset table; 27 and anything else keep the user's values.
    if (const AudioKit::AUDIOKIT_REVERB_PROPERTIES* preset = FindReverbPreset(m_ReverbPreset)) {
        // The preset is copied into the fields, not just sent to the unit, even when no unit
        // exists yet. A later save therefore stores the preset's values, and switching to the user
        // preset continues from them. m_DryLevel is not taken from the preset.
        m_Room = float(preset->Room);
        m_RoomHF = float(preset->RoomHF);
        m_DecayTime = preset->DecayTime;
        m_DecayHFRatio = preset->DecayHFRatio;
        m_ReflectionsLevel = float(preset->Reflections);
        m_ReverbLevel = float(preset->Reverb);
        m_ReverbDelay = preset->ReverbDelay;
        m_Diffusion = preset->Diffusion;
        m_Density = preset->Density;
        m_HFReference = preset->HFReference;
        m_RoomLF = float(preset->RoomLF);
        m_LFReference = preset->LFReference;
    }
    // Fills parameters 0 to 13 by position, from the dry level at 0 to m_LFReference at 13. A
    // value inserted or left out in the middle would shift every later one to the wrong parameter.
    SetParameters(0, {m_DryLevel, m_Room, m_RoomHF, m_DecayTime, m_DecayHFRatio, m_ReflectionsLevel, m_ReflectionsDelay,
                      m_ReverbLevel, m_ReverbDelay, m_Diffusion, m_Density, m_HFReference, m_RoomLF, m_LFReference});
}

VEXIL_INSTANTIATE_TRANSFERS(AudioReverbFilter)
VEXIL_IMPLEMENT_OBJECT_CLASS(AudioReverbFilter, 164, false)

void RegisterAudioFilterClassLifecycles()
{
    // Each filter class registers under its own class ID with its RegisterClass function and no
    // other callbacks. A filter class added to this file needs an entry here as well as its two
    // macros.
    SetClassLifecycleCallbacks(AudioLowPassFilter::GetClassIDStatic(), &AudioLowPassFilter::RegisterClass, nullptr,
                               nullptr, nullptr);
    SetClassLifecycleCallbacks(AudioHighPassFilter::GetClassIDStatic(), &AudioHighPassFilter::RegisterClass, nullptr,
                               nullptr, nullptr);
    SetClassLifecycleCallbacks(AudioEchoFilter::GetClassIDStatic(), &AudioEchoFilter::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(AudioDistortionFilter::GetClassIDStatic(), &AudioDistortionFilter::RegisterClass,
                               nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(AudioChorusFilter::GetClassIDStatic(), &AudioChorusFilter::RegisterClass, nullptr,
                               nullptr, nullptr);
    SetClassLifecycleCallbacks(AudioReverbFilter::GetClassIDStatic(), &AudioReverbFilter::RegisterClass, nullptr,
                               nullptr, nullptr);
}
