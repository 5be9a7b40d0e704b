#pragma once
// The audio module's interface (reached through GetAudioModuleInterface; null when the module is absent, and
// every caller then skips its audio step). The operations in slot order.
class Object;
class WWW;
class AudioCustomFilter;  // the script filter of a behaviour that defines OnAudioFilterRead
class AudioFilterDSP;     // its DSP unit
class TransilBehaviour;

class AudioModule {
public:
    virtual ~AudioModule() = default;
    // The listener pause request (AudioListener.pause).
    virtual void SetPause(bool paused) = 0;
    // The player's pause state.
    virtual void SetPausedByPlayer(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    // Level replacement: every video texture pauses.
    virtual void VideoTexturesLevelChange() = 0;
    // A clip playing a web request's audio, or null (logged) when its type cannot be used.
    virtual Object* CreateAudioClipFromWWW(WWW& request, bool stream, bool compressed, int audioType) = 0;
    // Whether a file of this name's extension can be played here.
    virtual bool IsFormatSupported(const char* fileName) = 0;
    // Script filters (a module without them makes none: null, nothing, 0).
    // The filter's DSP, made on first use.
    virtual AudioFilterDSP* GetOrCreateDSP(AudioCustomFilter&) { return nullptr; }
    // A new filter for the behaviour, its DSP bypassed until the behaviour's enabled state is applied.
    virtual AudioCustomFilter* CreateAudioCustomFilter(TransilBehaviour&) { return nullptr; }
    // Null is allowed.
    virtual void DestroyAudioCustomFilter(AudioCustomFilter*) {}
    // The filter's DSP without making it.
    virtual AudioFilterDSP* GetDSP(AudioCustomFilter&) { return nullptr; }
    // The DSP's bypass (the behaviour's enabled state); the kit's result.
    virtual int SetBypass(AudioFilterDSP&, bool) { return 0; }
    virtual void AwakeFromLoad(int awakeMode) = 0;
};
