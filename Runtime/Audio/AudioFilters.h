#pragma once
// The six built-in effect components over AudioFilter (181): low-pass (169), high-pass (165), echo (168),
// distortion (170), chorus (166) and reverb (164). Each holds its serialized parameters with their defaults,
// clamps them in CheckConsistency, and writes them into its kit unit in ascending parameter order when the unit
// exists. The reverb filter first copies a preset's values (0..26) over its own; the low-pass filter carries a
// distance curve the AudioSource on its game object drives the cutoff with. Main thread.
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Foundation/AnimationCurve.h"

class AudioLowPassFilter : public AudioFilter {
    VEXIL_DECLARE_OBJECT_CLASS(AudioLowPassFilter, AudioFilter)
public:
    static constexpr int kVersion = 3;
    AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioLowPassFilter() override;

    void Reset() override;
    // Clamps; an empty curve gets one key at time 0 of value 1 - cutoff / 22000.
    void CheckConsistency() override;
    // AudioFilter's; then data of version 2 or older has its curve's time axis (world distance) rescaled to the
    // AudioSource's range (0..1 of its maximum distance).
    void AwakeFromLoad(int awakeMode) override;
    void UpdateParameters() override;

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float value) { m_CutoffFrequency = value; }
    float GetResonanceQ() const { return m_LowpassResonanceQ; }
    void SetResonanceQ(float value) { m_LowpassResonanceQ = value; }
    AnimationCurve& GetCustomCurve() { return m_LowpassLevelCustomCurve; }
    bool NeedsCurveConversion() const { return m_NeedsCurveConversion; }
    // The source's distance drive: with more than one key, cutoff 22000 - 21990 * curve(x clamped to the keys).
    void ApplyDistance(float normalizedDistance);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    float m_CutoffFrequency = 5000.0f;
    float m_LowpassResonanceQ = 1.0f;
    AnimationCurve m_LowpassLevelCustomCurve;
    bool m_NeedsCurveConversion = false;
};

class AudioHighPassFilter : public AudioFilter {
    VEXIL_DECLARE_OBJECT_CLASS(AudioHighPassFilter, AudioFilter)
public:
    AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioHighPassFilter() override;
    void Reset() override;
    void CheckConsistency() override;
    void UpdateParameters() override;

    float m_CutoffFrequency = 5000.0f;
    float m_HighpassResonanceQ = 1.0f;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class AudioEchoFilter : public AudioFilter {
    VEXIL_DECLARE_OBJECT_CLASS(AudioEchoFilter, AudioFilter)
public:
    AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioEchoFilter() override;
    void Reset() override;
    void CheckConsistency() override;
    void UpdateParameters() override;

    uint32_t m_Delay = 500;  // milliseconds
    float m_DecayRatio = 0.5f;
    float m_WetMix = 1.0f;
    float m_DryMix = 1.0f;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class AudioDistortionFilter : public AudioFilter {
    VEXIL_DECLARE_OBJECT_CLASS(AudioDistortionFilter, AudioFilter)
public:
    AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioDistortionFilter() override;
    void Reset() override;
    void CheckConsistency() override;
    void UpdateParameters() override;

    float m_DistortionLevel = 0.5f;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class AudioChorusFilter : public AudioFilter {
    VEXIL_DECLARE_OBJECT_CLASS(AudioChorusFilter, AudioFilter)
public:
    AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioChorusFilter() override;
    void Reset() override;
    void CheckConsistency() override;
    void UpdateParameters() override;

    float m_DryMix = 0.5f;
    float m_WetMix1 = 0.5f;
    float m_WetMix2 = 0.5f;
    float m_WetMix3 = 0.5f;
    float m_Delay = 40.0f;  // milliseconds
    float m_Rate = 0.8f;    // Hz
    float m_Depth = 0.03f;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Levels in millibels, times in seconds, frequencies in Hz (the kit's reverb units).
class AudioReverbFilter : public AudioFilter {
    VEXIL_DECLARE_OBJECT_CLASS(AudioReverbFilter, AudioFilter)
public:
    AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioReverbFilter() override;
    void Reset() override;
    void CheckConsistency() override;
    // A preset of 0..26 first overwrites the values it carries; any other index keeps the user's values.
    void UpdateParameters() override;

    float m_DryLevel = 0.0f;
    float m_Room = 0.0f;
    float m_RoomHF = 0.0f;
    float m_RoomRolloff = 10.0f;
    float m_DecayTime = 1.0f;
    float m_DecayHFRatio = 0.5f;
    float m_ReflectionsLevel = -10000.0f;
    float m_ReflectionsDelay = 0.0f;
    float m_ReverbLevel = 0.0f;
    float m_ReverbDelay = 0.04f;
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;
    float m_HFReference = 5000.0f;
    float m_RoomLF = 0.0f;
    float m_LFReference = 250.0f;
    int m_ReverbPreset = 27;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

void RegisterAudioFilterClassLifecycles();
