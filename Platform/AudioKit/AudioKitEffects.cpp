// The kit's built-in effect units: low-pass and high-pass (resonant biquads), echo, distortion, chorus and the
// "SFX Reverb", each described by its parameter table and processed on the mixer thread.
#include "Platform/AudioKit/Internal/AudioKitInternal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace AudioKit::Internal {

namespace {

// A row holds name, unit, minimum, maximum and default, and its place in the table is its
// parameter index: BiquadEffect reads the cutoff from parameters[0] and the resonance from
// parameters[1]. Moving a row means changing the index there too.
const EffectParameter kLowpassParameters[] = {
    {"Cutoff freq", "Hz", 10.0f, 22000.0f, 5000.0f},
    {"Resonance", "", 1.0f, 10.0f, 1.0f},
};
// The rows must keep the low-pass order, because one class processes both filters with the same
// indices.
const EffectParameter kHighpassParameters[] = {
    {"Cutoff freq", "Hz", 10.0f, 22000.0f, 5000.0f},
    {"Resonance", "", 1.0f, 10.0f, 1.0f},
};
// "Max channels" takes index 2, which is why EchoEffect reads the dry and wet mix from indices 3
// and 4.
const EffectParameter kEchoParameters[] = {
    {"Delay", "ms", 10.0f, 5000.0f, 500.0f}, {"Decay", "", 0.0f, 1.0f, 0.5f},  {"Max channels", "", 0.0f, 16.0f, 0.0f},
    {"Drymix", "", 0.0f, 1.0f, 1.0f},        {"Wetmix", "", 0.0f, 1.0f, 1.0f},
};
const EffectParameter kDistortionParameters[] = {
    {"Level", "", 0.0f, 1.0f, 0.5f},
};
// The maxima of Delay and Depth fix how long the chorus line must be: 100 ms swung by a full depth
// of 1 reaches back 200 ms. Raising either one needs a longer line in ChorusEffect::Process.
const EffectParameter kChorusParameters[] = {
    {"Dry mix", "", 0.0f, 1.0f, 0.5f},       {"Wet mix tap 1", "", 0.0f, 1.0f, 0.5f},
    {"Wet mix tap 2", "", 0.0f, 1.0f, 0.5f}, {"Wet mix tap 3", "", 0.0f, 1.0f, 0.5f},
    {"Delay", "ms", 0.1f, 100.0f, 40.0f},    {"Rate", "Hz", 0.0f, 20.0f, 0.8f},
    {"Depth", "", 0.0f, 1.0f, 0.03f},        {"Feedback", "", 0.0f, 1.0f, 0.0f},
};
// Levels are in millibels, with -10000 treated as silence. Room defaults to that floor, so a unit
// left at its defaults gives only the dry signal. The maxima of the two delays, 0.3 s and 0.1 s,
// add up to the 0.4 s that ReverbEffect reserves for its pre-delay.
const EffectParameter kReverbParameters[] = {
    {"Dry Level", "mB", -10000.0f, 0.0f, 0.0f}, {"Room", "mB", -10000.0f, 0.0f, -10000.0f},
    {"Room HF", "mB", -10000.0f, 0.0f, 0.0f},   {"Decay Time", "s", 0.1f, 20.0f, 1.0f},
    {"Decay HF Ratio", "", 0.1f, 2.0f, 0.5f},   {"Reflections", "mB", -10000.0f, 1000.0f, -10000.0f},
    {"Reflect Delay", "s", 0.0f, 0.3f, 0.02f},  {"Reverb", "mB", -10000.0f, 2000.0f, 0.0f},
    {"Reverb Delay", "s", 0.0f, 0.1f, 0.04f},   {"Diffusion", "%", 0.0f, 100.0f, 100.0f},
    {"Density", "%", 0.0f, 100.0f, 100.0f},     {"HF Reference", "Hz", 20.0f, 20000.0f, 5000.0f},
    {"Room LF", "mB", -10000.0f, 0.0f, 0.0f},   {"LF Reference", "Hz", 20.0f, 10000.0f, 250.0f},
};

// The array is taken by reference so that N is deduced from it: the stored count follows the table
// when a row is added. Only a pointer to the rows is kept, so the array must outlive the
// EffectType.
template <size_t N>
constexpr EffectType MakeType(int type, const char* name, const EffectParameter (&parameters)[N])
{
    return EffectType{type, name, int(N), parameters};
}

// FindEffectType searches by type, so the order of the rows is free. A type added here also needs
// a case in MakeBuiltinEffect, or it would have a description but no processor.
const EffectType kEffectTypes[] = {
    MakeType(AUDIOKIT_DSP_TYPE_LOWPASS, "AudioKit Lowpass", kLowpassParameters),
    MakeType(AUDIOKIT_DSP_TYPE_HIGHPASS, "AudioKit Highpass", kHighpassParameters),
    MakeType(AUDIOKIT_DSP_TYPE_ECHO, "AudioKit Echo", kEchoParameters),
    MakeType(AUDIOKIT_DSP_TYPE_DISTORTION, "AudioKit Distortion", kDistortionParameters),
    MakeType(AUDIOKIT_DSP_TYPE_CHORUS, "AudioKit Chorus", kChorusParameters),
    MakeType(AUDIOKIT_DSP_TYPE_SFXREVERB, "SFX Reverb", kReverbParameters),
};

// 2000 millibels are a factor of ten in amplitude: 0 gives 1, -2000 gives 0.1. At the floor of
// -10000 the formula would still leave 0.00001, so that value is mapped to an exact zero and
// closes the path completely.
float MillibelsToGain(float millibels) { return millibels <= -10000.0f ? 0.0f : std::pow(10.0f, millibels / 2000.0f); }

// A resonant second-order filter (per channel state), coefficients refreshed when cutoff, Q or rate change.
class BiquadEffect : public BuiltinEffect {
public:
    // The kind of filter is fixed at construction; Refresh does not compare it when deciding
    // whether the coefficients are still valid.
    explicit BiquadEffect(bool highpass) : m_Highpass(highpass) {}
    void Process(const float* parameters, const float* in, float* out, unsigned frames, int channels, int rate) override
    {
        // Parameters are read once per block, so the coefficients stay constant while the loop
        // runs.
        Refresh(parameters[0], parameters[1], rate);
        // With an unchanged channel count this does nothing, and the filter history carries over
        // from the previous block. Clearing it here would click at block borders.
        m_State.resize(size_t(channels) * 4, 0.0f);
        for (int c = 0; c < channels; ++c) {
            float* s = &m_State[size_t(c) * 4];
            for (unsigned i = 0; i < frames; ++i) {
                const size_t at = size_t(i) * size_t(channels) + size_t(c);
                const float x = in[at];
                // The feedback terms are subtracted and there is no division by a0, because
                // Refresh has already divided every coefficient by it.
                const float y = m_B0 * x + m_B1 * s[0] + m_B2 * s[1] - m_A1 * s[2] - m_A2 * s[3];
                // The older value must be moved before the newer one overwrites it, for the inputs
                // and for the outputs alike.
                s[1] = s[0];
                s[0] = x;
                s[3] = s[2];
                s[2] = y;
                out[at] = y;
            }
        }
    }

private:
    void Refresh(float cutoff, float q, int rate)
    {
        // The sine and cosine are worth skipping while nothing has changed. Exact comparison is
        // enough, since the stored values are plain copies of earlier arguments.
        if (cutoff == m_Cutoff && q == m_Q && rate == m_Rate)
            return;
        m_Cutoff = cutoff;
        m_Q = q;
        m_Rate = rate;
        const float nyquist = 0.5f * float(rate);
        // A cutoff at or above half the sample rate has no valid angle, so it is held just below.
        // At 22050 Hz a cutoff of 22000 becomes about 10915; at 48000 Hz the limit is 23760 and
        // the whole parameter range passes.
        const float frequency = std::min(cutoff, nyquist * 0.99f);
        const float w = 2.0f * std::numbers::pi_v<float> * frequency / float(rate);
        // A larger q makes alpha smaller and the peak at the cutoff higher; the gain exactly there
        // equals q. The division needs q above zero, which the table's minimum of 1 provides.
        const float alpha = std::sin(w) / (2.0f * q);
        const float cosw = std::cos(w);
        const float a0 = 1.0f + alpha;
        // The outer two input coefficients are equal, and the middle one is twice as large, with
        // its sign flipped for the high-pass. For a low-pass at 1000 Hz, q 1 and 48000 Hz they
        // come to about 0.004, 0.008 and 0.004, which gives a gain of 1 at 0 Hz.
        const float side = m_Highpass ? (1.0f + cosw) * 0.5f : (1.0f - cosw) * 0.5f;
        m_B0 = side / a0;
        m_B1 = (m_Highpass ? -(1.0f + cosw) : (1.0f - cosw)) / a0;
        m_B2 = side / a0;
        m_A1 = -2.0f * cosw / a0;
        m_A2 = (1.0f - alpha) / a0;
    }

