#pragma once
// The scripts' audio: the AudioSource component that plays clips, the AudioClip asset with the two callbacks a
// procedural clip uses, the listener's master volume, the settings' configuration-change event, and the camera
// device record. Playing, mixing and the clips' data are the audio module's.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <cstdint>

namespace Transil {
template <class T>
struct Array;
}  // namespace Transil

namespace VexilEngine {

// The formats a clip made from a download may be told it has (UNKNOWN: taken from the address).
enum class AudioType : int32_t {
    UNKNOWN = 0,
    ACC = 1,
    AIFF = 2,
    IT = 10,
    MOD = 12,
    MPEG = 13,
    OGGVORBIS = 14,
    S3M = 17,
    WAV = 20,
    XM = 21,
    XMA = 22,
    VAG = 23,
    AUDIOQUEUE = 24,
};

// AudioClip.PCMReaderCallback: the callee fills the array with samples.
struct PCMReaderCallback : Transil::Delegate<void(Transil::Array<float>*)> {
    TRANSIL_CLASS(PCMReaderCallback);
};
// AudioClip.PCMSetPositionCallback: the stream moves to the sample.
struct PCMSetPositionCallback : Transil::Delegate<void(int32_t)> {
    TRANSIL_CLASS(PCMSetPositionCallback);
};
// AudioSettings.AudioConfigurationChangeHandler.
struct AudioConfigurationChangeHandler : Transil::Delegate<void(bool)> {
    TRANSIL_CLASS(AudioConfigurationChangeHandler);
};

struct AudioClip : Object {
    TRANSIL_CLASS(AudioClip);
    TRANSIL_DECLARE_FIELD(PCMReaderCallback*, m_PCMReaderCallback, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(PCMSetPositionCallback*, m_PCMSetPositionCallback, .Flags(Transil::kFieldPrivate));

    // Seconds.
    float get_length();
    // Called by the engine: each invokes its callback when one is set, else does nothing.
    void InvokePCMReaderCallback_Internal(Transil::Array<float>* data);
    void InvokePCMSetPositionCallback_Internal(int32_t position);
};

namespace Audio {
// An audio mixer asset: scripts override its exposed parameters by name.
struct AudioMixer : Object {
    TRANSIL_CLASS(AudioMixer);
    // False (with a warning) when no parameter of that name is exposed, or the mixer has no usable data.
    bool SetFloat(Transil::String* name, float value);
};
}  // namespace Audio

struct AudioBehaviour : Behaviour {
    TRANSIL_CLASS(AudioBehaviour);
};

struct AudioSource : AudioBehaviour {
    TRANSIL_CLASS(AudioSource);
    float get_volume();
    void set_volume(float value);
    float get_pitch();
    // An infinite or NaN pitch is refused with a warning and changes nothing.
    void set_pitch(float value);
    // Null when the source has no clip or it is gone.
    AudioClip* get_clip();
    void set_clip(AudioClip* value);
    // After delay samples at 44100 per second; a delay other than 0 is deprecated and says so.
    void Play(uint64_t delay);
    void Play() { Play(0); }
    void Stop();
    bool get_isPlaying();
    // Once, over whatever the source plays; a null or destroyed clip plays nothing.
    void PlayOneShot(AudioClip* clip, float volumeScale);
    void PlayOneShot(AudioClip* clip) { PlayOneShot(clip, 1.0f); }
    void set_playOnAwake(bool value);
};

struct AudioListener : AudioBehaviour {
    TRANSIL_CLASS(AudioListener);
    // The master volume.
    static float get_volume();
};

struct AudioSettings : Transil::Object {
    TRANSIL_CLASS(AudioSettings);
    static Transil::Event<AudioConfigurationChangeHandler> OnAudioConfigurationChanged;
    // Called by the engine when the output configuration changed: the subscribers, when there are any.
    static void InvokeOnAudioConfigurationChanged(bool deviceWasChanged);
};

struct WebCamDevice {
    TRANSIL_CLASS(WebCamDevice);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Name, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_Flags, .Flags(Transil::kFieldPrivate));  // bit 0: faces the user

    Transil::String* get_name() { return m_Name; }
    bool get_isFrontFacing() { return (m_Flags & 1) != 0; }
};

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::AudioType);
