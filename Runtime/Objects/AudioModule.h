#pragma once
// The audio module's interface as the player drives it (reached through GetAudioModuleInterface; null when
// the module is absent, and the player then skips audio).

class AudioModule {
public:
    virtual ~AudioModule() = default;
    virtual void SetPause(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void VideoTexturesLevelChange() = 0;
};
