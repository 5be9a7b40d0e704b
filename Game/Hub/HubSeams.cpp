#include "Game/Hub/HubSeams.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Profile/Screens/DungeonSelect.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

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

TRANSIL_DEFINE_CLASS(TrialActioner, "", "TrialActioner", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Action);
    TRANSIL_METHOD(HelmTappable_OnTap);
}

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

void TrialActioner::Start()
{
    if (VexilEngine::Object::op_Implicit(HelmTappable))
        HelmTappable->add_OnTap(Transil::NewDelegate<EventHandler, &TrialActioner::HelmTappable_OnTap>(this));
}

void TrialActioner::HelmTappable_OnTap(Transil::Object*, EventArgs*) { Action(Transil::String::New("Helm")); }

void TrialActioner::Action(Transil::String* station)
{
    if (Transil::String::ToUtf8(station) != "Helm" || VexilEngine::Object::op_Implicit(LiveGui) ||
        !VexilEngine::Object::op_Implicit(SavedDSG))
        return;
    auto* select = static_cast<DungeonSelectGui*>(SavedDSG);
    if (VexilEngine::Camera* camera = VexilEngine::Camera::get_main(); VexilEngine::Object::op_Implicit(camera))
        select->get_transform()->set_parent(camera->get_transform());
    select->get_transform()->set_localPosition({0.0f, 0.0f, 50.0f});
    LiveGui = select;
    select->GoLive();
}

}  // namespace Game
