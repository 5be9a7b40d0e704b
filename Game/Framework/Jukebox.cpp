/*
 * Plays the game's sounds by clip name. Awake builds the name-to-clip table and Start applies the
 * stored volumes, so Awake has to run before any name can be resolved. Effects end in
 * PlayWithPitch, which takes a source from the rotation, resolves the clip and starts it; the
 * delayed plays are coroutines that reach the same call later. Music and ducked sounds use sources
 * of their own and share only the name lookup.
 */
#include "Game/Framework/Jukebox.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/Helpers.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

using Transil::String;
using VexilEngine::AudioClip;

namespace Game {

TRANSIL_DEFINE_CLASS(Jukebox, "", "Jukebox", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(SetMusicVolume);
    TRANSIL_METHOD(SetSoundVolume);
    TRANSIL_METHOD(PlayWithPitch);
    TRANSIL_METHOD(Play);
    TRANSIL_METHOD(PlayDelayed);
    TRANSIL_METHOD(PlayWithDuck);
    TRANSIL_METHOD(PlayMusic);
    TRANSIL_METHOD(StopMusic);
    TRANSIL_METHOD(PlayTileArrival);
    TRANSIL_METHOD(PlayRow);
    TRANSIL_METHOD(PlayStandardBreak);
    TRANSIL_METHOD(PlayCrateBreak);
}

Jukebox* Jukebox::instance = nullptr;

namespace {

Transil::Array<String*>* JukeboxNames(std::initializer_list<const char*> names)
{
    auto* array = Transil::Array<String*>::New(int32_t(names.size()));
    int32_t i = 0;
    for (const char* name : names)
        array->Set(i++, String::New(name));
    return array;
}

}  // namespace

// PlayTileArrival and PlayRow repeat the lengths of ArriveSounds and RowSounds as literal bounds,
// so adding or removing a name there means changing the bound too. breakSounds is drawn by its
// actual length.
void Jukebox::Ctor()
{
    ArriveSounds = JukeboxNames({"TileHit1", "TileHit2", "TileHit3", "TileHit4"});
    breakSounds = JukeboxNames({"BetaTileSmash", "BetaTileSmash2", "RichGlassBreak", "RichGlassBreak2"});
    RowSounds = JukeboxNames({"RowAhead1", "RowAhead2", "RowAhead3"});
}

Jukebox* Jukebox::Get()
{
    // The engine's own liveness test also rejects a destroyed object, so a stale instance is
    // searched for again. The result is null when the scene holds no jukebox.
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<Jukebox>();
    return instance;
}

void Jukebox::Awake()
{
    VexilEngine::Object::DontDestroyOnLoad(get_gameObject());
    // Created before the check on clips, so that without a clip list a name fails as unknown
    // rather than on a missing table.
    lookup = Transil::Dictionary<String*, AudioClip*>::New();
    if (clips == nullptr)
        return;
    for (int32_t i = 0; i < clips->get_Count(); ++i) {
        AudioClip* clip = clips->get_Item(i);
        // Empty slots are skipped. set_Item overwrites, so of two clips with the same name the
        // later one wins.
        if (VexilEngine::Object::op_Implicit(clip))
            lookup->set_Item(clip->get_name(), clip);
    }
}

void Jukebox::Start()
{
    float music = 0.0f;
    float sound = 0.0f;
    if (!ProfileArea().storedVolumes(music, sound))
        return;
    SetMusicVolume(music);
    SetSoundVolume(sound);
}

void Jukebox::SetMusicVolume(float p)
{
    // The player's level goes on the source itself. The mixer's MusicVolume parameter belongs to
    // PlayMusic, so neither setting overwrites the other.
    if (VexilEngine::Object::op_Implicit(MusicSource))
        MusicSource->set_volume(p);
}

void Jukebox::SetSoundVolume(float p)
{
    if (!VexilEngine::Object::op_Implicit(Mixer))
        return;
    const float decibels = Curves::easeOutExpo(-80.0f, 0.0f, p);
    Mixer->SetFloat(String::New("SoundVolume"), decibels);
    Mixer->SetFloat(String::New("DuckSoundVolume"), decibels);
}

int32_t Jukebox::TakePitchSource()
{
    const int32_t count = PitchSources == nullptr ? 0 : PitchSources->Length();
    if (count == 0) {
        VexilEngine::Debug::LogError(String::New("Jukebox has no pitch sources: nothing plays"));
        return -1;
    }
    // The index is a public field and may not fit the array. It is checked before it advances, so
    // a bad value raises and stays as it was.
    const int32_t i = CurrentPitchSourceIndex;
    if (i < 0 || i >= count)
        Transil::ThrowIndexOutOfRange();
    // The rotation runs modulo N - 1; one source would divide by zero: it stays on source 0.
    CurrentPitchSourceIndex = count > 1 ? (i + 1) % (count - 1) : 0;
    // Returns the index from before the advance: with 4 sources, index 2 is returned and (2 + 1) %
    // 3 = 0 is stored.
    return i;
}

AudioClip* Jukebox::ClipNamed(String* name)
{
    AudioClip* clip = nullptr;
    if (lookup != nullptr && name != nullptr && !lookup->TryGetValue(name, clip)) {
        // The lookup's own error names no key: say which clip the content lacks before it raises.
        VexilEngine::Debug::LogError(String::Concat(String::New("Jukebox has no clip named "), name));
    }
    return lookup->get_Item(name);
}

void Jukebox::PlayWithPitch(String* clip, float volume, float pitch)
{
    // The source is taken before the name is resolved, so an unknown clip still uses up a turn,
    // and without sources even an unknown name returns quietly.
    const int32_t i = TakePitchSource();
    if (i < 0)
        return;
    AudioClip* found = ClipNamed(clip);
    VexilEngine::AudioSource* source = PitchSources->Get(i);
    // Pitch and volume stay on the source between plays, so both are set each time or the previous
    // effect's values would carry over.
    source->set_pitch(pitch);
    source->set_volume(volume);
    source->set_clip(found);
    source->Play();
}

Transil::Enumerator Jukebox::PlayAfterRealSeconds(String* clip, float volume, float delay)
{
    // The wait counts real seconds, so it runs out even at time scale 0. The name is resolved only
    // afterwards, so an unknown clip raises then and not in PlayDelayed.
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(delay));
    PlayWithPitch(clip, volume, 1.0f);
}

