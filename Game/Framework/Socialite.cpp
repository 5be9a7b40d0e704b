#include "Game/Framework/Socialite.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/GameEvents.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/String.h"

namespace Game {

TRANSIL_DEFINE_CLASS(SocialiteImplBase, "", "SocialiteImplBase", "Game", VexilEngine::TransilBehaviour)
{
    b.Flags(Transil::kClassAbstract);
    TRANSIL_METHOD_AS(InitSlot, "Init").Virtual();
    TRANSIL_METHOD_AS(ReportAchievementSlot, "ReportAchievement").Virtual();
    TRANSIL_METHOD(add_ReadyToReport);
    TRANSIL_METHOD(remove_ReadyToReport);
    TRANSIL_METHOD(FireReadyToReport);
}

TRANSIL_DEFINE_CLASS(SteamSocialiteImpl, "", "SteamSocialiteImpl", "Game", SocialiteImplBase)
{
    TRANSIL_METHOD_AS(InitSlot, "Init").Virtual();
    TRANSIL_METHOD_AS(ReportAchievementSlot, "ReportAchievement").Virtual();
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(ResetCheevos);
    TRANSIL_METHOD(IsReady);
}

TRANSIL_DEFINE_CLASS(Socialite, "", "Socialite", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(impl_ReadyToReport);
    TRANSIL_METHOD(ReportAcheivement);
}

TRANSIL_DEFINE_CLASS(FerroAchievement, "", "FerroAchievement", "Game", Transil::Object) {}

TRANSIL_DEFINE_CLASS(Achievement_t, "", "Achievement_t", "Game", Transil::Object) { TRANSIL_CONSTRUCTOR(Ctor); }

Socialite* Socialite::instance = nullptr;

Socialite* Socialite::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<Socialite>();
    return instance;
}

void Socialite::Start()
{
    const int32_t platform = int32_t(VexilEngine::Application::get_platform());
    const bool desktop = platform == 2 || platform == 1 || platform == 13 || VexilEngine::Application::get_isEditor();
    if (desktop || platform == 8 || platform == 11)
        impl = SteamImpl;
    if (!VexilEngine::Object::op_Implicit(impl))
        return;
    impl->get_gameObject()->SetActive(true);
    impl->Init();
    impl->add_ReadyToReport(Transil::NewDelegate<EventHandler, &Socialite::impl_ReadyToReport>(this));
}

void Socialite::impl_ReadyToReport(Transil::Object*, EventArgs*)
{
    VexilEngine::Debug::Log(Transil::String::New("Server ready for socialite, reporting achievements"));
    VexilEngine::TransilBehaviour* player = ProfileArea().player();
    if (player == nullptr || ProfileArea().recordOf(player) == nullptr)
        return;
    // The finished achievements' names (the profile's AchievementsDone), in the map's order, would be reported
    // here; no service takes them, so nothing leaves the game.
}

}  // namespace Game
