/*
 * Runs the endless-restart screen and the marker for it, both led by the player's HasTookFlight.
 * ProeGui::Start subscribes the taps and then picks one of two layouts. The first restart tap
 * swaps its own handler for the confirming one, which hands over to Resetter. That armed state
 * lives only in the button's label and subscription, so a newly built screen starts unarmed.
 */
#include "Game/Hub/Screens/EndlessScreen.h"

#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/SceneStartup.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Socialite.h"
#include "Game/Hub/Screens/Internal/StallParts.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/Delegate.h"

#include <cmath>

using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(ProeGui, "", "ProeGui", "Game", ClosableGui)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(SyncToGood);
    TRANSIL_METHOD(SyncToGoAway);
    TRANSIL_METHOD(restart_OnTap);
    TRANSIL_METHOD(actuallyRestart_OnTap);
    TRANSIL_METHOD(tappable_OnTap);
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
}

TRANSIL_DEFINE_CLASS(ProeNotifier, "", "ProeNotifier", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Sync);
    TRANSIL_METHOD(Recheck);
    TRANSIL_METHOD(Update);
}

void ProeGui::Start()
{
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->DisablePan = true;
    if (FingerTappable* close = StallParts::TapOf(CloseButton); Alive(close))
        close->add_OnTap(Transil::NewDelegate<EventHandler, &ProeGui::tappable_OnTap>(this));
    if (FingerTappable* restart = StallParts::TapOf(RestartButton); Alive(restart))
        restart->add_OnTap(Transil::NewDelegate<EventHandler, &ProeGui::restart_OnTap>(this));
    ThePlayer* player = ThePlayer::Get();
    // Without a living player the go-away layout is chosen, so the restart is offered only on a
    // confirmed flight.
    if (Alive(player) && player->HasTookFlight())
        SyncToGood();
    else
        SyncToGoAway();
}

void ProeGui::SyncToGood()
{
    StallParts::Show(GoAwayText, false);
    StallParts::Show(TookFlightParent, true);
}

void ProeGui::SyncToGoAway()
{
    StallParts::Show(GoAwayText, true);
    StallParts::Show(TookFlightParent, false);
}

void ProeGui::restart_OnTap(Transil::Object*, EventArgs*)
{
    FingerTappable* restart = StallParts::TapOf(RestartButton);
    if (!Alive(restart))
        return;
    StallParts::SetText(RestartButton->ButtonText, "Confirm");
    // The removal names the same object and method that Start subscribed. Were that handler left
    // on, the second tap would run it again beside the reset.
    restart->remove_OnTap(Transil::NewDelegate<EventHandler, &ProeGui::restart_OnTap>(this));
    restart->add_OnTap(Transil::NewDelegate<EventHandler, &ProeGui::actuallyRestart_OnTap>(this));
}

void ProeGui::actuallyRestart_OnTap(Transil::Object*, EventArgs*)
{
    if (!Alive(Resetter)) {
        VexilEngine::Debug::LogError(Transil::String::New("The endless restart has no resetter"));
        return;
    }
    // The confirming handler stays subscribed once the reset has begun, so further taps still
    // arrive here.
    if (Resetter->live)
        return;
    Resetter->DoFullReset = true;
    // The social service only hears of the restart; the restart itself never waits on it, as a platform
    // without one (desktop Linux) would otherwise confirm and do nothing.
    (void)Socialite::Get();
    Resetter->Go();
}

void ProeGui::tappable_OnTap(Transil::Object*, EventArgs*) { StallParts::Close(this); }

void ProeNotifier::Start()
{
    // Taken once, before the first bob: Update adds its offset to this fixed point, not to the
    // current position, so the marker cannot drift.
    StartLocal = get_transform()->get_localPosition();
    Sync();
}

void ProeNotifier::Sync()
{
    ThePlayer* player = ThePlayer::Get();
    if (Alive(player) && !player->HasTookFlight())
        get_gameObject()->SetActive(false);
}

void ProeNotifier::Update()
{
    // One swing takes about 0.63 seconds (2π / 10); a marker resting at y 4 moves between 3.975
    // and 4.025.
    const float bob = std::sin(10.0f * VexilEngine::Time::get_timeSinceLevelLoad()) * 0.025f;
    get_transform()->set_localPosition(StartLocal + Vector3{0.0f, bob, 0.0f});
}

}  // namespace Game
