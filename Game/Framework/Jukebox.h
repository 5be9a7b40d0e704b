#pragma once
// The game's one front to sound: every effect and music track plays through it by clip name. It owns a rotation of
// pitch sources for effects, the music source, the duck source and the mixer whose exposed parameters carry the
// player's sound setting, and survives scene loads.
#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/HashCollections.h"

namespace Game {

using JukeboxClipLookup = Transil::Dictionary<Transil::String*, VexilEngine::AudioClip*>*;

struct Jukebox : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Jukebox);
    TRANSIL_DECLARE_FIELD(Transil::List<VexilEngine::AudioClip*>*, clips, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(JukeboxClipLookup, lookup, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Audio::AudioMixer*, Mixer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::AudioSource*>*, PitchSources, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentPitchSourceIndex, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AudioSource*, MusicSource, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<Transil::String*>*, ArriveSounds, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<Transil::String*>*, breakSounds, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<Transil::String*>*, RowSounds, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AudioSource*, DuckSource, .Flags(Transil::kFieldPublic));
    static Jukebox* instance;

    void Ctor();
    static Jukebox* Get();
    void Awake();
    void Start();
    void Update() {}
    void SetMusicVolume(float p);
    // Both sound parameters get easeOutExpo(-80, 0, p) decibels.
    void SetSoundVolume(float p);
    void PlayWithPitch(Transil::String* clip, float volume, float pitch);
    void Play(Transil::String* clip, float volume) { PlayWithPitch(clip, volume, 1.0f); }
    void PlayDelayed(Transil::String* clip, float volume, float delay);
    void PlayWithDuck(Transil::String* p);
    void PlayMusic(Transil::String* p);
    void StopMusic();
    void PlayTileArrival();
    void PlayRow();
    void PlayStandardBreak(int32_t framedelay);
    void PlayCrateBreak(int32_t framedelay);

    // The pitch source for the next effect, advancing the rotation over the first N - 1 sources (source 0 alone
    // with one or two); -1, logged, without sources.
    int32_t TakePitchSource();

private:
    // The clip of that name; an unknown name is logged by name, then raises from the lookup.
    VexilEngine::AudioClip* ClipNamed(Transil::String* name);
    Transil::Enumerator PlayAfterRealSeconds(Transil::String* clip, float volume, float delay);
};

}  // namespace Game
