#include "Runtime/Audio/AudioModuleRegistration.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistration.h"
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
        if (manager == nullptr)
            return;
        manager->Update();
        if (SoundManager* sounds = manager->GetSoundManager())
            sounds->Update();
    }
    // This build has no video textures: their list is empty.
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void VideoTexturesLevelChange() override {}

    Object* CreateAudioClipFromWWW(WWW& request, bool stream, bool compressed, int audioType) override
    {
        auto* clip = static_cast<AudioClip*>(
            CreateObjectFromClassID(AudioClip::GetClassIDStatic(), 0, kMemAudio, kCreateObjectDefault));
        if (clip == nullptr)
            return nullptr;
        clip->Reset();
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
        if (dot == nullptr || (slash != nullptr && dot < slash))
            return false;
        return ::IsFormatSupported(dot + 1);
    }
    void AwakeFromLoad(int awakeMode) override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->AwakeFromLoad(awakeMode);
    }
};

AudioModuleImplementation* s_Module = nullptr;

void NoRegistration() {}

}  // namespace

void InstallAudioModule()
{
    if (s_Module == nullptr)
        s_Module = VexilNew<AudioModuleImplementation>(kMemAudio);
    SetAudioModuleInterface(s_Module);
}

void UninstallAudioModule()
{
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
