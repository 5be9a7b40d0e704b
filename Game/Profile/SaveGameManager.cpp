/*
 * Hands out the scene's save manager and a single settings record, each kept in a static after its
 * first lookup or creation.
 */
#include "Game/Profile/SaveGameManager.h"

namespace Game {

TRANSIL_DEFINE_CLASS(GameSettings, "", "GameSettings", "Game", Transil::Object) { TRANSIL_CONSTRUCTOR(Ctor); }

TRANSIL_DEFINE_CLASS(SaveGameManager, "", "SaveGameManager", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(GetGameSettings);
}

SaveGameManager* SaveGameManager::instance = nullptr;
GameSettings* SaveGameManager::cachedGameSettings = nullptr;

// The settings a player has before changing any; volumes are fractions, with 1.0 as full.
void GameSettings::Ctor()
{
    SoundVolume = 1.0f;
    MusicVolume = 0.7f;
    HorizontalRes = 1120;
    VerticalRes = 700;
    VSync = true;
    ShaderEffects = true;
    ParticleCount = 2;
    DisplayMode = 0;
}

SaveGameManager* SaveGameManager::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<SaveGameManager>();
    return instance;
}

GameSettings* SaveGameManager::GetGameSettings()
{
    // Callers share this one record, so a change made through it is seen by all of them.
    if (cachedGameSettings == nullptr)
        cachedGameSettings = Transil::New<GameSettings>();
    return cachedGameSettings;
}

}  // namespace Game