    bool m_Highpass;
    // These start outside anything the tables allow, so the first Refresh always computes the
    // coefficients.
    float m_Cutoff = -1.0f, m_Q = -1.0f;
    int m_Rate = 0;
    float m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
    std::vector<float> m_State;  // x1 x2 y1 y2 per channel
};

// One interleaved delay line of a fixed length in frames.
struct DelayLine {
    // Sample c of frame f lies at f * channels + c. The size is frames * channels, and write stays
    // below frames.
    std::vector<float> samples;
    size_t frames = 0;
    size_t write = 0;
    int channels = 0;
    // Sizes the line and fills it with silence, but leaves it untouched when length and channel
    // count are the same, so it can be called for every block without losing the sound inside.
    void Prepare(size_t length, int channelCount)
    {
        if (length == frames && channelCount == channels)
            return;
        // At least one frame is kept, because Read and Advance take a remainder by this number.
        frames = std::max<size_t>(length, 1);
        channels = channelCount;
        samples.assign(frames * size_t(channels), 0.0f);
        write = 0;
    }
    // The sample `delay` frames (fractional, at most frames - 1) behind the write position.
    float Read(int channel, float delay) const
    {
        // After this clamp whole is at most frames - 1, so the subtraction below cannot go under
        // zero in unsigned arithmetic.
        const float clamped = std::clamp(delay, 0.0f, float(frames - 1));
        const size_t whole = size_t(clamped);
        const float fraction = clamped - float(whole);
        const size_t a = (write + frames - whole) % frames;
        // The frame before a, thus one step older. A delay of 2.25 mixes 0.75 of the sample two
        // frames back with 0.25 of the one three frames back.
        const size_t b = (a + frames - 1) % frames;
        const float first = samples[a * size_t(channels) + size_t(channel)];
        const float second = samples[b * size_t(channels) + size_t(channel)];
        return first + (second - first) * fraction;
    }
    // Writes one channel of the current frame. Advance must follow once per frame, after all the
    // channels, or they would land in different frames.
    void Write(int channel, float value) { samples[write * size_t(channels) + size_t(channel)] = value; }
    void Advance() { write = (write + 1) % frames; }
};

// A feedback delay: what comes out of the line is scaled by the decay and written back together
// with the new input, so each repeat is the previous one times the decay.
class EchoEffect : public BuiltinEffect {
public:
    void Process(const float* parameters, const float* in, float* out, unsigned frames, int channels, int rate) override
    {
        // Milliseconds to whole frames: 10 ms at 48000 Hz is 480. The floor of one frame keeps the
        // line from being empty.
        const size_t delay = std::max<size_t>(1, size_t(double(parameters[0]) * rate / 1000.0));
        if (delay != m_Delay) {
            // A new delay restarts the line in silence, so echoes still under way are dropped.
            m_Delay = delay;
            m_Line.frames = 0;
        }
        // The line holds exactly the delay: the oldest frame is the echo.
        m_Line.Prepare(delay, channels);
        const float decay = parameters[1], dry = parameters[3], wet = parameters[4];
        for (unsigned i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c) {
                const size_t at = size_t(i) * size_t(channels) + size_t(c);
                // Must be read before Write replaces this same slot with the new input.
                const float echo = m_Line.samples[m_Line.write * size_t(channels) + size_t(c)];
                // The input is read again after the output has been stored, so in and out must be
                // different buffers.
                out[at] = in[at] * dry + echo * wet;
                m_Line.Write(c, in[at] + echo * decay);
            }
            m_Line.Advance();
        }
    }

private:
    size_t m_Delay = 0;
    DelayLine m_Line;
};

