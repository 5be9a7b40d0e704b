#include "Runtime/Audio/AudioRegistration.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/ClassRegistry.h"

void RegisterAudioClassLifecycles()
{
    RegisterAudioManagerClassLifecycle();
    SetClassLifecycleCallbacks(SampleClip::GetClassIDStatic(), &SampleClip::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(AudioClip::GetClassIDStatic(), &AudioClip::RegisterClass, nullptr, nullptr, nullptr);
}
