#include "Game/Hub/HubSeams.h"

namespace Game {

TRANSIL_DEFINE_CLASS(Ark, "", "Ark", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(GetHomeCameraScale);
}

TRANSIL_DEFINE_CLASS(ArkLoader, "", "ArkLoader", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(Bouncedown, "", "Bouncedown", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(PreflightRunner, "", "PreflightRunner", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(FlightRunner, "", "FlightRunner", "Game", VexilEngine::TransilBehaviour) {}

Ark* Ark::instance = nullptr;
bool ArkLoader::InMenu = false;

Ark* Ark::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<Ark>();
    return instance;
}

}  // namespace Game