void Jukebox::PlayDelayed(String* clip, float volume, float delay)
{
    StartCoroutine(PlayAfterRealSeconds(clip, volume, delay));
}

void Jukebox::PlayWithDuck(String* p) { DuckSource->PlayOneShot(ClipNamed(p)); }

void Jukebox::PlayMusic(String* p)
{
    // Resolved first, so an unknown name raises before the source or the mixer changes.
    AudioClip* clip = ClipNamed(p);
    MusicSource->set_clip(clip);
    const bool quieter = String::Equals(p, String::New("QarrRun")) || String::Equals(p, String::New("WinLoop"));
    // Written for each track, so the -8 dB of a quieter one does not linger on the next.
    if (VexilEngine::Object::op_Implicit(Mixer))
        Mixer->SetFloat(String::New("MusicVolume"), quieter ? -8.0f : 0.0f);
    MusicSource->Play();
}

void Jukebox::StopMusic() { MusicSource->Stop(); }

// The integer Range excludes its upper bound, so this draws 0 to 3.
void Jukebox::PlayTileArrival() { PlayWithPitch(ArriveSounds->Get(VexilEngine::Random::Range(0, 4)), 0.6f, 1.0f); }

void Jukebox::PlayRow() { PlayWithPitch(RowSounds->Get(VexilEngine::Random::Range(0, 3)), 0.25f, 1.0f); }

void Jukebox::PlayStandardBreak(int32_t framedelay)
{
    Jukebox* self = this;
    StartCoroutine(Helpers::CallThisMethodInFrames(
        Transil::NewDelegateFromLambda<Transil::Action<>>([self] {
            // The clip is drawn when the delegate runs, not when the break is requested.
            self->PlayWithPitch(self->breakSounds->Get(VexilEngine::Random::Range(0, self->breakSounds->Length())),
                                0.5f, 1.0f);
        }),
        framedelay));
}

void Jukebox::PlayCrateBreak(int32_t framedelay)
{
    Jukebox* self = this;
    StartCoroutine(Helpers::CallThisMethodInFrames(Transil::NewDelegateFromLambda<Transil::Action<>>([self] {
                                                       self->PlayWithPitch(String::New("TileBreak3"), 0.5f, 1.0f);
                                                   }),
                                                   framedelay));
}

}  // namespace Game
