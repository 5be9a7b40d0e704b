#include "Game/Hub/HubSeams.h"

#include "Game/Framework/ContentTemplates.h"

namespace Game {

TRANSIL_DEFINE_CLASS(Ark, "", "Ark", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(GetHomeCameraScale);
}

TRANSIL_DEFINE_CLASS(ArkLoader, "", "ArkLoader", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(LoadToDungeon);
}

TRANSIL_DEFINE_CLASS(TrialCharacter, "", "TrialCharacter", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(WakeUp);
}

TRANSIL_DEFINE_CLASS(Bouncedown, "", "Bouncedown", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(PreflightRunner, "", "PreflightRunner", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(FlightRunner, "", "FlightRunner", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(SimpleButton, "", "SimpleButton", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(GoConfirmer, "", "GoConfirmer", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(Progressor, "", "Progressor", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(MakeReadyForProgess);
}

TRANSIL_DEFINE_CLASS(TrialActioner, "", "TrialActioner", "Game", VexilEngine::TransilBehaviour) {}

Ark* Ark::instance = nullptr;
bool ArkLoader::InMenu = false;
bool ArkLoader::ForceMenu = false;
Progressor* Progressor::instance = nullptr;
ClosableGui* TrialActioner::LiveGui = nullptr;
TrialCharacter* TrialCharacter::instance = nullptr;

Ark* Ark::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<Ark>();
    return instance;
}

ArkLoader* ArkLoader::Get() { return VexilEngine::Object::FindObjectOfType<ArkLoader>(); }

Progressor* Progressor::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<Progressor>();
    return instance;
}

TrialCharacter* TrialCharacter::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<TrialCharacter>();
    return instance;
}

}  // namespace Game
