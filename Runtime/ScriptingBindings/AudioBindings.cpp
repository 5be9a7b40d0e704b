// The audio members: the source's settings, clip and playing, a clip's length, the listener's master volume and
// the mixer's exposed floats.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/ScriptingAPI/AudioAPI.h"

#include <cmath>

namespace VexilEngine::Bindings {

namespace {
::AudioSource& Self(AudioSource* self) { return GetNative<::AudioSource>(self); }
::AudioClip* ClipOrNull(AudioClip* clip) { return dynamic_cast<::AudioClip*>(GetNativeOrNull(clip)); }
}  // namespace

// Receivers here go through GetNative, directly or by Self, which raises when the native object is
// gone. Clip arguments go through ClipOrNull instead, so a null or destroyed clip is an ordinary
// value.
float AudioClip_get_length(AudioClip* self) { return GetNative<::AudioClip>(self).GetLength(); }

float AudioListener_get_volume()
{
    const ::AudioManager* manager = GetAudioManagerPtr();
    // Without an audio manager the volume reads as full, 1.0, and nothing is raised.
    return manager != nullptr ? manager->GetVolume() : 1.0f;
}

float AudioSource_get_volume(AudioSource* self) { return Self(self).GetVolume(); }
void AudioSource_set_volume(AudioSource* self, float value) { Self(self).SetVolume(value); }
float AudioSource_get_pitch(AudioSource* self) { return Self(self).GetPitch(); }

void AudioSource_set_pitch(AudioSource* self, float value)
{
    // Refused before the receiver is resolved: no exception for a non-finite value, even on a dead source.
    if (!std::isfinite(value)) {
        // Looked up only to tie the warning to an object; a dead source logs with instance ID 0.
        const ::Object* native = GetNativeOrNull(self);
        const int instanceID = native != nullptr ? native->GetInstanceID() : 0;
        VEXIL_WARNING_OBJECT(std::isnan(value) ? "Attempt to set pitch to NaN value from script ignored!"
                                               : "Attempt to set pitch to infinite value from script ignored!",
                             instanceID);
        return;
    }
    // A finite pitch does resolve the receiver, so here a dead source raises.
    Self(self).SetPitch(value);
}

AudioClip* AudioSource_get_clip(AudioSource* self) { return WrapperOf<AudioClip>(Self(self).GetAudioClip()); }
// Setting a null or destroyed clip clears the source's clip.
void AudioSource_set_clip(AudioSource* self, AudioClip* value) { Self(self).SetAudioClip(ClipOrNull(value)); }

void AudioSource_Play(AudioSource* self, uint64_t delay)
{
    // The warning comes before the receiver is resolved, so a dead source logs it first and then
    // raises below.
    if (delay != 0) {
        const ::Object* native = GetNativeOrNull(self);
        VEXIL_WARNING_OBJECT(
            "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
            native != nullptr ? native->GetInstanceID() : 0);
    }
    // The delay counts samples at 44100 Hz whatever the output rate, and is passed on as negative
    // seconds, meaning relative to now: 44100 becomes -1.0 and 22050 becomes -0.5. Zero becomes
    // -0.0, which compares equal to 0.
    Self(self).Play(-double(delay) / 44100.0);
}

void AudioSource_Stop(AudioSource* self) { Self(self).Stop(true); }
int32_t AudioSource_get_isPlaying(AudioSource* self) { return Self(self).IsPlaying() ? 1 : 0; }

void AudioSource_PlayOneShot(AudioSource* self, AudioClip* clip, float volumeScale)
{
    ::AudioSource& source = Self(self);
    // The source is resolved first, so a dead one raises even when there is no clip to play.
    if (::AudioClip* native = ClipOrNull(clip))
        source.PlayOneShot(native, volumeScale);
}

int32_t Audio_AudioMixer_SetFloat(Audio::AudioMixer* self, Transil::String* name, float value)
{
    // Returns 0 when the mixer does not take the value, as for a name it does not expose.
    return GetNative<::AudioMixer>(self).SetFloat(ToUtf8(name).c_str(), value) ? 1 : 0;
}

// Booleans cross this boundary as integers, and any nonzero value counts as true.
void AudioSource_set_playOnAwake(AudioSource* self, int32_t value) { Self(self).SetPlayOnAwake(value != 0); }

}  // namespace VexilEngine::Bindings
