/*
 * Registers the audio classes, their delegates and the camera device record with the script
 * runtime, and holds the few bodies that call back into scripts. Playback members are forwarded to
 * the engine through the bound lists. In the other direction the engine calls the Invoke methods,
 * which pass samples, positions or configuration changes to whatever delegate is set.
 */
#include "Runtime/ScriptingAPI/AudioAPI.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"

#include <utility>

namespace VexilEngine {

// The slash in the script name marks a class nested in AudioClip, although the C++ type stands at
// namespace level.
TRANSIL_DEFINE_CLASS(PCMReaderCallback, "VexilEngine", "AudioClip/PCMReaderCallback", "VexilEngine",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(PCMSetPositionCallback, "VexilEngine", "AudioClip/PCMSetPositionCallback", "VexilEngine",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(AudioConfigurationChangeHandler, "VexilEngine", "AudioSettings/AudioConfigurationChangeHandler",
                     "VexilEngine", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

TRANSIL_DEFINE_CLASS(AudioClip, "VexilEngine", "AudioClip", "VexilEngine", Object)
{
    TRANSIL_FIELD(m_PCMReaderCallback);
    TRANSIL_FIELD(m_PCMSetPositionCallback);
    VEXIL_RECORD_BOUND_MEMBERS(AudioClip);
    TRANSIL_METHOD(InvokePCMReaderCallback_Internal);
    TRANSIL_METHOD(InvokePCMSetPositionCallback_Internal);
}

VEXIL_DEFINE_BOUND_MEMBERS(AudioClip)

void AudioClip::InvokePCMReaderCallback_Internal(Transil::Array<float>* data)
{
    // A clip with no reader set leaves the array as the engine passed it.
    if (m_PCMReaderCallback != nullptr)
        m_PCMReaderCallback->Invoke(data);
}

void AudioClip::InvokePCMSetPositionCallback_Internal(int32_t position)
{
    // Tested separately from the reader, so a clip may have either callback without the other.
    if (m_PCMSetPositionCallback != nullptr)
        m_PCMSetPositionCallback->Invoke(position);
}

namespace Audio {

VEXIL_DEFINE_BOUND_CLASS(AudioMixer, "VexilEngine.Audio", "AudioMixer", "VexilEngine", Object)

}  // namespace Audio

// The record adds no members; it supplies the link between Behaviour and the source and listener
// classes that name it as parent.
TRANSIL_DEFINE_CLASS(AudioBehaviour, "VexilEngine", "AudioBehaviour", "VexilEngine", Behaviour) {}

TRANSIL_DEFINE_CLASS(AudioSource, "VexilEngine", "AudioSource", "VexilEngine", AudioBehaviour)
{
    VEXIL_RECORD_BOUND_MEMBERS(AudioSource);
    // These two short overloads have inline bodies in the header that fill in a default, delay 0
    // or volume scale 1, so they are recorded by hand beside the bound members.
    TRANSIL_OVERLOAD(Play, void(AudioSource::*)());
    TRANSIL_OVERLOAD(PlayOneShot, void(AudioSource::*)(AudioClip*));
}

VEXIL_DEFINE_BOUND_MEMBERS(AudioSource)

VEXIL_DEFINE_BOUND_CLASS(AudioListener, "VexilEngine", "AudioListener", "VexilEngine", AudioBehaviour)

TRANSIL_DEFINE_CLASS(AudioSettings, "VexilEngine", "AudioSettings", "VexilEngine", Transil::Object)
{
    b.Field<&AudioSettings::OnAudioConfigurationChanged>("OnAudioConfigurationChanged", Transil::kFieldPublic);
    TRANSIL_METHOD(InvokeOnAudioConfigurationChanged);
}

// One event for the whole program, shared by every subscriber.
Transil::Event<AudioConfigurationChangeHandler> AudioSettings::OnAudioConfigurationChanged;

void AudioSettings::InvokeOnAudioConfigurationChanged(bool deviceWasChanged)
{
    OnAudioConfigurationChanged.Raise(deviceWasChanged);
}

TRANSIL_DEFINE_STRUCT(WebCamDevice, "VexilEngine", "WebCamDevice", "VexilEngine")
{
    TRANSIL_METHOD(get_name);
    TRANSIL_METHOD(get_isFrontFacing);
}

}  // namespace VexilEngine

TRANSIL_DEFINE_ENUM(VexilEngine::AudioType, "VexilEngine", "AudioType", "VexilEngine")
{
    // The numbers have gaps, such as 2 to 10 and 14 to 17, so each is written out instead of being
    // counted from the position. They must match the C++ enum.
    const std::pair<const char*, int32_t> values[] = {
        {"UNKNOWN", 0}, {"ACC", 1},  {"AIFF", 2}, {"IT", 10},  {"MOD", 12}, {"MPEG", 13},       {"OGGVORBIS", 14},
        {"S3M", 17},    {"WAV", 20}, {"XM", 21},  {"XMA", 22}, {"VAG", 23}, {"AUDIOQUEUE", 24},
    };
    for (const auto& [name, value] : values)
        b.Value(name, value);
}