// A memoryless curve: each sample depends only on itself, so no state is kept and the interleaving
// does not matter.
class DistortionEffect : public BuiltinEffect {
public:
    void Process(const float* parameters, const float* in, float* out, unsigned frames, int channels, int) override
    {
        // A level of 1 would divide by zero in the next line; the cap limits k to about 1998.
        const float level = std::min(parameters[0], 0.999f);
        const float k = 2.0f * level / (1.0f - level);
        const size_t count = size_t(frames) * size_t(channels);
        // Full scale in stays full scale out: the curve bends, the input is limited first.
        for (size_t i = 0; i < count; ++i) {
            const float x = std::clamp(in[i], -1.0f, 1.0f);
            // The factor 1 + k in front makes an input of 1 come out as 1 for any k. At level 0.5,
            // k is 2 and an input of 0.5 becomes 1.5 / 2 = 0.75; at level 0 the curve is a
            // straight line.
            out[i] = (1.0f + k) * x / (1.0f + k * std::fabs(x));
        }
    }
};

// Three taps read one shared delay line, their positions swung by sines a third of a cycle apart,
// so their pitch shifts do not coincide.
class ChorusEffect : public BuiltinEffect {
public:
    void Process(const float* parameters, const float* in, float* out, unsigned frames, int channels, int rate) override
    {
        // 210 ms covers the longest reach of 200 ms plus the extra frame in the read below. The
        // size depends on the rate alone, so moving the delay or depth does not clear the line.
        m_Line.Prepare(size_t(rate) * 210 / 1000 + 2, channels);
        const float dry = parameters[0];
        const float wet[3] = {parameters[1], parameters[2], parameters[3]};
        const float delay = parameters[4] * float(rate) / 1000.0f;
        const float depth = parameters[6], feedback = parameters[7];
        const double step = double(parameters[5]) / double(rate);
        for (unsigned i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c) {
                const size_t at = size_t(i) * size_t(channels) + size_t(c);
                float sum = 0.0f, first = 0.0f;
                for (int tap = 0; tap < 3; ++tap) {
                    const double phase = m_Phase + double(tap) / 3.0;
                    const float lfo = float(std::sin(2.0 * std::numbers::pi * phase));
                    // Reading comes before Write here, so the slot at the write position still
                    // holds the oldest frame. The added 1 keeps the shortest delay at the newest
                    // frame already written.
                    const float value = m_Line.Read(c, 1.0f + delay * (1.0f + depth * lfo));
                    if (tap == 0)
                        first = value;
                    sum += wet[tap] * value;
                }
                out[at] = dry * in[at] + sum;
                // Only the first tap feeds back. The input is needed after out[at] has been
                // written, so the two buffers must not be the same.
                m_Line.Write(c, in[at] + feedback * first);
            }
            m_Line.Advance();
            // Advancing once per frame, outside the channel loop, gives all channels the same
            // sweep.
            m_Phase += step;
            if (m_Phase >= 1.0)
                m_Phase -= std::floor(m_Phase);
        }
    }

