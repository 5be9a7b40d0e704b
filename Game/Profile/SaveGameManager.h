#pragma once
// The settings record and the save store's settings access. For now the store keeps the settings in memory: the
// first GetGameSettings makes the defaults; the save file and the profiles' files come with the store itself.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct GameSettings : Transil::Object {
    TRANSIL_CLASS(GameSettings);
    TRANSIL_DECLARE_FIELD(float, SoundVolume, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MusicVolume, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, HorizontalRes, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, VerticalRes, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, VSync, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, ShaderEffects, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, ParticleCount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, DisplayMode, .Flags(Transil::kFieldPublic));

    // The values of a new record.
    void Ctor();
};

struct SaveGameManager : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SaveGameManager);
    static SaveGameManager* instance;
    static GameSettings* cachedGameSettings;

    static SaveGameManager* Get();
    // The cached settings; the first call makes them.
    static GameSettings* GetGameSettings();
};

}  // namespace Game
