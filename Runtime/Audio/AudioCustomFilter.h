#pragma once
// AudioCustomFilter: the script filter of a script behaviour that defines OnAudioFilterRead(float[] data,
// int channels). It owns a custom kit DSP unit whose read callback runs on the mixer thread: it lends the
// block to the script as a float array and takes the script's result as its output. The behaviour owns the
// filter (made and freed through the audio module's services); the unit sits in at most one of an AudioSource's
// or the AudioListener's signal paths at a time.
//
// Threads: made, looked up, bypassed and destroyed on the main thread; the read callback runs on the mixer
// thread under the kit's lock, which every main-thread kit call takes too.
#include "Runtime/Objects/ScriptingTypes.h"
#include "Platform/AudioKit/AudioKit.h"

#include <atomic>

class AudioListener;
class Object;
class AudioSource;
class AudioFilterDSP;
class TransilBehaviour;

class AudioCustomFilter {
public:
    // Records the behaviour and makes the unit (InitDSP).
    explicit AudioCustomFilter(TransilBehaviour& behaviour);
    // Stops the source that plays the unit, then releases the unit.
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // Makes the unit when there is none: the read callback with this filter as its user data. A new filter's
    // unit starts bypassed; one made again after its unit was released takes the bypass state it had then.
    // A creation failure is reported and leaves the filter without a unit.
    void InitDSP();
    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSP() const { return m_DSP; }
    // Keeps the unit's bypass state in m_SavedBypassState, releases the unit and forgets it (the source's
    // clean-up and the kit's close; the kit's close frees every unit, so none may outlive it).
    void ReleaseDSP();

    TransilBehaviour& GetBehaviour() const { return m_Behaviour; }
    // The AudioSource that plays the unit as its own voice (a source without clip), or null.
    AudioSource* GetPlayingSource() const { return m_PlayingSource; }
    void SetPlayingSource(AudioSource* source) { m_PlayingSource = source; }
    // The live AudioListener whose chain took the unit, or null (kept by instance ID: never dangling).
    AudioListener* GetListener() const;
    void SetListener(AudioListener* listener);
    bool IsInCallback() const { return m_InCallback.load(std::memory_order_acquire); }
    // Main thread: the behaviour's enabled flag as the mixer thread reads it (the module refreshes it whenever
    // it sets the unit's bypass).
    void RefreshEnabledState();

    // The unit's read callback (mixer thread): the output is first filled with the input, so a disabled or
    // throwing script leaves the block as it came in.
    static AudioKit::RESULT ReadCallback(AudioKit::AUDIOKIT_DSP_STATE* state, float* inBuffer, float* outBuffer,
                                         unsigned int length, int inChannels, int outChannels);

    // The bypass state kept across a release (the kit's rebuild restores it).
    bool m_SavedBypassState = true;

private:
    AudioKit::RESULT Read(const float* inBuffer, float* outBuffer, unsigned int length, int channels);

    TransilBehaviour& m_Behaviour;
    SInt32 m_BehaviourInstanceID;
    AudioKit::DSP* m_DSP = nullptr;
    bool m_HadDSP = false;
    AudioSource* m_PlayingSource = nullptr;
    SInt32 m_ListenerInstanceID = 0;
    std::atomic<bool> m_InCallback{false};
    std::atomic<bool> m_BehaviourEnabled{false};
    ScriptingDomainPtr m_Domain = nullptr;
};

// The opaque DSP handle of the script behaviours' services is the kit's unit.
inline AudioKit::DSP* ToAudioKitDSP(AudioFilterDSP* dsp) { return reinterpret_cast<AudioKit::DSP*>(dsp); }
inline AudioFilterDSP* ToAudioFilterDSP(AudioKit::DSP* dsp) { return reinterpret_cast<AudioFilterDSP*>(dsp); }

// The script filter of a component (a script behaviour that has one), or null.
AudioCustomFilter* GetAudioCustomFilter(Object* component);
// Installs (or removes) the script behaviours' audio services: filters made, looked up, bypassed, destroyed.
void InstallAudioFilterServices();
void UninstallAudioFilterServices();