private:
    DelayLine m_Line;
    // Position in the sweep in cycles, kept within [0, 1) across blocks so that it stays precise
    // over a long run.
    double m_Phase = 0.0;
};

// A Schroeder reverb: early reflections (one tap at the reflections delay), then four damped combs after the
// reverb delay and two all-pass stages, the wet signal scaled by room, reflections and reverb levels.
class ReverbEffect : public BuiltinEffect {
public:
    void Process(const float* parameters, const float* in, float* out, unsigned frames, int channels, int rate) override
    {
        // Unequal comb lengths keep their repeats from falling together; the all-passes are much
        // shorter and only thicken the result.
        static constexpr float kCombSeconds[4] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
        static constexpr float kAllpassSeconds[2] = {0.005f, 0.0017f};
        // Every line length follows from the rate, so a change of rate or channel count rebuilds
        // them all and drops the current tail.
        if (rate != m_Rate || channels != m_Channels) {
            m_Rate = rate;
            m_Channels = channels;
            for (int k = 0; k < 4; ++k)
                m_Combs[k].Prepare(size_t(kCombSeconds[k] * float(rate)) + 1, channels);
            for (int k = 0; k < 2; ++k)
                m_Allpasses[k].Prepare(size_t(kAllpassSeconds[k] * float(rate)) + 1, channels);
            m_PreDelay.Prepare(size_t(0.4f * float(rate)) + 2, channels);
            m_Damping.assign(size_t(channels) * 4, 0.0f);
        }
        const float dry = MillibelsToGain(parameters[0]);
        const float room = MillibelsToGain(parameters[1]);
        const float roomHF = MillibelsToGain(parameters[2]);
        const float decay = parameters[3];
        const float reflections = MillibelsToGain(parameters[5]);
        const float reflectionsDelay = parameters[6] * float(rate);
        const float reverb = MillibelsToGain(parameters[7]);
        // Counted from the reflections, not from the dry sound: at 48000 Hz the defaults of 0.02 s
        // and 0.04 s give 2880 frames.
        const float reverbDelay = reflectionsDelay + parameters[8] * float(rate);
        const float diffusion = 0.7f * parameters[9] / 100.0f;
        // The damping in the combs' loop: a one-pole low-pass whose pole follows the decay HF ratio.
        const float damping = std::clamp(1.0f - parameters[4] * 0.5f, 0.0f, 0.95f);
        float feedback[4];
        for (int k = 0; k < 4; ++k)
            feedback[k] = std::pow(10.0f, -3.0f * kCombSeconds[k] / decay);
        const float wetEarly = room * reflections;
        // The quarter averages the four combs. The treble level is applied as a plain gain on the
        // whole late part, from 1 at 0 mB down to 0.5 at -10000.
        const float wetLate = room * reverb * 0.25f * (0.5f + 0.5f * roomHF);
        for (unsigned i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c) {
                const size_t at = size_t(i) * size_t(channels) + size_t(c);
                const float x = in[at];
                // Written before the reads, so a delay of 0 gives the current sample; ChorusEffect
                // uses the opposite order.
                m_PreDelay.Write(c, x);
                const float early = m_PreDelay.Read(c, reflectionsDelay);
                const float late = m_PreDelay.Read(c, reverbDelay);
                float combSum = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    DelayLine& comb = m_Combs[k];
                    const float delayed = comb.samples[comb.write * size_t(channels) + size_t(c)];
                    float& filtered = m_Damping[size_t(c) * 4 + size_t(k)];
                    // The filter memory is separate for each channel and comb. It sits inside the
                    // loop, so every pass loses more treble than the one before.
                    filtered = delayed * (1.0f - damping) + filtered * damping;
                    comb.Write(c, late + filtered * feedback[k]);
                    combSum += delayed;
                }
                float diffused = combSum;
                for (DelayLine& allpass : m_Allpasses) {
                    const float delayed = allpass.samples[allpass.write * size_t(channels) + size_t(c)];
                    const float value = diffused + delayed * diffusion;
                    allpass.Write(c, value);
                    // Feeding forward with the opposite sign of the feedback gives the stage an
                    // even gain over all frequencies. At full diffusion the factor is 0.7; at 0
                    // the stage is a plain delay.
                    diffused = delayed - value * diffusion;
                }
                out[at] = dry * x + wetEarly * early + wetLate * diffused;
            }
            m_PreDelay.Advance();
            for (DelayLine& comb : m_Combs)
                comb.Advance();
            for (DelayLine& allpass : m_Allpasses)
                allpass.Advance();
        }
    }

