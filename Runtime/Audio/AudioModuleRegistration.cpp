/*
 * Puts the audio library behind the engine's audio module interface. RegisterAudioModule registers
 * the audio classes at once and hands over two callbacks; the implementation object comes into
 * being when the install callback runs and goes when the uninstall callback does. That object has
 * no fields of its own, so the pointer s_Module is the state kept here, and both callbacks use it
 * to tell whether there is an object.
 */
#include "Runtime/Audio/AudioModuleRegistration.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/VideoTexture.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Objects/AudioModule.h"
#include "Runtime/Objects/ModuleCallbacks.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectClassImplementation.h"

#include <cstring>

namespace {

// Every operation forwards to the audio manager (nothing while there is none) or the clip.
class AudioModuleImplementation final : public AudioModule {
public:
    void SetPause(bool paused) override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->SetPause(paused);
    }
    void SetPausedByPlayer(bool paused) override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->SetPausedByPlayer(paused);
    }
    void FixedUpdate() override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->FixedUpdate();
    }
    void Update() override
    {
        AudioManager* manager = GetAudioManagerPtr();
        // Returns early because the sound manager is reached through the audio manager, and it is
        // updated after it.
        if (manager == nullptr)
            return;
        manager->Update();
        if (SoundManager* sounds = manager->GetSoundManager())
            sounds->Update();
    }
    void StopVideoTextures() override { BaseVideoTexture::StopVideoTextures(); }
    void UpdateVideoTextures() override { BaseVideoTexture::UpdateVideoTextures(); }
    void VideoTexturesLevelChange() override { BaseVideoTexture::PauseVideoTextures(); }

    Object* CreateAudioClipFromWWW(WWW& request, bool stream, bool compressed, int audioType) override
    {
        auto* clip = static_cast<AudioClip*>(
            CreateObjectFromClassID(AudioClip::GetClassIDStatic(), 0, kMemAudio, kCreateObjectDefault));
        if (clip == nullptr)
            return nullptr;
        clip->Reset();
        // A clip that fails to initialise is deleted here, because the caller gets null and has no
        // pointer to free it with.
        if (!clip->InitWWW(&request, false, stream, compressed, AudioType(audioType))) {
            DeleteObject(clip);
            return nullptr;
        }
        return clip;
    }
    bool IsFormatSupported(const char* fileName) override
    {
        const char* dot = fileName != nullptr ? std::strrchr(fileName, '.') : nullptr;
        const char* slash = fileName != nullptr ? std::strrchr(fileName, '/') : nullptr;
        // A dot before the last slash belongs to a folder: in "music.v2/theme" the dot is at 5 and
        // the slash at 8, so there is no extension. "music/theme.ogg" passes on "ogg".
        if (dot == nullptr || (slash != nullptr && dot < slash))
            return false;
        // The leading :: is needed: the plain name would find this method and call it without end.
        return ::IsFormatSupported(dot + 1);
    }
    AudioFilterDSP* GetOrCreateDSP(AudioCustomFilter& filter) override
    {
        return ToAudioFilterDSP(filter.GetOrCreateDSP());
    }
    AudioCustomFilter* CreateAudioCustomFilter(TransilBehaviour& behaviour) override
    {
        return new AudioCustomFilter(behaviour);
    }
    void DestroyAudioCustomFilter(AudioCustomFilter* filter) override { delete filter; }
    AudioFilterDSP* GetDSP(AudioCustomFilter& filter) override { return ToAudioFilterDSP(filter.GetDSP()); }
    // The user data is cast unchecked, so a unit that carries some must carry an
    // AudioCustomFilter. The result returned is that of setBypass alone.
    int SetBypass(AudioFilterDSP& dsp, bool bypass) override
    {
        AudioKit::DSP* unit = ToAudioKitDSP(&dsp);
        // The mixer thread reads the behaviour's enabled state through the filter: refreshed with every bypass.
        void* userData = nullptr;
        if (unit->getUserData(&userData) == AudioKit::AUDIOKIT_OK && userData != nullptr)
            static_cast<AudioCustomFilter*>(userData)->RefreshEnabledState();
        return unit->setBypass(bypass);
    }
    void AwakeFromLoad(int awakeMode) override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->AwakeFromLoad(awakeMode);
    }
};

AudioModuleImplementation* s_Module = nullptr;

// Fills the registration slot of RegisterModule, since RegisterAudioModule has by then registered
// the classes directly.
void NoRegistration() {}

}  // namespace

void InstallAudioModule()
{
    // A repeated install keeps the existing object and sets the interface to it again.
    if (s_Module == nullptr)
        s_Module = VexilNew<AudioModuleImplementation>(kMemAudio);
    SetAudioModuleInterface(s_Module);
    InstallAudioFilterServices();
    InstallWebCamTextureHooks();
}

void UninstallAudioModule()
{
    UninstallAudioFilterServices();
    // The interface is cleared before the object is freed, so that it does not hold a dangling
    // pointer.
    SetAudioModuleInterface(nullptr);
    if (s_Module != nullptr)
        VexilDelete(s_Module, kMemAudio);
    s_Module = nullptr;
}

void RegisterAudioModule()
{
    RegisterAudioClassLifecycles();
    RegisterModule(&NoRegistration, &InstallAudioModule, &UninstallAudioModule);
}
