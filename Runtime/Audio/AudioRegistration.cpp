/*
 * Gives the class registry the lifecycle callbacks of the audio classes, keyed by class ID. The
 * calls here pass function addresses and do not run RegisterClass themselves. The manager, the
 * filters and the mixer have functions of their own for this, called in between. A null stands for
 * a callback the class does not supply.
 */
#include "Runtime/Audio/AudioRegistration.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioFilters.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/VideoTexture.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Objects/ClassRegistry.h"

void RegisterAudioClassLifecycles()
{
    RegisterAudioManagerClassLifecycle();
    SetClassLifecycleCallbacks(SampleClip::GetClassIDStatic(), &SampleClip::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(AudioClip::GetClassIDStatic(), &AudioClip::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(AudioBehaviour::GetClassIDStatic(), &AudioBehaviour::RegisterClass, nullptr, nullptr,
                               nullptr);
    // The listener and the source also supply InitializeClass; the other classes set directly in
    // this function supply RegisterClass alone. A class that gains such a step must have it passed
    // here as well.
    SetClassLifecycleCallbacks(AudioListener::GetClassIDStatic(), &AudioListener::RegisterClass,
                               &AudioListener::InitializeClass, nullptr, nullptr);
    SetClassLifecycleCallbacks(AudioSource::GetClassIDStatic(), &AudioSource::RegisterClass,
                               &AudioSource::InitializeClass, nullptr, nullptr);
    SetClassLifecycleCallbacks(AudioFilter::GetClassIDStatic(), &AudioFilter::RegisterClass, nullptr, nullptr, nullptr);
    // The line above covers only AudioFilter itself, so this call is needed besides it.
    RegisterAudioFilterClassLifecycles();
    SetClassLifecycleCallbacks(BaseVideoTexture::GetClassIDStatic(), &BaseVideoTexture::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(WebCamTexture::GetClassIDStatic(), &WebCamTexture::RegisterClass, nullptr, nullptr,
                               nullptr);
    RegisterAudioMixerClassLifecycles();
    SetClassLifecycleCallbacks(AudioReverbZone::GetClassIDStatic(), &AudioReverbZone::RegisterClass, nullptr, nullptr,
                               nullptr);
}