private:
    int m_Rate = 0, m_Channels = 0;
    DelayLine m_Combs[4];
    DelayLine m_Allpasses[2];
    DelayLine m_PreDelay;
    std::vector<float> m_Damping;
};

}  // namespace

// Returns a pointer into the static table, which the caller must not free, or null when no row has
// this type.
const EffectType* FindEffectType(int type)
{
    for (const EffectType& entry : kEffectTypes)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

// Each call makes a separate object that the caller owns, so two units of one type share no filter
// history or delay line. An unknown type gives null.
std::unique_ptr<BuiltinEffect> MakeBuiltinEffect(int type)
{
    switch (type) {
    case AUDIOKIT_DSP_TYPE_LOWPASS:
        return std::make_unique<BiquadEffect>(false);
    case AUDIOKIT_DSP_TYPE_HIGHPASS:
        return std::make_unique<BiquadEffect>(true);
    case AUDIOKIT_DSP_TYPE_ECHO:
        return std::make_unique<EchoEffect>();
    case AUDIOKIT_DSP_TYPE_DISTORTION:
        return std::make_unique<DistortionEffect>();
    case AUDIOKIT_DSP_TYPE_CHORUS:
        return std::make_unique<ChorusEffect>();
    case AUDIOKIT_DSP_TYPE_SFXREVERB:
        return std::make_unique<ReverbEffect>();
    default:
        return nullptr;
    }
}

}  // namespace AudioKit::Internal
